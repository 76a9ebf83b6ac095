/*
 * Builds the quoted string in one pass: ASCII bytes go through a switch, while other bytes go
 * through NextUtf8 one sequence at a time, so well-formed text is copied unchanged and only bad
 * bytes are replaced.
 */
#include "app/cli/json_text.h"

#include <cstdio>

#include "text/utf8.h"

namespace selvane {

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    out.reserve(utf8.size() + 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20 || c == 0x7F) {
                        char buffer[8];
                        std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                        out += buffer;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        // Each byte of an ill-formed sequence becomes a replacement character.
        const Utf8Step step = NextUtf8(utf8, i);
        if (!step.wellFormed) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            // Moves on by a single byte, so good text right after a bad byte survives: 0xFF
            // followed by A gives U+FFFD, then A.
            ++i;
        } else {
            out.append(utf8.substr(i, step.length));
            i += step.length;
        }
    }
    out += '"';
    return out;
}

}  // namespace selvane
