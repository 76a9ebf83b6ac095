// Property changes of matched primitives and changes of the layer and text
// style tables, on small drawings read and compared as the programs do.
#include "compare/property_changes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "load/load_drawing.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

// Both arguments are spliced in as raw group text, so each must be whole code and value pairs
// ending in a newline; otherwise the ENDSEC that follows would be read as part of the last pair.
// An empty string gives an empty section.
std::string Dxf(const std::string& tables, const std::string& entities) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1021\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n" +
           tables + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// The count in group 70 stays 2 whatever is passed. The tests pass one to four rows, so their
// expectations rely on rows being read up to ENDTAB.
std::string Layers(const std::string& rows) {
    return "0\nTABLE\n2\nLAYER\n70\n2\n" + rows + "0\nENDTAB\n";
}

// name, colour, flags (70), linetype, plot (290), lineweight (370)
std::string Layer(const std::string& name, int colour, int flags = 0,
                  const std::string& ltype = "CONTINUOUS", int plot = 1, int weight = -3) {
    // A negative colour switches the layer off and its absolute value remains the colour. In
    // flags, 1 is frozen and 4 is locked. Weight is in hundredths of a millimetre, so 25 shows as
    // 0.25mm, and -3 shows as DEFAULT.
    return "0\nLAYER\n2\n" + name + "\n70\n" + std::to_string(flags) + "\n62\n" +
           std::to_string(colour) + "\n6\n" + ltype + "\n290\n" + std::to_string(plot) + "\n370\n" +
           std::to_string(weight) + "\n";
}

std::string Styles(const std::string& rows) {
    return "0\nTABLE\n2\nSTYLE\n70\n1\n" + rows + "0\nENDTAB\n";
}

// Group 4 is written with an empty value; its blank line must stay, or every later code and value
// would swap places.
std::string Style(const std::string& name, const std::string& font, double height = 0,
                  double width = 1) {
    return "0\nSTYLE\n2\n" + name + "\n70\n0\n40\n" + std::to_string(height) + "\n41\n" +
           std::to_string(width) + "\n3\n" + font + "\n4\n\n";
}

// A line from (0,0) to (10,0) with extra groups (layer, colour ...).
std::string LineWith(const std::string& groups) {
    return "0\nLINE\n" + groups + "10\n0\n20\n0\n11\n10\n21\n0\n";
}

// Without a group 7 in groups the text falls back to the STANDARD style, which TextStyleAndFont
// relies on.
std::string TextWith(const std::string& groups) {
    return "0\nTEXT\n" + groups + "10\n5\n20\n5\n40\n2.5\n1\nA\n";
}

