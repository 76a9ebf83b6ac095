// Layer lookups, the colour-index palette and the linetype rule. Lookups match
// layer names exactly (case included) and take the first matching row.
#pragma once

#include <string_view>
#include <vector>

#include "model/drawing_model.h"

namespace selvane {

// Colour of the layer; appends a default row (colour 7) for an unknown name.
int16 LayerColor(std::vector<TLayer>& layers, std::string_view name);
int LayerIndex(const std::vector<TLayer>& layers, std::string_view name);
bool LayerVisibleAt(const std::vector<TLayer>& layers, int index);
bool LayerVisible(const std::vector<TLayer>& layers, std::string_view name);

TColor AciToColor(int index);
TPenStyle LinetypePenStyle(std::string_view name);
TPenStyle EntityPenStyle(const std::vector<TLayer>& layers, std::string_view ltype,
                         std::string_view layer);

// Pen colour, pen style and layer index of the four primitive model tables.
void ResolvePens(DrawingModel& model);

}  // namespace selvane
