#include "dxf/text_decode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/replace_all.h"
#include "text/utf8.h"

namespace selvane {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// UTF-8 of a code up to FFFF. Surrogate halves are written in the three-byte
// form for now and paired up by JoinSurrogates.
std::string EncodeBmp(unsigned code) {
    std::string out;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return out;
}

// Three-byte form of a surrogate half: ED A0..BF xx. Returns the half or 0.
unsigned SurrogateAt(const std::string& s, std::size_t i) {
    if (i + 3 > s.size()) return 0;
    const auto b0 = static_cast<unsigned char>(s[i]);
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    if (b0 != 0xED || b1 < 0xA0 || b1 > 0xBF || !IsContinuation(b2)) return 0;
    return 0xD000u | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
}

// Writers escape characters beyond FFFF as two escapes (a UTF-16 pair): join
// such pairs into one character and replace a lone half, which UTF-8 cannot
// hold, by U+FFFD.
void JoinSurrogates(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const unsigned hi = SurrogateAt(s, i);
        if (hi == 0) {
            out.push_back(s[i]);
            ++i;
            continue;
        }
        const unsigned lo = SurrogateAt(s, i + 3);
        if (hi < 0xDC00 && lo >= 0xDC00) {
            const unsigned code = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            i += 6;
        } else {
            out += "\xEF\xBF\xBD";
            i += 3;
        }
    }
    s.swap(out);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

namespace {

constexpr std::string_view kEscape = "\\U+";
// Up to this length a text is decoded escape by escape, each replaced
// everywhere at once; beyond it in one pass (see DecodeInOnePass).
constexpr std::size_t kRoundsLimit = 16 * 1024;

// The escape starting at `at` (\U+ and up to four more characters): returns
// its end and sets its code, 0 when the characters are not hexadecimal.
std::size_t ReadEscape(const std::string& s, std::size_t at, unsigned& code) {
    std::size_t end = at + kEscape.size();
    code = 0;
    bool hex = true;
    int digits = 0;
    for (; digits < 4 && end < s.size(); ++digits) {
        const std::size_t len = Utf8CharLength(s, end);
        const int d = len == 1 ? HexDigit(s[end]) : -1;
        if (d < 0) hex = false;
        code = code * 16 + static_cast<unsigned>(d < 0 ? 0 : d);
        end += len;
    }
    if (!hex || digits == 0) code = 0;
    return end;
}

void DecodeInRounds(std::string& s) {
    for (std::size_t at = s.find(kEscape); at != std::string::npos;) {
        unsigned code = 0;
        const std::size_t end = ReadEscape(s, at, code);
        const std::string escape = s.substr(at, end - at);
        // Each round shortens s (at least three characters become one), so
        // the loop ends even when a decoded backslash starts a new escape.
        ReplaceAll(s, escape, EncodeBmp(code), at);
        // Nothing before `at` changed, so a new escape (one the decoded
        // character completes) starts at most two characters before it.
        at = s.find(kEscape, at < 2 ? 0 : at - 2);
    }
}

// Left to right, each escape decoded where it stands, in place (a decoded
// character is never longer than its escape). A decoded backslash, U or + is
// read again with the two characters before it, so that an escape it
// completes is decoded too. Where no escape holds a backslash or a byte
// beyond ASCII (any real text) this gives exactly what the rounds give,
// without rescanning the text once per distinct escape: a long text of many
// different escapes would otherwise take minutes.
void DecodeInOnePass(std::string& s) {
    std::size_t w = 0;  // end of the decoded text
    std::size_t r = 0;  // start of the text still to read; w <= r
    for (std::size_t at = s.find(kEscape); at != std::string::npos; at = s.find(kEscape, r)) {
        std::memmove(s.data() + w, s.data() + r, at - r);  // the plain text before it
        w += at - r;
        unsigned code = 0;
        const std::size_t end = ReadEscape(s, at, code);
        const std::string decoded = EncodeBmp(code);
        if (code == '\\' || code == 'U' || code == '+') {
            const std::size_t back = w < 2 ? w : 2;
            r = end - 1 - back;
            s[end - 1] = static_cast<char>(code);
            for (std::size_t k = 0; k < back; ++k) s[r + k] = s[w - back + k];
            w -= back;
            continue;
        }
        for (const char c : decoded) s[w++] = c;
        r = end;
    }
    std::memmove(s.data() + w, s.data() + r, s.size() - r);
    s.resize(w + (s.size() - r));
}

}  // namespace

bool DecodeUnicodeEscapes(std::string& s) {
    if (s.find(kEscape) == std::string::npos) return false;
    if (s.size() <= kRoundsLimit) {
        DecodeInRounds(s);
    } else {
        DecodeInOnePass(s);
    }
    JoinSurrogates(s);
    return true;
}

void DecodeUnicodeEscapes(std::vector<TTextBlk>& table) {
    for (TTextBlk& row : table) DecodeUnicodeEscapes(row.str);
}

}  // namespace selvane
