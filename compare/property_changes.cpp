/*
 * Reports how the properties of paired entities differ between two drawings, and how their layer
 * and text style tables differ. PropertyComparer translates drawing 1's layer and property set
 * indices into drawing 2's once, in its constructor, so that each later test is a lookup and an
 * integer comparison. ListPropertyChanges walks the stored pairs kind by kind and compares the
 * texts a user would read, dropping pairs whose texts agree. CompareLayers and CompareStyles match
 * table rows by name instead, and DiffLayerIndices gathers the layer of every listed row for
 * DiffLayers::Of to look up.
 */
#include "compare/property_changes.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "compare/diff_lists.h"
#include "model/layers.h"
#include "text/ascii_upper.h"

namespace selvane {
namespace {

// Marks a layer or set without a counterpart in drawing 2. It is negative so that it can never
// equal a valid index.
constexpr std::int32_t kNone = -1;

// An index outside the table gives an empty name. The empty string is static because the function
// returns a reference, which has to outlive the call.
const std::string& LayerName(const DrawingSlot& slot, int index) {
    static const std::string kUnknown;
    if (index < 0 || static_cast<std::size_t>(index) >= slot.Layers.size()) return kUnknown;
    return slot.Layers[static_cast<std::size_t>(index)].Name;
}

// Null for an index past the table; Describe then compares the pair by layer alone.
const TPropertySet* SetOf(const DrawingSlot& slot, std::uint16_t props) {
    if (props >= slot.PropertySets.size()) return nullptr;
    return &slot.PropertySets[props];
}

// A row a reference placed names the reference's layer first when its own
// differs: "Tents > Walls".
std::string LayerText(const DrawingSlot& slot, int layindex, const TPropertySet* set) {
    const std::string& own = LayerName(slot, layindex);
    if (set == nullptr || set->written.topLayer < 0 || set->written.topLayer == layindex)
        return own;
    return LayerName(slot, set->written.topLayer) + " > " + own;
}

// Style names compare without letter case; a text naming none uses STANDARD.
std::string StyleKey(std::string_view name) {
    std::string key(name.empty() ? std::string_view("STANDARD") : name);
    AsciiUpper(key);
    return key;
}

// Returns the first style of that name as a pointer into the slot's own table. CompareStyles
// relies on that address to recognise repeated names, and it holds only while the table is
// unchanged.
const TTextStyle* FindStyle(const DrawingSlot& slot, std::string_view name) {
    const std::string key = StyleKey(name);
    for (const TTextStyle& s : slot.Styles) {
        std::string k = s.name;
        AsciiUpper(k);
        if (k == key) return &s;
    }
    return nullptr;
}

// The font is part of the text, as in "NOTES (a.shx)", so a style that keeps its name but changes
// its font still shows up as a change. Without a known font the name stands alone.
std::string StyleText(const DrawingSlot& slot, const TPropertySet& set) {
    const std::string name = set.style.empty() ? std::string("STANDARD") : set.style;
    const TTextStyle* style = FindStyle(slot, name);
    if (style == nullptr || style->font.empty()) return name;
    return name + " (" + style->font + ")";
}

// A set naming no linetype reads the same as one that names BYLAYER, so that pair is not reported.
std::string LinetypeText(const TPropertySet& set) {
    return set.ltype.empty() ? std::string("BYLAYER") : set.ltype;
}

// Ten significant digits, so 0.1 + 0.2 and 0.3 both give "0.3" and rounding noise beyond that does
// not count as a change when the texts are compared.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

template <class Row>
TAcadPoint PointOf(const Row& row) {
    if constexpr (std::is_same_v<Row, TLineRow>) return LineDiffPoint(row);
    if constexpr (std::is_same_v<Row, TCircleRow>) return CircleDiffPoint(row);
    if constexpr (std::is_same_v<Row, TArcRow>) return ArcDiffPoint(row);
    if constexpr (std::is_same_v<Row, TTextRow>) return TextDiffPoint(row);
}

template <class Row>
PropertyChange Describe(const DrawingSlot& d1, const DrawingSlot& d2, const Row& r1,
                        const Row& r2) {
    PropertyChange c;
    // The change is located by drawing 2's row, even where the two rows' points differ slightly.
    c.pt = PointOf(r2);
    // Compares the finished texts rather than the raw values, so a field is listed only when the
    // reader can see a difference.
    const auto add = [&](const char* field, std::string a, std::string b) {
        if (a != b) c.changes.push_back({field, std::move(a), std::move(b)});
    };
    const TPropertySet* s1 = SetOf(d1, r1.props);
    const TPropertySet* s2 = SetOf(d2, r2.props);
    add("layer", LayerText(d1, r1.layindex, s1), LayerText(d2, r2.layindex, s2));
    if (s1 != nullptr && s2 != nullptr) {
        add("colour", ColourText(*s1), ColourText(*s2));
        if constexpr (!std::is_same_v<Row, TTextRow>)
            add("linetype", LinetypeText(*s1), LinetypeText(*s2));
        add("lineweight", LineweightText(s1->written.code370), LineweightText(s2->written.code370));
        // Style names are read without letter case, as the table's are.
        if constexpr (std::is_same_v<Row, TTextRow>) {
            // The upper-cased copies only decide whether there is a difference, covering both
            // style and font name; the change itself keeps the spelling of each drawing.
            std::string a = StyleText(d1, *s1), b = StyleText(d2, *s2);
            std::string ka = a, kb = b;
            AsciiUpper(ka);
            AsciiUpper(kb);
            if (ka != kb) c.changes.push_back({"style", std::move(a), std::move(b)});
        }
    }
    return c;
}

template <class Row>
void DescribeKind(const CompareSlots& slots, int16 kind, const std::vector<Row>& rows1,
                  const std::vector<Row>& rows2, std::vector<PropertyChange>& out) {
    for (const TPropertyPair& p : slots.PropertyPairs) {
        if (p.typ != kind) continue;
        // The cast turns a negative row number into a huge one, so this single test rejects rows
        // off either end before they are used as indices.
        if (static_cast<std::size_t>(p.row1) >= rows1.size() ||
            static_cast<std::size_t>(p.row2) >= rows2.size())
            continue;
        PropertyChange c = Describe(slots.Drawing1, slots.Drawing2, rows1[p.row1], rows2[p.row2]);
        // Sets can differ in something not shown for the kind, such as the style name for two
        // lines; such a pair yields no entry.
        if (c.changes.empty()) continue;
        c.typ = kind;
        c.row1 = p.row1;
        c.row2 = p.row2;
        out.push_back(std::move(c));
    }
}

void AddField(std::vector<FieldChange>& out, const char* field, std::string a, std::string b) {
    if (a != b) out.push_back({field, std::move(a), std::move(b)});
}

std::string YesNo(bool b) {
    return b ? "true" : "false";
}

// The sign of a layer's colour says whether the layer is on, which CompareLayers reports
// separately. Dropping it here means -3 against 3 is listed as a change of "on" and not of colour.
std::string LayerColourText(int16 color) {
    return std::to_string(std::abs(static_cast<int>(color)));
}

}  // namespace

PropertyComparer::PropertyComparer(const DrawingSlot& d1, const DrawingSlot& d2) {
    // The keys are views of drawing 2's names, which is fine because the map does not outlive the
    // constructor.
    std::unordered_map<std::string_view, std::int32_t> layers2;
    for (std::size_t i = d2.Layers.size(); i-- > 0;)
        layers2[d2.Layers[i].Name] = static_cast<std::int32_t>(i);  // the first of a name wins
    // This table has to be complete before the sets are compared below, since MapLayer reads it
    // there.
    layerOf_.reserve(d1.Layers.size());
    for (const TLayer& l : d1.Layers) {
        const auto it = layers2.find(l.Name);
        layerOf_.push_back(it == layers2.end() ? kNone : it->second);
    }
    // The font a set's style names is part of what a text's set says.
    const auto font = [](const DrawingSlot& slot, const TPropertySet& s) {
        const TTextStyle* style = FindStyle(slot, s.style);
        return style == nullptr ? std::string() : StyleKey(style->font);
    };
    setOf_.reserve(d1.PropertySets.size());
    for (const TPropertySet& s1 : d1.PropertySets) {
        // The search stops at the first equal set and SetDiffers compares index with index, so the
        // result is exact as long as drawing 2 holds no two equal sets; a second one would count
        // as different.
        std::int32_t found = kNone;
        for (std::size_t j = 0; j < d2.PropertySets.size() && found == kNone; ++j) {
            const TPropertySet& s2 = d2.PropertySets[j];
            const TWritten& w1 = s1.written;
            const TWritten& w2 = s2.written;
            // Layer indices mean something only within their own drawing, so topLayer is
            // translated first: if drawing 1's layer 2 is drawing 2's layer 5, the other set must
            // say 5. The remaining fields compare directly, with style and font names taken
            // without letter case.
            if (w1.code420 == w2.code420 && w1.code62 == w2.code62 && w1.code370 == w2.code370 &&
                MapLayer(w1.topLayer) == w2.topLayer && s1.color == s2.color &&
                s1.ltype == s2.ltype && StyleKey(s1.style) == StyleKey(s2.style) &&
                font(d1, s1) == font(d2, s2))
                found = static_cast<std::int32_t>(j);
        }
        setOf_.push_back(found);
    }
}

std::int32_t PropertyComparer::MapLayer(int l1) const {
    if (l1 < 0 || static_cast<std::size_t>(l1) >= layerOf_.size()) return kNone;
    return layerOf_[static_cast<std::size_t>(l1)];
}

// A row without a valid layer in drawing 1 differs only from one that has a layer in drawing 2. A
// layer whose name drawing 2 lacks is stored as -1 and so differs from every valid index.
bool PropertyComparer::LayerDiffers(int l1, int l2) const {
    if (l1 < 0 || static_cast<std::size_t>(l1) >= layerOf_.size()) return l2 >= 0;
    return layerOf_[static_cast<std::size_t>(l1)] != l2;
}

bool PropertyComparer::SetDiffers(std::uint16_t p1, std::uint16_t p2) const {
    // Where a set was not kept or is unknown there is nothing to compare, and the answer is "no
    // difference" rather than a guess.
    if (p1 == kPropsNotKept || p2 == kPropsNotKept || p1 >= setOf_.size()) return false;
    // A set without a counterpart holds -1, which no unsigned p2 can equal, so it always differs.
    return setOf_[p1] != p2;
}

std::vector<PropertyChange> ListPropertyChanges(const CompareSlots& slots) {
    std::vector<PropertyChange> out;
    const DrawingSlot& d1 = slots.Drawing1;
    const DrawingSlot& d2 = slots.Drawing2;
    // The pairs are scanned once per kind, so the result is ordered by kind first and by the order
    // of the pairs within it.
    DescribeKind(slots, kLineKind, d1.Lines, d2.Lines, out);
    DescribeKind(slots, kCircleKind, d1.Circles, d2.Circles, out);
    DescribeKind(slots, kArcKind, d1.Arcs, d2.Arcs, out);
    DescribeKind(slots, kTextKind, d1.Texts, d2.Texts, out);
    return out;
}

std::string ColourText(const TPropertySet& set) {
    // A true colour takes precedence over the indexed one and is written as six hex digits:
    // 16711680 gives "#FF0000".
    if (set.written.code420 >= 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(set.written.code420));
        return buf;
    }
    const int resolved = std::abs(static_cast<int>(set.color));
    const int written = set.written.code62;
    // The resolved colour is added so that a recoloured layer shows up on its entities: "BYLAYER
    // (1)" against "BYLAYER (3)".
    if (written == 256) return "BYLAYER (" + std::to_string(resolved) + ")";
    // At the top level nothing gives BYBLOCK a colour.
    if (written == 0)
        return resolved == 0 ? std::string("BYBLOCK")
                             : "BYBLOCK (" + std::to_string(resolved) + ")";
    // Inside a block a layer-0 entity takes its layer's colour whatever it says.
    if (std::abs(written) != resolved)
        return std::to_string(std::abs(written)) + " (" + std::to_string(resolved) + ")";
    return std::to_string(std::abs(written));
}

