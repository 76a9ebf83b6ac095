// Deterministic generator of large, realistic DXF drawings for benchmarks.
//
// A drawing is a pure function of its DrawingRecipe: entity i is made from the
// seed and i alone, so drawings of any size stream straight to disk. About
// 55% LINE, 10% CIRCLE, 10% ARC, 10% LWPOLYLINE (with bulges), 8% TEXT,
// 2% MTEXT and 5% INSERT, on a few dozen layers, with a BLOCKS section the
// INSERTs refer to. Files are R2013 (AC1027), UTF-8, LF line ends unless
// asked otherwise, and readable by any DXF reader.
//
// A revision of a drawing is the same drawing with a given share of its
// entities touched: moved, removed, followed by a new entity, or (for texts)
// given another content. Compare benchmarks write both and know from
// RevisionStats what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace selvane::gen {

struct DrawingRecipe {
    std::size_t entities = 10000;  // in the ENTITIES section
    std::uint64_t seed = 1;
    int layers = 24;
    int blocks = 16;
    double extent = 100000;  // the entities lie in [0, extent] x [0, extent]
    bool crlf = false;       // CR LF line ends as Windows programs write
};

struct RevisionRecipe {
    double fraction = 0.01;  // share of the entities touched, 0..1
    std::uint64_t seed = 2;
    double shift = 5;  // distance a moved entity moves, drawing units
};

// What a revision did. Each touched entity of the original counts once; the
// four changes are picked with equal odds, and a text change picked for an
// entity that is not a text moves it instead.
struct RevisionStats {
    std::size_t moved = 0;     // same entity, every point shifted
    std::size_t removed = 0;   // gone from the revision
    std::size_t added = 0;     // a new entity after the original, which stays
    std::size_t retexted = 0;  // TEXT or MTEXT with another content
    std::size_t entities = 0;  // entities in the revision's ENTITIES section
    std::size_t touched() const { return moved + removed + added + retexted; }
};

void WriteDrawing(const DrawingRecipe& recipe, std::ostream& out);
RevisionStats WriteRevision(const DrawingRecipe& recipe, const RevisionRecipe& revision,
                            std::ostream& out);

// File forms: false (with a reason in error, when given) if the file cannot
// be written.
bool WriteDrawingFile(const DrawingRecipe& recipe, const std::string& path,
                      std::string* error = nullptr);
bool WriteRevisionFile(const DrawingRecipe& recipe, const RevisionRecipe& revision,
                       const std::string& path, RevisionStats* stats = nullptr,
                       std::string* error = nullptr);

}  // namespace selvane::gen
