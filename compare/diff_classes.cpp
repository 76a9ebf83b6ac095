#include "compare/diff_classes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "compare/diff_lists.h"
#include "compare/match_rules.h"

namespace selvane {
namespace {

constexpr std::size_t kMaxCandidates = 32;
constexpr std::int64_t kFarCell = std::int64_t{1} << 60;
constexpr int kShapeDims[] = {2, 1, 3, 2};  // LINE, CIRCLE, ARC, TEXT

// floor(v / t), clamped far out; false for NaN and infinities, which no
// tolerance test passes.
bool Cell(long double v, double t, std::int64_t& cell) {
    const long double q = std::floor(v / t);
    if (std::isnan(q)) return false;
    if (!std::isfinite(v)) return false;
    cell = q > kFarCell ? kFarCell : (q < -kFarCell ? -kFarCell : static_cast<std::int64_t>(q));
    return true;
}

// One listed difference: its list index, kind and slot row.
struct Item {
    std::size_t list = 0;
    int kind = 0;
    std::size_t row = 0;
    TAcadPoint at;  // the place its displacement is measured from
};

std::vector<Item> Items(const DrawingSlot& slot, const std::vector<TDiffAry>& diffs) {
    const std::vector<std::size_t> rows = DiffRows(slot);
    std::vector<Item> items;
    if (rows.size() != diffs.size()) return items;  // not the lists of these slots
    items.reserve(rows.size());
    const std::size_t sizes[] = {slot.Lines.size(), slot.Circles.size(), slot.Arcs.size(),
                                 slot.Texts.size()};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Item it{i, diffs[i].typ, rows[i], {}};
        if (it.kind < 0 || it.kind > 3 || it.row >= sizes[it.kind]) return {};
        switch (it.kind) {
            case kLineKind:
                it.at = slot.Lines[it.row].st;
                break;
            case kCircleKind:
                it.at = slot.Circles[it.row].center;
                break;
            case kArcKind:
                it.at = slot.Arcs[it.row].center;
                break;
            default:
                it.at = TextReferencePoint(slot.Texts[it.row]);
                break;
        }
        items.push_back(it);
    }
    return items;
}

// The values a shape is compared by, before quantising.
std::array<long double, 3> ShapeValues(const DrawingSlot& s, const Item& it) {
    switch (it.kind) {
        case kLineKind: {
            const TAcadLineBlk& r = s.Lines[it.row];
            return {r.ed.x - r.st.x, r.ed.y - r.st.y, 0};
        }
        case kCircleKind:
            return {s.Circles[it.row].hankei, 0, 0};
        case kArcKind: {
            const TArcBlk& r = s.Arcs[it.row];
            return {r.hankei, r.st, r.ed - r.st};
        }
        default:
            return {s.Texts[it.row].code40, s.Texts[it.row].code50, 0};
    }
}

bool SameShape(const DrawingSlot& s1, const Item& a, const DrawingSlot& s2, const Item& b,
               double t) {
    if (a.kind != b.kind) return false;
    const auto va = ShapeValues(s1, a), vb = ShapeValues(s2, b);
    const long double lt = t;
    if (a.kind == kLineKind)  // a vector, compared strictly as points are
        return std::fabs(va[0] - vb[0]) < lt && std::fabs(va[1] - vb[1]) < lt;
    for (int k = 0; k < kShapeDims[a.kind]; ++k)
        if (!(std::fabs(va[k] - vb[k]) <= lt)) return false;
    return a.kind != kTextKind || s1.Texts[a.row].str == s2.Texts[b.row].str;
}

struct ShapeKey {
    int kind = 0;
    std::array<std::int64_t, 3> cells{};
    std::size_t text = 0;  // hash of a text's content
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const {
        std::size_t h = static_cast<std::size_t>(k.kind) * 0x9E3779B97F4A7C15ULL ^ k.text;
        for (std::int64_t c : k.cells)
            h = (h ^ static_cast<std::size_t>(c)) * 0x100000001B3ULL + (h >> 29);
        return h;
    }
};

bool KeyOf(const DrawingSlot& s, const Item& it, double t, ShapeKey& key) {
    key.kind = it.kind;
    const auto v = ShapeValues(s, it);
    for (int k = 0; k < kShapeDims[it.kind]; ++k)
        if (!Cell(v[k], t, key.cells[k])) return false;
    if (it.kind == kTextKind) key.text = std::hash<std::string>{}(s.Texts[it.row].str);
    return true;
}

struct CellPair {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const CellPair&, const CellPair&) = default;
};
struct CellPairHash {
    std::size_t operator()(const CellPair& c) const {
        return static_cast<std::size_t>(c.x) * 0x9E3779B97F4A7C15ULL ^
               (static_cast<std::size_t>(c.y) + 0x7F4A7C15ULL +
                (static_cast<std::size_t>(c.x) >> 7));
    }
};

