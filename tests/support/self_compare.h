// A drawing compared with a copy of itself: what the kind and corpus tests
// use to show that every row the reader makes finds its own twin.
#pragma once

#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "model/slots.h"

namespace selvane {

// Compares slots.Drawing1 with a copy of it put in Drawing2, at tolerance 0.1
// as the corpus pins do, and fills both difference lists; the caller checks
// that they are empty.
inline void CompareWithItself(CompareSlots& slots) {
    slots.Drawing2 = slots.Drawing1;
    slots.CompareRunning = true;
    CompareDrawings(slots, 0.1);
    BuildDiffLists(slots);
}

}  // namespace selvane
