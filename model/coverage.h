// What a load covers: which entity kinds take part in the comparison, and how
// many visible entities of each kind it leaves out.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace selvane {

// Compared: the kinds the comparison has always read (lines, circles, arcs,
// texts and what reduces to them). All: every visible kind that can be
// reduced to those four primitives.
enum class KindScope : std::uint8_t { Compared, All };

// Visible entities that produced no primitives, by DXF kind name ("HATCH",
// "POINT" ...); only kinds with a count above 0 are present.
using NotCompared = std::map<std::string, std::int64_t, std::less<>>;

}  // namespace selvane
