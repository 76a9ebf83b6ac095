/*
 * Checks the transcoder from binary to text DXF, first on streams assembled in memory and then on
 * corpus drawings where these are present. The handmade drawing is written in both group code
 * widths and must give one and the same text; cut short at each possible length it must be
 * refused, as must a set of malformed streams. Corpus drawings pass through the same Transcode
 * helper, and the text is then judged twice: as parsed pairs and as a drawing loaded from a
 * temporary folder.
 */
#include "tools/converter/binary_dxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include "tests/converter/converter_support.h"

namespace selvane::converter {
namespace {

namespace fs = std::filesystem;
using testing::AcadVer;
using testing::CorpusDir;
using testing::CountEntities;
using testing::DxfPair;
using testing::ParsePairs;
using testing::ReadFile;

// Writes a binary DXF pair by pair.
class Builder {
  public:
    // The data opens with the sentinel, so pairs can be appended at once. The width holds for the
    // whole stream.
    explicit Builder(CodeWidth width) : width_(width), data_(kBinaryDxfSentinel) {}

    // The zero byte is what ends the value, so s must not contain one. A line break needs no
    // escape in the binary form.
    Builder& Str(int code, std::string_view s) {
        Code(code);
        data_ += s;
        data_ += '\0';
        return *this;
    }
    // From here to Bool the parameter type alone decides how many bytes are stored: 8, 2, 4, 8 and
    // 1. The code is not checked against it, so the caller has to choose the method that fits the
    // group code.
    Builder& Real(int code, double v) { return Fixed(code, v); }
    Builder& I16(int code, std::int16_t v) { return Fixed(code, v); }
    Builder& I32(int code, std::int32_t v) { return Fixed(code, v); }
    Builder& I64(int code, std::int64_t v) { return Fixed(code, v); }
    Builder& Bool(int code, std::uint8_t v) { return Fixed(code, v); }
    Builder& Chunk(int code, std::string_view bytes) {
        Code(code);
        // The length takes a single byte, so a chunk can hold at most 255 bytes. The three bytes
        // 00 FF 10 are stored as 03 00 FF 10.
        data_ += static_cast<char>(bytes.size());
        data_ += bytes;
        return *this;
    }
    // Adds bytes with no code, length or terminator, for data that is not a pair.
    Builder& Raw(std::string_view bytes) {
        data_ += bytes;
        return *this;
    }
    const std::string& data() const { return data_; }

  private:
    template <typename T>
    Builder& Fixed(int code, T v) {
        Code(code);
        char bytes[sizeof(T)];
        // Copies the value in the byte order of the machine running the test; the expected streams
        // therefore need a little-endian host.
        std::memcpy(bytes, &v, sizeof(T));
        data_.append(bytes, sizeof(T));
        return *this;
    }
    void Code(int code) {
        // In the one-byte form 255 is the escape mark, so only codes below it fit in one byte.
        // Code 62 becomes 3E, while 310 becomes FF 36 01; the two-byte form writes 310 as 36 01.
        if (width_ == CodeWidth::kOneByte && code < 255) {
            data_ += static_cast<char>(code);
            return;
        }
        if (width_ == CodeWidth::kOneByte) data_ += '\xFF';
        const auto v = static_cast<std::int16_t>(code);
        char bytes[2];
        std::memcpy(bytes, &v, 2);
        data_.append(bytes, 2);
    }

