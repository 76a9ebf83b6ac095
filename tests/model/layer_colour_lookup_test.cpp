// The reader's layer colour lookup answers as LayerColor does, row for row.
#include "model/layer_colour_lookup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/layers.h"

namespace selvane {
namespace {

// The second "Walls" row has a colour of its own, so a lookup that kept the last row of a name
// instead of the first would answer 5 rather than -3.
std::vector<TLayer> Layers() {
    std::vector<TLayer> layers(4);
    layers[0].Name = "0";
    layers[0].color = 1;
    layers[1].Name = "Walls";
    layers[1].color = -3;      // off
    layers[2].Name = "Walls";  // a second row of the name: never found
    layers[2].color = 5;
    layers[3].Name = "Dim";
    layers[3].color = 2;
    return layers;
}

// A failed ASSERT_EQ returns from this helper at once, so rows past the end of the shorter table
// are not read.
void ExpectSameRows(const std::vector<TLayer>& a, const std::vector<TLayer>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Name, b[i].Name) << i;
        EXPECT_EQ(a[i].color, b[i].color) << i;
        EXPECT_EQ(a[i].code70, b[i].code70) << i;
        EXPECT_EQ(a[i].ltype, b[i].ltype) << i;
        EXPECT_EQ(a[i].visible, b[i].visible) << i;
    }
}

// Both functions may append to the table they are given, so each works on its own copy and the
// copies are compared at the end. "New" comes three times in the list but may add one row only.
TEST(LayerColourLookup, AnswersAndAppendsAsLayerColor) {
    const std::vector<std::string> names = {"Walls", "Walls", "walls", "0",   "New", "Dim",
                                            "New",   "",      "Walls", "New", "Dim", ""};
    std::vector<TLayer> expected = Layers();
    std::vector<TLayer> actual = Layers();
    LayerColourLookup lookup(actual);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lookup.Colour(name), LayerColor(expected, name));
    }
    ExpectSameRows(actual, expected);
}

TEST(LayerColourLookup, RowsEditedInPlaceAreSeenAfterEdited) {
    std::vector<TLayer> layers = Layers();
    LayerColourLookup lookup(layers);
    EXPECT_EQ(lookup.Colour("Dim"), 2);
    layers[0].Name = "Dim";  // now the first row of that name
    layers[0].color = 9;
    // Colour has no part in edits made straight to the rows, so Edited must be called before the
    // next lookup.
    lookup.Edited();
    EXPECT_EQ(lookup.Colour("Dim"), 9);
    EXPECT_EQ(lookup.Colour("0"), 7);  // gone: appended afresh
    EXPECT_EQ(layers.back().Name, "0");
}

}  // namespace
}  // namespace selvane
