#include "dxf/text_decode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace selvane {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Byte length of the character starting at s[i]. A byte that does not start a
// well-formed sequence counts as a character of its own, so stray bytes in a
// badly encoded file are kept and never swallow their neighbours.
std::size_t CharLength(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
    }
    if (i + n > s.size()) return 1;
    for (std::size_t k = 1; k < n; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
    }
    return n;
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

// Replaces every occurrence of `from` (non-empty), left to right, without
// looking again at replaced text. Starts at `start`.
bool ReplaceAll(std::string& s, std::string_view from, std::string_view to, std::size_t start = 0) {
    std::size_t pos = s.find(from, start);
    if (pos == std::string::npos) return false;
    std::string out;
    out.reserve(s.size());
    out.append(s, 0, pos);
    std::size_t done = pos;
    while (pos != std::string::npos) {
        out.append(s, done, pos - done);
        out.append(to);
        done = pos + from.size();
        pos = s.find(from, done);
    }
    out.append(s, done, std::string::npos);
    s.swap(out);
    return true;
}

bool IsBlank(unsigned char c) {
    return c <= 0x20;
}

std::string_view Trimmed(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && IsBlank(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Letters of the inline codes that run up to a semicolon (\fArial;, \H2.5x;,
// \pxqc; ...).
bool TakesArgument(char c) {
    switch (c) {
        case 'A':
        case 'C':
        case 'F':
        case 'H':
        case 'Q':
        case 'T':
        case 'W':
        case 'a':
        case 'c':
        case 'f':
        case 'h':
        case 'p':
        case 'q':
        case 't':
        case 'w':
            return true;
        default:
            return false;
    }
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
        const std::size_t len = CharLength(s, end);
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

int SplitMTextLines(std::string_view content, std::vector<std::string>& lines) {
    lines.clear();
    std::string s(content);
    ReplaceAll(s, "^J", "\r");
    ReplaceAll(s, "\\P", "\r");
    // \p is not a break: it opens a paragraph-format code (\pxqc; ...) that
    // StripMTextCodes removes.
    std::size_t from = 0;
    for (;;) {
        const std::size_t cr = s.find('\r', from);
        if (cr == std::string::npos) {
            lines.emplace_back(s, from);
            break;
        }
        lines.emplace_back(s, from, cr - from);
        from = cr + 1;
    }
    if (Trimmed(lines.back()).empty()) lines.pop_back();
    std::erase_if(lines, [](const std::string& line) { return Trimmed(line) == "}"; });
    return static_cast<int>(lines.size());
}

std::string StripMTextCodes(std::string_view line) {
    // Grouping braces go, except an escaped one and one that opens the line.
    std::string s;
    s.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if ((c == '{' || c == '}') && i > 0 && line[i - 1] != '\\') continue;
        s.push_back(c);
    }

    ReplaceAll(s, "\\{", "{");
    ReplaceAll(s, "\\}", "}");
    for (std::string_view code : {"\\O", "\\o", "\\L", "\\l", "\\~", "\\S", "\\s", "^ ", "^I"}) {
        ReplaceAll(s, code, "");
    }

    // Codes with an argument run to their semicolon; one without a semicolon
    // takes the rest of the line with it.
    std::string out;
    out.reserve(s.size());
    bool skipping = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (!skipping && c == '\\' && i + 1 < s.size() && TakesArgument(s[i + 1])) {
            skipping = true;
        }
        if (!skipping) {
            out.push_back(c);
        } else if (c == ';') {
            skipping = false;
        }
    }

    ReplaceAll(out, "\\\\", "\\");
    std::erase(out, '{');
    return out;
}

int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = CharLength(utf8, i);
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

}  // namespace selvane
