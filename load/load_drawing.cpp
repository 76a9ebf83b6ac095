/*
 * Turns a drawing file into a filled comparison slot, or into a result that names the problem.
 * LoadDrawing builds a temporary model, has LoadModel fill it and moves it into the slot only when
 * that succeeded. LoadModel turns exceptions into results around LoadModelUnguarded, which
 * converts if needed, probes the version, reads, normalises and prepares the arcs, in that order.
 * MoveIntoSlot comes last because it empties the model's primitive tables; on the way
 * PropertyTable replaces each row's written properties by an index.
 */
#include "load/load_drawing.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "dxf/probes.h"
#include "dxf/reader_report.h"
#include "model/growth.h"
#include "model/layers.h"
#include "model/view_rules.h"
#include "normalise/normalise.h"
#include "text/ascii_upper.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

// Keeps the dot, so "plan.dxf" gives ".DXF". A dot before the last slash belongs to a folder:
// "a.b/plan" gives an empty string, which later counts as not a drawing.
std::string UpperExtension(const std::string& fileName) {
    const std::size_t dot = fileName.find_last_of('.');
    const std::size_t slash = fileName.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = fileName.substr(dot);
    AsciiUpper(ext);
    return ext;
}

// The first bytes of a file, enough for the converter's loss comment.
bool ReadHead(const std::string& path, std::string& head) {
    std::ifstream in(path, std::ios::binary);
    head.assign(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return !head.empty();
}

// True for folders too, so callers that care need a separate folder test. The error code keeps
// exists from throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// One row per problem, in the enum's order.
struct ProblemRow {
    LoadProblem problem;
    LoadStatus status;
    const char* name;
};
constexpr ProblemRow kProblems[] = {
    {LoadProblem::None, LoadStatus::Ok, "None"},
    {LoadProblem::NoSuchFile, LoadStatus::Missing, "NoSuchFile"},
    {LoadProblem::IsAFolder, LoadStatus::Unreadable, "IsAFolder"},
    {LoadProblem::CannotRead, LoadStatus::Unreadable, "CannotRead"},
    {LoadProblem::CannotOpen, LoadStatus::Unreadable, "CannotOpen"},
    {LoadProblem::NotReadableAsDxf, LoadStatus::Unreadable, "NotReadableAsDxf"},
    {LoadProblem::NotADrawing, LoadStatus::NotADrawing, "NotADrawing"},
    {LoadProblem::DwgWithoutConverter, LoadStatus::NeedsConverter, "DwgWithoutConverter"},
    {LoadProblem::DwgConverterNotSetUp, LoadStatus::NeedsConverter, "DwgConverterNotSetUp"},
    {LoadProblem::DwgDataWithoutConverter, LoadStatus::NeedsConverter, "DwgDataWithoutConverter"},
    {LoadProblem::BinaryDxfWithoutConverter, LoadStatus::NeedsConverter,
     "BinaryDxfWithoutConverter"},
    {LoadProblem::ConverterMadeNoCopy, LoadStatus::ConverterFailed, "ConverterMadeNoCopy"},
    {LoadProblem::NoDxfDrawing, LoadStatus::NoDxfContent, "NoDxfDrawing"},
    {LoadProblem::OutOfMemory, LoadStatus::Failed, "OutOfMemory"},
    {LoadProblem::TooLarge, LoadStatus::Failed, "TooLarge"},
    {LoadProblem::Unexpected, LoadStatus::Failed, "Unexpected"},
    {LoadProblem::Unknown, LoadStatus::Failed, "Unknown"},
};
// ProblemRowOf indexes by enum value without a search or bounds check, so a missing or misplaced
// row has to stop the build.
static_assert(OneRowPerProblem(kProblems));

const ProblemRow& ProblemRowOf(LoadProblem problem) {
    return kProblems[static_cast<std::size_t>(problem)];
}

// Leaves read and loadPath at their defaults; LoadModel fills them in afterwards for the failures
// that pass through it.
LoadResult Fail(LoadProblem problem, std::string exceptionText = {}) {
    LoadResult r;
    r.status = StatusOf(problem);
    r.problem = problem;
    r.message = std::move(exceptionText);
    return r;
}

// The slot keeps the compact row part of each primitive; the table of full
// records is given back while its rows move.
template <class Row, class Record>
void MoveTable(std::vector<Record>& from, std::vector<Row>& to) {
    MoveRowParts(from, to);
    for (Row& row : to) row.checked = false;
}

// `read` and `loadPath` are filled as soon as they are known, so that a
// failure after the read still says how it ended and what was read.
LoadResult LoadModelUnguarded(const std::string& fileName, DrawingModel& model,
                              const LoadOptions& options, ReadOutcome& read,
                              std::string& loadPath) {
    std::string kind = UpperExtension(fileName);
    LoadResult result;
    std::error_code ec;
    // Existence is tested before the extension, so a missing "plan.txt" is reported as missing
    // rather than as not a drawing.
    if (!IsFile(fileName)) return Fail(LoadProblem::NoSuchFile);
    if (fs::is_directory(fileName, ec)) return Fail(LoadProblem::IsAFolder);

    if (kind == ".DWG") {
        std::string head;
        // Probed before the converter is looked for, so an unreadable file is reported as such
        // even when no converter step was given.
        if (!ProbeFileHead(fileName, head)) return Fail(LoadProblem::CannotRead);
        if (!options.converter) return Fail(LoadProblem::DwgWithoutConverter);
        std::string converted;
        const ConvertAnswer answer = options.converter(fileName, true, converted);
        if (answer == ConvertAnswer::NotAvailable) return Fail(LoadProblem::DwgConverterNotSetUp);
        if (answer == ConvertAnswer::Failed || !IsFile(converted))
            return Fail(LoadProblem::ConverterMadeNoCopy);
        loadPath = converted;
        kind = ".DXF";
        result.converted = true;
    }
    if (kind != ".DXF") return Fail(LoadProblem::NotADrawing);

    if (!result.converted) {
        std::string head;
        if (!ProbeFileHead(loadPath, head)) return Fail(LoadProblem::CannotRead);
        if (HeadNeedsConverter(head)) {
            if (!options.converter)
                return Fail(head.rfind("AC1", 0) == 0 ? LoadProblem::DwgDataWithoutConverter
                                                      : LoadProblem::BinaryDxfWithoutConverter);
            std::string converted;
            const ConvertAnswer answer = options.converter(fileName, false, converted);
            if (answer == ConvertAnswer::Converted && IsFile(converted)) {
                loadPath = converted;
                result.converted = true;
            } else if (answer != ConvertAnswer::NotAvailable) {
                // Reading the missing copy would show an empty drawing as if
                // it had loaded.
                return Fail(LoadProblem::ConverterMadeNoCopy);
            }
            // Not available: read as it is, whatever the reader makes of it.
        }
    }

    // Started after any conversion, so the converter's time is not counted. The unsigned
    // difference further down stays right even if the tick counter wraps once between the two
    // readings.
    const std::uint32_t start = options.ticks ? options.ticks() : 0;
    std::string version, codePage;
    if (!ProbeDxfVersion(loadPath, version, codePage)) return Fail(LoadProblem::CannotOpen);
    // The reader takes the encoding as an argument, so version and code page have to be probed in
    // a pass of their own first.
    const TextEncoding encoding = NeedsUtf8(version)
                                      ? TextEncoding::Utf8()
                                      : TextEncoding::Ansi(IconvNameForCodePage(codePage));

    // The lines the passes append go into room the reader leaves.
    const LineRoom lineRoom = [](const DrawingModel& m) { return CountNormalisedRows(m).lines; };
    LoadDxf(model, loadPath, options.progress, options.messages, read, encoding, options.kinds,
            lineRoom);
    switch (read.end) {
        case ReadEnd::Busy:
            return Fail(LoadProblem::CannotRead);
        case ReadEnd::Error:
            return Fail(LoadProblem::NotReadableAsDxf);
        case ReadEnd::NoDrawing:
            return Fail(LoadProblem::NoDxfDrawing);
        // A file that broke off still counts as Ok with what was read; result.read carries the
        // ending, and partial() reports it.
        case ReadEnd::Complete:
        case ReadEnd::CutShort:
        case ReadEnd::BadPair:
            break;
    }

    const NormaliseOutcome normalised = NormaliseDrawing(model, options.kinds);
    double width = 0, height = 0;
    ViewSizeFromExtents(model.ModelExtents, width, height);
    // Comes after the normalisation so that it works on the arc rows and extents as that step
    // leaves them.
    PrepareArcsForComparison(model, width, height, options.dispScale);

    const std::uint32_t end = options.ticks ? options.ticks() : 0;
    result.status = LoadStatus::Ok;
    result.problem = LoadProblem::None;
    result.version = version;
    result.read = read;
    result.blocks = normalised.blocks;
    result.blocksTooLarge = normalised.blocksTooLarge;
    result.blockCyclesCut = normalised.blockCyclesCut;
    result.firstCycleBlock = normalised.firstCycleBlock;
    result.arrayCopiesLeftOut = normalised.arrayCopiesLeftOut;
    if (result.converted) {
        std::string head;
        // The losses go into the model first, so that the counts in the result and those
        // MoveIntoSlot copies to the slot agree.
        if (ReadHead(loadPath, head)) AddConverterLosses(head, model.notCompared);
    }
    result.notCompared = model.notCompared;
    result.milliseconds = end - start;
    return result;
}

}  // namespace

