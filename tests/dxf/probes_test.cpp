/*
 * Checks the quick looks at a file taken before it is read: its first bytes, and the version and
 * code page named in its HEADER. Most tests write small files into a folder of their own, probe
 * them and compare the results. Outputs are often preset to "stale", so a probe that leaves one
 * untouched is caught. The return value tells a file that could not be read from one that merely
 * holds nothing, or does not exist. One test holds the probe against the full reader, and the last
 * two run over a corpus of drawings if it is there.
 */
#include "dxf/probes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dxf/file_open.h"
#include "dxf/reader.h"
#include "dxf/text_encoding.h"

namespace selvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Gives each test a new temporary folder and removes it afterwards, so file names may repeat
// between tests.
class ProbeFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so it needs a string it may
        // change, and dir_ is set only after the call.
        std::string pattern = (fs::temp_directory_path() / "selvane-probes-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Errors go into ec and are ignored: clearing up must not throw or turn a passed test into
        // a failed one.
        std::error_code ec;
        // The owner's rights are put back first, on the folder and then on its entries, because a
        // locked folder could not be listed or emptied.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& entry : fs::directory_iterator(dir_, ec)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(dir_, ec);
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // Binary mode keeps line ends and zero bytes as given. An existing file of that name is
        // replaced, and the stream closes on return, so the bytes are in the file before a probe
        // opens it.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    fs::path dir_;
};

// The s suffix keeps the zero byte that ends the sentinel, 22 bytes in all.
const std::string kBinarySentinel = "AutoCAD Binary DXF\r\n\x1a\0"s;

TEST_F(ProbeFiles, HeadIsTheFirstSixBytesCutAtZero) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string head;
    };
    // Fewer than six bytes give no head at all, not a short one: "AC103" gives "". With six or
    // more, the head is cut at the first zero. In zeroInside the literal is split because \0
    // followed by 10 would be read as one octal escape.
    const Case cases[] = {
        {"dwg", "AC1032\0\0\0\0\x1f\x03"s, "AC1032"},
        {"sixBytes", "AC1015", "AC1015"},
        {"fiveBytes", "AC103", ""},
        {"empty", "", ""},
        {"zeroInside",
         "AC\0"s
         "1032",
         "AC"},
        {"zeroFirst", "\0AC1032"s, ""},
        {"binaryDxf", kBinarySentinel + "\x00\x00"s, "AutoCA"},
        // A text DXF with a padded group code: never taken for DWG or binary.
        {"paddedCodeLf", "  0\nSECTION\n", "  0\nSE"},
        {"paddedCodeCrLf", "  0\r\nSECTION\r\n", "  0\r\nS"},
        // Bytes are kept as they are, not converted.
        {"highBytes", "\x89\xE3\x81\x82z!?", "\x89\xE3\x81\x82z!"},
    };
    for (const Case& c : cases) {
        std::string head = "stale";
        // The result is true for short and empty files too: they could be read, they just have no
        // head.
        EXPECT_TRUE(ProbeFileHead(Write(c.name, c.bytes), head)) << c.name;
        EXPECT_EQ(head, c.head) << c.name;
    }
}

TEST_F(ProbeFiles, MissingFileAndFolderAreNoFile) {
    // A missing file, a file in a missing folder, a folder and an empty path all count as no file:
    // the probes return true and empty their outputs.
    for (const std::string& path :
         {(dir_ / "missing.dxf").string(), (dir_ / "missing" / "deeper.dxf").string(),
          dir_.string(), std::string()}) {
        std::string head = "stale";
        std::string version = "stale";
        std::string codePage = "stale";
        EXPECT_TRUE(ProbeFileHead(path, head)) << path;
        EXPECT_EQ(head, "") << path;
        EXPECT_TRUE(ProbeDxfVersion(path, version)) << path;
        EXPECT_EQ(version, "") << path;
        // The call before has emptied it, so it is set again to show that the form with a code
        // page clears it as well.
        version = "stale";
        EXPECT_TRUE(ProbeDxfVersion(path, version, codePage)) << path;
        EXPECT_EQ(version, "") << path;
        EXPECT_EQ(codePage, "") << path;
    }
}

