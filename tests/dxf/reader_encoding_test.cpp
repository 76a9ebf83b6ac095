// Text values in a legacy code page or UTF-8, and bytes that do not decode.
#include <gtest/gtest.h>

#include <string>

#include "dxf/reader.h"
#include "dxf/text_encoding.h"
#include "reader_fixture.h"

namespace selvane {
namespace {

using testing::Loaded;
using testing::LoadText;

// 表 and ソ end in the byte 0x5C (a backslash in ASCII); ① is an NEC
// extension that SHIFT_JIS converters reject.
constexpr char kJapaneseUtf8[] = "表ソ①図面";
constexpr char kJapaneseCp932[] = "\x95\x5c\x83\x5c\x87\x40\x90\x7d\x96\xca";

// Puts the same text in as layer name and as content, the content with an escaped degree sign
// after it. A decoder that works byte by byte would take the 0x5C inside a character for the start
// of such an escape, so this catches decoding in the wrong order.
std::string JapaneseDrawing(const char* version, const std::string& text) {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(version) +
           "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n" + text + "\n1\n" + text +
           "\\U+00B0\n0\nENDSEC\n0\nEOF\n";
}

TEST(ReaderEncoding, Cp932AndUtf8FilesGiveTheSameText) {
    Loaded legacy;
    LoadText(legacy, JapaneseDrawing("AC1015", kJapaneseCp932), TextEncoding::Ansi("CP932"));
    Loaded modern;
    LoadText(modern, JapaneseDrawing("AC1021", kJapaneseUtf8), TextEncoding::Utf8());
    // Only the content carries the escape, so the layer names below are compared without the
    // degree sign.
    const std::string expected = std::string(kJapaneseUtf8) + "°";
    ASSERT_EQ(legacy.model.ModelTexts.size(), 1u);
    ASSERT_EQ(modern.model.ModelTexts.size(), 1u);
    EXPECT_EQ(legacy.model.ModelTexts[0].str, expected);
    EXPECT_EQ(modern.model.ModelTexts[0].str, expected);
    EXPECT_EQ(legacy.model.ModelTexts[0].layer, kJapaneseUtf8);
    EXPECT_EQ(legacy.model.LayerTable.at(0).Name, kJapaneseUtf8);
    EXPECT_EQ(legacy.version, "AC1015");
    EXPECT_EQ(modern.version, "AC1021");
}

// A bad byte costs only itself or its cut sequence, never the rest of the value. FF and FE cannot
// start a sequence and give one replacement each, while E3 81 is the valid start of a three-byte
// form and gives a single one for both bytes.
TEST(ReaderEncoding, UndecodableBytesBecomeReplacementCharacters) {
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {"utf8 stray bytes", TextEncoding::Utf8(),
         "ab\xFF\xFE"
         "cd",
         "ab\uFFFD\uFFFDcd"},
        {"utf8 cut sequence", TextEncoding::Utf8(), "ab\xE3\x81", "ab\uFFFD"},
        {"cp932 undefined byte", TextEncoding::Ansi("CP932"),
         "a\x80"
         "b",
         "a\uFFFDb"},
        {"cp932 lone lead byte at end", TextEncoding::Ansi("CP932"), "a\x81", "a\uFFFD"},
        {"cp1252", TextEncoding::Ansi("CP1252"),
         "M\xFC"
         "ller",
         "Müller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded r;
        // The LINE after the damaged text shows whether reading goes on in step with the group
        // pairs.
        LoadText(r, testing::InEntities("0\nTEXT\n1\n" + c.value + "\n0\nLINE\n"), c.encoding);
        EXPECT_TRUE(r.status.empty());
        ASSERT_EQ(r.model.ModelTexts.size(), 1u);
        EXPECT_EQ(r.model.ModelTexts[0].str, c.expected);
        EXPECT_EQ(r.model.ModelLines.size(), 1u);  // the rest of the file is read
    }
}

TEST(ReaderEncoding, FailingLineIsReportedInUtf8) {
    Loaded r;
    LoadText(r, testing::InEntities(std::string("0\nLINE\n10\n") + kJapaneseCp932 + "\n"),
             TextEncoding::Ansi("CP932"));
    EXPECT_EQ(r.status, std::string("7:10/8:") + kJapaneseUtf8);
}

// The failure belongs to the encoding, not to a line, so the status is the plain word and no
// position. One message is shown, and the layer table still has its one row.
TEST(ReaderEncoding, UnknownCodePageIsAnError) {
    Loaded r;
    LoadText(r, testing::InEntities("0\nLINE\n"), TextEncoding::Ansi("NO-SUCH-PAGE"));
    EXPECT_EQ(r.status, "error");
    ASSERT_EQ(r.messages.shown.size(), 1u);
    EXPECT_EQ(r.messages.shown[0].second, "DXFファイル読み込み失敗．");
    EXPECT_EQ(r.model.LayerTable.size(), 1u);
}

// How many replacements appear depends on how far a sequence was valid. C0 can never lead, and A0
// after ED or 90 after F4 is out of range, so each byte is replaced by itself. F0 9F 98 is a
// correct start that lacks its last byte, so it gives one.
TEST(TextEncoding, Utf8Repair) {
    struct Case {
        const char* name;
        std::string raw;
        std::string expected;
    };
    const Case cases[] = {
        {"valid", "a\u00e9\u3042\U0001F600", "a\u00e9\u3042\U0001F600"},
        {"overlong", "\xC0\x80x", "\uFFFD\uFFFDx"},
        {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut four-byte form",
         "\xF0\x9F\x98"
         "a",
         "\uFFFDa"},
        {"lone continuation", "\x80", "\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        // The function appends, so the output string has to start empty for each case.
        AppendValidUtf8(c.raw, out);
        EXPECT_EQ(out, c.expected);
    }
}

// From AC1021 on the text is UTF-8 whatever code page the header names, hence ANSI_1252 is ignored
// in the first check. Older versions use the code page, written in either case, and CP932 is the
// fallback when the header gives nothing.
TEST(TextEncoding, ChoiceFromVersionAndCodePage) {
    EXPECT_TRUE(EncodingForDxf("AC1021", "ANSI_1252").utf8);
    EXPECT_TRUE(EncodingForDxf("AC1032", "").utf8);
    const TextEncoding r2000 = EncodingForDxf("AC1015", "ANSI_1252");
    EXPECT_FALSE(r2000.utf8);
    EXPECT_EQ(r2000.codePage, "CP1252");
    EXPECT_EQ(EncodingForDxf("", "").codePage, "CP932");
    EXPECT_EQ(EncodingForDxf("AC1012", "dos932").codePage, "CP932");
}

}  // namespace
}  // namespace selvane