    CodeWidth width_;
    std::string data_;
};

// One value of every binary kind, a line break inside a string and extended
// data codes above 255 (which the one-byte form announces with 255).
std::string TinyDrawing(CodeWidth width) {
    Builder b(width);
    // The comment pair stands before SECTION, so width detection has to cope with a stream whose
    // first code is 999 and not 0.
    b.Str(999, "made by hand")
        .Str(0, "SECTION")
        .Str(2, "ENTITIES")
        .Str(0, "LINE")
        .Str(8, "Layer 1")
        .I16(62, -3)
        .Real(10, 1.5)
        .Real(20, -0.1)
        .Real(30, 0.0)
        .Real(11, 1e300)
        .Real(21, 250.0)
        .Real(31, 1.0 / 3.0)
        .I32(90, -123456)
        .I64(160, 1234567890123LL)
        .I16(280, 7)
        .Bool(290, 1)
        .Chunk(310, std::string_view("\x00\xFF\x10", 3))
        .Str(1001, "ACAD")
        .Str(1000, "two\nlines")
        .Real(1040, 2.5)
        .I16(1070, 12)
        .I32(1071, 70000)
        .Str(0, "ENDSEC")
        .Str(0, "EOF");
    return b.data();
}

// Shows the rules of the text form: codes are padded to three columns, whole reals keep a ".0"
// (250.0), chunks turn into upper-case hex digits, and the line break inside a string becomes ^J,
// because a real one would end the value and shift all pairs after it.
constexpr std::string_view kTinyText =
    "999\nmade by hand\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nLayer 1\n 62\n-3\n"
    " 10\n1.5\n 20\n-0.1\n 30\n0.0\n 11\n1e+300\n 21\n250.0\n 31\n0.3333333333333333\n"
    " 90\n-123456\n160\n1234567890123\n280\n7\n290\n1\n310\n00FF10\n"
    "1001\nACAD\n1000\ntwo^Jlines\n1040\n2.5\n1070\n12\n1071\n70000\n"
    "  0\nENDSEC\n  0\nEOF\n";

// The text is handed over on failure too, and then holds whatever was written before the error.
bool Transcode(std::string_view data, std::string& text, TranscodeError& error) {
    std::ostringstream out;
    const bool ok = TranscodeBinaryDxf(data, out, error);
    text = out.str();
    return ok;
}

TEST(BinaryDxf, HandmadeDrawingInBothCodeWidthsGivesTheSameText) {
    for (const CodeWidth width : {CodeWidth::kTwoByte, CodeWidth::kOneByte}) {
        SCOPED_TRACE(width == CodeWidth::kTwoByte ? "two-byte codes" : "one-byte codes");
        const std::string data = TinyDrawing(width);
        CodeWidth detected{};
        ASSERT_TRUE(DetectCodeWidth(data, detected));
        EXPECT_EQ(detected, width);
        std::string text;
        TranscodeError error;
        ASSERT_TRUE(Transcode(data, text, error)) << error.message;
        EXPECT_EQ(text, kTinyText);
    }
}

TEST(BinaryDxf, EveryTruncationFailsWithinTheData) {
    for (const CodeWidth width : {CodeWidth::kTwoByte, CodeWidth::kOneByte}) {
        const std::string data = TinyDrawing(width);
        // The longest cut, size - 1, removes only the zero after EOF. Even that must fail, because
        // a string without its terminator is not complete.
        for (std::size_t length = 0; length < data.size(); ++length) {
            SCOPED_TRACE(length);
            std::string text;
            TranscodeError error;
            EXPECT_FALSE(Transcode(std::string_view(data).substr(0, length), text, error));
            // The offset may equal the length, which points at the end of the data, but never
            // beyond it.
            EXPECT_LE(error.offset, length);
            EXPECT_FALSE(error.message.empty());
        }
    }
}

TEST(BinaryDxf, BrokenStructuresAreRefused) {
    struct Case {
        const char* name;
        std::string data;
        const char* message;  // part of the expected error
    };
    // A valid start. The later cases put their broken part after it, so that width detection
    // succeeds and the error comes from the pair being tested.
    const std::string head = Builder(CodeWidth::kTwoByte).Str(0, "SECTION").data();
    const Case cases[] = {
        {"text DXF", "  0\nSECTION\n", "not a binary DXF"},
        {"sentinel only", std::string(kBinaryDxfSentinel), "not a binary DXF"},
        {"first pair not SECTION", Builder(CodeWidth::kTwoByte).Str(0, "EOF").data(),
         "not a binary DXF"},
        {"group code no version defines",
         Builder(CodeWidth::kTwoByte).Str(0, "SECTION").data() + std::string("\xC8\x00", 2),  // 200
         "unknown group code 200"},
        {"negative group code", head + std::string("\xFF\xFF", 2), "unknown group code -1"},
        {"no EOF at the end",
         Builder(CodeWidth::kTwoByte).Str(0, "SECTION").Str(0, "ENDSEC").data(), "without the EOF"},
        {"chunk longer than the file",
         Builder(CodeWidth::kTwoByte).Str(0, "SECTION").data() +
             std::string("\x36\x01\x09\x01\x02", 5),  // 310, 9 bytes
         "inside the value of group code 310"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        TranscodeError error;
        EXPECT_FALSE(Transcode(c.data, text, error));
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(BinaryDxf, BytesAfterEofAreIgnored) {
    Builder b(CodeWidth::kTwoByte);
    // Read as a further pair, the junk would begin with the two-byte code 513 (01 02); reading has
    // to stop at EOF.
    b.Str(0, "SECTION").Str(0, "ENDSEC").Str(0, "EOF").Raw("\x01\x02 trailing junk");
    std::string text;
    TranscodeError error;
    ASSERT_TRUE(Transcode(b.data(), text, error)) << error.message;
    EXPECT_EQ(text, "  0\nSECTION\n  0\nENDSEC\n  0\nEOF\n");
}

TEST(BinaryDxf, DoublesReadBackExactlyAndLookLikeReals) {
    const double values[] = {0.0,     -0.0,   1.0,      -2.0,     0.1,
                             1.0 / 3, 1e-300, 4.9e-324, 1.79e308, 123456789012.345678,
                             1e21,    -1e-7};
    for (const double v : values) {
        const std::string s = FormatDouble(v);
        SCOPED_TRACE(s);
        // Exact equality is intended: the shortest text is welcome, but it must give back the same
        // double, down to the denormal 4.9e-324.
        EXPECT_EQ(std::strtod(s.c_str(), nullptr), v);
        // -0.0 compares equal to 0.0, so the line above cannot notice a lost sign.
        EXPECT_EQ(std::signbit(std::strtod(s.c_str(), nullptr)), std::signbit(v));
        // Without a point or an exponent the value would look like an integer.
        EXPECT_NE(s.find_first_of(".e"), std::string::npos);
    }
    EXPECT_EQ(FormatDouble(1.0), "1.0");
    EXPECT_EQ(FormatDouble(0.1), "0.1");
}

struct CorpusCase {
    const char* name;
    const char* version;
    CodeWidth width;
    long lines;  // LINE and TEXT rows the reader finds (-1: see the twin test)
    long texts;
    // GoogleTest finds this through the argument type and prints the file name in place of the raw
    // bytes of the struct.
    friend void PrintTo(const CorpusCase& c, std::ostream* os) { *os << c.name; }
};

class BinaryDxfCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(BinaryDxfCorpus, TranscodesToWellFormedTextDxf) {
    const fs::path path = fs::path(CorpusDir()) / "binary_dxf" / GetParam().name;
    // The corpus is optional, so an absent file skips the case and does not fail it.
    if (!fs::exists(path)) GTEST_SKIP() << "corpus file absent: " << path;
    const std::string data = ReadFile(path);
    CodeWidth width{};
    ASSERT_TRUE(DetectCodeWidth(data, width));
    EXPECT_EQ(width, GetParam().width);

    std::string text;
    TranscodeError error;
    ASSERT_TRUE(Transcode(data, text, error)) << error.message << " at " << error.offset;
    std::vector<DxfPair> pairs;
    std::string parseError;
    ASSERT_TRUE(ParsePairs(text, pairs, parseError)) << parseError;
    EXPECT_EQ(AcadVer(pairs), GetParam().version);
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back().code, 0);
    EXPECT_EQ(pairs.back().value, "EOF");
    const auto counts = CountEntities(pairs);
    ASSERT_TRUE(counts.contains("ENTITIES"));
    EXPECT_GT(counts.at("ENTITIES").size(), 0u);

    // The window's reader takes the text whole, and finds a drawing in it.
    testing::TempDir folder;
    testing::WriteFile(folder.path() / "copy.dxf", text);
    const testing::Loaded loaded = testing::LoadAndCount(folder.path() / "copy.dxf");
    EXPECT_EQ(loaded.status, "");
    EXPECT_EQ(loaded.version, GetParam().version);
    const testing::Counts& c = loaded.counts;
    EXPECT_GT(c.at("layer 0"), 0);  // shown
    // A case with -1 has no fixed numbers here; its counts are compared with those of the text
    // drawing further down.
    if (GetParam().lines >= 0) {
        EXPECT_EQ(c.at("LINE"), GetParam().lines);
        EXPECT_EQ(c.at("TEXT/MTEXT/ATTRIB"), GetParam().texts);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BinaryDxfCorpus,
    ::testing::Values(CorpusCase{"ezdxf_bin_dxf_r12.dxf", "AC1009", CodeWidth::kOneByte, 3, 0},
                      CorpusCase{"ezdxf_bin_dxf_r14.dxf", "AC1014", CodeWidth::kTwoByte, 3, 0},
                      CorpusCase{"ezdxf_bin_dxf_r2000.dxf", "AC1015", CodeWidth::kTwoByte, 0, 1},
                      CorpusCase{"acadsharp_sample_AC1032_binary.dxf", "AC1032",
                                 CodeWidth::kTwoByte, -1, -1}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names. The extension is
        // cut at the first dot, so ezdxf_bin_dxf_r12.dxf runs as ezdxf_bin_dxf_r12.
        std::string name = info.param.name;
        name = name.substr(0, name.find('.'));
        for (char& c : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can have.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// The corpus holds the same drawing saved as binary and as text DXF.
TEST(BinaryDxf, SampleDrawingReadsLikeItsTextTwin) {
    const fs::path binary = fs::path(CorpusDir()) / "binary_dxf/acadsharp_sample_AC1032_binary.dxf";
    const fs::path ascii = fs::path(CorpusDir()) / "dxf/acadsharp_sample_AC1032_ascii.dxf";
    if (!fs::exists(binary) || !fs::exists(ascii)) GTEST_SKIP() << "corpus files absent";
    std::string text;
    TranscodeError error;
    ASSERT_TRUE(Transcode(ReadFile(binary), text, error)) << error.message;
    std::vector<DxfPair> fromBinary;
    std::vector<DxfPair> fromText;
    std::string parseError;
    ASSERT_TRUE(ParsePairs(text, fromBinary, parseError)) << parseError;
    ASSERT_TRUE(ParsePairs(ReadFile(ascii), fromText, parseError)) << parseError;
    // Compares the entities on the level of pairs, without the drawing loader, so a difference
    // here lies in the text itself.
    EXPECT_EQ(CountEntities(fromBinary), CountEntities(fromText));

    testing::TempDir folder;
    testing::WriteFile(folder.path() / "copy.dxf", text);
    const testing::Loaded copy = testing::LoadAndCount(folder.path() / "copy.dxf");
    const testing::Loaded twin = testing::LoadAndCount(ascii);
    EXPECT_EQ(copy.status, "");
    // Compares the whole table of counts, which covers the LINE and text rows that the corpus case
    // with -1 leaves open.
    EXPECT_EQ(copy.counts, twin.counts);
}

}  // namespace
}  // namespace selvane::converter
