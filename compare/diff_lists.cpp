#include "compare/diff_lists.h"

#include <type_traits>

#include "compare/match_rules.h"
#include "geometry/geometry.h"
#include "model/growth.h"

namespace selvane {

TAcadPoint LineDiffPoint(const TAcadLineBlk& row) {
    return TAcadPoint{(row.st.x + row.ed.x) / 2, (row.st.y + row.ed.y) / 2, row.st.z};
}

TAcadPoint CircleDiffPoint(const TCircleBlk& row) {
    return PolarPoint(row.center, kThreeHalfPi, row.hankei);
}

TAcadPoint ArcDiffPoint(const TArcBlk& row) {
    const double start = static_cast<double>(row.st * kDegToRad);
    return PolarPoint(row.center, start, row.hankei);
}

TAcadPoint TextDiffPoint(const TTextBlk& row) {
    return TextReferencePoint(row);
}

namespace {

template <class Row, class IsDiff, class PointOf>
void AddKind(const std::vector<Row>& rows, int16 kind, std::vector<TDiffAry>& diffs, IsDiff isDiff,
             PointOf pointOf) {
    int32 k = 0;
    for (const Row& row : rows) {
        if (!isDiff(row)) continue;
        TDiffAry& d = AppendRow(diffs);
        d.typ = kind;
        d.idx = k++;
        d.pt = pointOf(row);
        if constexpr (std::is_same_v<Row, TTextBlk>) d.mes = row.str;
    }
}

}  // namespace

void BuildDiffList(const DrawingSlot& slot, std::vector<TDiffAry>& diffs) {
    EmptyTable(diffs);
    ReserveRows(diffs);
    AddKind(
        slot.Lines, kLineKind, diffs, [](const TAcadLineBlk& r) { return !r.checked; },
        LineDiffPoint);
    AddKind(
        slot.Circles, kCircleKind, diffs,
        [](const TCircleBlk& r) { return !r.checked && r.code67 == 0; }, CircleDiffPoint);
    AddKind(
        slot.Arcs, kArcKind, diffs, [](const TArcBlk& r) { return !r.checked && r.code67 == 0; },
        ArcDiffPoint);
    AddKind(
        slot.Texts, kTextKind, diffs,
        [](const TTextBlk& r) {
            // An invisible attribute is neither compared nor drawn in the
            // compared views; listing it would point at nothing. (Whether it
            // got a mark depends on how far the inner loops reached.)
            return !r.checked && r.code67 == 0 && r.color >= 0 && !IsInvisibleText(r);
        },
        TextDiffPoint);
    TrimTable(diffs);
}

void BuildDiffLists(CompareSlots& slots) {
    BuildDiffList(slots.Drawing1, slots.Drawing1Diffs);
    BuildDiffList(slots.Drawing2, slots.Drawing2Diffs);
}

std::size_t KindCounts::Base(int kind) const {
    std::size_t base = 0;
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
