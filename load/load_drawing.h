// Loading one drawing file into a comparison slot without a window: the
// file-head check, the encoding choice, the reader, the normalisation, the
// arc angles as the comparison needs them, and the move into the slot. The
// window adds its picture around this; the command-line tool uses it as is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "dxf/reader.h"
#include "model/drawing_model.h"
#include "model/slots.h"
#include "model/ticks.h"
#include "model/view_rules.h"
#include "normalise/normalise.h"

namespace selvane {

enum class LoadStatus {
    Ok,               // the slot holds the drawing
    Missing,          // no file of that name
    NotADrawing,      // the extension is neither .dxf nor .dwg
    NeedsConverter,   // DWG data or binary DXF, and no converter to turn it into text DXF
    ConverterFailed,  // the converter ran but left no readable copy
    Unreadable,       // the file exists but cannot be opened or read
    NoDxfContent,     // nothing in the file is DXF (random bytes, a picture, an empty file)
    Failed,           // anything else that went wrong (out of memory ...)
};

// Which failure happened, one value for each thing the user is to be told; the
// front ends word it (selvane-diff in the chosen language) or go by the status
// alone (the window). Each value has one status, given in its comment.
enum class LoadProblem {
    None,                       // Ok
    NoSuchFile,                 // Missing
    IsAFolder,                  // Unreadable
    CannotRead,                 // Unreadable: the head cannot be read, or the file is in use
    CannotOpen,                 // Unreadable: the file cannot be opened to find its version
    NotReadableAsDxf,           // Unreadable: the reader could not read it
    NotADrawing,                // NotADrawing
    DwgWithoutConverter,        // NeedsConverter: a .dwg, and no converter step was given
    DwgConverterNotSetUp,       // NeedsConverter: a .dwg, and the step answered NotAvailable
    DwgDataWithoutConverter,    // NeedsConverter: a DXF-named file holding DWG data, no step
    BinaryDxfWithoutConverter,  // NeedsConverter: a binary DXF, no step
    ConverterMadeNoCopy,        // ConverterFailed
    NoDxfDrawing,               // NoDxfContent
    OutOfMemory,                // Failed
    TooLarge,                   // Failed: a table would need more rows than memory can address
    Unexpected,                 // Failed: an exception, whose what() is in LoadResult::message
    Unknown,                    // Failed: something that is not an exception was thrown
};

// The status a problem belongs to.
LoadStatus StatusOf(LoadProblem problem);
// The problem's name as spelled above ("NoSuchFile"), for logs of tools and
// tests; never shown to the user.
const char* LoadProblemName(LoadProblem problem);

// Whether a table indexed by problem has exactly one row per problem, in the
// enum's order (each row's `problem` is its index): for a static_assert
// beside each such table.
template <class Row, std::size_t N>
constexpr bool OneRowPerProblem(const Row (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].problem) != i) return false;
    return static_cast<std::size_t>(LoadProblem::Unknown) + 1 == N;
}

// What the converter step reports; `convertedPath` is where the text DXF copy
// lies when it says Converted.
enum class ConvertAnswer { NotAvailable, Converted, Failed };
// Called with the file the user named and whether it is a .dwg by name
// (false: a DXF-named file that holds DWG data or binary DXF).
using ConvertStep = std::function<ConvertAnswer(const std::string& source, bool dwgByName,
                                                std::string& convertedPath)>;

struct LoadOptions {
    ProgressSink* progress = nullptr;  // the reader's progress
    MessageSink* messages = nullptr;   // the reader's "DxfReport" boxes; none when null
    // Without a converter step, files that need one are reported as
    // NeedsConverter. A step that answers NotAvailable gives the window's
    // behaviour: a .dwg is not read, a DXF-named file is read unconverted.
    ConvertStep converter;
    TickSource ticks = SystemTicks;
    double dispScale = kDefaultDispScale;  // a zero scale draws nothing, so no arc is prepared
    // Which entity kinds take part (the comparison's own set by default).
    KindScope kinds = KindScope::Compared;
};

