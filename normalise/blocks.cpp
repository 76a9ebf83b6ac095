/*
 * Turns block references into plain lines, circles, arcs and texts by copying the rows of the
 * named block and placing each copy through the reference's transform. The expansion functions
 * first index the block tables by name, then count the rows to come so that the model tables can
 * be grown once, then copy. ExpandBlockContents also copies dimension graphics untransformed and
 * composes references nested in blocks into BlockInserts, which ExpandNestedInserts then places.
 * The counting functions repeat the same selection tests without changing the model, so a change
 * to what gets copied has to be made in both.
 */
#include "normalise/blocks.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "model/coverage.h"
#include "model/layers.h"
#include "normalise/growth.h"
#include "normalise/left_out.h"
#include "normalise/name_index.h"

namespace selvane {
namespace {

// Shared by the whole process: a limit stays in force for every model until it is set again.
std::size_t nestedExpansionLimit = kNoNestedExpansionLimit;

// The reference's rotation in radians, rounded to a double.
double RotationOf(const TInsertBlk& ref) {
    return static_cast<double>(ref.rotate * kDegToRad);
}

// PlaceInBlock with the sine and cosine worked out once per reference.
struct Placement {
    // The angle is negated because RotatePoint turns the other way from a reference's
    // counter-clockwise rotation.
    Placement(const TAcadPoint& blockBase, const TInsertBlk& ref)
        : base(blockBase), scale(ref.scale), at(ref.base) {
        const long double a = -RotationOf(ref);
        c = std::cos(a);
        s = std::sin(a);
    }
    TAcadPoint operator()(const TAcadPoint& p) const {
        // The order matters: the block's base is removed before scaling, and the insertion point
        // is added after turning. With base (10,0), scale 2, rotation 90 and insertion point
        // (100,50), point (13,0) becomes (3,0), then (6,0), then (0,6), and lands at (100,56).
        return RotatePoint((p - base) * scale, c, s) + at;
    }
    TAcadPoint base;
    TAcadPoint scale;
    TAcadPoint at;
    long double c = 1;
    long double s = 0;
};

// Either condition is enough, and callers then replace both values: a row on layer WALL with
// colour 0 takes the reference's layer as well as a new colour.
bool Inherits(const std::string& layer, int16 color) {
    return layer == "0" || color == 0;
}

// The block-set rows of each kind grouped by their block's name.
struct BlockRows {
    // The indexes yield row numbers in the block tables, so those tables must not be reordered or
    // cut while a BlockRows is in use. Appending to the model tables does not disturb them.
    explicit BlockRows(const DrawingModel& m)
        : blocks(m.BlockTable, [](const TBlockBlk& r) -> const std::string& { return r.name; }),
          lines(m.BlockLines, ByBname<TAcadLineBlk>),
          circles(m.BlockCircles, ByBname<TCircleBlk>),
          arcs(m.BlockArcs, ByBname<TArcBlk>),
          texts(m.BlockTexts, ByBname<TTextBlk>) {}

    template <class Row>
    static const std::string& ByBname(const Row& r) {
        return r.bname;
    }

    NameIndex blocks;
    NameIndex lines;
    NameIndex circles;
    NameIndex arcs;
    NameIndex texts;
};

// Copies one block's primitives for one reference into the model tables.
class ReferenceCopier {
  public:
    // Only the x scale sizes radii and text heights, without its sign: scale (-2,3) turns a radius
    // of 5 into 10, and a circle stays a circle. The reference is held, not copied, so the table
    // it lives in must not grow while the copier works.
    ReferenceCopier(DrawingModel& model, const TBlockBlk& block, const TInsertBlk& ref)
        : model_(model), ref_(ref), place_(block.base, ref), size_(std::fabs(ref.scale.x)) {}

