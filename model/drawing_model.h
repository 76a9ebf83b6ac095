// The tables of one drawing while it is loaded and normalised. The reader
// fills them, the normalisation passes turn everything into the four
// primitive model tables, and the loading pipeline moves those into a
// comparison slot. Every pass takes the model object it works on.
#pragma once

#include <vector>

#include "model/records.h"

namespace selvane {

struct TExtents {
    TAcadPoint min;
    TAcadPoint max;
};

struct DrawingModel {
    std::vector<TLayer> LayerTable;
    std::vector<TViewTbl> ViewTable;
    std::vector<TBlockBlk> BlockTable;

    // Block set: contents of BLOCK definitions (bname = the block).
    std::vector<TAcadLineBlk> BlockLines;
    std::vector<TCircleBlk> BlockCircles;
    std::vector<TArcBlk> BlockArcs;
    std::vector<TTextBlk> BlockTexts;
    std::vector<TLwpBlk> BlockLwPolylines;
    std::vector<TLwpVer> BlockLwVertices;
    std::vector<TEllipseBlk> BlockEllipses;
    std::vector<TSolidBlk> BlockSolids;
    std::vector<TInsertBlk> BlockInserts;  // work table of the block expansion

    // Model set: the ENTITIES section, then everything the passes produce.
    std::vector<TAcadLineBlk> ModelLines;
    std::vector<TCircleBlk> ModelCircles;
    std::vector<TArcBlk> ModelArcs;
    std::vector<TTextBlk> ModelTexts;
    std::vector<TInsertBlk> ModelInserts;
    std::vector<TLwpBlk> ModelLwPolylines;
    std::vector<TLwpVer> ModelLwVertices;
    std::vector<TFaceBlk> ModelFaces;
    std::vector<TEllipseBlk> ModelEllipses;
    std::vector<TSolidBlk> ModelSolids;
    std::vector<TLeaderBlk> ModelLeaders;
    std::vector<TSplineBlk> ModelSplines;
    std::vector<TDimensionBlk> ModelDimensions;

    TExtents ModelExtents;

    // Empties every table (the start of a load).
    void Clear();
};

}  // namespace selvane
