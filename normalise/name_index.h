// Rows of a table grouped by a name, each group in table order. Built once per
// pass so that a reference finds its block's rows without scanning the whole
// table. The index holds views into the table's strings: the table must not
// change while the index is used.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace selvane {

class NameIndex {
  public:
    NameIndex() = default;

    template <class Row, class Key>
    NameIndex(const std::vector<Row>& table, Key key) {
        std::vector<std::uint32_t> groupOf(table.size());
        std::vector<std::uint32_t> counts;
        for (std::size_t i = 0; i < table.size(); ++i) {
            const std::string& name = key(table[i]);
            auto [it, added] =
                groups_.try_emplace(name, Group{static_cast<std::uint32_t>(counts.size()), 0});
            if (added) counts.push_back(0);
            groupOf[i] = it->second.first;
            ++counts[groupOf[i]];
        }
        std::vector<std::uint32_t> starts(counts.size() + 1, 0);
        for (std::size_t g = 0; g < counts.size(); ++g) starts[g + 1] = starts[g] + counts[g];
        for (auto& [name, group] : groups_) group = {starts[group.first], starts[group.first + 1]};
        rows_.resize(table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            rows_[starts[groupOf[i]]++] = static_cast<std::uint32_t>(i);
        }
    }

    // Row indices whose name is exactly `name` (case included), in table order.
    std::span<const std::uint32_t> Rows(std::string_view name) const {
        auto it = groups_.find(name);
        if (it == groups_.end()) return {};
        return {rows_.data() + it->second.first, it->second.second - it->second.first};
    }

    bool Contains(std::string_view name) const { return groups_.count(name) != 0; }

    // The first row of that name.
    bool First(std::string_view name, std::size_t& row) const {
        auto rows = Rows(name);
        if (rows.empty()) return false;
        row = rows.front();
        return true;
    }

  private:
    using Group = std::pair<std::uint32_t, std::uint32_t>;  // [begin, end) in rows_
    std::unordered_map<std::string_view, Group> groups_;
    std::vector<std::uint32_t> rows_;
};

}  // namespace selvane
