// What a load covers: which entity kinds take part in the comparison, and how
// many visible entities of each kind it leaves out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace selvane {

// Compared: the kinds the comparison has always read (lines, circles, arcs,
// texts and what reduces to them). All: every visible kind that can be
// reduced to those four primitives.
enum class KindScope : std::uint8_t { Compared, All };

// Visible entities that produced no primitives, by DXF kind name ("HATCH",
// "POINT" ...); only kinds with a count above 0 are present.
using NotCompared = std::map<std::string, std::int64_t, std::less<>>;

// Adds `times` of every count of `from` to `to`.
inline void AddNotCompared(NotCompared& to, const NotCompared& from, std::int64_t times = 1) {
    for (const auto& [kind, count] : from) to[kind] += count * times;
}

// What one block definition leaves out, counted once for every placement
// that shows it: `own` lies on a layer of its own (a visible one), while
// `inheriting` lies on layer 0 and is shown where the reference's layer is.
struct BlockNotCompared {
    NotCompared own;
    NotCompared inheriting;
};
// Block name -> what its definition leaves out (blocks leaving nothing out
// have no entry).
using BlocksNotCompared = std::map<std::string, BlockNotCompared, std::less<>>;

// "HATCH 8, POINT 6": the kinds most left out first, equal counts by name;
// empty when nothing is left out.
std::string NotComparedText(const NotCompared& counts);

// The name under which the references nested deeper than the compared scope
// follows are counted (one per placement that is not followed).
inline constexpr const char* kNestedTooDeep = "INSERT (nested 3+ deep)";

// The name under which dimensions are counted whose graphics block the file
// does not hold: they show nothing, so their changes cannot be seen.
inline constexpr const char* kDimensionWithoutBlock = "DIMENSION (no block)";

}  // namespace selvane
