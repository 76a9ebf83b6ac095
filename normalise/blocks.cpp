#include "normalise/blocks.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "dxf/layers.h"
#include "geometry/geometry.h"
#include "normalise/name_index.h"

namespace selvane {
namespace {

TAcadPoint Turn(const TAcadPoint& p, long double c, long double s) {
    return {p.x * c + p.y * s, -p.x * s + p.y * c, p.z};
}

// The reference's rotation in radians, rounded to a double.
double RotationOf(const TInsertBlk& ref) {
    return static_cast<double>(ref.rotate * kDegToRad);
}

// PlaceInBlock with the sine and cosine worked out once per reference.
struct Placement {
    Placement(const TAcadPoint& blockBase, const TInsertBlk& ref)
        : base(blockBase), scale(ref.scale), at(ref.base) {
        const long double a = -RotationOf(ref);
        c = std::cos(a);
        s = std::sin(a);
    }
    TAcadPoint operator()(const TAcadPoint& p) const {
        return AddPoints(Turn(MultiplyPoints(SubtractPoints(p, base), scale), c, s), at);
    }
    TAcadPoint base;
    TAcadPoint scale;
    TAcadPoint at;
    long double c = 1;
    long double s = 0;
};

bool Inherits(const std::string& layer, int16 color) {
    return layer == "0" || color == 0;
}

// The block-set rows of each kind grouped by their block's name.
struct BlockRows {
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
    ReferenceCopier(DrawingModel& model, const TBlockBlk& block, const TInsertBlk& ref)
        : model_(model), ref_(ref), place_(block.base, ref), size_(std::fabs(ref.scale.x)) {}

    void Copy(const BlockRows& rows, bool placeMTextPt11) {
        const std::string& name = ref_.name;
        for (std::uint32_t i : rows.lines.Rows(name)) {
            AppendRow(model_.ModelLines, model_.BlockLines[i]);
            TAcadLineBlk& line = model_.ModelLines.back();
            line.st = place_(line.st);
            line.ed = place_(line.ed);
            Common(line);
            InheritWithLtype(line);
        }
        for (std::uint32_t i : rows.circles.Rows(name)) {
            AppendRow(model_.ModelCircles, model_.BlockCircles[i]);
            TCircleBlk& circle = model_.ModelCircles.back();
            circle.center = place_(circle.center);
            circle.hankei = static_cast<double>(size_ * circle.hankei);
            Common(circle);
            InheritWithLtype(circle);
        }
        for (std::uint32_t i : rows.arcs.Rows(name)) {
            AppendRow(model_.ModelArcs, model_.BlockArcs[i]);
            TArcBlk& arc = model_.ModelArcs.back();
            arc.center = place_(arc.center);
            arc.hankei = static_cast<double>(size_ * arc.hankei);
            // A mirroring scale does not change the angles; only the
            // rotation is added.
            arc.st = arc.st + ref_.rotate;
            arc.ed = arc.ed + ref_.rotate;
            Common(arc);
            InheritWithLtype(arc);
        }
        for (std::uint32_t i : rows.texts.Rows(name)) {
            AppendRow(model_.ModelTexts, model_.BlockTexts[i]);
            TTextBlk& text = model_.ModelTexts.back();
            text.pt10 = place_(text.pt10);
            // An MTEXT's pt11 is a direction, not a position.
            if (placeMTextPt11 || !text.mtflag) text.pt11 = place_(text.pt11);
            text.code40 = static_cast<double>(size_ * text.code40);
            // The text keeps its own rotation.
            Common(text);
            if (Inherits(text.layer, text.color)) {
                text.layer = ref_.layer;
                text.color = InheritedColor();
            }
        }
    }

  private:
    template <class Row>
    void Common(Row& row) {
        row.code67 = ref_.code67;
        row.code210 = ref_.code210;
    }

    template <class Row>
    void InheritWithLtype(Row& row) {
        if (!Inherits(row.layer, row.color)) return;
        row.ltype = ref_.ltype;
        row.layer = ref_.layer;
        row.color = InheritedColor();
    }

