// A spatial index of the drawing-2 rows of one kind, keyed on the point the
// kind is compared by, that answers "the lowest row index that is still
// unmatched and fits" without scanning every row.
//
// Rows go into square cells of side h >= 2 * tolerance (larger when the rows
// are sparse), each cell keeping its rows in row order. A row's cell is
// floor((double(x) - origin) / h) per axis, and a query looks at the cells
// from that of p - t to that of p + t. Every step of that mapping is
// monotone, and a row q whose strict point test passes has p - t < q < p + t
// exactly, so q's cell always lies in the window: no row is missed however
// large or small the coordinates. Where a double cannot resolve the
// tolerance (|x| * 2^-52 well above it) the window spans more cells than are
// worth listing, and every cell is scanned instead. Cells over the bulk of
// the rows sit in a dense array; cells further out (outlying rows) in a hash
// table; rows whose cell index would exceed 2^50 in an overflow list that
// every query also scans. Rows with NaN or infinite coordinates can never pass the point test
// and are left out. Extra candidates are harmless: each is tried with the
// kind's exact rule, and the lowest fitting row wins.
//
// Matched rows are unlinked with path-compressed skips, so a cluster of
// duplicates costs O(1) per match instead of a walk over the matched ones.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "compare/huge_page_allocator.h"
#include "model/records.h"

namespace selvane {

class PointGrid {
  public:
    // Indexes rows 0..n-1: pointOf(i) is row i's compared point, eligible(i)
    // false for a row that may never be a partner (an invisible attribute).
    template <class PointOf, class Eligible>
    void Build(std::size_t n, PointOf&& pointOf, Eligible&& eligible, double tolerance);

    // The lowest unmatched row index r with accept(r), among the rows whose
    // point may be within the tolerance of p; -1 if there is none.
    template <class Accept>
    std::int32_t FirstFit(const TAcadPoint& p, Accept&& accept);

    // Takes a row out of all later answers (it was matched).
    void Remove(std::int32_t row);

    // Hints for a query that comes soon: the queries are random in memory,
    // so their cells are fetched ahead in two stages. CellAhead gives the
    // dense cell of p (or -1) and starts loading its start; EntriesAhead
    // then starts loading the cell's rows. Neither changes any answer.
    std::int32_t CellAhead(const TAcadPoint& p) const {
        std::int64_t ix, iy;
        if (mode_ != Mode::Grid || !CellIndex(p.x, originX_, ix) || !CellIndex(p.y, originY_, iy) ||
            ix < 0 || ix >= denseX_ || iy < 0 || iy >= denseY_)
            return -1;
        const auto id = static_cast<std::int32_t>(ix * denseY_ + iy);
        __builtin_prefetch(&cellStart_[id]);
        return id;
    }
    void EntriesAhead(std::int32_t cell) const {
        if (cell >= 0) __builtin_prefetch(&entries_[cellStart_[cell]]);
    }

    // For the tests: how the rows were placed.
    enum class Mode { Nothing, OneList, Grid };
    Mode mode() const { return mode_; }
    std::size_t overflowRows() const {
        return static_cast<std::size_t>(overflowEnd_ - overflowBegin_);
    }
    std::size_t outlyingCells() const { return static_cast<std::size_t>(sparseCells_); }

  private:
    struct Range {
        std::int32_t begin;
        std::int32_t end;
    };
    struct Entry {
        std::int32_t row;   // -1 for the sentinel at the end
        std::int32_t skip;  // == own position while the row is unmatched
    };
    struct Slot {  // hash table of outlying cells; id -1: free
        std::int64_t ix;
        std::int64_t iy;
        std::int32_t id;
    };
    static constexpr std::int32_t kLeftOut = -2;  // cellOf_: not indexed
    static constexpr std::int32_t kOverflow = -1;