std::string LineweightText(int code370) {
    switch (code370) {
        case -1:
            return "BYLAYER";
        case -2:
            return "BYBLOCK";
        case -3:
            return "DEFAULT";
        default:
            break;
    }
    char buf[32];
    // Other values are hundredths of a millimetre: 25 gives "0.25mm".
    std::snprintf(buf, sizeof buf, "%.2fmm", code370 / 100.0);
    return buf;
}

// Removed and changed layers come first, in drawing 1's order, followed by the added ones in
// drawing 2's order.
std::vector<TableRowChange> CompareLayers(const DrawingSlot& d1, const DrawingSlot& d2) {
    std::vector<TableRowChange> out;
    // Returns the address of the row inside the slot's table, not a copy, because the loops below
    // compare it with the address of the row they are at.
    const auto find = [](const DrawingSlot& slot, const std::string& name) -> const TLayer* {
        const int row = LayerIndex(slot.Layers, name);
        return row < 0 ? nullptr : &slot.Layers[static_cast<std::size_t>(row)];
    };
    for (std::size_t i = 0; i < d1.Layers.size(); ++i) {
        const TLayer& a = d1.Layers[i];
        if (find(d1, a.Name) != &a) continue;  // a repeated name: its first row counts
        const TLayer* b = find(d2, a.Name);
        if (b == nullptr) {
            out.push_back({a.Name, TableChange::Removed, {}});
            continue;
        }
        TableRowChange c{a.Name, TableChange::Changed, {}};
        // The state is packed into two numbers: a negative colour means off, and in code70 bit 1
        // means frozen and bit 4 locked, so a value of 5 is both.
        AddField(c.changes, "on", YesNo(a.color >= 0), YesNo(b->color >= 0));
        AddField(c.changes, "frozen", YesNo(a.code70 & 1), YesNo(b->code70 & 1));
        AddField(c.changes, "locked", YesNo(a.code70 & 4), YesNo(b->code70 & 4));
        AddField(c.changes, "plot", YesNo(a.plot), YesNo(b->plot));
        AddField(c.changes, "colour", LayerColourText(a.color), LayerColourText(b->color));
        AddField(c.changes, "linetype", a.ltype, b->ltype);
        AddField(c.changes, "lineweight", LineweightText(a.code370), LineweightText(b->code370));
        if (!c.changes.empty()) out.push_back(std::move(c));
    }
    for (const TLayer& b : d2.Layers)
        if (find(d2, b.Name) == &b && find(d1, b.Name) == nullptr)
            out.push_back({b.Name, TableChange::Added, {}});
    return out;
}

