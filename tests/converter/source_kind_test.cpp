/*
 * Runs three converter helpers over tables of inputs: judging a source by its first bytes, naming
 * the converted copy, and refusing names that are not plain. The inputs are strings held in the
 * tables, so the tests create no files. Each loop labels its checks with the row and goes on after
 * a failure, so one bad row does not hide the next.
 */
#include "tools/converter/source_kind.h"

#include <gtest/gtest.h>

#include "tools/converter/binary_dxf.h"

namespace selvane::converter {
namespace {

struct KindCase {
    const char* name;
    // A std::string because some heads hold zero bytes, at which a C string would end.
    std::string head;
    SourceKind kind;
    const char* version;
};

TEST(ClassifySource, JudgesByTheFirstBytes) {
    using std::string_literals::operator""s;
    // The s suffix keeps what follows a zero: "AC1012\0\0"s has eight characters, not six. Rows on
    // both sides of the limit fix it: AC1011 is still old, AC1012 is not.
    const KindCase cases[] = {
        {"DWG 2000", "AC1015\0\0\0\0\0\x06"s, SourceKind::kDwg, "AC1015"},
        {"DWG R13, the oldest supported", "AC1012\0\0"s, SourceKind::kDwg, "AC1012"},
        {"DWG 2018", "AC1032\0\0"s, SourceKind::kDwg, "AC1032"},
        {"DWG R12", "AC1009\0\0"s, SourceKind::kOldDwg, "AC1009"},
        {"DWG R11 interim code", "AC1011"s, SourceKind::kOldDwg, "AC1011"},
        {"DWG 2.10", "AC2.10\0"s, SourceKind::kOldDwg, "AC2.10"},
        {"DWG 1.2 (five characters)", "AC1.2\0\0"s, SourceKind::kOldDwg, "AC1.2"},
        {"DWG 1.0", "MC0.0\0\0"s, SourceKind::kOldDwg, "MC0.0"},
        {"binary DXF", std::string(kBinaryDxfSentinel) + "\0\0SECTION"s, SourceKind::kBinaryDxf,
         ""},
        {"text DXF", "  0\nSECTION\n  2\nHEADER\n", SourceKind::kTextDxf, ""},
        {"text DXF with CR LF", "0\r\nSECTION\r\n", SourceKind::kTextDxf, ""},
        {"text DXF with byte order mark", "\xEF\xBB\xBF  0\nSECTION\n", SourceKind::kTextDxf, ""},
        {"text DXF after comments", "999\ndxfrw 0.6.3\n999\nmore\n  0\nSECTION\n",
         SourceKind::kTextDxf, ""},
        {"text DXF, blanks after SECTION", "0\nSECTION  \n", SourceKind::kTextDxf, ""},
        {"DXF-like but another keyword", "  0\nSECTIONS\n", SourceKind::kUnknown, ""},
        {"DXF-like but first code is not 0", "  2\nSECTION\n", SourceKind::kUnknown, ""},
        {"SECTION line not complete", "  0\nSECTION", SourceKind::kUnknown, ""},
        {"empty", "", SourceKind::kUnknown, ""},
        {"version code cut short", "AC101", SourceKind::kUnknown, ""},
        {"AC and letters", "ACADVER\n", SourceKind::kUnknown, ""},
        {"random bytes", "\x8F\x12\xA0\x00\x33\xFE\x7B\x01"s, SourceKind::kUnknown, ""},
        {"a text file", "hello\nworld\n", SourceKind::kUnknown, ""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceInfo info = ClassifySource(c.head);
        EXPECT_EQ(info.kind, c.kind);
        EXPECT_EQ(info.version, c.version);
    }
}

TEST(OutputNameFor, DwgSourcesTakeDxfOthersKeepTheirName) {
    // Only a final .dwg is replaced, in upper or lower case, and by a lower-case .dxf; PLAN.DXF
    // keeps its capitals.
    const std::pair<const char*, const char*> cases[] = {
        {"plan.dwg", "plan.dxf"},   {"PLAN.DWG", "PLAN.dxf"}, {"a.b.Dwg", "a.b.dxf"},
        {"plan.dxf", "plan.dxf"},   {"PLAN.DXF", "PLAN.DXF"}, {"plan", "plan"},
        {"plan.dwgx", "plan.dwgx"}, {".dwg", ".dxf"},         {"図面 1.dwg", "図面 1.dxf"},
    };
    for (const auto& [source, copy] : cases) EXPECT_EQ(OutputNameFor(source), copy) << source;
}

TEST(IsPlainFileName, RefusesFoldersAndEmptyNames) {
    for (const char* bad : {"", ".", "..", "a/b.dwg", "/etc/passwd", "../x.dwg", "dir/"}) {
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
    }
    // Blanks, shell characters and a leading dash do not matter here. "..a.dwg" passes because
    // only the whole names "." and ".." are refused.
    for (const char* good : {"a.dwg", "..a.dwg", "a b;$(rm).dwg", "-rf.dwg", "図面.dxf"}) {
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    }
}

}  // namespace
}  // namespace selvane::converter
