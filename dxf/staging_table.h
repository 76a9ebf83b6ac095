// Rows of one table while the reader fills it.
//
// Rows are kept in chunks that never move, so the reader can hold on to the
// row it is filling, and growing never copies what is there. At the end the
// rows move once into the model's table, which gets exactly their number:
// a table grown by copying would touch three to four times its size in fresh
// memory, and fresh pages are what a large load mostly pays for here.
// Chunks start at 1000 rows (the growth step of every table) and grow with the
// table; big ones are whole 2 MiB pages, advised for huge pages.
//
// For a large file the rows go straight into the model's table instead, which
// reserves room for more rows than the file can hold as address space only:
// its pages are taken as rows are written, nothing moves at the end, and each
// row is written once. Rows beyond the reserve go to chunks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "model/growth.h"

namespace selvane {

template <class T>
class StagingTable {
  public:
    StagingTable() = default;
    StagingTable(const StagingTable&) = delete;
    StagingTable& operator=(const StagingTable&) = delete;

    // Rows from now on go straight into `table` (its rows are dropped), which
    // reserves room for `rows` rows as address space. Nothing changes for no
    // rows, after the first Append, or when the reserve is refused.
    void WriteInPlace(std::vector<T>& table, std::size_t rows) {
        if (rows == 0 || size_ != 0 || inPlace_ != nullptr) return;
        std::vector<T> reserved;
        try {
            reserved.reserve(rows);
        } catch (const std::exception&) {
            return;
        }
        // Huge pages only past the first few megabytes: a small table would
        // otherwise take 2 MiB for its first row.
        constexpr std::size_t kSmallBytes = 2 * kHugePageBytes;
        if (rows * sizeof(T) > 2 * kSmallBytes) {
            AdviseHugePages(reinterpret_cast<char*>(reserved.data()) + kSmallBytes,
                            rows * sizeof(T) - kSmallBytes);
        }
        table.swap(reserved);
        inPlace_ = &table;
    }

    // A zeroed (default) row whose address stays valid until MoveInto.
    T& Append() {
        if (inPlace_ != nullptr && chunks_.empty() && inPlace_->size() < inPlace_->capacity()) {
            inPlaceAhead_.Before(inPlace_->data(), inPlace_->size(), inPlace_->capacity());
            ++size_;
            return inPlace_->emplace_back();
        }
        if (chunks_.empty() || chunks_.back().full()) NewChunk();
        ++size_;
        return chunks_.back().Add();
    }

    // Gives the last row back (a dropped entity).
    void DropLast() {
        if (size_ == 0) return;
        --size_;
        while (!chunks_.empty() && chunks_.back().size == 0) chunks_.pop_back();
        if (!chunks_.empty()) {
            chunks_.back().RemoveLast();
        } else {
            inPlace_->pop_back();
        }
    }

    std::size_t size() const { return size_; }
    // Whether the rows are written straight into the model's table.
    bool InPlace() const { return inPlace_ != nullptr; }

    // Replaces the contents of `table` by the rows, in order, with room for
    // `room` more rows (none by default); the staging table ends empty.
    // Room that cannot be had is left out: it is only there to spare a move.
    void MoveInto(std::vector<T>& table, std::size_t room = 0) {
        std::vector<T> fresh;
        std::vector<T>& rows = inPlace_ != nullptr ? *inPlace_ : fresh;
        AppendChunks(rows, room);
        if (&rows != &table) {
            table.swap(rows);
            EmptyTable(rows);
        }
        inPlace_ = nullptr;
        inPlaceAhead_ = {};
    }

  private:
    static constexpr std::size_t kChunkBytes = 4 * kHugePageBytes;

    // The chunks' rows join `rows` (the table written in place, or a new
    // one), which grows once, only if they and the room do not fit. Each
    // chunk is given back before the next one's pages are taken.
    void AppendChunks(std::vector<T>& rows, std::size_t room) {
        const std::size_t staged = size_ - rows.size();
        if (room > rows.max_size() - size_) room = 0;
        if (rows.capacity() - rows.size() < staged + room) {
            try {
                MoveToCapacity(rows, size_ + room);
            } catch (const std::exception&) {
                if (room == 0) throw;
                MoveToCapacity(rows, size_);
            }
        }
        for (Chunk& chunk : chunks_) {
            PrefaultForWriting(rows.data() + rows.size(), chunk.size * sizeof(T));
            rows.insert(rows.end(), std::make_move_iterator(chunk.rows),
                        std::make_move_iterator(chunk.rows + chunk.size));
            chunk.Release();
        }
        chunks_.clear();
        size_ = 0;
    }

    struct Chunk {
        T* rows = nullptr;
        std::size_t size = 0;
        std::size_t capacity = 0;
        PagesMappedAhead<T> ahead;
        bool aligned = false;  // from AllocateHugePages (else operator new)

        Chunk(std::size_t wanted) {
            const std::size_t bytes = wanted * sizeof(T);
            if (bytes >= kHugePageBytes) {
                // Whole huge pages: no 4 KiB pages at the ragged ends.
                const std::size_t rounded = WholeHugePages(bytes);
                rows = static_cast<T*>(AllocateHugePages(rounded));
                capacity = rounded / sizeof(T);
                aligned = true;
            } else {
                rows = static_cast<T*>(::operator new(bytes));
                capacity = wanted;
            }
        }
        Chunk(Chunk&& other) noexcept
            : rows(std::exchange(other.rows, nullptr)),
              size(std::exchange(other.size, 0)),
              capacity(std::exchange(other.capacity, 0)),
              ahead(std::exchange(other.ahead, {})),
              aligned(other.aligned) {}
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        Chunk& operator=(Chunk&&) = delete;
        ~Chunk() { Release(); }

        bool full() const { return size == capacity; }
        T& Add() {
            ahead.Before(rows, size, capacity);
            T* row = ::new (static_cast<void*>(rows + size)) T();
            ++size;
            return *row;
        }
        void RemoveLast() { std::destroy_at(rows + --size); }
        void Release() {
            if (rows == nullptr) return;
            std::destroy(rows, rows + size);
            if (aligned) {
                std::free(rows);
            } else {
                ::operator delete(rows);
            }
            rows = nullptr;
            size = capacity = 0;
            ahead = {};
        }
    };

    void NewChunk() {
        const std::size_t most = std::max(kTableStep, kChunkBytes / sizeof(T));
        chunks_.emplace_back(std::clamp(size_, kTableStep, most));
    }

    std::vector<Chunk> chunks_;
    std::size_t size_ = 0;
    std::vector<T>* inPlace_ = nullptr;  // the table written in place, if any
    PagesMappedAhead<T> inPlaceAhead_;
};

}  // namespace selvane
