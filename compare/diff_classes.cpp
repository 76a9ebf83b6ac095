/*
 * Sorts two drawings' difference lists into removed, added, moved, changed and equivalent entries
 * by pairing entries across the lists. Entries start as Removed or Added, and three passes then
 * run in a fixed order: equivalents, moves, changed texts. The result's partner fields are the
 * state the passes share: a pair made early is out of reach for the later ones. For speed each
 * pass rounds coordinates or shape values to cells one tolerance wide, looks in the neighbouring
 * cells through a hash map, and confirms each hit with an exact test. Moves are chosen by vote, so
 * the displacement shared by the most pairs is served first.
 */
#include "compare/diff_classes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "compare/diff_lists.h"
#include "compare/match_rules.h"
#include "geometry/geometry.h"

namespace selvane {
namespace {

// Limits the move candidates kept for one drawing-1 item, so a drawing of many identical shapes
// does not produce the full product of both lists. A partner farther away than the 32 nearest
// matches cannot be paired as moved.
constexpr std::size_t kMaxCandidates = 32;
// Far enough inside the 64-bit range that adding or subtracting a neighbour step from a clamped
// cell cannot overflow.
constexpr std::int64_t kFarCell = std::int64_t{1} << 60;
// How many of the three numbers from ShapeValues count for a kind; the array is indexed by the
// kind itself.
constexpr int kShapeDims[] = {2, 1, 3, 2};  // LINE, CIRCLE, ARC, TEXT

// floor(v / t), clamped far out; false for NaN and infinities, which no
// tolerance test passes.
bool Cell(long double v, double t, std::int64_t& cell) {
    // Floor rather than truncation keeps the cells around zero one tolerance wide: with t = 0.5,
    // 1.2 falls in cell 2 and -0.1 in cell -1. Values at most t apart therefore land in the same
    // or adjacent cells, which is why the searches look one cell to each side.
    const long double q = std::floor(v / t);
    if (std::isnan(q)) return false;
    // Tests v and not the quotient: a finite v whose quotient overflows still gets the clamped far
    // cell below.
    if (!std::isfinite(v)) return false;
    // The clamp comes before the cast because converting a floating value outside the integer's
    // range is undefined.
    cell = q > kFarCell ? kFarCell : (q < -kFarCell ? -kFarCell : static_cast<std::int64_t>(q));
    return true;
}

// One listed difference: its list index, kind and slot row.
struct Item {
    // Index into the difference list and into the classification built for it, unlike row, which
    // counts within the slot's table for this kind.
    std::size_t list = 0;
    int kind = 0;
    std::size_t row = 0;
    TAcadPoint at;  // the place its displacement is measured from
};

// All or nothing: if the lengths differ or one entry has a bad kind or row, the result is empty.
// That side then offers nothing to pair, and the entries of both lists stay Removed or Added.
std::vector<Item> Items(const DrawingSlot& slot, const std::vector<TDiffAry>& diffs) {
    const std::vector<std::size_t> rows = DiffRows(slot);
    std::vector<Item> items;
    if (rows.size() != diffs.size()) return items;  // not the lists of these slots
    items.reserve(rows.size());
    const std::size_t sizes[] = {slot.Lines.size(), slot.Circles.size(), slot.Arcs.size(),
                                 slot.Texts.size()};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Item it{i, diffs[i].typ, rows[i], {}};
        // The kind is checked before it indexes sizes, and the row before the switch reads a table
        // with it.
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
                // Only texts get here, since the check above has let through no other kind.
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
            const TLineRow& r = s.Lines[it.row];
            // The vector from start to end, which leaves the position out: (1,1)-(4,5) and
            // (11,1)-(14,5) both give (3,4). A line drawn from its other end gives (-3,-4) and is
            // a different shape here.
            return {r.ed.x - r.st.x, r.ed.y - r.st.y, 0};
        }
        case kCircleKind:
            return {s.Circles[it.row].hankei, 0, 0};
        case kArcKind: {
            const TArcRow& r = s.Arcs[it.row];
            // The angles enter as stored, without wrapping, so 0 to 90 and 360 to 450 differ here
            // although they trace the same arc. PairEquivalents catches such arcs.
            return {r.hankei, r.st, r.ed - r.st};
        }
        default:
            return {s.Texts[it.row].code40, s.Texts[it.row].code50, 0};
    }
}

