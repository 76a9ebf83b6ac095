// Fuzz target: the text content operations on arbitrary strings, with the
// properties every result keeps: no \U+ escape survives decoding and
// well-formed UTF-8 stays well-formed; MTEXT lines hold no line break; the
// stripped line is never longer than the line. Long texts are decoded in one
// pass; padded to that length, a text whose escapes hold only ASCII and no
// backslash must decode as the escape-by-escape rounds decode it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/text_decode.h"
#include "fuzz/fuzz_support.h"
#include "text/mtext_codes.h"
#include "text/utf8.h"

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The rounds, written plainly for ASCII escapes: the first escape, replaced
// everywhere after it, then the next first escape. (Surrogate pairs are
// joined afterwards by the code under test; plain texts here decode below
// D800 or are compared after that step on both sides.)
std::string Utf8Of(unsigned code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

std::string Rounds(std::string s) {
    for (std::size_t at = s.find("\\U+"); at != std::string::npos; at = s.find("\\U+")) {
        const std::size_t end = std::min(s.size(), at + 7);
        unsigned code = 0;
        bool hex = end > at + 3;
        for (std::size_t i = at + 3; i < end; ++i) {
            const int d = Hex(s[i]);
            hex = hex && d >= 0;
            code = code * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
        }
        if (!hex) code = 0;
        const std::string escape = s.substr(at, end - at), by = Utf8Of(code);
        std::string out = s.substr(0, at);
        std::size_t from = at;
        for (std::size_t p = s.find(escape, from); p != std::string::npos;
             p = s.find(escape, from)) {
            out.append(s, from, p - from);
            out += by;
            from = p + escape.size();
        }
        out.append(s, from, std::string::npos);
        s.swap(out);
    }
    return s;
}

// Every escape's four characters are ASCII and none is a backslash; none
// decodes to a surrogate half (joined afterwards, not by Rounds) or to a
// backslash, U or + (which could complete a new escape).
bool PlainEscapes(const std::string& s) {
    if (s.find('\xED') != std::string::npos) return false;  // a surrogate half written out
    for (std::size_t at = s.find("\\U+"); at != std::string::npos; at = s.find("\\U+", at + 1)) {
        unsigned code = 0;
        for (std::size_t i = at + 3; i < std::min(s.size(), at + 7); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x80 || c == '\\') return false;
            code = code * 16 + static_cast<unsigned>(Hex(s[i]) < 0 ? 0 : Hex(s[i]));
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code == '\\' || code == 'U' || code == '+')
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace selvane;
    using namespace selvane::fuzz;
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::string decoded = input;
    const bool changed = DecodeUnicodeEscapes(decoded);
    FUZZ_CHECK(changed == (input.find("\\U+") != std::string::npos), "changed " + input);
    FUZZ_CHECK(decoded.find("\\U+") == std::string::npos, "an escape is left: " + decoded);
    if (IsWellFormedUtf8(input))
        FUZZ_CHECK(IsWellFormedUtf8(decoded), "decoding broke UTF-8: " + input);
    (void)Utf16Length(decoded);

    std::string padded = input + std::string(17 * 1024, '.');
    if (PlainEscapes(padded)) {
        const std::string expected = Rounds(padded);
        DecodeUnicodeEscapes(padded);
        FUZZ_CHECK(padded == expected, "one pass and rounds differ on " + input);
    } else {
        DecodeUnicodeEscapes(padded);
    }

    std::vector<std::string> lines;
    const int count = SplitMTextLines(decoded, lines);
    FUZZ_CHECK(count >= 0 && static_cast<std::size_t>(count) == lines.size(), "line count");
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find('\r') == std::string::npos, "a line holds CR");
        FUZZ_CHECK(line.find("\\P") == std::string::npos, "a line holds \\P");
        const std::string stripped = StripMTextCodes(line);
        FUZZ_CHECK(stripped.size() <= line.size(), "stripping lengthened " + line);
        (void)Utf16Length(stripped);
    }
    return 0;
}
