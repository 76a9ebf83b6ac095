#include "normalise/deep_blocks.h"

#include <cmath>
#include <type_traits>
#include <vector>

#include "geometry/geometry.h"
#include "model/layers.h"
#include "normalise/blocks.h"
#include "normalise/growth.h"
#include "normalise/left_out.h"
#include "normalise/name_index.h"

namespace selvane {
namespace {

// A placement composed over several levels: rotation and scale of every
// level in one 2 x 2 matrix, z scaled on its own.
struct Affine {
    long double xx = 1, xy = 0, yx = 0, yy = 1, zz = 1;
    TAcadPoint t;

    // Where `ref` puts a point of `block`: relative to the block's base,
    // scaled, turned counter-clockwise, moved to the insertion point.
    static Affine Of(const TBlockBlk& block, const TInsertBlk& ref) {
        const long double a = static_cast<double>(ref.rotate * kDegToRad);
        const long double c = std::cos(a);
        const long double s = std::sin(a);
        Affine m;
        m.xx = c * ref.scale.x;
        m.xy = -s * ref.scale.y;
        m.yx = s * ref.scale.x;
        m.yy = c * ref.scale.y;
        m.zz = ref.scale.z;
        m.t = ref.base - m.Linear(block.base);
        return m;
    }
    TAcadPoint Linear(const TAcadPoint& p) const {
        return {xx * p.x + xy * p.y, yx * p.x + yy * p.y, zz * p.z};
    }
    TAcadPoint operator()(const TAcadPoint& p) const { return Linear(p) + t; }
    // This placement after `inner`.
    Affine Then(const Affine& inner) const {
        Affine m;
        m.xx = xx * inner.xx + xy * inner.yx;
        m.xy = xx * inner.xy + xy * inner.yy;
        m.yx = yx * inner.xx + yy * inner.yx;
        m.yy = yx * inner.xy + yy * inner.yy;
        m.zz = zz * inner.zz;
        m.t = (*this)(inner.t);
        return m;
    }
};

bool Inherits(const std::string& layer, int16 color) {
    return layer == "0" || color == 0;
}

// What the content of one placed block takes from its references: layer,
// linetype and colour where it inherits, paper space and extrusion always;
// angles add up level by level and sizes multiply, as one level does.
struct Placed {
    std::size_t block = 0;
    Affine place;
    TInsertBlk from;
    long double rotate = 0;
    long double size = 1;
    std::size_t next = 0;  // the next reference of the block to follow
};

struct Indexes {
    explicit Indexes(const DrawingModel& m)
        : blocks(m.BlockTable, [](const TBlockBlk& r) -> const std::string& { return r.name; }),
          lines(m.BlockLines, [](const TAcadLineBlk& r) -> const std::string& { return r.bname; }),
          circles(m.BlockCircles,
                  [](const TCircleBlk& r) -> const std::string& { return r.bname; }),
          arcs(m.BlockArcs, [](const TArcBlk& r) -> const std::string& { return r.bname; }),
          texts(m.BlockTexts, [](const TTextBlk& r) -> const std::string& { return r.bname; }),
          dimensions(m.ModelDimensions,
                     [](const TDimensionBlk& d) -> const std::string& { return d.dimblkName; }) {}
    NameIndex blocks, lines, circles, arcs, texts, dimensions;