    static bool Finite(const TAcadPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
    // Starts a build; false when nothing can ever match.
    bool Reset(std::size_t n, double tolerance);
    // Origin, cell side and dense area from a sample of the points; false when
    // every row goes into one list.
    bool ChooseCells(std::vector<double>& xs, std::vector<double>& ys, std::size_t count);
    // Cell index along one axis; false when it would not fit (or is NaN).
    bool CellIndex(long double v, double origin, std::int64_t& index) const;
    std::int32_t CellOf(const TAcadPoint& p);  // inserting it; kOverflow if none
    std::int32_t FindCell(std::int64_t ix, std::int64_t iy) const;  // -1 if empty
    std::int32_t InsertOutlying(std::int64_t ix, std::int64_t iy);
    void Place(std::size_t n);  // from cellOf_: entries_, cellStart_, rowPos_
    // Cells of the tolerance window around p, at most 3 x 3; false when the
    // window is too wide to list (every row is then a candidate).
    bool WindowCells(const TAcadPoint& p, std::vector<Range>& cells) const;
    std::int32_t Alive(std::int32_t pos);

    // The end of the entries of the cell (or the overflow list) of a row.
    std::int32_t GroupEnd(std::int32_t row) const {
        const std::int32_t cell = cellOf_[row];
        return cell >= 0 ? cellStart_[cell + 1] : overflowEnd_;
    }

    template <class Accept>
    void ScanRange(Range range, std::int32_t& best, Accept& accept);
    // Every indexed row, for a window too wide to list: still the lowest fit.
    template <class Accept>
    void ScanEveryCell(std::int32_t& best, Accept& accept);

    Mode mode_ = Mode::Nothing;
    long double t_ = 0;
    double originX_ = 0, originY_ = 0;
    double inverseSide_ = 0;                // 1 / cell side
    std::int64_t denseX_ = 0, denseY_ = 0;  // dense cells: [0, denseX_) x [0, denseY_)
    std::int32_t sparseCells_ = 0;
    std::vector<Slot, HugePageAllocator<Slot>> slots_;
    std::uint64_t slotMask_ = 0;
    template <class T>
    using Array = std::vector<T, HugePageAllocator<T>>;
    Array<std::int32_t> cellOf_;     // row -> cell id, kOverflow or kLeftOut
    Array<std::int32_t> rowPos_;     // row -> entry position, -1 when not indexed
    Array<Entry> entries_;           // grouped by cell, row order within; a sentinel
    Array<std::int32_t> cellStart_;  // cell id -> first entry; one extra at the end
    std::int32_t overflowBegin_ = 0, overflowEnd_ = 0;
    std::vector<Range> window_;  // reused by queries
};

template <class PointOf, class Eligible>
void PointGrid::Build(std::size_t n, PointOf&& pointOf, Eligible&& eligible, double tolerance) {
    if (!Reset(n, tolerance)) return;
    // A spread sample of the rows that can match sets the cells.
    std::vector<double> xs, ys;
    const std::size_t stride = n > 4096 ? n / 4096 : 1;
    for (std::size_t i = 0; i < n; i += stride) {
        const TAcadPoint& p = pointOf(i);
        if (!eligible(i) || !Finite(p)) continue;
        xs.push_back(static_cast<double>(p.x));
        ys.push_back(static_cast<double>(p.y));
    }
    const bool grid = ChooseCells(xs, ys, n);
    cellOf_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TAcadPoint& p = pointOf(i);
        if (!eligible(i) || !Finite(p))
            cellOf_[i] = kLeftOut;
        else
            cellOf_[i] = grid ? CellOf(p) : kOverflow;  // one list: all in "overflow"
    }
    Place(n);
}

template <class Accept>
void PointGrid::ScanRange(Range range, std::int32_t& best, Accept& accept) {
    for (std::int32_t pos = Alive(range.begin); pos < range.end; pos = Alive(pos + 1)) {
        const std::int32_t row = entries_[pos].row;
        if (best >= 0 && row >= best) return;  // rows are in order within a cell
        if (accept(row)) {
            best = row;
            return;
        }
    }
}

template <class Accept>
void PointGrid::ScanEveryCell(std::int32_t& best, Accept& accept) {
    // The entries are in row order only within a cell (and within the
    // overflow list), so the first fit need not be the lowest: each cell is
    // left at its first fit or at a row past the best so far, and the scan
    // goes on with the next cell.
    for (std::int32_t pos = Alive(0); pos < overflowEnd_;) {
        const std::int32_t row = entries_[pos].row;
        if ((best >= 0 && row >= best) || accept(row)) {
            if (best < 0 || row < best) best = row;
            pos = Alive(GroupEnd(row));
        } else {
            pos = Alive(pos + 1);
        }
    }
}

template <class Accept>
std::int32_t PointGrid::FirstFit(const TAcadPoint& p, Accept&& accept) {
    std::int32_t best = -1;
    if (mode_ == Mode::Nothing) return best;
    if (mode_ == Mode::OneList) {
        ScanRange(Range{0, overflowEnd_}, best, accept);
        return best;
    }
    if (!WindowCells(p, window_)) {
        ScanEveryCell(best, accept);
        return best;
    }
    for (const Range& cell : window_) ScanRange(cell, best, accept);
    if (overflowEnd_ > overflowBegin_) ScanRange(Range{overflowBegin_, overflowEnd_}, best, accept);
    return best;
}

}  // namespace selvane
