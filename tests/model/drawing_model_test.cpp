#include "model/drawing_model.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

namespace selvane {
namespace {

// Converts to any member type: counts the members an aggregate takes.
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class T, class... Members>
constexpr std::size_t MemberCount() {
    if constexpr (requires { T{Members{}..., AnyMember{}}; }) {
        return MemberCount<T, Members..., AnyMember>();
    } else {
        return sizeof...(Members);
    }
}

// The list holds every table of the model once: a table added to the model
// but not to the list fails here, so that clearing and staging cannot miss it.
TEST(DrawingModel, TableListHoldsEveryTableOnce) {
    static_assert(kModelTableCount == 36);
    // and the extents, the header's precision, the count of what was left
    // out and that of the blocks
    static_assert(MemberCount<DrawingModel>() == kModelTableCount + 4);
    DrawingModel model;
    std::set<const void*> tables;
    std::set<std::string> names;
    ForEachTable(model, [&](const auto& table, const auto& entry) {
        tables.insert(&table);
        names.insert(entry.name);
    });
    EXPECT_EQ(tables.size(), kModelTableCount);
    EXPECT_EQ(names.size(), kModelTableCount);
    EXPECT_EQ(names.count("LayerTable"), 1u);
    EXPECT_EQ(names.count("ModelDimensions"), 1u);
}

TEST(DrawingModel, ClearEmptiesEveryTable) {
    DrawingModel model;
    ForEachTable(model, [](auto& table, const auto&) { table.resize(3); });
    model.ModelExtents.min = {-1, -2, -3};
    model.ModelExtents.max = {4, 5, 6};
    model.notCompared["HATCH"] = 2;
    model.blocksNotCompared["B"].own["HATCH"] = 1;
    model.Clear();
    ForEachTable(model, [](const auto& table, const auto& entry) {
        EXPECT_TRUE(table.empty()) << entry.name;
        EXPECT_EQ(table.capacity(), 0u) << entry.name;
    });
    EXPECT_EQ(model.ModelExtents.min, (TAcadPoint{}));
    EXPECT_EQ(model.ModelExtents.max, (TAcadPoint{}));
    EXPECT_TRUE(model.notCompared.empty());
    EXPECT_TRUE(model.blocksNotCompared.empty());
}

// Which tables the reader stages, grows in place or leaves to the passes.
TEST(DrawingModel, TableRoles) {
    std::set<std::string> frame, primitives, work;
    std::size_t entities = 0;
    const DrawingModel model;
    ForEachTable(model, [&](const auto&, const auto& entry) {
        switch (entry.role) {
            case TableRole::Frame:
                frame.insert(entry.name);
                break;
            case TableRole::Entities:
                ++entities;
                break;
            case TableRole::Primitives:
                primitives.insert(entry.name);
                break;
            case TableRole::Work:
                work.insert(entry.name);
                break;
        }
    });
    EXPECT_EQ(frame,
              (std::set<std::string>{"LayerTable", "ViewTable", "BlockTable", "StyleTable"}));
    EXPECT_EQ(primitives,
              (std::set<std::string>{"ModelLines", "ModelCircles", "ModelArcs", "ModelTexts"}));
    EXPECT_EQ(work, (std::set<std::string>{"BlockInserts"}));
    EXPECT_EQ(entities, 27u);
}

TEST(Records, PointsAreExtendedPrecision) {
    static_assert(sizeof(long double) >= 10);
    TAcadPoint p{1, 2, 3};
    p.x += 1e-18L;
    EXPECT_NE(p.x, 1.0L);  // a double would have lost the addend
}

}  // namespace
}  // namespace selvane
