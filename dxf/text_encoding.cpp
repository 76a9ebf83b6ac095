#include "dxf/text_encoding.h"

#include <cerrno>
#include <cstring>

#include "dxf/probes.h"

namespace selvane {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(std::string_view s) {
    unsigned char any = 0;
    for (const char c : s) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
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
        // Length and the allowed range of the second byte (no overlong
        // forms, no surrogates, nothing above U+10FFFF).
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        if (len == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        // The longest valid prefix becomes one replacement character.
        std::size_t good = 1;
        if (i + 1 < n && s[i + 1] >= lo && s[i + 1] <= hi) {
            good = 2;
            while (good < len && i + good < n && IsContinuation(s[i + good])) ++good;
        }
        if (good == len) {
            out.append(raw.data() + i, len);
        } else {
            out += kReplacement;
        }
        i += good;
    }
}

TextConverter::TextConverter(const TextEncoding& encoding) : utf8_(encoding.utf8) {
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
        const int err = errno;
        if (err == E2BIG || dstLeft < 4) {
            const std::size_t used = static_cast<std::size_t>(dst - out.data());
            room += raw.size() + 16;
            out.resize(start + room);
            dst = out.data() + used;
            dstLeft = out.size() - used;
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
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

}  // namespace selvane
