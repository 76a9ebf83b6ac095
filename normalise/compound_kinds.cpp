/*
 * Breaks hatches, multilines and multileaders down into rows of simpler entity tables, once for
 * the block definitions and once for the model. LowerCompoundKinds bundles the target tables of a
 * set and hands them to LowerSet, which appends to them kind by kind and empties the sources only
 * afterwards. Hatch output keeps the hatch's plane and extrusion, except for ellipses, which are
 * mapped to world coordinates here. Multiline and multileader lines get the default extrusion, so
 * LinesToWorld later leaves their points as they are.
 */
#include "normalise/compound_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "model/common_attributes.h"
#include "model/growth.h"
#include "normalise/curves.h"

namespace selvane {
namespace {

// The entity tables of one set.
struct SetTables {
    std::vector<TAcadLineBlk>& lines;
    std::vector<TArcBlk>& arcs;
    std::vector<TTextBlk>& texts;
    std::vector<TLwpBlk>& polylines;
    std::vector<TLwpVer>& vertices;
    std::vector<TEllipseBlk>& ellipses;
};

// The source must not be a row of t.lines, because emplace_back may move that table's rows while
// the reference is still needed.
template <class S>
void AppendLine(SetTables& t, const S& source, const TAcadPoint& a, const TAcadPoint& b,
                const TAcadPoint& extrusion) {
    TAcadLineBlk& line = t.lines.emplace_back();
    CopyCommonAttributes(source, line);
    line.st = a;
    line.ed = b;
    line.code210 = extrusion;
}

TAcadPoint AtElevation(const TAcadPoint& p, long double z) {
    return {p.x, p.y, z};
}

// A clockwise edge stores its angles mirrored (measured clockwise); the same
// curve counter-clockwise runs from the mirrored end to the mirrored start.
struct Sweep {
    double st;
    double ed;
};
// A clockwise edge stored as 30 to 90 comes back as 270 to 330; with the flag set the angles pass
// through unchanged.
Sweep CounterClockwise(const THatchEdge& edge) {
    if (edge.flag) return {edge.code50, edge.code51};
    return {360 - edge.code51, 360 - edge.code50};
}

void LowerPolylinePath(SetTables& t, const THatchBlk& hatch, const THatchEdge& path) {
    TLwpBlk& polyline = t.polylines.emplace_back();
    CopyCommonAttributes(hatch, polyline);
    // The index of the row just added, counted within this set's table; each vertex below repeats
    // it to name its polyline. Rows must therefore keep their positions while this link is in use.
    polyline.ihand = static_cast<int32>(t.polylines.size() - 1);
    // For a polyline path the flag means closed, while for arc and ellipse edges it means
    // counter-clockwise.
    polyline.code70 = path.flag ? 1 : 0;
    polyline.code38 = static_cast<double>(hatch.code10.z);
    polyline.code210 = hatch.code210;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        TLwpVer& vertex = t.vertices.emplace_back();
        vertex.ihand = polyline.ihand;
        vertex.code10 = AtElevation(path.points[i], hatch.code10.z);
        // The bulge list may be shorter than the point list; a missing bulge is 0, a straight
        // segment.
        vertex.code42 = i < path.bulges.size() ? path.bulges[i] : 0;
    }
}

void LowerEdge(SetTables& t, const THatchBlk& hatch, const THatchEdge& edge) {
    const long double z = hatch.code10.z;
    const TAcadPoint& N = hatch.code210;
    const std::vector<TAcadPoint>& p = edge.points;
    switch (edge.type) {
        case HatchEdgeType::Polyline:
            LowerPolylinePath(t, hatch, edge);
            return;
        case HatchEdgeType::Line:
        case HatchEdgeType::Spline:  // its control polygon, as SPLINE gives
            // Writing i + 1 < size instead of i < size - 1 keeps an empty list from wrapping
            // around. Three points give two lines.
            for (std::size_t i = 0; i + 1 < p.size(); ++i) {
                AppendLine(t, hatch, AtElevation(p[i], z), AtElevation(p[i + 1], z), N);
            }
            return;
        case HatchEdgeType::Arc: {
            if (p.empty()) return;
            TArcBlk& arc = t.arcs.emplace_back();
            CopyCommonAttributes(hatch, arc);
            arc.center = AtElevation(p[0], z);
            arc.hankei = edge.code40;
            const Sweep s = CounterClockwise(edge);
            arc.st = s.st;
            arc.ed = s.ed;
            arc.code210 = N;
            return;
        }
        case HatchEdgeType::Ellipse: {
            if (p.size() < 2) return;
            // ELLIPSE rows are in world coordinates with their normal.
            TEllipseBlk& ellipse = t.ellipses.emplace_back();
            CopyCommonAttributes(hatch, ellipse);
            ellipse.center = OcsToWcs(AtElevation(p[0], z), N);
            // The second point is the major axis end relative to the centre, so it takes z 0;
            // adding the elevation would tilt and lengthen the axis.
            ellipse.endpoint = OcsToWcs(AtElevation(p[1], 0), N);
            ellipse.henpei = edge.code40;
            const Sweep s = CounterClockwise(edge);
            double ed = s.ed;
            // TraceEllipse draws nothing unless the end exceeds the start. 300 to 30 becomes 300
            // to 390, and equal angles become a full turn.
            if (ed <= s.st) ed += 360;
            ellipse.kaisi = static_cast<double>(s.st * kDegToRad);
            ellipse.owari = static_cast<double>(ed * kDegToRad);
            ellipse.code210 = N;
            return;
        }
    }
}

void LowerHatches(SetTables& t, const std::vector<THatchBlk>& hatches) {
    for (const THatchBlk& hatch : hatches) {
        for (const THatchEdge& edge : hatch.edges) LowerEdge(t, hatch, edge);
    }
}

// Element e at vertex v lies along the vertex's miter, at the offset the
// vertex's parameters give (no style lookup needed).
void LowerMLines(SetTables& t, const std::vector<TMLineBlk>& mlines) {
    for (const TMLineBlk& m : mlines) {
        // Also guards the division below against zero and the cast against a negative count.
        if (m.code73 <= 0) continue;
        const auto elements = static_cast<std::size_t>(m.code73);
        // Only vertices with a position, a miter and a full group of offsets count, which keeps
        // every index in the lambda in range: 10 offsets for 4 elements allow 2 vertices.
        const std::size_t n =
            std::min({m.vertices.size(), m.miters.size(), m.offsets.size() / elements});
        // With two vertices the closing line would only retrace the first one.
        const bool closed = (m.code71 & 2) != 0 && n > 2;
        auto at = [&](std::size_t v, std::size_t e) {
            // Offsets are grouped by vertex: with 3 elements, element 1 of vertex 2 is at index 7.
            const long double d = m.offsets[v * elements + e];
            const TAcadPoint& o = m.vertices[v];
            const TAcadPoint& u = m.miters[v];
            return TAcadPoint{o.x + u.x * d, o.y + u.y * d, o.z + u.z * d};
        };
        for (std::size_t e = 0; e < elements; ++e) {
            for (std::size_t v = 0; v + 1 < n; ++v) {
                AppendLine(t, m, at(v, e), at(v + 1, e), kDefaultExtrusion);
            }
            if (closed) AppendLine(t, m, at(n - 1, e), at(0, e), kDefaultExtrusion);
        }
    }
}

void LowerMLeaders(SetTables& t, const std::vector<TMLeaderBlk>& leaders) {
    for (const TMLeaderBlk& m : leaders) {
        if (m.code170 != 0) {  // 0: invisible leader lines
            for (const std::vector<TAcadPoint>& path : m.paths) {
                for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                    AppendLine(t, m, path[i], path[i + 1], kDefaultExtrusion);
                }
            }
        }
        // The leader lines are already appended, so a leader without text still keeps them.
        if (m.str.empty()) continue;
        TTextBlk& text = t.texts.emplace_back();
        CopyCommonAttributes(m, text);
        text.mtflag = true;
        text.str = m.str;
        text.pt10 = text.pt11 = m.textAt;
        text.code40 = m.textHeight;
        text.code41 = 1;
        text.code44 = 1;
        text.code71 = m.attachment;
        text.code210 = kDefaultExtrusion;
        const TAcadPoint& d = m.textDir;
        // A zero direction gives no angle, so the row keeps its initial rotation; (0, 1) gives 90
        // degrees.
        if (d.x != 0 || d.y != 0) {
            text.code50 = static_cast<double>(std::atan2(d.y, d.x) * kRadToDeg);
        }
    }
}

