// How many rows ModelLines keeps free when the reader hands it over.
#pragma once

#include <cstddef>
#include <functional>

#include "model/drawing_model.h"

namespace selvane {

// Asked once every other table is in the model. The passes after the reader
// append lines; a table with room for them takes them where it is instead of
// moving a million rows into new memory. A wrong answer only costs that move.
// Not asked when the lines were written in place (a large file): the address
// space they reserved is their room.
using LineRoom = std::function<std::size_t(const DrawingModel&)>;

}  // namespace selvane
