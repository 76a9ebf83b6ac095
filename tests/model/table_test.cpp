/*
 * Checks the life of a model table: it grows through AppendRow or ReserveRows, TrimTable cuts its
 * spare rows, and Clear gives its memory back. A last test makes sure that points hold more digits
 * than a double.
 */
#include "model/table.h"

#include <gtest/gtest.h>

#include <tuple>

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
    // Capacity grows by 1000 rows at a time up to 3000, so 2500 rows leave 500 spare for TrimTable
    // to cut.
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
    // Three rows in use and room for 1000 more.
    EXPECT_GE(texts.capacity(), 1003u);
    EXPECT_EQ(texts[2].str, "kept");
}

// Every table of the model, written out here rather than taken from the
// model, so that a table Clear forgets is caught.
auto AllTables(DrawingModel& m) {
    return std::tie(m.LayerTable, m.ViewTable, m.BlockTable, m.BlockLines, m.BlockCircles,
                    m.BlockArcs, m.BlockTexts, m.BlockLwPolylines, m.BlockLwVertices,
                    m.BlockEllipses, m.BlockSolids, m.BlockInserts, m.ModelLines, m.ModelCircles,
                    m.ModelArcs, m.ModelTexts, m.ModelInserts, m.ModelLwPolylines,
                    m.ModelLwVertices, m.ModelFaces, m.ModelEllipses, m.ModelSolids, m.ModelLeaders,
                    m.ModelSplines, m.ModelDimensions);
}

TEST(DrawingModel, ClearEmptiesEveryTable) {
    DrawingModel model;
    // Raise this number together with the list in AllTables, or the file does not compile.
    static_assert(std::tuple_size_v<decltype(AllTables(model))> == 25);
    std::apply([](auto&... table) { (table.resize(3), ...); }, AllTables(model));
    model.ModelExtents.min = {-1, -2, -3};
    model.ModelExtents.max = {4, 5, 6};
    model.Clear();
    int index = 0;
    const auto expectEmpty = [&index](const auto& table) {
        EXPECT_TRUE(table.empty()) << "table " << index;
        // An emptied vector normally keeps its memory, so a capacity of zero shows that Clear
        // released it too.
        EXPECT_EQ(table.capacity(), 0u) << "table " << index;
        ++index;
    };
    std::apply([&](const auto&... table) { (expectEmpty(table), ...); }, AllTables(model));
    EXPECT_EQ(model.ModelExtents.min, (TAcadPoint{}));
    EXPECT_EQ(model.ModelExtents.max, (TAcadPoint{}));
}

TEST(Records, PointsAreExtendedPrecision) {
    static_assert(sizeof(long double) >= 10);
    TAcadPoint p{1, 2, 3};
    // Near 1 a double moves in steps of about 2.2e-16, far more than the addend.
    p.x += 1e-18L;
    EXPECT_NE(p.x, 1.0L);  // a double would have lost the addend
}

}  // namespace
}  // namespace selvane
