#include "model/growth.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>

namespace selvane {

void AdviseHugePages(void* data, std::size_t bytes, std::size_t smallest) {
    constexpr std::uintptr_t kHuge = kHugePageBytes;
    if (data == nullptr || bytes < smallest) return;
    // Only the whole huge pages inside the block.
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    if (last <= first) return;
    // A refusal only costs speed.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void PrefaultForWriting(void* begin, std::size_t bytes) {
    constexpr std::uintptr_t kPage = 4096;
    if (bytes == 0) return;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) / kPage * kPage;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(begin) + bytes;
#ifdef MADV_POPULATE_WRITE
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)first;
    (void)last;
#endif
}

void ReleasePages(void* begin, void* end) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(page - 1);
    if (last <= first) return;
    // Only advice: where the kernel refuses, the memory stays until the table is freed.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

namespace {

// Under strict overcommit (mode 2) every reserved byte counts against the
// system's commit limit, touched or not; under a limit of the process's
// address space or data (ulimit -v, -d) it counts against that limit, and a
// reserve could leave too little for the rest of the load.
bool ReservedAddressSpaceIsFree() {
    static const bool overcommits = [] {
        std::ifstream mode("/proc/sys/vm/overcommit_memory");
        int value = 0;
        return !(mode >> value) || value != 2;
    }();
    if (!overcommits) return false;
    for (const int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY) return false;
    }
    return true;
}

}  // namespace

std::size_t AddressSpaceRows(std::uint64_t fileBytes, std::size_t rowBytes) {
    // No row takes fewer than 8 bytes of a real file (two short pairs); rows
    // beyond the reserve still fit, they only cost a move.
    constexpr std::uint64_t kFileBytesPerRow = 8;
    if (fileBytes < kLargeDrawingBytes || rowBytes == 0 || !ReservedAddressSpaceIsFree()) return 0;
    const auto memory = static_cast<std::uint64_t>(::sysconf(_SC_PHYS_PAGES)) *
                        static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    const std::uint64_t rows = std::min(fileBytes / kFileBytesPerRow, memory / 8 / rowBytes);
    return static_cast<std::size_t>(rows);
}

void ReturnLargeBlocksToTheSystem() {
    static const bool done = [] {
        ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
        return true;
    }();
    (void)done;
}

void* AllocateHugePages(std::size_t bytes, std::size_t smallest) {
    void* block = std::aligned_alloc(kHugePageBytes, bytes);
    if (block == nullptr) throw std::bad_alloc();
    AdviseHugePages(block, bytes, smallest);
    return block;
}

}  // namespace selvane
