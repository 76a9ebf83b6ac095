// An allocator for the big scratch arrays of the comparison. Blocks of 2 MiB
// and more are aligned to 2 MiB and offered to the kernel for transparent
// huge pages: the index is read in random order, and with 4 KiB pages nearly
// every read would also miss the address translation cache (and each fresh
// page costs a fault).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#include "model/growth.h"

namespace selvane {

template <class T>
class HugePageAllocator {
  public:
    using value_type = T;
    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePageBytes) return static_cast<T*>(::operator new(bytes));
        // Every block is advised, even a single huge page.
        return static_cast<T*>(AllocateHugePages(WholeHugePages(bytes), kHugePageBytes));
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < kHugePageBytes)
            ::operator delete(p);
        else
            std::free(p);
    }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const {
        return true;
    }
};

}  // namespace selvane