// The tables are passed by value, but the struct holds references, so the rows land in the model
// itself.
void LowerSet(SetTables t, std::vector<THatchBlk>& hatches, std::vector<TMLineBlk>& mlines,
              std::vector<TMLeaderBlk>& leaders) {
    LowerHatches(t, hatches);
    LowerMLines(t, mlines);
    LowerMLeaders(t, leaders);
    EmptyTable(hatches);
    EmptyTable(mlines);
    EmptyTable(leaders);
}

}  // namespace

void LowerCompoundKinds(DrawingModel& m) {
    if (!m.BlockHatches.empty() || !m.BlockMLines.empty() || !m.BlockMLeaders.empty()) {
        LowerSet({m.BlockLines, m.BlockArcs, m.BlockTexts, m.BlockLwPolylines, m.BlockLwVertices,
                  m.BlockEllipses},
                 m.BlockHatches, m.BlockMLines, m.BlockMLeaders);
    }
    if (!m.ModelHatches.empty() || !m.ModelMLines.empty() || !m.ModelMLeaders.empty()) {
        LowerSet({m.ModelLines, m.ModelArcs, m.ModelTexts, m.ModelLwPolylines, m.ModelLwVertices,
                  m.ModelEllipses},
                 m.ModelHatches, m.ModelMLines, m.ModelMLeaders);
    }
}

}  // namespace selvane
