// LayerColor for the reader, which asks once per entity.
//
// Same answers and the same appended rows as LayerColor (model/layers.h), but
// found through an index of the layer names: a scan of LayerTable per entity
// makes a drawing with thousands of layers, or a file that names a new layer
// for every entity, quadratic.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/records.h"

namespace selvane {

class LayerColourLookup {
  public:
    explicit LayerColourLookup(std::vector<TLayer>& layers) : layers_(layers) {}

    // The colour of the first row named `name`; a new row (colour 7,
    // CONTINUOUS, visible) for a name that has none.
    int16 Colour(std::string_view name);

    // Rows were renamed or removed: index them afresh before the next lookup.
    void Edited() { stale_ = true; }
    // Row `row` was renamed from `oldName`: mends the index without a full
    // rebuild, so that layer rows and entities taking turns stay linear.
    void Renamed(std::size_t row, std::string_view oldName);

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    void Refresh();

    std::vector<TLayer>& layers_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> first_;
    std::size_t indexed_ = 0;  // rows [0, indexed_) are in first_
    bool stale_ = true;
    // The last row found: entities come in runs on one layer.
    std::size_t last_ = static_cast<std::size_t>(-1);
};

}  // namespace selvane
