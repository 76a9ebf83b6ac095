// Block references nested deeper than the block pass follows: references
// inside the blocks that the nested expansion placed (BlockInserts), and the
// references inside those, to any depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/drawing_model.h"
#include "normalise/growth.h"

namespace selvane {

// The most memory the rows of the deeper nesting may take (about four
// million lines): past it a block bomb (blocks each placing the one before
// many times) stops before anything of it is placed.
inline constexpr std::size_t kDeepNestingBytes = std::size_t{1} << 30;
// The most placements followed, rows or not (blocks nesting empty blocks).
inline constexpr std::size_t kDeepNestingPlacements = 20'000'000;

class DeepNestingLimitReached : public std::runtime_error {
  public:
    DeepNestingLimitReached()
        : std::runtime_error(
              "the block references nested in block definitions make more rows "
              "than allowed") {}
};

struct DeepNesting {
    // References cut because their block is already being placed further out
    // (a block placing itself, directly or through others).
    std::int64_t cyclesCut = 0;
    std::string firstCycleBlock;
};

// Places the content of every reference nested in a block that a BlockInserts
// row placed, to any depth, transforms composed at every level. A reference
// to a block already on its way out is cut. Throws DeepNestingLimitReached,
// with nothing of the deeper nesting placed, when it would go past the limits.
// The compared scope follows only references to anonymous blocks (a table's
// cells, the parts of a dynamic block: one object with the block that places
// them) and counts every other one (one per placement that is not followed)
// in model.notCompared under kNestedTooDeep.
DeepNesting ExpandDeepNesting(DrawingModel& model, KindScope scope);

// The rows ExpandDeepNesting will place when BlockInserts holds
// `blockInserts`; throws DeepNestingLimitReached as it does.
PrimitiveCounts CountDeepNestingRows(const DrawingModel& model,
                                     const std::vector<TInsertBlk>& blockInserts, KindScope scope);

}  // namespace selvane
