#include "normalise/insert_arrays.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/geometry.h"

namespace selvane {
namespace {

long double Copies(const TInsertBlk& ref) {
    const long double columns = ref.columns > 1 ? ref.columns : 1;
    const long double rows = ref.rows > 1 ? ref.rows : 1;
    return columns * rows;
}

bool IsArray(const TInsertBlk& ref) {
    return ref.columns > 1 || ref.rows > 1;
}

void AppendCopies(const TInsertBlk& ref, std::vector<TInsertBlk>& out) {
    // Turned counter-clockwise by the reference's rotation, as its block is.
    const long double a = -static_cast<double>(ref.rotate * kDegToRad);
    const long double c = std::cos(a);
    const long double s = std::sin(a);
    const int rows = std::max<int>(ref.rows, 1);
    const int columns = std::max<int>(ref.columns, 1);
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < columns; ++k) {
            TInsertBlk& copy = out.emplace_back(ref);
            copy.columns = copy.rows = 1;
            if (r == 0 && k == 0) continue;  // the reference itself, exactly
            const TAcadPoint offset{k * static_cast<long double>(ref.columnSpacing),
                                    r * static_cast<long double>(ref.rowSpacing), 0};
            copy.base = ref.base + RotatePoint(offset, c, s);
        }
    }
}

void ExpandTable(std::vector<TInsertBlk>& refs) {
    if (std::none_of(refs.begin(), refs.end(), IsArray)) return;
    std::size_t total = 0;
    for (const TInsertBlk& ref : refs) total += static_cast<std::size_t>(Copies(ref));
    std::vector<TInsertBlk> out;
    out.reserve(total);
    for (const TInsertBlk& ref : refs) {
        if (IsArray(ref)) {
            AppendCopies(ref, out);
        } else {
            out.push_back(ref);
        }
    }
    refs = std::move(out);
}

// What the arrays would add: references (model ones, those in blocks, and the
// composed ones the block pass makes of them) and the memory of the rows their
// copies place one level down. Counted in long double: a bomb's counts are
// far past any integer type worth using here.
struct Growth {
    long double references = 0;
    long double bytes = 0;
    long double shownCopies = 0;  // the copies a user would see
};

Growth CountGrowth(const DrawingModel& m) {
    // Bytes of the rows each block places directly.
    std::unordered_map<std::string_view, long double> bytes;
    for (const TAcadLineBlk& r : m.BlockLines) bytes[r.bname] += sizeof(TAcadLineBlk);
    for (const TCircleBlk& r : m.BlockCircles) bytes[r.bname] += sizeof(TCircleBlk);
    for (const TArcBlk& r : m.BlockArcs) bytes[r.bname] += sizeof(TArcBlk);
    for (const TTextBlk& r : m.BlockTexts) bytes[r.bname] += sizeof(TTextBlk);
    const auto bytesOf = [&](const std::string& name) {
        const auto it = bytes.find(name);
        return it == bytes.end() ? 0.0L : it->second;
    };
    std::unordered_map<std::string_view, std::size_t> nestedOf;
    for (const TBlockBlk& b : m.BlockTable) nestedOf.try_emplace(b.name, b.InsertAry.size());

    Growth g;
    // Placements of each block by the model, every copy of an array counted.
    std::unordered_map<std::string_view, long double> placed;
    std::unordered_map<std::string_view, long double> shown;
    for (const TInsertBlk& ref : m.ModelInserts) {
        const long double copies = Copies(ref);
        placed[ref.name] += copies;
        if (ref.code60 == 0 && ref.code67 == 0) shown[ref.name] += copies;
        if (!IsArray(ref)) continue;
        const auto nested = nestedOf.find(ref.name);
        const long double inner = nested == nestedOf.end() ? 0 : nested->second;
        g.references += (copies - 1) * (1 + inner);
        g.bytes += (copies - 1) * bytesOf(ref.name);
        if (ref.code60 == 0 && ref.code67 == 0) g.shownCopies += copies - 1;
    }
    for (const TBlockBlk& b : m.BlockTable) {
        const auto p = placed.find(b.name);
        const long double times = 1 + (p == placed.end() ? 0 : p->second);
        const auto s = shown.find(b.name);
        const long double seen = s == shown.end() ? 0 : s->second;
        for (const TInsertBlk& ref : b.InsertAry) {
            if (!IsArray(ref)) continue;
            const long double extra = Copies(ref) - 1;
            g.references += extra * times;
            g.bytes += extra * times * bytesOf(ref.name);
            if (ref.code60 == 0) g.shownCopies += extra * seen;
        }
    }
    return g;
}

std::int64_t Clamped(long double n) {
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    return n >= static_cast<long double>(most) ? most : static_cast<std::int64_t>(n);
}

}  // namespace

InsertArrays ExpandInsertArrays(DrawingModel& model) {
    InsertArrays result;
    const auto anyArray = [](const std::vector<TInsertBlk>& refs) {
        return std::any_of(refs.begin(), refs.end(), IsArray);
    };
    bool arrays = anyArray(model.ModelInserts);
    for (const TBlockBlk& b : model.BlockTable) arrays = arrays || anyArray(b.InsertAry);
    if (!arrays) return result;

    const Growth g = CountGrowth(model);
    if (g.references > kArrayCopies || g.bytes > kArrayCopyBytes) {
        // Each array keeps its first copy; the rest are named, not placed.
        result.copiesLeftOut = Clamped(g.shownCopies);
        if (result.copiesLeftOut > 0)
            model.notCompared[kArrayCopiesLeftOut] += result.copiesLeftOut;
        return result;
    }
    ExpandTable(model.ModelInserts);
    for (TBlockBlk& b : model.BlockTable) ExpandTable(b.InsertAry);
    return result;
}

}  // namespace selvane
