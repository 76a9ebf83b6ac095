#include "compare/point_grid.h"

#include <algorithm>

namespace selvane {
namespace {

// Cell indices beyond this go to the overflow list. Below it a double holds
// the scaled coordinate to better than 1/8 of a cell, so the window of a
// query spans at most three cells per axis.
constexpr double kMaxCell = 1125899906842624.0;  // 2^50

std::uint64_t HashCell(std::int64_t ix, std::int64_t iy) {
    std::uint64_t h = static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(iy) * 0xC2B2AE3D27D4EB4FULL;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return h;
}

// The span of the bulk of the sample: all of it, unless a few far-away
// values would stretch it; then the 5%-95% range widened on both sides.
void Bulk(std::vector<double>& v, double& lo, double& hi) {
    const std::size_t n = v.size();
    const std::size_t a = n / 20, b = n - 1 - n / 20;
    std::nth_element(v.begin(), v.begin() + a, v.end());
    const double qa = v[a];
    std::nth_element(v.begin(), v.begin() + b, v.end());
    const double qb = v[b];
    const auto [mn, mx] = std::minmax_element(v.begin(), v.end());
    const double robust = qb - qa;
    if (*mx - *mn <= 4 * robust) {
        lo = *mn;
        hi = *mx;
    } else {
        lo = qa - 1.5 * robust;
        hi = qb + 1.5 * robust;
    }
}

}  // namespace

bool PointGrid::Reset(std::size_t n, double tolerance) {
    mode_ = Mode::Nothing;
    t_ = tolerance;
    originX_ = originY_ = 0;
    inverseSide_ = 0;
    denseX_ = denseY_ = 0;
    sparseCells_ = 0;
    slots_.clear();
    slotMask_ = 0;
    cellOf_.clear();
    rowPos_.assign(n, -1);
    entries_.assign(1, Entry{-1, 0});
    cellStart_.clear();
    overflowBegin_ = overflowEnd_ = 0;
    // A zero, negative or NaN tolerance fails every point test.
    return tolerance > 0;
}

bool PointGrid::ChooseCells(std::vector<double>& xs, std::vector<double>& ys, std::size_t count) {
    double side = 2 * static_cast<double>(t_);
    // Values beyond the double range cannot be placed; they overflow.
    std::vector<double> fx, fy;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        if (std::isfinite(xs[k]) && std::isfinite(ys[k])) {
            fx.push_back(xs[k]);
            fy.push_back(ys[k]);
        }
    }
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (fx.size() >= 8) {
        Bulk(fx, x0, x1);
        Bulk(fy, y0, y1);
        const double w = x1 - x0, h = y1 - y0, n = static_cast<double>(count);
        // About two rows per cell; rows along one line get cells along it.
        const double sparse = std::max(std::sqrt(2 * w * h / n), 2 * std::max(w, h) / n);
        if (std::isfinite(sparse) && sparse > side) side = sparse;
    } else if (!fx.empty()) {
        x0 = x1 = fx[0];
        y0 = y1 = fy[0];
    }
    // An infinite tolerance (or one beyond the double range) puts every
    // finite row within reach: one list.
    if (!std::isfinite(side) || !(1 / side > 0)) {
        mode_ = Mode::OneList;
        return false;
    }
    mode_ = Mode::Grid;
    inverseSide_ = 1 / side;
    originX_ = x0;
    originY_ = y0;
    const double cellsX = std::floor((x1 - x0) * inverseSide_) + 1;
    const double cellsY = std::floor((y1 - y0) * inverseSide_) + 1;
    const double budget = 4 * static_cast<double>(count) + 64;
    if (cellsX * cellsY <= budget && cellsX * cellsY < 2e9) {
        denseX_ = static_cast<std::int64_t>(cellsX);
        denseY_ = static_cast<std::int64_t>(cellsY);
    }
    return true;
}

bool PointGrid::CellIndex(long double v, double origin, std::int64_t& index) const {
    const double scaled = (static_cast<double>(v) - origin) * inverseSide_;
    if (!(scaled > -kMaxCell && scaled < kMaxCell)) return false;
    std::int64_t i = static_cast<std::int64_t>(scaled);  // toward zero
    if (scaled < static_cast<double>(i)) --i;            // floor
    index = i;
    return true;
}

std::int32_t PointGrid::CellOf(const TAcadPoint& p) {
    std::int64_t ix, iy;
    if (!CellIndex(p.x, originX_, ix) || !CellIndex(p.y, originY_, iy)) return kOverflow;
    if (ix >= 0 && ix < denseX_ && iy >= 0 && iy < denseY_)
        return static_cast<std::int32_t>(ix * denseY_ + iy);
    return InsertOutlying(ix, iy);
}

