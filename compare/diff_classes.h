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
// Pairing, deterministic: drawing-2 differences are hashed by their shape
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

enum class DiffClass : std::uint8_t { Moved = 0, Changed = 1, Removed = 2, Added = 3 };

// As both outputs of selvane-diff name the classes, by number.
inline constexpr const char* kClassNames[] = {"moved", "changed", "removed", "added"};

struct DiffClassing {
    DiffClass cls = DiffClass::Removed;
    std::int64_t partner = -1;  // index in the other drawing's list: moved and changed
    long double dx = 0;         // moved and changed: drawing 2's place minus drawing 1's
    long double dy = 0;
};

struct ClassCounts {
    std::array<std::size_t, 4> count{};  // by DiffClass
};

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
