// How a pass leaves the tables it appended to.
#pragma once

#include <vector>

#include "model/table.h"

namespace selvane {

// Trim: cut each table to its rows when the pass ends (a pass run on its own).
// Keep: leave the spare rows for the next pass; the caller trims once at the
// end. Every trim of a big table moves all of its rows into fresh memory, so
// the pipeline keeps the spare rows between passes.
enum class Spare { Trim, Keep };

template <class T>
void EndTable(std::vector<T>& table, Spare spare) {
    if (spare == Spare::Trim) TrimTable(table);
}

}  // namespace selvane
