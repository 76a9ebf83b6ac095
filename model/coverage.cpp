/*
 * Formats the counts of left-out entities as one line, largest count first.
 */
#include "model/coverage.h"

#include <algorithm>
#include <vector>

namespace selvane {

std::string NotComparedText(const NotCompared& counts) {
    // The views point into the keys of `counts`, which outlives this list.
    std::vector<std::pair<std::string_view, std::int64_t>> order;
    for (const auto& [kind, count] : counts) {
        if (count > 0) order.emplace_back(kind, count);
    }
    // Most first; the map gives equal counts in name order already.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string text;
    for (const auto& [kind, count] : order) {
        // Still empty only before the first kind, so no comma leads.
        if (!text.empty()) text += ", ";
        text.append(kind);
        text += ' ';
        text += std::to_string(count);
    }
    return text;
}

}  // namespace selvane
