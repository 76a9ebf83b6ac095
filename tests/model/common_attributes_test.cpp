#include "model/common_attributes.h"

#include <gtest/gtest.h>

#include <tuple>

namespace selvane {
namespace {

TLwpBlk Polyline() {
    TLwpBlk pl;
    pl.bname = "B";
    pl.layer = "WALLS";
    pl.ltype = "HIDDEN";
    pl.color = 3;
    pl.code60 = 1;
    pl.code67 = 1;
    pl.code210 = {0, 0, -1};
    return pl;
}

// A polyline has all six and an extrusion, like a line: each goes over, the
// extrusion only when asked.
TEST(CommonAttributes, CopiesEveryFieldBothRecordsHave) {
    const TLwpBlk pl = Polyline();
    for (const Extrusion extrusion : {Extrusion::Left, Extrusion::Copied}) {
        TAcadLineBlk line;
        line.code210 = kDefaultExtrusion;
        CopyCommonAttributes(pl, line, extrusion);
        const TAcadPoint expected =
            extrusion == Extrusion::Copied ? TAcadPoint{0, 0, -1} : kDefaultExtrusion;
        EXPECT_EQ(std::tie(line.bname, line.layer, line.ltype, line.color, line.code60, line.code67,
                           line.code210),
                  std::make_tuple("B", "WALLS", "HIDDEN", 3, 1, 1, expected));
    }
}

// What one side lacks stays as the row had it: a leader has no space (67),
// a text no linetype, a reference no block name of its own.
TEST(CommonAttributes, LeavesFieldsOneSideLacks) {
    TLeaderBlk leader;
    leader.layer = "NOTES";
    TAcadLineBlk line;
    line.code67 = 1;
    CopyCommonAttributes(leader, line);
    EXPECT_EQ(line.layer, "NOTES");
    EXPECT_EQ(line.code67, 1);

    TTextBlk text;
    CopyCommonAttributes(Polyline(), text);
    EXPECT_EQ(text.layer, "WALLS");
    EXPECT_EQ(text.code67, 1);

    TDimensionBlk dimension;
    dimension.bname = "OUTER";
    dimension.layer = "DIMS";
    TInsertBlk ref;
    ref.name = "*D1";
    CopyCommonAttributes(dimension, ref);
    EXPECT_EQ(ref.name, "*D1");
    EXPECT_EQ(ref.dimBlkName, "");
    EXPECT_EQ(ref.layer, "DIMS");
}

// Asking for the extrusion of a record without one does not compile.
template <class From>
constexpr bool kExtrusionCopies = requires(const From& from, TAcadLineBlk& line) {
    CopyCommonAttributes(from, line, Extrusion::Copied);
};
static_assert(kExtrusionCopies<TFrameBlk>);
static_assert(!kExtrusionCopies<TSolidBlk>);

}  // namespace
}  // namespace selvane
