// Hostile drawings the fuzzing found or was aimed at: each must normalise to
// its plain result without walking or copying far more than the file holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "builders.h"
#include "normalise/blocks.h"
#include "normalise/polylines.h"

namespace selvane {
namespace {

using testing::Line;
using testing::P;

TLwpVer Vertex(int32 owner, TAcadPoint p) {
    TLwpVer v;
    v.ihand = owner;
    v.code10 = p;
    return v;
}

// A polygon mesh that claims far more rows than it has vertices draws the
// columns its vertices make, and nothing walks the rows it does not have.
TEST(HostileMesh, ClaimedRowsBeyondTheVerticesAddNothing) {
    DrawingModel m;
    TLwpBlk& mesh = m.ModelLwPolylines.emplace_back();
    mesh.layer = "0";
    mesh.code70 = 16;     // polygon mesh
    mesh.code71 = 32767;  // rows claimed
    mesh.code72 = 2;      // columns
    for (int k = 0; k < 4; ++k) m.ModelLwVertices.push_back(Vertex(0, P(k % 2, k / 2)));
    ExplodeModelPolylines(m);
    ASSERT_EQ(m.ModelLines.size(), 2u);
    EXPECT_EQ(m.ModelLines[0].st, P(0, 0));
    EXPECT_EQ(m.ModelLines[0].ed, P(0, 1));
    EXPECT_EQ(m.ModelLines[1].st, P(1, 0));
    EXPECT_EQ(m.ModelLines[1].ed, P(1, 1));
}

TEST(HostileMesh, ThousandsOfMeshesClaimingEveryRowStayCheap) {
    DrawingModel m;
    for (int k = 0; k < 20000; ++k) {
        TLwpBlk& mesh = m.ModelLwPolylines.emplace_back();
        mesh.ihand = k;
        mesh.code70 = 16 | 1;  // closed: each column also ends at its start
        mesh.code71 = 32767;
        mesh.code72 = 1;
        m.ModelLwVertices.push_back(Vertex(k, P(k, 0)));
    }
    ExplodeModelPolylines(m);
    EXPECT_EQ(m.ModelLines.size(), 20000u);  // one closing line per mesh, of zero length
}

// Block names are unique in a drawing; a file that defines one dimension
// block thousands of times must not copy all its rows once per definition.
TEST(HostileBlocks, DimensionBlockDefinedTwiceIsCopiedOnce) {
    DrawingModel m;
    for (int k = 0; k < 3; ++k) {
        TBlockBlk& block = m.BlockTable.emplace_back();
        block.name = "*D1";
        m.BlockLines.push_back(Line("*D1", P(k, 0), P(k, 1)));
    }
    m.ModelDimensions.emplace_back().dimblkName = "*D1";
    ExpandBlockContents(m);
    ASSERT_EQ(m.ModelLines.size(), 3u);  // each line of the name once, as one block has them
    EXPECT_EQ(m.ModelLines[2].st, P(2, 0));
}

}  // namespace
}  // namespace selvane
