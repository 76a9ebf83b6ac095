/*
 * Turns selector changes, button presses and picked rows into updates for the compare window,
 * reading the two difference lists and keeping no state between calls. StepDifference recovers its
 * place from the counter text, while SelectDifference computes it from a list position; both end
 * in ShowNumbered, which writes the new counter and has Describe fill in the texts. SelectKind
 * goes straight to Describe with the kind's first difference. The differences of one kind must
 * stand together in the list, because a position is the kind's base plus a number.
 */
#include "compare/navigation.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>

#include "compare/match_rules.h"

namespace selvane {
namespace {

const std::vector<TDiffAry>& ListOf(const CompareSlots& slots, int which) {
    return which == 1 ? slots.Drawing1Diffs : slots.Drawing2Diffs;
}

// A whole number as the toolkit reads it: optional leading blanks and sign,
// digits, nothing after; -1 for anything else (also out of 32-bit range).
long long ReadInt(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The sign is already consumed, and from_chars would accept a minus of its own, so without
    // this digit test "--5" would read as 5.
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front()))) return -1;
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || value > INT_MAX) return -1;
    return negative ? -value : value;
}

// The caller must have checked `position` against the list, as it is used here unchecked. The
// drawing's own text goes to its own view and the counterpart's to the other, where it is empty if
// no counterpart is found.
void Describe(const CompareSlots& slots, int which, std::size_t position, bool spaced,
              NavigationUpdate& u) {
    const TDiffAry& d = ListOf(slots, which)[position];
    u.showDifference = true;
    u.status0 = DiffStatusText(d, spaced);
    u.status3 = DiffPlainText(d);
    u.panPt = d.pt;
    const long long at = static_cast<long long>(position);
    if (which == 1) {
        u.msg1 = DiffPlainText(d);
        u.msg2 = FindCounterpartText(slots, 1, at);
    } else {
        u.msg1 = FindCounterpartText(slots, 2, at);
        u.msg2 = DiffPlainText(d);
    }
}

// The counter "cur/total" of a kind starting at `base` in the list, and its
// difference cur shown as the "<" and ">" buttons show it.
NavigationUpdate ShowNumbered(const CompareSlots& slots, int which, long long base, long long cur,
                              long long total) {
    NavigationUpdate u;
    const std::vector<TDiffAry>& list = ListOf(slots, which);
    u.setCounter = true;
    u.counter = std::to_string(cur) + "/" + std::to_string(total);
    // Counter numbers start at 1 and list positions at 0: with base 4, number 3 is position 6.
    const long long b = base + cur - 1;
    // The total may come from counter text that no longer fits the list; the counter is then still
    // updated, but no difference is shown.
    if (b < 0 || b >= static_cast<long long>(list.size())) return u;
    // Drawing 1's buttons space their description out; drawing 2's do not.
    Describe(slots, which, static_cast<std::size_t>(b), which == 1, u);
    u.setStatus2 = true;
    u.status2 = DiffPositionText(list[static_cast<std::size_t>(b)]);
    return u;
}

}  // namespace

std::string FirstCounterText(std::size_t count) {
    return count == 0 ? "0/0" : "1/" + std::to_string(count);
}

std::string DiffStatusText(const TDiffAry& d, bool spaced) {
    char point[96];
    // snprintf cuts the text to the buffer, so a huge coordinate is shortened instead of
    // overrunning it.
    std::snprintf(point, sizeof point, spaced ? "%.1Lf, %.1Lf" : "%.1Lf,%.1Lf", d.pt.x, d.pt.y);
    const char* sep = spaced ? ": " : ":";
    return std::to_string(d.typ) + sep + std::to_string(d.idx) + sep + point;
}

std::string DiffPositionText(const TDiffAry& d) {
    char text[112];
    std::snprintf(text, sizeof text, "X= %.1Lf, Y= %.1Lf", d.pt.x, d.pt.y);
    return text;
}

std::string FindCounterpartText(const CompareSlots& slots, int which, long long index) {
    const std::vector<TDiffAry>& own = which == 1 ? slots.Drawing1Diffs : slots.Drawing2Diffs;
    const std::vector<TDiffAry>& other = which == 1 ? slots.Drawing2Diffs : slots.Drawing1Diffs;
    if (own.empty() || other.empty()) return {};
    if (index < 0 || index >= static_cast<long long>(own.size())) return {};
    const TAcadPoint& p = own[static_cast<std::size_t>(index)].pt;
    // Only the other row has to be a text. The kind of the own row is not tested, so a line
    // difference can also bring up a text near its point.
    for (const TDiffAry& row : other)
        if (row.typ == kTextKind && SamePoint2D(p, row.pt, 1.0)) return DiffPlainText(row);
    return {};
}

bool ParseCounter(std::string_view counter, long long& current, long long& total) {
    const std::size_t slash = counter.find('/');
    if (slash == std::string_view::npos || slash == 0) return false;
    // Both outputs are overwritten even when the result is false. "0/0" fails on its total, so the
    // buttons do nothing for an empty kind, whereas "0/5" passes and steps forward to 1 or back to
    // 5.
    current = ReadInt(counter.substr(0, slash));
    total = ReadInt(counter.substr(slash + 1));
    return current >= 0 && total > 0;
}

NavigationUpdate SelectKind(const CompareSlots& slots, int which, int kind) {
    NavigationUpdate u;
    if (which != 1) which = 2;
    if (kind < 0 || kind > 3) return u;
    const KindCounts counts = CountKinds(ListOf(slots, which));
    u.setCounter = true;
    u.counter = FirstCounterText(counts.count[kind]);
    // An empty kind changes the counter to "0/0" and leaves showDifference false, so the panels
    // and the pan stay as they were.
    if (counts.count[kind] == 0) return u;
    Describe(slots, which, counts.Base(kind), false, u);
    return u;
}

NavigationUpdate StepDifference(const CompareSlots& slots, int which, int kind,
                                std::string_view counter, bool forward) {
    NavigationUpdate u;
    if (which != 1) which = 2;
    const std::vector<TDiffAry>& list = ListOf(slots, which);
    if (list.empty() || kind > 3) return u;
    const KindCounts counts = CountKinds(list);
    // With no kind selected (-1) the numbering starts at the top of the list, as it does for kind
    // 0.
    const long long base = kind >= 1 ? static_cast<long long>(counts.Base(kind)) : 0;
    long long cur = 0, total = 0;
    if (!ParseCounter(counter, cur, total)) return u;
    if (forward)
        cur = cur < total ? cur + 1 : 1;
    else
        cur = cur < 2 ? total : cur - 1;
    return ShowNumbered(slots, which, base, cur, total);
}

NavigationUpdate SelectDifference(const CompareSlots& slots, int which, std::size_t position) {
    if (which != 1) which = 2;
    const std::vector<TDiffAry>& list = ListOf(slots, which);
    if (position >= list.size()) return {};
    const int kind = list[position].typ;
    if (kind < 0 || kind > 3) return {};
    const KindCounts counts = CountKinds(list);
    const long long base = static_cast<long long>(counts.Base(kind));
    // Inverse of the sum in ShowNumbered: position 6 with base 4 gives number 3, so a later "<" or
    // ">" continues from this row.
    const long long cur = static_cast<long long>(position) - base + 1;
    return ShowNumbered(slots, which, base, cur, static_cast<long long>(counts.count[kind]));
}

}  // namespace selvane