LoadStatus StatusOf(LoadProblem problem) {
    return ProblemRowOf(problem).status;
}

const char* LoadProblemName(LoadProblem problem) {
    return ProblemRowOf(problem).name;
}

std::string ReportedPairLine(std::string_view line) {
    return ReportedLine(line);
}

bool AddConverterLosses(std::string_view head, NotCompared& to) {
    // Cuts one line off the front of head at each call, so the calls below must stay in file
    // order. A carriage return before the line feed is dropped.
    auto line = [&head]() {
        const std::size_t end = head.find('\n');
        std::string_view l = head.substr(0, end);
        head.remove_prefix(end == std::string_view::npos ? head.size() : end + 1);
        if (l.ends_with('\r')) l.remove_suffix(1);
        return l;
    };
    if (line() != "999") return false;
    std::string_view text = line();
    if (!text.starts_with(kConverterLossPrefix)) return false;
    text.remove_prefix(kConverterLossPrefix.size());
    // Collected apart from `to`, so a malformed item further along returns false without leaving
    // half of the counts behind.
    NotCompared found;
    while (!text.empty()) {
        const std::size_t comma = text.find(", ");
        const std::string_view item = text.substr(0, comma);
        text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 2);
        const std::size_t blank = item.rfind(' ');
        std::int64_t count = 0;
        if (blank == std::string_view::npos || blank == 0) return false;
        const char* digits = item.data() + blank + 1;
        const auto [end, ec] = std::from_chars(digits, item.data() + item.size(), count);
        // The number must fill the whole rest of the item: "3x", a missing count, zero, a negative
        // or an overflowing number all reject the comment.
        if (ec != std::errc() || end != item.data() + item.size() || count <= 0) return false;
        // A kind the converter qualified itself ("MTEXT (damaged)") keeps its word.
        const std::string_view kind = item.substr(0, blank);
        found[std::string(kind) + (kind.ends_with(')') ? "" : std::string(kNotConvertedSuffix))] +=
            count;
    }
    AddNotCompared(to, found);
    return !found.empty();
}

