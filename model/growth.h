// Growth and trimming of the row tables, and the huge-page advice for their
// memory.
//
// Tables grow while a producer appends and are cut to their exact row count
// when the producer ends. Growth happens in steps of at least 1000 rows; for
// big tables the step grows with the table (half its size), because a fixed
// step makes appending a million rows quadratic in copying.
//
// The tables of a large load ask for their new memory with huge-page advice
// (Pages::Huge): touching fresh 4 KiB pages one by one costs more than parsing
// the file on these machines, and a table of a million rows spans hundreds of
// thousands of them. The advice must come before the rows move in, while no
// page of the block is touched yet. Small working tables skip it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace selvane {

inline constexpr std::size_t kTableStep = 1000;
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// From this file size on, a drawing's tables are tens of megabytes each.
inline constexpr std::uint64_t kLargeDrawingBytes = std::uint64_t{16} << 20;

// Whether a table's new memory is advised for huge pages.
enum class Pages { Plain, Huge };

// Asks for transparent huge pages over the whole huge pages inside a fresh,
// untouched block; blocks smaller than `smallest` bytes are left alone. Only
// advice: where the kernel cannot follow it nothing changes.
void AdviseHugePages(void* data, std::size_t bytes, std::size_t smallest = 2 * kHugePageBytes);

// Maps the pages of [begin, begin + bytes) in one call instead of one fault
// per 4 KiB page: on these virtual machines each fault costs far more than
// its share of the call. Where the kernel cannot, the pages fault in as usual.
void PrefaultForWriting(void* begin, std::size_t bytes);

// Maps the pages of a block of rows a batch (256 KiB) at a time, just ahead
// of the rows being written: one call per batch instead of a fault per page,
// and the block's unused tail stays unmapped.
template <class T>
class PagesMappedAhead {
  public:
    // Before row `size` of the block of `capacity` rows at `rows` is written.
    void Before(T* rows, std::size_t size, std::size_t capacity) {
        if (size < mapped_) return;
        const std::size_t more = std::min(capacity - size, kBatchRows);
        PrefaultForWriting(rows + size, more * sizeof(T));
        mapped_ = size + more;
    }

  private:
    static constexpr std::size_t kBatchRows = std::max<std::size_t>(1, (256 << 10) / sizeof(T));
    std::size_t mapped_ = 0;  // rows whose pages are mapped
};

// Hands the whole pages inside [begin, end) back to the kernel; their bytes
// read as zero afterwards. For memory a table still owns but no longer uses.
void ReleasePages(void* begin, void* end);

// Makes every block of 1 MiB or more come from, and go back to, the system
// on its own. The C library otherwise raises that limit to the largest block
// freed so far, and after the first load the tables of the next one are
// carved from its heap, which keeps them after they are freed: a second
// drawing then costs far more memory than the first. Called once per process
// before the load of a large drawing; later calls change nothing.
void ReturnLargeBlocksToTheSystem();

