#include "model/growth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "model/records.h"

namespace selvane {
namespace {

TEST(TableGrowth, AppendedRowsAreZeroedAndTrimmingLeavesNoSpare) {
    std::vector<TAcadLineBlk> lines;
    for (int i = 0; i < 2500; ++i) {
        TAcadLineBlk& row = AppendRow(lines);
        EXPECT_EQ(row.color, 0);
        EXPECT_TRUE(row.layer.empty());
        row.st.x = i;
    }
    EXPECT_GE(lines.capacity(), 3000u);
    TrimTable(lines);
    EXPECT_EQ(lines.size(), 2500u);
    EXPECT_EQ(lines.capacity(), 2500u);
    EXPECT_EQ(lines[2499].st.x, 2499);
}

TEST(TableGrowth, ReserveKeepsExistingRows) {
    std::vector<TTextBlk> texts(3);
    texts[2].str = "kept";
    ReserveRows(texts);
    EXPECT_GE(texts.capacity(), 1003u);
    EXPECT_EQ(texts[2].str, "kept");
}

// Advised or not, a table grows by the same steps: 1000 rows at the least,
// half the table once that is more; trimmed, it ends exact (an empty one
// without memory).
class TableGrowthPages : public testing::TestWithParam<Pages> {};

const char* PagesName(Pages pages) {
    return pages == Pages::Plain ? "Plain" : "Huge";
}

TEST_P(TableGrowthPages, GrowsByTheSameStepsAndEndsExact) {
    std::vector<TTextBlk> texts;
    std::vector<std::size_t> capacities;
    for (int i = 0; i < 7000; ++i) {
        AppendRow(texts, GetParam()).str =
            "row " + std::to_string(i) + " with a string on the heap";
        if (capacities.empty() || capacities.back() != texts.capacity()) {
            capacities.push_back(texts.capacity());
        }
    }
    EXPECT_EQ(capacities, (std::vector<std::size_t>{1000, 2000, 3000, 4500, 6750, 10125}));
    EXPECT_EQ(texts[6999].str, "row 6999 with a string on the heap");
    TrimTable(texts, GetParam());
    EXPECT_EQ(texts.capacity(), 7000u);
    EXPECT_EQ(texts[0].str, "row 0 with a string on the heap");

    texts.clear();
    TrimTable(texts, GetParam());
    EXPECT_EQ(texts.capacity(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Pages, TableGrowthPages, testing::Values(Pages::Plain, Pages::Huge),
                         [](const auto& info) { return PagesName(info.param); });

TEST(HugePages, BlocksAreWholeAlignedPages) {
    EXPECT_EQ(WholeHugePages(1), kHugePageBytes);
    EXPECT_EQ(WholeHugePages(kHugePageBytes), kHugePageBytes);
    EXPECT_EQ(WholeHugePages(kHugePageBytes + 1), 2 * kHugePageBytes);
    for (const std::size_t smallest : {kHugePageBytes, 2 * kHugePageBytes}) {
        void* block = AllocateHugePages(kHugePageBytes, smallest);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePageBytes, 0u) << smallest;
        static_cast<char*>(block)[kHugePageBytes - 1] = 1;  // all of it is ours
        std::free(block);
    }
}

}  // namespace

void PrintTo(Pages pages, std::ostream* out) {
    *out << PagesName(pages);
}

}  // namespace selvane
