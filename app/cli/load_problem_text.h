// The line selvane-diff writes to standard error for a drawing that did not
// load, in the language of its texts: the loader says which problem it met,
// this unit words it, naming the file as given.
#pragma once

#include <string>

#include "load/load_drawing.h"

namespace selvane {

// "<fileName>: <what went wrong>"; empty when the load succeeded.
std::string LoadProblemText(const std::string& fileName, const LoadResult& result);

}  // namespace selvane
