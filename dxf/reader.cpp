/*
 * Drives one read of a DXF file into a DrawingModel. LoadDxf opens the file, PairLoop trims its
 * pairs and feeds them one by one to a ReaderFrame, and the ReadOutcome records why the reading
 * stopped. A pair that the frame refuses is handled inside the loop, while other exceptions during
 * opening and reading become a general error. All these endings lead to the same closing steps, so
 * rows taken before a failure stay in the model.
 */
#include "dxf/reader.h"

#include <cstdint>
#include <exception>
#include <string_view>

#include "dxf/line_source.h"
#include "dxf/pair_text.h"
#include "dxf/reader_frame.h"
#include "dxf/reader_report.h"
#include "dxf/text_decode.h"
#include "model/growth.h"

namespace selvane {
namespace {

constexpr int kProgressMax = 50;

// The entity tables come exact from the staging; these grew in place.
void TrimEverything(DrawingModel& m) {
    ForEachTable(m, [](auto& table, const auto& entry) {
        if (std::remove_cvref_t<decltype(entry)>::role == TableRole::Frame) {
            TrimTable(table, Pages::Huge);
        }
    });
    // Arrays held inside rows have spare capacity of their own, so they are shrunk row by row.
    for (TBlockBlk& block : m.BlockTable) block.InsertAry.shrink_to_fit();
    for (TSplineBlk& s : m.ModelSplines) {
        s.code10Ary.shrink_to_fit();
        s.code40Ary.shrink_to_fit();
        s.code41Ary.shrink_to_fit();
    }
}

// Done after every read, also a failed or missing one.
void EndSteps(DrawingModel& model, ProgressSink* progress) {
    // Even a missing or empty file leaves one layer, so code after a read can count on a layer row
    // being there.
    if (model.LayerTable.empty()) {
        TLayer layer;  // colour 7, CONTINUOUS, visible
        // Not `= "0"`: GCC 12 inlines that into a copy it wrongly flags as
        // overlapping (-Wrestrict) in the sanitizer build.
        layer.Name.push_back('0');
        model.LayerTable.push_back(std::move(layer));
    }
    TrimEverything(model);
    if (!model.BlockTexts.empty()) DecodeUnicodeEscapes(model.BlockTexts);
    if (!model.ModelTexts.empty()) DecodeUnicodeEscapes(model.ModelTexts);
    if (progress != nullptr) progress->SetPosition(0);
}

// Holds only references and pointers, so everything passed in must outlive it; LoadDxf runs it as
// a temporary within one statement.
class PairLoop {
  public:
    PairLoop(const std::string& fileName, LineSource& source, ReaderFrame& frame,
             TextConverter& text, ProgressSink* progress, MessageSink* owner, ReadOutcome& outcome)
        : fileName_(fileName),
          source_(source),
          frame_(frame),
          text_(text),
          progress_(progress),
          owner_(owner),
          outcome_(outcome) {}

    void Run() {
        // About 65 pairs per KiB of file; about kProgressMax steps in all.
        const std::uint64_t estimate = source_.Size() * 65 / 1024;
        // The added 1 keeps the step above zero for tiny files. A 1 MiB file gives an estimate of
        // 66560 pairs and a step of 1332, so about 49 steps if the estimate holds.
        const std::uint64_t step = estimate / kProgressMax + 1;
        std::uint64_t untilStep = step;
        std::uint64_t n = 0;
        std::string_view codeLine, valueLine;
        for (;;) {
            const LineSource::PairResult got = source_.NextPair(codeLine, valueLine);
            if (got == LineSource::PairResult::End) {
                AtEnd();
                return;
            }
            codeLine = TrimPairLine(codeLine);
            valueLine = TrimPairLine(valueLine);
            // Counted before the result is checked, so n already names the failing pair when Fail
            // is called.
            ++n;
            if (got != LineSource::PairResult::Ok) {
                Fail(n, codeLine, valueLine);
                return;
            }
            if (progress_ != nullptr && --untilStep == 0) {
                progress_->StepIt();
                untilStep = step;
            }
            try {
                frame_.TakePair(GroupCode(codeLine), valueLine);
            } catch (const std::exception&) {
                // A value its group cannot take, or no memory left for it.
                Fail(n, codeLine, valueLine);
                return;
            }
        }
    }

