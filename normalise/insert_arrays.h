// Block reference arrays (MINSERT: an INSERT with column and row counts and
// spacings) become one reference per copy, before the block passes run, so
// that every pass and every depth of nesting sees each copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/drawing_model.h"

namespace selvane {

// The most references the arrays of one drawing may add, and the most memory
// the rows their copies place directly may take: past either (an array of
// 32767 x 32767 copies in a few bytes of file) no array is expanded, each
// keeps its first copy only, and the copies left out are counted.
inline constexpr std::size_t kArrayCopies = 1'000'000;
inline constexpr std::size_t kArrayCopyBytes = std::size_t{1} << 30;

// The name under which the copies of arrays left out are counted.
inline constexpr const char* kArrayCopiesLeftOut = "INSERT (array copies)";

struct InsertArrays {
    // Copies beyond the first of every shown array when the arrays were too
    // large to expand (then also counted in model.notCompared); 0 otherwise.
    std::int64_t copiesLeftOut = 0;
};

// Replaces every reference of ModelInserts and of the blocks' InsertAry that
// has more than one column or row by its copies, in place and in order (row
// by row, column by column, the reference itself first). Copy (c, r) lies at
// the insertion point plus (c x column spacing, r x row spacing) turned by the
// reference's rotation.
InsertArrays ExpandInsertArrays(DrawingModel& model);

}  // namespace selvane
