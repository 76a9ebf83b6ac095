// Which group codes of each entity kind fill which record field.
//
// Each kind has a constexpr table of {group code, field, value kind}; one loop
// (ApplyFieldRule) applies any of them. Point rules cover x, y and z
// (10/20/30), list rules append (SPLINE knots), and the few rules that touch
// more than the record (LWPOLYLINE vertices, LEADER vertices, 3DFACE corners)
// call a function with the reader's context.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/number_parse.h"
#include "dxf/text_encoding.h"
#include "model/coverage.h"
#include "model/records.h"
#include "text/ascii_upper.h"

namespace selvane {

// Every entity kind the reader reads, one row each, in the order an open kind
// takes a pair when several are open: its record, its model table, its table
// inside block definitions (nullptr: not read there) and its rule tables (a
// type whose Of(row) gives them). The enum, its count, the reader's traits
// and its dispatch are made from this list; kEntityNames below says which
// group-0 names start each kind.
#define SELVANE_ENTITY_KINDS(X)                                                                    \
    X(Line, TAcadLineBlk, &DrawingModel::ModelLines, &DrawingModel::BlockLines,                    \
      FixedRules<LineRules>)                                                                       \
    X(Circle, TCircleBlk, &DrawingModel::ModelCircles, &DrawingModel::BlockCircles,                \
      FixedRules<CircleRules>)                                                                     \
    X(Arc, TArcBlk, &DrawingModel::ModelArcs, &DrawingModel::BlockArcs, FixedRules<ArcRules>)      \
    X(LwPolyline, TLwpBlk, &DrawingModel::ModelLwPolylines, &DrawingModel::BlockLwPolylines,       \
      FixedRules<LwPolylineRules>)                                                                 \
    X(Polyline, TLwpBlk, &DrawingModel::ModelLwPolylines, &DrawingModel::BlockLwPolylines,         \
      FixedRules<PolylineRules>)                                                                   \
    /* TEXT, MTEXT and ATTRIB share a table; ATTRIB has its own rules. */                          \
    X(Text, TTextBlk, &DrawingModel::ModelTexts, &DrawingModel::BlockTexts, TextOrAttribRules)     \
    /* Inside a block an INSERT goes to that block's InsertAry. */                                 \
    X(Insert, TInsertBlk, &DrawingModel::ModelInserts, nullptr, FixedRules<InsertRules>)           \
    X(Face, TFaceBlk, &DrawingModel::ModelFaces, &DrawingModel::BlockFaces, FixedRules<FaceRules>) \
    X(Ellipse, TEllipseBlk, &DrawingModel::ModelEllipses, &DrawingModel::BlockEllipses,            \
      FixedRules<EllipseRules>)                                                                    \
    X(Solid, TSolidBlk, &DrawingModel::ModelSolids, &DrawingModel::BlockSolids,                    \
      FixedRules<SolidRules>)                                                                      \
    X(Leader, TLeaderBlk, &DrawingModel::ModelLeaders, &DrawingModel::BlockLeaders,                \
      FixedRules<LeaderRules>)                                                                     \
    X(Spline, TSplineBlk, &DrawingModel::ModelSplines, &DrawingModel::BlockSplines,                \
      FixedRules<SplineRules>)                                                                     \
    X(Dimension, TDimensionBlk, &DrawingModel::ModelDimensions, &DrawingModel::BlockDimensions,    \
      FixedRules<DimensionRules>)                                                                  \
    /* Read only when every visible kind is (KindScope::All): */                                   \
    /* HATCH: its boundary paths */                                                                \
    X(Hatch, THatchBlk, &DrawingModel::ModelHatches, &DrawingModel::BlockHatches,                  \
      FixedRules<HatchRules>)                                                                      \
    /* MLINE: each element's segments */                                                           \
    X(MLine, TMLineBlk, &DrawingModel::ModelMLines, &DrawingModel::BlockMLines,                    \
      FixedRules<MLineRules>)                                                                      \
    /* MULTILEADER: its leader lines and its text */                                               \
    X(MLeader, TMLeaderBlk, &DrawingModel::ModelMLeaders, &DrawingModel::BlockMLeaders,            \
      FixedRules<MLeaderRules>)                                                                    \
    /* POINT: a line row drawn as a mark */                                                        \
    X(Point, TAcadLineBlk, &DrawingModel::ModelLines, &DrawingModel::BlockLines,                   \
      FixedRules<PointRules>)                                                                      \
    /* XLINE and RAY: a line row from the base along the unit direction */                         \
    X(Xline, TAcadLineBlk, &DrawingModel::ModelLines, &DrawingModel::BlockLines,                   \
      FixedRules<XlineRules>)                                                                      \
    /* TOLERANCE: a text of its frames */                                                          \
    X(Tolerance, TTextBlk, &DrawingModel::ModelTexts, &DrawingModel::BlockTexts,                   \
      FixedRules<ToleranceRules>)                                                                  \
    /* ATTDEF outside blocks: a text of its tag; inside a block it is the */                       \
    /* template of its references' ATTRIBs and not drawn */                                        \
    X(Attdef, TTextBlk, &DrawingModel::ModelTexts, nullptr, FixedRules<AttdefRules>)               \
    /* IMAGE, WIPEOUT and the underlays: read into one row of the reader, */                       \
    /* they leave it as the lines of their frame (no table of their own) */                        \
    X(Frame, TFrameBlk, nullptr, &DrawingModel::BlockLines, ImageOrUnderlayRules)                  \
    /* ACAD_TABLE: a reference to its anonymous block; like INSERT inside a block */               \
    X(Table, TInsertBlk, &DrawingModel::ModelInserts, nullptr, FixedRules<TableRules>)

enum class EntityKind : std::uint8_t {
#define SELVANE_KIND_NAME(KIND, ...) KIND,
    SELVANE_ENTITY_KINDS(SELVANE_KIND_NAME)
#undef SELVANE_KIND_NAME
};
#define SELVANE_ONE_KIND(...) +1
inline constexpr int kEntityKindCount = 0 SELVANE_ENTITY_KINDS(SELVANE_ONE_KIND);
#undef SELVANE_ONE_KIND

struct EntityName {
    std::string_view name;
    EntityKind kind;
    KindScope scope = KindScope::Compared;  // the narrowest scope that reads it
};

// The group-0 names that start an entity; names are case-sensitive.
inline constexpr EntityName kEntityNames[] = {
    {"LINE", EntityKind::Line},
    {"CIRCLE", EntityKind::Circle},
    {"ARC", EntityKind::Arc},
    {"LWPOLYLINE", EntityKind::LwPolyline},
    {"POLYLINE", EntityKind::Polyline},
    {"TEXT", EntityKind::Text},
    {"ATTRIB", EntityKind::Text},
    {"MTEXT", EntityKind::Text},
    {"INSERT", EntityKind::Insert},
    {"3DFACE", EntityKind::Face},
    {"ELLIPSE", EntityKind::Ellipse},
    {"SOLID", EntityKind::Solid},
    {"LEADER", EntityKind::Leader},
    {"SPLINE", EntityKind::Spline},
    {"DIMENSION", EntityKind::Dimension},
    {"HATCH", EntityKind::Hatch, KindScope::All},
    {"MLINE", EntityKind::MLine, KindScope::All},
    {"MULTILEADER", EntityKind::MLeader, KindScope::All},
    {"POINT", EntityKind::Point, KindScope::All},
    {"XLINE", EntityKind::Xline, KindScope::All},
    {"RAY", EntityKind::Xline, KindScope::All},
    {"TRACE", EntityKind::Solid, KindScope::All},
    {"TOLERANCE", EntityKind::Tolerance, KindScope::All},
    {"ATTDEF", EntityKind::Attdef, KindScope::All},
    {"IMAGE", EntityKind::Frame, KindScope::All},
    {"WIPEOUT", EntityKind::Frame, KindScope::All},
    {"PDFUNDERLAY", EntityKind::Frame, KindScope::All},
    {"DGNUNDERLAY", EntityKind::Frame, KindScope::All},
    {"DWFUNDERLAY", EntityKind::Frame, KindScope::All},
    {"ACAD_TABLE", EntityKind::Table, KindScope::All},
};

// A kind that no name starts would never be read.
constexpr bool EveryKindHasAName() {
    for (int k = 0; k < kEntityKindCount; ++k) {
        bool named = false;
        for (const EntityName& e : kEntityNames) named = named || static_cast<int>(e.kind) == k;
        if (!named) return false;
    }
    return true;
}
static_assert(EveryKindHasAName(), "every entity kind needs a row in kEntityNames");

// Whether the reader reads a kind in the given scope. The only answer to
// that question: what it does not find is counted as left out.
inline std::optional<EntityKind> FindEntityKind(std::string_view name,
                                                KindScope scope = KindScope::Compared) {
    for (const EntityName& e : kEntityNames) {
        if (e.name != name) continue;
        if (e.scope == KindScope::All && scope != KindScope::All) return std::nullopt;
        return e.kind;
    }
    return std::nullopt;
}

// Where the reading of an entity with nested lists stands: the groups of a
// HATCH, MLINE or MULTILEADER mean different things in different parts.
struct CompoundReading {
    enum class Part : std::uint8_t {
        Head,          // before the first boundary path / context data
        PolylinePath,  // HATCH polyline path
        EdgePath,      // HATCH edge path, before or inside an edge
        Tail,          // HATCH after the paths (pattern, seeds)
        Context,       // MULTILEADER context data
        Leader,        // MULTILEADER LEADER{ ... }
        LeaderLine,    // MULTILEADER LEADER_LINE{ ... }
    };
    Part part = Part::Head;
    // HATCH edge path: the last edge is being read (a known edge type).
    bool inEdge = false;
    // MLINE: the next 41 is the first of its element's parameters.
    bool firstParameter = false;
    // MULTILEADER: the leader's last point and dogleg, and where its lines
    // start in the path list.
    std::size_t leaderFirstPath = 0;
    bool hasLanding = false;
    bool hasDogleg = false;
    TAcadPoint landing;
    TAcadPoint dogleg;
    double doglegLength = 0;
};

// Group-0 names inside ENTITIES or a block that are no graphic entity of
// their own: parts of a read entity, the block's end, attribute definitions
// (their placed ATTRIBs are what shows) and paper-space viewport frames.
// Any other unread name is a visible kind left out.
inline constexpr std::string_view kNotGraphic[] = {
    "VIEWPORT", "SEQEND", "VERTEX", "ENDBLK", "ATTDEF", "BLOCK", "ENDSEC", "EOF", "SECTION",
};

inline bool IsGraphicKind(std::string_view name) {
    if (name.empty()) return false;
    for (std::string_view n : kNotGraphic) {
        if (n == name) return false;
    }
    return true;
}

// A value that does not parse as the number its group needs.
class BadValue : public std::runtime_error {
  public:
    BadValue() : std::runtime_error("bad DXF value") {}
};

// What rules need from the reader beyond the record.
class RuleContext {
  public:
    virtual void Text(std::string_view raw, std::string& out) = 0;
    virtual void AppendText(std::string_view raw, std::string& out) = 0;
    // LWPOLYLINE: a new vertex at group 10, then its y and bulge.
    virtual void StartLwVertex(TLwpBlk& polyline, long double x) = 0;
    virtual TLwpVer* CurrentLwVertex() = 0;
    // LEADER: index of the vertex being read, -1 before group 76.
    virtual std::int64_t& LeaderIndex() = 0;
    // HATCH, MLINE, MULTILEADER: where in their nested lists the reading is.
    virtual CompoundReading& Compound() = 0;

