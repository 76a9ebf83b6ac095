// Drawing sets: the sheets of two folders (one per issue of a set) paired as
// a reviewer would pair them, so that each pair is compared like two files.
#pragma once

#include <string>
#include <vector>

namespace selvane {

// A revision mark at the end of a file name that two issues of one sheet
// differ by. The patterns are Perl-style regular expressions matched against
// the name without its extension, case-insensitively, and must end in "$".
struct RevisionMark {
    const char* example;
    const char* pattern;
};

// "A-101_B", "A-101-rev2", "A-101 (C)", "A-101改1": all are sheet "A-101".
inline constexpr RevisionMark kRevisionMarks[] = {
    {"_rev2, -rev.B, rev 3", R"([ _.-]*rev\.? ?[0-9a-z]{1,3}$)"},
    {"_A, -B", R"([_-][a-z]$)"},
    {"(B), （B）", R"( ?(\(|（)[0-9a-z]{1,3}(\)|）)$)"},
    {"改1, 改", R"( ?改[0-9]*$)"},
};

// The drawings (.dxf and .dwg in any case) below `folder`, as paths relative
// to it with "/" between the parts, sorted bytewise. False with the reason
// when the folder cannot be read; unreadable subfolders are skipped.
bool CollectDrawings(const std::string& folder, std::vector<std::string>& drawings,
                     std::string& error);

// A file name without its folder, its extension and a revision mark, case
// folded (ASCII): the name by which two issues of a sheet are paired.
std::string SheetKey(const std::string& relativePath);

// One sheet of the set: both drawings, or only one of them (the other empty)
// for an added or a removed sheet.
struct SheetPair {
    std::string drawing1;  // relative to the first folder; empty when added
    std::string drawing2;  // relative to the second folder; empty when removed
    // The sheet's name in reports: the newer drawing's path, else the older's.
    const std::string& Sheet() const { return drawing2.empty() ? drawing1 : drawing2; }
};

// Pairs by the same relative path, then by the same path ignoring case, then
// by SheetKey (in sorted order where several share it); what is left over is
// added or removed. Sorted by sheet name, so the same folders give the same
// list.
std::vector<SheetPair> PairDrawings(const std::vector<std::string>& drawings1,
                                    const std::vector<std::string>& drawings2);

}  // namespace selvane
