#include "dxf/layer_colour_lookup.h"

namespace selvane {

void LayerColourLookup::Refresh() {
    if (stale_) {
        first_.clear();
        indexed_ = 0;
        last_ = static_cast<std::size_t>(-1);
        stale_ = false;
    }
    // The first row of a name wins, as in a scan from the top.
    for (; indexed_ < layers_.size(); ++indexed_)
        first_.try_emplace(layers_[indexed_].Name, indexed_);
}

int16 LayerColourLookup::Colour(std::string_view name) {
    if (!stale_ && last_ < layers_.size() && layers_[last_].Name == name) {
        return layers_[last_].color;
    }
    Refresh();
    if (const auto it = first_.find(name); it != first_.end()) {
        last_ = it->second;
        return layers_[last_].color;
    }
    TLayer& added = layers_.emplace_back();  // colour 7, flags 0, CONTINUOUS, visible
    added.Name = std::string(name);
    last_ = indexed_ = layers_.size() - 1;
    first_.emplace(added.Name, last_);
    ++indexed_;
    return added.color;
}

}  // namespace selvane
