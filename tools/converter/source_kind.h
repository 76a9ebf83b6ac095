// What a source file holds, judged by its first bytes, and the name of its
// converted copy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace selvane::converter {

enum class SourceKind {
    kDwg,        // DWG R13 (AC1012) or later
    kOldDwg,     // DWG R12 or older: not supported
    kBinaryDxf,  // binary DXF sentinel
    kTextDxf,    // text DXF: a group code 0 (after comments) naming SECTION
    kUnknown     // anything else, an empty file included
};

struct SourceInfo {
    SourceKind kind = SourceKind::kUnknown;
    std::string version;  // DWG version code, e.g. "AC1015"
};

// How many leading bytes ClassifySource wants to see (fewer for short files).
inline constexpr std::size_t kClassifyBytes = 64 * 1024;

SourceInfo ClassifySource(std::string_view head);

// True for a text DXF head: optional UTF-8 byte order mark, then pairs of
// lines whose first non-comment pair is (0, "SECTION").
bool LooksLikeTextDxf(std::string_view head);

// A file name without any folder: not empty, no '/', not "." or "..".
bool IsPlainFileName(std::string_view name);

// The converted copy of a ".dwg" source (any letter case) takes the extension
// ".dxf"; any other source keeps its name (a DXF that needs rewriting).
std::string OutputNameFor(std::string_view sourceName);

}  // namespace selvane::converter
