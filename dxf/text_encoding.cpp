/*
 * Picks a file's encoding from its header values and turns raw value bytes into UTF-8. Append
 * chooses a path for each value: ASCII is copied, UTF-8 is checked and repaired, as is text whose
 * code page iconv could not open, and the rest goes through iconv. Both repairing paths write
 * U+FFFD for what does not decode and carry on behind it.
 */
#include "dxf/text_encoding.h"

#include <cerrno>
#include <cstring>

#include "dxf/probes.h"
#include "text/utf8.h"

namespace selvane {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(std::string_view s) {
    // The OR of all bytes has its top bit set if one of them does; an empty value counts as ASCII.
    unsigned char any = 0;
    for (const char c : s) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

}  // namespace

TextEncoding EncodingForDxf(const std::string& version, std::string_view dwgCodePage) {
    if (NeedsUtf8(version)) return TextEncoding::Utf8();
    return TextEncoding::Ansi(IconvNameForCodePage(dwgCodePage));
}

void AppendValidUtf8(std::string_view raw, std::string& out) {
    const auto* s = reinterpret_cast<const unsigned char*>(raw.data());
    const std::size_t n = raw.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            std::size_t j = i + 1;
            while (j < n && s[j] < 0x80) ++j;
            out.append(raw.data() + i, j - i);
            i = j;
            continue;
        }
        // The longest valid prefix of an ill-formed sequence becomes one
        // replacement character.
        const Utf8Step step = NextUtf8(raw, i);
        if (step.wellFormed) {
            out.append(raw.data() + i, step.length);
        } else {
            out += kReplacement;
        }
        i += step.length;
    }
}

TextConverter::TextConverter(const TextEncoding& encoding) : utf8_(encoding.utf8) {
    // legacy_ stays empty for UTF-8, so utf8_ has to be tested before it is used.
    if (!utf8_) legacy_.emplace("UTF-8", encoding.codePage.c_str());
}

void TextConverter::Assign(std::string_view raw, std::string& out) {
    out.clear();
    Append(raw, out);
}

void TextConverter::Append(std::string_view raw, std::string& out) {
    // Every code page we read is a superset of ASCII.
    if (IsAscii(raw)) {
        out.append(raw);
    } else if (utf8_ || !legacy_->ok()) {
        AppendValidUtf8(raw, out);
    } else {
        AppendLegacy(raw, out);
    }
}

void TextConverter::AppendLegacy(std::string_view raw, std::string& out) {
    legacy_->Reset();
    const std::size_t start = out.size();
    // One input byte gives at most three UTF-8 bytes in these code pages.
    std::size_t room = raw.size() * 3 + 16;
    out.resize(start + room);
    char* in = const_cast<char*>(raw.data());
    std::size_t inLeft = raw.size();
    char* dst = out.data() + start;
    std::size_t dstLeft = room;
    while (inLeft > 0) {
        if (legacy_->Convert(in, inLeft, dst, dstLeft) != static_cast<std::size_t>(-1)) break;
        // Read at once, because the resize below may change errno.
        const int err = errno;
        // Fewer than 4 bytes left might not hold the three-byte mark written below, so that case
        // grows the buffer too. For 10 raw bytes the room goes from 46 to 72. resize can move the
        // buffer, hence dst is rebuilt from its offset.
        if (err == E2BIG || dstLeft < 4) {
            const std::size_t used = static_cast<std::size_t>(dst - out.data());
            room += raw.size() + 16;
            out.resize(start + room);
            dst = out.data() + used;
            dstLeft = out.size() - used;
            // A full buffer is no input error: in and inLeft already stand at the first
            // unconverted byte, and the next call resumes there.
            if (err == E2BIG) continue;
        }
        // An undecodable or cut-off sequence: mark it and go on after its
        // first byte.
        std::memcpy(dst, kReplacement, 3);
        dst += 3;
        dstLeft -= 3;
        ++in;
        --inLeft;
        legacy_->Reset();
    }
    // Cuts off the room that was reserved but not written.
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

}  // namespace selvane
