/*
 * Turns layer names, colour indices and linetype names into what drawing needs: row numbers, RGB
 * pen colours, pen styles and visibility. Single lookups scan the layer table from the top, while
 * ResolvePens builds one LayerResolver and passes it over the line, arc, circle and text tables.
 * Both ways give the first row of a name, so they agree when names repeat. Only LayerColor changes
 * the layer table, by appending a row for an unknown name; the other lookups report such a name as
 * -1, visible or solid.
 */
#include "model/layers.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/growth.h"
#include "text/ascii_upper.h"

namespace selvane {
namespace {

// The largest size_t, so it also fails a `row < layers.size()` check, as the unset LayerLookupMemo
// does.
constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

std::size_t FindLayer(const std::vector<TLayer>& layers, std::string_view name) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].Name == name) return i;
    }
    return kNoRow;
}

// Red goes in the low byte. The parts are not masked, so each must be at most 255 or it spills
// into the next.
constexpr TColor Rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}

constexpr TColor kWhite = Rgb(255, 255, 255);

// Colour index 10..249: hue in steps of 15 degrees, five shades each with a
// full and a half-bright variant.
constexpr TColor PaletteColor(int n) {
    // The tens digits pick the hue and the last digit the shade: 10 gives 0 degrees and 249 gives
    // 345.
    const int hue = (n / 10 - 1) * 15;
    const int shade = n % 10;
    constexpr int kTop[5] = {255, 204, 153, 127, 76};
    const int top = kTop[shade / 2];
    // Odd indices raise the floor to half the top value, which makes the paler variant of the same
    // hue.
    const int bottom = shade % 2 == 0 ? 0 : top / 2;
    const int segment = hue / 60;
    const int within = hue % 60;  // f = within / 60
    // In whole numbers, index 30 has hue 30, top 255 and bottom 0, so up is 127 and the result is
    // (255, 127, 0). Index 31 has bottom 127, so up is 191 and the result is (255, 191, 127).
    const int up = bottom + (top - bottom) * within / 60;
    const int down = bottom + (top - bottom) * (60 - within) / 60;
    const unsigned v = static_cast<unsigned>(top);
    const unsigned l = static_cast<unsigned>(bottom);
    const unsigned u = static_cast<unsigned>(up);
    const unsigned d = static_cast<unsigned>(down);
    switch (segment) {
        case 0:
            return Rgb(v, u, l);
        case 1:
            return Rgb(d, v, l);
        case 2:
            return Rgb(l, v, u);
        case 3:
            return Rgb(l, d, v);
        case 4:
            return Rgb(u, l, v);
        default:
            return Rgb(v, l, d);
    }
}

constexpr std::array<TColor, 256> MakePalette() {
    std::array<TColor, 256> p{};
    // Entries not set below, namely 0, 7 and 255, stay white.
    for (auto& c : p) c = kWhite;
    p[1] = Rgb(255, 0, 0);
    p[2] = Rgb(255, 255, 0);
    p[3] = Rgb(0, 255, 0);
    p[4] = Rgb(0, 255, 255);
    p[5] = Rgb(0, 0, 255);
    p[6] = Rgb(255, 0, 255);
    p[8] = Rgb(128, 128, 128);
    p[9] = Rgb(192, 192, 192);
    for (int n = 10; n <= 249; ++n) p[static_cast<std::size_t>(n)] = PaletteColor(n);
    p[250] = Rgb(51, 51, 51);
    p[251] = Rgb(91, 91, 91);
    p[252] = Rgb(132, 132, 132);
    p[253] = Rgb(173, 173, 173);
    p[254] = Rgb(214, 214, 214);
    return p;
}

constexpr std::array<TColor, 256> kPalette = MakePalette();

// Linetype names are compared upper-cased; this avoids building the upper-cased copy.
bool StartsWithUpper(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiUpper(name[i]) != prefix[i]) return false;
    }
    return true;
}

bool FollowsLayer(std::string_view ltype) {
    return ltype.empty() || ltype == "BYLAYER";
}

// Widening to int first lets -32768 become 32768, which an int16 cannot hold.
int AbsColor(int16 c) {
    return c < 0 ? -static_cast<int>(c) : c;
}

// First row of each layer name, built once per pass so that a million rows do
// not each scan the layer table.
class LayerResolver {
  public:
    explicit LayerResolver(const std::vector<TLayer>& layers) {
        first_.reserve(layers.size());
        styles_.reserve(layers.size());
        for (std::size_t i = 0; i < layers.size(); ++i) {
            // The keys are views into the layers' own names, so the table must outlive the
            // resolver and not change while it is in use. try_emplace leaves an existing key
            // alone, which keeps the first row of a repeated name.
            first_.try_emplace(std::string_view(layers[i].Name), static_cast<int>(i));
            // Pushed for repeated names too, so that styles_ has one entry per layer row and can
            // be indexed by row number.
            styles_.push_back(LinetypePenStyle(layers[i].ltype));
        }
    }

    int Index(const std::string& name) {
        // Rows come in runs on one layer: repeat the last answer without hashing.
        if (haveLast_ && name == lastName_) return lastIndex_;
        auto it = first_.find(std::string_view(name));
        lastIndex_ = it == first_.end() ? -1 : it->second;
        lastName_ = name;
        haveLast_ = true;
        return lastIndex_;
    }

