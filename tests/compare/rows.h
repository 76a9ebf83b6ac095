// Small row builders for the comparison tests.
#pragma once

#include <string>

#include "model/slots.h"

namespace selvane::testrows {

// Both ends get z = 0; the fields not assigned here keep the defaults of TAcadLineBlk.
inline TAcadLineBlk Line(long double x1, long double y1, long double x2, long double y2) {
    TAcadLineBlk r;
    r.st = {x1, y1, 0};
    r.ed = {x2, y2, 0};
    return r;
}

inline TCircleBlk Circle(long double x, long double y, double radius) {
    TCircleBlk r;
    r.center = {x, y, 0};
    r.hankei = radius;
    return r;
}

// The angles are stored as given, neither converted nor ordered, so ed may lie below st.
inline TArcBlk Arc(long double x, long double y, double radius, double st, double ed) {
    TArcBlk r;
    r.center = {x, y, 0};
    r.hankei = radius;
    r.st = st;
    r.ed = ed;
    return r;
}

// A left-justified TEXT at (x, y).
inline TTextBlk Text(long double x, long double y, std::string str, double height = 2.5) {
    // Justification codes and pt11 are not assigned, so being left-justified rests on the defaults
    // of TTextBlk.
    TTextBlk r;
    r.pt10 = {x, y, 0};
    r.str = std::move(str);
    r.code40 = height;
    return r;
}

}  // namespace selvane::testrows