struct Candidate {
    std::uint32_t a = 0, b = 0;  // item indices
    CellPair move;               // the displacement's cell
    long double distance2 = 0;
    std::uint32_t votes = 0, score = 0;
};

// Calls visit(key) for the key's bucket and every neighbour in the kind's
// dimensions (3, 9 or 27 buckets).
template <class Visit>
void ForNeighbours(ShapeKey key, int dim, int dims, Visit&& visit) {
    if (dim == dims) {
        visit(key);
        return;
    }
    const std::int64_t centre = key.cells[dim];
    for (std::int64_t d = -1; d <= 1; ++d) {
        key.cells[dim] = centre + d;
        ForNeighbours(key, dim + 1, dims, visit);
    }
}

std::vector<Candidate> MoveCandidates(const DrawingSlot& s1, const std::vector<Item>& items1,
                                      const DrawingSlot& s2, const std::vector<Item>& items2,
                                      double t) {
    std::unordered_map<ShapeKey, std::vector<std::uint32_t>, ShapeKeyHash> buckets;
    for (std::uint32_t j = 0; j < items2.size(); ++j) {
        ShapeKey key;
        if (KeyOf(s2, items2[j], t, key)) buckets[key].push_back(j);
    }
    std::vector<Candidate> all, mine;
    for (std::uint32_t i = 0; i < items1.size(); ++i) {
        const Item& a = items1[i];
        ShapeKey key;
        if (!KeyOf(s1, a, t, key)) continue;
        mine.clear();
        ForNeighbours(key, 0, kShapeDims[a.kind], [&](const ShapeKey& k) {
            const auto found = buckets.find(k);
            if (found == buckets.end()) return;
            for (std::uint32_t j : found->second) {
                const Item& b = items2[j];
                if (!SameShape(s1, a, s2, b, t)) continue;
                const long double dx = b.at.x - a.at.x, dy = b.at.y - a.at.y;
                Candidate c{i, j, {}, dx * dx + dy * dy, 0, 0};
                if (!Cell(dx, t, c.move.x) || !Cell(dy, t, c.move.y)) continue;
                mine.push_back(c);
            }
        });
        const auto nearer = [](const Candidate& x, const Candidate& y) {
            return x.distance2 != y.distance2 ? x.distance2 < y.distance2 : x.b < y.b;
        };
        if (mine.size() > kMaxCandidates) {
            std::nth_element(mine.begin(), mine.begin() + kMaxCandidates, mine.end(), nearer);
            mine.resize(kMaxCandidates);
        }
        all.insert(all.end(), mine.begin(), mine.end());
    }
    return all;
}

void RankByCommonDisplacement(std::vector<Candidate>& candidates) {
    std::unordered_map<CellPair, std::uint32_t, CellPairHash> votes;
    for (const Candidate& c : candidates) ++votes[c.move];
    for (Candidate& c : candidates) {
        c.votes = votes[c.move];
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = votes.find({c.move.x + dx, c.move.y + dy});
                if (found != votes.end()) c.score += found->second;
            }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        if (x.score != y.score) return x.score > y.score;
        if (x.votes != y.votes) return x.votes > y.votes;
        if (x.move.x != y.move.x) return x.move.x < y.move.x;
        if (x.move.y != y.move.y) return x.move.y < y.move.y;
        if (x.distance2 != y.distance2) return x.distance2 < y.distance2;
        if (x.a != y.a) return x.a < y.a;
        return x.b < y.b;
    });
}

