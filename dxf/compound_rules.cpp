// Rules of the kinds whose groups repeat in nested lists (HATCH boundary
// paths, MLINE vertices and elements, MULTILEADER context data): one custom
// rule per kind follows where the reading stands (CompoundReading) and keeps
// only what the outlines need.
#include <cstdint>

#include "dxf/entity_rules.h"

namespace selvane {
namespace {

using namespace rule;
using Part = CompoundReading::Part;

// 90-99 hold 32-bit integers; only their low bits matter here.
std::int64_t WideValue(std::string_view text) {
    std::int64_t v = 0;
    // A flag that does not parse is an error, not a 0, which would pass for a path of edges.
    if (!ParseDxfInteger(text, v)) throw BadValue();
    return v;
}

// A point group of a list: x appends a point, y and z set the last one.
void ListAxis(std::vector<TAcadPoint>& list, int offset, long double v) {
    // The offset is the group code less the code of x: 0 for x, 10 for y, 20 for z. A y or z that
    // comes before any x has no point to go to and is dropped.
    if (offset == 0) {
        list.push_back(TAcadPoint{v, 0, 0});
    } else if (!list.empty()) {
        Axis(list.back(), offset) = v;
    }
}

// ---- HATCH ----------------------------------------------------------------

// 92 flag bit 2: a polyline path; otherwise a path of edges.
constexpr std::int64_t kPolylinePath = 2;

// Null outside an edge path or while no known edge is open. The pointer holds only until the next
// emplace_back on row.edges, so it is fetched anew for each pair.
THatchEdge* CurrentEdge(THatchBlk& row, const CompoundReading& r) {
    return r.part == Part::EdgePath && r.inEdge && !row.edges.empty() ? &row.edges.back() : nullptr;
}

// The same code means different things by position, so the part decides: Head until the first 92,
// then PolylinePath or EdgePath as each 92 says, and Tail from 75 on. Tail is final, and a later
// 92 does not reopen the paths.
void HatchPair(THatchBlk& row, int code, std::string_view v, RuleContext& c) {
    CompoundReading& r = c.Compound();
    switch (code) {
        case 92:
            if (r.part == Part::Tail) return;
            r.inEdge = false;
            // A flag of 3 has the bit (3 & 2 = 2) and starts a polyline path; a flag of 1 does not
            // and starts a path of edges.
            if ((WideValue(v) & kPolylinePath) != 0) {
                // The whole polyline is one entry, made before the part changes; the PolylinePath
                // branch below relies on it when it takes back() without a test.
                row.edges.emplace_back().type = HatchEdgeType::Polyline;
                r.part = Part::PolylinePath;
            } else {
                r.part = Part::EdgePath;
            }
            return;
        case 75:  // the hatch style: the paths are over
            r.part = Part::Tail;
            return;
        case 72: {
            const int16 type = Int16Value(v);
            if (r.part != Part::EdgePath) return;  // polyline path: "has bulges"
            // A type outside 1 to 4 adds no edge and clears inEdge, so the values after it are
            // dropped instead of landing in the edge before.
            r.inEdge = type >= 1 && type <= 4;
            if (r.inEdge) row.edges.emplace_back().type = static_cast<HatchEdgeType>(type);
            return;
        }
        default:
            break;
    }
    const long double value = RealValue(v);
    if (r.part == Part::Head) {
        // Before the first path, 10, 20 and 30 are the hatch's own point; the same codes later
        // belong to the paths.
        if (code == 10 || code == 20 || code == 30) Axis(row.code10, code - 10) = value;
        return;
    }
    if (r.part == Part::PolylinePath) {
        THatchEdge& path = row.edges.back();
        // Each x brings a bulge of 0, which keeps bulges as long as points although 42 may be left
        // out. Two vertices with 42 = 1 after the first only give bulges {1, 0}.
        if (code == 10) path.bulges.push_back(0);
        if (code == 10 || code == 20) ListAxis(path.points, code - 10, value);
        if (code == 42 && !path.bulges.empty()) path.bulges.back() = static_cast<double>(value);
        if (code == 73) path.flag = value != 0;
        return;
    }
    THatchEdge* edge = CurrentEdge(row, r);
    if (edge == nullptr) return;
    // In a spline edge 40 is a knot and 73 the rational flag, so both are kept for arcs and
    // ellipses only.
    const bool curve = edge->type == HatchEdgeType::Arc || edge->type == HatchEdgeType::Ellipse;
    switch (code) {
        case 10:
        case 20:
            ListAxis(edge->points, code - 10, value);
            return;
        case 11:  // line end, ellipse axis; a spline's fit points are not kept
        case 21:
            // Offsets count from 11 here, so 11 appends a second point: a line ends up with
            // {start, end}, an ellipse with {centre, axis end}.
            if (edge->type != HatchEdgeType::Spline) ListAxis(edge->points, code - 11, value);
            return;
        case 40:
            if (curve) edge->code40 = static_cast<double>(value);
            return;
        case 50:
            edge->code50 = static_cast<double>(value);
            return;
        case 51:
            edge->code51 = static_cast<double>(value);
            return;
        case 73:
            if (curve) edge->flag = value != 0;
            return;
        default:
            return;
    }
}

using H = THatchBlk;
// The entries marked true are point groups, whose y and z codes HatchPair handles as well. 10 is
// Custom and not Point because its target changes with the part.
constexpr std::array kHatch = {
    Text(8, &H::layer),
    Upper(6, &H::ltype),
    Int(60, &H::code60),
    Int(62, &H::color),
    Point(210, &H::code210),
    Custom<H>(10, HatchPair, true),
    Custom<H>(11, HatchPair, true),
    Custom<H>(40, HatchPair),
    Custom<H>(42, HatchPair),
    Custom<H>(50, HatchPair),
    Custom<H>(51, HatchPair),
    Custom<H>(72, HatchPair),
    Custom<H>(73, HatchPair),
    Custom<H>(75, HatchPair),
    Custom<H>(92, HatchPair),
};

// ---- MLINE ----------------------------------------------------------------

void MLineVertex(TMLineBlk& row, int code, std::string_view v, RuleContext&) {
    ListAxis(row.vertices, code - 11, RealValue(v));
}
void MLineMiter(TMLineBlk& row, int code, std::string_view v, RuleContext&) {
    // Kept apart from the vertices, in file order, so a miter is matched to its vertex by index.
    ListAxis(row.miters, code - 13, RealValue(v));
}
// 74 starts the parameters of one element at one vertex; the first is the
// element's offset along the miter, the rest are breaks (not drawn).
void MLineParameters(TMLineBlk&, int, std::string_view v, RuleContext& c) {
    (void)Int16Value(v);
    // The count itself is only checked for being a number; what matters is that the next 41 is the
    // first of a new element.
    c.Compound().firstParameter = true;
}
// Keeps one value per 74: the groups 74, 41 = 0.5, 41 = 0, 74, 41 = -0.5, 41 = 0 leave offsets
// {0.5, -0.5}. The list runs through the elements of one vertex before those of the next, as the
// file does.
void MLineParameter(TMLineBlk& row, int, std::string_view v, RuleContext& c) {
    const double value = DoubleValue(v);
    bool& first = c.Compound().firstParameter;
    if (first) row.offsets.push_back(value);
    first = false;
}

using ML = TMLineBlk;
constexpr std::array kMLine = {
    Text(8, &ML::layer),
    Upper(6, &ML::ltype),
    Int(60, &ML::code60),
    Int(62, &ML::color),
    Int(71, &ML::code71),
    Int(73, &ML::code73),
    Custom<ML>(11, MLineVertex, true),
    Custom<ML>(13, MLineMiter, true),
    Custom<ML>(74, MLineParameters),
    Custom<ML>(41, MLineParameter),
};

// ---- MULTILEADER -----------------------------------------------------------

// The end of a LEADER{ ... }: each of its lines runs on to the leader's last
// point, and the dogleg leaves from there.
void EndLeader(TMLeaderBlk& row, const CompoundReading& r) {
    if (!r.hasLanding) return;
    // Starts at this leader's own first path, so the lines and doglegs of earlier leaders do not
    // get this landing point as well.
    for (std::size_t i = r.leaderFirstPath; i < row.paths.size(); ++i) {
        row.paths[i].push_back(r.landing);
    }
    if (r.hasDogleg && r.doglegLength != 0) {
        const long double d = r.doglegLength;
        const TAcadPoint& a = r.landing;
        const TAcadPoint& u = r.dogleg;
        // Added after the loop, or the dogleg would get the landing point appended too. The
        // direction is used as written, not normalised: from (10, 5) along (1, 0) with length 2
        // the path runs to (12, 5).
        row.paths.push_back({a, TAcadPoint{a.x + u.x * d, a.y + u.y * d, a.z + u.z * d}});
    }
}

// Moves the part through the nesting: Head, Context, Leader, LeaderLine and back out, ending in
// Tail. A marker counts only in the part it can follow and is ignored elsewhere; the text after
// the code is not looked at, except for the 304 that carries the content.
void MLeaderMarker(TMLeaderBlk& row, int code, std::string_view v, RuleContext& c) {
    CompoundReading& r = c.Compound();
    switch (code) {
        case 300:  // CONTEXT_DATA{
            if (r.part == Part::Head) r.part = Part::Context;
            return;
        case 301:
            if (r.part == Part::Context) r.part = Part::Tail;
            return;
        case 302:  // LEADER{
            if (r.part != Part::Context) return;
            r.part = Part::Leader;
            // An index rather than a pointer, because paths grows while the leader is read. The
            // resets below keep one leader's landing and dogleg from showing up in the next.
            r.leaderFirstPath = row.paths.size();
            r.hasLanding = r.hasDogleg = false;
            r.landing = r.dogleg = TAcadPoint{};
            r.doglegLength = 0;
            return;
        case 303:
            if (r.part != Part::Leader) return;
            // The landing waits for the closing marker, when the leader's lines and settings have
            // all been read.
            EndLeader(row, r);
            r.part = Part::Context;
            return;
        case 304:  // the text in the context data, LEADER_LINE{ in a leader
            if (r.part == Part::Context) c.Text(v, row.str);
            // The line above leaves the part alone, so a single 304 is either text or the start of
            // a line. The empty path added here is what LeaderLine's back() relies on.
            if (r.part == Part::Leader) {
                row.paths.emplace_back();
                r.part = Part::LeaderLine;
            }
            return;
        case 305:
            if (r.part == Part::LeaderLine) r.part = Part::Leader;
            return;
        default:
            return;
    }
}

// Reads the value groups by the part that MLeaderMarker has set: 10 is the landing point in a
// leader but a vertex in a leader line. A code with no meaning in the current part is dropped.
void MLeaderValue(TMLeaderBlk& row, int code, std::string_view v, RuleContext& c) {
    CompoundReading& r = c.Compound();
    // Takes the tens digit as the axis: 11 gives 0, 22 gives 10 and 33 gives 20. For codes of 40
    // and up the result means nothing, which is why each use below tests code < 40 first.
    const int axis = code % 10 == 0 ? code - 10 : code / 10 * 10 - 10;  // 0, 10, 20
    switch (r.part) {
        case Part::Context:
            if (code % 10 == 2 && code < 40) Axis(row.textAt, axis) = RealValue(v);
            if (code % 10 == 3 && code < 40) Axis(row.textDir, axis) = RealValue(v);
            if (code == 41) row.textHeight = DoubleValue(v);
            if (code == 171) row.attachment = Int16Value(v);
            return;
        case Part::Leader:
            if (code % 10 == 0 && code < 40) Axis(r.landing, axis) = RealValue(v);
            if (code % 10 == 1 && code < 40) Axis(r.dogleg, axis) = RealValue(v);
            if (code == 40) r.doglegLength = DoubleValue(v);
            if (code == 290) r.hasLanding = Int16Value(v) != 0;
            if (code == 291) r.hasDogleg = Int16Value(v) != 0;
            return;
        case Part::LeaderLine:
            if (code % 10 == 0 && code < 40) ListAxis(row.paths.back(), axis, RealValue(v));
            return;
        case Part::Tail:
            // Taken only after the context data has closed; a 170 in an earlier part does not
            // reach the row.
            if (code == 170) row.code170 = Int16Value(v);
            return;
        default:
            return;
    }
}

using MD = TMLeaderBlk;
// Value codes and marker codes go to two functions that share the reading state, so a new group
// needs an entry here as well as a case there.
constexpr std::array kMLeader = {
    Text(8, &MD::layer),
    Upper(6, &MD::ltype),
    Int(60, &MD::code60),
    Int(62, &MD::color),
    Custom<MD>(10, MLeaderValue, true),
    Custom<MD>(11, MLeaderValue, true),
    Custom<MD>(12, MLeaderValue, true),
    Custom<MD>(13, MLeaderValue, true),
    Custom<MD>(40, MLeaderValue),
    Custom<MD>(41, MLeaderValue),
    Custom<MD>(170, MLeaderValue),
    Custom<MD>(171, MLeaderValue),
    Custom<MD>(290, MLeaderValue),
    Custom<MD>(291, MLeaderValue),
    Custom<MD>(300, MLeaderMarker),
    Custom<MD>(301, MLeaderMarker),
    Custom<MD>(302, MLeaderMarker),
    Custom<MD>(303, MLeaderMarker),
    Custom<MD>(304, MLeaderMarker),
    Custom<MD>(305, MLeaderMarker),
};

// Each index is worked out at compile time from its own table and must be handed out together with
// that table.
constexpr RuleIndex kHatchIndex = IndexOf(kHatch);
constexpr RuleIndex kMLineIndex = IndexOf(kMLine);
constexpr RuleIndex kMLeaderIndex = IndexOf(kMLeader);

}  // namespace

// The result only points at the table and index above, which live as long as the program, so
// callers may keep it.
KindRules<THatchBlk> HatchRules() {
    return {kHatch.data(), &kHatchIndex};
}
KindRules<TMLineBlk> MLineRules() {
    return {kMLine.data(), &kMLineIndex};
}
KindRules<TMLeaderBlk> MLeaderRules() {
    return {kMLeader.data(), &kMLeaderIndex};
}

}  // namespace selvane
