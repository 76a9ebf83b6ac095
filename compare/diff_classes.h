// What each listed difference is, beside the marks and counts the comparison
// gave: a drawing-1 primitive and a drawing-2 primitive of the same kind and
// shape at different places are one primitive moved; a text at the same
// point with other content or height was changed; the rest was removed
// (drawing 1) or added (drawing 2). Nothing here changes a mark or a list.
//
// Shape, within the tolerance: a line's vector from start to end (strict, as
// points are compared), a circle's radius, an arc's radius, start angle and
// sweep, a text's content (byte for byte), height and angle. The displacement
// is that of a line's start, a circle's or arc's centre, a text's reference
// point, from drawing 1 to drawing 2.
//
// Equivalent first: a drawing-1 line and a drawing-2 line that is the same
// segment reversed, and arcs whose centre, radius, end points and midpoint
// lie within the tolerance (their angles, in degrees, may differ by more
// than the tolerance, a length). The first fitting drawing-2 partner in list
// order is taken. They stay listed; only their class says they are no change.
//
// Pairing of the rest, deterministic: drawing-2 differences are hashed by their shape
// quantised at the tolerance, and each drawing-1 difference probes its own and
// the neighbouring buckets. Of its fitting partners at most the 32 nearest are
// candidates (repeated shapes stay near-linear). Every candidate votes for its
// displacement, quantised at the tolerance, over all kinds together, since a
// moved part moves its lines, circles, arcs and texts alike. A displacement
// scores the votes of its own and its eight neighbouring cells (a displacement
// on a cell border keeps its votes). Candidates are then taken in order of
// score, own votes, displacement cell, distance and list order, each when both
// sides are still free. The texts left over are then paired by place:
// nearest first, in list order. A tolerance that is not positive pairs
// nothing, as it matches nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/slots.h"

namespace selvane {

enum class DiffClass : std::uint8_t {
    Moved = 0,
    Changed = 1,
    Removed = 2,
    Added = 3,
    Equivalent = 4
};
inline constexpr std::size_t kClassCount = 5;

// As both outputs of selvane-diff name the classes, by number.
inline constexpr const char* kClassNames[] = {"moved", "changed", "removed", "added", "equivalent"};

// Why an equivalent pair is the same shape in the same place: a line drawn
// the other way round, or an arc whose centre, radius and end points agree
// within the tolerance although its angles do not.
enum class Equivalence : std::uint8_t { None = 0, Reversed = 1, ArcPoints = 2 };
inline constexpr const char* kEquivalenceNames[] = {"", "reversed", "arc points"};

struct DiffClassing {
    DiffClass cls = DiffClass::Removed;
    std::int64_t partner = -1;  // index in the other drawing's list: moved and changed
    long double dx = 0;         // moved and changed: drawing 2's place minus drawing 1's
    long double dy = 0;
    Equivalence why = Equivalence::None;  // equivalent only
};

struct ClassCounts {
    std::array<std::size_t, kClassCount> count{};  // by DiffClass
};

// Whether a difference counts as a change: an equivalent one shows the same
// shape in the same place and does not.
inline bool IsChange(const DiffClassing& c) {
    return c.cls != DiffClass::Equivalent;
}

// One entry per listed difference of each drawing, in list order.
struct DiffClasses {
    std::vector<DiffClassing> drawing1;
    std::vector<DiffClassing> drawing2;
};

// Classifies the lists BuildDiffLists made from these slots, at the
// tolerance the comparison used (slots.CompareTolerance).
DiffClasses ClassifyDiffs(const CompareSlots& slots);

ClassCounts CountClasses(const std::vector<DiffClassing>& classes);

}  // namespace selvane
