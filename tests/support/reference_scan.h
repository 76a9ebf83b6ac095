// The plain greedy nested scan, kept as the yardstick for the indexed
// matcher: for each drawing-1 row in order, the drawing-2 rows in order, the
// first one not yet matched that fits is the partner. Quadratic; used by the
// tests and the benchmark only.
#pragma once

#include "compare/engine.h"

namespace selvane {

// Clears the marks, runs the progress steps and the four kinds exactly as
// the comparison does, reading CompareRunning after every inner row that did
// not end its inner loop and after every outer row.
void ReferenceMatch(CompareSlots& slots, double tolerance, CompareObserver* observer);

}  // namespace selvane
