#include "model/table.h"

#include <gtest/gtest.h>

#include "model/drawing_model.h"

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

TEST(DrawingModel, ClearEmptiesEveryTable) {
    DrawingModel model;
    model.LayerTable.push_back({});
    model.ModelLines.resize(5);
    model.BlockTable.resize(2);
    model.ModelExtents.max.x = 4;
    model.Clear();
    EXPECT_TRUE(model.LayerTable.empty());
    EXPECT_TRUE(model.ModelLines.empty());
    EXPECT_TRUE(model.BlockTable.empty());
    EXPECT_EQ(model.ModelExtents.max.x, 0);
}

TEST(Records, PointsAreExtendedPrecision) {
    static_assert(sizeof(long double) >= 10);
    TAcadPoint p{1, 2, 3};
    p.x += 1e-18L;
    EXPECT_NE(p.x, 1.0L);  // a double would have lost the addend
}

}  // namespace
}  // namespace selvane
