// Text content markup: \U+XXXX escapes and MTEXT inline codes. Strings are
// UTF-8; "characters" below are Unicode code points unless said otherwise.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace selvane {

void DecodeUnicodeEscapes(std::vector<TTextBlk>& table);
// Decodes one string; returns true if it changed.
bool DecodeUnicodeEscapes(std::string& s);

int SplitMTextLines(std::string_view content, std::vector<std::string>& lines);
std::string StripMTextCodes(std::string_view line);

// Number of UTF-16 code units of a UTF-8 string (text width estimates).
int Utf16Length(std::string_view utf8);

}  // namespace selvane
