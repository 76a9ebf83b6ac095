// Growing and trimming the tables the reader fills.
//
// Same steps as model/table.h (at least 1000 rows, half the table for big
// ones), but a big new block of rows is advised for huge pages before the old
// rows move in: touching fresh 4 KiB pages one by one costs more than parsing
// the file on these machines.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "model/table.h"

namespace selvane {

// Asks for transparent huge pages over the 2 MiB-aligned middle of a fresh,
// untouched allocation; small blocks are left alone.
void AdviseHugePages(void* data, std::size_t bytes);

template <class T>
void MoveToCapacity(std::vector<T>& table, std::size_t capacity) {
    std::vector<T> moved;
    moved.reserve(capacity);
    AdviseHugePages(moved.data(), capacity * sizeof(T));
    moved.insert(moved.end(), std::make_move_iterator(table.begin()),
                 std::make_move_iterator(table.end()));
    table.swap(moved);
}

// Appends one zeroed (default) row and returns it.
template <class T>
T& AppendReadRow(std::vector<T>& table) {
    if (table.size() == table.capacity()) {
        std::size_t grow = table.size() / 2;
        if (grow < kTableStep) grow = kTableStep;
        MoveToCapacity(table, table.size() + grow);
    }
    return table.emplace_back();
}

// Cuts the table to exactly its rows.
template <class T>
void TrimReadTable(std::vector<T>& table) {
    if (table.capacity() == table.size()) return;
    if (table.empty()) {
        EmptyTable(table);
        return;
    }
    MoveToCapacity(table, table.size());
}

}  // namespace selvane