// The exact test behind the hash buckets: sharing a bucket or a neighbouring one only says that
// two shapes may be within tolerance.
bool SameShape(const DrawingSlot& s1, const Item& a, const DrawingSlot& s2, const Item& b,
               double t) {
    if (a.kind != b.kind) return false;
    const auto va = ShapeValues(s1, a), vb = ShapeValues(s2, b);
    const long double lt = t;
    if (a.kind == kLineKind)  // a vector, compared strictly as points are
        return std::fabs(va[0] - vb[0]) < lt && std::fabs(va[1] - vb[1]) < lt;
    // Here a difference of exactly t still passes, unlike for lines. The negated comparison also
    // turns NaN into a mismatch.
    for (int k = 0; k < kShapeDims[a.kind]; ++k)
        if (!(std::fabs(va[k] - vb[k]) <= lt)) return false;
    // The strings themselves are compared because the bucket key holds only their hash, which two
    // different texts can share.
    return a.kind != kTextKind || s1.Texts[a.row].str == s2.Texts[b.row].str;
}

// Cells a kind does not use stay 0, and so does text for anything but a text, so the defaulted
// comparison works for all kinds alike.
struct ShapeKey {
    int kind = 0;
    std::array<std::int64_t, 3> cells{};
    std::size_t text = 0;  // hash of a text's content
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

// splitmix64's finaliser: nearby cells spread over the whole table.
std::size_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::size_t>(z ^ (z >> 31));
}

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const {
        // Multiplication binds tighter than the exclusive or, so the scaled kind is combined with
        // the text hash. Mixing again after each cell makes their order count: cells (1,0,0) and
        // (0,1,0) take different paths.
        std::size_t h = static_cast<std::size_t>(k.kind) * 0x9E3779B97F4A7C15ULL ^ k.text;
        for (std::int64_t c : k.cells) h = Mix(h ^ static_cast<std::size_t>(c));
        return h;
    }
};

// Needs a freshly constructed key, because only the cells in use are written. False means that a
// shape value is NaN or infinite, and the item then takes no part in the search for moves.
bool KeyOf(const DrawingSlot& s, const Item& it, double t, ShapeKey& key) {
    key.kind = it.kind;
    const auto v = ShapeValues(s, it);
    for (int k = 0; k < kShapeDims[it.kind]; ++k)
        if (!Cell(v[k], t, key.cells[k])) return false;
    if (it.kind == kTextKind) key.text = std::hash<std::string>{}(s.Texts[it.row].str);
    return true;
}

// Serves two purposes: the rounded displacement of a move candidate, and the rounded position of
// an item in the place maps of the other two passes.
struct CellPair {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const CellPair&, const CellPair&) = default;
};
struct CellPairHash {
    std::size_t operator()(const CellPair& c) const {
        return Mix(static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ULL +
                   static_cast<std::uint64_t>(c.y));
    }
};

struct Candidate {
    std::uint32_t a = 0, b = 0;  // item indices
    CellPair move;               // the displacement's cell
    double distance2 = 0;        // for ordering only
    // Both stay 0 until RankByCommonDisplacement fills them in: votes from the candidate's own
    // displacement cell, score from that cell and its eight neighbours.
    std::uint32_t votes = 0, score = 0;
};

// Calls visit(key) for the key's bucket and every neighbour in the kind's
// dimensions (3, 9 or 27 buckets), the first dimension varying slowest. A
// counter in base 3 instead of recursion: GCC 12 at -O3 unrolls a recursion on
// the dimension past the key's three cells and warns of an out-of-bounds read.
template <class Visit>
void ForNeighbours(const ShapeKey& centre, int dims, Visit&& visit) {
    const std::size_t n = std::min(static_cast<std::size_t>(dims), centre.cells.size());
    std::size_t count = 1;
    for (std::size_t d = 0; d < n; ++d) count *= 3;
    for (std::size_t i = 0; i < count; ++i) {
        ShapeKey key = centre;
        // The base-3 digits of i, each less 1, are the offsets. With two dimensions i = 5 has
        // digits 1 and 2, hence offsets 0 and +1, and i = 4 is the centre itself.
        std::size_t digits = i;
        for (std::size_t d = n; d-- > 0; digits /= 3)
            key.cells[d] += static_cast<std::int64_t>(digits % 3) - 1;
        visit(key);
    }
}