TEST_F(ProbeFiles, UnreadableFileFailsBothProbes) {
    // The file is there and well formed, so only the refused open can make the probes fail.
    const std::string path = Write("locked.dxf", "  0\nSECTION\n  2\nHEADER\n");
    // What open gives for a file without read permission (root would read it).
    const ScopedOpenFunction denied([](const char*, int) {
        errno = EACCES;
        return -1;
    });
    std::string head = "stale";
    std::string version = "stale";
    std::string codePage = "stale";
    // Unlike a missing file, this one gives false. The outputs are emptied all the same, so a
    // caller never sees old values.
    EXPECT_FALSE(ProbeFileHead(path, head));
    EXPECT_EQ(head, "");
    EXPECT_FALSE(ProbeDxfVersion(path, version));
    EXPECT_EQ(version, "");
    version = "stale";
    EXPECT_FALSE(ProbeDxfVersion(path, version, codePage));
    EXPECT_EQ(version, "");
    EXPECT_EQ(codePage, "");
}

TEST_F(ProbeFiles, SpecialFileIsRefused) {
    const std::string fifo = (dir_ / "pipe.dxf").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Reading a pipe nobody writes to would wait for ever.
    std::string head;
    std::string version;
    // A folder counts as no file and gives true, but a pipe is a failure.
    EXPECT_FALSE(ProbeFileHead(fifo, head));
    EXPECT_FALSE(ProbeDxfVersion(fifo, version));
}

// The HEADER of a drawing with $ACADVER and $DWGCODEPAGE, lines ended by `eol`.
std::string Lines(const std::vector<std::string>& lines, const std::string& eol = "\n") {
    // The last line gets its line end too; a text that must stop without one is written out by
    // hand in its case.
    std::string out;
    for (const std::string& line : lines) out += line + eol;
    return out;
}

// A text and what the probe must find in it; an empty version or code page means that none is
// found.
struct VersionCase {
    const char* name;
    std::string text;
    std::string version;
    std::string codePage;
};

const std::vector<std::string> kHeaderStart = {"  0", "SECTION", "  2", "HEADER"};