    TPenStyle Style(std::string_view ltype, int layerIndex) const {
        if (!FollowsLayer(ltype)) return LinetypePenStyle(ltype);
        // A layer that is not in the table leaves the linetype at BYLAYER: solid.
        return layerIndex < 0 ? TPenStyle::Solid : styles_[static_cast<std::size_t>(layerIndex)];
    }

  private:
    std::unordered_map<std::string_view, int> first_;
    std::vector<TPenStyle> styles_;
    std::string lastName_;
    int lastIndex_ = -1;
    bool haveLast_ = false;
};

template <class Row>
void ResolveDrawn(std::vector<Row>& rows, LayerResolver& resolver) {
    for (Row& row : rows) {
        const int index = resolver.Index(row.layer);
        // The layer's colour is not consulted here, so row.color must already be resolved: a 256
        // left in it would come out white.
        row.PenColor = AciToColor(AbsColor(row.color));
        row.PenStyle = resolver.Style(row.ltype, index);
        row.layindex = static_cast<int16>(index);
    }
}

}  // namespace

int16 LayerColor(std::vector<TLayer>& layers, std::string_view name) {
    LayerLookupMemo memo;
    return LayerColor(layers, name, memo);
}

int16 LayerColor(std::vector<TLayer>& layers, std::string_view name, LayerLookupMemo& memo) {
    // While rows are only appended, the first row of a name never moves, so
    // the remembered row is still the first match when its name equals ours.
    if (memo.row < layers.size() && layers[memo.row].Name == name) {
        return layers[memo.row].color;
    }
    std::size_t row = FindLayer(layers, name);
    if (row == kNoRow) {
        TLayer& added = AppendRow(layers);
        added.Name = std::string(name);
        added.color = 7;
        added.code70 = 0;
        added.ltype = "CONTINUOUS";
        added.visible = true;
        row = layers.size() - 1;
    }
    // Set for a found row and an appended one alike, so a run of entities on a new layer scans the
    // table only once.
    memo.row = row;
    return layers[row].color;
}

int LayerIndex(const std::vector<TLayer>& layers, std::string_view name) {
    const std::size_t row = FindLayer(layers, name);
    return row == kNoRow ? -1 : static_cast<int>(row);
}

bool LayerVisibleAt(const std::vector<TLayer>& layers, int index) {
    // Covers the -1 that ResolvePens stores for a layer not in the table: such rows are shown, as
    // LayerVisible does for an unknown name.
    if (index < 0 || static_cast<std::size_t>(index) >= layers.size()) return true;
    return layers[static_cast<std::size_t>(index)].visible;
}

bool LayerVisible(const std::vector<TLayer>& layers, std::string_view name) {
    const std::size_t row = FindLayer(layers, name);
    return row == kNoRow ? true : layers[row].visible;
}

TColor AciToColor(int index) {
    // |index| without overflowing on the most negative int.
    const long long n = index < 0 ? -static_cast<long long>(index) : index;
    // Index 256 and above have no palette entry and give white.
    return n < 256 ? kPalette[static_cast<std::size_t>(n)] : kWhite;
}

TPenStyle LinetypePenStyle(std::string_view name) {
    if (StartsWithUpper(name, "CON")) return TPenStyle::Solid;
    // Five letters are needed to tell DASHED from DASHDOT, which share their first four.
    if (StartsWithUpper(name, "HID") || StartsWithUpper(name, "DASHE")) return TPenStyle::Dot;
    if (StartsWithUpper(name, "CEN") || StartsWithUpper(name, "BOR") ||
        StartsWithUpper(name, "DASHD")) {
        return TPenStyle::DashDot;
    }
    // DIVIDE and PHANTOM are dash-dot-dot; the prefix DEV is accepted as well.
    if (StartsWithUpper(name, "DIV") || StartsWithUpper(name, "DEV") ||
        StartsWithUpper(name, "PHA")) {
        return TPenStyle::DashDotDot;
    }
    if (StartsWithUpper(name, "DOT")) return TPenStyle::Dot;
    // Also reached by BYLAYER, BYBLOCK and an empty name.
    return TPenStyle::Solid;
}

TPenStyle EntityPenStyle(const std::vector<TLayer>& layers, std::string_view ltype,
                         std::string_view layer) {
    if (!FollowsLayer(ltype)) return LinetypePenStyle(ltype);
    const std::size_t row = FindLayer(layers, layer);
    // BYLAYER matches no prefix and so gives solid, the same answer as LayerResolver::Style for a
    // missing layer.
    return LinetypePenStyle(row == kNoRow ? std::string_view("BYLAYER")
                                          : std::string_view(layers[row].ltype));
}

void ResolvePens(DrawingModel& model) {
    LayerResolver resolver(model.LayerTable);
    ResolveDrawn(model.ModelLines, resolver);
    ResolveDrawn(model.ModelArcs, resolver);
    ResolveDrawn(model.ModelCircles, resolver);
    // Text rows have no linetype or pen style, so they cannot go through ResolveDrawn.
    for (TTextBlk& row : model.ModelTexts) {
        row.PenColor = AciToColor(AbsColor(row.color));
        row.layindex = static_cast<int16>(resolver.Index(row.layer));
    }
}

}  // namespace selvane
