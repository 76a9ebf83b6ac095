// What a row made from an entity (the lines of a frame, the arcs of a
// polyline, the edges of a face) takes over from it: its block name, layer,
// linetype, colour (resolved and as written), visibility (60) and space (67). A field one of the
// two records does not have is neither given nor taken: a text has no linetype, a leader no space,
// a reference names its block in `name`, not `bname`.
#pragma once

#include <cstdint>

#include "model/records.h"

namespace selvane {

// Whether the extrusion (210) goes over too. Rows the passes still turn to
// world coordinates need it; block rows get theirs from the reference that
// places them.
enum class Extrusion : std::uint8_t { Left, Copied };

template <class From, class To>
void CopyCommonAttributes(const From& from, To& to) {
    if constexpr (requires { to.bname = from.bname; }) to.bname = from.bname;
    if constexpr (requires { to.layer = from.layer; }) to.layer = from.layer;
    if constexpr (requires { to.ltype = from.ltype; }) to.ltype = from.ltype;
    if constexpr (requires { to.color = from.color; }) to.color = from.color;
    if constexpr (requires { to.code60 = from.code60; }) to.code60 = from.code60;
    if constexpr (requires { to.code67 = from.code67; }) to.code67 = from.code67;
    if constexpr (requires { to.written = from.written; }) to.written = from.written;
}

// The same, and the extrusion when asked; only for records that both have one.
template <class From, class To>
requires requires(const From& from, To& to) {
    to.code210 = from.code210;
}
void CopyCommonAttributes(const From& from, To& to, Extrusion extrusion) {
    CopyCommonAttributes(from, to);
    if (extrusion == Extrusion::Copied) to.code210 = from.code210;
}

}  // namespace selvane