// Takes its first list by value, so kHeaderStart and the other parts stay unchanged and can be
// used again.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<VersionCase> VersionCases() {
    const std::vector<std::string> version2021 = {"  9", "$ACADVER", "  1", "AC1021"};
    const std::vector<std::string> page932 = {"  9", "$DWGCODEPAGE", "  3", "ANSI_932"};
    const std::vector<std::string> maint = {"  9", "$ACADMAINTVER", " 70", "    6"};
    const std::vector<std::string> endsec = {"  0", "ENDSEC"};
    const std::vector<std::string> tables = {"  0", "SECTION", "  2", "TABLES"};
    const std::vector<std::string> blocks = {"  0", "SECTION", "  2", "BLOCKS"};
    const std::vector<std::string> entities = {"  0", "SECTION", "  2", "ENTITIES"};
    const std::vector<std::string> eof = {"  0", "EOF"};
    // A whole HEADER section with another variable between version and code page, so the scan has
    // to pass over a pair it does not want. EOF is left out, so that sections can be added.
    const auto full = Join(Join(Join(Join(kHeaderStart, version2021), maint), page932), endsec);
    // The rows fix where the scan stops. A version under a wrong code is given up, yet a code page
    // after it is still found. A BLOCKS or ENTITIES section ends the scan, so the full header
    // behind one gives nothing. A code line must be a whole number: "9x" ends the scan as "nine"
    // does. In acadverBeforeHeader the pairs stay aligned, so only the missing section makes
    // $ACADVER count for nothing.
    return {
        {"versionAndCodePage", Lines(Join(full, eof)), "AC1021", "ANSI_932"},
        {"crLf", Lines(Join(full, eof), "\r\n"), "AC1021", "ANSI_932"},
        {"crOnly", Lines(Join(full, eof), "\r"), "AC1021", "ANSI_932"},
        {"noFinalLineBreak", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015", "AC1015", ""},
        // Blanks and control characters are trimmed as the reader trims them:
        // DEL is not one of them.
        {"paddedLines",
         Lines({"0 ", "SECTION", "2", "  HEADER\t", " 9", "\t$ACADVER ", "1  ", " AC1015 \x7f"}),
         "AC1015 \x7f", ""},
        // The pair after $ACADVER must have code 1, and the scan stops either way.
        {"versionWithCode3", Lines(Join(kHeaderStart, {"  9", "$ACADVER", "  3", "AC1021"})), "",
         ""},
        {"versionWithCode3ThenCodePage",
         Lines(Join(Join(kHeaderStart, {"  9", "$ACADVER", "  3", "AC1021"}), page932)), "",
         "ANSI_932"},
        {"acadverUnderAnyCode", Lines(Join(kHeaderStart, {" 42", "$ACADVER", "  1", "AC1018"})),
         "AC1018", ""},
        {"codePageBeforeVersion", Lines(Join(Join(Join(kHeaderStart, page932), version2021), eof)),
         "AC1021", "ANSI_932"},
        {"codePageWithWrongCode",
         Lines(Join(Join(kHeaderStart, version2021), {"  9", "$DWGCODEPAGE", "  1", "ANSI_932"})),
         "AC1021", ""},
        // After the version, the code page is looked for up to the end of HEADER only.
        {"codePageAfterHeader",
         Lines(Join(Join(Join(Join(kHeaderStart, version2021), endsec), tables), page932)),
         "AC1021", ""},
        {"noHeader", Lines(Join(Join(entities, {"  0", "LINE"}), eof)), "", ""},
        // Outside a HEADER section $ACADVER means nothing.
        {"acadverBeforeHeader",
         Lines(Join(Join(Join({"999", "$ACADVER", "  1", "AC1021"}, {"  9", "X"}), kHeaderStart),
                    endsec)),
         "", ""},
        {"blocksFirst", Lines(Join(Join(blocks, endsec), full)), "", ""},
        {"entitiesFirst", Lines(Join(Join(entities, endsec), full)), "", ""},
        {"endsAfterAcadver", Lines(Join(kHeaderStart, {"  9", "$ACADVER"})), "", ""},
        {"badCodeLine", Lines(Join(kHeaderStart, {"nine", "$ACADVER", "  1", "AC1021"})), "", ""},
        {"codeWithTrailingJunk", Lines(Join(kHeaderStart, {"9x", "$ACADVER", "  1", "AC1021"})), "",
         ""},
        {"binaryDxf", kBinarySentinel + "\x00\x00\x02HEADER\x00"s, "", ""},
        {"empty", "", "", ""},
        {"utf8ByteOrderMark", "\xEF\xBB\xBF" + Lines(Join(full, eof)), "AC1021", "ANSI_932"},
        // A file with no line breaks at all is given up, not read into memory whole.
        {"noLineBreaks", std::string(3 << 20, '7'), "", ""},
    };
}

TEST_F(ProbeFiles, VersionScan) {
    for (const VersionCase& c : VersionCases()) {
        // Each case has its own file, named after it.
        const std::string path = Write(std::string(c.name) + ".dxf", c.text);
        std::string version = "stale";
        // Finding no version is no failure: the result is true for the empty and the binary file
        // as well.
        EXPECT_TRUE(ProbeDxfVersion(path, version)) << c.name;
        EXPECT_EQ(version, c.version) << c.name;
        // Asking for the code page too never changes the version.
        std::string version2 = "stale";
        std::string codePage = "stale";
        EXPECT_TRUE(ProbeDxfVersion(path, version2, codePage)) << c.name;
        EXPECT_EQ(version2, c.version) << c.name;
        EXPECT_EQ(codePage, c.codePage) << c.name;
    }
}