    // Looked up on first need only: the lookup adds a missing layer.
    int16 InheritedColor() {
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

void EndPrimitiveTables(DrawingModel& m, Spare spare) {
    EndTable(m.ModelLines, spare);
    EndTable(m.ModelCircles, spare);
    EndTable(m.ModelArcs, spare);
    EndTable(m.ModelTexts, spare);
}

NameIndex DimensionBlocks(const DrawingModel& m) {
    return NameIndex(m.ModelDimensions,
                     [](const TDimensionBlk& d) -> const std::string& { return d.dimblkName; });
}

// Dimension graphics go to the model as they are; circles are left out and
// solids are drawn as their first three edges.
void CopyDimensionBlock(DrawingModel& m, const BlockRows& rows, const NameIndex& solids,
                        const std::string& name) {
    for (std::uint32_t i : rows.lines.Rows(name)) AppendRow(m.ModelLines, m.BlockLines[i]);
    for (std::uint32_t i : rows.arcs.Rows(name)) AppendRow(m.ModelArcs, m.BlockArcs[i]);
    for (std::uint32_t i : solids.Rows(name)) {
        const TSolidBlk& solid = m.BlockSolids[i];
        const TAcadPoint* corners[] = {&solid.p1, &solid.p2, &solid.p3, &solid.p1};
        for (int k = 0; k < 3; ++k) {
            TAcadLineBlk& line = AppendRow(m.ModelLines);
            line.bname = solid.bname;
            line.layer = solid.layer;
            line.color = solid.color;
            line.ltype = solid.ltype;
            line.st = *corners[k];
            line.ed = *corners[k + 1];
        }
    }
    for (std::uint32_t i : rows.texts.Rows(name)) AppendRow(m.ModelTexts, m.BlockTexts[i]);
}

}  // namespace

TAcadPoint AddPoints(const TAcadPoint& a, const TAcadPoint& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

TAcadPoint SubtractPoints(const TAcadPoint& a, const TAcadPoint& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

TAcadPoint MultiplyPoints(const TAcadPoint& a, const TAcadPoint& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

TAcadPoint RotatePoint(const TAcadPoint& p, double a) {
    const long double angle = a;
    return Turn(p, std::cos(angle), std::sin(angle));
}

TAcadPoint PlaceInBlock(const TAcadPoint& p, const TBlockBlk& block, const TInsertBlk& ref) {
    return Placement(block.base, ref)(p);
}

void ExpandModelInserts(DrawingModel& model, Spare spare) {
    const BlockRows rows(model);
    for (const TInsertBlk& ref : model.ModelInserts) {
        if (ref.code60 != 0) continue;
        std::size_t b = 0;
        if (!rows.blocks.First(ref.name, b)) continue;
        ReferenceCopier(model, model.BlockTable[b], ref).Copy(rows, false);
    }
    EndPrimitiveTables(model, spare);
}

void ExpandBlockContents(DrawingModel& model, Spare spare) {
    const BlockRows rows(model);
    const NameIndex solids(model.BlockSolids,
                           [](const TSolidBlk& s) -> const std::string& { return s.bname; });
    const NameIndex dimensions = DimensionBlocks(model);
    const NameIndex inserts(model.ModelInserts,
                            [](const TInsertBlk& r) -> const std::string& { return r.name; });

    // Cleared once for the whole table: once any block was referenced from
    // the model, only anonymous blocks pass their nested references on as
    // they are.
    bool referenced = false;
    for (const TBlockBlk& block : model.BlockTable) {
        if (block.code60 != 0) continue;
        if (dimensions.Contains(block.name)) CopyDimensionBlock(model, rows, solids, block.name);
        if (block.InsertAry.empty()) continue;

        for (std::uint32_t r : inserts.Rows(block.name)) {
            referenced = true;
            const TInsertBlk& ref = model.ModelInserts[r];
            const long double a = -RotationOf(ref);
            const long double c = std::cos(a);
            const long double s = std::sin(a);
            for (const TInsertBlk& nested : block.InsertAry) {
                AppendRow(model.BlockInserts, nested);
                TInsertBlk& out = model.BlockInserts.back();
                out.code67 = ref.code67;
                out.code210 = ref.code210;
                if (Inherits(out.layer, out.color)) {
                    out.ltype = ref.ltype;
                    out.layer = ref.layer;
                    out.color = LayerColor(model.LayerTable, ref.layer);
                }
                out.rotate = nested.rotate + ref.rotate;
                out.scale = MultiplyPoints(nested.scale, ref.scale);
                // The outer block's base point is not subtracted here.
                out.base = AddPoints(Turn(MultiplyPoints(nested.base, ref.scale), c, s), ref.base);
            }
        }
        if (block.name.starts_with('*') || !referenced) {
            for (const TInsertBlk& nested : block.InsertAry) {
                AppendRow(model.BlockInserts, nested);
                TInsertBlk& out = model.BlockInserts.back();
                if (Inherits(out.layer, out.color)) {
                    out.ltype = block.ltype;
                    out.layer = block.layer;
                    out.color = LayerColor(model.LayerTable, block.layer);
                }
            }
        }
    }
    EndPrimitiveTables(model, spare);
    ExpandNestedInserts(model, spare);
}

void ExpandNestedInserts(DrawingModel& model, Spare spare) {
    const BlockRows rows(model);
    const NameIndex dimensions = DimensionBlocks(model);
    for (const TInsertBlk& ref : model.BlockInserts) {
        // References read inside an anonymous block are expanded only when
        // a dimension of the model names that block.
        const bool expand = !ref.dimBlkName.starts_with('*') || model.ModelDimensions.empty() ||
                            dimensions.Contains(ref.dimBlkName);
        if (!expand) continue;
        std::size_t b = 0;
        if (!rows.blocks.First(ref.name, b)) continue;
        ReferenceCopier(model, model.BlockTable[b], ref).Copy(rows, true);
    }
    EndPrimitiveTables(model, spare);
}

}  // namespace selvane
