// Text content markup: \U+XXXX escapes. Strings are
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

}  // namespace selvane
