// The difference lists: the rows a comparison left unmatched, per drawing,
// all LINE differences first, then CIRCLE, ARC and TEXT, each kind in the
// row order of its slot table. The navigation relies on this order.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "model/slots.h"

namespace selvane {

// The point the views centre on for a difference of each kind.
TAcadPoint LineDiffPoint(const TAcadLineBlk& row);  // midpoint, z of the start
TAcadPoint CircleDiffPoint(const TCircleBlk& row);  // lowest point of the circle
TAcadPoint ArcDiffPoint(const TArcBlk& row);        // start point of the arc
TAcadPoint TextDiffPoint(const TTextBlk& row);      // reference point of the rule

// Replaces `diffs` with the differences of one slot. Lines are listed when
// unmatched; circles and arcs only in model space (code67 0); texts only in
// model space, not on a layer that is off and not invisible attributes.
void BuildDiffList(const DrawingSlot& slot, std::vector<TDiffAry>& diffs);

// Drawing1Diffs from slot 1, Drawing2Diffs from slot 2.
void BuildDiffLists(CompareSlots& slots);

// How many differences of each kind (LINE, CIRCLE, ARC, TEXT) a list holds,
// and where each kind starts in it.
struct KindCounts {
    std::array<std::size_t, 4> count{};
    std::size_t Base(int kind) const;  // count[0] + ... + count[kind - 1]
};
KindCounts CountKinds(const std::vector<TDiffAry>& diffs);

}  // namespace selvane
