// Stepping through the difference lists, without widgets. The window keeps
// the position of each view only in its counter text ("3/7") and applies the
// update these functions return: the counter, the status panels and the pan.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compare/diff_lists.h"
#include "model/slots.h"

namespace selvane {

// "1/5" for a kind with 5 differences, "0/0" for one with none.
std::string FirstCounterText(std::size_t count);

// Status panel 0: "1:4:12.3,-6.8" from the selectors and drawing 2's buttons,
// "1: 4: 12.3, -6.8" (spaced) from drawing 1's buttons.
std::string DiffStatusText(const TDiffAry& d, bool spaced);
// Status panel 2: "X= 12.3, Y= -6.8".
std::string DiffPositionText(const TDiffAry& d);

// The text (as DiffPlainText shows it) of the first TEXT difference of the other list that lies
// within 1.0 drawing unit (strictly) of difference `index` of list `which` (1, or anything else for
// 2); empty when there is none or the index is outside.
std::string FindCounterpartText(const CompareSlots& slots, int which, long long index);

// What the window changes after a selector change or a button press. All
// false: nothing changes.
struct NavigationUpdate {
    bool setCounter = false;
    std::string counter;
    bool showDifference = false;  // the fields below are valid
    std::string status0;
    bool setStatus2 = false;  // buttons only
    std::string status2;
    std::string status3;
    TAcadPoint panPt;  // both views centre here
    std::string msg1;  // shown in drawing 1's view
    std::string msg2;  // shown in drawing 2's view
};

// A kind selector of drawing `which` changed to item `kind` (-1: none).
NavigationUpdate SelectKind(const CompareSlots& slots, int which, int kind);

// "<" (forward false) or ">" (forward true) of drawing `which`, with the
// selector at item `kind` and the counter showing `counter`. Wraps around at
// both ends; a malformed counter changes nothing.
NavigationUpdate StepDifference(const CompareSlots& slots, int which, int kind,
                                std::string_view counter, bool forward);

// Difference `position` of drawing `which`'s list (a row of the difference
// list), shown exactly as "<" and ">" show it and with its kind's counter at
// its number; nothing changes for a position outside the list.
NavigationUpdate SelectDifference(const CompareSlots& slots, int which, std::size_t position);

// The counter's two numbers; false when it is not "cur/total" with cur >= 0
// and total > 0.
bool ParseCounter(std::string_view counter, long long& current, long long& total);

}  // namespace selvane
