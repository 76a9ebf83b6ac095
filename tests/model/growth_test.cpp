#include "model/growth.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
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

// Spare rows reserved as address space are not cut by moving the table: its
// rows stay where they are. Spare rows of an ordinary table are cut.
TEST(TableGrowth, TrimmingLeavesAReserveOfAddressSpaceInPlace) {
    std::vector<TAcadLineBlk> reserved;
    reserved.reserve(100000);
    reserved.resize(10);
    reserved[9].st.x = 9;
    const TAcadLineBlk* rows = reserved.data();
    TrimTable(reserved);
    EXPECT_EQ(reserved.data(), rows);
    EXPECT_EQ(reserved.capacity(), 100000u);
    EXPECT_EQ(reserved[9].st.x, 9);

    std::vector<TAcadLineBlk> ordinary;
    ordinary.reserve(100);
    ordinary.resize(10);
    TrimTable(ordinary);
    EXPECT_EQ(ordinary.capacity(), 10u);
}

// A reserve is only taken for a large file, and then holds more rows than
// the file can, within an eighth of the memory.
TEST(TableGrowth, AddressSpaceRowsOnlyForLargeFiles) {
    EXPECT_EQ(AddressSpaceRows(kLargeDrawingBytes - 1, 300), 0u);
    EXPECT_EQ(AddressSpaceRows(kLargeDrawingBytes, 0), 0u);
    EXPECT_EQ(AddressSpaceRows(kLargeDrawingBytes, 100), kLargeDrawingBytes / 8);
    const std::uint64_t huge = std::uint64_t{1} << 50;  // a petabyte
    const std::size_t rows = AddressSpaceRows(huge, 1000);
    EXPECT_GT(rows, 0u);
    EXPECT_LT(rows, huge / 8);  // bounded by memory, not by the file
}

// Under a limit of the address space or the data of the process, a reserve
// would eat into what the rest of the load needs: none is taken.
TEST(TableGrowthDeathTest, NoAddressSpaceRowsUnderALimit) {
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        EXPECT_EXIT(
            {
                rlimit limit{};
                ::getrlimit(resource, &limit);
                // Far more than is used, within what the process may set.
                limit.rlim_cur = std::min<rlim_t>(rlim_t{1} << 44, limit.rlim_max);
                if (::setrlimit(resource, &limit) != 0) std::_Exit(2);
                std::_Exit(AddressSpaceRows(kLargeDrawingBytes, 100) == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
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
