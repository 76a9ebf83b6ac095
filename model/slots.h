// The two comparison slots: the primitives of drawing 1 and drawing 2 as the
// loading pipeline leaves them, the difference lists of the last comparison
// and the comparison's own state. One object, passed to whatever reads it.
#pragma once

#include <string>
#include <vector>

#include "model/drawing_model.h"
#include "model/primitive_rows.h"
#include "model/tolerance.h"

namespace selvane {

// One difference of a drawing.
struct TDiffAry {
    int16 typ = 0;       // 0 LINE, 1 CIRCLE, 2 ARC, 3 TEXT
    int32 idx = 0;       // number within its kind, from 0
    TAcadPoint pt;       // where the views centre
    std::string mes;     // TEXT: the text content
    bool mtext = false;  // TEXT: read from an MTEXT, so `mes` holds its codes
};

enum DiffKind : int16 { kLineKind = 0, kCircleKind = 1, kArcKind = 2, kTextKind = 3 };

// One drawing as compared, in the compact rows (what matching, drawing and
// the reports read). Layers are kept per slot so that each drawing's rows are
// looked up in its own layer table when drawn.
struct DrawingSlot {
    std::vector<TLineRow> Lines;
    std::vector<TCircleRow> Circles;
    std::vector<TArcRow> Arcs;
    std::vector<TTextRow> Texts;
    TExtents Extents;
    std::vector<TLayer> Layers;
    std::string fileName;
    std::string version;       // $ACADVER of the file read
    int linearPrecision = -1;  // $LUPREC of the file read (0 to 8), or -1
    NotCompared notCompared;   // visible entities the load left out, by kind

    std::size_t RowCount() const {
        return Lines.size() + Circles.size() + Arcs.size() + Texts.size();
    }
};

struct CompareSlots {
    DrawingSlot Drawing1;
    DrawingSlot Drawing2;
    std::vector<TDiffAry> Drawing1Diffs;
    std::vector<TDiffAry> Drawing2Diffs;
    double CompareTolerance = kDefaultTolerance;
    bool CompareRunning = false;
};

}  // namespace selvane
