// The tables of one drawing while it is loaded and normalised. The reader
// fills them, the normalisation passes turn everything into the four
// primitive model tables, and the loading pipeline moves those into a
// comparison slot. Every pass takes the model object it works on.
//
// The tables are listed once more below the struct (kModelTables), with their
// names and what they are for; clearing, the reader's staging and trimming,
// the measurements and the tests all walk that list.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/coverage.h"
#include "model/records.h"

namespace selvane {

struct TExtents {
    TAcadPoint min;
    TAcadPoint max;
};

struct DrawingModel {
    std::vector<TLayer> LayerTable;
    std::vector<TViewTbl> ViewTable;
    std::vector<TBlockBlk> BlockTable;
    // Read for the comparison of the two drawings' tables only.
    std::vector<TTextStyle> StyleTable;

    // Block set: contents of BLOCK definitions (bname = the block).
    std::vector<TAcadLineBlk> BlockLines;
    std::vector<TCircleBlk> BlockCircles;
    std::vector<TArcBlk> BlockArcs;
    std::vector<TTextBlk> BlockTexts;
    std::vector<TLwpBlk> BlockLwPolylines;
    std::vector<TLwpVer> BlockLwVertices;
    std::vector<TEllipseBlk> BlockEllipses;
    std::vector<TSolidBlk> BlockSolids;
    std::vector<TInsertBlk> BlockInserts;  // work table of the block expansion

    // Model set: the ENTITIES section, then everything the passes produce.
    std::vector<TAcadLineBlk> ModelLines;
    std::vector<TCircleBlk> ModelCircles;
    std::vector<TArcBlk> ModelArcs;
    std::vector<TTextBlk> ModelTexts;
    std::vector<TInsertBlk> ModelInserts;
    std::vector<TLwpBlk> ModelLwPolylines;
    std::vector<TLwpVer> ModelLwVertices;
    std::vector<TFaceBlk> ModelFaces;
    std::vector<TEllipseBlk> ModelEllipses;
    std::vector<TSolidBlk> ModelSolids;
    std::vector<TLeaderBlk> ModelLeaders;
    std::vector<TSplineBlk> ModelSplines;
    std::vector<TDimensionBlk> ModelDimensions;

    // Read only when every visible kind is compared; the first pass turns
    // them into the entities above.
    std::vector<THatchBlk> BlockHatches;
    std::vector<TMLineBlk> BlockMLines;
    std::vector<TMLeaderBlk> BlockMLeaders;
    // Block content of kinds the block pass places only under all kinds.
    std::vector<TFaceBlk> BlockFaces;
    std::vector<TLeaderBlk> BlockLeaders;
    std::vector<TSplineBlk> BlockSplines;
    std::vector<TDimensionBlk> BlockDimensions;
    std::vector<THatchBlk> ModelHatches;
    std::vector<TMLineBlk> ModelMLines;
    std::vector<TMLeaderBlk> ModelMLeaders;

    TExtents ModelExtents;
    // $LUPREC of the header: the decimals the drawing shows its lengths
    // with, 0 to 8; -1 when the header gives none.
    int LinearPrecision = -1;
    // What the reader and the passes left out of the comparison.
    NotCompared notCompared;
    // Left out inside block definitions; the block pass adds it to
    // notCompared once for every placement.
    BlocksNotCompared blocksNotCompared;

