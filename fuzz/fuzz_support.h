// Shared by the fuzz targets: the input as a file on disk (the reader takes a
// file name), checks that stop the run with a message, the invariants every
// read drawing keeps.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/drawing_model.h"
#include "text/utf8.h"

namespace selvane::fuzz {

[[noreturn]] inline void Fail(const char* check, const std::string& detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n  %s\n", check, detail.c_str());
    std::abort();
}

#define FUZZ_CHECK(cond, detail)                             \
    do {                                                     \
        if (!(cond)) ::selvane::fuzz::Fail(#cond, (detail)); \
    } while (0)

// One file per process (parallel jobs are separate processes), on tmpfs when
// there is one: the input is rewritten for every run.
class InputFile {
  public:
    explicit InputFile(const char* extension) {
        const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
        if (dir == nullptr) dir = "/tmp";
        path_ = std::string(dir) + "/selvane-fuzz-" + std::to_string(::getpid()) + extension;
    }
    ~InputFile() { ::unlink(path_.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& Write(const std::uint8_t* data, std::size_t size) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        FUZZ_CHECK(f != nullptr, path_);
        FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, f) == size, path_);
        FUZZ_CHECK(std::fclose(f) == 0, path_);
        return path_;
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The reader's promises about every drawing it leaves, whatever the file:
// the default layer, tables cut to their rows, text as well-formed UTF-8,
// vertices that belong to a polyline of their own set.
inline void CheckReadModel(const DrawingModel& m) {
    FUZZ_CHECK(!m.LayerTable.empty(), "LayerTable empty after a read");
    const auto exact = [](const auto& table, const char* name) {
        FUZZ_CHECK(table.capacity() == table.size(),
                   std::string(name) + " not cut to its rows: " + std::to_string(table.size()) +
                       " rows, capacity " + std::to_string(table.capacity()));
    };
    ForEachTable(m, [&](const auto& table, const auto& entry) { exact(table, entry.name); });

    const auto utf8 = [](const std::string& s, const char* what) {
        FUZZ_CHECK(IsWellFormedUtf8(s), std::string(what) + " is not UTF-8");
    };
    for (const TLayer& l : m.LayerTable) {
        utf8(l.Name, "layer name");
        utf8(l.ltype, "layer linetype");
    }
    for (const TTextBlk& t : m.ModelTexts) {
        utf8(t.str, "text");
        utf8(t.layer, "text layer");
        FUZZ_CHECK(!t.str.empty(), "an empty text was kept");
    }
    for (const TTextBlk& t : m.BlockTexts) {
        utf8(t.str, "block text");
        utf8(t.bname, "block text bname");
        FUZZ_CHECK(!t.str.empty(), "an empty block text was kept");
    }
    for (const TBlockBlk& b : m.BlockTable) {
        utf8(b.name, "block name");
        for (const TInsertBlk& r : b.InsertAry) utf8(r.name, "nested reference name");
    }
    for (const TAcadLineBlk& l : m.ModelLines) utf8(l.layer, "line layer");
    for (const TInsertBlk& r : m.ModelInserts) utf8(r.name, "reference name");

    const auto owned = [](const auto& polylines, const auto& vertices, const char* set) {
        for (const TLwpVer& v : vertices) {
            FUZZ_CHECK(v.ihand >= 0 && static_cast<std::size_t>(v.ihand) < polylines.size(),
                       std::string(set) + " vertex of polyline " + std::to_string(v.ihand) +
                           " of " + std::to_string(polylines.size()));
        }
    };
    owned(m.ModelLwPolylines, m.ModelLwVertices, "model");
    owned(m.BlockLwPolylines, m.BlockLwVertices, "block");
}

}  // namespace selvane::fuzz
