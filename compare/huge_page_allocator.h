// An allocator for the big scratch arrays of the comparison. Blocks of 2 MiB
// and more are aligned to 2 MiB and offered to the kernel for transparent
// huge pages: the index is read in random order, and with 4 KiB pages nearly
// every read would also miss the address translation cache (and each fresh
// page costs a fault).
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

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
        if (bytes < kHuge) return static_cast<T*>(::operator new(bytes));
        const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
        void* p = std::aligned_alloc(kHuge, rounded);
        if (!p) throw std::bad_alloc();
        ::madvise(p, rounded, MADV_HUGEPAGE);  // a hint; failure changes nothing
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < kHuge)
            ::operator delete(p);
        else
            std::free(p);
    }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const {
        return true;
    }

  private:
    static constexpr std::size_t kHuge = std::size_t{2} << 20;
};

}  // namespace selvane