std::int32_t PointGrid::InsertOutlying(std::int64_t ix, std::int64_t iy) {
    if (static_cast<std::size_t>(sparseCells_ + 1) * 2 > slots_.size()) {
        // Grow and rehash; ids stay.
        std::vector<Slot, HugePageAllocator<Slot>> old;
        old.swap(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{0, 0, -1});
        slotMask_ = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.id < 0) continue;
            std::uint64_t k = HashCell(s.ix, s.iy) & slotMask_;
            while (slots_[k].id >= 0) k = (k + 1) & slotMask_;
            slots_[k] = s;
        }
    }
    std::uint64_t k = HashCell(ix, iy) & slotMask_;
    for (; slots_[k].id >= 0; k = (k + 1) & slotMask_)
        if (slots_[k].ix == ix && slots_[k].iy == iy) return slots_[k].id;
    const auto id = static_cast<std::int32_t>(denseX_ * denseY_) + sparseCells_++;
    slots_[k] = Slot{ix, iy, id};
    return id;
}

std::int32_t PointGrid::FindCell(std::int64_t ix, std::int64_t iy) const {
    if (ix >= 0 && ix < denseX_ && iy >= 0 && iy < denseY_)
        return static_cast<std::int32_t>(ix * denseY_ + iy);
    if (slots_.empty()) return -1;
    for (std::uint64_t k = HashCell(ix, iy) & slotMask_;; k = (k + 1) & slotMask_) {
        const Slot& s = slots_[k];
        if (s.id < 0) return -1;
        if (s.ix == ix && s.iy == iy) return s.id;
    }
}

void PointGrid::Place(std::size_t n) {
    // Cells in id order, then the overflow list; rows keep their order.
    const auto cells = static_cast<std::size_t>(denseX_ * denseY_ + sparseCells_);
    cellStart_.assign(cells + 1, 0);
    std::int32_t overflow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (cellOf_[i] >= 0)
            ++cellStart_[cellOf_[i] + 1];
        else if (cellOf_[i] == kOverflow)
            ++overflow;
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    overflowBegin_ = cellStart_[cells];
    overflowEnd_ = overflowBegin_ + overflow;
    entries_.resize(static_cast<std::size_t>(overflowEnd_) + 1);
    std::int32_t overflowFill = overflowBegin_;
    // cellStart_ serves as the fill pointer and is moved back afterwards.
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t c = cellOf_[i];
        if (c == kLeftOut) continue;
        const std::int32_t pos = c < 0 ? overflowFill++ : cellStart_[c]++;
        entries_[pos] = Entry{static_cast<std::int32_t>(i), pos};
        rowPos_[i] = pos;
    }
    for (std::size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
    entries_[overflowEnd_] = Entry{-1, overflowEnd_};  // never skipped
}

bool PointGrid::WindowCells(const TAcadPoint& p, std::vector<Range>& cells) const {
    cells.clear();
    // For a row q with |q - p| < t exactly, p - t < q < p + t, and every step
    // of the cell mapping is monotone, so q's cell lies between these.
    const auto bounds = [this](long double v, double origin, std::int64_t& lo, std::int64_t& hi) {
        const long double a = v - t_, b = v + t_;
        const bool loIn = CellIndex(a, origin, lo), hiIn = CellIndex(b, origin, hi);
        if (!loIn) {
            // Below the grid: from its first cell; above it or NaN: no cell.
            if (!((static_cast<double>(a) - origin) * inverseSide_ <= -kMaxCell)) return false;
            lo = -static_cast<std::int64_t>(kMaxCell);
        }
        if (!hiIn) {
            if (!((static_cast<double>(b) - origin) * inverseSide_ >= kMaxCell)) return false;
            hi = static_cast<std::int64_t>(kMaxCell);
        }
        return true;
    };
    std::int64_t x0, x1, y0, y1;
    if (!bounds(p.x, originX_, x0, x1) || !bounds(p.y, originY_, y0, y1))
        return true;  // only the overflow rows can be near
    if (x1 - x0 > 2 || y1 - y0 > 2) return false;
    for (std::int64_t ix = x0; ix <= x1; ++ix)
        for (std::int64_t iy = y0; iy <= y1; ++iy) {
            const std::int32_t c = FindCell(ix, iy);
            if (c >= 0 && cellStart_[c] < cellStart_[c + 1])
                cells.push_back(Range{cellStart_[c], cellStart_[c + 1]});
        }
    return true;
}

std::int32_t PointGrid::Alive(std::int32_t pos) {
    std::int32_t root = pos;
    while (entries_[root].skip != root) root = entries_[root].skip;
    while (entries_[pos].skip != root) {
        const std::int32_t next = entries_[pos].skip;
        entries_[pos].skip = root;
        pos = next;
    }
    return root;
}

void PointGrid::Remove(std::int32_t row) {
    if (row < 0 || row >= static_cast<std::int32_t>(rowPos_.size())) return;
    const std::int32_t pos = rowPos_[row];
    if (pos < 0 || entries_[pos].skip != pos) return;
    entries_[pos].skip = pos + 1;
}

}  // namespace selvane
