#include "text/mtext_codes.h"

#include <algorithm>
#include <cstddef>

#include "text/replace_all.h"

namespace selvane {
namespace {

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

std::string MTextPlainText(std::string_view content, std::string_view lineBreak) {
    std::vector<std::string> lines;
    SplitMTextLines(content, lines);
    std::string out;
    out.reserve(content.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += lineBreak;
        out += StripMTextCodes(lines[i]);
    }
    return out;
}

}  // namespace selvane
