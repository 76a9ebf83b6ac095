// Peak memory of loading a large generated drawing, against the bytes its
// tables hold, and the load of a truncated copy of it.
//
//   bench_memory [--entities N] [--data DIR]
//
// N entities (default 1125000, a file of about 200 MB) are generated into DIR
// (default: bench-data next to this program) on the first run and reused.
// Each measurement runs in a child process of its own, so that its peak
// resident memory (VmHWM) is its own:
//   read   LoadDxf alone; tables = every table of the model as read.
//   load   the whole headless load (read, normalise, extents, pens, the move
//          into a comparison slot); against the same read tables, the largest
//          the drawing gets, and against the slot it ends in.
//   cut    a copy cut right after a group-code line of a coordinate, as a
//          file cut off while it was written ends: the reader must stop there
//          with the line numbers of that pair and keep what came before.
// The goal is a peak of about four times the tables.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/generator/drawing_generator.h"
#include "bench/support/measure.h"
#include "dxf/reader.h"
#include "load/load_drawing.h"
#include "tests/support/outcome_word.h"

namespace {

namespace fs = std::filesystem;
using namespace selvane;

struct Measure {
    bool ok = false;
    double seconds = 0;
    double peakBytes = 0;
    double readTableBytes = 0;  // the model right after reading
    double slotBytes = 0;       // the comparison slot at the end
    std::size_t readRows = 0;
    std::size_t slotRows = 0;
    char status[160] = {};   // the reader's status
    char message[200] = {};  // the reader's message box: title, then text
};

class Messages : public MessageSink {
  public:
    void Show(const std::string& title, const std::string& text) override {
        shown = title + ": " + text;
    }
    std::string shown;
};

std::size_t StringBytes(const std::string& s) {
    return s.capacity() > 15 ? s.capacity() + 1 : 0;  // beyond the in-place buffer
}

// Rows, plus what the strings and arrays of each row own.
template <class T>
std::size_t TableBytes(const std::vector<T>& table, std::size_t& rows) {
    std::size_t bytes = table.capacity() * sizeof(T);
    rows += table.size();
    for (const T& row : table) {
        if constexpr (requires { row.bname; }) bytes += StringBytes(row.bname);
        if constexpr (requires { row.layer; }) bytes += StringBytes(row.layer);
        if constexpr (requires { row.ltype; }) bytes += StringBytes(row.ltype);
        if constexpr (requires { row.name; }) bytes += StringBytes(row.name);
        if constexpr (requires { row.Name; }) bytes += StringBytes(row.Name);
        if constexpr (requires { row.str; }) bytes += StringBytes(row.str);
        if constexpr (requires { row.dimBlkName; }) bytes += StringBytes(row.dimBlkName);
        if constexpr (requires { row.dimblkName; }) bytes += StringBytes(row.dimblkName);
        if constexpr (requires { row.InsertAry; }) bytes += TableBytes(row.InsertAry, rows);
        if constexpr (requires { row.code10Ary; }) {
            bytes += row.code10Ary.capacity() * sizeof(TAcadPoint) +
                     (row.code40Ary.capacity() + row.code41Ary.capacity()) * sizeof(double);
        }
    }
    return bytes;
}

double ModelBytes(const DrawingModel& m, std::size_t& rows) {
    std::size_t b = 0;
    ForEachTable(m, [&](const auto& table, const auto&) { b += TableBytes(table, rows); });
    return static_cast<double>(b);
}

double SlotBytes(const DrawingSlot& s, std::size_t& rows) {
    return static_cast<double>(TableBytes(s.Lines, rows) + TableBytes(s.Circles, rows) +
                               TableBytes(s.Arcs, rows) + TableBytes(s.Texts, rows) +
                               TableBytes(s.Layers, rows));
}

// Runs `body` in a child process and hands back what it measured, with the
// child's peak.
template <class Body>
Measure InChild(Body body) {
    return bench::InChildProcess<Measure>([&](Measure& m) {
        body(m);
        m.peakBytes = bench::PeakResidentBytes();
    });
}

void CopyStatus(Measure& m, const std::string& status) {
    std::snprintf(m.status, sizeof m.status, "%s", status.c_str());
}

Measure Read(const std::string& path) {
    return InChild([&](Measure& m) {
        DrawingModel model;
        ReadOutcome read;
        Messages messages;
        const auto start = std::chrono::steady_clock::now();
        LoadDxf(model, path, nullptr, &messages, read, TextEncoding::Utf8());
        std::snprintf(m.message, sizeof m.message, "%s", messages.shown.c_str());
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.readTableBytes = ModelBytes(model, m.readRows);
        m.ok = true;
        CopyStatus(m, OutcomeWord(read));
    });
}

Measure Load(const std::string& path) {
    return InChild([&](Measure& m) {
        DrawingSlot slot;
        const auto start = std::chrono::steady_clock::now();
        const LoadResult r = LoadDrawing(path, slot);
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.slotBytes = SlotBytes(slot, m.slotRows);
        m.ok = r.status == LoadStatus::Ok;
        CopyStatus(m, OutcomeWord(r.read));
    });
}

// A copy of `path` cut right after the code line 10 (right-aligned or not)
// found after 60% of the file: the last pair has a code and no value.
bool WriteCutCopy(const std::string& path, const std::string& cut, std::size_t& lines) {
    std::ifstream in(path, std::ios::binary);
    std::ofstream out(cut, std::ios::binary | std::ios::trunc);
    const std::uintmax_t size = fs::file_size(path);
    std::string line;
    std::uintmax_t written = 0;
    lines = 0;
    while (std::getline(in, line)) {
        out << line << '\n';
        written += line.size() + 1;
        ++lines;
        // Code lines are the odd ones.
        const bool x = line.find_first_not_of(' ') != std::string::npos &&
                       line.substr(line.find_first_not_of(' ')) == "10";
        if (written > size * 6 / 10 && lines % 2 == 1 && x) return bool(out);
    }
    return false;
}

void Print(const char* what, const Measure& m, double tables) {
    std::printf("%-5s %8.2f s  peak %8.1f MB  tables %8.1f MB  peak/tables %5.2f  status \"%s\"\n",
                what, m.seconds, m.peakBytes / 1e6, tables / 1e6, m.peakBytes / tables, m.status);
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t entities = 1125000;
    fs::path data = bench::DefaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--entities" && i + 1 < argc) {
            entities = std::stoull(argv[++i]);
        } else if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else {
            std::fprintf(stderr, "usage: bench_memory [--entities N] [--data DIR]\n");
            return 2;
        }
    }
    fs::create_directories(data);
    const fs::path path = data / ("generated_" + std::to_string(entities) + ".dxf");
    if (!fs::exists(path)) {
        gen::DrawingRecipe recipe;
        recipe.entities = entities;
        std::string error;
        if (!gen::WriteDrawingFile(recipe, path.string(), &error)) {
            std::fprintf(stderr, "bench_memory: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%s: %.1f MB, %zu entities\n", path.c_str(),
                static_cast<double>(fs::file_size(path)) / 1e6, entities);

    const Measure read = Read(path.string());
    const Measure load = Load(path.string());
    if (!read.ok || !load.ok || read.status[0] != '\0') {
        std::fprintf(stderr, "bench_memory: the drawing did not load\n");
        return 1;
    }
    Print("read", read, read.readTableBytes);
    Print("load", load, read.readTableBytes);
    std::printf("      slot %.1f MB in %zu rows; read tables %zu rows; peak/slot %.2f\n",
                load.slotBytes / 1e6, load.slotRows, read.readRows,
                load.peakBytes / load.slotBytes);

    const std::string cut = (data / "generated_cut.dxf").string();
    std::size_t lines = 0;
    if (!WriteCutCopy(path.string(), cut, lines)) {
        std::fprintf(stderr, "bench_memory: cannot write %s\n", cut.c_str());
        return 1;
    }
    const Measure readCut = Read(cut);
    const Measure loadCut = Load(cut);
    fs::remove(cut);
    Print("cut", readCut, readCut.readTableBytes);
    std::string message = readCut.message;
    for (char& c : message)
        if (c == '\n') c = '|';
    std::printf("      message %s\n", message.c_str());
    const std::string expected = std::to_string(lines) + ":10/" + std::to_string(lines + 1) + ":";
    const bool stopped = std::string(readCut.status) == expected &&
                         std::string(loadCut.status) == expected && loadCut.ok &&
                         readCut.readRows > 0 &&
                         std::string(readCut.message).rfind("DxfReport: ", 0) == 0;
    std::printf("      cut after line %zu: %s; kept %zu of %zu rows read, slot of %zu rows\n",
                lines, stopped ? "stopped there with its line numbers" : "NOT REPORTED",
                readCut.readRows, read.readRows, loadCut.slotRows);
    return stopped ? 0 : 1;
}
