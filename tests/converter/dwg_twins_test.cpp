// The corpus holds one sample drawing as DWG and as text DXF in several
// versions. The DWG's converted copy must read like its text twin: the same
// rows per entity table and the same primitives after normalisation, except
// where the DWG reader is known to drop entities (listed below with why).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <string_view>
#include <tuple>
#include <vector>

#include "tests/converter/converter_support.h"
#include "tools/converter/exit_codes.h"

namespace selvane::converter {
namespace {

namespace fs = std::filesystem;
using testing::Counts;
using testing::kAbsent;
using testing::LoadAndCount;
using testing::Loaded;
using testing::ValueOr;

struct TwinCase {
    const char* version;
    // What the converter names as not converted in the copy's first comment.
    const char* notConverted;
    // What the copy holds where it differs from the text twin, with why.
    std::vector<std::tuple<std::string, long, const char*>> known;
    friend void PrintTo(const TwinCase& c, std::ostream* os) { *os << c.version; }
};

class DwgTwins : public ::testing::TestWithParam<TwinCase> {};

TEST_P(DwgTwins, CopyReadsLikeTheTextTwin) {
    std::string reason;
    if (!testing::DwgSupportInstalled(reason)) GTEST_SKIP() << reason;
    const std::string version = GetParam().version;
    const fs::path corpus = testing::CorpusDir();
    const std::string dwgName = "acadsharp_sample_" + version + ".dwg";
    const fs::path twin = corpus / "dxf" / ("acadsharp_sample_" + version + "_ascii.dxf");
    if (!fs::exists(corpus / "dwg" / dwgName) || !fs::exists(twin)) {
        GTEST_SKIP() << "corpus files absent";
    }
    testing::TempDir output;
    const testing::RunResult r =
        testing::RunConverter(testing::ConverterArgs(corpus / "dwg", output.path(), dwgName));
    ASSERT_EQ(r.exitCode, kConverted) << r.errors;

    const Loaded copy = LoadAndCount(output.path() / ("acadsharp_sample_" + version + ".dxf"));
    const Loaded text = LoadAndCount(twin);
    EXPECT_EQ(copy.status, "");
    EXPECT_EQ(text.status, "");
    EXPECT_EQ(copy.version, version);
    std::vector<testing::DxfPair> pairs;
    std::string error;
    ASSERT_TRUE(testing::ParsePairs(
        testing::ReadFile(output.path() / ("acadsharp_sample_" + version + ".dxf")), pairs, error))
        << error;
    ASSERT_FALSE(pairs.empty());
    std::string notConverted = GetParam().notConverted;
    // The 2018 copy's long MTEXT gets bytes from beyond its string's end on
    // some runs and not on others (what lies there differs): when it does,
    // the damaged MTEXT is named too.
    constexpr std::string_view kDamaged = ", MTEXT (damaged) 1";
    if (version == "AC1032" && pairs.front().value.ends_with(kDamaged)) notConverted += kDamaged;
    if (notConverted.empty()) {
        EXPECT_FALSE(pairs.front().value.starts_with("selvane-convert:")) << pairs.front().value;
    } else {
        EXPECT_EQ(pairs.front().code, 999);
        EXPECT_EQ(pairs.front().value, "selvane-convert: not converted: " + notConverted);
        EXPECT_NE(r.errors.find("warning: not converted: " + notConverted), std::string::npos)
            << r.errors;
    }

    Counts expected = text.counts;
    for (const auto& [key, value, why] : GetParam().known) {
        std::cout << "  known difference " << version << " " << key << ": copy " << value
                  << ", text twin " << ValueOr(text.counts, key, kAbsent) << " (" << why << ")\n";
        expected[key] = value;
    }
    for (const auto& [key, value] : copy.counts) expected.try_emplace(key, kAbsent);
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(ValueOr(copy.counts, key, kAbsent), value)
            << key << " (text twin " << ValueOr(text.counts, key, kAbsent) << ")";
    }
}

// Seen with the pinned DWG reader; the copy differs from the twin thus.
constexpr const char* kAttribs = "the reader drops two ATTRIBs of the 2000 file";
constexpr const char* kTrueColour =
    "true-colour layer: the reader's colour index is not the one the writer stored";
constexpr const char* kSpline = "a fit-point SPLINE comes without control points (3 lines)";
constexpr const char* kLeaderAndSpline =
    "LEADER: the 2018 reading gives its text's size the other way round, which is left alone "
    "(1 line); a fit-point SPLINE comes without control points (3 lines)";
const std::vector<std::tuple<std::string, long, const char*>> kTrueColourLayers{
    {"layer Layer_color_book", 135, kTrueColour},
    {"layer Layer_true_color", 238, kTrueColour},
    {"layer color_125_33_79", 79, kTrueColour}};

std::vector<std::tuple<std::string, long, const char*>> TrueColoursAnd(
    std::vector<std::tuple<std::string, long, const char*>> more) {
    more.insert(more.begin(), kTrueColourLayers.begin(), kTrueColourLayers.end());
    return more;
}

INSTANTIATE_TEST_SUITE_P(
    Versions, DwgTwins,
    ::testing::Values(
        TwinCase{"AC1015",
                 "ATTRIB 2",
                 {{"TEXT/MTEXT/ATTRIB", 36, kAttribs}, {"primitive texts", 47, kAttribs}}},
        // The reader cannot read this file's class list: the objects of its
        // classes (multileaders, tables, frames among them) are of no known kind.
        TwinCase{"AC1018", "UNKNOWN 70", kTrueColourLayers},
        TwinCase{"AC1021", "", kTrueColourLayers},
        // The leader's hook vertex and its text's size are put back.
        TwinCase{"AC1024", "", kTrueColourLayers},
        TwinCase{"AC1027", "SPLINE 1", TrueColoursAnd({{"primitive lines", 244, kSpline}})},
        // The 2018 attributes' embedded-text flags no longer hide them.
        TwinCase{"AC1032", "SPLINE 1",
                 TrueColoursAnd({{"primitive lines", 243, kLeaderAndSpline}})}),
    [](const auto& info) { return std::string(info.param.version); });

// R14 DXF has no tables: the copy refers to each table's block instead, as
// the saving program does, and the kinds R14 cannot hold are named.
TEST(DwgR14, TablesComeAsReferencesToTheirBlocks) {
    std::string reason;
    if (!testing::DwgSupportInstalled(reason)) GTEST_SKIP() << reason;
    const fs::path corpus = testing::CorpusDir();
    if (!fs::exists(corpus / "dwg" / "acadsharp_sample_AC1014.dwg")) {
        GTEST_SKIP() << "corpus files absent";
    }
    testing::TempDir output;
    const testing::RunResult r = testing::RunConverter(
        testing::ConverterArgs(corpus / "dwg", output.path(), "acadsharp_sample_AC1014.dwg"));
    ASSERT_EQ(r.exitCode, kConverted) << r.errors;
    std::vector<testing::DxfPair> pairs;
    std::string error;
    ASSERT_TRUE(testing::ParsePairs(
        testing::ReadFile(output.path() / "acadsharp_sample_AC1014.dxf"), pairs, error))
        << error;
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.front().value,
              "selvane-convert: not converted: ATTRIB 2, MESH 2, MULTILEADER 15, PDFUNDERLAY 1, "
              "WIPEOUT 1");
    // Handle -> block name of each INSERT in the ENTITIES section.
    std::map<std::string, std::string> inserts;
    std::string section, record, handle;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [code, value] = pairs[i];
        if (code == 0 && value == "SECTION" && i + 1 < pairs.size()) section = pairs[i + 1].value;
        if (code == 0) record = value;
        if (section != "ENTITIES" || record != "INSERT") continue;
        if (code == 5) handle = value;
        if (code == 2) inserts[handle] = value;
    }
    ASSERT_TRUE(inserts.contains("528"));
    ASSERT_TRUE(inserts.contains("A35"));
    EXPECT_TRUE(inserts["528"].starts_with("*T")) << inserts["528"];
    EXPECT_TRUE(inserts["A35"].starts_with("*T")) << inserts["A35"];
    const Loaded copy = LoadAndCount(output.path() / "acadsharp_sample_AC1014.dxf");
    EXPECT_EQ(copy.status, "");
    EXPECT_EQ(ValueOr(copy.counts, "INSERT", kAbsent), 8);
}

}  // namespace
}  // namespace selvane::converter
