#include "dxf/entity_rules.h"

namespace selvane {
namespace {

using namespace rule;

template <class R, std::size_t N>
constexpr std::array<FieldRule<R>, N + 1> With(const std::array<FieldRule<R>, N>& rules,
                                               FieldRule<R> more) {
    std::array<FieldRule<R>, N + 1> all{};
    for (std::size_t i = 0; i < N; ++i) all[i] = rules[i];
    all[N] = more;
    return all;
}

// ---- rules that reach beyond one field -----------------------------------

// LWPOLYLINE: group 10 opens a vertex in the vertex table; 20 and 42 go to it.
void LwVertexX(TLwpBlk& row, int, std::string_view v, RuleContext& c) {
    c.StartLwVertex(row, RealValue(v));
}
void LwVertexY(TLwpBlk&, int, std::string_view v, RuleContext& c) {
    const long double y = RealValue(v);
    if (TLwpVer* vertex = c.CurrentLwVertex()) vertex->code10.y = y;
}
void LwVertexBulge(TLwpBlk&, int, std::string_view v, RuleContext& c) {
    const double bulge = DoubleValue(v);
    if (TLwpVer* vertex = c.CurrentLwVertex()) vertex->code42 = bulge;
}

// INSERT: scale factors x, y, z from 41, 42, 43.
void InsertScale(TInsertBlk& row, int code, std::string_view v, RuleContext&) {
    const long double s = RealValue(v);
    (code == 41 ? row.scale.x : code == 42 ? row.scale.y : row.scale.z) = s;
}

// 3DFACE: 10..13 / 20..23 / 30..33 are corners 1..4; group 13 makes it four.
void FaceCorner(TFaceBlk& row, int code, std::string_view v, RuleContext&) {
    Axis(row.pt[code % 10], code / 10 * 10 - 10) = RealValue(v);
    if (code == 13) row.count = 4;
}

// LEADER: 76 gives the vertex count and starts the vertices; the first three
// are kept, later ones only counted. A group 30 ends each vertex.
void LeaderCount(TLeaderBlk& row, int, std::string_view v, RuleContext& c) {
    row.code76 = Int16Value(v);
    c.LeaderIndex() = 0;
}
void LeaderVertex(TLeaderBlk& row, int code, std::string_view v, RuleContext& c) {
    static constexpr TAcadPoint TLeaderBlk::*kKept[] = {&TLeaderBlk::p1, &TLeaderBlk::p2,
                                                        &TLeaderBlk::p3};
    const long double value = RealValue(v);
    std::int64_t& index = c.LeaderIndex();
    if (index >= 0 && index < 3 && index < row.code76) Axis(row.*kKept[index], code - 10) = value;
    if (code == 30) ++index;
}

// Underlays: scale factors x, y, z from 41, 42, 43.
void FrameScale(TFrameBlk& row, int code, std::string_view v, RuleContext&) {
    const long double s = RealValue(v);
    (code == 41 ? row.scale.x : code == 42 ? row.scale.y : row.scale.z) = s;
}

// Lineweight (370) and true colour (420): kept as written, for comparing
// matched primitives; drawing ignores them.
template <class R>
void WrittenWeight(R& row, int, std::string_view v, RuleContext&) {
    row.written.code370 = Int16Value(v);
}
template <class R>
void WrittenTrueColour(R& row, int, std::string_view v, RuleContext&) {
    std::int64_t value = 0;
    if (!ParseDxfInteger(v, value)) throw BadValue();
    row.written.code420 = static_cast<int32>(value & 0xFFFFFF);
}

// ---- the tables ----------------------------------------------------------

using L = TAcadLineBlk;
constexpr std::array kLine = {
    Text(8, &L::layer),
    Upper(6, &L::ltype),
    Point(10, &L::st),
    Point(11, &L::ed),
    Int(60, &L::code60),
    Int(62, &L::color),
    Int(67, &L::code67),
    Custom<L>(370, WrittenWeight<L>),
    Custom<L>(420, WrittenTrueColour<L>),
};

using C = TCircleBlk;
constexpr std::array kCircle = {
    Text(8, &C::layer),
    Upper(6, &C::ltype),
    Point(10, &C::center),
    Real(40, &C::hankei),
    Int(60, &C::code60),
    Int(62, &C::color),
    Int(67, &C::code67),
    Point(210, &C::code210),
    Custom<C>(370, WrittenWeight<C>),
    Custom<C>(420, WrittenTrueColour<C>),
};

using A = TArcBlk;
constexpr std::array kArc = {
    Text(8, &A::layer),
    Upper(6, &A::ltype),
    Point(10, &A::center),
    Real(40, &A::hankei),
    Real(50, &A::st),
    Real(51, &A::ed),
    Int(60, &A::code60),
    Int(62, &A::color),
    Int(67, &A::code67),
    Point(210, &A::code210),
    Custom<A>(370, WrittenWeight<A>),
    Custom<A>(420, WrittenTrueColour<A>),
};

using P = TLwpBlk;
constexpr std::array kLwPolyline = {
    Text(8, &P::layer),
    Upper(6, &P::ltype),
    Real(38, &P::code38),
    Int(60, &P::code60),
    Int(62, &P::color),
    Int(67, &P::code67),
    Int(70, &P::code70),
    Int(71, &P::code71),
    Int(72, &P::code72),
    Int(73, &P::code73),
    Int(74, &P::code74),
    Point(210, &P::code210),
    Custom<P>(10, LwVertexX),
    Custom<P>(20, LwVertexY),
    Custom<P>(42, LwVertexBulge),
    Custom<P>(370, WrittenWeight<P>),
    Custom<P>(420, WrittenTrueColour<P>),
};

// POLYLINE's own 10/20/30 are a dummy point; its VERTEX entities carry the
// points (vertex mode of the reader).
constexpr std::array kPolyline = {
    Text(8, &P::layer),
    Upper(6, &P::ltype),
    Real(38, &P::code38),
    Int(60, &P::code60),
    Int(62, &P::color),
    Int(67, &P::code67),
    Int(70, &P::code70),
    Int(71, &P::code71),
    Int(72, &P::code72),
    Int(73, &P::code73),
    Int(74, &P::code74),
    Point(210, &P::code210),
    Custom<P>(370, WrittenWeight<P>),
    Custom<P>(420, WrittenTrueColour<P>),
};

// Texts have no linetype: group 6 is ignored. ATTRIB takes its vertical
// alignment from 74, TEXT and MTEXT from 73.
using T = TTextBlk;
constexpr std::array kTextCommon = {
    Text(8, &T::layer),
    Append(1, &T::str),
    Append(3, &T::str),
    Point(10, &T::pt10),
    Point(11, &T::pt11),
    Real(40, &T::code40),
    Real(41, &T::code41),
    Real(44, &T::code44),
    Real(50, &T::code50),
    Int(60, &T::code60),
    Int(62, &T::color),
    Int(67, &T::code67),
    Int(70, &T::code70),
    Int(71, &T::code71),
    Int(72, &T::code72),
    Point(210, &T::code210),
    Custom<T>(370, WrittenWeight<T>),
    Custom<T>(420, WrittenTrueColour<T>),
    Text(7, &T::style),
};
constexpr auto kText = With(kTextCommon, Int(73, &T::code73));
constexpr auto kAttrib = With(kTextCommon, Int(74, &T::code73));

using I = TInsertBlk;
constexpr std::array kInsert = {
    Text(2, &I::name),          Text(8, &I::layer),         Upper(6, &I::ltype),
    Point(10, &I::base),        Custom<I>(41, InsertScale), Custom<I>(42, InsertScale),
    Custom<I>(43, InsertScale), Real(50, &I::rotate),       Int(60, &I::code60),
    Int(62, &I::color),         Int(66, &I::code66),        Int(67, &I::code67),
    Int(70, &I::columns),       Int(71, &I::rows),          Real(44, &I::columnSpacing),
    Real(45, &I::rowSpacing),
};

using F = TFaceBlk;
constexpr std::array kFace = {
    Text(8, &F::layer),
    Upper(6, &F::ltype),
    Custom<F>(10, FaceCorner, true),
    Custom<F>(11, FaceCorner, true),
    Custom<F>(12, FaceCorner, true),
    Custom<F>(13, FaceCorner, true),
    Int(60, &F::code60),
    Int(62, &F::color),
    Int(67, &F::code67),
    Int(70, &F::code70),
    Custom<F>(370, WrittenWeight<F>),
    Custom<F>(420, WrittenTrueColour<F>),
};

using E = TEllipseBlk;
constexpr std::array kEllipse = {
    Text(8, &E::layer),   Upper(6, &E::ltype),     Point(10, &E::center), Point(11, &E::endpoint),
    Real(40, &E::henpei), Real(41, &E::kaisi),     Real(42, &E::owari),   Int(60, &E::code60),
    Int(62, &E::color),   Point(210, &E::code210),
};

// SOLID ignores group 62: its colour always follows the layer.
using S = TSolidBlk;
constexpr std::array kSolid = {
    Text(8, &S::layer), Upper(6, &S::ltype), Point(10, &S::p1),   Point(11, &S::p2),
    Point(12, &S::p3),  Point(13, &S::p4),   Int(60, &S::code60),
};

using D = TLeaderBlk;
constexpr std::array kLeader = {
    Text(8, &D::layer),  Upper(6, &D::ltype),        Real(41, &D::code41),
    Int(60, &D::code60), Custom<D>(76, LeaderCount), Custom<D>(10, LeaderVertex, true),
};

using N = TSplineBlk;
constexpr std::array kSpline = {
    Text(8, &N::layer),
    Upper(6, &N::ltype),
    PointList(10, &N::code10Ary),
    RealList(40, &N::code40Ary),
    RealList(41, &N::code41Ary),
    Int(60, &N::code60),
    Int(70, &N::code70),
    Int(71, &N::code71),
    Int(72, &N::code72),
    Int(73, &N::code73),
    Int(74, &N::code74),
    Custom<N>(370, WrittenWeight<N>),
    Custom<N>(420, WrittenTrueColour<N>),
};

using M = TDimensionBlk;
constexpr std::array kDimension = {
    Text(8, &M::layer),      Upper(6, &M::ltype), Text(2, &M::dimblkName), Point(10, &M::p0),
    Point(11, &M::p1),       Point(12, &M::p2),   Point(13, &M::p3),       Point(14, &M::p4),
    Point(15, &M::P5),       Point(16, &M::P6),   Real(40, &M::code40),    Real(50, &M::code50),
    Real(51, &M::code51),    Int(60, &M::code60), Int(62, &M::color),      Int(70, &M::dimtype),
    Point(210, &M::code210),
};

// POINT: its position; XLINE and RAY: base point and direction (in WCS).
constexpr std::array kPoint = {
    Text(8, &L::layer),
    Upper(6, &L::ltype),
    Point(10, &L::st),
    Int(60, &L::code60),
    Int(62, &L::color),
    Int(67, &L::code67),
    Custom<L>(370, WrittenWeight<L>),
    Custom<L>(420, WrittenTrueColour<L>),
};
constexpr auto kXline = With(kPoint, Point(11, &L::ed));

// TOLERANCE: the frames' text (1), where it stands (10) and its x direction
// (11, kept in pt11 until the text closes).
constexpr std::array kTolerance = {
    Text(8, &T::layer),
    Append(1, &T::str),
    Point(10, &T::pt10),
    Point(11, &T::pt11),
    Int(60, &T::code60),
    Int(62, &T::color),
    Int(67, &T::code67),
    Point(210, &T::code210),
    Custom<T>(370, WrittenWeight<T>),
    Custom<T>(420, WrittenTrueColour<T>),
};

// ATTDEF: the tag (2) is what shows; its default (1) and prompt (3) do not.
// Vertical alignment from 74 as ATTRIB.
constexpr std::array kAttdef = {
    Text(8, &T::layer),
    Text(2, &T::str),
    Point(10, &T::pt10),
    Point(11, &T::pt11),
    Real(40, &T::code40),
    Real(41, &T::code41),
    Real(50, &T::code50),
    Int(60, &T::code60),
    Int(62, &T::color),
    Int(67, &T::code67),
    Int(70, &T::code70),
    Int(72, &T::code72),
    Int(74, &T::code73),
    Point(210, &T::code210),
    Custom<T>(370, WrittenWeight<T>),
    Custom<T>(420, WrittenTrueColour<T>),
    Text(7, &T::style),
};

using G = TFrameBlk;
constexpr std::array kImage = {
    Text(8, &G::layer), Upper(6, &G::ltype),   Point(10, &G::base),     Point(11, &G::u),
    Point(12, &G::v),   Point(13, &G::pixels), PointList(14, &G::clip), Int(60, &G::code60),
    Int(62, &G::color), Int(71, &G::boundary),
};
constexpr std::array kUnderlay = {
    Text(8, &G::layer),        Upper(6, &G::ltype),       Point(10, &G::base),
    PointList(11, &G::clip),   Custom<G>(41, FrameScale), Custom<G>(42, FrameScale),
    Custom<G>(43, FrameScale), Real(50, &G::rotate),      Int(60, &G::code60),
    Int(62, &G::color),        Point(210, &G::code210),
};

// ACAD_TABLE: its block (2) placed at its insertion point (10); the block
// holds the table's lines and texts where they stand.
constexpr std::array kTable = {
    Text(2, &I::name),   Text(8, &I::layer), Upper(6, &I::ltype), Point(10, &I::base),
    Int(60, &I::code60), Int(62, &I::color), Int(67, &I::code67),
};

constexpr RuleIndex kLineIndex = IndexOf(kLine);
constexpr RuleIndex kCircleIndex = IndexOf(kCircle);
constexpr RuleIndex kArcIndex = IndexOf(kArc);
constexpr RuleIndex kLwPolylineIndex = IndexOf(kLwPolyline);
constexpr RuleIndex kPolylineIndex = IndexOf(kPolyline);
constexpr RuleIndex kTextIndex = IndexOf(kText);
constexpr RuleIndex kAttribIndex = IndexOf(kAttrib);
constexpr RuleIndex kInsertIndex = IndexOf(kInsert);
constexpr RuleIndex kFaceIndex = IndexOf(kFace);
constexpr RuleIndex kEllipseIndex = IndexOf(kEllipse);
constexpr RuleIndex kSolidIndex = IndexOf(kSolid);
constexpr RuleIndex kLeaderIndex = IndexOf(kLeader);
constexpr RuleIndex kSplineIndex = IndexOf(kSpline);
constexpr RuleIndex kDimensionIndex = IndexOf(kDimension);
constexpr RuleIndex kPointIndex = IndexOf(kPoint);
constexpr RuleIndex kXlineIndex = IndexOf(kXline);
constexpr RuleIndex kToleranceIndex = IndexOf(kTolerance);
constexpr RuleIndex kAttdefIndex = IndexOf(kAttdef);
constexpr RuleIndex kImageIndex = IndexOf(kImage);
constexpr RuleIndex kUnderlayIndex = IndexOf(kUnderlay);
constexpr RuleIndex kTableIndex = IndexOf(kTable);

}  // namespace

KindRules<TAcadLineBlk> LineRules() {
    return {kLine.data(), &kLineIndex};
}
KindRules<TCircleBlk> CircleRules() {
    return {kCircle.data(), &kCircleIndex};
}
KindRules<TArcBlk> ArcRules() {
    return {kArc.data(), &kArcIndex};
}
KindRules<TLwpBlk> LwPolylineRules() {
    return {kLwPolyline.data(), &kLwPolylineIndex};
}
KindRules<TLwpBlk> PolylineRules() {
    return {kPolyline.data(), &kPolylineIndex};
}
KindRules<TTextBlk> TextRules() {
    return {kText.data(), &kTextIndex};
}
KindRules<TTextBlk> AttribRules() {
    return {kAttrib.data(), &kAttribIndex};
}
KindRules<TInsertBlk> InsertRules() {
    return {kInsert.data(), &kInsertIndex};
}
KindRules<TFaceBlk> FaceRules() {
    return {kFace.data(), &kFaceIndex};
}
KindRules<TEllipseBlk> EllipseRules() {
    return {kEllipse.data(), &kEllipseIndex};
}
KindRules<TSolidBlk> SolidRules() {
    return {kSolid.data(), &kSolidIndex};
}
KindRules<TLeaderBlk> LeaderRules() {
    return {kLeader.data(), &kLeaderIndex};
}
KindRules<TSplineBlk> SplineRules() {
    return {kSpline.data(), &kSplineIndex};
}
KindRules<TDimensionBlk> DimensionRules() {
    return {kDimension.data(), &kDimensionIndex};
}
KindRules<TAcadLineBlk> PointRules() {
    return {kPoint.data(), &kPointIndex};
}
KindRules<TAcadLineBlk> XlineRules() {
    return {kXline.data(), &kXlineIndex};
}
KindRules<TTextBlk> ToleranceRules() {
    return {kTolerance.data(), &kToleranceIndex};
}
KindRules<TTextBlk> AttdefRules() {
    return {kAttdef.data(), &kAttdefIndex};
}
KindRules<TFrameBlk> ImageRules() {
    return {kImage.data(), &kImageIndex};
}
KindRules<TFrameBlk> UnderlayRules() {
    return {kUnderlay.data(), &kUnderlayIndex};
}
KindRules<TInsertBlk> TableRules() {
    return {kTable.data(), &kTableIndex};
}

}  // namespace selvane