    // Empties every table and the count of what was left out (the start of a
    // load).
    void Clear();
};

// What a table is for, which decides who fills it and how it ends.
enum class TableRole : std::uint8_t {
    Frame,       // TABLES and BLOCKS rows: the reader appends them in place
    Entities,    // entity rows the reader stages; the passes turn them into primitives
    Primitives,  // the four primitive tables: read, appended by the passes, compared
    Work,        // filled and emptied by the passes alone
};

// The row record of a table, from its member.
template <auto kMember>
using RowOf =
    typename std::remove_cvref_t<decltype(std::declval<DrawingModel&>().*kMember)>::value_type;

// One table of the model: which member, what for, and its name for messages.
template <auto kMember, TableRole kRole>
struct TableEntry {
    static constexpr auto member = kMember;
    static constexpr TableRole role = kRole;
    using Row = RowOf<kMember>;
    const char* name;
};

// Every table of DrawingModel, in the order of its members.
inline constexpr std::tuple kModelTables{
    TableEntry<&DrawingModel::LayerTable, TableRole::Frame>{"LayerTable"},
    TableEntry<&DrawingModel::ViewTable, TableRole::Frame>{"ViewTable"},
    TableEntry<&DrawingModel::BlockTable, TableRole::Frame>{"BlockTable"},
    TableEntry<&DrawingModel::StyleTable, TableRole::Frame>{"StyleTable"},
    TableEntry<&DrawingModel::BlockLines, TableRole::Entities>{"BlockLines"},
    TableEntry<&DrawingModel::BlockCircles, TableRole::Entities>{"BlockCircles"},
    TableEntry<&DrawingModel::BlockArcs, TableRole::Entities>{"BlockArcs"},
    TableEntry<&DrawingModel::BlockTexts, TableRole::Entities>{"BlockTexts"},
    TableEntry<&DrawingModel::BlockLwPolylines, TableRole::Entities>{"BlockLwPolylines"},
    TableEntry<&DrawingModel::BlockLwVertices, TableRole::Entities>{"BlockLwVertices"},
    TableEntry<&DrawingModel::BlockEllipses, TableRole::Entities>{"BlockEllipses"},
    TableEntry<&DrawingModel::BlockSolids, TableRole::Entities>{"BlockSolids"},
    TableEntry<&DrawingModel::BlockInserts, TableRole::Work>{"BlockInserts"},
    TableEntry<&DrawingModel::ModelLines, TableRole::Primitives>{"ModelLines"},
    TableEntry<&DrawingModel::ModelCircles, TableRole::Primitives>{"ModelCircles"},
    TableEntry<&DrawingModel::ModelArcs, TableRole::Primitives>{"ModelArcs"},
    TableEntry<&DrawingModel::ModelTexts, TableRole::Primitives>{"ModelTexts"},
    TableEntry<&DrawingModel::ModelInserts, TableRole::Entities>{"ModelInserts"},
    TableEntry<&DrawingModel::ModelLwPolylines, TableRole::Entities>{"ModelLwPolylines"},
    TableEntry<&DrawingModel::ModelLwVertices, TableRole::Entities>{"ModelLwVertices"},
    TableEntry<&DrawingModel::ModelFaces, TableRole::Entities>{"ModelFaces"},
    TableEntry<&DrawingModel::ModelEllipses, TableRole::Entities>{"ModelEllipses"},
    TableEntry<&DrawingModel::ModelSolids, TableRole::Entities>{"ModelSolids"},
    TableEntry<&DrawingModel::ModelLeaders, TableRole::Entities>{"ModelLeaders"},
    TableEntry<&DrawingModel::ModelSplines, TableRole::Entities>{"ModelSplines"},
    TableEntry<&DrawingModel::ModelDimensions, TableRole::Entities>{"ModelDimensions"},
    TableEntry<&DrawingModel::BlockHatches, TableRole::Entities>{"BlockHatches"},
    TableEntry<&DrawingModel::BlockMLines, TableRole::Entities>{"BlockMLines"},
    TableEntry<&DrawingModel::BlockMLeaders, TableRole::Entities>{"BlockMLeaders"},
    TableEntry<&DrawingModel::BlockFaces, TableRole::Entities>{"BlockFaces"},
    TableEntry<&DrawingModel::BlockLeaders, TableRole::Entities>{"BlockLeaders"},
    TableEntry<&DrawingModel::BlockSplines, TableRole::Entities>{"BlockSplines"},
    TableEntry<&DrawingModel::BlockDimensions, TableRole::Entities>{"BlockDimensions"},
    TableEntry<&DrawingModel::ModelHatches, TableRole::Entities>{"ModelHatches"},
    TableEntry<&DrawingModel::ModelMLines, TableRole::Entities>{"ModelMLines"},
    TableEntry<&DrawingModel::ModelMLeaders, TableRole::Entities>{"ModelMLeaders"},
};

using ModelTables = std::remove_const_t<decltype(kModelTables)>;
inline constexpr std::size_t kModelTableCount = std::tuple_size_v<ModelTables>;

// The reader stages the entity rows, primitives included.
constexpr bool IsStaged(TableRole role) {
    return role == TableRole::Entities || role == TableRole::Primitives;
}

// Calls visit(table, entry) for every table of the model, in the order of
// kModelTables; the entry's type carries the member and the role as constants.
template <class Model, class Visit>
requires std::is_same_v<std::remove_const_t<Model>, DrawingModel>
void ForEachTable(Model& model, Visit&& visit) {
    std::apply([&](const auto&... entry) { (visit(model.*entry.member, entry), ...); },
               kModelTables);
}

}  // namespace selvane