    // Each row is appended first and then changed in place, which leaves the block's own row
    // untouched for the next reference. placeMTextPt11 is the one difference between the two
    // callers: model references pass false, nested references pass true and have an MTEXT's pt11
    // placed like a point.
    void Copy(const BlockRows& rows, bool placeMTextPt11) {
        const std::string& name = ref_.name;
        for (std::uint32_t i : rows.lines.Rows(name)) {
            model_.ModelLines.push_back(model_.BlockLines[i]);
            TAcadLineBlk& line = model_.ModelLines.back();
            line.st = place_(line.st);
            line.ed = place_(line.ed);
            Common(line);
            InheritWithLtype(line);
        }
        for (std::uint32_t i : rows.circles.Rows(name)) {
            model_.ModelCircles.push_back(model_.BlockCircles[i]);
            TCircleBlk& circle = model_.ModelCircles.back();
            circle.center = place_(circle.center);
            circle.hankei = static_cast<double>(size_ * circle.hankei);
            Common(circle);
            InheritWithLtype(circle);
        }
        for (std::uint32_t i : rows.arcs.Rows(name)) {
            model_.ModelArcs.push_back(model_.BlockArcs[i]);
            TArcBlk& arc = model_.ModelArcs.back();
            arc.center = place_(arc.center);
            arc.hankei = static_cast<double>(size_ * arc.hankei);
            // A mirroring scale does not change the angles; only the
            // rotation is added.
            arc.st = arc.st + ref_.rotate;
            // The sums are not brought back into 0..360: an arc from 300 to 350 under a rotation
            // of 90 becomes 390 to 440.
            arc.ed = arc.ed + ref_.rotate;
            Common(arc);
            InheritWithLtype(arc);
        }
        for (std::uint32_t i : rows.texts.Rows(name)) {
            model_.ModelTexts.push_back(model_.BlockTexts[i]);
            TTextBlk& text = model_.ModelTexts.back();
            text.pt10 = place_(text.pt10);
            // An MTEXT's pt11 is a direction, not a position.
            if (placeMTextPt11 || !text.mtflag) text.pt11 = place_(text.pt11);
            text.code40 = static_cast<double>(size_ * text.code40);
            // The text keeps its own rotation.
            Common(text);
            // Written out here instead of calling InheritWithLtype because a text keeps its own
            // line type.
            if (Inherits(text.layer, text.color)) {
                text.layer = ref_.layer;
                text.color = InheritedColor();
            }
        }
    }

  private:
    // Applies to every placed row, whether or not it inherits: space flag and extrusion direction
    // come from the reference, never from the row in the block.
    template <class Row>
    void Common(Row& row) {
        row.code67 = ref_.code67;
        row.code210 = ref_.code210;
        row.written.topLayer = TopLayer();
    }

    // Looked up once per reference, for comparing placed rows' layers.
    int16 TopLayer() {
        // An empty topLayer means the reference was not composed with an outer one, so its own
        // layer is the top one. The separate flag lets any lookup result be cached, -1 included.
        if (!topKnown_) {
            top_ = static_cast<int16>(
                LayerIndex(model_.LayerTable, ref_.topLayer.empty() ? ref_.layer : ref_.topLayer));
            topKnown_ = true;
        }
        return top_;
    }
    int16 top_ = -1;
    bool topKnown_ = false;

    template <class Row>
    void InheritWithLtype(Row& row) {
        // A row with its own layer and a non-zero colour keeps its line type too; the three values
        // are replaced together or not at all.
        if (!Inherits(row.layer, row.color)) return;
        row.ltype = ref_.ltype;
        row.layer = ref_.layer;
        row.color = InheritedColor();
    }

    // Looked up on first need only: the lookup adds a missing layer.
    int16 InheritedColor() {
        // The colour is that of the reference's layer; the reference's own colour is not
        // consulted. The cached value serves one reference only, since a new copier is made for
        // each.
        if (!colorKnown_) {
            color_ = LayerColor(model_.LayerTable, ref_.layer);
            colorKnown_ = true;
        }
        return color_;
    }

