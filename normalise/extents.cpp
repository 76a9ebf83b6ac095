/*
 * Measures the drawing by folding one box per visible row into a single Merger and storing the
 * result in ModelExtents. Lines, circles and arcs go first; texts are read only if those gave no
 * usable box. Other tables are not looked at, so the passes that turn them into primitives must
 * have run before.
 */
#include "normalise/extents.h"

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "geometry/boxes.h"
#include "geometry/geometry.h"

namespace selvane {
namespace {

// Same answer as LayerVisible, looked up once per layer name rather than by a
// walk of the layer table for every row.
class VisibleLayers {
  public:
    explicit VisibleLayers(const std::vector<TLayer>& layers) {
        // try_emplace keeps the first row of a repeated layer name; later ones change nothing.
        for (const TLayer& layer : layers) visible_.try_emplace(layer.Name, layer.visible);
    }
    bool operator()(const std::string& name) const {
        auto it = visible_.find(name);
        // A layer missing from the table counts as visible.
        return it == visible_.end() || it->second;
    }

  private:
    // The keys are views into the layer names, so the layer table must not change while this
    // object is used.
    std::unordered_map<std::string_view, bool> visible_;
};

// z is not tested, because Result never passes it on.
bool Finite(const TBox& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.max.x) &&
           std::isfinite(box.max.y);
}

class Merger {
  public:
    void Add(const TBox& box) {
        // A row with unreadable numbers must not turn the whole view into NaN.
        if (!Finite(box)) return;
        // The first box is taken whole. Merging it into the zero box would pull in the origin: a
        // drawing from x 100 to 200 would measure 0 to 200.
        if (!any_) {
            box_ = box;
            any_ = true;
            return;
        }
        if (box.min.x < box_.min.x) box_.min.x = box.min.x;
        if (box.min.y < box_.min.y) box_.min.y = box.min.y;
        if (box.max.x > box_.max.x) box_.max.x = box.max.x;
        if (box.max.y > box_.max.y) box_.max.y = box.max.y;
    }
    bool Any() const { return any_; }
    TBox Result() const {
        TBox out;
        if (any_) {
            out.min = {box_.min.x, box_.min.y, 0};
            out.max = {box_.max.x, box_.max.y, 0};
        }
        return out;
    }

  private:
    bool any_ = false;
    TBox box_;
};

template <class Row>
bool Visible(const Row& row, const VisibleLayers& layers) {
    return row.code60 == 0 && row.code67 == 0 && layers(row.layer);
}

}  // namespace

void ComputeExtents(DrawingModel& model) {
    model.ModelExtents = {};
    const VisibleLayers layers(model.LayerTable);
    Merger merger;
    for (const TAcadLineBlk& line : model.ModelLines) {
        if (Visible(line, layers)) merger.Add(SegmentBox(line.st, line.ed));
    }
    for (const TCircleBlk& circle : model.ModelCircles) {
        if (Visible(circle, layers)) merger.Add(CircleBox(circle.center, circle.hankei));
    }
    for (const TArcBlk& arc : model.ModelArcs) {
        if (!Visible(arc, layers)) continue;
        // The row holds its angles in degrees; ArcBox is given radians.
        merger.Add(ArcBox(arc.center, arc.hankei, static_cast<double>(arc.st * kDegToRad),
                          static_cast<double>(arc.ed * kDegToRad)));
    }
    // Texts only measure a drawing that has nothing else to show.
    if (!merger.Any()) {
        for (const TTextBlk& text : model.ModelTexts) {
            if (Visible(text, layers)) merger.Add(TextBox(text));
        }
    }
    model.ModelExtents = merger.Result();
}

}  // namespace selvane
