// Binary DXF to text DXF. A binary DXF holds the same group-code pairs as a
// text DXF, but each code is a little-endian integer and each value is stored
// in the binary form its code range calls for.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace selvane::converter {

// The first 22 bytes of every binary DXF file.
inline constexpr std::string_view kBinaryDxfSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// How the value of a group code is stored in a binary DXF.
enum class BinaryValue {
    kString,  // zero-terminated bytes
    kDouble,  // 8 bytes, IEEE 754, little-endian
    kInt16,   // 2 bytes, signed, little-endian
    kInt32,   // 4 bytes, signed, little-endian
    kInt64,   // 8 bytes, signed, little-endian
    kBool,    // 1 byte
    kChunk,   // 1 length byte, then that many bytes (hex digits in text DXF)
    kInvalid  // a code that no DXF version defines
};

BinaryValue BinaryValueOf(int groupCode);

// Files up to R12 store a code in one byte (255 announces a two-byte code);
// later files store every code in two bytes.
enum class CodeWidth { kOneByte, kTwoByte };

// Decides the code width from the first group after the sentinel, which must
// be (0, "SECTION"), possibly after comments. False when neither width gives
// that structure.
bool DetectCodeWidth(std::string_view data, CodeWidth& width);

// The shortest text that reads back as exactly v ("1.0", "0.1", "1e-20").
std::string FormatDouble(double v);

struct TranscodeError {
    std::size_t offset = 0;  // byte offset in the binary file
    std::string message;
};

// Writes the text DXF form of a whole binary DXF image (sentinel included) to
// out, up to and including the (0, "EOF") pair; anything after it is ignored.
// Strings are written byte for byte, except that control characters, which
// would break the line structure of a text DXF, are written as ^ and the
// character + 64 (^J for a line feed), as text DXF does. On failure (not
// binary DXF, unknown code, truncated, no EOF) returns false with the error;
// out then holds an incomplete text and must be discarded.
bool TranscodeBinaryDxf(std::string_view data, std::ostream& out, TranscodeError& error);

}  // namespace selvane::converter
