// Plain records of one loaded drawing. Field names follow the DXF group codes
// (code10, code60 ...) or the romanised words of the original design
// (hankei = radius, atsumi = thickness, henpei = axis ratio, kaisi/owari =
// start/end parameter). Records never point at each other: they refer by
// name (bname, name, layer, dimblkName) or by row index (ihand, layindex).
// In the records of the big tables the fields run from large to small, so
// that no padding sits between short fields and points: a drawing holds
// millions of these rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace selvane {

using int16 = std::int16_t;
using int32 = std::int32_t;

// Pen colour as 0x00BBGGRR (red in the low byte).
using TColor = std::uint32_t;

enum class TPenStyle : std::uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

// Coordinates are kept at x87 extended precision (64-bit significand).
struct TAcadPoint {
    long double x = 0;
    long double y = 0;
    long double z = 0;
    friend bool operator==(const TAcadPoint&, const TAcadPoint&) = default;
};

inline constexpr TAcadPoint kDefaultExtrusion{0, 0, 1};

// An entity's properties as its file writes them, before the layer and block
// rules resolve them: compared between matched primitives, never drawn.
struct TWritten {
    int32 code420 = -1;  // true colour 0xRRGGBB; -1: none
    int16 code62 = 256;  // colour as written: 0 BYBLOCK, 256 BYLAYER
    int16 code370 = -1;  // lineweight in 1/100 mm; -1 BYLAYER, -2 BYBLOCK, -3 default
    // Row of the layer of the top-level reference that placed the entity;
    // -1: a top-level entity itself.
    int16 topLayer = -1;
    friend bool operator==(const TWritten&, const TWritten&) = default;
};

struct TLayer {
    std::string Name;
    int16 color = 7;  // 62; negative: layer off
    int16 code70 = 0;
    std::string ltype = "CONTINUOUS";  // 6, upper-cased
    bool visible = true;
    bool plot = true;    // 290
    int16 code370 = -3;  // lineweight in 1/100 mm; -3 default
    std::string Comment;
};

// How a line row is drawn. Segment: from st to ed. Point: a small mark at st
// (st == ed), so a drawn point differs from a zero-length LINE, which draws
// as before. Ray: from st through ed and on. Infinite: through st and ed both
// ways. Ray and Infinite rows keep ed at st + the unit direction: the compared
// row does not depend on the drawing's extents.
enum class TLineShape : std::uint8_t { Segment, Point, Ray, Infinite };

struct TAcadLineBlk {
    std::string bname;
    std::string layer;  // 8
    std::string ltype;  // 6, upper-cased
    TAcadPoint st;      // 10/20/30
    TAcadPoint ed;      // 11/21/31
    TAcadPoint code210;
    double atsumi = 0;
    TWritten written;
    TColor PenColor = 0;
    int16 color = 0;  // 62
    int16 code67 = 0;
    int16 layindex = 0;
    int16 convtype = 0;
    int16 code60 = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    bool lwpflag = false;
    bool checked = false;
    TLineShape shape = TLineShape::Segment;
};

struct TCircleBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    TAcadPoint center;  // 10/20/30
    double hankei = 0;  // 40, radius
    TAcadPoint code210;
    TWritten written;
    TColor PenColor = 0;
    int16 color = 0;
    int16 code67 = 0;
    int16 layindex = 0;
    int16 code60 = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    bool checked = false;
};

struct TArcBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    TAcadPoint center;  // 10/20/30
    double hankei = 0;  // 40, radius
    double st = 0;      // 50, degrees
    double ed = 0;      // 51, degrees, counter-clockwise from st
    TAcadPoint code210;
    double atsumi = 0;
    TWritten written;
    TColor PenColor = 0;
    int16 color = 0;
    int16 code67 = 0;
    int16 layindex = 0;
    int16 code60 = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    bool lwpflag = false;
    bool checked = false;
};

struct TInsertBlk {
    std::string name;  // 2
    std::string layer;
    std::string ltype;
    TAcadPoint base;    // 10/20/30
    TAcadPoint scale;   // 41/42/43
    double rotate = 0;  // 50, degrees
    TAcadPoint code210;
    std::string dimBlkName;  // block definition the reference was read in
    std::string topLayer;    // a nested reference: the top-level reference's layer
    // An array of copies (MINSERT): the spacings lie along the reference's
    // own rotated axes and are not scaled.
    double columnSpacing = 0;  // 44
    double rowSpacing = 0;     // 45
    TColor PenColor = 0;
    int16 color = 0;
    int16 code66 = 0;
    int16 code67 = 0;
    int16 layindex = 0;
    int16 code60 = 0;
    int16 columns = 1;  // 70
    int16 rows = 1;     // 71
    // A BlockInserts row composed with the model reference of its block:
    // placed where the drawing shows it, whatever block it was read in.
    bool composed = false;
    TPenStyle PenStyle = TPenStyle::Solid;
};

struct TBlockBlk {
    std::string name;  // 2
    std::string layer;
    std::string ltype;
    TAcadPoint base;  // 10/20/30
    int16 layindex = 0;
    std::vector<TInsertBlk> InsertAry;
    int16 code60 = 0;
};

struct TLwpVer {
    TAcadPoint code10;
    double code42 = 0;  // bulge of the segment starting here
    int32 ihand = 0;    // row of the owning polyline
};

struct TLwpBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    double code38 = 0;
    TAcadPoint code210;
    std::vector<TLwpVer> verAry;
    int32 ihand = 0;
    TWritten written;
    TColor PenColor = 0;
    int16 color = 0;
    int16 code67 = 0;
    int16 code70 = 0;
    int16 code71 = 0;
    int16 code72 = 0;
    int16 code73 = 0;
    int16 code74 = 0;
    int16 layindex = 0;
    int16 code60 = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
};