    DrawingModel& model_;
    const TInsertBlk& ref_;
    Placement place_;
    long double size_;
    bool colorKnown_ = false;
    int16 color_ = 0;
};

// Must count exactly the tables ReferenceCopier::Copy appends to, one row for one row, because
// both the table growth and the nested expansion limit rely on it.
void AddBlock(PrimitiveCounts& c, const BlockRows& rows, const std::string& name) {
    c.lines += rows.lines.Rows(name).size();
    c.circles += rows.circles.Rows(name).size();
    c.arcs += rows.arcs.Rows(name).size();
    c.texts += rows.texts.Rows(name).size();
}

// Everything ExpandBlockContents looks rows up in.
struct ContentIndexes {
    explicit ContentIndexes(const DrawingModel& m)
        : rows(m),
          solids(m.BlockSolids, [](const TSolidBlk& s) -> const std::string& { return s.bname; }),
          dimensions(m.ModelDimensions,
                     [](const TDimensionBlk& d) -> const std::string& { return d.dimblkName; }),
          inserts(m.ModelInserts,
                  [](const TInsertBlk& r) -> const std::string& { return r.name; }) {}
    BlockRows rows;
    NameIndex solids;
    NameIndex dimensions;
    NameIndex inserts;  // model references by block name
};

// Calls visit(block, outer, nested) for every reference that ExpandBlockContents
// adds to BlockInserts, in order: outer is the model reference it is composed
// with, or null for a reference passed on as it is.
template <class Visit>
void ForEachNestedReference(const DrawingModel& m, const NameIndex& inserts, Visit visit) {
    // Cleared once for the whole table: once any block was referenced from
    // the model, only anonymous blocks pass their nested references on as
    // they are.
    bool referenced = false;
    // Table order decides the result. Take A, B and C, each with nested references, where only B
    // is referenced from the model, twice: A's are passed on as they are, B's are visited twice
    // with an outer reference, and C's are dropped because the flag is already set. An anonymous
    // block that is referenced gets both treatments.
    for (const TBlockBlk& block : m.BlockTable) {
        // A hidden block, or one without nested references, is skipped before the flag can be set,
        // so references to it do not affect later blocks.
        if (block.code60 != 0 || block.InsertAry.empty()) continue;
        for (std::uint32_t r : inserts.Rows(block.name)) {
            referenced = true;
            for (const TInsertBlk& nested : block.InsertAry) {
                visit(block, &m.ModelInserts[r], nested);
            }
        }
        if (block.name.starts_with('*') || !referenced) {
            for (const TInsertBlk& nested : block.InsertAry) visit(block, nullptr, nested);
        }
    }
}

PrimitiveCounts CountModelInserts(const DrawingModel& m, const BlockRows& rows) {
    PrimitiveCounts counts;
    for (const TInsertBlk& ref : m.ModelInserts) {
        if (ref.code60 == 0 && rows.blocks.Contains(ref.name)) AddBlock(counts, rows, ref.name);
    }
    return counts;
}

// Whether BlockTable row b holds graphics of a dimension. Only the first row
// of a name counts: the rows are found by their block name, so each further
// definition of the same name would copy all of them again (a small file of
// thousands of same-named blocks would make millions of lines).
bool DimensionBlock(const DrawingModel& m, const ContentIndexes& ix, std::size_t b) {
    // When the first row of a name is hidden, no later row of that name takes its place, and the
    // graphics are not copied.
    const TBlockBlk& block = m.BlockTable[b];
    std::size_t first = 0;
    return block.code60 == 0 && ix.dimensions.Contains(block.name) &&
           ix.rows.blocks.First(block.name, first) && first == b;
}

PrimitiveCounts CountDimensionGraphics(const DrawingModel& m, const ContentIndexes& ix) {
    PrimitiveCounts counts;
    for (std::size_t b = 0; b < m.BlockTable.size(); ++b) {
        if (!DimensionBlock(m, ix, b)) continue;
        const TBlockBlk& block = m.BlockTable[b];
        // Three lines for each solid, as CopyDimensionBlock draws it: 4 lines and 2 solids give
        // 10. Circles are missing because they are not copied.
        counts.lines +=
            ix.rows.lines.Rows(block.name).size() + 3 * ix.solids.Rows(block.name).size();
        counts.arcs += ix.rows.arcs.Rows(block.name).size();
        counts.texts += ix.rows.texts.Rows(block.name).size();
    }
    return counts;
}

// composed stands in for ref.composed when the reference is still the raw row in its block
// definition, which is counted before ExpandBlockContents would set that flag on its copy.
PrimitiveCounts CountNested(const DrawingModel& m, const BlockRows& rows,
                            const NameIndex& dimensions, const TInsertBlk& ref,
                            bool composed = false) {
    PrimitiveCounts counts;
    if ((composed || NestedExpanded(m, dimensions, ref)) && rows.blocks.Contains(ref.name)) {
        AddBlock(counts, rows, ref.name);
    }
    return counts;
}

// Dimension graphics go to the model as they are; circles are left out and
// solids are drawn as their first three edges.
void CopyDimensionBlock(DrawingModel& m, const ContentIndexes& ix, const std::string& name) {
    for (std::uint32_t i : ix.rows.lines.Rows(name)) m.ModelLines.push_back(m.BlockLines[i]);
    for (std::uint32_t i : ix.rows.arcs.Rows(name)) m.ModelArcs.push_back(m.BlockArcs[i]);
    for (std::uint32_t i : ix.solids.Rows(name)) {
        const TSolidBlk& solid = m.BlockSolids[i];
        // The first corner is repeated at the end so that the loop closes the triangle: p1 to p2,
        // p2 to p3, p3 to p1.
        const TAcadPoint* corners[] = {&solid.p1, &solid.p2, &solid.p3, &solid.p1};
        for (int k = 0; k < 3; ++k) {
            // Not CopyCommonAttributes: these edges are drawn whatever the
            // solid's visibility (60).
            TAcadLineBlk& line = m.ModelLines.emplace_back();
            line.bname = solid.bname;
            line.layer = solid.layer;
            line.color = solid.color;
            line.ltype = solid.ltype;
            line.st = *corners[k];
            line.ed = *corners[k + 1];
        }
    }
    for (std::uint32_t i : ix.rows.texts.Rows(name)) m.ModelTexts.push_back(m.BlockTexts[i]);
}

}  // namespace

bool NestedExpanded(const DrawingModel& m, const NameIndex& dimensions, const TInsertBlk& ref) {
    // The tests run from the most permissive. With a single dimension naming *D7, an uncomposed
    // reference read in *D5 is refused, while one read in an ordinary block, or one already
    // composed, is accepted.
    return ref.composed || !ref.dimBlkName.starts_with('*') || m.ModelDimensions.empty() ||
           dimensions.Contains(ref.dimBlkName);
}

// Hidden dimensions count too, as they do in DimensionBlock, so both agree on which blocks hold
// dimension graphics.
std::unordered_set<std::string> DimensionGraphicsBlocks(const DrawingModel& model) {
    std::unordered_set<std::string> names;
    for (const TDimensionBlk& d : model.ModelDimensions) names.insert(d.dimblkName);
    return names;
}

TAcadPoint PlaceInBlock(const TAcadPoint& p, const TBlockBlk& block, const TInsertBlk& ref) {
    return Placement(block.base, ref)(p);
}

void ExpandModelInserts(DrawingModel& model) {
    // Indexes and counts are made before the first row is appended. A reference whose block is
    // unknown is passed over in both the count and the loop.
    const BlockRows rows(model);
    const AppendingPrimitives growth(model, CountModelInserts(model, rows));
    std::size_t b = 0;
    for (const TInsertBlk& ref : model.ModelInserts) {
        if (ref.code60 != 0 || !rows.blocks.First(ref.name, b)) continue;
        ReferenceCopier(model, model.BlockTable[b], ref).Copy(rows, false);
        CountPlacementLeftOut(model, ref);
    }
}

void ExpandBlockContents(DrawingModel& model) {
    const ContentIndexes ix(model);
    // Dimension graphics and nested references touch different tables, so
    // the two can run one after the other.
    {
        // The inner scope ends this growth before ExpandNestedInserts starts its own on the same
        // tables.
        const AppendingPrimitives growth(model, CountDimensionGraphics(model, ix));
        for (std::size_t b = 0; b < model.BlockTable.size(); ++b) {
            if (!DimensionBlock(model, ix, b)) continue;
            CopyDimensionBlock(model, ix, model.BlockTable[b].name);
            CountCopyLeftOut(model, model.BlockTable[b].name);
        }
    }
    // A visible dimension whose block is not in the table has no graphics to copy, so it is
    // tallied as not compared instead of vanishing silently.
    for (const TDimensionBlk& d : model.ModelDimensions)
        if (d.code60 == 0 && !ix.rows.blocks.Contains(d.dimblkName) &&
            LayerVisible(model.LayerTable, d.layer))
            ++model.notCompared[kDimensionWithoutBlock];

    ForEachNestedReference(
        model, ix.inserts,
        [&](const TBlockBlk& block, const TInsertBlk* ref, const TInsertBlk& nested) {
            TInsertBlk& out = model.BlockInserts.emplace_back(nested);
            if (ref == nullptr) {
                // Passed on as it is, inheriting from the block itself.
                if (Inherits(out.layer, out.color)) {
                    // Layer and colour are settled now because ReferenceCopier later hands the
                    // reference's layer down to the rows it places; a reference left on layer 0
                    // would pass on that layer instead of the block's.
                    out.ltype = block.ltype;
                    out.layer = block.layer;
                    out.color = LayerColor(model.LayerTable, block.layer);
                }
                return;
            }
            // Without this flag NestedExpanded could refuse a reference read in an anonymous block
            // that no dimension names.
            out.composed = true;
            out.code67 = ref->code67;
            out.code210 = ref->code210;
            out.topLayer = ref->topLayer.empty() ? ref->layer : ref->topLayer;
            if (Inherits(out.layer, out.color)) {
                out.ltype = ref->ltype;
                out.layer = ref->layer;
                out.color = LayerColor(model.LayerTable, ref->layer);
            }
            // Rotations add and scales multiply, so one placement does the work of two. An outer
            // reference at (100,0) with scale 2 and rotation 90, and a nested one at (5,0) with
            // scale 3 and rotation 30, give scale 6, rotation 120 and position (100,10).
            out.rotate = nested.rotate + ref->rotate;
            out.scale = nested.scale * ref->scale;
            // The outer block's base point is not subtracted here.
            out.base = RotatePoint(nested.base * ref->scale, -RotationOf(*ref)) + ref->base;
        });
    // Runs last because it goes through the whole of BlockInserts, both the rows added above and
    // those held before.
    ExpandNestedInserts(model);
}

// BlockInserts is left as it is, so a second call would append the same copies again.
void ExpandNestedInserts(DrawingModel& model) {
    const BlockRows rows(model);
    const NameIndex dimensions(
        model.ModelDimensions,
        [](const TDimensionBlk& d) -> const std::string& { return d.dimblkName; });
    PrimitiveCounts counts;
    for (const TInsertBlk& ref : model.BlockInserts)
        counts += CountNested(model, rows, dimensions, ref);
    const AppendingPrimitives growth(model, counts);
    const std::size_t limit = nestedExpansionLimit;
    std::size_t placed = 0;
    std::size_t b = 0;
    for (const TInsertBlk& ref : model.BlockInserts) {
        if (!NestedExpanded(model, dimensions, ref) || !rows.blocks.First(ref.name, b)) continue;
        if (limit != kNoNestedExpansionLimit) {
            PrimitiveCounts one;
            AddBlock(one, rows, ref.name);
            const std::size_t add = one.lines + one.circles + one.arcs + one.texts;
            // placed never exceeds limit, so the subtraction cannot wrap around. With limit 100
            // and 90 rows placed, a block of 15 rows throws before any of them is copied; a block
            // of 10 still fits.
            if (add > limit - placed) throw NestedExpansionLimitReached();
            placed += add;
        }
        ReferenceCopier(model, model.BlockTable[b], ref).Copy(rows, true);
        CountPlacementLeftOut(model, ref);
    }
}

std::vector<TInsertBlk> NestedReferenceRows(const DrawingModel& model) {
    std::vector<TInsertBlk> rows = model.BlockInserts;
    const NameIndex inserts(model.ModelInserts,
                            [](const TInsertBlk& r) -> const std::string& { return r.name; });
    // Shares its walk with ExpandBlockContents, so the rows come in the same order and number.
    ForEachNestedReference(model, inserts,
                           [&](const TBlockBlk&, const TInsertBlk* ref, const TInsertBlk& nested) {
                               TInsertBlk& out = rows.emplace_back(nested);
                               if (ref == nullptr) return;
                               out.composed = true;
                               out.code67 = ref->code67;
                           });
    return rows;
}

void SetNestedExpansionLimit(std::size_t rows) {
    nestedExpansionLimit = rows;
}

std::size_t NestedExpansionLimit() {
    return nestedExpansionLimit;
}

// The two counts can simply be added: the second is taken from block rows, references and
// dimensions, not from the primitives the first expansion appends.
PrimitiveCounts CountBlockExpansion(const DrawingModel& model) {
    PrimitiveCounts counts = CountModelInsertExpansion(model);
    counts += CountBlockContentExpansion(model);
    return counts;
}

PrimitiveCounts CountModelInsertExpansion(const DrawingModel& model) {
    return CountModelInserts(model, BlockRows(model));
}

PrimitiveCounts CountBlockContentExpansion(const DrawingModel& model) {
    const ContentIndexes ix(model);
    PrimitiveCounts counts = CountDimensionGraphics(model, ix);
    // Rows already in BlockInserts are counted along with those still to be added, since
    // ExpandNestedInserts places both.
    for (const TInsertBlk& ref : model.BlockInserts) {
        counts += CountNested(model, ix.rows, ix.dimensions, ref);
    }
    ForEachNestedReference(
        model, ix.inserts, [&](const TBlockBlk&, const TInsertBlk* ref, const TInsertBlk& nested) {
            counts += CountNested(model, ix.rows, ix.dimensions, nested, ref != nullptr);
        });
    return counts;
}

}  // namespace selvane