// Works like CompareLayers, except that names match without letter case: "Notes" and "NOTES" are
// one style, reported under drawing 1's spelling.
std::vector<TableRowChange> CompareStyles(const DrawingSlot& d1, const DrawingSlot& d2) {
    std::vector<TableRowChange> out;
    for (const TTextStyle& a : d1.Styles) {
        if (FindStyle(d1, a.name) != &a) continue;
        const TTextStyle* b = FindStyle(d2, a.name);
        if (b == nullptr) {
            out.push_back({a.name, TableChange::Removed, {}});
            continue;
        }
        TableRowChange c{a.name, TableChange::Changed, {}};
        // Font files are named without regard to letter case.
        if (StyleKey(a.font) != StyleKey(b->font)) AddField(c.changes, "font", a.font, b->font);
        if (StyleKey(a.bigFont) != StyleKey(b->bigFont))
            AddField(c.changes, "big_font", a.bigFont, b->bigFont);
        // Sizes are compared as printed, so a difference beyond the tenth significant digit is
        // ignored.
        AddField(c.changes, "height", Number(a.height), Number(b->height));
        AddField(c.changes, "width", Number(a.width), Number(b->width));
        if (!c.changes.empty()) out.push_back(std::move(c));
    }
    for (const TTextStyle& b : d2.Styles)
        if (FindStyle(d2, b.name) == &b && FindStyle(d1, b.name) == nullptr)
            out.push_back({b.name, TableChange::Added, {}});
    return out;
}

