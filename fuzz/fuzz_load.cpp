// Fuzz target: the whole headless path of one drawing, as the window runs
// it: read, normalise, extents and pens, the model picture, the move into a
// comparison slot; then the comparison of the drawing with itself, the
// difference lists, the compared pictures and the stepping through the lists.
//
// Checks beyond "no crash, no hang, no leak":
// - two loads of the same file give the same slot, row for row;
// - in a self-comparison every row is matched with its own copy, except a row
//   that cannot match anything (a NaN or infinite compared value never passes
//   a tolerance test), and only such rows are listed as differences;
// - against a thinned and shifted copy of itself, the indexed matcher marks
//   exactly the rows the plain nested scan marks.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "compare/match_rules.h"
#include "compare/navigation.h"
#include "dxf/reader.h"
#include "fuzz/fuzz_support.h"
#include "load/load_drawing.h"
#include "render/canvas.h"
#include "render/renderer.h"
#include "render/view.h"
#include "tests/support/null_canvas.h"
#include "tests/support/outcome_word.h"
#include "tests/support/reference_scan.h"

namespace selvane::fuzz {
namespace {

// Above this many primitives after the block expansion the run is skipped:
// nested references multiply (N references of a block of M references of a
// block of K lines give N*M*K lines), which is the drawing's own size, not a
// fault, and would only make the fuzzer slow.
constexpr double kMostRows = 200000;
// The nested scan is quadratic; it checks the index on small drawings only.
constexpr std::size_t kMostReferenceRows = 3000;
constexpr double kTolerance = 0.1;

// An upper bound of the rows the normalisation can make from what was read.
double ExpandedRows(const DrawingModel& m) {
    const double blockRows = 1.0 + m.BlockLines.size() + m.BlockCircles.size() +
                             m.BlockArcs.size() + m.BlockTexts.size() +
                             m.BlockLwVertices.size() * 2.0 + m.BlockSolids.size() * 3.0 +
                             m.BlockEllipses.size();
    double nested = 0;
    for (const TBlockBlk& b : m.BlockTable) nested += b.InsertAry.size();
    const double references = m.ModelInserts.size();
    const double own =
        m.ModelLines.size() + m.ModelTexts.size() +
        40.0 * (m.ModelCircles.size() + m.ModelArcs.size() + m.ModelEllipses.size()) +
        2.0 * m.ModelLwVertices.size() + 4.0 * m.ModelFaces.size() + 4.0 * m.ModelLeaders.size() +
        3.0 * m.ModelSolids.size();
    double meshes = 0;
    for (const TLwpBlk& p : m.ModelLwPolylines) {
        if (p.code70 & 16) meshes += std::abs(p.code71 * 1.0) * std::abs(p.code72 * 1.0);
    }
    double splinePoints = 0;
    for (const TSplineBlk& s : m.ModelSplines) splinePoints += s.code10Ary.size();
    return own + meshes + splinePoints + references * blockRows +
           (references + 1) * (nested + 1) * blockRows + m.BlockTable.size() * blockRows;
}

bool Same(long double a, long double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
bool Same(const TAcadPoint& a, const TAcadPoint& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

void CheckSameSlots(const DrawingSlot& a, const DrawingSlot& b) {
    FUZZ_CHECK(a.Lines.size() == b.Lines.size() && a.Circles.size() == b.Circles.size() &&
                   a.Arcs.size() == b.Arcs.size() && a.Texts.size() == b.Texts.size(),
               "two loads of one file differ in size");
    for (std::size_t i = 0; i < a.Lines.size(); ++i) {
        const TLineRow &p = a.Lines[i], &q = b.Lines[i];
        FUZZ_CHECK(Same(p.st, q.st) && Same(p.ed, q.ed) && p.PenColor == q.PenColor &&
                       p.layindex == q.layindex,
                   "line " + std::to_string(i) + " differs between two loads");
    }
    for (std::size_t i = 0; i < a.Circles.size(); ++i) {
        const TCircleRow &p = a.Circles[i], &q = b.Circles[i];
        FUZZ_CHECK(Same(p.center, q.center) && Same(p.hankei, q.hankei) && p.layindex == q.layindex,
                   "circle " + std::to_string(i) + " differs between two loads");
    }
    for (std::size_t i = 0; i < a.Arcs.size(); ++i) {
        const TArcRow &p = a.Arcs[i], &q = b.Arcs[i];
        FUZZ_CHECK(Same(p.center, q.center) && Same(p.hankei, q.hankei) && Same(p.st, q.st) &&
                       Same(p.ed, q.ed),
                   "arc " + std::to_string(i) + " differs between two loads");
    }
    for (std::size_t i = 0; i < a.Texts.size(); ++i) {
        const TTextRow &p = a.Texts[i], &q = b.Texts[i];
        FUZZ_CHECK(Same(p.pt10, q.pt10) && Same(p.pt11, q.pt11) && p.str == q.str &&
                       Same(p.code40, q.code40),
                   "text " + std::to_string(i) + " differs between two loads");
    }
    FUZZ_CHECK(Same(a.Extents.min, b.Extents.min) && Same(a.Extents.max, b.Extents.max),
               "extents differ between two loads");
}

// Each row against its own copy: matched unless a compared value is NaN or
// infinite; listed as a difference exactly when unmatched (and listable).
template <class Row, class Fits>
void CheckSelfMatch(const std::vector<Row>& rows1, const std::vector<Row>& rows2, Fits fits,
                    const char* kind) {
    for (std::size_t i = 0; i < rows1.size(); ++i) {
        bool expected = fits(rows1[i], rows1[i], kTolerance);
        // The slot's own text row type, so that a change of the row type
        // cannot turn the skip off unseen.
        if constexpr (std::is_same_v<Row, decltype(DrawingSlot::Texts)::value_type>) {
            if (IsInvisibleText(rows1[i])) continue;
        }
        FUZZ_CHECK(rows1[i].checked == expected && rows2[i].checked == expected,
                   std::string(kind) + " " + std::to_string(i) + " of " +
                       std::to_string(rows1.size()) + " in a self-comparison: matched " +
                       std::to_string(rows1[i].checked) + "/" + std::to_string(rows2[i].checked) +
                       ", can match " + std::to_string(expected));
    }
}

void CheckDiffList(const DrawingSlot& slot, const std::vector<TDiffAry>& diffs) {
    std::size_t unmatched = 0;
    for (const auto& r : slot.Lines) unmatched += !r.checked;
    for (const auto& r : slot.Circles) unmatched += !r.checked && r.code67 == 0;
    for (const auto& r : slot.Arcs) unmatched += !r.checked && r.code67 == 0;
    for (const auto& r : slot.Texts)
        unmatched += !r.checked && r.code67 == 0 && r.color >= 0 && !IsInvisibleText(r);
    FUZZ_CHECK(diffs.size() == unmatched, "difference list of " + std::to_string(diffs.size()) +
                                              " for " + std::to_string(unmatched) +
                                              " unmatched rows");
    int previous = 0;
    for (const TDiffAry& d : diffs) {
        FUZZ_CHECK(d.typ >= previous && d.typ <= 3, "difference list out of kind order");
        previous = d.typ;
    }
}

template <class Row>
void MarksEqual(const std::vector<Row>& a, const std::vector<Row>& b, const char* what) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        FUZZ_CHECK(a[i].checked == b[i].checked, std::string(what) + " " + std::to_string(i) +
                                                     ": the index and the nested scan disagree");
    }
}

// A second drawing near the first: every third row left out, and rows moved
// by steps of a quarter tolerance, so that some pairs fall just inside and
// some just outside it.
template <class Row>
void Thin(std::vector<Row>& rows, std::uint32_t seed) {
    std::vector<Row> kept;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::uint32_t h = (static_cast<std::uint32_t>(i) + seed) * 2654435761u;
        if (h % 3 == 0) continue;
        Row row = rows[i];
        const long double dx = kTolerance / 4 * static_cast<int>((h >> 8) % 6);
        if constexpr (requires { row.st.x; }) row.st.x += dx;
        if constexpr (requires { row.center.x; }) row.center.x += dx;
        if constexpr (requires { row.pt10.x; }) {
            row.pt10.x += dx;
            row.pt11.y -= dx;
        }
        kept.push_back(row);
    }
    rows.swap(kept);
}

void Draw(const CompareSlots& slots, int which) {
    const DrawingSlot& slot = which == 1 ? slots.Drawing1 : slots.Drawing2;
    const ViewState view = ViewOfExtents(slot.Extents.min, slot.Extents.max);
    NullCanvas canvas;
    for (const bool thinning : {false, true}) {
        ViewFrame frame = ViewFrame::Of(canvas, 640, 480, view, kDefaultDispScale);
        frame.culling = thinning ? Culling::RowsInView : Culling::None;
        frame.thinning = thinning ? Thinning::EveryFifthRowAndNoText : Thinning::None;
        DrawCompared(slots, which, frame, ComparisonColoursOf(which));
    }
}

void Navigate(const CompareSlots& slots) {
    for (int which = 1; which <= 2; ++which) {
        for (int kind = 0; kind < 4; ++kind) {
            NavigationUpdate u = SelectKind(slots, which, kind);
            for (int step = 0; step < 3 && u.setCounter; ++step) {
                u = StepDifference(slots, which, kind, u.counter, step != 1);
            }
        }
    }
}

}  // namespace
}  // namespace selvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace selvane;
    using namespace selvane::fuzz;
    static InputFile file(".dxf");
    const std::string& path = file.Write(data, size);

    ReadOutcome outcome;
    {
        DrawingModel read;
        LoadDxf(read, path, nullptr, nullptr, outcome, TextEncoding::Utf8());
        if (ExpandedRows(read) > kMostRows) return -1;
    }

    // The window's way: the model is drawn, then moved into the slot.
    CompareSlots slots;
    DrawingModel model;
    const LoadResult first = LoadModel(path, model, LoadOptions{});
    // A file on disk asks for the converter (DWG, binary DXF), or is refused
    // as no drawing exactly when the reader found nothing of DXF in it, or
    // loads.
    if (first.status == LoadStatus::NeedsConverter) return 0;
    const bool noDrawing = outcome.end == ReadEnd::NoDrawing;
    FUZZ_CHECK((first.status == LoadStatus::NoDxfContent) == noDrawing,
               std::string("the load and the reader disagree on whether the file is a drawing: ") +
                   LoadProblemName(first.problem));
    if (noDrawing) return 0;
    FUZZ_CHECK(first.status == LoadStatus::Ok, std::string("a file on disk failed to load: ") +
                                                   LoadProblemName(first.problem) + " " +
                                                   first.message);
    {
        const ViewState view = ViewOfExtents(model.ModelExtents.min, model.ModelExtents.max);
        NullCanvas canvas;
        FillCanvas(canvas, 640, 480, kBackgroundColour);
        DrawModel(model, ViewFrame::Of(canvas, 640, 480, view, kDefaultDispScale),
                  kBackgroundColour);
    }
    MoveIntoSlot(model, slots.Drawing1);
    // The command-line tool's way.
    const LoadResult second = LoadDrawing(path, slots.Drawing2);
    FUZZ_CHECK(
        second.status == LoadStatus::Ok && OutcomeWord(second.read) == OutcomeWord(first.read),
        std::string("the second load differs: ") + LoadProblemName(second.problem) + " " +
            second.message);
    CheckSameSlots(slots.Drawing1, slots.Drawing2);

    slots.CompareRunning = true;
    CompareDrawings(slots, kTolerance);
    BuildDiffLists(slots);
    CheckSelfMatch(slots.Drawing1.Lines, slots.Drawing2.Lines, LinesMatch, "line");
    CheckSelfMatch(slots.Drawing1.Circles, slots.Drawing2.Circles, CirclesMatch, "circle");
    CheckSelfMatch(slots.Drawing1.Arcs, slots.Drawing2.Arcs, ArcsMatch, "arc");
    CheckSelfMatch(slots.Drawing1.Texts, slots.Drawing2.Texts, TextsMatch, "text");
    CheckDiffList(slots.Drawing1, slots.Drawing1Diffs);
    CheckDiffList(slots.Drawing2, slots.Drawing2Diffs);
    Draw(slots, 1);
    Draw(slots, 2);

    // Against a shifted, thinned copy: the index must agree with the scan.
    const std::uint32_t seed = size > 0 ? data[size / 2] : 0;
    Thin(slots.Drawing2.Lines, seed);
    Thin(slots.Drawing2.Circles, seed);
    Thin(slots.Drawing2.Arcs, seed);
    Thin(slots.Drawing2.Texts, seed);
    CompareSlots reference = slots;
    CompareDrawings(slots, kTolerance);
    BuildDiffLists(slots);
    CheckDiffList(slots.Drawing1, slots.Drawing1Diffs);
    CheckDiffList(slots.Drawing2, slots.Drawing2Diffs);
    Navigate(slots);
    Draw(slots, 2);
    if (slots.Drawing1.RowCount() <= kMostReferenceRows) {
        ReferenceMatch(reference, kTolerance, nullptr);
        MarksEqual(slots.Drawing1.Lines, reference.Drawing1.Lines, "line 1");
        MarksEqual(slots.Drawing2.Lines, reference.Drawing2.Lines, "line 2");
        MarksEqual(slots.Drawing1.Circles, reference.Drawing1.Circles, "circle 1");
        MarksEqual(slots.Drawing2.Circles, reference.Drawing2.Circles, "circle 2");
        MarksEqual(slots.Drawing1.Arcs, reference.Drawing1.Arcs, "arc 1");
        MarksEqual(slots.Drawing2.Arcs, reference.Drawing2.Arcs, "arc 2");
        MarksEqual(slots.Drawing1.Texts, reference.Drawing1.Texts, "text 1");
        MarksEqual(slots.Drawing2.Texts, reference.Drawing2.Texts, "text 2");
    }
    return 0;
}
