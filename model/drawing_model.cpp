/*
 * Empties a model for reuse; a table missing from kModelTables would keep its rows.
 */
#include "model/drawing_model.h"

#include "model/growth.h"

namespace selvane {

void DrawingModel::Clear() {
    ForEachTable(*this, [](auto& table, const auto&) { EmptyTable(table); });
    ModelExtents = {};
    LinearPrecision = -1;
    notCompared.clear();
    blocksNotCompared.clear();
}

}  // namespace selvane