  protected:
    ~RuleContext() = default;
};

enum class ValueKind : std::uint8_t {
    Text,
    UpperText,
    AppendText,
    Int16,
    Real,
    Point,
    RealList,
    PointList,
    Custom
};

template <class R>
using CustomRule = void (*)(R& row, int code, std::string_view value, RuleContext& context);

template <class R>
struct FieldRule {
    std::int16_t code = 0;
    ValueKind kind = ValueKind::Text;
    std::string R::*text = nullptr;
    int16 R::*int16Field = nullptr;
    double R::*real = nullptr;
    TAcadPoint R::*point = nullptr;  // code, code + 10, code + 20: x, y, z
    std::vector<double> R::*realList = nullptr;
    std::vector<TAcadPoint> R::*pointList = nullptr;  // code appends, +10/+20 set y/z
    CustomRule<R> custom = nullptr;
    bool customPoint = false;  // the custom rule also takes code + 10, + 20
};

namespace rule {

template <class R>
constexpr FieldRule<R> Text(int code, std::string R::*field) {
    FieldRule<R> r;
    r.code = static_cast<std::int16_t>(code);
    r.kind = ValueKind::Text;
    r.text = field;
    return r;
}
// Stored upper-cased (linetype names).
template <class R>
constexpr FieldRule<R> Upper(int code, std::string R::*field) {
    FieldRule<R> r = Text(code, field);
    r.kind = ValueKind::UpperText;
    return r;
}
// Appended in file order (text content chunks).
template <class R>
constexpr FieldRule<R> Append(int code, std::string R::*field) {
    FieldRule<R> r = Text(code, field);
    r.kind = ValueKind::AppendText;
    return r;
}
template <class R>
constexpr FieldRule<R> Int(int code, int16 R::*field) {
    FieldRule<R> r;
    r.code = static_cast<std::int16_t>(code);
    r.kind = ValueKind::Int16;
    r.int16Field = field;
    return r;
}
template <class R>
constexpr FieldRule<R> Real(int code, double R::*field) {
    FieldRule<R> r;
    r.code = static_cast<std::int16_t>(code);
    r.kind = ValueKind::Real;
    r.real = field;
    return r;
}
template <class R>
constexpr FieldRule<R> Point(int code, TAcadPoint R::*field) {
    FieldRule<R> r;
    r.code = static_cast<std::int16_t>(code);
    r.kind = ValueKind::Point;
    r.point = field;
    return r;
}
template <class R>
constexpr FieldRule<R> RealList(int code, std::vector<double> R::*field) {
    FieldRule<R> r;
    r.code = static_cast<std::int16_t>(code);
    r.kind = ValueKind::RealList;
    r.realList = field;
    return r;
}
template <class R>
constexpr FieldRule<R> PointList(int code, std::vector<TAcadPoint> R::*field) {
    FieldRule<R> r;
    r.code = static_cast<std::int16_t>(code);
    r.kind = ValueKind::PointList;
    r.pointList = field;
    return r;
}
template <class R>
constexpr FieldRule<R> Custom(int code, CustomRule<R> apply, bool point = false) {
    FieldRule<R> r;
    r.code = static_cast<std::int16_t>(code);
    r.kind = ValueKind::Custom;
    r.custom = apply;
    r.customPoint = point;
    return r;
}

// Group code -> rule number + 1 (0: no rule). Every code the tables use is
// below 512 (MULTILEADER marks its nested parts with 300..305); a code
// claimed twice does not compile.
inline constexpr int kRuleCodes = 512;
using RuleIndex = std::array<std::uint8_t, kRuleCodes>;

template <class R, std::size_t N>
constexpr RuleIndex IndexOf(const std::array<FieldRule<R>, N>& rules) {
    static_assert(N < 255);
    RuleIndex index{};
    auto claim = [&index](int code, std::size_t rule) {
        if (code < 0 || code >= kRuleCodes || index[static_cast<std::size_t>(code)] != 0) {
            throw "group code out of range or claimed twice";
        }
        index[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(rule + 1);
    };
    for (std::size_t i = 0; i < N; ++i) {
        const FieldRule<R>& r = rules[i];
        claim(r.code, i);
        if (r.kind == ValueKind::Point || r.kind == ValueKind::PointList || r.customPoint) {
            claim(r.code + 10, i);
            claim(r.code + 20, i);
        }
    }
    return index;
}

}  // namespace rule

// Values of the number groups; each throws BadValue when the text is not one.
// int16 groups take -32768..65535: writers put unsigned 16-bit flags there,
// and those keep their bits. Anything wider does not fit the group.
inline int16 Int16Value(std::string_view text) {
    std::int64_t v = 0;
    if (!ParseDxfInteger(text, v) || v < -32768 || v > 65535) throw BadValue();
    return static_cast<int16>(static_cast<std::uint16_t>(v));
}
inline long double RealValue(std::string_view text) {
    long double v = 0;
    if (!ParseDxfReal(text, v)) throw BadValue();
    return v;
}
// Scalar fields are doubles: the value is rounded to one and must fit.
inline double DoubleValue(std::string_view text) {
    const long double v = RealValue(text);
    if (v > 1.7976931348623157e308L || v < -1.7976931348623157e308L) throw BadValue();
    return static_cast<double>(v);
}
// 0 -> x, 10 -> y, 20 -> z (the offset of a group from the point's x group).
inline long double& Axis(TAcadPoint& p, int offset) {
    return offset == 0 ? p.x : offset == 10 ? p.y : p.z;
}

// Reads the value as its rule needs and stores it; throws BadValue.
template <class R>
void ApplyFieldRule(const FieldRule<R>& rule, int code, std::string_view value, R& row,
                    RuleContext& context) {
    switch (rule.kind) {
        case ValueKind::Text:
            context.Text(value, row.*rule.text);
            return;
        case ValueKind::UpperText:
            context.Text(value, row.*rule.text);
            AsciiUpper(row.*rule.text);
            return;
        case ValueKind::AppendText:
            context.AppendText(value, row.*rule.text);
            return;
        case ValueKind::Int16:
            row.*rule.int16Field = Int16Value(value);
            return;
        case ValueKind::Real:
            row.*rule.real = DoubleValue(value);
            return;
        case ValueKind::Point:
            Axis(row.*rule.point, code - rule.code) = RealValue(value);
            return;
        case ValueKind::RealList:
            (row.*rule.realList).push_back(DoubleValue(value));
            return;
        case ValueKind::PointList: {
            const long double v = RealValue(value);
            std::vector<TAcadPoint>& list = row.*rule.pointList;
            if (code == rule.code) {
                list.push_back(TAcadPoint{v, 0, 0});
            } else if (!list.empty()) {  // y or z before any x: nowhere to go
                Axis(list.back(), code - rule.code) = v;
            }
            return;
        }
        case ValueKind::Custom:
            rule.custom(row, code, value, context);
            return;
    }
}

// The rules of one kind with their index, for the reader's dispatch.
template <class R>
struct KindRules {
    const FieldRule<R>* rules;
    const rule::RuleIndex* index;