// "AC1015" passes the first test. LoadModelUnguarded looks at the "AC1" start again to tell DWG
// data from binary DXF.
bool HeadNeedsConverter(const std::string& head) {
    return (head.size() == 6 && head.rfind("AC1", 0) == 0) ||
           head.find("Auto") != std::string::npos;
}

void ViewSizeFromExtents(const TExtents& extents, double& width, double& height) {
    width = static_cast<double>(extents.max.x - extents.min.x);
    height = static_cast<double>(extents.max.y - extents.min.y);
}

void PrepareArcsForComparison(DrawingModel& model, double viewWidth, double viewHeight,
                              double dispScale) {
    if (ViewDrawsNothing(viewWidth, viewHeight, dispScale)) return;
    for (TArcBlk& row : model.ModelArcs) {
        if (!ModelRowDrawn(model.LayerTable, row)) continue;
        // An arc from 350 to 10 becomes 350 to 370. Rows skipped above may keep an end below their
        // start.
        row.ed = ArcEndThroughZero(row.st, row.ed);
    }
}

// Gives each distinct set of written properties one row of the slot's table.
// Neighbouring rows mostly share their set, so the last one is tried first.
class PropertyTable {
  public:
    // Row 0 is the default set, so rows equal to it share index 0 and last_ is valid from the
    // start. The assignment also discards the sets the slot held before.
    explicit PropertyTable(std::vector<TPropertySet>& sets) : sets_(sets) {
        sets_.assign(1, TPropertySet{});
        index_.emplace(Key(sets_[0]), 0);
    }
    template <class Record>
    std::uint16_t Of(const Record& r) {
        TPropertySet set;
        set.written = r.written;
        set.color = r.color;
        // Record types without ltype or style keep the default value, which lets all four tables
        // share one index.
        if constexpr (requires { r.ltype; }) set.ltype = r.ltype;
        if constexpr (requires { r.style; }) set.style = r.style;
        if (set == sets_[last_]) return last_;
        std::string key = Key(set);
        const auto found = index_.find(key);
        if (found != index_.end()) return last_ = found->second;
        // A drawing with more distinct sets than the index holds keeps the
        // rest as not known: their properties are not compared.
        if (sets_.size() >= kPropsNotKept) return kPropsNotKept;
        // The size is below kPropsNotKept here, so the new index can never equal that marker. When
        // the table is full, last_ is left alone and still names a real row.
        sets_.push_back(std::move(set));
        last_ = static_cast<std::uint16_t>(sets_.size() - 1);
        index_.emplace(std::move(key), last_);
        return last_;
    }