void Pair(DiffClasses& out, const Item& a, const Item& b, DiffClass cls) {
    DiffClassing& one = out.drawing1[a.list];
    DiffClassing& two = out.drawing2[b.list];
    one.cls = two.cls = cls;
    one.partner = static_cast<std::int64_t>(b.list);
    two.partner = static_cast<std::int64_t>(a.list);
    if (cls == DiffClass::Moved) {
        one.dx = two.dx = b.at.x - a.at.x;
        one.dy = two.dy = b.at.y - a.at.y;
    }
}

// Texts still free in both drawings at the same point: nearest first, in
// drawing-1 list order.
void PairChangedTexts(DiffClasses& out, const std::vector<Item>& items1,
                      const std::vector<Item>& items2, double t) {
    std::unordered_map<CellPair, std::vector<std::uint32_t>, CellPairHash> places;
    std::vector<bool> taken(items2.size(), false);
    for (std::uint32_t j = 0; j < items2.size(); ++j) {
        const Item& b = items2[j];
        CellPair cell;
        if (b.kind != kTextKind || out.drawing2[b.list].partner >= 0) continue;
        if (Cell(b.at.x, t, cell.x) && Cell(b.at.y, t, cell.y)) places[cell].push_back(j);
    }
    for (const Item& a : items1) {
        CellPair cell;
        if (a.kind != kTextKind || out.drawing1[a.list].partner >= 0) continue;
        if (!Cell(a.at.x, t, cell.x) || !Cell(a.at.y, t, cell.y)) continue;
        std::int64_t best = -1;
        long double bestDistance2 = 0;
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = places.find({cell.x + dx, cell.y + dy});
                if (found == places.end()) continue;
                for (std::uint32_t j : found->second) {
                    const Item& b = items2[j];
                    if (taken[j] || !SamePoint2D(a.at, b.at, t)) continue;
                    const long double ex = b.at.x - a.at.x, ey = b.at.y - a.at.y;
                    const long double d2 = ex * ex + ey * ey;
                    if (best < 0 || d2 < bestDistance2 || (d2 == bestDistance2 && j < best)) {
                        best = j;
                        bestDistance2 = d2;
                    }
                }
            }
        if (best < 0) continue;
        taken[static_cast<std::size_t>(best)] = true;
        Pair(out, a, items2[static_cast<std::size_t>(best)], DiffClass::Changed);
    }
}

}  // namespace

DiffClasses ClassifyDiffs(const CompareSlots& slots) {
    DiffClasses out;
    out.drawing1.assign(slots.Drawing1Diffs.size(), {DiffClass::Removed, -1, 0, 0});
    out.drawing2.assign(slots.Drawing2Diffs.size(), {DiffClass::Added, -1, 0, 0});
    const double t = slots.CompareTolerance;
    if (!(t > 0) || !std::isfinite(t)) return out;
    const std::vector<Item> items1 = Items(slots.Drawing1, slots.Drawing1Diffs);
    const std::vector<Item> items2 = Items(slots.Drawing2, slots.Drawing2Diffs);

    std::vector<Candidate> candidates =
        MoveCandidates(slots.Drawing1, items1, slots.Drawing2, items2, t);
    RankByCommonDisplacement(candidates);
    for (const Candidate& c : candidates) {
        const Item &a = items1[c.a], &b = items2[c.b];
        if (out.drawing1[a.list].partner >= 0 || out.drawing2[b.list].partner >= 0) continue;
        Pair(out, a, b, DiffClass::Moved);
    }
    PairChangedTexts(out, items1, items2, t);
    return out;
}

ClassCounts CountClasses(const std::vector<DiffClassing>& classes) {
    ClassCounts c;
    for (const DiffClassing& d : classes) ++c.count[static_cast<std::size_t>(d.cls)];
    return c;
}

}  // namespace selvane
