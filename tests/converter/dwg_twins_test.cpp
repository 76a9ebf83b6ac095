// The corpus holds one sample drawing as DWG and as text DXF in several
// versions. The DWG's converted copy must read like its text twin: the same
// rows per entity table and the same primitives after normalisation, except
// where the DWG reader is known to drop entities (listed below with why).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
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
constexpr const char* kLeaderAndSpline =
    "LEADER loses its hook-line vertex (1 line); a fit-point SPLINE comes without control "
    "points (3 lines)";
constexpr const char* kLeader = "LEADER loses its hook-line vertex (1 line)";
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
                 {{"TEXT/MTEXT/ATTRIB", 36, kAttribs}, {"primitive texts", 47, kAttribs}}},
        TwinCase{"AC1018", kTrueColourLayers}, TwinCase{"AC1021", kTrueColourLayers},
        TwinCase{"AC1024", TrueColoursAnd({{"primitive lines", 246, kLeader}})},
        TwinCase{"AC1027", TrueColoursAnd({{"primitive lines", 243, kLeaderAndSpline}})},
        TwinCase{"AC1032", TrueColoursAnd({{"primitive lines", 243, kLeaderAndSpline}})}),
    [](const auto& info) { return std::string(info.param.version); });

}  // namespace
}  // namespace selvane::converter
