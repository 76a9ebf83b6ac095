// The millisecond clock the loading and the comparison time themselves with;
// tests pass their own.
#pragma once

#include <cstdint>
#include <functional>

namespace selvane {

// A 32-bit millisecond counter that wraps around.
using TickSource = std::function<std::uint32_t()>;
std::uint32_t SystemTicks();

}  // namespace selvane
