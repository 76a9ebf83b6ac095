// What block definitions leave out of the comparison, added to the drawing's
// count once for every placement that shows it.
#pragma once

#include <string_view>

#include "model/drawing_model.h"

namespace selvane {

// In the compared scope block SOLIDs (but those of dimension graphics) and
// block ELLIPSEs are read and never placed: each visible one is added to its
// block's left-out content, so that every placement names it.
void CollectUnplacedBlockRows(DrawingModel& model);

// One placement of block `ref.name` by `ref` (already known to be shown by
// the block pass): adds what the block leaves out, unless the reference lies
// in paper space; layer-0 content only where the reference's layer is visible.
void CountPlacementLeftOut(DrawingModel& model, const TInsertBlk& ref);

// A block whose content goes to the model as it is (dimension graphics).
void CountCopyLeftOut(DrawingModel& model, std::string_view block);

}  // namespace selvane
