// How the passes grow the tables they append to.
//
// A pass counts the rows it will append to each table and grows the table once
// to exactly that size before it appends; the pipeline goes further and
// counts the rows of all its passes up front. Moving a table of a million
// rows into new memory is the dominant cost of a pass (every fresh page is
// touched once), so a table is moved as seldom as possible and never again
// to cut spare rows: it ends with none.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "model/drawing_model.h"
#include "model/growth.h"

namespace selvane {

// A pass appending to one table: grown at the start by exactly the rows the
// pass counted (unless the caller made room already); at the end cut back
// only if the pass itself grew it, so that room a caller reserved for later
// passes stays.
template <class T>
class Appending {
  public:
    Appending(std::vector<T>& table, std::size_t extra) : table_(table), before_(table.capacity()) {
        ReserveExactly(table, extra);
    }
    ~Appending() {
        if (table_.capacity() <= before_) return;
        try {
            TrimTable(table_);
        } catch (...) {
            // Out of memory while cutting: the spare rows stay, nothing is lost.
        }
    }
    Appending(const Appending&) = delete;
    Appending& operator=(const Appending&) = delete;

  private:
    std::vector<T>& table_;
    std::size_t before_;
};

// Rows to be appended to each of the four primitive model tables.
struct PrimitiveCounts {
    std::size_t lines = 0;
    std::size_t circles = 0;
    std::size_t arcs = 0;
    std::size_t texts = 0;

    PrimitiveCounts& operator+=(const PrimitiveCounts& o) {
        lines += o.lines;
        circles += o.circles;
        arcs += o.arcs;
        texts += o.texts;
        return *this;
    }
    friend bool operator==(const PrimitiveCounts&, const PrimitiveCounts&) = default;

    void Reserve(DrawingModel& m) const {
        ReserveExactly(m.ModelLines, lines);
        ReserveExactly(m.ModelCircles, circles);
        ReserveExactly(m.ModelArcs, arcs);
        ReserveExactly(m.ModelTexts, texts);
    }
};

// Appending to the four primitive model tables.
class AppendingPrimitives {
  public:
    AppendingPrimitives(DrawingModel& m, const PrimitiveCounts& c)
        : lines_(m.ModelLines, c.lines),
          circles_(m.ModelCircles, c.circles),
          arcs_(m.ModelArcs, c.arcs),
          texts_(m.ModelTexts, c.texts) {}

  private:
    Appending<TAcadLineBlk> lines_;
    Appending<TCircleBlk> circles_;
    Appending<TArcBlk> arcs_;
    Appending<TTextBlk> texts_;
};

}  // namespace selvane
