// Block reference expansion: model references, dimension blocks and
// references nested one level inside block definitions become placed copies
// of their blocks' lines, circles, arcs and texts in the model tables.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/drawing_model.h"
#include "normalise/growth.h"
#include "normalise/name_index.h"

namespace selvane {

// Where point p of block B lands when B is placed by reference R: relative
// to B's base, scaled, turned counter-clockwise by R's rotation, moved to R's
// insertion point.
TAcadPoint PlaceInBlock(const TAcadPoint& p, const TBlockBlk& block, const TInsertBlk& ref);

// References read inside an anonymous block are expanded only when a
// dimension of the model names that block (or when there is no dimension),
// unless they were composed with a model reference of that block: the
// anonymous blocks of a table or a dynamic block place their content where
// the drawing shows it. `dimensions` indexes ModelDimensions by dimblkName.
bool NestedExpanded(const DrawingModel& m, const NameIndex& dimensions, const TInsertBlk& ref);

// Names of the blocks a model dimension copies into the model as they are:
// the only blocks whose solids the block pass draws (as their edges).
std::unordered_set<std::string> DimensionGraphicsBlocks(const DrawingModel& model);

// Every visible model reference gets transformed copies of its block's
// lines, circles, arcs and texts (nested references are not followed).
void ExpandModelInserts(DrawingModel& model);

// Copies the graphics of dimension blocks into the model untransformed,
// resolves references nested in block definitions into BlockInserts and
// ends with ExpandNestedInserts.
void ExpandBlockContents(DrawingModel& model);

// Expands every BlockInserts row like a model reference.
void ExpandNestedInserts(DrawingModel& model);

// Rows that ExpandModelInserts and then ExpandBlockContents will append to the
// primitive tables of the model as it is now.
PrimitiveCounts CountBlockExpansion(const DrawingModel& model);
// The same for ExpandModelInserts alone and for ExpandBlockContents alone.
PrimitiveCounts CountModelInsertExpansion(const DrawingModel& model);
PrimitiveCounts CountBlockContentExpansion(const DrawingModel& model);

// The rows ExpandBlockContents will add to BlockInserts, after those it
// holds, with the names, origins and paper-space flags the deeper nesting is
// counted by (not placed: their transforms are not composed).
std::vector<TInsertBlk> NestedReferenceRows(const DrawingModel& model);

// The most rows ExpandNestedInserts may place in all. A reference that would
// go past it stops the expansion with NestedExpansionLimitReached; the rows
// placed before it stay. There is no limit unless one is set: it lets a test
// make an expansion fail part-way, as running out of memory would.
inline constexpr std::size_t kNoNestedExpansionLimit = static_cast<std::size_t>(-1);
void SetNestedExpansionLimit(std::size_t rows);
std::size_t NestedExpansionLimit();

class NestedExpansionLimitReached : public std::runtime_error {
  public:
    NestedExpansionLimitReached()
        : std::runtime_error("the nested block references make more rows than allowed") {}
};

}  // namespace selvane