// Only listed rows are added, so an entry's place is its number among the listed rows, not its row
// in the table. With three lines on layers 4, 7 and 2, the second unlisted, the result is {4, 2}.
DiffLayers DiffLayerIndices(const DrawingSlot& slot) {
    DiffLayers out;
    const auto add = [&](int kind, const auto& rows, auto isListed) {
        for (const auto& row : rows)
            if (isListed(row)) out.ofKind[kind].push_back(row.layindex);
    };
    add(kLineKind, slot.Lines, IsListedLine);
    add(kCircleKind, slot.Circles, IsListedCircle);
    add(kArcKind, slot.Arcs, IsListedArc);
    add(kTextKind, slot.Texts, IsListedText);
    return out;
}

// Needs d.idx to count the listed rows of its kind in table order, as DiffLayerIndices does: index
// 1 in {4, 2} is layer 2. An unknown kind or an index out of range gives -1, for which LayerNameAt
// returns an empty name.
int DiffLayers::Of(const TDiffAry& d) const {
    if (d.typ < 0 || d.typ >= 4 || d.idx < 0) return -1;
    const std::vector<int>& rows = ofKind[d.typ];
    return static_cast<std::size_t>(d.idx) < rows.size() ? rows[static_cast<std::size_t>(d.idx)]
                                                         : -1;
}

const std::string& LayerNameAt(const DrawingSlot& slot, int layindex) {
    return LayerName(slot, layindex);
}

bool OnHiddenLayer(const DrawingSlot& slot, int layindex) {
    return !LayerVisibleAt(slot.Layers, layindex);
}

}  // namespace selvane
