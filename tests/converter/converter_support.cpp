/*
 * Runs the converter as a child process and turns its results into values that tests can compare.
 * RunConverter captures the exit status and standard error, while TempDir supplies folders that go
 * away with their object. The copy can then be examined in two ways: ParsePairs splits the text
 * into pairs for CountEntities and AcadVer, and LoadAndCount takes it through the program's own
 * reader and normalisation. Failures to set up a run throw, whereas text that can't be parsed is
 * reported through a return value.
 */
#include "tests/converter/converter_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dxf/probes.h"
#include "dxf/reader.h"
#include "dxf/text_encoding.h"
#include "model/drawing_model.h"
#include "normalise/normalise.h"
#include "tests/support/outcome_word.h"

extern char** environ;

namespace selvane::converter::testing {

namespace fs = std::filesystem;

std::string CorpusDir() {
    return SELVANE_CORPUS_DIR;
}

// Binary mode keeps the line ends as they are. A file that can't be opened gives an empty string
// and no error, so callers check existence where it matters.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, std::string_view data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "selvane-convert-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the pattern holds the real folder name
    // afterwards and must be a writable string.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing on a failed removal, which would
    // end the test program.
    fs::remove_all(path_, ec);
}

// The order of the entries is unspecified. Compare the list directly only when one entry is
// expected, or sort it first.
std::vector<std::string> TempDir::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

RunResult RunConverter(const std::vector<std::string>& args) {
    // Standard error goes to a folder of its own, so the file never shows up among the entries of
    // the output folder under test.
    TempDir scratch;
    const std::string errorsPath = (scratch.path() / "stderr").string();
    std::vector<std::string> all{SELVANE_CONVERT_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings, so the vector must not change from here until the child
    // has started.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A file, unlike a pipe, can't fill up and block the child, so its messages need no reading
    // until it has ended.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + all[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    // Only one of these two applies. After a signal exitCode keeps its -1, which no exit status
    // can equal.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.errors = ReadFile(errorsPath);
    return result;
}

std::vector<std::string> ConverterArgs(const std::string& sourceFolder,
                                       const std::string& outputFolder, const std::string& name) {
    return {sourceFolder, outputFolder, "ACAD2000", "DXF", "0", "0", name};
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return is dropped only at the end, where CRLF text leaves it after the split at
    // the line feed.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

bool ParsePairs(std::string_view text, std::vector<DxfPair>& pairs, std::string& error) {
    pairs.clear();
    std::size_t line = 0;
    while (!text.empty()) {
        // A pair is two lines, the group code and then the value: "  0\r\nSECTION\r\n" gives {0,
        // "SECTION"}. A last line without a line feed is taken to the end of the text, and a code
        // line with nothing after it gets an empty value.
        std::size_t end = text.find('\n');
        const std::string_view codeLine = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        end = text.find('\n');
        const std::string_view value = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        line += 2;
        int code = 0;
        auto [ptr, ec] = std::from_chars(codeLine.data(), codeLine.data() + codeLine.size(), code);
        // The second test refuses trailing characters, so "12x" is no code. An empty line fails
        // the first, which makes a blank line after EOF an error. Pairs read before the bad line
        // stay in the list.
        if (ec != std::errc() || ptr != codeLine.data() + codeLine.size()) {
            error = "line " + std::to_string(line - 1) +
                    " is no group code: " + std::string(codeLine.substr(0, 40));
            return false;
        }
        pairs.push_back({code, std::string(value)});
    }
    return true;
}

std::map<std::string, std::map<std::string, int>> CountEntities(const std::vector<DxfPair>& pairs) {
    std::map<std::string, std::map<std::string, int>> counts;
    std::string section;
    // Set between SECTION and the code 2 pair that names it, so that a code 2 inside an entity
    // isn't taken for a section name.
    bool sectionName = false;
    for (const DxfPair& p : pairs) {
        if (p.code == 0 && p.value == "SECTION") {
            sectionName = true;
        } else if (sectionName && p.code == 2) {
            section = p.value;
            sectionName = false;
        } else if (p.code == 0 && p.value == "ENDSEC") {
            section.clear();
        } else if (p.code == 0 && (section == "ENTITIES" || section == "BLOCKS")) {
            // Each code 0 record counts, so BLOCKS also holds the BLOCK and ENDBLK records around
            // the entities.
            ++counts[section][p.value];
        }
    }
    return counts;
}

std::string AcadVer(const std::vector<DxfPair>& pairs) {
    // The value is in the pair after the variable's name. Adding 1 to i, instead of taking 1 from
    // the size, also keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
        if (pairs[i].code == 9 && pairs[i].value == "$ACADVER") return pairs[i + 1].value;
    }
    return {};
}

// Layer colours, rows per table right after reading, then the four
// primitive kinds.
Loaded LoadAndCount(const fs::path& path) {
    Loaded result;
    std::string codePage;
    // The version and code page found here choose the encoding for LoadDxf, so the probe has to
    // come first.
    EXPECT_TRUE(ProbeDxfVersion(path, result.version, codePage));
    DrawingModel m;
    ReadOutcome read;
    LoadDxf(m, path, nullptr, nullptr, read, EncodingForDxf(result.version, codePage));
    result.status = OutcomeWord(read);
    Counts& c = result.counts;
    for (const TLayer& layer : m.LayerTable) c["layer " + layer.Name] = layer.color;
    auto rows = [&c](const char* kind, const auto& table) {
        c[kind] = static_cast<long>(table.size());
    };
    rows("blocks", m.BlockTable);
    rows("block LINE", m.BlockLines);
    rows("block CIRCLE", m.BlockCircles);
    rows("block ARC", m.BlockArcs);
    rows("block TEXT/MTEXT/ATTRIB", m.BlockTexts);
    rows("block LWPOLYLINE/POLYLINE", m.BlockLwPolylines);
    rows("block ELLIPSE", m.BlockEllipses);
    rows("block SOLID", m.BlockSolids);
    rows("block INSERT", m.BlockInserts);
    rows("LINE", m.ModelLines);
    rows("CIRCLE", m.ModelCircles);
    rows("ARC", m.ModelArcs);
    rows("TEXT/MTEXT/ATTRIB", m.ModelTexts);
    rows("INSERT", m.ModelInserts);
    rows("LWPOLYLINE/POLYLINE", m.ModelLwPolylines);
    rows("vertices", m.ModelLwVertices);
    rows("3DFACE", m.ModelFaces);
    rows("ELLIPSE", m.ModelEllipses);
    rows("SOLID", m.ModelSolids);
    rows("LEADER", m.ModelLeaders);
    rows("SPLINE", m.ModelSplines);
    rows("DIMENSION", m.ModelDimensions);
    // Normalisation changes the model's tables in place, so the rows above must be counted before
    // it. The four tables below are then counted again under separate keys.
    NormaliseDrawing(m);
    rows("primitive lines", m.ModelLines);
    rows("primitive circles", m.ModelCircles);
    rows("primitive arcs", m.ModelArcs);
    rows("primitive texts", m.ModelTexts);
    return result;
}

long ValueOr(const Counts& counts, const std::string& key, long otherwise) {
    // find adds no key, so a table with 0 rows stays distinct from a key that was never counted.
    const auto it = counts.find(key);
    return it == counts.end() ? otherwise : it->second;
}

}  // namespace selvane::converter::testing
