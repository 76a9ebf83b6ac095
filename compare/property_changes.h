// Property changes of matched primitives and changes of the layer and text
// style tables. Matching looks at geometry alone; a pair it made may still
// differ in layer, colour (as written and resolved), linetype, lineweight or,
// for texts, style and font. Nothing here changes a mark, a list or a count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/slots.h"

namespace selvane {

// Tells in constant time whether a matched pair differs, from a mapping of
// drawing 1's layers and property sets onto drawing 2's, built once.
class PropertyComparer {
  public:
    PropertyComparer(const DrawingSlot& d1, const DrawingSlot& d2);
    template <class Row>
    bool Differs(const Row& r1, const Row& r2) const {
        return LayerDiffers(r1.layindex, r2.layindex) || SetDiffers(r1.props, r2.props);
    }

  private:
    std::int32_t MapLayer(int l1) const;
    bool LayerDiffers(int l1, int l2) const;
    bool SetDiffers(std::uint16_t p1, std::uint16_t p2) const;
    std::vector<std::int32_t> layerOf_;  // drawing-1 layer row -> drawing-2 row of that name
    std::int32_t unknownLayer_ = -1;     // drawing-2 row of a drawing-1 row with no layer
    std::vector<std::int32_t> setOf_;    // drawing-1 set -> equal drawing-2 set
};

// One field that changed, as people read it.
struct FieldChange {
    const char* field;  // "layer", "colour", "linetype", "lineweight", "style"
    std::string before;
    std::string after;
};

struct PropertyChange {
    int16 typ = 0;   // DiffKind
    int32 row1 = 0;  // row within its kind, from 0
    int32 row2 = 0;
    TAcadPoint pt;  // drawing 2's difference point, as the lists place it
    std::vector<FieldChange> changes;
};

// The pairs the last comparison recorded as differing, in the order they
// were matched, with what changed.
std::vector<PropertyChange> ListPropertyChanges(const CompareSlots& slots);

// A layer or text style added, removed or changed between the drawings.
enum class TableChange : std::uint8_t { Added, Removed, Changed };
inline constexpr const char* kTableChangeNames[] = {"added", "removed", "changed"};

struct TableRowChange {
    std::string name;
    TableChange change = TableChange::Changed;
    std::vector<FieldChange> changes;  // changed rows only
};

// Layers by exact name: on, frozen, locked, plot, colour, linetype,
// lineweight. In drawing 1's order, then the added ones in drawing 2's.
std::vector<TableRowChange> CompareLayers(const DrawingSlot& d1, const DrawingSlot& d2);
// Text styles by name, letter case ignored: font, big font, height, width.
std::vector<TableRowChange> CompareStyles(const DrawingSlot& d1, const DrawingSlot& d2);

// Whether the layer of a row is switched off or frozen in its drawing.
bool OnHiddenLayer(const DrawingSlot& slot, int layindex);

// The layer row of each listed difference of the slot, by kind and number
// within the kind (TDiffAry's typ and idx).
struct DiffLayers {
    std::vector<int> ofKind[4];
    int Of(const TDiffAry& d) const;  // -1 when the lists do not fit the slot
};
DiffLayers DiffLayerIndices(const DrawingSlot& slot);
// Its name ("" for a row with none).
const std::string& LayerNameAt(const DrawingSlot& slot, int layindex);

// The words of a colour, lineweight or layer flag.
std::string ColourText(const TPropertySet& set);
std::string LineweightText(int code370);

}  // namespace selvane
