/*
 * Pairs the rows of two drawings by trying them one against the other, kind by kind: lines,
 * circles, arcs, texts. The checked marks on the rows are both the result and the record of which
 * partners are taken. All scans share one progress counter and the CompareRunning flag, which can
 * end them early.
 */
#include "tests/support/reference_scan.h"

#include <vector>

namespace selvane {
namespace {

// One kind of the nested scan. `fits` is the kind's rule, `order` its
// progress order.
template <class Row, class Fits>
void ScanKind(std::vector<Row>& rows1, std::vector<Row>& rows2, double t, bool& running,
              CompareProgress& progress, ProgressOrder order, Fits fits) {
    for (Row& r1 : rows1) {
        progress.CountRow(order);
        for (Row& r2 : rows2) {
            // Skipping checked rows keeps the pairing one to one: of two equal rows in drawing 1,
            // a single twin goes to the first.
            if (!r2.checked && fits(r1, r2, t)) {
                r1.checked = true;
                r2.checked = true;
                break;
            }
            // With the flag already false, one row is still counted and compared with one r2
            // before both loops end.
            if (!running) break;
        }
        if (!running) break;
    }
}

void ScanTexts(std::vector<TTextRow>& rows1, std::vector<TTextRow>& rows2, double t, bool& running,
               CompareProgress& progress) {
    for (TTextRow& r1 : rows1) {
        progress.CountThenTest();
        if (IsInvisibleText(r1)) {
            // An invisible text counts as matched without a partner.
            r1.checked = true;
        } else if (!r1.checked) {
            for (TTextRow& r2 : rows2) {
                if (IsInvisibleText(r2)) {
                    // Marked only when the scan for a visible r1 gets this far.
                    r2.checked = true;
                } else if (!r2.checked && TextsMatch(r1, r2, t)) {
                    r1.checked = true;
                    r2.checked = true;
                    break;
                }
                if (!running) break;
            }
        }
        if (!running) break;
    }
}

}  // namespace

void ReferenceMatch(CompareSlots& slots, double tolerance, CompareObserver* observer) {
    DrawingSlot& d1 = slots.Drawing1;
    DrawingSlot& d2 = slots.Drawing2;
    if (observer) observer->ProgressStart(100);
    CompareProgress progress(d1.RowCount(), observer);
    // Must come before the scans, since marks left by an earlier run would hide rows from them.
    ClearCheckedMarks(slots);
    bool& running = slots.CompareRunning;

    // The lines run whatever the flag says at their start.
    if (!d1.Lines.empty() && !d2.Lines.empty())
        ScanKind(d1.Lines, d2.Lines, tolerance, running, progress, ProgressOrder::TestThenCount,
                 LinesMatch);
    // A kind that is empty on either side is skipped whole, so its rows are neither counted nor
    // marked.
    if (running && !d1.Circles.empty() && !d2.Circles.empty())
        ScanKind(d1.Circles, d2.Circles, tolerance, running, progress, ProgressOrder::CountThenTest,
                 CirclesMatch);
    if (running && !d1.Arcs.empty() && !d2.Arcs.empty())
        ScanKind(d1.Arcs, d2.Arcs, tolerance, running, progress, ProgressOrder::CountThenTest,
                 ArcsMatch);
    if (running && !d1.Texts.empty() && !d2.Texts.empty())
        ScanTexts(d1.Texts, d2.Texts, tolerance, running, progress);
}

}  // namespace selvane