// The drawing-2 members of one crowded shape bucket in a uniform grid of
// about two per cell, for "the nearest few" without a scan of the bucket.
class NearGrid {
  public:
    // Builds the grid as a counting sort: find the bounds, count the members of each cell, turn
    // the counts into start positions, then place the members. Members with a non-finite position
    // are left out in each step.
    NearGrid(const std::vector<std::uint32_t>& members, const std::vector<Item>& items) {
        double maxX = 0, maxY = 0;
        bool first = true;
        for (std::uint32_t j : members) {
            const double x = static_cast<double>(items[j].at.x);
            const double y = static_cast<double>(items[j].at.y);
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            minX_ = first ? x : std::min(minX_, x);
            minY_ = first ? y : std::min(minY_, y);
            maxX = first ? x : std::max(maxX, x);
            maxY = first ? y : std::max(maxY, y);
            first = false;
        }
        const double side = std::ceil(std::sqrt(static_cast<double>(members.size()) / 2));
        // The tiny minimum keeps the cell size above zero when all members share one point. For
        // 128 members side is 8, so the longer extent is cut into eight. CellOf divides by cell_,
        // so it must be set before the next two lines.
        cell_ = std::max({maxX - minX_, maxY - minY_, 1e-300}) / side;
        nx_ = CellOf(maxX, minX_) + 1;
        ny_ = CellOf(maxY, minY_) + 1;
        // Counts are stored one place to the right, so that the running sum gives each cell's
        // start: counts 2, 0, 3 become 0, 2, 2, 5, and the last cell owns positions 2 to 4.
        std::vector<std::uint32_t> count(static_cast<std::size_t>(nx_ * ny_) + 1, 0);
        for (std::uint32_t j : members)
            if (Finite(items[j])) ++count[Index(items[j]) + 1];
        for (std::size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
        // The starts are copied first because the placing loop below uses count as write positions
        // and advances them.
        start_ = count;
        members_.resize(count.back());
        for (std::uint32_t j : members)  // in list order within each cell
            if (Finite(items[j])) members_[count[Index(items[j])]++] = j;
    }

    // Calls visit(j) for the members in cells at Chebyshev ring r around the
    // cell nearest to (x, y). Any member in ring r + 1 or beyond lies at least
    // r * Cell() from (x, y). False once the ring lies wholly outside.
    template <class Visit>
    bool Ring(double x, double y, std::int64_t r, Visit&& visit) const {
        // A point outside the grid is treated as standing in the nearest border cell, so the rings
        // still begin at existing cells.
        const std::int64_t cx = std::clamp<std::int64_t>(CellOf(x, minX_), 0, nx_ - 1);
        const std::int64_t cy = std::clamp<std::int64_t>(CellOf(y, minY_), 0, ny_ - 1);
        if (cx - r < 0 && cy - r < 0 && cx + r >= nx_ && cy + r >= ny_ && r > 0) return false;
        for (std::int64_t gy = cy - r; gy <= cy + r; ++gy) {
            if (gy < 0 || gy >= ny_) continue;
            const bool edge = gy == cy - r || gy == cy + r;
            // The top and bottom rows of a ring are walked in full, the rows between only at their
            // two ends. For r = 2 that is 5 + 5 + 3 * 2 = 16 cells, and no cell is visited twice
            // over successive rings.
            for (std::int64_t gx = cx - r; gx <= cx + r; gx += edge ? 1 : 2 * r) {
                if (gx >= 0 && gx < nx_) {
                    const std::size_t c = static_cast<std::size_t>(gy * nx_ + gx);
                    for (std::uint32_t k = start_[c]; k < start_[c + 1]; ++k) visit(members_[k]);
                }
                if (r == 0) break;
            }
        }
        return true;
    }
    double Cell() const { return cell_; }

  private:
    static bool Finite(const Item& it) {
        return std::isfinite(static_cast<double>(it.at.x)) &&
               std::isfinite(static_cast<double>(it.at.y));
    }
    std::int64_t CellOf(double v, double origin) const {
        const double q = std::floor((v - origin) / cell_);
        // Values below the origin go to cell 0 and very large quotients to a fixed maximum, which
        // keeps the cast defined; callers then limit the result to the grid.
        return q < 0 ? 0 : (q > 1e9 ? 1000000000 : static_cast<std::int64_t>(q));
    }
    std::size_t Index(const Item& it) const {
        const std::int64_t gx = std::min(CellOf(static_cast<double>(it.at.x), minX_), nx_ - 1);
        const std::int64_t gy = std::min(CellOf(static_cast<double>(it.at.y), minY_), ny_ - 1);
        return static_cast<std::size_t>(gy * nx_ + gx);
    }

    double minX_ = 0, minY_ = 0, cell_ = 1;
    std::int64_t nx_ = 1, ny_ = 1;
    std::vector<std::uint32_t> start_, members_;
};

// Buckets this large are searched through a grid, smaller ones scanned.
constexpr std::size_t kGridFrom = 4 * kMaxCandidates;

struct Bucket {
    std::vector<std::uint32_t> members;  // drawing-2 item indices, in list order
    std::unique_ptr<NearGrid> grid;      // for a crowded bucket
};

// Equal distances are decided by the item index. One drawing-1 item meets a given drawing-2 item
// once, so there are no real ties and the survivors do not depend on the order of collection.
bool Nearer(const Candidate& x, const Candidate& y) {
    return x.distance2 != y.distance2 ? x.distance2 < y.distance2 : x.b < y.b;
}

void KeepNearest(std::vector<Candidate>& list) {
    if (list.size() <= kMaxCandidates) return;
    // Only separates the nearest from the rest, in linear time on average; the kept ones are in no
    // particular order.
    std::nth_element(list.begin(), list.begin() + kMaxCandidates, list.end(), Nearer);
    list.resize(kMaxCandidates);
}

std::vector<Candidate> MoveCandidates(const DrawingSlot& s1, const std::vector<Item>& items1,
                                      const DrawingSlot& s2, const std::vector<Item>& items2,
                                      double t) {
    std::unordered_map<ShapeKey, Bucket, ShapeKeyHash> buckets;
    for (std::uint32_t j = 0; j < items2.size(); ++j) {
        ShapeKey key;
        if (KeyOf(s2, items2[j], t, key)) buckets[key].members.push_back(j);
    }
    // Grids come after the buckets are complete, since a grid copies the member indices and would
    // miss later ones.
    for (auto& [key, bucket] : buckets)
        if (bucket.members.size() >= kGridFrom)
            bucket.grid = std::make_unique<NearGrid>(bucket.members, items2);

    std::vector<Candidate> all, mine, local;
    all.reserve(items1.size() * kMaxCandidates);
    for (std::uint32_t i = 0; i < items1.size(); ++i) {
        const Item& a = items1[i];
        ShapeKey key;
        if (!KeyOf(s1, a, t, key)) continue;
        mine.clear();
        const auto consider = [&](std::uint32_t j, std::vector<Candidate>& into) {
            const Item& b = items2[j];
            if (!SameShape(s1, a, s2, b, t)) return;
            const long double dx = b.at.x - a.at.x, dy = b.at.y - a.at.y;
            Candidate c{i, j, {}, static_cast<double>(dx * dx + dy * dy), 0, 0};
            // The displacement is rounded per axis for the vote; a pair whose displacement is not
            // finite is dropped.
            if (!Cell(dx, t, c.move.x) || !Cell(dy, t, c.move.y)) return;
            into.push_back(c);
        };
        // Each drawing-2 item sits in exactly one bucket, so visiting the neighbouring keys cannot
        // yield the same candidate twice.
        ForNeighbours(key, kShapeDims[a.kind], [&](const ShapeKey& k) {
            const auto found = buckets.find(k);
            if (found == buckets.end()) return;
            const Bucket& bucket = found->second;
            if (!bucket.grid) {
                for (std::uint32_t j : bucket.members) consider(j, mine);
                return;
            }
            // Rings outward until the nearest few are certain.
            local.clear();
            const double x = static_cast<double>(a.at.x), y = static_cast<double>(a.at.y);
            if (!std::isfinite(x) || !std::isfinite(y)) return;
            for (std::int64_t r = 0;; ++r) {
                if (!bucket.grid->Ring(x, y, r, [&](std::uint32_t j) { consider(j, local); }))
                    break;
                // With too few matches the search simply widens; if the bucket never yields
                // enough, it ends when Ring reports that it has left the grid.
                if (local.size() < kMaxCandidates) continue;
                KeepNearest(local);
                const double reach = static_cast<double>(r) * bucket.grid->Cell();
                const auto farthest = std::max_element(local.begin(), local.end(), Nearer);
                // Members not yet seen lie at least reach away. With cells of 10 and r = 3, the
                // search stops once the farthest of the 32 kept is nearer than 30. The comparison
                // is strict so that an equally distant member with a lower index still gets its
                // chance.
                if (reach * reach > farthest->distance2) break;
            }
            mine.insert(mine.end(), local.begin(), local.end());
        });
        // Each crowded bucket delivered its own nearest few, so the merged list over all
        // neighbours is cut down once more.
        KeepNearest(mine);
        all.insert(all.end(), mine.begin(), mine.end());
    }
    return all;
}

bool CellBefore(const CellPair& p, const CellPair& q) {
    return p.x != q.x ? p.x < q.x : p.y < q.y;
}

// Votes by sorting, not hashing: nearly every candidate may have a cell of
// its own, and sorted cells find their neighbours in cache-friendly order.
void RankByCommonDisplacement(std::vector<Candidate>& candidates) {
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return CellBefore(x.move, y.move); });
    struct Tally {
        CellPair cell;
        std::uint32_t votes = 0, score = 0;
    };
    std::vector<Tally> tallies;
    for (const Candidate& c : candidates) {
        // Sorted input puts equal cells side by side, so comparing with the last tally is enough,
        // and the tallies come out sorted and unique for the binary search below.
        if (tallies.empty() || !(tallies.back().cell == c.move)) tallies.push_back({c.move, 0, 0});
        ++tallies.back().votes;
    }
    // Adds up the votes of the 3 by 3 block, because rounding can split one common move. With t =
    // 1, three pairs moved by 9.9 and four by 10.1 fall in cells 9 and 10; both cells score 7, and
    // the one with four votes ranks first.
    for (Tally& t : tallies)
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            const CellPair from{t.cell.x + dx, t.cell.y - 1};
            auto it = std::lower_bound(
                tallies.begin(), tallies.end(), from,
                [](const Tally& u, const CellPair& p) { return CellBefore(u.cell, p); });
            for (; it != tallies.end() && it->cell.x == from.x && it->cell.y <= t.cell.y + 1; ++it)
                t.score += it->votes;
        }
    // Walks candidates and tallies in step, which works only while the candidates are still in
    // cell order, before the final sort.
    std::size_t k = 0;
    for (Candidate& c : candidates) {
        if (!(tallies[k].cell == c.move)) ++k;
        c.votes = tallies[k].votes;
        c.score = tallies[k].score;
    }
    // Ending with both item indices makes this a total order, so the result is the same on each
    // run although std::sort is not stable.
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

