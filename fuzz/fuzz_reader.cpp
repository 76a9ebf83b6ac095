// Fuzz target: the DXF reader alone. The bytes are read as a DXF file once in
// UTF-8 and once in CP932 (the two encodings the loading path chooses
// between), and the probes look at the same file.
//
// Beyond "no crash, no hang, no leak" it checks what the reader promises for
// any file: a failure is reported once, under "DxfReport", with the line
// numbers of a pair that exists (a file cut inside a section with its name, a
// file with nothing of DXF in it without a word); the tables are cut to their rows and hold
// well-formed UTF-8; and the encoding changes text, never structure.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "dxf/probes.h"
#include "dxf/reader.h"
#include "dxf/reader_report.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/outcome_word.h"

namespace selvane::fuzz {
namespace {

class Messages : public MessageSink {
  public:
    void Show(const std::string& title, const std::string& text) override {
        ++shown;
        this->title = title;
        this->text = text;
    }
    int shown = 0;
    std::string title, text;
};

class Progress : public ProgressSink {
  public:
    void SetMax(int max) override { max_ = max; }
    void SetPosition(int position) override { position_ = position; }
    int Position() const override { return position_; }
    int max_ = 0;
    int position_ = 0;
};

// Lines as the reader counts them: ended by CR, LF or CR LF; a last line
// without an end counts too.
std::uint64_t CountLines(const std::uint8_t* data, std::size_t size) {
    std::uint64_t lines = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            ++lines;
        } else if (data[i] == '\r') {
            ++lines;
            if (i + 1 < size && data[i + 1] == '\n') ++i;
        }
    }
    if (size > 0 && data[size - 1] != '\n' && data[size - 1] != '\r') ++lines;
    return lines;
}

struct Shape {
    ReadEnd end = ReadEnd::Complete;
    bool betweenSections = false;
    std::uint64_t failedLine = 0;  // 2n - 1 of the failing pair, 0 when none
    std::array<std::size_t, 22> rows{};
    bool operator==(const Shape&) const = default;
};

Shape ShapeOf(const DrawingModel& m, const ReadOutcome& outcome, std::uint64_t failedLine) {
    Shape s;
    s.end = outcome.end;
    s.betweenSections = outcome.betweenSections;
    s.failedLine = failedLine;
    s.rows = {m.ViewTable.size(),        m.BlockTable.size(),
              m.BlockLines.size(),       m.BlockCircles.size(),
              m.BlockArcs.size(),        m.BlockTexts.size(),
              m.BlockLwPolylines.size(), m.BlockLwVertices.size(),
              m.BlockEllipses.size(),    m.BlockSolids.size(),
              m.ModelLines.size(),       m.ModelCircles.size(),
              m.ModelArcs.size(),        m.ModelTexts.size(),
              m.ModelInserts.size(),     m.ModelLwPolylines.size(),
              m.ModelLwVertices.size(),  m.ModelFaces.size(),
              m.ModelEllipses.size(),    m.ModelSolids.size(),
              m.ModelLeaders.size(),     m.ModelSplines.size() + m.ModelDimensions.size()};
    return s;
}

// The failed pair's code line 2n - 1 (0 when read to the end), checked
// against the file and the message.
std::uint64_t CheckFailure(const ReadOutcome& outcome, const Messages& messages,
                           std::uint64_t lines, const std::string& fileName) {
    if (outcome.ReadToEnd()) {
        FUZZ_CHECK(messages.shown == 0, "a message without a failure: " + messages.text);
        return 0;
    }
    const std::string status = OutcomeWord(outcome);
    // Nothing of DXF in the file: no message, the load says it in its words.
    if (outcome.end == ReadEnd::NoDrawing) {
        FUZZ_CHECK(messages.shown == 0, "a message for no drawing: " + messages.text);
        FUZZ_CHECK(outcome.pair == 0, "status " + status);
        return 0;
    }
    // Ends inside a section or without the end marker: kept what was read,
    // one message naming the file.
    if (outcome.end == ReadEnd::CutShort) {
        FUZZ_CHECK(outcome.pair == 0, "status " + status);
        FUZZ_CHECK(messages.shown == 1, "shown " + std::to_string(messages.shown) + " times");
        FUZZ_CHECK(messages.title == "DxfReport", "title " + messages.title);
        FUZZ_CHECK(messages.text == CutShortMessage(fileName, outcome), "message " + messages.text);
        return 0;
    }
    FUZZ_CHECK(outcome.end == ReadEnd::BadPair, "a readable file reported as " + status);
    FUZZ_CHECK(outcome.pair > 0, "status " + status);
    const std::uint64_t line = outcome.CodeLineNumber();
    const std::string first = std::to_string(line);
    FUZZ_CHECK(line <= lines,
               "status past the end of the file (" + std::to_string(lines) + " lines): " + status);

    FUZZ_CHECK(messages.shown == 1, "shown " + std::to_string(messages.shown) + " times");
    FUZZ_CHECK(messages.title == "DxfReport", "title " + messages.title);
    const std::string head = std::string(FileNameOnly(fileName)) + "\n" + first + " 行=";
    FUZZ_CHECK(messages.text.rfind(head, 0) == 0, "message " + messages.text);
    FUZZ_CHECK(messages.text.find("\n" + std::to_string(line + 1) + " 行=") != std::string::npos,
               "message " + messages.text);
    return line;
}

Shape ReadOnce(const std::string& path, const TextEncoding& encoding, std::uint64_t lines) {
    DrawingModel model;
    Messages messages;
    Progress progress;
    ReadOutcome outcome;
    const std::string version = LoadDxf(model, path, &progress, &messages, outcome, encoding);
    FUZZ_CHECK(IsWellFormedUtf8(version), "version is not UTF-8");
    FUZZ_CHECK(progress.position_ == 0, "progress left at " + std::to_string(progress.position_));
    const std::uint64_t failed = CheckFailure(outcome, messages, lines, path);
    CheckReadModel(model);
    return ShapeOf(model, outcome, failed);
}

}  // namespace
}  // namespace selvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace selvane;
    using namespace selvane::fuzz;
    static InputFile file(".dxf");
    const std::string& path = file.Write(data, size);
    const std::uint64_t lines = CountLines(data, size);

    const Shape utf8 = ReadOnce(path, TextEncoding::Utf8(), lines);
    const Shape cp932 = ReadOnce(path, TextEncoding::Ansi("CP932"), lines);
    FUZZ_CHECK(utf8 == cp932, "the encoding changed what was read");

    std::string head, version, codePage;
    FUZZ_CHECK(ProbeFileHead(path, head), "head probe failed");
    FUZZ_CHECK(head.size() <= 6, "head " + head);
    FUZZ_CHECK(ProbeDxfVersion(path, version, codePage), "version probe failed");
    (void)IconvNameForCodePage(codePage);
    return 0;
}