  private:
    // Must cover every field that tells two sets apart, or they would share a row. The zero byte
    // keeps ltype "AB" with an empty style distinct from ltype "A" with style "B"; ltype may hold
    // commas because only numbers precede it.
    static std::string Key(const TPropertySet& s) {
        std::string key =
            std::to_string(s.written.code420) + ',' + std::to_string(s.written.code62) + ',' +
            std::to_string(s.written.code370) + ',' + std::to_string(s.written.topLayer) + ',' +
            std::to_string(s.color) + ',' + s.ltype;
        key += '\0';
        key += s.style;
        return key;
    }
    std::vector<TPropertySet>& sets_;
    std::unordered_map<std::string, std::uint16_t> index_;
    std::uint16_t last_ = 0;
};

// The rows' property indices, taken before the records move.
template <class Record>
std::vector<std::uint16_t> PropertyIndices(const std::vector<Record>& records,
                                           PropertyTable& table) {
    std::vector<std::uint16_t> indices;
    indices.reserve(records.size());
    for (const Record& r : records) indices.push_back(table.Of(r));
    return indices;
}

template <class Row, class Record>
void MoveTableWithProperties(std::vector<Record>& from, std::vector<Row>& to,
                             PropertyTable& table) {
    const std::vector<std::uint16_t> indices = PropertyIndices(from, table);
    MoveTable(from, to);
    // Pairs by position, so MoveRowParts has to keep the order and number of the records.
    for (std::size_t i = 0; i < to.size(); ++i) to[i].props = indices[i];
}

void MoveIntoSlot(DrawingModel& model, DrawingSlot& slot) {
    // One table serves all four kinds, so an index means the same set in each of them. The slot's
    // fileName and version are not set here; LoadDrawing writes them after this call.
    PropertyTable properties(slot.PropertySets);
    MoveTableWithProperties(model.ModelLines, slot.Lines, properties);
    MoveTableWithProperties(model.ModelCircles, slot.Circles, properties);
    MoveTableWithProperties(model.ModelArcs, slot.Arcs, properties);
    MoveTableWithProperties(model.ModelTexts, slot.Texts, properties);
    slot.Styles = model.StyleTable;
    slot.Extents = model.ModelExtents;
    slot.linearPrecision = model.LinearPrecision;
    slot.Layers = model.LayerTable;
    slot.notCompared = model.notCompared;
}

LoadResult LoadModel(const std::string& fileName, DrawingModel& model, const LoadOptions& options) {
    // Both live outside the try block so that a failure still reports how far the load came. Until
    // a conversion succeeds, the path is the file the caller named.
    ReadOutcome read;
    std::string loadPath = fileName;
    LoadResult result;
    try {
        result = LoadModelUnguarded(fileName, model, options, read, loadPath);
    } catch (const std::bad_alloc&) {
        // The specific handlers come first because bad_alloc and length_error both derive from
        // std::exception and would otherwise end as Unexpected.
        result = Fail(LoadProblem::OutOfMemory);
    } catch (const std::length_error&) {
        // A table asked for more rows than memory can address.
        result = Fail(LoadProblem::TooLarge);
    } catch (const std::exception& e) {
        result = Fail(LoadProblem::Unexpected, e.what());
    } catch (...) {
        result = Fail(LoadProblem::Unknown);
    }
    result.read = std::move(read);
    result.loadPath = std::move(loadPath);
    return result;
}

LoadResult LoadDrawing(const std::string& fileName, DrawingSlot& slot, const LoadOptions& options) {
    // Tables of a big drawing must go back to the system when freed, or the
    // next load cannot reuse their memory. Smaller ones are better served by
    // the heap, which keeps freed blocks at hand instead of mapping new ones.
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(fileName, ec);
    // Must come before the model allocates its tables. A size that cannot be read is passed over
    // here, as LoadModel reports a missing file itself.
    if (!ec && size >= kLargeDrawingBytes) ReturnLargeBlocksToTheSystem();
    try {
        DrawingModel model;
        LoadResult result = LoadModel(fileName, model, options);
        if (result.status != LoadStatus::Ok) return result;
        MoveIntoSlot(model, slot);
        slot.fileName = fileName;
        slot.version = result.version;
        return result;
    } catch (const std::bad_alloc&) {
        // LoadModel catches its own exceptions; these handlers cover the rest, such as memory
        // running out during the move.
        return Fail(LoadProblem::OutOfMemory);
    } catch (...) {
        return Fail(LoadProblem::Unknown);
    }
}

}  // namespace selvane