    const FieldRule<R>* Find(int code) const {
        if (code < 0 || code >= rule::kRuleCodes) return nullptr;
        const std::uint8_t i = (*index)[static_cast<std::size_t>(code)];
        return i == 0 ? nullptr : &rules[i - 1];
    }
};

// The rule tables, one per kind (TEXT and MTEXT share one, ATTRIB reads its
// vertical alignment from group 74 instead of 73).
KindRules<TAcadLineBlk> LineRules();
KindRules<TCircleBlk> CircleRules();
KindRules<TArcBlk> ArcRules();
KindRules<TLwpBlk> LwPolylineRules();
KindRules<TLwpBlk> PolylineRules();
KindRules<TTextBlk> TextRules();
KindRules<TTextBlk> AttribRules();
KindRules<TInsertBlk> InsertRules();
KindRules<TFaceBlk> FaceRules();
KindRules<TEllipseBlk> EllipseRules();
KindRules<TSolidBlk> SolidRules();
KindRules<TLeaderBlk> LeaderRules();
KindRules<TSplineBlk> SplineRules();
KindRules<TDimensionBlk> DimensionRules();
KindRules<THatchBlk> HatchRules();
KindRules<TMLineBlk> MLineRules();
KindRules<TMLeaderBlk> MLeaderRules();
KindRules<TAcadLineBlk> PointRules();
KindRules<TAcadLineBlk> XlineRules();
KindRules<TTextBlk> ToleranceRules();
KindRules<TTextBlk> AttdefRules();
KindRules<TFrameBlk> ImageRules();
KindRules<TFrameBlk> UnderlayRules();
KindRules<TInsertBlk> TableRules();

}  // namespace selvane
