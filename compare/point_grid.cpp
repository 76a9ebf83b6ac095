#include "compare/point_grid.h"

#include <algorithm>
#include <cmath>

namespace selvane {
namespace {

// Cell indices beyond this go to the overflow list; the margin keeps the
// window arithmetic (index +- 1, clamping) far from int64 limits.
constexpr long double kMaxCell = 4611686018427387904.0L;  // 2^62

bool Finite(const TAcadPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

std::uint64_t HashCell(std::int64_t ix, std::int64_t iy) {
    std::uint64_t h = static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(iy) + 0x7F4A7C15ULL + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return h;
}

// 5% and 95% quantiles of a sample, so that a few far-away rows do not make
// the cells huge.
void Spread(std::vector<long double>& v, long double& lo, long double& hi) {
    const std::size_t n = v.size();
    const std::size_t a = n / 20, b = n - 1 - n / 20;
    std::nth_element(v.begin(), v.begin() + a, v.end());
    lo = v[a];
    std::nth_element(v.begin(), v.begin() + b, v.end());
    hi = v[b];
}

// A cell side that gives about two rows per cell, never below 2 * t.
long double ChooseCellSize(const std::vector<const TAcadPoint*>& points,
                           const std::vector<std::int32_t>& rows, long double t) {
    const long double minimum = 2 * t;
    if (rows.size() < 8) return minimum;
    const std::size_t samples = std::min<std::size_t>(rows.size(), 4096);
    std::vector<long double> xs, ys;
    xs.reserve(samples);
    ys.reserve(samples);
    for (std::size_t k = 0; k < samples; ++k) {
        const TAcadPoint& p = *points[rows[k * rows.size() / samples]];
        xs.push_back(p.x);
        ys.push_back(p.y);
    }
    long double x0, x1, y0, y1;
    Spread(xs, x0, x1);
    Spread(ys, y0, y1);
    const long double dx = x1 - x0, dy = y1 - y0;
    const long double n = static_cast<long double>(rows.size());
    long double side = std::sqrt(2 * dx * dy / n);
    side = std::max(side, 2 * std::max(dx, dy) / n);  // rows along one line
    if (!std::isfinite(side) || side < minimum) return minimum;
    return side;
}

}  // namespace

void PointGrid::Build(const std::vector<const TAcadPoint*>& points,
                      const std::vector<bool>& eligible, double tolerance) {
    const std::int32_t n = static_cast<std::int32_t>(points.size());
    mode_ = Mode::Nothing;
    t_ = tolerance;
    h_ = 0;
    rowPos_.assign(points.size(), -1);
    entries_.clear();
    cellStart_.clear();
    slotX_.clear();
    slotY_.clear();
    slotCell_.clear();
    overflowBegin_ = overflowEnd_ = 0;

    // A zero, negative or NaN tolerance fails every point test.
    if (!(tolerance > 0)) {
        skip_.assign(1, 0);
        return;
    }
    std::vector<std::int32_t> rows;
    rows.reserve(points.size());
    for (std::int32_t i = 0; i < n; ++i)
        if (eligible[i] && Finite(*points[i])) rows.push_back(i);

    h_ = ChooseCellSize(points, rows, t_);
    if (!std::isfinite(t_) || !std::isfinite(h_)) {
        // An infinite tolerance: every finite row is a candidate.
        mode_ = Mode::OneList;
        entries_ = rows;
        for (std::int32_t k = 0; k < static_cast<std::int32_t>(rows.size()); ++k)
            rowPos_[rows[k]] = k;
        skip_.resize(entries_.size() + 1);
        for (std::size_t k = 0; k < skip_.size(); ++k) skip_[k] = static_cast<std::int32_t>(k);
        return;
    }
    mode_ = Mode::Grid;

    // Cell of every row; -1 for the overflow list.
    std::size_t capacity = 16;
    while (capacity < rows.size() * 2) capacity *= 2;
    slotX_.assign(capacity, 0);
    slotY_.assign(capacity, 0);
    slotCell_.assign(capacity, -1);
    slotMask_ = capacity - 1;
    std::vector<std::int32_t> cellOf(rows.size());
    std::vector<std::int32_t> counts;
    std::int32_t overflow = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const TAcadPoint& p = *points[rows[k]];
        const long double cx = std::floor(p.x / h_), cy = std::floor(p.y / h_);
        if (!(std::fabs(cx) <= kMaxCell && std::fabs(cy) <= kMaxCell)) {
            cellOf[k] = -1;
            ++overflow;
            continue;
        }
        const auto ix = static_cast<std::int64_t>(cx), iy = static_cast<std::int64_t>(cy);
        std::uint64_t s = HashCell(ix, iy) & slotMask_;
        while (slotCell_[s] >= 0 && (slotX_[s] != ix || slotY_[s] != iy)) s = (s + 1) & slotMask_;
        if (slotCell_[s] < 0) {
            slotX_[s] = ix;
            slotY_[s] = iy;
            slotCell_[s] = static_cast<std::int32_t>(counts.size());
            counts.push_back(0);
        }
        cellOf[k] = slotCell_[s];
        ++counts[slotCell_[s]];
    }

