// The comparison: every primitive of drawing 1 looks for a not yet matched
// primitive of the same kind in drawing 2 at the same place within the
// tolerance; both get `checked`. The search is greedy: a drawing-1 row, in
// row order, takes the first fitting drawing-2 row in drawing-2 order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "compare/match_rules.h"
#include "model/slots.h"
#include "model/ticks.h"

namespace selvane {

// What the comparison needs from the window (or the command-line tool).
class CompareObserver {
  public:
    virtual ~CompareObserver() = default;
    // The progress bar is set to this maximum (always 100), position 0.
    virtual void ProgressStart(int max) { (void)max; }
    // One progress step: the bar moves up by one, then pending messages are
    // processed. This is the only place where the stop command can clear
    // CompareRunning while a comparison runs.
    virtual void ProgressStep() {}
    // The elapsed time, e.g. "2.50sec" (status panel 3), also after a stop.
    virtual void ShowElapsed(const std::string& text) { (void)text; }
};

// (end - start) as an unsigned 32-bit difference, so a wrapped counter still
// gives the right span.
std::uint32_t ElapsedTicks(std::uint32_t start, std::uint32_t end);
// Milliseconds as seconds with two decimals and "sec": 2500 -> "2.50sec".
std::string FormatElapsed(std::uint32_t milliseconds);

// Where a row's count falls against its progress step: the lines test for
// the step first and then count the row, the other kinds count first.
enum class ProgressOrder : std::uint8_t { TestThenCount, CountThenTest };

// The progress steps of a comparison: counted over the drawing-1 rows, about
// one step per hundredth of them.
class CompareProgress {
  public:
    CompareProgress(std::size_t total, CompareObserver* observer);
    static std::size_t StepFor(std::size_t total) { return total / 100 == 0 ? 1 : total / 100; }
    std::size_t Step() const { return step_; }
    // Lines test first and then count ...
    void TestThenCount() {
        if (count_ % step_ == 0) Advance();
        ++count_;
    }
    // ... circles, arcs and texts count first and then test.
    void CountThenTest() {
        ++count_;
        if (count_ % step_ == 0) Advance();
    }
    void CountRow(ProgressOrder order) {
        if (order == ProgressOrder::TestThenCount) {
            TestThenCount();
        } else {
            CountThenTest();
        }
    }

  private:
    void Advance() {
        if (observer_) observer_->ProgressStep();
    }
    std::size_t step_;
    std::size_t count_ = 0;
    CompareObserver* observer_;
};

struct CompareOutcome {
    std::uint32_t milliseconds = 0;
    std::string elapsedText;  // "2.50sec"
    bool stopped = false;     // CompareRunning was cleared during the run
};

// Sets slots.CompareTolerance, clears every `checked` mark, matches the four
// kinds (lines, circles, arcs, texts) and reports the time. The caller sets
// slots.CompareRunning before and clears it after; the observer's
// ProgressStep may clear it to stop early. Marks set before a stop stay in
// place.
CompareOutcome CompareDrawings(CompareSlots& slots, double tolerance,
                               CompareObserver* observer = nullptr,
                               const TickSource& ticks = SystemTicks);

// Sets `checked` to false in every row of the eight slot tables.
void ClearCheckedMarks(CompareSlots& slots);

// The matching alone (clearing marks, progress, the four kinds), through a
// spatial index of drawing 2. Gives exactly the marks of ReferenceMatch.
void IndexedMatch(CompareSlots& slots, double tolerance, CompareObserver* observer);

}  // namespace selvane
