// Loading one drawing into a slot without a window: the converter decisions,
// the encoding, the arc preparation and the failures.
#include "load/load_drawing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "normalise/blocks.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;

class TempDir {
  public:
    TempDir() {
        path_ =
            fs::temp_directory_path() /
            ("selvane-load-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path p = path_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// A DXF of one version whose LAYER table has "OFF" switched off, and the
// given entities.
std::string Dxf(const std::string& version, const std::string& entities,
                const std::string& header = "") {
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + version + "\n" + header +
           "0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n"
           "0\nLAYER\n2\n0\n62\n7\n0\nLAYER\n2\nOFF\n62\n-7\n0\nENDTAB\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           entities + "0\nENDSEC\n0\nEOF\n";
}

std::string ArcEntity(const std::string& layer, double st, double ed, double radius = 5,
                      const std::string& extra = "") {
    return "0\nARC\n8\n" + layer + "\n" + extra + "10\n0\n20\n0\n40\n" + std::to_string(radius) +
           "\n50\n" + std::to_string(st) + "\n51\n" + std::to_string(ed) + "\n";
}

std::string LineEntity(double x1, double y1, double x2, double y2) {
    return "0\nLINE\n8\n0\n10\n" + std::to_string(x1) + "\n20\n" + std::to_string(y1) + "\n11\n" +
           std::to_string(x2) + "\n21\n" + std::to_string(y2) + "\n";
}

std::string TextEntity(const std::string& content) {
    return "0\nTEXT\n8\n0\n10\n1\n20\n2\n40\n2.5\n1\n" + content + "\n";
}

TEST(LoadDrawing, RaisesEndAngleOnlyOfArcsTheModelRendererDraws) {
    TempDir dir;
    const std::string file = dir.Write(
        "arcs.dxf", Dxf("AC1015", ArcEntity("0", 350, 10) + ArcEntity("OFF", 350, 10) +
                                      ArcEntity("0", 350, 10, 5, "67\n1\n") +
                                      ArcEntity("0", 350, 10, 5, "60\n1\n") +
                                      ArcEntity("0", 10, 350) + LineEntity(0, 0, 10, 10)));
    DrawingSlot slot;
    const LoadResult r = LoadDrawing(file, slot);
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    ASSERT_EQ(slot.Arcs.size(), 5u);
    EXPECT_EQ(slot.Arcs[0].ed, 370);  // drawn: raised
    EXPECT_EQ(slot.Arcs[1].ed, 10);   // layer switched off: not drawn
    EXPECT_EQ(slot.Arcs[2].ed, 10);   // paper space: not drawn
    EXPECT_EQ(slot.Arcs[3].ed, 10);   // hidden (60): not drawn
    EXPECT_EQ(slot.Arcs[4].ed, 350);  // st <= ed already
    EXPECT_EQ(r.version, "AC1015");
    EXPECT_EQ(slot.version, "AC1015");
    EXPECT_EQ(slot.fileName, file);
    EXPECT_EQ(slot.Extents.max.x, 10);
    EXPECT_GE(slot.Layers.size(), 2u);
}

// The slot keeps the drawing's $LUPREC, which the window's list shows
// coordinates with; a drawing loaded into it again without one forgets it.
TEST(LoadDrawing, SlotKeepsTheDrawingsLinearPrecision) {
    TempDir dir;
    DrawingSlot slot;
    const std::string four =
        dir.Write("four.dxf", Dxf("AC1015", LineEntity(0, 0, 1, 1), "9\n$LUPREC\n70\n4\n"));
    ASSERT_EQ(LoadDrawing(four, slot).status, LoadStatus::Ok);
    EXPECT_EQ(slot.linearPrecision, 4);
    const std::string none = dir.Write("none.dxf", Dxf("AC1015", LineEntity(0, 0, 1, 1)));
    ASSERT_EQ(LoadDrawing(none, slot).status, LoadStatus::Ok);
    EXPECT_EQ(slot.linearPrecision, -1);
}

// Found by fuzzing: an extruded arc whose start lies more than a turn past its
// end (start 720, end 10) is drawn as its closing chord; the line count made
// before the tables grow went below zero and the whole load failed.
TEST(LoadDrawing, ExtrudedArcStartingTurnsPastItsEndBecomesOneChord) {
    TempDir dir;
    const std::string mirrored = "210\n0\n220\n0\n230\n-1\n";
    const std::string file =
        dir.Write("arcs.dxf", Dxf("AC1015", ArcEntity("0", 720, 10, 5, mirrored) +
                                                ArcEntity("0", 1e6, -1e6, 5, mirrored) +
                                                LineEntity(0, 0, 10, 10)));
    DrawingSlot slot;
    const LoadResult r = LoadDrawing(file, slot);
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    // Both arcs are retired in favour of their chords, after the drawing's line.
    ASSERT_EQ(slot.Arcs.size(), 2u);
    EXPECT_EQ(slot.Arcs[0].code67, -1);
    EXPECT_EQ(slot.Arcs[1].code67, -1);
    ASSERT_EQ(slot.Lines.size(), 3u);
    // The chord from 720 degrees to 10 degrees, mirrored into the world: x -> -x.
    const TLineRow& chord = slot.Lines[1];
    EXPECT_NEAR(static_cast<double>(chord.st.x), -5, 1e-9);
    EXPECT_NEAR(static_cast<double>(chord.st.y), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(chord.ed.x), -5 * std::cos(10 * M_PI / 180), 1e-9);
    EXPECT_NEAR(static_cast<double>(chord.ed.y), 5 * std::sin(10 * M_PI / 180), 1e-9);
}

TEST(LoadDrawing, EmptyViewDrawsNothingSoNoArcIsPrepared) {
    TempDir dir;
    // A zero-radius arc is the whole drawing: its extents have no size.
    const std::string file = dir.Write("dot.dxf", Dxf("AC1015", ArcEntity("0", 350, 10, 0)));
    DrawingSlot slot;
    ASSERT_EQ(LoadDrawing(file, slot).status, LoadStatus::Ok);
    ASSERT_EQ(slot.Arcs.size(), 1u);
    EXPECT_EQ(slot.Arcs[0].ed, 10);

    DrawingModel model;
    model.ModelArcs.resize(1);
    model.ModelArcs[0].st = 350;
    model.ModelArcs[0].ed = 10;
    PrepareArcsForComparison(model, 10, 10, 0);  // a zero display scale draws nothing
    EXPECT_EQ(model.ModelArcs[0].ed, 10);
    PrepareArcsForComparison(model, 10, 0, 0.98);
    EXPECT_EQ(model.ModelArcs[0].ed, 370);
}

TEST(LoadDrawing, MarksAreClearedAndTheModelIsEmptied) {
    DrawingModel model;
    model.ModelLines.resize(3);
    model.ModelLines[1].checked = true;
    model.ModelTexts.resize(1);
    model.ModelTexts[0].checked = true;
    model.LayerTable.resize(2);
    model.ModelExtents.max = {5, 6, 0};
    DrawingSlot slot;
    slot.Circles.resize(4);  // a previous drawing's circles go
    MoveIntoSlot(model, slot);
    EXPECT_EQ(slot.Lines.size(), 3u);
    EXPECT_FALSE(slot.Lines[1].checked);
    EXPECT_FALSE(slot.Texts[0].checked);
    EXPECT_TRUE(slot.Circles.empty());
    EXPECT_TRUE(model.ModelLines.empty());
    EXPECT_TRUE(model.ModelTexts.empty());
    EXPECT_EQ(slot.Layers.size(), 2u);
    EXPECT_EQ(slot.Extents.max.y, 6);
}

TEST(LoadDrawing, EncodingFollowsTheVersion) {
    TempDir dir;
    // "図面" in CP932, read as the header's code page before AC1021 ...
    const std::string sjis = "\x90\x7D\x96\xCA";
    const std::string old =
        dir.Write("old.dxf", Dxf("AC1018", TextEntity(sjis), "9\n$DWGCODEPAGE\n3\nANSI_932\n"));
    DrawingSlot slot;
    ASSERT_EQ(LoadDrawing(old, slot).status, LoadStatus::Ok);
    ASSERT_EQ(slot.Texts.size(), 1u);
    EXPECT_EQ(slot.Texts[0].str, "図面");
    // ... and as UTF-8 from AC1021 on.
    const std::string utf8 = dir.Write("new.dxf", Dxf("AC1021", TextEntity("図面")));
    ASSERT_EQ(LoadDrawing(utf8, slot).status, LoadStatus::Ok);
    ASSERT_EQ(slot.Texts.size(), 1u);
    EXPECT_EQ(slot.Texts[0].str, "図面");
}

TEST(LoadDrawing, HeadsThatNeedTheConverter) {
    struct Case {
        const char* name;
        const char* head;
        bool needs;
    };
    const Case cases[] = {
        {"DwgData", "AC1032", true},           {"BinaryDxf", "AutoCA", true},
        {"PaddedGroupCode", "  0\nSE", false}, {"ShortFile", "", false},
        {"AC1Prefix5Chars", "AC103", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HeadNeedsConverter(c.head), c.needs) << c.name;
}

TEST(LoadDrawing, FilesThatCannotBeReadAsTheyAre) {
    TempDir dir;
    const std::string dwg = dir.Write("plan.DWG", std::string("AC1032\0\0\0\0", 10));
    const std::string dwgAsDxf = dir.Write("plan.dxf", std::string("AC1027\0\0\0\0", 10));
    const std::string binary =
        dir.Write("bin.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "junk");
    const std::string text = dir.Write("other.txt", Dxf("AC1015", LineEntity(0, 0, 1, 1)));
    const std::string picture = dir.Write(
        "picture.dxf", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10", 24));
    std::string noise(4096, '\0');
    unsigned seed = 12345;
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    const std::string random = dir.Write("random.dxf", noise);
    const std::string fifo = dir.Path("pipe.dxf");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string file;
        LoadStatus status;
        LoadProblem problem;  // what the front ends word
        ReadEnd read;         // how the reader's read ended (Complete: it did not run)
    };
    const Case cases[] = {
        {"Missing", dir.Path("nothing.dxf"), LoadStatus::Missing, LoadProblem::NoSuchFile,
         ReadEnd::Complete},
        {"DwgByName", dwg, LoadStatus::NeedsConverter, LoadProblem::DwgWithoutConverter,
         ReadEnd::Complete},
        {"DwgUnderDxfName", dwgAsDxf, LoadStatus::NeedsConverter,
         LoadProblem::DwgDataWithoutConverter, ReadEnd::Complete},
        {"BinaryDxf", binary, LoadStatus::NeedsConverter, LoadProblem::BinaryDxfWithoutConverter,
         ReadEnd::Complete},
        {"OtherExtension", text, LoadStatus::NotADrawing, LoadProblem::NotADrawing,
         ReadEnd::Complete},
        {"Folder", dir.Path(""), LoadStatus::Unreadable, LoadProblem::IsAFolder, ReadEnd::Complete},
        {"PictureUnderDxfName", picture, LoadStatus::NoDxfContent, LoadProblem::NoDxfDrawing,
         ReadEnd::NoDrawing},
        {"RandomBytes", random, LoadStatus::NoDxfContent, LoadProblem::NoDxfDrawing,
         ReadEnd::NoDrawing},
        // The head probe refuses it before the reader would wait for a writer.
        {"Fifo", fifo, LoadStatus::Unreadable, LoadProblem::CannotRead, ReadEnd::Complete},
    };
    for (const Case& c : cases) {
        DrawingSlot slot;
        slot.Lines.resize(2);  // kept on failure
        const LoadResult r = LoadDrawing(c.file, slot);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_STREQ(LoadProblemName(r.problem), LoadProblemName(c.problem)) << c.name;
        EXPECT_EQ(StatusOf(r.problem), r.status) << c.name;
        // The front ends word the reader's end from the result, failed loads too.
        EXPECT_EQ(static_cast<int>(r.read.end), static_cast<int>(c.read)) << c.name;
        // The library words nothing for the user: only an exception's text is passed on.
        EXPECT_EQ(r.message, "") << c.name;
        EXPECT_EQ(slot.Lines.size(), 2u) << c.name;
    }
}

TEST(LoadDrawing, ConverterStepIsPluggedIn) {
    TempDir dir;
    const std::string dwg = dir.Write("plan.dwg", std::string("AC1032\0\0\0\0", 10));
    const std::string copy = dir.Write("copy.dxf", Dxf("AC1032", LineEntity(0, 0, 3, 4)));
    LoadOptions options;
    std::string seen;
    bool byName = false;
    options.converter = [&](const std::string& source, bool dwgByName, std::string& out) {
        seen = source;
        byName = dwgByName;
        out = copy;
        return ConvertAnswer::Converted;
    };
    DrawingSlot slot;
    LoadResult r = LoadDrawing(dwg, slot, options);
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    EXPECT_TRUE(r.converted);
    EXPECT_EQ(r.loadPath, copy);
    EXPECT_EQ(seen, dwg);
    EXPECT_TRUE(byName);
    EXPECT_EQ(slot.Lines.size(), 1u);

    // A converter that leaves nothing is a failure, not an empty drawing.
    const std::string dwgAsDxf = dir.Write("plan2.dxf", std::string("AC1027\0\0\0\0", 10));
    options.converter = [](const std::string&, bool, std::string& out) {
        out = "/nonexistent/copy.dxf";
        return ConvertAnswer::Converted;
    };
    r = LoadDrawing(dwgAsDxf, slot, options);
    EXPECT_EQ(r.status, LoadStatus::ConverterFailed);
    EXPECT_STREQ(LoadProblemName(r.problem), "ConverterMadeNoCopy");
    EXPECT_EQ(slot.Lines.size(), 1u);

    // No converter set up: a .dwg is not read ...
    options.converter = [](const std::string&, bool, std::string&) {
        return ConvertAnswer::NotAvailable;
    };
    r = LoadDrawing(dwg, slot, options);
    EXPECT_EQ(r.status, LoadStatus::NeedsConverter);
    EXPECT_STREQ(LoadProblemName(r.problem), "DwgConverterNotSetUp");
    // ... a DXF-named file is read as it is: here its first bytes look like
    // DWG data, and the DXF pairs after them give their lines.
    const std::string dxfAfterDwgHead =
        dir.Write("plan3.dxf",
                  "AC1027\nx\n" + Dxf("AC1027", LineEntity(0, 0, 1, 0) + LineEntity(5, 5, 5, 9)));
    r = LoadDrawing(dxfAfterDwgHead, slot, options);
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    EXPECT_STREQ(LoadProblemName(r.problem), "None");
    EXPECT_FALSE(r.converted);
    EXPECT_EQ(r.loadPath, dxfAfterDwgHead);
    EXPECT_EQ(slot.Lines.size(), 2u);
}

TEST(LoadDrawing, WhatTheConverterCouldNotConvertIsNotCompared) {
    TempDir dir;
    const std::string dwg = dir.Write("plan.dwg", std::string("AC1032\0\0\0\0", 10));
    const std::string copy =
        dir.Write("copy.dxf", "999\r\nselvane-convert: not converted: ACAD_TABLE 2, WIPEOUT 1\r\n" +
                                  Dxf("AC1032", LineEntity(0, 0, 3, 4)));
    LoadOptions options;
    options.converter = [&](const std::string&, bool, std::string& out) {
        out = copy;
        return ConvertAnswer::Converted;
    };
    DrawingSlot slot;
    LoadResult r = LoadDrawing(dwg, slot, options);
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    const NotCompared expected{{"ACAD_TABLE (not converted)", 2}, {"WIPEOUT (not converted)", 1}};
    EXPECT_EQ(r.notCompared, expected);
    EXPECT_EQ(slot.notCompared, expected);
    EXPECT_EQ(slot.Lines.size(), 1u);

    // A DXF the user saved is read as it is, whatever its comments say.
    r = LoadDrawing(copy, slot, LoadOptions{});
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    EXPECT_EQ(r.notCompared, NotCompared{});
}

TEST(LoadDrawing, ConverterLossCommentIsReadOnlyWhenWellFormed) {
    struct Case {
        const char* head;
        bool taken;
        NotCompared counts;
    };
    const Case cases[] = {
        {"999\nselvane-convert: not converted: MESH 2\n  0\nSECTION\n",
         true,
         {{"MESH (not converted)", 2}}},
        {"999\nselvane-convert: not converted: UNKNOWN 69, 3DFACE 1\n",
         true,
         {{"UNKNOWN (not converted)", 69}, {"3DFACE (not converted)", 1}}},
        {"999\r\nselvane-convert: not converted: SPLINE 1, MTEXT (damaged) 2\r\n",
         true,
         {{"SPLINE (not converted)", 1}, {"MTEXT (damaged)", 2}}},
        {"999\nsome other comment\n", false, {}},
        {"  0\nSECTION\n", false, {}},
        {"999\nselvane-convert: not converted: MESH\n", false, {}},
        {"999\nselvane-convert: not converted: MESH 2x\n", false, {}},
        {"999\nselvane-convert: not converted: MESH -1\n", false, {}},
        // Cut inside the line: nothing half-read is added.
        {"999\nselvane-convert: not converted: MESH 2, WIPEOUT", false, {}},
    };
    for (const Case& c : cases) {
        NotCompared counts{{"HATCH", 1}};
        EXPECT_EQ(AddConverterLosses(c.head, counts), c.taken) << c.head;
        NotCompared expected = c.counts;
        expected["HATCH"] = 1;
        EXPECT_EQ(counts, expected) << c.head;
    }
}

TEST(LoadDrawing, BadPairKeepsWhatCameBeforeAndSaysSo) {
    TempDir dir;
    const std::string file =
        dir.Write("bad.dxf", "0\nSECTION\n2\nENTITIES\n" + LineEntity(0, 0, 1, 1) +
                                 "0\nLINE\n10\nabc\n0\nEOF\n");
    DrawingSlot slot;
    std::uint32_t tick = 1000;
    LoadOptions options;
    options.ticks = [&] { return tick += 1234; };
    const LoadResult r = LoadDrawing(file, slot, options);
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    EXPECT_TRUE(r.partial());
    EXPECT_EQ(r.read.end, ReadEnd::BadPair);
    EXPECT_EQ(r.read.codeLine, "10");
    EXPECT_EQ(r.read.valueLine, "abc");
    EXPECT_GE(slot.Lines.size(), 1u);
    EXPECT_EQ(r.milliseconds, 1234u);
}

TEST(LoadDrawing, FileCutShortInsideASectionKeepsWhatItHoldsAndSaysSo) {
    TempDir dir;
    const std::string file =
        dir.Write("cut.dxf", "0\nSECTION\n2\nENTITIES\n" + LineEntity(0, 0, 1, 1) +
                                 LineEntity(2, 2, 3, 3) + "0\nCIRCLE\n8\n0\n10\n5");
    DrawingSlot slot;
    const LoadResult r = LoadDrawing(file, slot);
    ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
    EXPECT_TRUE(r.partial());
    EXPECT_EQ(r.read.end, ReadEnd::CutShort);
    EXPECT_EQ(r.blocks, BlockExpansion::Complete);
    EXPECT_EQ(slot.Lines.size(), 2u);
    EXPECT_EQ(slot.Circles.size(), 1u);
}

// Lowers the nested expansion's row limit for one test.
class NestedLimit {
  public:
    explicit NestedLimit(std::size_t rows) : saved_(NestedExpansionLimit()) {
        SetNestedExpansionLimit(rows);
    }
    ~NestedLimit() { SetNestedExpansionLimit(saved_); }

  private:
    std::size_t saved_;
};

TEST(LoadDrawing, FailedBlockExpansionKeepsWhatWasPlacedAndSaysSo) {
    TempDir dir;
    // Block A holds three references to B, a block of two lines; the model
    // places A once and has one line of its own.
    std::string insertsOfB;
    for (int x : {10, 20, 30})
        insertsOfB += "0\nINSERT\n8\n0\n2\nB\n10\n" + std::to_string(x) + "\n20\n0\n";
    const std::string file = dir.Write(
        "nested.dxf",
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n10\n0\n20\n0\n" + LineEntity(0, 0, 1, 0) +
            LineEntity(0, 0, 0, 1) + "0\nENDBLK\n0\nBLOCK\n8\n0\n2\nA\n10\n0\n20\n0\n" +
            insertsOfB +
            "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nA\n10\n0\n20\n0\n" +
            LineEntity(-5, -5, -4, -4) + "0\nENDSEC\n0\nEOF\n");
    struct Case {
        const char* name;
        std::size_t limit;
        bool complete;
        std::size_t lines;  // the model's own line and the placed ones
    };
    const Case cases[] = {
        {"no limit", kNoNestedExpansionLimit, true, 7},
        {"room for all", 6, true, 7},
        {"room for two references", 5, false, 5},
        {"room for none", 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NestedLimit limit(c.limit);
        DrawingSlot slot;
        const LoadResult r = LoadDrawing(file, slot);
        ASSERT_EQ(r.status, LoadStatus::Ok) << r.message;
        EXPECT_EQ(r.blocks, c.complete ? BlockExpansion::Complete : BlockExpansion::Partial);
        EXPECT_EQ(r.partial(), !c.complete);
        EXPECT_EQ(r.read.end, ReadEnd::Complete);
        EXPECT_EQ(slot.Lines.size(), c.lines);
    }
}

}  // namespace
}  // namespace selvane
