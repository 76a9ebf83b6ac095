/*
 * Turns the marks a comparison left into flat difference lists, one per drawing. One predicate per
 * kind decides whether a slot row is listed, and one point function gives the place the views
 * centre on. The list builder and the row lookup run the same predicates over the same tables in
 * the same kind order, so position i means the same difference in both. They read the marks as
 * they stand, so the matching has to be done first.
 */
#include "compare/diff_lists.h"

#include <type_traits>

#include "compare/match_rules.h"
#include "geometry/geometry.h"
#include "model/growth.h"
#include "text/mtext_codes.h"

namespace selvane {

TAcadPoint LineDiffPoint(const TLineRow& row) {
    return TAcadPoint{(row.st.x + row.ed.x) / 2, (row.st.y + row.ed.y) / 2, row.st.z};
}

TAcadPoint CircleDiffPoint(const TCircleRow& row) {
    // Three half pi points straight down: centre (10, 10) with radius 4 gives (10, 6).
    return PolarPoint(row.center, kThreeHalfPi, row.hankei);
}

TAcadPoint ArcDiffPoint(const TArcRow& row) {
    // The row holds degrees and PolarPoint takes radians, so a start of 90 goes in as about
    // 1.5708.
    const double start = static_cast<double>(row.st * kDegToRad);
    return PolarPoint(row.center, start, row.hankei);
}

TAcadPoint TextDiffPoint(const TTextRow& row) {
    return TextReferencePoint(row);
}

std::string DiffPlainText(const TDiffAry& d, std::string_view lineBreak) {
    return d.mtext ? MTextPlainText(d.mes, lineBreak) : d.mes;
}

std::string DiffName(const TDiffAry& d) {
    const char* kind = d.typ >= 0 && d.typ < 4 ? kKindNames[d.typ] : "?";
    // Widened before the 1 is added, so the largest idx cannot overflow; idx 2 reads as 3.
    return std::string(kind) + ' ' + std::to_string(static_cast<long long>(d.idx) + 1);
}

namespace {

// Paper space (67 = 1) and retired rows (-1) are not drawn in the compared
// views; only model-space rows are listed, whatever their kind.
template <class Row>
bool ListedInModel(const Row& row) {
    return !row.checked && row.code67 == 0;
}

}  // namespace

bool IsListedLine(const TLineRow& row) {
    return ListedInModel(row);
}

bool IsListedCircle(const TCircleRow& row) {
    return ListedInModel(row);
}

bool IsListedArc(const TArcRow& row) {
    return ListedInModel(row);
}

// A negative color stands for a layer that is off; only texts are tested for it.
bool IsListedText(const TTextRow& row) {
    // An invisible attribute is neither compared nor drawn in the compared
    // views; listing it would point at nothing. (Whether it got a mark
    // depends on how far the inner loops reached.)
    return ListedInModel(row) && row.color >= 0 && !IsInvisibleText(row);
}

namespace {

template <class Row, class IsDiff, class PointOf>
void AddKind(const std::vector<Row>& rows, int16 kind, std::vector<TDiffAry>& diffs, IsDiff isDiff,
             PointOf pointOf) {
    // Counts listed rows only, so idx is not a slot row: if just rows 1 and 4 pass, they get idx 0
    // and 1.
    int32 k = 0;
    for (const Row& row : rows) {
        if (!isDiff(row)) continue;
        TDiffAry& d = AppendRow(diffs);
        d.typ = kind;
        d.idx = k++;
        d.pt = pointOf(row);
        if constexpr (std::is_same_v<Row, TTextRow>) {
            d.mes = row.str;
            d.mtext = row.mtflag;
        }
    }
}

template <class Row, class IsDiff>
void AddRows(const std::vector<Row>& rows, IsDiff isDiff, std::vector<std::size_t>& out) {
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (isDiff(rows[r])) out.push_back(r);
}

}  // namespace

void BuildDiffList(const DrawingSlot& slot, std::vector<TDiffAry>& diffs) {
    EmptyTable(diffs);
    ReserveRows(diffs);
    AddKind(slot.Lines, kLineKind, diffs, IsListedLine, LineDiffPoint);
    AddKind(slot.Circles, kCircleKind, diffs, IsListedCircle, CircleDiffPoint);
    AddKind(slot.Arcs, kArcKind, diffs, IsListedArc, ArcDiffPoint);
    AddKind(slot.Texts, kTextKind, diffs, IsListedText, TextDiffPoint);
    TrimTable(diffs);
}

// Row numbers start again at 0 for each kind, so an entry needs the typ at the same list position
// to name its table. A mark changed since the list was built would shift the positions.
std::vector<std::size_t> DiffRows(const DrawingSlot& slot) {
    std::vector<std::size_t> rows;
    AddRows(slot.Lines, IsListedLine, rows);
    AddRows(slot.Circles, IsListedCircle, rows);
    AddRows(slot.Arcs, IsListedArc, rows);
    AddRows(slot.Texts, IsListedText, rows);
    return rows;
}

void BuildDiffLists(CompareSlots& slots) {
    BuildDiffList(slots.Drawing1, slots.Drawing1Diffs);
    BuildDiffList(slots.Drawing2, slots.Drawing2Diffs);
}

std::size_t KindCounts::Base(int kind) const {
    std::size_t base = 0;
    // With counts 3, 1, 0, 2, kind 3 starts at 4; a kind of 4 or more gives the total 6, a
    // negative one 0.
    for (int k = 0; k < kind && k < 4; ++k) base += count[k];
    return base;
}

KindCounts CountKinds(const std::vector<TDiffAry>& diffs) {
    KindCounts c;
    for (const TDiffAry& d : diffs)
        if (d.typ >= 0 && d.typ < 4) ++c.count[d.typ];
    return c;
}

}  // namespace selvane