// Takes two drawings through files, as the loader wants paths, and returns the slots after
// matching and list building. Load failures use EXPECT because ASSERT macros need a function
// returning void.
CompareSlots Compare(const std::string& one, const std::string& two) {
    // The test name keeps tests running in parallel processes out of each other's folder. Calls
    // within one test reuse the path one after the other.
    const fs::path dir =
        fs::temp_directory_path() /
        ("selvane-props-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // LoadDrawing opens it. Binary mode keeps the newlines as written.
    std::ofstream(dir / "1.dxf", std::ios::binary) << one;
    std::ofstream(dir / "2.dxf", std::ios::binary) << two;
    CompareSlots slots;
    EXPECT_EQ(LoadDrawing((dir / "1.dxf").string(), slots.Drawing1).status, LoadStatus::Ok);
    EXPECT_EQ(LoadDrawing((dir / "2.dxf").string(), slots.Drawing2).status, LoadStatus::Ok);
    fs::remove_all(dir);
    slots.CompareRunning = true;
    CompareDrawings(slots, 0.1);
    slots.CompareRunning = false;
    BuildDiffLists(slots);
    return slots;
}

// Keyed by field name so that expectations don't depend on the order of the changes. If a field
// came twice, the last would win.
std::map<std::string, std::pair<std::string, std::string>> Fields(const PropertyChange& c) {
    std::map<std::string, std::pair<std::string, std::string>> out;
    for (const FieldChange& f : c.changes) out[f.field] = {f.before, f.after};
    return out;
}

const std::string kTwoLayers = Layers(Layer("0", 7) + Layer("A", 1) + Layer("B", 3));

// Each kind of property change of a matched line, and one unchanged pair:
// the geometry matches, so the lists stay empty.
TEST(PropertyChanges, EachFieldOfAMatchedLine) {
    struct Case {
        const char* name;
        std::string one, two;
        // Empty means no change record at all. Changing only the layer from A to B expects two
        // fields, because a BYLAYER colour is shown with its layer's number: 1 becomes 3. In the
        // true colour case 16711680 is 0xFF0000, and group 420 wins over the index 5 that both
        // lines carry.
        std::map<std::string, std::pair<std::string, std::string>> expected;
    } cases[] = {
        {"same", "8\nA\n", "8\nA\n", {}},
        {"layer",
         "8\nA\n",
         "8\nB\n",
         {{"layer", {"A", "B"}}, {"colour", {"BYLAYER (1)", "BYLAYER (3)"}}}},
        {"byblock to bylayer", "8\nA\n62\n0\n", "8\nA\n", {{"colour", {"BYBLOCK", "BYLAYER (1)"}}}},
        {"index", "8\nA\n62\n5\n", "8\nA\n62\n6\n", {{"colour", {"5", "6"}}}},
        {"true colour",
         "8\nA\n62\n5\n420\n16711680\n",
         "8\nA\n62\n5\n420\n255\n",
         {{"colour", {"#FF0000", "#0000FF"}}}},
        {"linetype",
         "8\nA\n6\nDASHED\n",
         "8\nA\n6\nCONTINUOUS\n",
         {{"linetype", {"DASHED", "CONTINUOUS"}}}},
        {"lineweight",
         "8\nA\n370\n0\n",
         "8\nA\n370\n-1\n",
         {{"lineweight", {"0.00mm", "BYLAYER"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompareSlots slots =
            Compare(Dxf(kTwoLayers, LineWith(c.one)), Dxf(kTwoLayers, LineWith(c.two)));
        EXPECT_TRUE(slots.Drawing1Diffs.empty());
        EXPECT_TRUE(slots.Drawing2Diffs.empty());
        const std::vector<PropertyChange> changes = ListPropertyChanges(slots);
        if (c.expected.empty()) {
            EXPECT_TRUE(changes.empty());
            // Goes on before changes[0] is touched, which doesn't exist for an unchanged pair.
            continue;
        }
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].typ, kLineKind);
        EXPECT_EQ(changes[0].row1, 0);
        EXPECT_EQ(changes[0].row2, 0);
        // The change is placed at the middle of the line: (0 + 10) / 2 = 5.
        EXPECT_DOUBLE_EQ(static_cast<double>(changes[0].pt.x), 5.0);
        EXPECT_EQ(Fields(changes[0]), c.expected);
    }
}

// A text's style, and the same style name with another font.
TEST(PropertyChanges, TextStyleAndFont) {
    const std::string t1 =
        Layers(Layer("0", 7)) + Styles(Style("STANDARD", "txt") + Style("Notes", "romans.shx"));
    const std::string t2 =
        Layers(Layer("0", 7)) + Styles(Style("STANDARD", "txt") + Style("Notes", "isocp.shx"));
    CompareSlots styleName =
        Compare(Dxf(t1, TextWith("8\n0\n")), Dxf(t1, TextWith("8\n0\n7\nNotes\n")));
    std::vector<PropertyChange> changes = ListPropertyChanges(styleName);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Fields(changes[0]), (std::map<std::string, std::pair<std::string, std::string>>{
                                      {"style", {"STANDARD (txt)", "Notes (romans.shx)"}}}));
    // The second text spells the style NOTES while its table has Notes, so the lookup must ignore
    // case to find isocp.shx. The change shows each name as its text spells it.
    CompareSlots font =
        Compare(Dxf(t1, TextWith("8\n0\n7\nNotes\n")), Dxf(t2, TextWith("8\n0\n7\nNOTES\n")));
    changes = ListPropertyChanges(font);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(Fields(changes[0]), (std::map<std::string, std::pair<std::string, std::string>>{
                                      {"style", {"Notes (romans.shx)", "NOTES (isocp.shx)"}}}));
    // STANDARD is the same in both tables, leaving Notes as the single changed row.
    EXPECT_EQ(CompareStyles(font.Drawing1, font.Drawing2).size(), 1u);
}

// Rows pair up by name, not position: Same is fourth in one table and third in the other, yet
// gives no change. Neither does layer 0.
TEST(PropertyChanges, LayerAndStyleTables) {
    const std::string one =
        Layers(Layer("0", 7) + Layer("Walls", 1) + Layer("Gone", 2) + Layer("Same", 4)) +
        Styles(Style("A", "a.shx", 0, 1) + Style("Old", "b.shx"));
    const std::string two = Layers(Layer("0", 7) + Layer("Walls", -1, 1 | 4, "DASHED", 0, 25) +
                                   Layer("Same", 4) + Layer("New", 5)) +
                            Styles(Style("A", "c.shx", 2.5, 0.8));
    CompareSlots slots = Compare(Dxf(one, ""), Dxf(two, ""));
    const std::vector<TableRowChange> layers = CompareLayers(slots.Drawing1, slots.Drawing2);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0].name, "Walls");
    EXPECT_EQ(layers[0].change, TableChange::Changed);
    std::map<std::string, std::pair<std::string, std::string>> fields;
    for (const FieldChange& f : layers[0].changes) fields[f.field] = {f.before, f.after};
    // There is no colour entry: going from 1 to -1 only turns the layer off, and the colour number
    // is still 1.
    EXPECT_EQ(fields, (std::map<std::string, std::pair<std::string, std::string>>{
                          {"on", {"true", "false"}},
                          {"frozen", {"false", "true"}},
                          {"locked", {"false", "true"}},
                          {"plot", {"true", "false"}},
                          {"linetype", {"CONTINUOUS", "DASHED"}},
                          {"lineweight", {"DEFAULT", "0.25mm"}}}));
    EXPECT_EQ(layers[1].name, "Gone");
    EXPECT_EQ(layers[1].change, TableChange::Removed);
    EXPECT_EQ(layers[2].name, "New");
    EXPECT_EQ(layers[2].change, TableChange::Added);
    const std::vector<TableRowChange> styles = CompareStyles(slots.Drawing1, slots.Drawing2);
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[0].name, "A");
    ASSERT_EQ(styles[0].changes.size(), 3u);  // font, height, width
    EXPECT_EQ(styles[1].name, "Old");
    EXPECT_EQ(styles[1].change, TableChange::Removed);
}

// Hidden: a difference on a layer switched off or frozen in its drawing.
TEST(PropertyChanges, HiddenLayers) {
    const std::string t =
        Layers(Layer("0", 7) + Layer("Off", -3) + Layer("Frozen", 3, 1) + Layer("On", 3));
    // The first drawing has no entities, so none of the three lines has a partner.
    CompareSlots slots = Compare(
        Dxf(t, ""), Dxf(t, LineWith("8\nOff\n") + LineWith("8\nFrozen\n") + LineWith("8\nOn\n")));
    // Lines on hidden layers are still loaded, in file order, so indexes 0, 1 and 2 below are Off,
    // Frozen and On.
    ASSERT_EQ(slots.Drawing2.Lines.size(), 3u);
    EXPECT_TRUE(OnHiddenLayer(slots.Drawing2, slots.Drawing2.Lines[0].layindex));
    EXPECT_TRUE(OnHiddenLayer(slots.Drawing2, slots.Drawing2.Lines[1].layindex));
    EXPECT_FALSE(OnHiddenLayer(slots.Drawing2, slots.Drawing2.Lines[2].layindex));
}

}  // namespace
}  // namespace selvane