// Writes both sides together, so partners always point at each other. It does not check that the
// two are free; callers do. Both sides get the same displacement, from drawing 1 to drawing 2.
void Pair(DiffClasses& out, const Item& a, const Item& b, DiffClass cls) {
    DiffClassing& one = out.drawing1[a.list];
    DiffClassing& two = out.drawing2[b.list];
    one.cls = two.cls = cls;
    one.partner = static_cast<std::int64_t>(b.list);
    two.partner = static_cast<std::int64_t>(a.list);
    // A changed text's displacement lies within the tolerance; the list
    // shows it all the same.
    one.dx = two.dx = b.at.x - a.at.x;
    one.dy = two.dy = b.at.y - a.at.y;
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
        // Texts already paired as moved are left out. That pass needs equal content, height and
        // angle within tolerance, so what remains at one point differs in something or had no free
        // match.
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
                    // Only the position is tested; content, height and angle may all differ.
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

TAcadPoint ArcPointAt(const TArcRow& r, double degrees) {
    return PolarPoint(r.center, static_cast<double>(degrees * kDegToRad), r.hankei);
}

double ArcMiddle(const TArcRow& r) {
    double sweep = r.ed - r.st;
    // An arc through zero degrees has a negative difference: 350 to 10 gives -340, then 20, and
    // the middle is 360. The result may exceed 360, which does not matter to the point computed
    // from it.
    if (sweep < 0) sweep += 360;
    return r.st + sweep / 2;
}

// Where an item is looked up for its equivalent: drawing 1 by a line's start,
// drawing 2 by a line's end (a reversed partner's end is the start), arcs by
// their centre.
const TAcadPoint& EquivalencePlace(const DrawingSlot& s, const Item& it, bool first) {
    if (it.kind == kLineKind) return first ? s.Lines[it.row].st : s.Lines[it.row].ed;
    return s.Arcs[it.row].center;
}

// Expects lines or arcs only, since anything that is not a line is read from the arc tables;
// PairEquivalents filters for this.
Equivalence EquivalentShapes(const DrawingSlot& s1, const Item& a, const DrawingSlot& s2,
                             const Item& b, double t) {
    if (a.kind != b.kind) return Equivalence::None;
    if (a.kind == kLineKind) {
        const TLineRow &x = s1.Lines[a.row], &y = s2.Lines[b.row];
        return x.shape == y.shape && SamePoint2D(x.st, y.ed, t) && SamePoint2D(x.ed, y.st, t)
                   ? Equivalence::Reversed
                   : Equivalence::None;
    }
    // Comparing points instead of angles makes 0 to 90 equal 360 to 450. The middle point is
    // needed as well: 0 to 360 and 0 to 0 share their ends, but their middles lie at 180 and 0.
    const TArcRow &x = s1.Arcs[a.row], &y = s2.Arcs[b.row];
    const bool same = SamePoint2D(x.center, y.center, t) && std::fabs(x.hankei - y.hankei) <= t &&
                      SamePoint2D(ArcPointAt(x, x.st), ArcPointAt(y, y.st), t) &&
                      SamePoint2D(ArcPointAt(x, x.ed), ArcPointAt(y, y.ed), t) &&
                      SamePoint2D(ArcPointAt(x, ArcMiddle(x)), ArcPointAt(y, ArcMiddle(y)), t);
    return same ? Equivalence::ArcPoints : Equivalence::None;
}

void PairEquivalents(DiffClasses& out, const CompareSlots& slots, const std::vector<Item>& items1,
                     const std::vector<Item>& items2, double t) {
    const auto eligible = [](const Item& it) {
        return it.kind == kLineKind || it.kind == kArcKind;
    };
    std::unordered_map<CellPair, std::vector<std::uint32_t>, CellPairHash> places;
    for (std::uint32_t j = 0; j < items2.size(); ++j) {
        const Item& b = items2[j];
        if (!eligible(b)) continue;
        const TAcadPoint& p = EquivalencePlace(slots.Drawing2, b, false);
        CellPair cell;
        if (Cell(p.x, t, cell.x) && Cell(p.y, t, cell.y)) places[cell].push_back(j);
    }
    if (places.empty()) return;
    std::vector<bool> taken(items2.size(), false);
    for (const Item& a : items1) {
        if (!eligible(a)) continue;
        const TAcadPoint& p = EquivalencePlace(slots.Drawing1, a, true);
        CellPair cell;
        if (!Cell(p.x, t, cell.x) || !Cell(p.y, t, cell.y)) continue;
        std::int64_t best = -1;
        Equivalence why = Equivalence::None;
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = places.find({cell.x + dx, cell.y + dy});
                if (found == places.end()) continue;
                for (std::uint32_t j : found->second) {
                    // The lowest free list index wins, not the nearest item, so later indices need
                    // no comparison once a match is found.
                    if (taken[j] || (best >= 0 && j >= best)) continue;
                    const Equivalence e =
                        EquivalentShapes(slots.Drawing1, a, slots.Drawing2, items2[j], t);
                    if (e == Equivalence::None) continue;
                    best = j;
                    why = e;
                }
            }
        if (best < 0) continue;
        taken[static_cast<std::size_t>(best)] = true;
        const Item& b = items2[static_cast<std::size_t>(best)];
        Pair(out, a, b, DiffClass::Equivalent);
        out.drawing1[a.list].why = out.drawing2[b.list].why = why;
    }
}

}  // namespace

DiffClasses ClassifyDiffs(const CompareSlots& slots) {
    DiffClasses out;
    out.drawing1.assign(slots.Drawing1Diffs.size(), {DiffClass::Removed, -1, 0, 0});
    out.drawing2.assign(slots.Drawing2Diffs.size(), {DiffClass::Added, -1, 0, 0});
    const double t = slots.CompareTolerance;
    // Written as a negation so that a NaN tolerance is refused too. The cells divide by t, so
    // without a positive finite value nothing is paired.
    if (!(t > 0) || !std::isfinite(t)) return out;
    const std::vector<Item> items1 = Items(slots.Drawing1, slots.Drawing1Diffs);
    const std::vector<Item> items2 = Items(slots.Drawing2, slots.Drawing2Diffs);

    // Runs before the moves so that a line redrawn from its other end is not given to some distant
    // line with the same vector.
    PairEquivalents(out, slots, items1, items2, t);
    std::vector<Candidate> candidates =
        MoveCandidates(slots.Drawing1, items1, slots.Drawing2, items2, t);
    RankByCommonDisplacement(candidates);
    // Greedy: the best-ranked candidate with both items still free becomes a pair. Candidates were
    // collected without regard to the equivalents, so those are skipped here too.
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