struct TTextBlk {
    std::string bname;
    std::string layer;
    TAcadPoint pt10;
    TAcadPoint pt11;
    double code40 = 0;
    double code41 = 0;
    double code44 = 0;
    double code50 = 0;
    std::string str;    // UTF-8; groups 1 and 3 in file order
    std::string style;  // 7, as written
    TAcadPoint code210;
    TWritten written;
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
    bool atflag = false;
    bool checked = false;
};

struct TFaceBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    int16 color = 0;
    TAcadPoint pt[4];
    TWritten written;
    TColor PenColor = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    int16 code67 = 0;
    int16 code70 = 0;
    int16 count = 0;
    int16 layindex = 0;
    int16 code60 = 0;
};

struct TEllipseBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    TAcadPoint center;
    TAcadPoint endpoint;  // 11/21/31, major axis end relative to center
    double henpei = 0;    // 40, minor/major ratio
    double kaisi = 0;     // 41, start parameter (radians)
    double owari = 0;     // 42, end parameter (radians)
    TAcadPoint code210;
    int16 color = 0;
    int16 layindex = 0;
    int16 code60 = 0;
};

struct TSolidBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    TAcadPoint p1, p2, p3, p4;
    int16 color = 0;
    int16 code60 = 0;
};

struct TLeaderBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    int16 color = 0;
    double code41 = 0;
    int16 code76 = 0;
    TAcadPoint p1, p2, p3;
    int16 code60 = 0;
};

struct TDimensionBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    int16 color = 0;
    std::string dimblkName;  // 2
    TAcadPoint p0, p1, p2, p3, p4, P5, P6;
    int16 dimtype = 0;  // 70
    double code40 = 0;
    double code50 = 0;
    double code51 = 0;
    TAcadPoint code210;
    int16 code60 = 0;
};

// IMAGE, WIPEOUT and the underlays while they are read; the reader turns
// each into the lines of its frame.
struct TFrameBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    int16 color = 0;
    int16 code60 = 0;
    TAcadPoint base;               // 10/20/30
    TAcadPoint u;                  // IMAGE 11: one pixel along the image's x
    TAcadPoint v;                  // IMAGE 12: one pixel along the image's y
    TAcadPoint pixels;             // IMAGE 13/23: width and height in pixels
    TAcadPoint scale;              // underlay 41/42/43
    double rotate = 0;             // underlay 50, degrees
    int16 boundary = 0;            // IMAGE 71: 1 rectangle, 2 polygon
    TAcadPoint code210;            // underlay normal
    std::vector<TAcadPoint> clip;  // IMAGE 14 (pixels), underlay 11 (OCS)
    bool underlay = false;
};

// A text style of the STYLE table.
struct TTextStyle {
    std::string name;     // 2
    std::string font;     // 3
    std::string bigFont;  // 4
    double height = 0;    // 40
    double width = 1;     // 41
};

struct TViewTbl {
    std::string name;
    TAcadPoint center;
    double height = 0;
    double width = 0;
    int16 code70 = 0;
};

struct TSplineBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    int32 ihand = 0;
    int16 color = 0;
    int16 code70 = 0;
    int16 code71 = 0;
    int16 code72 = 0;
    int16 code73 = 0;
    int16 code74 = 0;
    TAcadPoint code210;
    TWritten written;
    TColor PenColor = 0;
    TPenStyle PenStyle = TPenStyle::Solid;
    int16 layindex = 0;
    std::vector<TAcadPoint> code10Ary;
    std::vector<double> code40Ary;
    std::vector<double> code41Ary;
    int16 code60 = 0;
};

// One boundary piece of a HATCH, in the hatch's object coordinates: a whole
// polyline path, or one edge of an edge path.
enum class HatchEdgeType : std::uint8_t { Polyline, Line, Arc, Ellipse, Spline };

struct THatchEdge {
    HatchEdgeType type = HatchEdgeType::Polyline;
    // Polyline: closed (73). Arc and ellipse: counter-clockwise (73).
    bool flag = false;
    // Polyline vertices, line start and end, spline control points; arc and
    // ellipse: the centre, then (ellipse) the end of the major axis relative
    // to it.
    std::vector<TAcadPoint> points;
    std::vector<double> bulges;  // polyline: 42 of each vertex
    double code40 = 0;           // arc radius, ellipse minor/major ratio
    double code50 = 0;           // start angle, degrees
    double code51 = 0;           // end angle, degrees
};

struct THatchBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    int16 color = 0;
    TAcadPoint code10;  // elevation point: z is the elevation
    TAcadPoint code210;
    std::vector<THatchEdge> edges;
    int16 code60 = 0;
};

// MLINE: its vertices (11) and miter directions (13), and for each vertex
// and element the element's offset along the miter (the first 41 after each
// 74), vertex by vertex.
struct TMLineBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    int16 color = 0;
    int16 code71 = 0;  // flags; 2: closed
    int16 code73 = 0;  // elements
    std::vector<TAcadPoint> vertices;
    std::vector<TAcadPoint> miters;
    std::vector<double> offsets;
    int16 code60 = 0;
};

// MULTILEADER: the polylines of its leader lines and doglegs, and its text.
struct TMLeaderBlk {
    std::string bname;
    std::string layer;
    std::string ltype;
    int16 color = 0;
    std::vector<std::vector<TAcadPoint>> paths;
    std::string str;        // 304 of the context data, MTEXT content
    TAcadPoint textAt;      // 12
    TAcadPoint textDir;     // 13
    double textHeight = 0;  // 41
    int16 attachment = 1;   // 171, as MTEXT's 71
    int16 code170 = 1;      // leader line type; 0: invisible
    int16 code60 = 0;
};

}  // namespace selvane
