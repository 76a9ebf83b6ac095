// Small builders for hand-made model rows in the normalisation tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/drawing_model.h"

namespace selvane::testing {

// Takes long double so that literals such as 0.015625L reach the point without first being rounded
// to double.
inline TAcadPoint P(long double x, long double y, long double z = 0) {
    return {x, y, z};
}

// Both coordinates within 1e-9 (z ignored unless asked).
MATCHER_P2(Near2D, expected, tol, "") {
    // The tolerance is inclusive, so tol 0 demands equal x and y. Coordinates are subtracted
    // before the cast to double, and a NaN fails the match because its comparison is false.
    return std::fabs(static_cast<double>(arg.x - expected.x)) <= tol &&
           std::fabs(static_cast<double>(arg.y - expected.y)) <= tol;
}
MATCHER_P2(Near3D, expected, tol, "") {
    return std::fabs(static_cast<double>(arg.x - expected.x)) <= tol &&
           std::fabs(static_cast<double>(arg.y - expected.y)) <= tol &&
           std::fabs(static_cast<double>(arg.z - expected.z)) <= tol;
}

// Flags such as code60 and code67 are not set here; a test that needs a hidden, paper space or
// retired row changes them on the returned row.
inline TAcadLineBlk Line(const std::string& bname, TAcadPoint st, TAcadPoint ed,
                         const std::string& layer = "L", int16 color = 3) {
    TAcadLineBlk row;
    row.bname = bname;
    row.layer = layer;
    row.ltype = "BYLAYER";
    row.color = color;
    row.st = st;
    row.ed = ed;
    // The to-world steps pick their rows by code210, so a plain row needs the default normal;
    // tests of extruded rows overwrite it.
    row.code210 = kDefaultExtrusion;
    return row;
}

inline TCircleBlk Circle(const std::string& bname, TAcadPoint center, double r,
                         const std::string& layer = "L", int16 color = 3) {
    TCircleBlk row;
    row.bname = bname;
    row.layer = layer;
    row.ltype = "BYLAYER";
    row.color = color;
    row.center = center;
    row.hankei = r;
    row.code210 = kDefaultExtrusion;
    return row;
}

// The angles st and ed are in degrees, unlike those of ArcBox, which takes radians.
inline TArcBlk Arc(const std::string& bname, TAcadPoint center, double r, double st, double ed,
                   const std::string& layer = "L", int16 color = 3) {
    TArcBlk row;
    row.bname = bname;
    row.layer = layer;
    row.ltype = "BYLAYER";
    row.color = color;
    row.center = center;
    row.hankei = r;
    row.st = st;
    row.ed = ed;
    row.code210 = kDefaultExtrusion;
    return row;
}

inline TTextBlk Text(const std::string& bname, TAcadPoint pt10, double height,
                     const std::string& str, const std::string& layer = "L", int16 color = 3) {
    TTextBlk row;
    row.bname = bname;
    row.layer = layer;
    row.color = color;
    row.pt10 = pt10;
    row.code40 = height;
    // For plain text this is the DXF width factor, so 1 means unstretched; MTEXT cases overwrite
    // it with the reference width.
    row.code41 = 1;
    row.code44 = 1;
    row.str = str;
    row.code210 = kDefaultExtrusion;
    return row;
}

inline TInsertBlk Insert(const std::string& name, TAcadPoint base, TAcadPoint scale = {1, 1, 1},
                         double rotate = 0, const std::string& layer = "R") {
    TInsertBlk row;
    row.name = name;
    row.layer = layer;
    row.ltype = "BYLAYER";
    // Colour 256 is BYLAYER in DXF, matching the line type above.
    row.color = 256;
    row.base = base;
    row.scale = scale;
    row.rotate = rotate;
    row.code210 = kDefaultExtrusion;
    return row;
}

inline TBlockBlk Block(const std::string& name, TAcadPoint base = {},
                       const std::string& layer = "0") {
    TBlockBlk row;
    row.name = name;
    row.layer = layer;
    row.base = base;
    return row;
}

// Colour and visibility are stored independently: a negative colour does not hide the layer unless
// visible is false too.
inline TLayer Layer(const std::string& name, int16 color, bool visible = true) {
    TLayer row;
    row.Name = name;
    row.color = color;
    row.visible = visible;
    return row;
}

}  // namespace selvane::testing
