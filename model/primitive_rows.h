// The compact rows of the four primitive kinds, as a comparison slot keeps
// them: what matching, drawing, navigation and the reports read of a compared
// primitive, with the same field names as the full records. The full records
// (records.h) also carry what the reader and the normalisation passes need on
// the way (names, linetype, extrusion, flags of the source entity); a slot of a
// large drawing holds a third of their bytes. What only the comparison of
// matched primitives reads (linetype name, colour and lineweight as written,
// text style) is one index into a small per-drawing table, in bytes the
// rows' alignment leaves free.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/records.h"

namespace selvane {

struct TLineRow {
    TAcadPoint st;  // 10/20/30
    TAcadPoint ed;  // 11/21/31
    TColor PenColor = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    TLineShape shape = TLineShape::Segment;
    bool checked = false;
    int16 code67 = 0;
    int16 layindex = 0;
    int16 code60 = 0;
    std::uint16_t props = 0;  // row of the slot's PropertySets

    TLineRow() = default;
    TLineRow(const TAcadLineBlk& r)
        : st(r.st),
          ed(r.ed),
          PenColor(r.PenColor),
          PenStyle(r.PenStyle),
          shape(r.shape),
          checked(r.checked),
          code67(r.code67),
          layindex(r.layindex),
          code60(r.code60) {}
};

struct TCircleRow {
    TAcadPoint center;  // 10/20/30
    double hankei = 0;  // 40, radius
    TColor PenColor = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    bool checked = false;
    int16 code67 = 0;
    int16 layindex = 0;
    int16 code60 = 0;
    std::uint16_t props = 0;  // row of the slot's PropertySets

    TCircleRow() = default;
    TCircleRow(const TCircleBlk& r)
        : center(r.center),
          hankei(r.hankei),
          PenColor(r.PenColor),
          PenStyle(r.PenStyle),
          checked(r.checked),
          code67(r.code67),
          layindex(r.layindex),
          code60(r.code60) {}
};

struct TArcRow {
    TAcadPoint center;  // 10/20/30
    double hankei = 0;  // 40, radius
    double st = 0;      // 50, degrees
    double ed = 0;      // 51, degrees, counter-clockwise from st
    TColor PenColor = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    bool checked = false;
    int16 code67 = 0;
    int16 layindex = 0;
    int16 code60 = 0;
    std::uint16_t props = 0;  // row of the slot's PropertySets

    TArcRow() = default;
    TArcRow(const TArcBlk& r)
        : center(r.center),
          hankei(r.hankei),
          st(r.st),
          ed(r.ed),
          PenColor(r.PenColor),
          PenStyle(r.PenStyle),
          checked(r.checked),
          code67(r.code67),
          layindex(r.layindex),
          code60(r.code60) {}
};

struct TTextRow {
    TAcadPoint pt10;
    TAcadPoint pt11;
    std::string str;  // UTF-8; groups 1 and 3 in file order
    double code40 = 0;
    double code41 = 0;
    double code44 = 0;
    double code50 = 0;
    TColor PenColor = 0;
    int16 color = 0;
    int16 code72 = 0;
    int16 code73 = 0;  // 73, or 74 for ATTRIB
    int16 code70 = 0;
    int16 code71 = 0;
    int16 code67 = 0;
    int16 layindex = 0;
    int16 code60 = 0;
    bool mtflag = false;
    bool checked = false;
    std::uint16_t props = 0;  // row of the slot's PropertySets

    TTextRow() = default;
    TTextRow(const TTextBlk& r) : TTextRow(TTextBlk(r)) {}
    TTextRow(TTextBlk&& r)
        : pt10(r.pt10),
          pt11(r.pt11),
          str(std::move(r.str)),
          code40(r.code40),
          code41(r.code41),
          code44(r.code44),
          code50(r.code50),
          PenColor(r.PenColor),
          color(r.color),
          code72(r.code72),
          code73(r.code73),
          code70(r.code70),
          code71(r.code71),
          code67(r.code67),
          layindex(r.layindex),
          code60(r.code60),
          mtflag(r.mtflag),
          checked(r.checked) {}
};

}  // namespace selvane
