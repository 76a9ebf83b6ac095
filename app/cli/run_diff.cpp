/*
 * Carries one comparison from the options to an exit status. RunDiff first refuses outputs that
 * would land on an input or on each other, then loads both drawings into one CompareSlots,
 * compares them there, and builds the difference lists and their classes. The text writers here,
 * or the JSON, picture and report writers passed in, then read those slots. Each stage uses what
 * the one before left behind, so their order is fixed. A single TerminalProgress serves both loads
 * and the comparison, and the status is settled after the requested outputs are written.
 */
#include "app/cli/run_diff.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/cli_text.h"
#include "app/cli/json_text.h"
#include "app/cli/load_problem_text.h"
#include "app/cli/load_warnings.h"
#include "app/common/output_file.h"
#include "compare/diff_lists.h"
#include "compare/engine.h"
#include "compare/property_changes.h"
#include "compare/seconds_text.h"
#include "load/load_drawing.h"

namespace selvane {
namespace {

// "Loading drawing 1: 40%" on one terminal line, rewritten in place.
class TerminalProgress : public ProgressSink, public CompareObserver {
  public:
    TerminalProgress(std::ostream& err, bool enabled) : err_(err), enabled_(enabled) {}
    // When a load or the comparison throws, unwinding wipes the unfinished line before the caller
    // prints its message.
    ~TerminalProgress() override { Clear(); }

    // Setting shown_ to -1 makes Show draw the new label even at 0%. The previous line is not
    // erased here, so Clear has to come first, or the end of a longer label would stay visible.
    void Begin(std::string label) {
        label_ = std::move(label);
        max_ = 100;
        position_ = 0;
        shown_ = -1;
        Show();
    }
    void Clear() {
        // Returns to the start of the line and erases to its end. With shown_ back at -1, a second
        // Clear writes nothing.
        if (enabled_ && shown_ >= 0) err_ << "\r\033[K" << std::flush;
        shown_ = -1;
    }

    // The reader's progress.
    void SetMax(int max) override { max_ = max > 0 ? max : 1; }
    void SetPosition(int position) override {
        position_ = position;
        Show();
    }
    int Position() const override { return position_; }
    // The comparison's progress.
    void ProgressStart(int max) override { SetMax(max); }
    // ProgressStart sets only the maximum, so the steps count up from the zero that Begin left.
    void ProgressStep() override { SetPosition(position_ + 1); }

  private:
    void Show() {
        if (!enabled_) return;
        // The long long factor keeps the product from overflowing an int once the position passes
        // about 21 million. The division is sound because max_ is never below 1. Position 50 of
        // 200 gives 25.
        int percent = static_cast<int>(100LL * position_ / max_);
        // A position may run past its maximum: 205 of 200 gives 102, shown as 100.
        percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
        // Writes only when the whole percentage changes, so a million even steps cost about a
        // hundred writes to the terminal.
        if (percent == shown_) return;
        shown_ = percent;
        err_ << '\r' << label_ << ' ' << percent << '%' << std::flush;
    }

