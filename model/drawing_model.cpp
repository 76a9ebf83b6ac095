#include "model/drawing_model.h"

#include "model/table.h"

namespace selvane {

void DrawingModel::Clear() {
    EmptyTable(LayerTable);
    EmptyTable(ViewTable);
    EmptyTable(BlockTable);
    EmptyTable(BlockLines);
    EmptyTable(BlockCircles);
    EmptyTable(BlockArcs);
    EmptyTable(BlockTexts);
    EmptyTable(BlockLwPolylines);
    EmptyTable(BlockLwVertices);
    EmptyTable(BlockEllipses);
    EmptyTable(BlockSolids);
    EmptyTable(BlockInserts);
    EmptyTable(ModelLines);
    EmptyTable(ModelCircles);
    EmptyTable(ModelArcs);
    EmptyTable(ModelTexts);
    EmptyTable(ModelInserts);
    EmptyTable(ModelLwPolylines);
    EmptyTable(ModelLwVertices);
    EmptyTable(ModelFaces);
    EmptyTable(ModelEllipses);
    EmptyTable(ModelSolids);
    EmptyTable(ModelLeaders);
    EmptyTable(ModelSplines);
    EmptyTable(ModelDimensions);
    ModelExtents = {};
}

}  // namespace selvane
