/*
 * Computes an entity from a seed, a stream number and an index alone, with no shared state, so
 * entities can be made in any order and again at will. Random hashes the three into a start state,
 * and MakeEntity spends its draws in a fixed order on place, layer, colour, kind and then the
 * details of that kind.
 */
#include "bench/generator/entity_maker.h"

#include <cmath>

namespace selvane::gen {
namespace {

std::uint64_t Mix(std::uint64_t z) {
    // splitmix64 finaliser
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr const char* kLayerNames[] = {
    "0",   "A-WALL", "A-DOOR", "A-GLAZ", "S-COLS", "S-BEAM", "M-DUCT", "E-LITE",
    "DIM", "TEXT",   "CENTER", "HIDDEN", "外形線", "中心線", "寸法",   "注記",
};

// The list length is the modulus of the draw, so adding a word changes the texts of existing
// recipes.
constexpr const char* kWords[] = {
    "平面図",   "断面 A-A",  "詳細図 3",   "ボルト M10", "R25",    "φ30 H7",     "M8x1.25",
    "t=3.2",    "C0.5",      "SS400",      "NOTE 3",     "GRID B", "45\\U+00B0", "EL+1200",
    "図面番号", "DOOR D-12", "WINDOW W-4", "ROOM 101",   "機械室", "階段",       "2-φ12 THRU",
};

constexpr const char* kMTexts[] = {
    "{\\fMS Gothic|b0|i0|c128|p49;注記}\\P1. 指示なき面取りはC0.5\\P2. 材質 SS400",
    "\\A1;GENERAL NOTES\\PALL DIMENSIONS IN MM\\PDO NOT SCALE",
    "{\\H2.5x;TITLE}\\P\\LREV B\\l 2024-05-01",
    "仕上げ: {\\C1;塗装}\\P下地処理 2回",
};

// Spends one draw whichever way it goes. A snapped 12.3 becomes round(24.6) / 2 = 12.5.
double Snap(double v, Random& r) {
    // Half the coordinates are on a 0.5 grid, as drawn with snap on; the rest
    // carry full precision, as rotated or offset geometry does.
    return r.Below(2) == 0 ? std::round(v * 2) / 2 : v;
}

}  // namespace

// Mixing in stages keeps related inputs apart: seed 1 with stream 2 does not start where seed 2
// with stream 1 does.
Random::Random(std::uint64_t seed, std::uint64_t stream, std::uint64_t index)
    : state_(Mix(Mix(seed ^ Mix(stream)) ^ index)) {}

std::uint64_t Random::Next() {
    state_ += 0x9E3779B97F4A7C15ull;
    return Mix(state_);
}

double Random::Unit() {
    // The top 53 bits are what a double holds exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

double Random::Range(double lo, double hi) {
    return lo + (hi - lo) * Unit();
}

// Gives 0 to n - 1. n must be positive, since 0 would divide by zero; callers guard recipe counts
// for that reason.
int Random::Below(int n) {
    return static_cast<int>(Next() % static_cast<std::uint64_t>(n));
}

// Shifts the fields of all kinds without asking which is in use; the unused ones are not written.
void GenEntity::Shift(double dx, double dy) {
    x += dx;
    y += dy;
    x1 += dx;
    y1 += dy;
    for (int i = 0; i < vertexCount; ++i) {
        vertices[static_cast<std::size_t>(i)].x += dx;
        vertices[static_cast<std::size_t>(i)].y += dy;
    }
}

std::string LayerName(int layer) {
    constexpr int kNamed = static_cast<int>(sizeof kLayerNames / sizeof kLayerNames[0]);
    if (layer < kNamed) return kLayerNames[layer];
    return "LAYER-" + std::to_string(layer);
}

std::string BlockName(int block) {
    return "BLK-" + std::to_string(block + 1);
}

// Draws until the text differs, so a retexted entity really changes. With 21000 combinations a
// repeat is rare.
std::string OtherText(const std::string& old, Random& random) {
    for (;;) {
        std::string text = kWords[random.Below(sizeof kWords / sizeof kWords[0])];
        text += " " + std::to_string(random.Below(1000));
        if (text != old) return text;
    }
}

// The order of the draws is part of the result: an extra draw changes what follows it in the
// entity, though not other entities.
GenEntity MakeEntity(const DrawingRecipe& recipe, std::uint64_t stream, std::uint64_t index) {
    Random r(recipe.seed, stream, index);
    GenEntity e;
    // Entities gather in parts of the sheet: a 40 x 40 grid of areas.
    const double cell = recipe.extent / 40;
    const double cx = (r.Below(40) + 0.5) * cell;
    const double cy = (r.Below(40) + 0.5) * cell;
    // Leaves a gap between areas. With extent 100000 a cell is 2500 wide, and the first spans 125
    // to 2375.
    const double spread = cell * 0.45;
    e.x = Snap(cx + r.Range(-spread, spread), r);
    e.y = Snap(cy + r.Range(-spread, spread), r);
    e.layer = r.Below(recipe.layers > 0 ? recipe.layers : 1);
    e.color = r.Below(100) < 85 ? 0 : 1 + r.Below(9);

    const double u = r.Unit();
    using K = GenEntity::Kind;
    // The thresholds add up, so a kind's share is the step from the one before: circles get 0.65 -
    // 0.55 = 10 %.
    if (u < 0.55) {
        e.kind = K::Line;
        const double length = r.Range(1, cell * 0.3);
        const double angle = r.Below(4) == 0 ? r.Range(0, 2 * M_PI) : r.Below(4) * M_PI / 2;
        e.x1 = Snap(e.x + length * std::cos(angle), r);
        e.y1 = Snap(e.y + length * std::sin(angle), r);
    } else if (u < 0.65) {
        e.kind = K::Circle;
        e.radius = Snap(r.Range(0.5, cell * 0.1), r);
        // On a very small sheet the range turns round and snapping can give 0: at extent 40, 0.2
        // becomes 0.
        if (e.radius <= 0) e.radius = 0.5;
    } else if (u < 0.75) {
        e.kind = K::Arc;
        e.radius = Snap(r.Range(0.5, cell * 0.1), r);
        if (e.radius <= 0) e.radius = 0.5;
        e.start = r.Below(3) == 0 ? r.Range(0, 360) : r.Below(4) * 90.0;
        e.end = e.start + (r.Below(2) == 0 ? 90.0 : r.Range(5, 355));
        // One subtraction is enough, as the sum stays below 715. A start of 270 plus 90 gives 0.
        if (e.end >= 360) e.end -= 360;
    } else if (u < 0.85) {
        e.kind = K::LwPolyline;
        e.vertexCount = 3 + r.Below(10);
        e.closed = r.Below(10) < 4;
        double px = e.x, py = e.y;
        for (int i = 0; i < e.vertexCount; ++i) {
            GenVertex& v = e.vertices[static_cast<std::size_t>(i)];
            v.x = px;
            v.y = py;
            const int b = r.Below(10);
            // A bulge is the tangent of a quarter of the arc's angle, so 0.414... is a quarter
            // circle and the sign its direction. Seven in ten segments are straight.
            v.bulge = b < 7   ? 0
                      : b < 9 ? (r.Below(2) ? 0.41421356237309503 : -0.41421356237309503)
                              : r.Range(-1, 1);
            // Steps on after storing, so the first vertex is the entity's own position.
            px = Snap(px + r.Range(-cell * 0.1, cell * 0.1), r);
            py = Snap(py + r.Range(-cell * 0.1, cell * 0.1), r);
        }
    } else if (u < 0.93) {
        e.kind = K::Text;
        e.height = r.Below(3) == 0 ? 3.5 : 2.5;
        e.rotation = r.Below(5) == 0 ? 90 : 0;
        e.text = kWords[r.Below(sizeof kWords / sizeof kWords[0])];
        if (r.Below(2) == 0) e.text += " " + std::to_string(r.Below(100));
    } else if (u < 0.95) {
        e.kind = K::MText;
        e.height = 2.5;
        e.text = kMTexts[r.Below(sizeof kMTexts / sizeof kMTexts[0])];
    } else if (recipe.blocks <= 0) {
        e.kind = K::Circle;  // nothing to refer to
        e.radius = 1;
    } else {
        e.kind = K::Insert;
        e.block = r.Below(recipe.blocks);
        e.rotation = r.Below(4) * 90.0;
        e.scale = r.Below(4) == 0 ? 2 : 1;
    }
    return e;
}

}  // namespace selvane::gen