// `bytes` rounded up to whole huge pages.
constexpr std::size_t WholeHugePages(std::size_t bytes) {
    return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

// A block of `bytes` (whole huge pages) aligned to a huge page and advised as
// AdviseHugePages does; std::free gives it back. Throws std::bad_alloc.
void* AllocateHugePages(std::size_t bytes, std::size_t smallest = 2 * kHugePageBytes);

// Gives the empty `rows` room for exactly `capacity` rows, advised for huge
// pages before any row moves in.
template <class T>
void ReserveAdvised(std::vector<T>& rows, std::size_t capacity) {
    rows.reserve(capacity);
    AdviseHugePages(rows.data(), capacity * sizeof(T));
}

// Moves the rows into new memory of exactly `capacity` rows, advised for huge
// pages.
template <class T>
void MoveToCapacity(std::vector<T>& table, std::size_t capacity) {
    std::vector<T> moved;
    ReserveAdvised(moved, capacity);
    moved.insert(moved.end(), std::make_move_iterator(table.begin()),
                 std::make_move_iterator(table.end()));
    table.swap(moved);
}

// Grows the table to exactly `capacity` rows.
template <class T>
void GrowTo(std::vector<T>& table, std::size_t capacity, Pages pages) {
    if (pages == Pages::Huge) {
        MoveToCapacity(table, capacity);
    } else {
        table.reserve(capacity);
    }
}

// Makes room for at least `extra` more rows without reallocating on each one.
template <class T>
void ReserveRows(std::vector<T>& table, std::size_t extra = kTableStep,
                 Pages pages = Pages::Plain) {
    const std::size_t need = table.size() + extra;
    if (table.capacity() >= need) return;
    const std::size_t grow = std::max({table.size() / 2, kTableStep, extra});
    GrowTo(table, table.size() + grow, pages);
}

// Makes room for exactly `extra` more rows, for a producer that counted them
// first (the normalisation passes, which fill the big tables).
template <class T>
void ReserveExactly(std::vector<T>& table, std::size_t extra) {
    const std::size_t need = table.size() + extra;
    if (extra == 0 || table.capacity() >= need) return;
    GrowTo(table, need, Pages::Huge);
}

// Appends one zeroed (default) row and returns it.
template <class T>
T& AppendRow(std::vector<T>& table, Pages pages = Pages::Plain) {
    if (table.size() == table.capacity()) ReserveRows(table, 1, pages);
    return table.emplace_back();
}

template <class T>
void AppendRow(std::vector<T>& table, T&& row) {
    if (table.size() == table.capacity()) ReserveRows(table, 1);
    table.push_back(std::move(row));
}

template <class T>
void AppendRow(std::vector<T>& table, const T& row) {
    if (table.size() == table.capacity()) ReserveRows(table, 1);
    table.push_back(row);
}

// Empties the table and gives its memory back.
template <class T>
void EmptyTable(std::vector<T>& table) {
    std::vector<T>().swap(table);
}

// Moves the compact row (Row) of every record of `records` into `rows`, which
// gets exactly that many rows, and empties `records`. The records are taken
// from the back, and the memory of those taken is handed back as it goes, so
// that the two tables together hold hardly more than `records` did: a copy
// would hold both in full for a moment. The rows are appended as they come
// (last first, touching only the pages they fill) and put in order at the end.
template <class Row, class Record>
void MoveRowParts(std::vector<Record>& records, std::vector<Row>& rows) {
    static_assert(std::is_constructible_v<Row, Record&&>);
    EmptyTable(rows);
    ReserveAdvised(rows, records.size());
    const auto base = reinterpret_cast<std::uintptr_t>(records.data());
    // Everything from here to the end of the records' memory is given back.
    // Whole huge pages at a time, each once: a page cut in two costs the
    // kernel a split, and advice over pages already given back is walked
    // again for nothing.
    // Rows never written were never mapped.
    std::uintptr_t givenBack = std::min(base + records.capacity() * sizeof(Record),
                                        WholeHugePages(base + records.size() * sizeof(Record)));
    // No more of the rows' pages are mapped ahead than a batch, so the
    // records' pages go back before the rows' arrive.
    PagesMappedAhead<Row> ahead;
    while (!records.empty()) {
        ahead.Before(rows.data(), rows.size(), rows.capacity());
        rows.emplace_back(std::move(records.back()));
        records.pop_back();
        const std::uintptr_t inUse = base + records.size() * sizeof(Record);
        const std::uintptr_t free = (inUse + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
        if (givenBack >= free + kHugePageBytes) {
            ReleasePages(reinterpret_cast<void*>(free), reinterpret_cast<void*>(givenBack));
            givenBack = free;
        }
    }
    std::reverse(rows.begin(), rows.end());
    EmptyTable(records);
}

// Rows of `rowBytes` bytes that a table may reserve as address space for the
// entities of a file of `fileBytes` bytes: more than such a file can hold,
// within an eighth of the memory. Zero where reserved address space is
// charged as memory (strict overcommit), or the file is small enough for
// moving its rows to cost little.
std::size_t AddressSpaceRows(std::uint64_t fileBytes, std::size_t rowBytes);

// Whether the spare rows of a table are too many to cut by moving it: they
// span more memory than its rows and several huge pages. Such spare rows are
// address space the table reserved, untouched save a page at the edge.
template <class T>
bool SpareIsAddressSpace(const std::vector<T>& table) {
    const std::size_t spare = (table.capacity() - table.size()) * sizeof(T);
    return spare >= 2 * kHugePageBytes && spare > table.size() * sizeof(T);
}

// Cuts the table to exactly its rows (no spare capacity). Spare rows that
// are address space stay reserved, with their pages handed back: moving the
// rows would touch them all again for nothing.
template <class T>
void TrimTable(std::vector<T>& table, Pages pages = Pages::Plain) {
    if (table.capacity() == table.size()) return;
    if (SpareIsAddressSpace(table)) {
        ReleasePages(table.data() + table.size(), table.data() + table.capacity());
        return;
    }
    if (pages == Pages::Plain) {
        table.shrink_to_fit();
    } else if (table.empty()) {
        EmptyTable(table);
    } else {
        MoveToCapacity(table, table.size());
    }
}

}  // namespace selvane
