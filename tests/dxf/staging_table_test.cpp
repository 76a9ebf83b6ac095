// Rows of the reader's tables while they are filled: in chunks, or straight
// in the model's table for a large file, ending in order either way.
#include "dxf/staging_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "model/records.h"

namespace selvane {
namespace {

std::vector<long double> Xs(const std::vector<TAcadLineBlk>& rows) {
    std::vector<long double> xs;
    for (const TAcadLineBlk& row : rows) xs.push_back(row.st.x);
    return xs;
}

// In-place rows fill the reserve, the rest go to chunks; dropped rows may sit
// on either side of that edge, and the table ends with every kept row in
// order, without moving when it has room for them.
TEST(StagingTable, RowsInPlaceAndBeyondTheReserveEndInOrder) {
    struct Case {
        const char* what;
        std::size_t reserve;
        int appended;
        int dropped;
        std::size_t room;
        bool moves;  // the table's rows end in new memory
    };
    const Case cases[] = {
        {"all in place", 8, 5, 0, 0, false},
        {"room within the reserve", 8, 5, 0, 2, false},
        {"one beyond the reserve", 3, 4, 0, 0, true},
        {"dropped in place", 3, 3, 2, 0, false},
        {"dropped across the edge", 3, 5, 3, 0, false},
        {"room beyond the reserve", 8, 5, 0, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TAcadLineBlk> table(2);  // rows of a former load: dropped
        StagingTable<TAcadLineBlk> staging;
        staging.WriteInPlace(table, c.reserve);
        ASSERT_TRUE(table.empty());
        ASSERT_EQ(table.capacity(), c.reserve);
        const TAcadLineBlk* reserved = table.data();

        TAcadLineBlk* first = nullptr;
        std::vector<long double> kept;
        for (int i = 0; i < c.appended; ++i) {
            TAcadLineBlk& row = staging.Append();
            EXPECT_EQ(row.st.x, 0);
            EXPECT_TRUE(row.layer.empty());
            row.st.x = i + 1;
            row.layer = "layer " + std::to_string(i + 1);
            if (first == nullptr) first = &row;
            kept.push_back(i + 1);
        }
        EXPECT_EQ(first, reserved);  // the first row went straight in
        for (int i = 0; i < c.dropped; ++i) {
            staging.DropLast();
            kept.pop_back();
        }
        staging.Append().st.x = 99;  // after the drops, still in order
        kept.push_back(99);
        EXPECT_EQ(staging.size(), kept.size());

        staging.MoveInto(table, c.room);
        EXPECT_EQ(Xs(table), kept);
        EXPECT_EQ(table[0].layer, "layer 1");
        EXPECT_GE(table.capacity(), kept.size() + c.room);
        EXPECT_EQ(table.data() != reserved, c.moves);
        EXPECT_EQ(staging.size(), 0u);
    }
}

// Without a reserve, or once rows were staged, the rows go through chunks and
// the table is left alone until MoveInto; the result is the same.
TEST(StagingTable, NoReserveOrALateOneKeepsTheChunks) {
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "late reserve" : "no reserve");
        std::vector<TAcadLineBlk> table;
        StagingTable<TAcadLineBlk> staging;
        staging.Append().st.x = 1;
        if (late) staging.WriteInPlace(table, 100);
        staging.WriteInPlace(table, 0);
        staging.Append().st.x = 2;
        EXPECT_EQ(table.capacity(), 0u);
        staging.MoveInto(table);
        EXPECT_EQ(Xs(table), (std::vector<long double>{1, 2}));
        EXPECT_EQ(table.capacity(), 2u);
    }
}

// A reserve beyond what a table can hold is refused, not thrown.
TEST(StagingTable, AnImpossibleReserveIsRefused) {
    std::vector<TAcadLineBlk> table;
    StagingTable<TAcadLineBlk> staging;
    staging.WriteInPlace(table, table.max_size() + 1);
    staging.Append().st.x = 7;
    EXPECT_EQ(table.capacity(), 0u);
    staging.MoveInto(table);
    EXPECT_EQ(Xs(table), (std::vector<long double>{7}));
}

}  // namespace
}  // namespace selvane