// The probe picks the encoding the reader then reads with, so both must see
// the same header: the version the reader reports is the one the probe found.
TEST_F(ProbeFiles, VersionAsTheReaderTakesIt) {
    // No expected version is written here, since only agreement with the reader counts. DEL is not
    // trimmed, so in "\x7f AC1021 \x7f" it also shields the blanks inside it. The last literal is
    // split because \x7f would take the digits 1021 into the escape.
    const std::vector<std::string> values = {
        "AC1015",
        " AC1015\t",
        "AC1015\x7f",
        "\x7f AC1021 \x7f",
        "AC1018\x01",
        "AC\x7f"
        "1021",
    };
    for (const std::string& value : values) {
        for (const char* eol : {"\n", "\r\n", "\r"}) {
            // All rounds write the same file, each replacing the one before.
            const std::string path =
                Write("v.dxf", Lines(Join(kHeaderStart, {"  9", "$ACADVER", "  1", value, "  0",
                                                         "ENDSEC", "  0", "EOF"}),
                                     eol));
            std::string probed = "stale";
            ASSERT_TRUE(ProbeDxfVersion(path, probed)) << value;
            DrawingModel model;
            ReadOutcome outcome;
            // The values are plain ASCII, DEL and control characters included, so reading as UTF-8
            // leaves them unchanged in each round.
            EXPECT_EQ(LoadDxf(model, path, nullptr, nullptr, outcome, TextEncoding::Utf8()), probed)
                << value;
            // A reader that broke off after the header could still report the right version, so
            // the end is checked too.
            EXPECT_EQ(outcome.end, ReadEnd::Complete) << value;
        }
    }
}

TEST(IconvNameForCodePage, MapsDrawingCodePagesToIconvNames) {
    struct Case {
        const char* page;
        const char* iconv;
    };
    // ANSI_ or DOS in any letter case, followed by a number, gives CP and that number. Names that
    // do not fit fall back to CP932, the empty one included. The number must be the whole rest of
    // the name: "ANSI_12x2" and a name with text after 1252 fall back, and so does the five-digit
    // 99999.
    const Case cases[] = {
        {"ANSI_932", "CP932"},       {"ANSI_1252", "CP1252"},
        {"ANSI_936", "CP936"},       {"ANSI_949", "CP949"},
        {"ANSI_950", "CP950"},       {"ANSI_1250", "CP1250"},
        {"ANSI_1251", "CP1251"},     {"ANSI_1253", "CP1253"},
        {"ANSI_1257", "CP1257"},     {"ANSI_874", "CP874"},
        {"ansi_1252", "CP1252"},     {"DOS932", "CP932"},
        {"dos850", "CP850"},         {"DOS437", "CP437"},
        {"ISO8859-1", "ISO-8859-1"}, {"", "CP932"},
        {"UNDEFINED", "CP932"},      {"ASCII", "CP932"},
        {"ANSI_", "CP932"},          {"ANSI_12x2", "CP932"},
        {"ANSI_99999", "CP932"},     {"ANSI_1252 ; rm -rf", "CP932"},
    };
    for (const Case& c : cases) EXPECT_EQ(IconvNameForCodePage(c.page), c.iconv) << c.page;
}

TEST(NeedsUtf8, OrdinalComparisonWithAC1021) {
    struct Case {
        const char* version;
        bool utf8;
    };
    // The comparison goes character by character, not by number. "AC102" is a beginning of
    // "AC1021" and sorts before it, so it gives false; "AC10210" is longer and sorts after it, so
    // it gives true.
    const Case cases[] = {
        {"", false},       {"AC1009", false}, {"AC1015", false}, {"AC1018", false},
        {"AC1021", true},  {"AC1024", true},  {"AC1032", true},  {"AC102", false},
        {"AC10210", true}, {"ac1021", true},  // lower case sorts after upper case
    };
    for (const Case& c : cases) EXPECT_EQ(NeedsUtf8(c.version), c.utf8) << c.version;
}

bool Plausible(const std::string& version) {
    // The length is tested first, so that positions 4 and 5 exist when they are read. The casts
    // are needed because isdigit is undefined for negative char values.
    return version.size() == 6 && version.starts_with("AC10") &&
           std::isdigit(static_cast<unsigned char>(version[4])) &&
           std::isdigit(static_cast<unsigned char>(version[5]));
}

// file -> {version, code page or "?" when the manifest does not say}
std::map<std::string, std::pair<std::string, std::string>> ReadManifest(const fs::path& path) {
    std::map<std::string, std::pair<std::string, std::string>> rows;
    // A manifest that cannot be opened gives an empty map, not an error; the text DXF test notices
    // this by its count of checked files.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        // Splits at tabs. Empty columns in the middle are kept, but an empty last column yields no
        // entry.
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        // Column 8 is read below, so shorter rows are skipped.
        if (cols.size() < 8) continue;
        std::string page = "?";
        if (const std::size_t at = cols[7].find("codepage "); at != std::string::npos) {
            // "codepage " is nine characters long. A note such as "codepage ANSI_932, text" starts
            // the name after them and ends it at the comma, giving ANSI_932.
            const std::size_t from = at + 9;
            std::size_t to = from;
            while (to < cols[7].size() && (std::isalnum(static_cast<unsigned char>(cols[7][to])) ||
                                           cols[7][to] == '_' || cols[7][to] == '-')) {
                ++to;
            }
            page = cols[7].substr(from, to - from);
        }
        // "none" in the sixth column means that no version is to be found, which the probe reports
        // as an empty string. A later row for the same file replaces the earlier one.
        rows[cols[0]] = {cols[5] == "none" ? "" : cols[5], page};
    }
    return rows;
}

