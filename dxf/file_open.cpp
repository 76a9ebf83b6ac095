#include "dxf/file_open.h"

#include <fcntl.h>

#include <atomic>

namespace selvane {
namespace {

int SystemOpen(const char* path, int flags) {
    return ::open(path, flags);
}

// Loads may run on worker threads while a test swaps the function.
std::atomic<OpenFunction> current{&SystemOpen};

}  // namespace

int OpenForReading(const char* path, int flags) {
    return current.load(std::memory_order_acquire)(path, flags);
}

ScopedOpenFunction::ScopedOpenFunction(OpenFunction open)
    : previous_(current.exchange(open, std::memory_order_acq_rel)) {}

ScopedOpenFunction::~ScopedOpenFunction() {
    current.store(previous_, std::memory_order_release);
}

}  // namespace selvane
