#include "normalise/left_out.h"

#include "model/layers.h"

namespace selvane {

void CountPlacementLeftOut(DrawingModel& model, const TInsertBlk& ref) {
    if (model.blocksNotCompared.empty() || ref.code67 != 0) return;
    const auto it = model.blocksNotCompared.find(ref.name);
    if (it == model.blocksNotCompared.end()) return;
    AddNotCompared(model.notCompared, it->second.own);
    if (!it->second.inheriting.empty() && LayerVisible(model.LayerTable, ref.layer))
        AddNotCompared(model.notCompared, it->second.inheriting);
}

void CountCopyLeftOut(DrawingModel& model, std::string_view block) {
    if (model.blocksNotCompared.empty()) return;
    const auto it = model.blocksNotCompared.find(block);
    if (it == model.blocksNotCompared.end()) return;
    AddNotCompared(model.notCompared, it->second.own);
    AddNotCompared(model.notCompared, it->second.inheriting);
}

}  // namespace selvane