    std::ostream& err_;
    bool enabled_;
    std::string label_;
    int max_ = 100;
    int position_ = 0;
    // The percentage now on the terminal, or -1 when no progress line is there.
    int shown_ = -1;
};

std::string Coordinate(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.10Lg", v);
    return buffer;
}

// Each listed line gives the kind and the number within it as the window
// counts them, from 1, and ends with its class; a moved one also with its
// partner in the other drawing (kind and number) and the displacement, a
// changed one with its partner.
void WriteText(std::ostream& out, int which, const DrawingSlot& slot,
               const std::vector<TDiffAry>& diffs, const std::vector<DiffClassing>& classes,
               const std::vector<TDiffAry>& others) {
    out << "drawing " << which << ": " << slot.fileName;
    if (!slot.version.empty()) out << " (" << slot.version << ")";
    out << "\n ";
    const KindCounts counts = CountKinds(diffs);
    for (int k = 0; k < 4; ++k) out << ' ' << kKindNames[k] << ' ' << counts.count[k];
    out << "  total " << diffs.size() << "\n";
    // English in every language: the result lines are for scripts.
    if (const std::string left = NotComparedText(slot.notCompared); !left.empty())
        out << "  not compared: " << left << "\n";
    const DiffLayers layers = DiffLayerIndices(slot);
    for (std::size_t i = 0; i < diffs.size(); ++i) {
        const TDiffAry& d = diffs[i];
        out << "  " << DiffName(d) << ' ' << Coordinate(d.pt.x) << ' ' << Coordinate(d.pt.y);
        if (d.typ == kTextKind) out << ' ' << JsonString(DiffPlainText(d));
        // The two lists run in parallel: classes must hold an entry for each difference, in the
        // same order.
        const DiffClassing& c = classes[i];
        out << ' ' << kClassNames[static_cast<int>(c.cls)];
        // A negative partner means there is none. Otherwise it is an index into the other
        // drawing's list, which is why the caller passes that list too.
        if (c.partner >= 0 && static_cast<std::size_t>(c.partner) < others.size())
            out << ' ' << DiffName(others[static_cast<std::size_t>(c.partner)]);
        if (c.cls == DiffClass::Moved) out << ' ' << Coordinate(c.dx) << ' ' << Coordinate(c.dy);
        if (c.cls == DiffClass::Equivalent)
            out << ' ' << kEquivalenceNames[static_cast<int>(c.why)];
        // Last, so that the columns before keep their places.
        if (OnHiddenLayer(slot, layers.Of(d))) out << " hidden";
        out << "\n";
    }
}

// Starts each field with a space and leaves the line open, so it can follow whatever the caller
// has written; the caller ends the line.
void WriteFields(std::ostream& out, const std::vector<FieldChange>& changes) {
    for (const FieldChange& f : changes)
        out << ' ' << f.field << ' ' << JsonString(f.before) << " -> " << JsonString(f.after);
}

// Matched primitives whose properties changed: kind and row number in each
// drawing (from 1), drawing 2's difference point, then field old -> new.
void WriteProperties(std::ostream& out, const std::vector<PropertyChange>& changes) {
    out << "properties: " << changes.size() << "\n";
    for (const PropertyChange& c : changes) {
        // Rows are stored from 0 and printed from 1. Widening before the addition keeps the
        // largest index from overflowing.
        out << "  " << kKindNames[c.typ] << ' ' << (static_cast<long long>(c.row1) + 1) << ' '
            << kKindNames[c.typ] << ' ' << (static_cast<long long>(c.row2) + 1) << ' '
            << Coordinate(c.pt.x) << ' ' << Coordinate(c.pt.y);
        WriteFields(out, c.changes);
        out << "\n";
    }
}

void WriteTable(std::ostream& out, const char* title, const std::vector<TableRowChange>& rows) {
    // The heading is written even without rows, as in "layers: 0", so scripts find it in each text
    // result.
    out << title << ": " << rows.size() << "\n";
    for (const TableRowChange& r : rows) {
        out << "  " << kTableChangeNames[static_cast<int>(r.change)] << ' ' << JsonString(r.name);
        WriteFields(out, r.changes);
        out << "\n";
    }
}

}  // namespace

DiffClasses ClassesOf(const CompareSlots& slots, const RunFigures& figures) {
    // Only the sizes are compared, so the figures must belong to these slots. With 3 and 5
    // differences, classes of sizes 3 and 5 are returned as they are. When both lists are empty,
    // sizes cannot tell classes that were filled in from ones that were not, so they are computed.
    if (figures.classes.drawing1.size() == slots.Drawing1Diffs.size() &&
        figures.classes.drawing2.size() == slots.Drawing2Diffs.size() &&
        !(slots.Drawing1Diffs.empty() && slots.Drawing2Diffs.empty()))
        return figures.classes;
    return ClassifyDiffs(slots);
}

int RunDiff(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress,
            const PictureWriter& picture, const ConvertStep& converter, const JsonWriter& json,
            const ReportWriter& report) {
    const double tolerance = options.tolerance.value_or(kDefaultTolerance);
    // An output never replaces a drawing being compared, nor the other output.
    std::vector<std::string> inputs;
    // The marker for an absent drawing names no file to protect, so it is left out.
    for (const std::string* file : {&options.drawing1, &options.drawing2})
        if (*file != kNoDrawing) inputs.push_back(*file);
    for (const std::string* output : {&options.png, &options.report}) {
        // Checked before anything is loaded, so a refused run ends early and leaves the files
        // alone.
        if (output->empty() || !InputWrittenOver(*output, inputs)) continue;
        err << "selvane-diff: " << *output << ": "
            << FillIn(SelvaneDiff::tr("比較する図面の上には書き出しません")) << "\n";
        return kExitTrouble;
    }
    if (!options.png.empty() && !options.report.empty() && SameFile(options.png, options.report)) {
        err << "selvane-diff: " << options.png << ": "
            << FillIn(SelvaneDiff::tr("--png と --report に同じファイルは使えません")) << "\n";
        return kExitTrouble;
    }
    CompareSlots slots;
    TerminalProgress progress(err, showProgress);
    LoadOptions loadOptions;
    loadOptions.progress = &progress;
    loadOptions.converter = converter;
    loadOptions.kinds = options.allKinds ? KindScope::All : KindScope::Compared;

    bool trouble = false;
    LoadResult loads[2];
    const std::string* files[2] = {&options.drawing1, &options.drawing2};
    const std::string* labels[2] = {&options.label1, &options.label2};
    DrawingSlot* targets[2] = {&slots.Drawing1, &slots.Drawing2};
    for (int i = 0; i < 2; ++i) {
        if (*files[i] == kNoDrawing) {
            // An added or deleted drawing: compared with nothing.
            targets[i]->fileName = kNoDrawing;
            loads[i].status = LoadStatus::Ok;
            loads[i].problem = LoadProblem::None;
            continue;
        }
        progress.Begin(FillIn(SelvaneDiff::tr("図面 %1 を読み込み中:"), {std::to_string(i + 1)}));
        loads[i] = LoadDrawing(*files[i], *targets[i], loadOptions);
        // Progress and messages share one stream, so the line is wiped before a problem or warning
        // is written.
        progress.Clear();
        if (loads[i].status != LoadStatus::Ok) {
            // Called by git, the file is a temporary copy: say which drawing it is.
            err << "selvane-diff: " << (labels[i]->empty() ? "" : *labels[i] + ": ")
                << LoadProblemText(*files[i], loads[i]) << "\n";
            trouble = true;
            // Goes on to the other drawing, so that one run reports the problems of both; the
            // return comes after the loop.
            continue;
        }
        // Set after the load, so that nothing the load puts into the slot can replace the label.
        if (!labels[i]->empty()) targets[i]->fileName = *labels[i];
        const std::string& named = labels[i]->empty() ? *files[i] : *labels[i];
        for (const std::string& line : LoadWarnings(named, loads[i]))
            err << "selvane-diff: " << FillIn(SelvaneDiff::tr("警告: %1"), {line}) << "\n";
    }
    if (trouble) return kExitTrouble;

    progress.Begin(FillIn(SelvaneDiff::tr("比較中:")));
    slots.CompareRunning = true;
    const CompareOutcome outcome = CompareDrawings(slots, tolerance, &progress);
    slots.CompareRunning = false;
    // Has to run before ClassifyDiffs, whose classes correspond entry by entry to the lists built
    // here.
    BuildDiffLists(slots);
    // Filled by position, so the values must keep the order of the members of RunFigures.
    RunFigures figures{tolerance, loads[0].milliseconds, loads[1].milliseconds,
                       outcome.milliseconds, ClassifyDiffs(slots)};
    progress.Clear();

    if (options.json) {
        if (!json) {
            err << "selvane-diff: " << FillIn(SelvaneDiff::tr("この版では JSON を出力できません"))
                << "\n";
            return kExitTrouble;
        }
        json(out, slots, figures);
    } else {
        WriteText(out, 1, slots.Drawing1, slots.Drawing1Diffs, figures.classes.drawing1,
                  slots.Drawing2Diffs);
        WriteText(out, 2, slots.Drawing2, slots.Drawing2Diffs, figures.classes.drawing2,
                  slots.Drawing1Diffs);
        // Moved and changed pairs count once; removed ones are all in
        // drawing 1, added ones in drawing 2.
        const ClassCounts c1 = CountClasses(figures.classes.drawing1);
        // A pair has an entry in both lists: two moved pairs count 2 in c1 and 2 in c2, and
        // printing only c1's figure gives "moved 2".
        const ClassCounts c2 = CountClasses(figures.classes.drawing2);
        WriteProperties(out, ListPropertyChanges(slots));
        WriteTable(out, "layers", CompareLayers(slots.Drawing1, slots.Drawing2));
        WriteTable(out, "styles", CompareStyles(slots.Drawing1, slots.Drawing2));
        out << "classes: moved " << c1.count[0] << " changed " << c1.count[1] << " removed "
            << c1.count[2] << " added " << c2.count[3];
        // Equivalent pairs count once, as moved ones; only named when there are any.
        if (const std::size_t same = c1.count[static_cast<std::size_t>(DiffClass::Equivalent)])
            out << " equivalent " << same;
        out << "\n";
        out << "tolerance " << tolerance << "; loaded in " << SecondsText(loads[0].milliseconds, 3)
            << " s and " << SecondsText(loads[1].milliseconds, 3) << " s; compared in "
            << SecondsText(outcome.milliseconds, 3) << " s\n";
    }
    // Flushing first brings out a write error that buffering would hide, such as a full disk,
    // before the stream is tested and any picture or report is written.
    out.flush();
    if (!out) {
        err << "selvane-diff: " << FillIn(SelvaneDiff::tr("結果を書き出せません")) << "\n";
        return kExitTrouble;
    }
    if (!options.png.empty()) {
        // This text serves when no writer was supplied; a writer that fails gives its own reason
        // through the same string.
        std::string error = FillIn(SelvaneDiff::tr("この版では画像を出力できません"));
        if (!picture || !picture(slots, options, error)) {
            err << "selvane-diff: " << options.png << ": " << error << "\n";
            return kExitTrouble;
        }
    }
    if (!options.report.empty()) {
        std::string error = FillIn(SelvaneDiff::tr("この版では報告を出力できません"));
        if (!report || !report(slots, figures, options, error)) {
            err << "selvane-diff: " << options.report << ": " << error << "\n";
            return kExitTrouble;
        }
    }
    // Tested after all output is written, so a partly read drawing still yields its results. It
    // outranks both the git case and any difference: the status is 2 even when changes were found.
    if (loads[0].partial() || loads[1].partial()) return kExitTrouble;
    // For git, differences show in the output only, and the status stays 0.
    if (options.calledByGit) return kExitSame;
    // A difference that is the same shape in the same place is no change.
    const DiffClasses classes = ClassesOf(slots, figures);
    const auto anyChange = [](const std::vector<DiffClassing>& side) {
        return std::any_of(side.begin(), side.end(), IsChange);
    };
    if (anyChange(classes.drawing1) || anyChange(classes.drawing2)) return kExitDifferent;
    // Property, layer and style changes have been listed in the text output all the same; this
    // option only keeps them out of the status.
    if (options.geometryOnly) return kExitSame;
    // Computed again because the JSON path never builds these lists. The tests stop at the first
    // one that finds a change.
    const bool changed = !ListPropertyChanges(slots).empty() ||
                         !CompareLayers(slots.Drawing1, slots.Drawing2).empty() ||
                         !CompareStyles(slots.Drawing1, slots.Drawing2).empty();
    return changed ? kExitDifferent : kExitSame;
}

}  // namespace selvane
