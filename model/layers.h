// Layer lookups, the colour-index palette and the linetype rule. Lookups match
// layer names exactly (case included) and take the first matching row.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "model/drawing_model.h"

namespace selvane {

// Colour of the layer; appends a default row (colour 7) for an unknown name.
int16 LayerColor(std::vector<TLayer>& layers, std::string_view name);

// Remembers the row of the last layer found. Entities come in long runs on the
// same layer, so a caller that looks up entity after entity (the reader) keeps
// one of these per table and skips the scan for a repeat. It stays valid as
// long as rows are only appended to that table; start a fresh one after the
// table is emptied or edited.
struct LayerLookupMemo {
    std::size_t row = static_cast<std::size_t>(-1);
};
// Same result as the two-argument form.
int16 LayerColor(std::vector<TLayer>& layers, std::string_view name, LayerLookupMemo& memo);

int LayerIndex(const std::vector<TLayer>& layers, std::string_view name);
bool LayerVisibleAt(const std::vector<TLayer>& layers, int index);
bool LayerVisible(const std::vector<TLayer>& layers, std::string_view name);

// Whether the model renderer draws a line, circle or arc row: in model space,
// shown, on a visible layer. The loading pipeline prepares the same rows.
template <class Row>
bool ModelRowDrawn(const std::vector<TLayer>& layers, const Row& row) {
    return row.code60 == 0 && row.code67 == 0 && LayerVisibleAt(layers, row.layindex);
}

TColor AciToColor(int index);
TPenStyle LinetypePenStyle(std::string_view name);
TPenStyle EntityPenStyle(const std::vector<TLayer>& layers, std::string_view ltype,
                         std::string_view layer);

// Pen colour, pen style and layer index of the four primitive model tables.
void ResolvePens(DrawingModel& model);

}  // namespace selvane
