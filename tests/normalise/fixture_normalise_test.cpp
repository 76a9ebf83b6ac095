// Small DXF files read with the reader and normalised: the passes on rows as
// the reader really leaves them (block names, resolved colours, vertex runs).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "builders.h"
#include "dxf/reader.h"
#include "normalise/normalise.h"
#include "tests/support/outcome_word.h"

namespace selvane {
namespace {

using testing::Near2D;
using testing::P;

// Reads DXF text (one group code or value per line) and normalises it.
DrawingModel LoadAndNormalise(const std::string& dxf) {
    const auto dir = std::filesystem::path(::testing::TempDir()) /
                     ("selvane-normalise-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "fixture.dxf").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << dxf;
    }
    DrawingModel m;
    ReadOutcome read;
    LoadDxf(m, path, nullptr, nullptr, read, TextEncoding::Utf8());
    EXPECT_EQ(OutcomeWord(read), "");
    std::filesystem::remove_all(dir);
    NormaliseDrawing(m);
    return m;
}

constexpr char kBlocks[] = R"(0
SECTION
2
TABLES
0
TABLE
2
LAYER
0
LAYER
2
0
70
0
62
7
6
CONTINUOUS
0
LAYER
2
WALL
70
0
62
4
6
HIDDEN
0
ENDTAB
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
2
B
8
0
10
10.0
20
0.0
30
0.0
0
LINE
8
0
10
10.0
20
0.0
30
0.0
11
20.0
21
0.0
31
0.0
0
ARC
8
A
62
2
10
10.0
20
0.0
40
1.0
50
0.0
51
90.0
0
ENDBLK
0
BLOCK
2
*D1
10
0.0
20
0.0
0
LINE
8
DIM
10
0.0
20
0.0
11
10.0
21
0.0
0
CIRCLE
8
DIM
10
5.0
20
5.0
40
1.0
0
SOLID
8
DIM
10
0.0
20
0.0
11
1.0
21
0.0
12
0.0
22
1.0
13
1.0
23
1.0
0
ENDBLK
0
ENDSEC
0
SECTION
2
ENTITIES
0
INSERT
8
WALL
2
B
10
100.0
20
100.0
41
2.0
42
2.0
50
90.0
0
DIMENSION
8
DIM
2
*D1
0
ENDSEC
0
EOF
)";

TEST(NormaliseFixture, BlockReferenceAndDimensionBlock) {
    const DrawingModel m = LoadAndNormalise(kBlocks);
    // The placed line on the reference's layer with its colour and linetype,
    // then the dimension's line and its solid as three edges.
    ASSERT_EQ(m.ModelLines.size(), 5u);
    EXPECT_THAT(m.ModelLines[0].st, Near2D(P(100, 100), 1e-12));
    EXPECT_THAT(m.ModelLines[0].ed, Near2D(P(100, 120), 1e-12));
    EXPECT_EQ(m.ModelLines[0].layer, "WALL");
    EXPECT_EQ(m.ModelLines[0].color, 4);
    // The reference is BYLAYER, so the line takes WALL's linetype.
    EXPECT_EQ(m.ModelLines[0].PenStyle, TPenStyle::Dot);
    EXPECT_EQ(m.ModelLines[1].ed, P(10, 0));
    EXPECT_EQ(m.ModelLines[4].st, P(0, 1));
    EXPECT_EQ(m.ModelLines[4].ed, P(0, 0));
    // The arc keeps its own layer and colour, turned by the reference.
    ASSERT_EQ(m.ModelArcs.size(), 1u);
    EXPECT_EQ(m.ModelArcs[0].layer, "A");
    EXPECT_EQ(m.ModelArcs[0].color, 2);
    EXPECT_EQ(m.ModelArcs[0].st, 90);
    EXPECT_EQ(m.ModelArcs[0].ed, 180);
    EXPECT_EQ(m.ModelArcs[0].hankei, 2);
    // Dimension circles are not drawn.
    EXPECT_TRUE(m.ModelCircles.empty());
    EXPECT_THAT(m.ModelExtents.min, Near2D(P(0, 0), 1e-12));
    EXPECT_THAT(m.ModelExtents.max, Near2D(P(100, 120), 1e-12));
}

constexpr char kPolylines[] = R"(0
SECTION
2
ENTITIES
0
LWPOLYLINE
8
0
90
3
70
1
10
0.0
20
0.0
10
2.0
20
0.0
10
2.0
20
2.0
42
1.0
0
POLYLINE
8
0
60
1
66
1
0
VERTEX
8
0
10
50.0
20
50.0
0
VERTEX
8
0
10
60.0
20
50.0
0
SEQEND
0
POLYLINE
8
0
66
1
70
16
71
3
72
2
0
VERTEX
10
0.0
20
10.0
0
VERTEX
10
1.0
20
10.0
0
VERTEX
10
0.0
20
11.0
0
VERTEX
10
1.0
20
11.0
0
VERTEX
10
0.0
20
12.0
0
VERTEX
10
1.0
20
12.0
0
SEQEND
0
LWPOLYLINE
8
0
90
2
10
5.0
20
0.0
42
0.004
10
15.0
20
0.0
210
0.0
220
0.0
230
-1.0
0
ENDSEC
0
EOF
)";

TEST(NormaliseFixture, PolylinesAfterAnInvisibleOne) {
    const DrawingModel m = LoadAndNormalise(kPolylines);
    // Closed LWPOLYLINE: two lines and the closing half circle; the invisible
    // POLYLINE gives nothing; the mesh its four column lines; the flat bulge a
    // chord, mirrored into world coordinates.
    ASSERT_EQ(m.ModelLines.size(), 2u + 4 + 1);
    EXPECT_EQ(m.ModelLines[1].ed, P(2, 2));
    EXPECT_EQ(m.ModelLines[2].st, P(0, 10));
    EXPECT_EQ(m.ModelLines[2].ed, P(0, 11));
    EXPECT_EQ(m.ModelLines[4].st, P(1, 10));
    EXPECT_THAT(m.ModelLines[6].st, Near2D(P(-5, 0), 1e-9));
    EXPECT_THAT(m.ModelLines[6].ed, Near2D(P(-15, 0), 1e-9));
    ASSERT_EQ(m.ModelArcs.size(), 1u);
    EXPECT_NEAR(m.ModelArcs[0].st, 45, 1e-9);
    EXPECT_NEAR(m.ModelArcs[0].ed, 225, 1e-9);
}

}  // namespace
}  // namespace selvane
