// Files that claim more than they hold, and files cut off while written: the
// reader keeps what is there, reserves nothing for what is only claimed, and
// reports a cut-off pair with its line numbers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "reader_fixture.h"

namespace selvane {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Counts in header fields (LWPOLYLINE 90, POLYLINE mesh 71/72, SPLINE
// 72/73/74, LEADER 76) say how many vertices, knots or points follow. They
// are read as the file says but no memory is set aside for them: the rows
// and arrays hold exactly what the file then gives.
TEST(HostileClaims, CountsInHeaderFieldsReserveNothing) {
    const std::string dxf = testing::InEntities(
        "0\nLWPOLYLINE\n90\n1000000000\n10\n0\n20\n0\n10\n1\n20\n1\n"
        "0\nPOLYLINE\n70\n16\n71\n32767\n72\n32767\n"
        "0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n0\nSEQEND\n"
        "0\nSPLINE\n70\n8\n71\n3\n72\n32767\n73\n32767\n74\n32767\n"
        "40\n0\n40\n1\n10\n0\n20\n0\n30\n0\n"
        "0\nLEADER\n76\n32767\n10\n0\n20\n0\n30\n0\n10\n5\n20\n5\n30\n0\n");
    testing::Loaded loaded;
    testing::LoadText(loaded, dxf);
    ASSERT_EQ(loaded.status, "");
    const DrawingModel& m = loaded.model;
    ASSERT_EQ(m.ModelLwPolylines.size(), 2u);
    EXPECT_EQ(m.ModelLwPolylines[1].code71, 32767);
    EXPECT_EQ(m.ModelLwVertices.size(), 4u);
    EXPECT_EQ(m.ModelLwVertices.capacity(), 4u);
    ASSERT_EQ(m.ModelSplines.size(), 1u);
    const TSplineBlk& spline = m.ModelSplines[0];
    EXPECT_EQ(spline.code72, 32767);
    EXPECT_EQ(spline.code10Ary.capacity(), 1u);
    EXPECT_EQ(spline.code40Ary.capacity(), 2u);
    EXPECT_EQ(spline.code41Ary.capacity(), 0u);
    ASSERT_EQ(m.ModelLeaders.size(), 1u);
    EXPECT_EQ(m.ModelLeaders[0].code76, 32767);
}

// A drawing written entity by entity, as a program writes one: LINE i runs
// from (i + 0.25, 0) to (i + 0.25, 1), its x written with an exponent.
std::string GeneratedDrawing(int lines) {
    std::string dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1027\n0\nENDSEC\n";
    dxf += "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < lines; ++i) {
        dxf += "0\nLINE\n8\nL" + std::to_string(i % 7) + "\n10\n" + std::to_string(i) +
               ".25E+0\n20\n0.0\n11\n" + std::to_string(i) + ".25\n21\n1.0\n";
    }
    return dxf + "0\nENDSEC\n0\nEOF\n";
}

int LinesBefore(const std::string& text, std::size_t end) {
    int n = 0;
    for (std::size_t i = 0; i < end; ++i) n += text[i] == '\n';
    return n;
}

struct CutCase {
    const char* name;
    // Where the copy ends, given the line "10" of LINE 1500 at `at`.
    std::size_t (*end)(const std::string& text, std::size_t at);
    const char* value;  // the value line the report shows
};

class CutOffDrawing : public ::testing::TestWithParam<CutCase> {};

// Cut off inside the pair that starts LINE 1500's point: the reader stops at
// that pair with its line numbers in the status and in the "DxfReport" box,
// and keeps every line before it, LINE 1500 itself as far as it was read.
TEST_P(CutOffDrawing, StopsAtTheCutPairAndKeepsWhatCameBefore) {
    const std::string whole = GeneratedDrawing(3000);
    const std::size_t at = whole.find("\n10\n1500.25E+0\n") + 1;
    ASSERT_NE(at, std::string::npos + 1);
    const std::string cut = whole.substr(0, GetParam().end(whole, at));

    testing::TempFile file(cut, "plan.dxf");
    testing::Loaded loaded;
    testing::LoadFile(loaded, file.path());
    const int codeLine = LinesBefore(whole, at) + 1;
    const std::string value = GetParam().value;
    EXPECT_EQ(loaded.status,
              std::to_string(codeLine) + ":10/" + std::to_string(codeLine + 1) + ":" + value);
    ASSERT_EQ(loaded.messages.shown.size(), 1u);
    EXPECT_EQ(loaded.messages.shown[0].first, "DxfReport");
    EXPECT_EQ(loaded.messages.shown[0].second, "plan.dxf\n" + std::to_string(codeLine) +
                                                   " 行=10\n" + std::to_string(codeLine + 1) +
                                                   " 行=" + value);
    EXPECT_EQ(loaded.version, "AC1027");

    const DrawingModel& m = loaded.model;
    ASSERT_EQ(m.ModelLines.size(), 1501u);
    for (int i = 0; i < 1500; ++i) {
        ASSERT_EQ(m.ModelLines[i].st.x, i + 0.25L) << i;
        ASSERT_EQ(m.ModelLines[i].ed.y, 1) << i;
    }
    EXPECT_EQ(m.ModelLines[1500].layer, "L2");  // read up to the cut, left open
    EXPECT_EQ(m.ModelLines[1500].st.x, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CutOffDrawing,
                         ::testing::Values(
                             // The code line is the last line: the value is missing.
                             CutCase{"AfterTheCodeLine",
                                     [](const std::string&, std::size_t at) { return at + 3; }, ""},
                             CutCase{"WithoutTheCodeLineEnd",
                                     [](const std::string&, std::size_t at) { return at + 2; }, ""},
                             // The value stops in the middle of its exponent.
                             CutCase{"InsideTheNumber",
                                     [](const std::string& text, std::size_t at) {
                                         return text.find("1500.25E", at) + 8;
                                     },
                                     "1500.25E"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace selvane