    // Cells in id order, then the overflow list; rows keep their order.
    cellStart_.resize(counts.size() + 1);
    std::int32_t at = 0;
    for (std::size_t c = 0; c < counts.size(); ++c) {
        cellStart_[c] = at;
        at += counts[c];
    }
    cellStart_[counts.size()] = at;
    overflowBegin_ = at;
    overflowEnd_ = at + overflow;
    std::vector<std::int32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    std::int32_t overflowFill = overflowBegin_;
    entries_.resize(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::int32_t pos = cellOf[k] < 0 ? overflowFill++ : fill[cellOf[k]]++;
        entries_[pos] = rows[k];
        rowPos_[rows[k]] = pos;
    }
    skip_.resize(entries_.size() + 1);
    for (std::size_t k = 0; k < skip_.size(); ++k) skip_[k] = static_cast<std::int32_t>(k);
}

std::int32_t PointGrid::FindCell(std::int64_t ix, std::int64_t iy) const {
    std::uint64_t s = HashCell(ix, iy) & slotMask_;
    while (slotCell_[s] >= 0) {
        if (slotX_[s] == ix && slotY_[s] == iy) return slotCell_[s];
        s = (s + 1) & slotMask_;
    }
    return -1;
}

bool PointGrid::WindowCells(const TAcadPoint& p, std::vector<Range>& cells) const {
    cells.clear();
    // Computed like a row's cell: for a row q with |q - p| < t exactly,
    // p - t < q < p + t, and monotone rounding keeps the cells in order.
    const auto clampCell = [](long double c) { return std::clamp(c, -kMaxCell, kMaxCell); };
    const long double x0 = std::floor((p.x - t_) / h_), x1 = std::floor((p.x + t_) / h_);
    const long double y0 = std::floor((p.y - t_) / h_), y1 = std::floor((p.y + t_) / h_);
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(y0) || std::isnan(y1)) return false;
    const auto ix0 = static_cast<std::int64_t>(clampCell(x0));
    const auto ix1 = static_cast<std::int64_t>(clampCell(x1));
    const auto iy0 = static_cast<std::int64_t>(clampCell(y0));
    const auto iy1 = static_cast<std::int64_t>(clampCell(y1));
    if (ix1 - ix0 > 2 || iy1 - iy0 > 2) return false;
    for (std::int64_t ix = ix0; ix <= ix1; ++ix)
        for (std::int64_t iy = iy0; iy <= iy1; ++iy) {
            const std::int32_t c = FindCell(ix, iy);
            if (c >= 0) cells.push_back(Range{cellStart_[c], cellStart_[c + 1]});
        }
    return true;
}

std::int32_t PointGrid::Alive(std::int32_t pos) {
    std::int32_t root = pos;
    while (skip_[root] != root) root = skip_[root];
    while (skip_[pos] != root) {
        const std::int32_t next = skip_[pos];
        skip_[pos] = root;
        pos = next;
    }
    return root;
}

void PointGrid::Remove(std::int32_t row) {
    if (row < 0 || row >= static_cast<std::int32_t>(rowPos_.size())) return;
    const std::int32_t pos = rowPos_[row];
    if (pos < 0 || skip_[pos] != pos) return;
    skip_[pos] = pos + 1;
}

}  // namespace selvane