    PrimitiveCounts Of(const std::string& name) const {
        return {lines.Rows(name).size(), circles.Rows(name).size(), arcs.Rows(name).size(),
                texts.Rows(name).size()};
    }
};

// The rows of `blockInserts` whose block the nested expansion placed.
template <class Visit>
void ForEachPlacedRow(const DrawingModel& m, const std::vector<TInsertBlk>& blockInserts,
                      const Indexes& ix, Visit visit) {
    std::size_t b = 0;
    for (const TInsertBlk& row : blockInserts) {
        if (!NestedExpanded(m, ix.dimensions, row) || !ix.blocks.First(row.name, b)) continue;
        if (m.BlockTable[b].code60 != 0) continue;
        visit(row, b);
    }
}

// Whether `ref` inside a placed block is followed: shown, naming a shown
// block. Sets `block` to its BlockTable row. Every reference here is composed
// with the placement of the block it was read in, so the dimension rule for
// references read in anonymous blocks does not apply.
bool Followed(const DrawingModel& m, const Indexes& ix, const TInsertBlk& ref, std::size_t& block) {
    return ref.code60 == 0 && ix.blocks.First(ref.name, block) && m.BlockTable[block].code60 == 0;
}

TInsertBlk ComposedReference(DrawingModel& m, const TInsertBlk& nested, const TInsertBlk& outer) {
    TInsertBlk out = nested;
    out.code67 = outer.code67;
    out.code210 = outer.code210;
    if (Inherits(out.layer, out.color)) {
        out.ltype = outer.ltype;
        out.layer = outer.layer;
        out.color = LayerColor(m.LayerTable, outer.layer);
    }
    return out;
}

// Walks every deeper placement depth first, without recursion (a chain of
// thousands of blocks must not exhaust the stack): calls place(frame) for
// each, after the cycle guard has cut references to blocks on the way out.
// With `anonymousOnly` only references to anonymous blocks are followed (the
// parts of one drawn object, such as a table's cells), and only below rows
// composed with a model reference or read in dimension graphics; for each
// other one notFollowed(placement it lies in) is called.
// A const model is only counted: its placements do not take layers and
// colours from their references.
template <class Model, class Place, class NotFollowed>
DeepNesting WalkDeepNesting(Model& m, const std::vector<TInsertBlk>& blockInserts,
                            const Indexes& ix, bool anonymousOnly, Place place,
                            NotFollowed notFollowed) {
    DeepNesting result;
    std::vector<char> onPath(m.BlockTable.size(), 0);
    std::vector<Placed> path;
    ForEachPlacedRow(m, blockInserts, ix, [&](const TInsertBlk& row, std::size_t b) {
        if (anonymousOnly && !row.composed && !ix.dimensions.Contains(row.dimBlkName)) {
            // Placed as it was read, not composed with anything: nothing
            // below it is followed.
            Placed at;
            at.from = row;
            std::size_t c = 0;
            for (const TInsertBlk& nested : m.BlockTable[b].InsertAry) {
                if (Followed(m, ix, nested, c)) notFollowed(at);
            }
            return;
        }
        // The block holding the row is on the way out too.
        std::size_t holder = 0;
        const bool held = ix.blocks.First(row.dimBlkName, holder);
        if (held) onPath[holder] = 1;
        Placed first;
        first.block = b;
        first.place = Affine::Of(m.BlockTable[b], row);
        first.from = row;
        first.rotate = row.rotate;
        first.size = std::fabs(row.scale.x);
        path.push_back(std::move(first));
        onPath[b] = 1;
        while (!path.empty()) {
            Placed& top = path.back();
            const std::vector<TInsertBlk>& refs = m.BlockTable[top.block].InsertAry;
            if (top.next >= refs.size()) {
                onPath[top.block] = 0;
                path.pop_back();
                continue;
            }
            const TInsertBlk& nested = refs[top.next++];
            std::size_t c = 0;
            if (!Followed(m, ix, nested, c)) continue;
            if (anonymousOnly && !nested.name.starts_with('*')) {
                notFollowed(top);
                continue;
            }
            if (onPath[c] != 0) {
                if (result.cyclesCut++ == 0) result.firstCycleBlock = nested.name;
                continue;
            }
            Placed inner;
            inner.block = c;
            inner.place = top.place.Then(Affine::Of(m.BlockTable[c], nested));
            if constexpr (std::is_const_v<Model>) {
                inner.from = nested;
                inner.from.code67 = top.from.code67;
            } else {
                inner.from = ComposedReference(m, nested, top.from);
            }
            inner.rotate = top.rotate + nested.rotate;
            inner.size = top.size * std::fabs(nested.scale.x);
            place(inner);
            onPath[c] = 1;
            path.push_back(std::move(inner));
        }
        if (held) onPath[holder] = 0;
    });
    return result;
}

int16 InheritedColor(DrawingModel& m, const TInsertBlk& from) {
    return LayerColor(m.LayerTable, from.layer);
}

template <class Row>
void TakeFrom(DrawingModel& m, Row& row, const TInsertBlk& from) {
    row.code67 = from.code67;
    row.code210 = from.code210;
    if (!Inherits(row.layer, row.color)) return;
    if constexpr (requires { row.ltype; }) row.ltype = from.ltype;
    row.layer = from.layer;
    row.color = InheritedColor(m, from);
}

// Appends the block's lines, circles, arcs and texts as `p` places them.
void PlaceContent(DrawingModel& m, const Indexes& ix, const Placed& p) {
    const std::string& name = m.BlockTable[p.block].name;
    for (std::uint32_t i : ix.lines.Rows(name)) {
        TAcadLineBlk& line = m.ModelLines.emplace_back(m.BlockLines[i]);
        line.st = p.place(line.st);
        line.ed = p.place(line.ed);
        TakeFrom(m, line, p.from);
    }
    for (std::uint32_t i : ix.circles.Rows(name)) {
        TCircleBlk& circle = m.ModelCircles.emplace_back(m.BlockCircles[i]);
        circle.center = p.place(circle.center);
        circle.hankei = static_cast<double>(p.size * circle.hankei);
        TakeFrom(m, circle, p.from);
    }
    for (std::uint32_t i : ix.arcs.Rows(name)) {
        TArcBlk& arc = m.ModelArcs.emplace_back(m.BlockArcs[i]);
        arc.center = p.place(arc.center);
        arc.hankei = static_cast<double>(p.size * arc.hankei);
        arc.st = static_cast<double>(arc.st + p.rotate);
        arc.ed = static_cast<double>(arc.ed + p.rotate);
        TakeFrom(m, arc, p.from);
    }
    for (std::uint32_t i : ix.texts.Rows(name)) {
        TTextBlk& text = m.ModelTexts.emplace_back(m.BlockTexts[i]);
        text.pt10 = p.place(text.pt10);
        if (!text.mtflag) text.pt11 = p.place(text.pt11);  // an MTEXT's pt11 is a direction
        text.code40 = static_cast<double>(p.size * text.code40);
        TakeFrom(m, text, p.from);
    }
}

}  // namespace

PrimitiveCounts CountDeepNestingRows(const DrawingModel& model,
                                     const std::vector<TInsertBlk>& blockInserts, KindScope scope) {
    const Indexes ix(model);
    PrimitiveCounts counts;
    std::size_t placements = 0;
    std::size_t bytes = 0;
    const std::size_t rowBytes[] = {sizeof(TAcadLineBlk), sizeof(TCircleBlk), sizeof(TArcBlk),
                                    sizeof(TTextBlk)};
    WalkDeepNesting(
        model, blockInserts, ix, scope == KindScope::Compared,
        [&](const Placed& p) {
            const PrimitiveCounts one = ix.Of(model.BlockTable[p.block].name);
            bytes += one.lines * rowBytes[0] + one.circles * rowBytes[1] + one.arcs * rowBytes[2] +
                     one.texts * rowBytes[3];
            if (++placements > kDeepNestingPlacements || bytes > kDeepNestingBytes)
                throw DeepNestingLimitReached();
            counts += one;
        },
        [](const Placed&) {});
    return counts;
}

DeepNesting ExpandDeepNesting(DrawingModel& model, KindScope scope) {
    // Counted first: a bomb stops here, before any memory goes to it.
    const PrimitiveCounts counts = CountDeepNestingRows(model, model.BlockInserts, scope);
    const Indexes ix(model);
    const AppendingPrimitives growth(model, counts);
    std::int64_t cut = 0;
    const DeepNesting result = WalkDeepNesting(
        model, model.BlockInserts, ix, scope == KindScope::Compared,
        [&](const Placed& p) {
            PlaceContent(model, ix, p);
            CountPlacementLeftOut(model, p.from);
        },
        [&](const Placed& at) {
            if (at.from.code67 == 0) ++cut;
        });
    if (cut > 0) model.notCompared[kNestedTooDeep] += cut;
    return result;
}

}  // namespace selvane
