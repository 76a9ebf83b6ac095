/*
 * Turns the pairs of a binary DXF into the lines of a text DXF. DetectCodeWidth settles how codes
 * are stored by trial reads of the opening pairs, then TranscodeBinaryDxf walks the data again
 * from the sentinel with a fresh PairReader. The group code alone selects the value's type,
 * through kRanges, and the type selects the read and the write. Nothing else in the data tells a
 * value's type, so after an unknown code the start of the next pair cannot be found and the work
 * stops there.
 */
#include "tools/converter/binary_dxf.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace selvane::converter {
namespace {

// ReadFixed copies the file's little-endian bytes straight into variables. On a big-endian machine
// the bytes 01 00 would read as 256 instead of 1.
static_assert(std::endian::native == std::endian::little, "values are copied as stored");

// Both ends are inclusive, so a single code such as 105 has first equal to last. The ranges must
// not overlap, because BinaryValueOf takes the first match. Codes in the gaps, such as 80, come
// out as kInvalid.
struct CodeRange {
    int first;
    int last;
    BinaryValue value;
};

// Value types by group-code range, as the DXF reference lists them. Codes
// 280-289 are 16-bit like the other small integers; 290-299 (booleans) take
// one byte.
constexpr std::array kRanges{
    CodeRange{0, 9, BinaryValue::kString},       CodeRange{10, 59, BinaryValue::kDouble},
    CodeRange{60, 79, BinaryValue::kInt16},      CodeRange{90, 99, BinaryValue::kInt32},
    CodeRange{100, 102, BinaryValue::kString},   CodeRange{105, 105, BinaryValue::kString},
    CodeRange{110, 149, BinaryValue::kDouble},   CodeRange{160, 169, BinaryValue::kInt64},
    CodeRange{170, 179, BinaryValue::kInt16},    CodeRange{210, 239, BinaryValue::kDouble},
    CodeRange{270, 289, BinaryValue::kInt16},    CodeRange{290, 299, BinaryValue::kBool},
    CodeRange{300, 309, BinaryValue::kString},   CodeRange{310, 319, BinaryValue::kChunk},
    CodeRange{320, 369, BinaryValue::kString},   CodeRange{370, 389, BinaryValue::kInt16},
    CodeRange{390, 399, BinaryValue::kString},   CodeRange{400, 409, BinaryValue::kInt16},
    CodeRange{410, 419, BinaryValue::kString},   CodeRange{420, 429, BinaryValue::kInt32},
    CodeRange{430, 439, BinaryValue::kString},   CodeRange{440, 459, BinaryValue::kInt32},
    CodeRange{460, 469, BinaryValue::kDouble},   CodeRange{470, 481, BinaryValue::kString},
    CodeRange{999, 1003, BinaryValue::kString},  CodeRange{1004, 1004, BinaryValue::kChunk},
    CodeRange{1005, 1009, BinaryValue::kString}, CodeRange{1010, 1059, BinaryValue::kDouble},
    CodeRange{1060, 1070, BinaryValue::kInt16},  CodeRange{1071, 1071, BinaryValue::kInt32},
};

constexpr int kCommentCode = 999;

// Reads the pairs of a binary DXF one at a time.
class PairReader {
  public:
    // Reading starts just behind the sentinel. The data must be at least that long, or the
    // subtractions from data_.size() below would wrap around; DetectCodeWidth checks for the
    // sentinel before it makes a reader.
    PairReader(std::string_view data, CodeWidth width)
        : data_(data), width_(width), pos_(kBinaryDxfSentinel.size()) {}

    std::size_t Offset() const { return pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }

    // With one-byte codes, 255 is a marker and the real code follows in two bytes: FF E8 03 gives
    // 1000. A failed read may already have passed the marker, so a caller that reports the
    // position must take Offset() beforehand.
    bool ReadCode(int& code) {
        if (width_ == CodeWidth::kTwoByte) return ReadInt16(code);
        if (pos_ >= data_.size()) return false;
        code = static_cast<unsigned char>(data_[pos_++]);
        if (code == 255) return ReadInt16(code);
        return true;
    }

