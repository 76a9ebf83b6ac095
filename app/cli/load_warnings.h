// What selvane-diff writes to stderr about a drawing that loaded only in
// part: a line for each fault, each naming the file, in the language of its
// texts.
#pragma once

#include <string>
#include <vector>

#include "load/load_drawing.h"

namespace selvane {

std::vector<std::string> LoadWarnings(const std::string& fileName, const LoadResult& result);

}  // namespace selvane
