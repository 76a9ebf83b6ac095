/*
 * Checks how much room the line and text tables hold around a pass. ReserveExactly makes room for
 * a stated number of extra rows, and the solid pass run alone must end with capacity equal to
 * size, yet leave alone any room a caller made beforehand. The last test covers curve steps that
 * would give too many chords or none.
 */
#include "normalise/growth.h"

#include <gtest/gtest.h>

#include <vector>

#include "builders.h"
#include "normalise/curves.h"
#include "normalise/outlines.h"

namespace selvane {
namespace {

using testing::P;

TEST(Growth, ReserveExactlyKeepsRowsAndLeavesRoomForExactlyTheExtra) {
    std::vector<TTextBlk> texts(3);
    texts[2].str = "kept, and long enough not to fit in the string itself";
    ReserveExactly(texts, 5);
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts.capacity(), 8u);
    EXPECT_EQ(texts[2].str, "kept, and long enough not to fit in the string itself");
    // Three rows and two more need 5, below the 8 already there, so the capacity must not change.
    ReserveExactly(texts, 2);  // room enough already
    EXPECT_EQ(texts.capacity(), 8u);
}

// One line plus two solids of three edges each makes 7.
TEST(Growth, PassOnItsOwnEndsWithoutSpareRows) {
    DrawingModel m;
    m.ModelLines = {testing::Line("", P(0, 0), P(1, 0))};
    m.ModelLines.shrink_to_fit();
    TSolidBlk solid;
    m.ModelSolids = {solid, solid};
    ExplodeSolids(m);
    EXPECT_EQ(m.ModelLines.size(), 7u);
    EXPECT_EQ(m.ModelLines.capacity(), 7u);
}

TEST(Growth, RoomMadeByTheCallerStaysForLaterPasses) {
    DrawingModel m;
    TSolidBlk solid;
    m.ModelSolids = {solid};
    ReserveExactly(m.ModelLines, 10);
    const TAcadLineBlk* storage = m.ModelLines.data();
    ExplodeSolids(m);
    EXPECT_EQ(m.ModelLines.size(), 3u);
    EXPECT_EQ(m.ModelLines.capacity(), 10u);
    EXPECT_EQ(m.ModelLines.data(), storage);  // not moved
}

// A refused arc keeps code67 at 0 and so stays an arc, where a chained one is retired with -1. The
// smallest step accepted here, 0.01, gives 90 / 0.01 = 9000, plus one.
TEST(Growth, CurvesRefuseStepsTooFineOrNotANumber) {
    for (double step : {0.0, -10.0, 0.001, std::nan("")}) {
        DrawingModel m;
        TArcBlk arc = testing::Arc("", P(0, 0), 1, 0, 90);
        arc.code210 = P(0, 0, -1);
        m.ModelArcs = {arc};
        TessellateArcs(m, false, step);
        EXPECT_TRUE(m.ModelLines.empty()) << step;
        EXPECT_EQ(m.ModelArcs[0].code67, 0) << step;
        EXPECT_EQ(ArcChainLines(0, 90, step), 0u) << step;
    }
    EXPECT_EQ(ArcChainLines(0, 90, 0.01), 9001u);
}

}  // namespace
}  // namespace selvane
