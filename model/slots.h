// The two comparison slots: the primitives of drawing 1 and drawing 2 as the
// loading pipeline leaves them, the difference lists of the last comparison
// and the comparison's own state. One object, passed to whatever reads it.
#pragma once

#include <cstdint>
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

// The properties as written that rows share, one row per distinct set; the
// first row is the set of a row the load gave none.
struct TPropertySet {
    TWritten written;
    int16 color = 7;                // resolved index (after the layer and block rules)
    std::string ltype = "BYLAYER";  // as written, upper-cased
    std::string style;              // texts: 7 as written
    friend bool operator==(const TPropertySet&, const TPropertySet&) = default;
};

// A row's props when its drawing has more distinct sets than an index holds.
inline constexpr std::uint16_t kPropsNotKept = 0xFFFF;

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
    std::vector<TPropertySet> PropertySets;  // never empty once loaded
    std::vector<TTextStyle> Styles;
    std::string fileName;
    std::string version;       // $ACADVER of the file read
    int linearPrecision = -1;  // $LUPREC of the file read (0 to 8), or -1
    NotCompared notCompared;   // visible entities the load left out, by kind

    std::size_t RowCount() const {
        return Lines.size() + Circles.size() + Arcs.size() + Texts.size();
    }
};

// A pair the matcher made whose properties differ (row numbers within the
// kind, from 0).
struct TPropertyPair {
    int16 typ = 0;
    int32 row1 = 0;
    int32 row2 = 0;
};

struct CompareSlots {
    DrawingSlot Drawing1;
    DrawingSlot Drawing2;
    std::vector<TDiffAry> Drawing1Diffs;
    std::vector<TDiffAry> Drawing2Diffs;
    std::vector<TPropertyPair> PropertyPairs;  // of the last comparison
    double CompareTolerance = kDefaultTolerance;
    bool CompareRunning = false;
};

}  // namespace selvane