    // The view points into data_ and leaves out the terminator. A zero byte right at pos_ is a
    // valid empty string; a missing terminator fails without moving pos_.
    bool ReadString(std::string_view& s) {
        const std::size_t end = data_.find('\0', pos_);
        if (end == std::string_view::npos) return false;
        s = data_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return true;
    }

    bool ReadChunk(std::string_view& bytes) {
        if (pos_ >= data_.size()) return false;
        const std::size_t length = static_cast<unsigned char>(data_[pos_]);
        // The length byte itself is taken off before comparing. The check above rules out pos_ at
        // the end, so this cannot wrap. The bytes 02 AB CD give a two-byte chunk and move pos_ by
        // 3.
        if (data_.size() - pos_ - 1 < length) return false;
        bytes = data_.substr(pos_ + 1, length);
        pos_ += 1 + length;
        return true;
    }

    template <typename T>
    bool ReadFixed(T& value) {
        // Each read checks its bounds before moving, so pos_ never exceeds the size and this
        // difference cannot wrap.
        if (data_.size() - pos_ < sizeof(T)) return false;
        // Values follow strings of any length and may lie at unaligned addresses, which a cast
        // pointer could not read portably.
        std::memcpy(&value, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }

  private:
    bool ReadInt16(int& code) {
        std::int16_t v = 0;
        if (!ReadFixed(v)) return false;
        // The sign is kept: a stored FF FF becomes -1, which lies in no range of kRanges and is
        // refused as unknown.
        code = v;
        return true;
    }

    std::string_view data_;
    CodeWidth width_;
    std::size_t pos_;
};

// True when the first non-comment pair read with this width is (0, "SECTION").
bool StartsWithSection(std::string_view data, CodeWidth width) {
    PairReader reader(data, width);
    int code = 0;
    std::string_view value;
    while (reader.ReadCode(code)) {
        // A wrong width shows up here or in the string comparison. One-byte data beginning 00 53
        // ("S") reads as code 21248 at two bytes; two-byte data beginning 00 00 reads at one byte
        // as code 0 with an empty string.
        if (code != 0 && code != kCommentCode) return false;
        if (!reader.ReadString(value)) return false;
        if (code == 0) return value == "SECTION";
    }
    return false;
}

void WriteCode(std::ostream& out, int code) {
    char text[16];
    // Codes right-aligned in three columns, as text DXF files write them.
    auto [end, ec] = std::to_chars(text, text + sizeof text, code);
    const std::size_t length = static_cast<std::size_t>(end - text);
    // Code 0 gets two spaces and code 10 gets one; a four-digit code such as 1000 gets none.
    for (std::size_t i = length; i < 3; ++i) out.put(' ');
    out.write(text, static_cast<std::streamsize>(length));
    out.put('\n');
}

void WriteString(std::ostream& out, std::string_view s) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would
        // otherwise be negative and pass for control characters.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20) continue;
        out.write(s.data() + start, static_cast<std::streamsize>(i - start));
        out.put('^');
        out.put(static_cast<char>(c + 64));
        // Ordinary bytes go out in runs between control characters. The next run starts behind the
        // byte just replaced.
        start = i + 1;
    }
    out.write(s.data() + start, static_cast<std::streamsize>(s.size() - start));
    out.put('\n');
}

void WriteChunk(std::ostream& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char b : bytes) {
        const unsigned char c = static_cast<unsigned char>(b);
        // High half first, so the byte 0x0F becomes "0F" and each byte takes exactly two digits.
        out.put(kHex[c >> 4]);
        out.put(kHex[c & 15]);
    }
    out.put('\n');
}

template <typename T>
void WriteInteger(std::ostream& out, T v) {
    char text[24];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    out.write(text, end - text);
    out.put('\n');
}

