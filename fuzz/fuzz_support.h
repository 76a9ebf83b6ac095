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

// Well-formed UTF-8: shortest forms, no surrogate halves, nothing beyond
// U+10FFFF.
inline bool ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;  // cut short
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if (b1 < lo || b1 > hi) return false;
        for (std::size_t k = 2; k <= n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n + 1;
    }
    return true;
}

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
        FUZZ_CHECK(ValidUtf8(s), std::string(what) + " is not UTF-8");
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
