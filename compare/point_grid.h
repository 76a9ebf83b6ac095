// A spatial index of the drawing-2 rows of one kind, keyed on the point the
// kind is compared by, that answers "the lowest row index that is still
// unmatched and fits" without scanning every row.
//
// Rows go into square cells of side h >= 2 * tolerance (larger when the rows
// are sparse), each cell keeping its rows in row order. A query looks at the
// cells that the tolerance window [p - t, p + t] touches. The window's cells
// are computed with the same rounding as a row's cell, and rounding is
// monotone, so a row whose strict point test can pass always lies in one of
// them: no row is missed however large or small the coordinates. Rows whose
// cell index would not fit in 62 bits go to an overflow list that every query
// also scans. Rows with NaN or infinite coordinates can never pass the point
// test and are left out. Extra candidates are harmless: each is tried with the
// kind's exact rule, and the lowest fitting row index wins.
//
// Matched rows are unlinked with path-compressed skips, so a cluster of
// duplicates costs O(1) per match instead of a walk over the matched ones.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"

namespace selvane {

class PointGrid {
  public:
    // points[i] is row i's compared point; eligible[i] false for a row that
    // may never be a partner (an invisible attribute).
    void Build(const std::vector<const TAcadPoint*>& points, const std::vector<bool>& eligible,
               double tolerance);

    // The lowest unmatched row index r with accept(r), among the rows whose
    // point may be within the tolerance of p; -1 if there is none.
    template <class Accept>
    std::int32_t FirstFit(const TAcadPoint& p, Accept&& accept);

    // Takes a row out of all later answers (it was matched).
    void Remove(std::int32_t row);

    // For the tests: how the rows were placed.
    enum class Mode { Nothing, OneList, Grid };
    Mode mode() const { return mode_; }
    long double cellSize() const { return h_; }
    std::size_t overflowRows() const {
        return static_cast<std::size_t>(overflowEnd_ - overflowBegin_);
    }

  private:
    struct Range {
        std::int32_t begin;
        std::int32_t end;
    };
    // Cells of the tolerance window around p, at most 3 x 3; false when the
    // window is too wide to list (every row is then a candidate).
    bool WindowCells(const TAcadPoint& p, std::vector<Range>& cells) const;
    std::int32_t FindCell(std::int64_t ix, std::int64_t iy) const;
    std::int32_t Alive(std::int32_t pos);

    template <class Accept>
    void ScanRange(Range range, std::int32_t& best, Accept& accept);

    Mode mode_ = Mode::Nothing;
    long double t_ = 0;
    long double h_ = 0;
    std::vector<std::int32_t> rowPos_;     // row -> entry position, -1 when not indexed
    std::vector<std::int32_t> entries_;    // row indices, grouped by cell, row order within
    std::vector<std::int32_t> skip_;       // entries_.size() + 1; skip_[i] == i while alive
    std::vector<std::int32_t> cellStart_;  // cell id -> first entry; one extra at the end
    // Open-addressing table from cell coordinates to cell id.
    std::vector<std::int64_t> slotX_, slotY_;
    std::vector<std::int32_t> slotCell_;
    std::uint64_t slotMask_ = 0;
    std::int32_t overflowBegin_ = 0, overflowEnd_ = 0;
    std::vector<Range> window_;  // reused by queries
};

template <class Accept>
void PointGrid::ScanRange(Range range, std::int32_t& best, Accept& accept) {
    for (std::int32_t pos = Alive(range.begin); pos < range.end; pos = Alive(pos + 1)) {
        const std::int32_t row = entries_[pos];
        if (best >= 0 && row >= best) return;  // rows are in order within a cell
        if (accept(row)) {
            best = row;
            return;
        }
    }
}

template <class Accept>
std::int32_t PointGrid::FirstFit(const TAcadPoint& p, Accept&& accept) {
    std::int32_t best = -1;
    if (mode_ == Mode::Nothing) return best;
    const std::int32_t all = static_cast<std::int32_t>(entries_.size());
    if (mode_ == Mode::OneList || !WindowCells(p, window_)) {
        ScanRange(Range{0, all}, best, accept);
        return best;
    }
    for (const Range& cell : window_) ScanRange(cell, best, accept);
    if (overflowEnd_ > overflowBegin_) ScanRange(Range{overflowBegin_, overflowEnd_}, best, accept);
    return best;
}

}  // namespace selvane