bool Fail(TranscodeError& error, std::size_t offset, std::string message) {
    error.offset = offset;
    error.message = std::move(message);
    return false;
}

}  // namespace

BinaryValue BinaryValueOf(int groupCode) {
    for (const CodeRange& r : kRanges) {
        if (groupCode >= r.first && groupCode <= r.last) return r.value;
    }
    return BinaryValue::kInvalid;
}

bool DetectCodeWidth(std::string_view data, CodeWidth& width) {
    if (!data.starts_with(kBinaryDxfSentinel)) return false;
    // The widths are tried in turn and the first that yields the SECTION pair wins. When neither
    // does, width keeps the value the caller gave it.
    for (const CodeWidth w : {CodeWidth::kTwoByte, CodeWidth::kOneByte}) {
        if (StartsWithSection(data, w)) {
            width = w;
            return true;
        }
    }
    return false;
}

std::string FormatDouble(double v) {
    char text[40];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    // The shortest form of 5.0 is "5", which becomes "5.0". An exponent already marks a real, and
    // the "n" leaves "inf" and "nan" without a suffix.
    std::string s(text, end);
    // Text DXF writes reals with a period so that they read as reals.
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

bool TranscodeBinaryDxf(std::string_view data, std::ostream& out, TranscodeError& error) {
    CodeWidth width = CodeWidth::kTwoByte;
    if (!DetectCodeWidth(data, width)) {
        return Fail(error, 0, "not a binary DXF (no SECTION after the sentinel)");
    }
    PairReader reader(data, width);
    while (!reader.AtEnd()) {
        // Taken before the code is read, so that errors in the code or its value point at the
        // start of the pair.
        const std::size_t at = reader.Offset();
        int code = 0;
        if (!reader.ReadCode(code)) return Fail(error, at, "file ends inside a group code");
        const BinaryValue kind = BinaryValueOf(code);
        if (kind == BinaryValue::kInvalid) {
            return Fail(error, at, "unknown group code " + std::to_string(code));
        }
        WriteCode(out, code);
        bool ok = false;
        switch (kind) {
            case BinaryValue::kString: {
                std::string_view s;
                ok = reader.ReadString(s);
                if (ok) WriteString(out, s);
                // Code 0 alone is not enough, since it also opens sections and entities. The pair
                // has already been written at this point, so the text ends with its EOF.
                if (ok && code == 0 && s == "EOF") return static_cast<bool>(out);
                break;
            }
            case BinaryValue::kDouble: {
                double v = 0;
                ok = reader.ReadFixed(v);
                if (ok) out << FormatDouble(v) << '\n';
                break;
            }
            case BinaryValue::kInt16: {
                std::int16_t v = 0;
                ok = reader.ReadFixed(v);
                if (ok) WriteInteger(out, v);
                break;
            }
            case BinaryValue::kInt32: {
                std::int32_t v = 0;
                ok = reader.ReadFixed(v);
                if (ok) WriteInteger(out, v);
                break;
            }
            case BinaryValue::kInt64: {
                std::int64_t v = 0;
                ok = reader.ReadFixed(v);
                if (ok) WriteInteger(out, v);
                break;
            }
            case BinaryValue::kBool: {
                std::uint8_t v = 0;
                ok = reader.ReadFixed(v);
                // Widened to int so that the flag is written as a number, like the other integers.
                if (ok) WriteInteger(out, static_cast<int>(v));
                break;
            }
            case BinaryValue::kChunk: {
                std::string_view bytes;
                ok = reader.ReadChunk(bytes);
                if (ok) WriteChunk(out, bytes);
                break;
            }
            case BinaryValue::kInvalid:
                break;
        }
        if (!ok) {
            return Fail(error, at,
                        "file ends inside the value of group code " + std::to_string(code));
        }
    }
    return Fail(error, reader.Offset(), "file ends without the EOF group");
}

}  // namespace selvane::converter