TEST(CorpusProbes, EveryTextDxfGivesItsVersion) {
    const fs::path corpus = SELVANE_CORPUS_DIR;
    // The corpus is optional: without its folder the test is skipped, not failed.
    if (!fs::is_directory(corpus / "dxf")) GTEST_SKIP() << "no corpus at " << corpus;
    const auto manifest = ReadManifest(corpus / "MANIFEST.tsv");
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(corpus / "dxf")) {
        // The manifest names files with their folder and a forward slash, so the key is built the
        // same way.
        const std::string file = "dxf/" + entry.path().filename().string();
        std::string version;
        std::string codePage;
        ASSERT_TRUE(ProbeDxfVersion(entry.path().string(), version, codePage)) << file;
        // Holds for files the manifest does not list as well: a version is either absent or AC10
        // and two digits.
        EXPECT_TRUE(version.empty() || Plausible(version)) << file << version;
        std::string head;
        ASSERT_TRUE(ProbeFileHead(entry.path().string(), head)) << file;
        // The head of a text DXF must not look like that of a DWG or, in the next check, of a
        // binary DXF.
        EXPECT_FALSE(head.size() == 6 && head.starts_with("AC1")) << file;
        EXPECT_EQ(head.find("Auto"), std::string::npos) << file;
        const auto row = manifest.find(file);
        // An unlisted file has no expected values, so it gets only the checks above and is not
        // counted.
        if (row == manifest.end()) continue;
        EXPECT_EQ(version, row->second.first) << file;
        if (row->second.second != "?") {
            EXPECT_EQ(codePage, row->second.second) << file;
        }
        ++checked;
    }
    // Without this the test would pass when the manifest is missing or its names match no file.
    EXPECT_GT(checked, 0) << "manifest lists none of the files";
}

TEST(CorpusProbes, DwgAndBinaryDxfAreRecognisedByTheirHead) {
    const fs::path corpus = SELVANE_CORPUS_DIR;
    if (!fs::is_directory(corpus / "dwg")) GTEST_SKIP() << "no corpus at " << corpus;
    const auto manifest = ReadManifest(corpus / "MANIFEST.tsv");
    for (const char* folder : {"dwg", "binary_dxf"}) {
        // Only the dwg folder decides whether the test is skipped; binary_dxf may be absent and is
        // then passed over.
        if (!fs::is_directory(corpus / folder)) continue;
        for (const auto& entry : fs::directory_iterator(corpus / folder)) {
            const std::string file = std::string(folder) + "/" + entry.path().filename().string();
            std::string head;
            ASSERT_TRUE(ProbeFileHead(entry.path().string(), head)) << file;
            std::string version = "stale";
            // Neither kind has text lines with a HEADER, so the version scan must end without a
            // failure and without a version.
            EXPECT_TRUE(ProbeDxfVersion(entry.path().string(), version)) << file;
            EXPECT_EQ(version, "") << file;
            if (std::string(folder) == "binary_dxf") {
                EXPECT_NE(head.find("Auto"), std::string::npos) << file;
                // The checks below are for DWG only: there the head is itself the version code,
                // while a binary DXF starts with its sentinel.
                continue;
            }
            EXPECT_EQ(head.size(), 6u) << file;
            EXPECT_TRUE(head.starts_with("AC1")) << file;
            const auto row = manifest.find(file);
            if (row != manifest.end()) {
                // All six bytes must equal the manifest's version, which is stricter than the
                // check for AC1 above.
                EXPECT_EQ(head, row->second.first) << file;
            }
        }
    }
}

}  // namespace
}  // namespace selvane