  private:
    // A plain return leaves the Complete set by LoadDxf. A file that stops after an ENDSEC without
    // EOF is CutShort with betweenSections true; one that stops within ENTITIES has it false.
    void AtEnd() {
        if (!frame_.SawStructure()) {
            outcome_.end = ReadEnd::NoDrawing;
            return;
        }
        // Without the end marker the sections after the last one read may
        // be missing: all the entities, say, of a file cut after its BLOCKS.
        if (!frame_.InSection() && frame_.Ended()) return;
        outcome_.end = ReadEnd::CutShort;
        outcome_.betweenSections = !frame_.InSection();
        if (owner_ != nullptr) owner_->Show(kReportTitle, CutShortMessage(fileName_, outcome_));
    }

    // The outcome is filled whether or not there is an owner, so a caller without message boxes
    // still learns the pair and its text.
    void Fail(std::uint64_t n, std::string_view codeLine, std::string_view valueLine) {
        outcome_.end = ReadEnd::BadPair;
        outcome_.pair = n;
        outcome_.codeLine = text_.Convert(codeLine);
        outcome_.valueLine = text_.Convert(valueLine);
        if (owner_ != nullptr) {
            owner_->Show(kReportTitle,
                         PairFailureMessage(fileName_, n, outcome_.codeLine, outcome_.valueLine));
        }
    }

    const std::string& fileName_;
    LineSource& source_;
    ReaderFrame& frame_;
    TextConverter& text_;
    ProgressSink* progress_;
    MessageSink* owner_;
    ReadOutcome& outcome_;
};

void Report(MessageSink* owner, ReadOutcome& outcome, const char* text, ReadEnd end) {
    outcome.end = end;
    if (owner != nullptr) owner->Show(kReportTitle, text);
}

}  // namespace

std::string LoadDxf(DrawingModel& model, const std::string& fileName, ProgressSink* progress,
                    MessageSink* owner, ReadOutcome& outcome, const TextEncoding& encoding,
                    KindScope scope, const LineRoom& lineRoom) {
    // Model and outcome are reset before anything can fail, so no rows or error details from an
    // earlier read remain.
    model.Clear();
    outcome = ReadOutcome{};
    TextConverter text(encoding);
    // Declared outside the try block because Finish and Version are still needed after an
    // exception.
    ReaderFrame frame(model, text, scope);
    try {
        LineSource source;
        switch (source.Open(fileName)) {
            case LineSource::OpenResult::Missing:
                // A missing file is no failure: the outcome stays Complete and no message is
                // shown.
                break;
            case LineSource::OpenResult::IoError:
                Report(owner, outcome, kFileBusyText, ReadEnd::Busy);
                break;
            case LineSource::OpenResult::Folder:  // a folder is no drawing to read
            case LineSource::OpenResult::OtherError:
                Report(owner, outcome, kReadFailedText, ReadEnd::Error);
                break;
            case LineSource::OpenResult::Ok:
                // Checked only once the file is open, so a missing or busy file is reported as
                // such even when the encoding is unusable.
                if (!text.ok()) {
                    Report(owner, outcome, kReadFailedText, ReadEnd::Error);
                    break;
                }
                if (progress != nullptr) {
                    progress->SetPosition(0);
                    progress->SetMax(kProgressMax);
                }
                frame.FileSize(source.Size());
                PairLoop(fileName, source, frame, text, progress, owner, outcome).Run();
                break;
        }
    } catch (const std::exception&) {
        // An exception that escapes Fail, for example while it builds its message, also lands here
        // and replaces BadPair with Error.
        Report(owner, outcome, kReadFailedText, ReadEnd::Error);
    }
    // Finish must precede EndSteps, which trims and decodes the tables as they stand and would
    // miss rows added later.
    frame.Finish(lineRoom);
    EndSteps(model, progress);
    return frame.Version();
}

}  // namespace selvane
