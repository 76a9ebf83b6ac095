#include "compare/engine.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <type_traits>
#include <vector>

#include "compare/point_grid.h"
#include "compare/property_changes.h"
#include "compare/seconds_text.h"

namespace selvane {

std::uint32_t ElapsedTicks(std::uint32_t start, std::uint32_t end) {
    return end - start;
}

std::string FormatElapsed(std::uint32_t milliseconds) {
    return SecondsText(milliseconds, 2) + "sec";
}

CompareProgress::CompareProgress(std::size_t total, CompareObserver* observer)
    : step_(StepFor(total)), observer_(observer) {}

void ClearCheckedMarks(CompareSlots& slots) {
    for (DrawingSlot* slot : {&slots.Drawing1, &slots.Drawing2}) {
        for (auto& row : slot->Lines) row.checked = false;
        for (auto& row : slot->Circles) row.checked = false;
        for (auto& row : slot->Arcs) row.checked = false;
        for (auto& row : slot->Texts) row.checked = false;
    }
}

namespace {

const TAcadPoint& ComparedPoint(const TLineRow& row) {
    return row.st;
}
const TAcadPoint& ComparedPoint(const TCircleRow& row) {
    return row.center;
}
const TAcadPoint& ComparedPoint(const TArcRow& row) {
    return row.center;
}
const TAcadPoint& ComparedPoint(const TTextRow& row) {
    return TextReferencePoint(row);
}

bool Eligible(const TLineRow&) {
    return true;
}
bool Eligible(const TCircleRow&) {
    return true;
}
bool Eligible(const TArcRow&) {
    return true;
}
bool Eligible(const TTextRow& row) {
    return !IsInvisibleText(row);
}

template <class Row>
void BuildGrid(PointGrid& grid, const std::vector<Row>& rows, double t) {
    grid.Build(
        rows.size(), [&](std::size_t i) -> const TAcadPoint& { return ComparedPoint(rows[i]); },
        [&](std::size_t i) { return Eligible(rows[i]); }, t);
}

// Notes a pair whose properties differ; matching itself ignores them.
class PairRecorder {
  public:
    explicit PairRecorder(CompareSlots& slots)
        : comparer_(slots.Drawing1, slots.Drawing2), pairs_(slots.PropertyPairs) {
        pairs_.clear();
    }
    template <class Row>
    void Matched(int16 kind, const std::vector<Row>& rows1, std::size_t i,
                 const std::vector<Row>& rows2, std::size_t j) {
        if (comparer_.Differs(rows1[i], rows2[j]))
            pairs_.push_back({kind, static_cast<int32>(i), static_cast<int32>(j)});
    }

  private:
    PropertyComparer comparer_;
    std::vector<TPropertyPair>& pairs_;
};

// The inner loop of one drawing-1 row once CompareRunning is cleared. The
// flag is read after every drawing-2 row that is not the partner, so only
// the first drawing-2 row can still be taken (or, for texts, marked as an
// invisible attribute).
template <class Row, class Fits>
void StoppedInnerLoop(Row& r1, std::vector<Row>& rows2, double t, const bool& running, Fits fits,
                      const std::function<void(std::size_t)>& matched) {
    for (Row& r2 : rows2) {
        if constexpr (std::is_same_v<Row, TTextRow>) {
            if (IsInvisibleText(r2)) {
                r2.checked = true;
                if (!running) break;
                continue;
            }
        }
        if (!r2.checked && fits(r1, r2, t)) {
            r1.checked = true;
            r2.checked = true;
            matched(static_cast<std::size_t>(&r2 - rows2.data()));
            break;
        }
        if (!running) break;
    }
}

// One kind through the index. CompareRunning can only change inside a
// progress step (the message pump), and nothing between two steps calls out,
// so the flag is read right after the step of each outer row: while it is
// set, the reads inside the inner loop would all see it set, and the index
// gives the partner the full inner loop would find. Once it is cleared, the
// row runs the literal inner loop (which stops at its first non-partner) and
// the kind ends, as the flag read after the inner loop demands.
// Cells of the drawing-1 rows a few rows ahead, fetched early (see
// PointGrid::CellAhead); a pure hint.
class LookAhead {
  public:
    static constexpr std::size_t kCells = 32, kEntries = 12;
    template <class PointAt>
    void Before(PointGrid& grid, std::size_t i, std::size_t n, PointAt pointAt) {
        if (i + kCells < n) ring_[(i + kCells) % kCells] = grid.CellAhead(pointAt(i + kCells));
        if (i + kEntries < n) grid.EntriesAhead(ring_[(i + kEntries) % kCells]);
    }
    template <class PointAt>
    void Start(PointGrid& grid, std::size_t n, PointAt pointAt) {
        for (std::size_t i = 0; i < kCells && i < n; ++i) ring_[i] = grid.CellAhead(pointAt(i));
    }

