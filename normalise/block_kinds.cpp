#include "normalise/block_kinds.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/common_attributes.h"
#include "model/growth.h"
#include "normalise/blocks.h"
#include "normalise/curves.h"
#include "normalise/outlines.h"

namespace selvane {
namespace {

// Runs a model pass on one block row at a time in a scratch model and keeps
// what it made as lines of the row's block: the passes do not carry the
// block's name over.
template <auto kBlockTable, auto kModelTable, class Pass>
void LowerThroughModelPass(DrawingModel& m, DrawingModel& scratch, Pass pass) {
    auto& rows = m.*kBlockTable;
    if (rows.empty()) return;
    auto& one = scratch.*kModelTable;
    for (auto& row : rows) {
        one.clear();
        one.push_back(std::move(row));
        scratch.ModelLines.clear();
        pass(scratch);
        const std::string& block = one.front().bname;
        for (TAcadLineBlk& line : scratch.ModelLines) {
            line.bname = block;
            m.BlockLines.push_back(std::move(line));
        }
    }
    EmptyTable(rows);
}

// A dimension inside a block shows its anonymous block where the block is
// placed: a reference at the block's origin, unscaled and unrotated, in the
// row of the block definition it was read in.
void DimensionsToReferences(DrawingModel& m) {
    if (m.BlockDimensions.empty()) return;
    std::unordered_map<std::string, std::size_t> blockRow;
    for (std::size_t b = 0; b < m.BlockTable.size(); ++b)
        blockRow.try_emplace(m.BlockTable[b].name, b);
    for (const TDimensionBlk& d : m.BlockDimensions) {
        const auto it = blockRow.find(d.bname);
        if (it == blockRow.end() || d.dimblkName.empty() || d.code60 != 0) continue;
        TInsertBlk& ref = m.BlockTable[it->second].InsertAry.emplace_back();
        ref.name = d.dimblkName;
        CopyCommonAttributes(d, ref, Extrusion::Copied);
        ref.scale = TAcadPoint{1, 1, 1};
        ref.dimBlkName = d.bname;
    }
    EmptyTable(m.BlockDimensions);
}

// Solids of dimension graphics stay: the block pass draws them where it
// copies those blocks. The others become the lines a model SOLID makes.
void SolidsToLines(DrawingModel& m, DrawingModel& scratch) {
    if (m.BlockSolids.empty()) return;
    const auto dimensionGraphics = DimensionGraphicsBlocks(m);
    std::vector<TSolidBlk> kept;
    std::vector<TSolidBlk> lowered;
    for (TSolidBlk& solid : m.BlockSolids) {
        (dimensionGraphics.contains(solid.bname) ? kept : lowered).push_back(std::move(solid));
    }
    m.BlockSolids = std::move(lowered);
    LowerThroughModelPass<&DrawingModel::BlockSolids, &DrawingModel::ModelSolids>(m, scratch,
                                                                                  ExplodeSolids);
    m.BlockSolids = std::move(kept);
}

}  // namespace

void LowerBlockContentKinds(DrawingModel& m, double step) {
    DrawingModel scratch;
    LowerThroughModelPass<&DrawingModel::BlockEllipses, &DrawingModel::ModelEllipses>(
        m, scratch, [step](DrawingModel& s) { TessellateEllipses(s, step); });
    LowerThroughModelPass<&DrawingModel::BlockFaces, &DrawingModel::ModelFaces>(m, scratch,
                                                                                ExplodeFaces);
    LowerThroughModelPass<&DrawingModel::BlockLeaders, &DrawingModel::ModelLeaders>(m, scratch,
                                                                                    ExplodeLeaders);
    LowerThroughModelPass<&DrawingModel::BlockSplines, &DrawingModel::ModelSplines>(m, scratch,
                                                                                    ExplodeSplines);
    SolidsToLines(m, scratch);
    DimensionsToReferences(m);
}

}  // namespace selvane