struct LoadResult {
    LoadStatus status = LoadStatus::Failed;
    LoadProblem problem = LoadProblem::Unknown;  // None exactly when status is Ok
    // With problem Unexpected: what the exception said (the library's own
    // English, not a sentence for the user); empty otherwise.
    std::string message;
    std::string version;  // $ACADVER (empty when absent)
    // How the reader's read ended, whatever the status: the end of the file,
    // where it stopped (a bad pair, the file cut short), or why it read
    // nothing (busy, an error, no DXF in it). Complete when it did not run.
    ReadOutcome read;
    // Partial when the block references could not all be expanded: the slot
    // holds what was expanded before the failure.
    BlockExpansion blocks = BlockExpansion::Complete;
    // With blocks Partial: the references nested to any depth would have made
    // more rows than a drawing may hold, and the deeper nesting was left out.
    bool blocksTooLarge = false;
    // References cut because they would place a block inside itself (the
    // all-kinds scope), and the first such block.
    std::int64_t blockCyclesCut = 0;
    std::string firstCycleBlock;
    // With blocks Partial: copies of block reference arrays left out because
    // all of them would make more rows than a drawing may hold.
    std::int64_t arrayCopiesLeftOut = 0;
    // The file actually read, or to be read when the load failed before: a
    // converted copy or the file itself.
    std::string loadPath;
    bool converted = false;
    std::uint32_t milliseconds = 0;  // from the version probe to the slot being filled
    // Visible entities left out of the comparison, by kind (with status Ok).
    NotCompared notCompared;
    // True when the reader stopped at a bad pair or the file was cut short, or
    // the block expansion failed: the slot holds only what was read and
    // expanded.
    bool partial() const {
        return status == LoadStatus::Ok && (!read.ReadToEnd() || blocks == BlockExpansion::Partial);
    }
};

// A line of the reader's outcome as reports show it: cut at a character
// boundary and marked with "…" when it is very long.
std::string ReportedPairLine(std::string_view line);

// The bundled converter names what it could not convert in a comment at the
// head of its copy: (999, PREFIX "KIND COUNT, KIND COUNT").
inline constexpr std::string_view kConverterLossPrefix = "selvane-convert: not converted: ";
// The suffix under which such kinds are counted in notCompared.
inline constexpr std::string_view kNotConvertedSuffix = " (not converted)";
// Adds the kinds named by the loss comment at the head of a converted copy
// (its first bytes) to `to`; false when there is no such comment.
bool AddConverterLosses(std::string_view head, NotCompared& to);

// Whether the first bytes of a DXF-named file say DWG data ("AC1" and six
// characters) or binary DXF (the sentinel holds "Auto").
bool HeadNeedsConverter(const std::string& head);

// The arc rows the model renderer draws (model space, not hidden, on a
// visible layer, and only when the view is not empty) get their end angle
// raised by 360 where the start angle exceeds it, so that st <= ed holds for
// them. Run once per load, before the tables move into a slot; drawing never
// changes a row, so this happens exactly once.
void PrepareArcsForComparison(DrawingModel& model, double viewWidth, double viewHeight,
                              double dispScale);
// The view width and height the loading pipeline takes from the extents.
void ViewSizeFromExtents(const TExtents& extents, double& width, double& height);

// Moves the four primitive tables into the slot with every mark cleared,
// copies the extents, the layer table and the count of what was left out, and empties the model
// tables.
void MoveIntoSlot(DrawingModel& model, DrawingSlot& slot);

// Reads, normalises and prepares the model only (no slot); the window calls
// this, draws the model, then MoveIntoSlot. Never throws.
LoadResult LoadModel(const std::string& fileName, DrawingModel& model, const LoadOptions& options);

// The whole headless load. The slot is replaced only when status is Ok; on any
// other status it keeps what it held. Never throws.
LoadResult LoadDrawing(const std::string& fileName, DrawingSlot& slot,
                       const LoadOptions& options = {});

}  // namespace selvane