  private:
    std::int32_t ring_[kCells] = {};
};

// One kind through the index. CompareRunning can only change inside a
// progress step (the message pump), and nothing between two steps calls out,
// so the flag is read right after the step of each outer row: while it is
// set, the reads inside the inner loop would all see it set, and the index
// gives the partner the full inner loop would find. Once it is cleared, the
// row runs the literal inner loop (which stops at its first non-partner) and
// the kind ends, as the flag read after the inner loop demands.
template <class Row, class Fits>
void MatchKind(PointGrid& grid, std::vector<Row>& rows1, std::vector<Row>& rows2, double t,
               bool& running, CompareProgress& progress, ProgressOrder order, Fits fits,
               PairRecorder& pairs, int16 kind) {
    BuildGrid(grid, rows2, t);
    const std::size_t n = rows1.size();
    const auto pointAt = [&](std::size_t i) -> const TAcadPoint& {
        return ComparedPoint(rows1[i]);
    };
    LookAhead ahead;
    ahead.Start(grid, n, pointAt);
    for (std::size_t i = 0; i < n; ++i) {
        Row& r1 = rows1[i];
        ahead.Before(grid, i, n, pointAt);
        progress.CountRow(order);
        if (!running) {
            StoppedInnerLoop(r1, rows2, t, running, fits,
                             [&](std::size_t j) { pairs.Matched(kind, rows1, i, rows2, j); });
            break;
        }
        const std::int32_t j = grid.FirstFit(
            ComparedPoint(r1), [&](std::int32_t row) { return fits(r1, rows2[row], t); });
        if (j >= 0) {
            r1.checked = true;
            rows2[j].checked = true;
            grid.Remove(j);
            pairs.Matched(kind, rows1, i, rows2, static_cast<std::size_t>(j));
        }
    }
}

// Texts: an invisible attribute of drawing 1 is marked and has no inner loop;
// one of drawing 2 is marked when an inner loop passes over it. An inner loop
// runs up to its partner, or to the end when there is none, so the drawing-2
// rows it passes are those before the furthest point any inner loop reached.
void MatchTexts(PointGrid& grid, std::vector<TTextRow>& rows1, std::vector<TTextRow>& rows2,
                double t, bool& running, CompareProgress& progress, PairRecorder& pairs) {
    BuildGrid(grid, rows2, t);
    std::size_t reach = 0;
    for (std::size_t i = 0; i < rows1.size(); ++i) {
        TTextRow& r1 = rows1[i];
        progress.CountThenTest();
        if (IsInvisibleText(r1)) {
            r1.checked = true;
        } else if (!r1.checked) {
            if (!running) {
                StoppedInnerLoop(r1, rows2, t, running, TextsMatch, [&](std::size_t j) {
                    pairs.Matched(kTextKind, rows1, i, rows2, j);
                });
            } else {
                const std::int32_t j = grid.FirstFit(TextReferencePoint(r1), [&](std::int32_t row) {
                    return TextsMatch(r1, rows2[row], t);
                });
                if (j >= 0) {
                    r1.checked = true;
                    rows2[j].checked = true;
                    grid.Remove(j);
                    pairs.Matched(kTextKind, rows1, i, rows2, static_cast<std::size_t>(j));
                    reach = std::max(reach, static_cast<std::size_t>(j) + 1);
                } else {
                    reach = rows2.size();
                }
            }
        }
        if (!running) break;
    }
    for (std::size_t j = 0; j < reach; ++j)
        if (IsInvisibleText(rows2[j])) rows2[j].checked = true;
}

}  // namespace

void IndexedMatch(CompareSlots& slots, double tolerance, CompareObserver* observer) {
    DrawingSlot& d1 = slots.Drawing1;
    DrawingSlot& d2 = slots.Drawing2;
    if (observer) observer->ProgressStart(100);
    CompareProgress progress(d1.RowCount(), observer);
    ClearCheckedMarks(slots);
    bool& running = slots.CompareRunning;
    PointGrid grid;  // one for all kinds, so that its buffers are reused
    PairRecorder pairs(slots);

    // The lines run whatever the flag says at their start.
    if (!d1.Lines.empty() && !d2.Lines.empty())
        MatchKind(grid, d1.Lines, d2.Lines, tolerance, running, progress,
                  ProgressOrder::TestThenCount, LinesMatch, pairs, kLineKind);
    if (running && !d1.Circles.empty() && !d2.Circles.empty())
        MatchKind(grid, d1.Circles, d2.Circles, tolerance, running, progress,
                  ProgressOrder::CountThenTest, CirclesMatch, pairs, kCircleKind);
    if (running && !d1.Arcs.empty() && !d2.Arcs.empty())
        MatchKind(grid, d1.Arcs, d2.Arcs, tolerance, running, progress,
                  ProgressOrder::CountThenTest, ArcsMatch, pairs, kArcKind);
    if (running && !d1.Texts.empty() && !d2.Texts.empty())
        MatchTexts(grid, d1.Texts, d2.Texts, tolerance, running, progress, pairs);
}

CompareOutcome CompareDrawings(CompareSlots& slots, double tolerance, CompareObserver* observer,
                               const TickSource& ticks) {
    slots.CompareTolerance = tolerance;
    const std::uint32_t start = ticks ? ticks() : 0;
    IndexedMatch(slots, tolerance, observer);
    const std::uint32_t end = ticks ? ticks() : 0;
    CompareOutcome outcome;
    outcome.milliseconds = ElapsedTicks(start, end);
    outcome.elapsedText = FormatElapsed(outcome.milliseconds);
    outcome.stopped = !slots.CompareRunning;
    if (observer) observer->ShowElapsed(outcome.elapsedText);
    return outcome;
}

}  // namespace selvane
