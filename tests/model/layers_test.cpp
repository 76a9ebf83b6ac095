/*
 * Checks how layer rows, colour numbers and linetype names become the pen of a drawn row.
 * AciToColor and LinetypePenStyle translate single values, and the layer lookups search the table
 * by exact name, where the first matching row wins. LayerColor appends a row for a name it does
 * not find, while LayerIndex, LayerVisible and EntityPenStyle work on a table they cannot change.
 * ResolvePens brings this together for the lines, arcs, circles and texts of a model.
 */
#include "model/layers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace selvane {
namespace {

// Red sits in the lowest byte and blue in the third: Rgb(255, 127, 0) is 0x007FFF.
constexpr TColor Rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}

// Visibility is derived from the sign of the colour, so a layer of colour -3 is off. Zero counts
// as visible.
TLayer Layer(std::string name, int16 color, std::string ltype = "CONTINUOUS") {
    TLayer row;
    row.Name = std::move(name);
    row.color = color;
    row.ltype = std::move(ltype);
    row.visible = color >= 0;
    return row;
}

// Each case is an index and the colour it must give. From 10 to 249 the tens choose the hue in
// steps of 15 degrees and the last digit the shade: 249 is hue (24 - 1) * 15 = 345 in its darkest
// shade. The values 0, 255, 256 and those far out of range all give white. INT_MIN matters because
// it has no positive counterpart in an int, so a plain negation would overflow.
TEST(AciToColor, Palette) {
    struct Case {
        const char* name;
        int index;
        TColor rgb;
    };
    const Case cases[] = {
        {"red", 1, Rgb(255, 0, 0)},
        {"yellow", 2, Rgb(255, 255, 0)},
        {"green", 3, Rgb(0, 255, 0)},
        {"cyan", 4, Rgb(0, 255, 255)},
        {"blue", 5, Rgb(0, 0, 255)},
        {"magenta", 6, Rgb(255, 0, 255)},
        {"white7", 7, Rgb(255, 255, 255)},
        {"grey8", 8, Rgb(128, 128, 128)},
        {"grey9", 9, Rgb(192, 192, 192)},
        {"hue0HalfShade", 11, Rgb(255, 127, 127)},
        {"hue15Full", 20, Rgb(255, 63, 0)},
        {"hue15Half", 21, Rgb(255, 159, 127)},
        {"hue345Darkest", 249, Rgb(76, 38, 47)},
        {"grey250", 250, Rgb(51, 51, 51)},
        {"grey251", 251, Rgb(91, 91, 91)},
        {"grey252", 252, Rgb(132, 132, 132)},
        {"grey253", 253, Rgb(173, 173, 173)},
        {"grey254", 254, Rgb(214, 214, 214)},
        {"byBlock", 0, Rgb(255, 255, 255)},
        {"index255", 255, Rgb(255, 255, 255)},
        {"byLayer", 256, Rgb(255, 255, 255)},
        // A layer that is off carries its colour negated.
        {"negativeRed", -1, Rgb(255, 0, 0)},
        {"negativeGreen", -3, Rgb(0, 255, 0)},
        {"mostNegative", INT_MIN, Rgb(255, 255, 255)},
        {"huge", INT_MAX, Rgb(255, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(AciToColor(c.index), c.rgb) << c.name;
}

// Case is ignored, and a longer name such as HIDDEN2 or DOTX2 goes with the name it starts with.
// DASHED, DASHDOT and the bare DASH share their first letters but give three different styles, so
// a test for "DASH" alone is not enough. Names that match nothing, the empty one included, are
// drawn solid.
TEST(LinetypePenStyle, PrefixRules) {
    struct Case {
        const char* name;
        TPenStyle style;
    };
    const Case cases[] = {
        {"CONTINUOUS", TPenStyle::Solid},   {"HIDDEN", TPenStyle::Dot},
        {"HIDDEN2", TPenStyle::Dot},        {"DASHED", TPenStyle::Dot},
        {"CENTER", TPenStyle::DashDot},     {"BORDER", TPenStyle::DashDot},
        {"DASHDOT", TPenStyle::DashDot},    {"DIVIDE", TPenStyle::DashDotDot},
        {"PHANTOM", TPenStyle::DashDotDot}, {"DOT", TPenStyle::Dot},
        {"DOTX2", TPenStyle::Dot},          {"BYLAYER", TPenStyle::Solid},
        {"BYBLOCK", TPenStyle::Solid},      {"", TPenStyle::Solid},
        {"DASH", TPenStyle::Solid},         {"ACAD_ISO02W100", TPenStyle::Solid},
        {"hidden", TPenStyle::Dot},         {"Center", TPenStyle::DashDot},
        {"\u7834\u7DDA", TPenStyle::Solid},
    };
    for (const Case& c : cases) EXPECT_EQ(LinetypePenStyle(c.name), c.style) << c.name;
}

// The stored colour is returned with its sign, so a caller gets -3 for a layer that is off. A new
// row goes to the end, which keeps the row numbers of the existing layers valid.
TEST(LayerColor, KnownLayerGivesItsColourUnknownNameAppendsDefaultRow) {
    std::vector<TLayer> layers = {Layer("0", 7), Layer("WALLS", 1), Layer("OFF", -3),
                                  Layer("WALLS", 5)};
    EXPECT_EQ(LayerColor(layers, "WALLS"), 1);  // first matching row
    EXPECT_EQ(LayerColor(layers, "OFF"), -3);
    EXPECT_FALSE(layers[2].visible);
    EXPECT_EQ(layers.size(), 4u);

    // Names match case included.
    EXPECT_EQ(LayerColor(layers, "walls"), 7);
    // This has to be an ASSERT, as the lines below read the fifth row.
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_EQ(layers[4].Name, "walls");
    EXPECT_EQ(layers[4].color, 7);
    EXPECT_EQ(layers[4].code70, 0);
    EXPECT_EQ(layers[4].ltype, "CONTINUOUS");
    EXPECT_TRUE(layers[4].visible);

    // The appended row is found next time rather than appended again.
    EXPECT_EQ(LayerColor(layers, "walls"), 7);
    EXPECT_EQ(layers.size(), 5u);
}

// One memo serves the whole run while the table grows from 4 to 6 rows. Growing a vector can move
// its rows, so whatever the memo remembers must still hold after an append. "A" must keep giving
// 1, the colour of its first row, also when the lookup comes back to it from another layer.
TEST(LayerColor, MemoGivesTheSameAnswersAsTheScan) {
    const std::vector<TLayer> start = {Layer("A", 1), Layer("B", 2), Layer("A", 3), Layer("C", -4)};
    // Runs of one layer, switches, unknown names (appended) and repeats of them.
    const char* lookups[] = {"A", "A", "B", "B", "A", "NEW", "NEW", "C", "new", "NEW", "A", "C"};
    std::vector<TLayer> plain = start;
    std::vector<TLayer> memoised = start;
    LayerLookupMemo memo;
    for (const char* name : lookups) {
        EXPECT_EQ(LayerColor(memoised, name, memo), LayerColor(plain, name)) << name;
        // The sizes are compared after each lookup, so a row appended too early or twice is
        // reported with the name that caused it.
        ASSERT_EQ(memoised.size(), plain.size()) << name;
    }
    EXPECT_EQ(memoised.size(), 6u);  // NEW and new appended once each
}

// A name without a row counts as visible, and so does a row number outside the table, here -1 and
// 3 in a table of three. The -1 that LayerIndex gives for an unknown name can therefore go
// straight into LayerVisibleAt, with the same answer as LayerVisible.
TEST(LayerLookups, EmptyTableAndOutOfRangeRows) {
    const std::vector<TLayer> none;
    EXPECT_EQ(LayerIndex(none, "0"), -1);
    EXPECT_TRUE(LayerVisible(none, "0"));
    EXPECT_TRUE(LayerVisibleAt(none, 0));

    const std::vector<TLayer> layers = {Layer("0", 7), Layer("OFF", -2), Layer("OFF", 2)};
    EXPECT_EQ(LayerIndex(layers, "OFF"), 1);
    EXPECT_EQ(LayerIndex(layers, "off"), -1);
    EXPECT_FALSE(LayerVisible(layers, "OFF"));
    EXPECT_TRUE(LayerVisible(layers, "MISSING"));
    EXPECT_FALSE(LayerVisibleAt(layers, 1));
    EXPECT_TRUE(LayerVisibleAt(layers, 0));
    EXPECT_TRUE(LayerVisibleAt(layers, -1));
    EXPECT_TRUE(LayerVisibleAt(layers, 3));
}

// BYLAYER and an empty linetype are looked up through the layer; other names are used directly.
// The second "H" row is PHANTOM, so taking the last match would turn the expected Dot into
// DashDotDot.
TEST(EntityPenStyle, LinetypeFollowsLayerWhenByLayerOrEmpty) {
    const std::vector<TLayer> layers = {Layer("H", 1, "HIDDEN"), Layer("C", 1, "CENTER"),
                                        Layer("H", 1, "PHANTOM")};
    struct Case {
        const char* name;
        const char* ltype;
        const char* layer;
        TPenStyle style;
    };
    const Case cases[] = {
        {"byLayerOnHidden", "BYLAYER", "H", TPenStyle::Dot},
        {"emptyOnCenter", "", "C", TPenStyle::DashDot},
        {"byLayerOnMissingLayer", "BYLAYER", "NOPE", TPenStyle::Solid},
        {"ownLinetypeWins", "PHANTOM", "H", TPenStyle::DashDotDot},
        {"isoLinetypeIsSolid", "ACAD_ISO10W100", "H", TPenStyle::Solid},
        {"byBlockIsSolid", "BYBLOCK", "H", TPenStyle::Solid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntityPenStyle(layers, c.ltype, c.layer), c.style) << c.name;
    }
}

// The pen colour comes from the row's own number and not from its layer: the row with colour 5 on
// DASH, a layer of colour 1, is blue. A row whose layer is missing gets layindex -1 but keeps its
// own colour and linetype.
TEST(ResolvePens, FillsColourStyleAndLayerIndexOfEveryPrimitive) {
    DrawingModel model;
    model.LayerTable = {Layer("0", 7), Layer("DASH", 1, "HIDDEN"), Layer("OFF", -3, "CENTER"),
                        Layer("DASH", 2, "CONTINUOUS")};
    struct LineCase {
        const char* layer;
        const char* ltype;
        int16 color;
        TColor pen;
        TPenStyle style;
        int16 layindex;
    };
    // Alternating layers so that a remembered last layer must be re-checked.
    const LineCase lines[] = {
        {"DASH", "BYLAYER", 1, Rgb(255, 0, 0), TPenStyle::Dot, 1},
        {"DASH", "CENTER", 1, Rgb(255, 0, 0), TPenStyle::DashDot, 1},
        {"OFF", "BYLAYER", -3, Rgb(0, 255, 0), TPenStyle::DashDot, 2},
        {"DASH", "", 5, Rgb(0, 0, 255), TPenStyle::Dot, 1},
        {"GONE", "BYLAYER", 256, Rgb(255, 255, 255), TPenStyle::Solid, -1},
        {"0", "BYLAYER", 0, Rgb(255, 255, 255), TPenStyle::Solid, 0},
        {"GONE", "DIVIDE", 30, Rgb(255, 127, 0), TPenStyle::DashDotDot, -1},
    };
    // Each case goes into all four tables at the same position, so one index finds its line, arc,
    // circle and text below.
    for (const LineCase& c : lines) {
        TAcadLineBlk row;
        row.layer = c.layer;
        row.ltype = c.ltype;
        row.color = c.color;
        model.ModelLines.push_back(row);
        TArcBlk arc;
        arc.layer = c.layer;
        arc.ltype = c.ltype;
        arc.color = c.color;
        model.ModelArcs.push_back(arc);
        TCircleBlk circle;
        circle.layer = c.layer;
        circle.ltype = c.ltype;
        circle.color = c.color;
        model.ModelCircles.push_back(circle);
        // The text is given no linetype, which is why its pen style is not compared later.
        TTextBlk text;
        text.layer = c.layer;
        text.color = c.color;
        model.ModelTexts.push_back(text);
    }

    ResolvePens(model);

    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const LineCase& c = lines[i];
        SCOPED_TRACE(std::string("row ") + std::to_string(i) + " on " + c.layer);
        EXPECT_EQ(model.ModelLines[i].PenColor, c.pen);
        EXPECT_EQ(model.ModelLines[i].PenStyle, c.style);
        EXPECT_EQ(model.ModelLines[i].layindex, c.layindex);
        EXPECT_EQ(model.ModelArcs[i].PenColor, c.pen);
        EXPECT_EQ(model.ModelArcs[i].PenStyle, c.style);
        EXPECT_EQ(model.ModelArcs[i].layindex, c.layindex);
        EXPECT_EQ(model.ModelCircles[i].PenColor, c.pen);
        EXPECT_EQ(model.ModelCircles[i].PenStyle, c.style);
        EXPECT_EQ(model.ModelCircles[i].layindex, c.layindex);
        EXPECT_EQ(model.ModelTexts[i].PenColor, c.pen);
        EXPECT_EQ(model.ModelTexts[i].layindex, c.layindex);
    }
    EXPECT_EQ(model.LayerTable.size(), 4u);  // ResolvePens only reads the layers
}

// Without layers BYLAYER falls back to a solid line, while a linetype and colour set on the row
// itself still count: HIDDEN gives Dot and colour 3 gives green.
TEST(ResolvePens, EmptyLayerTableLeavesEveryRowWithoutLayer) {
    DrawingModel model;
    model.ModelLines.resize(2);
    model.ModelLines[0].layer = "0";
    model.ModelLines[0].ltype = "BYLAYER";
    model.ModelLines[0].color = 256;
    model.ModelLines[1].layer = "0";
    model.ModelLines[1].ltype = "HIDDEN";
    model.ModelLines[1].color = 3;
    ResolvePens(model);
    EXPECT_EQ(model.ModelLines[0].layindex, -1);
    EXPECT_EQ(model.ModelLines[0].PenStyle, TPenStyle::Solid);
    EXPECT_EQ(model.ModelLines[0].PenColor, Rgb(255, 255, 255));
    EXPECT_EQ(model.ModelLines[1].PenStyle, TPenStyle::Dot);
    EXPECT_EQ(model.ModelLines[1].PenColor, Rgb(0, 255, 0));
}

}  // namespace
}  // namespace selvane
