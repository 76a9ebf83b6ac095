// What entity i of a generated drawing is: a pure function of the seed and i.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/generator/drawing_generator.h"

namespace selvane::gen {

// Counter-based random numbers: the same (seed, stream, index) always gives
// the same sequence, whatever else was generated before.
class Random {
  public:
    Random(std::uint64_t seed, std::uint64_t stream, std::uint64_t index);
    std::uint64_t Next();
    double Unit();                       // [0, 1)
    double Range(double lo, double hi);  // [lo, hi)
    int Below(int n);                    // [0, n)

  private:
    std::uint64_t state_;
};

struct GenVertex {
    double x = 0, y = 0, bulge = 0;
};

struct GenEntity {
    enum class Kind : std::uint8_t { Line, Circle, Arc, LwPolyline, Text, MText, Insert };
    Kind kind = Kind::Line;
    int layer = 0;
    int color = 0;              // 0: BYLAYER (group 62 left out)
    double x = 0, y = 0;        // start, centre, insertion point
    double x1 = 0, y1 = 0;      // LINE end
    double radius = 0;          // CIRCLE, ARC
    double start = 0, end = 0;  // ARC angles, degrees
    double height = 0;          // TEXT, MTEXT
    double rotation = 0;        // TEXT, INSERT, degrees
    double scale = 1;           // INSERT
    int block = 0;              // INSERT
    bool closed = false;        // LWPOLYLINE
    int vertexCount = 0;        // LWPOLYLINE
    std::array<GenVertex, 16> vertices{};
    std::string text;  // TEXT, MTEXT

    void Shift(double dx, double dy);
};

std::string LayerName(int layer);
std::string BlockName(int block);

// Entity `index` of the drawing (`stream` separates the original entities
// from those a revision adds).
GenEntity MakeEntity(const DrawingRecipe& recipe, std::uint64_t stream, std::uint64_t index);

// Another content for a text, different from the old one.
std::string OtherText(const std::string& old, Random& random);

}  // namespace selvane::gen
