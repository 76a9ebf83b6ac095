// The text encoding of a DXF file and the conversion of its text values to
// UTF-8. Files before AC1021 are written in a Windows code page, later ones in
// UTF-8; only values that become strings are ever converted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/iconv_converter.h"

namespace selvane {

// UTF-8, or a legacy code page as iconv names it ("CP932", "CP1252" ...).
struct TextEncoding {
    bool utf8 = true;
    std::string codePage = "CP932";
    static TextEncoding Utf8() { return {}; }
    static TextEncoding Ansi(std::string cp) { return {false, std::move(cp)}; }
};

// Encoding for a file of the given $ACADVER and $DWGCODEPAGE (as the probes
// report them): UTF-8 from AC1021 on, otherwise the code page the header
// names (CP932 when it names none iconv knows).
TextEncoding EncodingForDxf(const std::string& version, std::string_view dwgCodePage);

// Converts raw value bytes to UTF-8. Bytes that do not decode become U+FFFD,
// so a damaged value never loses the rest of the file.
class TextConverter {
  public:
    explicit TextConverter(const TextEncoding& encoding);
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // False when the code page is unknown to iconv.
    bool ok() const { return utf8_ || legacy_->ok(); }

    void Assign(std::string_view raw, std::string& out);
    void Append(std::string_view raw, std::string& out);
    std::string Convert(std::string_view raw) {
        std::string s;
        Assign(raw, s);
        return s;
    }

  private:
    void AppendLegacy(std::string_view raw, std::string& out);

    bool utf8_;
    std::optional<IconvConverter> legacy_;  // for a legacy code page only
};

// Appends raw to out, replacing every ill-formed UTF-8 sequence by U+FFFD.
void AppendValidUtf8(std::string_view raw, std::string& out);

}  // namespace selvane
