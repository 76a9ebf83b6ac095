#include "model/layer_colour_lookup.h"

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

void LayerColourLookup::Renamed(std::size_t row, std::string_view oldName) {
    last_ = static_cast<std::size_t>(-1);
    // Not indexed yet: the next lookup indexes the row by its new name.
    if (stale_ || row >= indexed_) return;
    if (const auto it = first_.find(oldName); it != first_.end() && it->second == row) {
        // The next row of the old name, if any, is now the first. The reader
        // only renames the row it just added, so this looks at few rows.
        std::size_t next = row + 1;
        while (next < indexed_ && layers_[next].Name != oldName) ++next;
        if (next < indexed_) {
            it->second = next;
        } else {
            first_.erase(it);
        }
    }
    const auto [it, added] = first_.try_emplace(layers_[row].Name, row);
    if (!added && row < it->second) it->second = row;
}

}  // namespace selvane
