// The difference lists: the rows a comparison left unmatched, per drawing,
// all LINE differences first, then CIRCLE, ARC and TEXT, each kind in the
// row order of its slot table. The navigation relies on this order.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/slots.h"

namespace selvane {

// The difference kinds by number (TDiffAry::typ), as the outputs, the report
// and the window's list name them.
inline constexpr const char* kKindNames[] = {"LINE", "CIRCLE", "ARC", "TEXT"};

// Where a text is shown on one line (the list, the status bar, the view's
// text box, selvane-diff's result lines), its line breaks read so.
inline constexpr std::string_view kOneLineBreak = "\u23CE";

// The text of a difference as a person reads it: an MTEXT's lines without
// their formatting codes, joined by `lineBreak`; any other text as it stands.
std::string DiffPlainText(const TDiffAry& d, std::string_view lineBreak = kOneLineBreak);

// A difference as a person names it: its kind and its number within the
// kind, from 1, as the window's counters count ("LINE 3").
std::string DiffName(const TDiffAry& d);

// The point the views centre on for a difference of each kind.
TAcadPoint LineDiffPoint(const TLineRow& row);      // midpoint, z of the start
TAcadPoint CircleDiffPoint(const TCircleRow& row);  // lowest point of the circle
TAcadPoint ArcDiffPoint(const TArcRow& row);        // start point of the arc
TAcadPoint TextDiffPoint(const TTextRow& row);      // reference point of the rule

// Whether a row of each kind is listed as a difference: unmatched rows in
// model space (code67 0); texts not on a layer that is off and not invisible
// attributes.
bool IsListedLine(const TLineRow& row);
bool IsListedCircle(const TCircleRow& row);
bool IsListedArc(const TArcRow& row);
bool IsListedText(const TTextRow& row);

// Replaces `diffs` with the differences of one slot.
void BuildDiffList(const DrawingSlot& slot, std::vector<TDiffAry>& diffs);

// For each difference BuildDiffList lists, in the same order, its row in the
// slot table of its kind.
std::vector<std::size_t> DiffRows(const DrawingSlot& slot);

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
