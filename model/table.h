// Growth and trimming of the row tables.
//
// Tables grow while a producer appends and are cut to their exact row count
// when the producer ends. Growth happens in steps of at least 1000 rows; for
// big tables the step grows with the table (half its size), because a fixed
// step makes appending a million rows quadratic in copying.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace selvane {

inline constexpr std::size_t kTableStep = 1000;

// Makes room for at least `extra` more rows without reallocating on each one.
template <class T>
void ReserveRows(std::vector<T>& table, std::size_t extra = kTableStep) {
    const std::size_t need = table.size() + extra;
    if (table.capacity() >= need) return;
    std::size_t grow = table.size() / 2;
    if (grow < kTableStep) grow = kTableStep;
    if (grow < extra) grow = extra;
    table.reserve(table.size() + grow);
}

// Appends one zeroed (default) row and returns it.
template <class T>
T& AppendRow(std::vector<T>& table) {
    if (table.size() == table.capacity()) ReserveRows(table, 1);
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

// Cuts the table to exactly its rows (no spare capacity).
template <class T>
void TrimTable(std::vector<T>& table) {
    if (table.capacity() != table.size()) table.shrink_to_fit();
}

// Empties the table and gives its memory back.
template <class T>
void EmptyTable(std::vector<T>& table) {
    std::vector<T>().swap(table);
}

}  // namespace selvane
