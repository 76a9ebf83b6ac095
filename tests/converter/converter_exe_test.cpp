// The program through its seven-argument command line, as the window runs it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "tests/converter/converter_support.h"
#include "tools/converter/exit_codes.h"

// posix_spawn takes the child's environment as an argument. Passing this process's own lets the
// converter see the same PATH that the check for DWG support searched.
extern char** environ;

namespace selvane::converter {
namespace {

namespace fs = std::filesystem;
using testing::AcadVer;
using testing::ConverterArgs;
using testing::CorpusDir;
using testing::DwgSupportInstalled;
using testing::DxfPair;
using testing::ParsePairs;
using testing::ReadFile;
using testing::RunConverter;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFile;

using std::string_literals::operator""s;

fs::path Corpus(const std::string& relative) {
    return fs::path(CorpusDir()) / relative;
}

// Where a source of a bad-input case comes from.
struct Source {
    // kNone leaves the name absent. kFolder and kFifo put something there that exists but is no
    // regular file. The two kinds with bytes write a regular file.
    enum Kind { kNone, kInline, kCorpusPrefix, kFolder, kFifo } kind = kNone;
    std::string data;        // inline bytes, or the corpus file
    std::size_t prefix = 0;  // bytes of the corpus file to keep (0: all)
};

// One source and the exit status it must give. needsDwgSupport marks the cases whose status is
// expected only where node and the reader's packages are present; the R12 DWG expects its refusal
// without them.
struct BadInputCase {
    const char* name;
    Source source;
    bool needsDwgSupport;
    int exitCode;
};

TEST(ConverterProgram, BadInputsGiveTheirStatusAndLeaveNothingBehind) {
    std::string random(4096, '\0');
    unsigned seed = 12345;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
    // product wraps by definition, and the shift takes the byte from the middle of the state. The
    // first step gives 3554416254, which shifted by 16 is 54236, so the first byte is 0xDC.
    for (char& c : random) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);

    // The data is kept as std::string because the random bytes may hold NULs. For the same reason
    // the "AC1018" head is a string literal with the s suffix: its sum with the random bytes keeps
    // their full length.
    const BadInputCase cases[] = {
        {"empty file", {Source::kInline, "", 0}, false, kUnsupportedInput},
        {"random bytes", {Source::kInline, random, 0}, false, kUnsupportedInput},
        {"text that is no DXF", {Source::kInline, "hello\nworld\n", 0}, false, kUnsupportedInput},
        {"R12 DWG",
         {Source::kCorpusPrefix, "dwg/libredwg_r11_ACEB10.dwg", 0},
         false,
         kUnsupportedInput},
        {"missing file", {Source::kNone, "", 0}, false, kMissingSource},
        {"a folder of that name", {Source::kFolder, "", 0}, false, kMissingSource},
        {"a FIFO of that name (no writer: must not hang)",
         {Source::kFifo, "", 0},
         false,
         kMissingSource},
        {"truncated binary DXF",
         {Source::kCorpusPrefix, "binary_dxf/ezdxf_bin_dxf_r2000.dxf", 5000},
         false,
         kConversionFailed},
        {"truncated DWG",
         {Source::kCorpusPrefix, "dwg/acadsharp_sample_AC1015.dwg", 20000},
         true,
         kConversionFailed},
        {"DWG head, random body",
         {Source::kInline, "AC1018"s + random, 0},
         true,
         kConversionFailed},
    };
    std::string reason;
    const bool dwgSupport = DwgSupportInstalled(reason);
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsDwgSupport && !dwgSupport) {
            std::cout << "[ SKIPPED  ] " << c.name << ": " << reason << "\n";
            // GTEST_SKIP would return from the whole test and lose the cases after this one, so a
            // single case is skipped with a printed note.
            continue;
        }
        // Both folders are made anew for each case. A leftover of one case could otherwise make
        // the next fail the check for an empty output folder.
        TempDir source;
        TempDir output;
        // The name is the same for each case, binary DXF and plain text included, so the differing
        // statuses must come from what lies under the name and not from its extension.
        const fs::path file = source.path() / "drawing.dwg";
        switch (c.source.kind) {
            case Source::kNone:
                break;
            case Source::kInline:
                WriteFile(file, c.source.data);
                break;
            case Source::kFolder:
                fs::create_directory(file);
                break;
            case Source::kFifo:
                // Opening a FIFO for reading normally blocks until a writer comes. RunConverter
                // waits without a time limit, so a converter that opened it that way would hang
                // the test instead of failing it.
                ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
                break;
            case Source::kCorpusPrefix: {
                const fs::path from = Corpus(c.source.data);
                if (!fs::exists(from)) {
                    std::cout << "[ SKIPPED  ] " << c.name << ": corpus file absent\n";
                    // Inside the switch this continues the loop over the cases, so the converter
                    // is not run for an absent corpus file.
                    continue;
                }
                std::string data = ReadFile(from);
                // Cutting after the head leaves a file that still shows its format but ends too
                // early, hence kConversionFailed and not kUnsupportedInput. A prefix of 0 keeps
                // the whole file, as for the R12 DWG.
                if (c.source.prefix) data.resize(c.source.prefix);
                WriteFile(file, data);
                break;
            }
        }
        const RunResult r =
            RunConverter(ConverterArgs(source.path(), output.path(), "drawing.dwg"));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.errors;
        EXPECT_FALSE(r.errors.empty());
        // Hidden entries count too, so a temporary file left after a failure is caught as well as
        // a half-written copy.
        EXPECT_TRUE(output.Names().empty());
    }
}

TEST(ConverterProgram, BadArgumentsAreRefused) {
    TempDir source;
    TempDir output;
    // A good source is in place, so a refusal can't be put down to a missing or unreadable
    // drawing. The call {in, out, "ACAD2000", "DXF", "0", "0", "a.dxf"} is the right one; "another
    // version", for example, differs from it only in ACAD2018.
    WriteFile(source.path() / "a.dxf", "  0\nSECTION\n  0\nENDSEC\n  0\nEOF\n");
    const std::string in = source.path();
    const std::string out = output.path();
    // One path serves two cases: as a drawing name it is absolute, and as an output folder it
    // exists but is a regular file.
    const std::string notAFolder = (source.path() / "a.dxf").string();
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"no arguments", {}},
        {"six arguments", {in, out, "ACAD2000", "DXF", "0", "0"}},
        {"eight arguments", {in, out, "ACAD2000", "DXF", "0", "0", "a.dxf", "x"}},
        {"another version", {in, out, "ACAD2018", "DXF", "0", "0", "a.dxf"}},
        {"another format", {in, out, "ACAD2000", "DWG", "0", "0", "a.dxf"}},
        {"another option", {in, out, "ACAD2000", "DXF", "1", "0", "a.dxf"}},
        {"name with a folder", {out, out, "ACAD2000", "DXF", "0", "0", "../a.dxf"}},
        {"absolute name", {in, out, "ACAD2000", "DXF", "0", "0", notAFolder}},
        {"name ..", {in, out, "ACAD2000", "DXF", "0", "0", ".."}},
        {"empty name", {in, out, "ACAD2000", "DXF", "0", "0", ""}},
        {"empty source folder", {"", out, "ACAD2000", "DXF", "0", "0", "a.dxf"}},
        {"missing output folder", {in, out + "/none", "ACAD2000", "DXF", "0", "0", "a.dxf"}},
        {"output folder is a file", {in, notAFolder, "ACAD2000", "DXF", "0", "0", "a.dxf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = RunConverter(c.args);
        EXPECT_EQ(r.exitCode, kBadArguments) << r.errors;
        // The program's name in the message shows that the converter itself refused the arguments
        // and said so.
        EXPECT_NE(r.errors.find("selvane-convert"), std::string::npos);
        EXPECT_TRUE(output.Names().empty());
    }
}

TEST(ConverterProgram, NeverReplacesAFileThatIsThere) {
    TempDir source;
    TempDir output;
    const std::string drawing = "  0\nSECTION\n  0\nENDSEC\n  0\nEOF\n";
    WriteFile(source.path() / "a.dxf", drawing);
    // The content differs from the drawing on purpose: if the file were overwritten, the
    // comparison with "kept" below would show it.
    WriteFile(output.path() / "a.dxf", "kept");

    RunResult r = RunConverter(ConverterArgs(source.path(), output.path(), "a.dxf"));
    EXPECT_EQ(r.exitCode, kOutputExists) << r.errors;
    EXPECT_EQ(ReadFile(output.path() / "a.dxf"), "kept");
    // One entry means that no temporary file stays beside the kept one.
    EXPECT_EQ(output.Names().size(), 1u);

    // Source and output in one folder: the copy would be the source itself.
    r = RunConverter(ConverterArgs(source.path(), source.path(), "a.dxf"));
    EXPECT_EQ(r.exitCode, kOutputExists) << r.errors;
    // The status is the same as for any existing output, so only the wording shows that the
    // converter noticed the source itself would be overwritten.
    EXPECT_NE(r.errors.find("replace the source"), std::string::npos) << r.errors;
    EXPECT_EQ(ReadFile(source.path() / "a.dxf"), drawing);
    EXPECT_EQ(source.Names().size(), 1u);
}

TEST(ConverterProgram, TextDxfIsCopiedUnchangedAndBinaryDxfTranscoded) {
    TempDir source;
    TempDir output;
    // The CRLF line ends and the leading 999 comment would be easily lost if the text were parsed
    // and written again. The comparison below is byte for byte.
    const std::string text =
        "999\r\nhand made\r\n  0\r\nSECTION\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    WriteFile(source.path() / "text.dxf", text);
    RunResult r = RunConverter(ConverterArgs(source.path(), output.path(), "text.dxf"));
    ASSERT_EQ(r.exitCode, kConverted) << r.errors;
    EXPECT_EQ(ReadFile(output.path() / "text.dxf"), text);

    const fs::path binary = Corpus("binary_dxf/ezdxf_bin_dxf_r14.dxf");
    // The text half has already been checked here, so only the binary half is skipped.
    if (!fs::exists(binary)) GTEST_SKIP() << "corpus file absent: " << binary;
    // A binary DXF under a DWG name is judged by its content; the copy takes .dxf.
    fs::copy_file(binary, source.path() / "Binary.DWG");
    r = RunConverter(ConverterArgs(source.path(), output.path(), "Binary.DWG"));
    ASSERT_EQ(r.exitCode, kConverted) << r.errors;
    std::vector<DxfPair> pairs;
    std::string error;
    ASSERT_TRUE(ParsePairs(ReadFile(output.path() / "Binary.dxf"), pairs, error)) << error;
    EXPECT_EQ(AcadVer(pairs), "AC1014");
    // Both runs share the output folder: text.dxf from the first and Binary.dxf from the second,
    // with nothing else beside them.
    EXPECT_EQ(output.Names().size(), 2u);
}

// The parameter is a file name within the corpus's dwg folder. It serves as the converter's name
// argument and, with its extension changed, as the name of the expected copy.
class DwgCorpus : public ::testing::TestWithParam<const char*> {};

TEST_P(DwgCorpus, ConvertsToWellFormedTextDxfOfItsOwnVersion) {
    std::string reason;
    if (!DwgSupportInstalled(reason)) GTEST_SKIP() << reason;
    const fs::path dwg = Corpus("dwg") / GetParam();
    if (!fs::exists(dwg)) GTEST_SKIP() << "corpus file absent: " << dwg;
    TempDir output;
    const RunResult r = RunConverter(ConverterArgs(dwg.parent_path(), output.path(), GetParam()));
    ASSERT_EQ(r.exitCode, kConverted) << r.errors;
    const std::string copyName = fs::path(GetParam()).replace_extension(".dxf").string();
    EXPECT_EQ(output.Names(), std::vector<std::string>{copyName});

    std::vector<DxfPair> pairs;
    std::string error;
    ASSERT_TRUE(ParsePairs(ReadFile(output.path() / copyName), pairs, error)) << error;
    // A DWG begins with its version in six ASCII characters, such as AC1015, and $ACADVER in the
    // copy must hold the same.
    EXPECT_EQ(AcadVer(pairs), ReadFile(dwg).substr(0, 6));
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.back().value, "EOF");
    // The subscript adds an empty entry when the section is missing, so a copy without entities
    // fails with 0 > 0 instead of throwing.
    EXPECT_GT(testing::CountEntities(pairs)["ENTITIES"].size(), 0u);

    // The reader marks every layer as off; the copy must show the layers that are on.
    int layersOn = 0;
    std::string record;
    for (const DxfPair& p : pairs) {
        // A pair with code 0 starts a new record, and the pairs after it belong to that record.
        // Within a LAYER record code 62 is the colour, negative when the layer is off: 7 is
        // counted, -7 is not.
        if (p.code == 0) record = p.value;
        if (record == "LAYER" && p.code == 62 && std::stoi(p.value) > 0) ++layersOn;
    }
    EXPECT_GT(layersOn, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DwgCorpus,
    ::testing::Values("acadsharp_sample_AC1014.dwg", "acadsharp_sample_AC1015.dwg",
                      "acadsharp_sample_AC1018.dwg", "acadsharp_sample_AC1021.dwg",
                      "acadsharp_sample_AC1024.dwg", "acadsharp_sample_AC1027.dwg",
                      "acadsharp_sample_AC1032.dwg", "libredwg_ATMOS-DC22S_2007.dwg",
                      "libredwg_gh44-error_2013.dwg"),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ within the suite. The stem libredwg_ATMOS-DC22S_2007 becomes
        // libredwg_ATMOS_DC22S_2007.
        std::string name = fs::path(info.param).stem().string();
        for (char& c : name) {
            // isalnum is undefined for negative values other than EOF, which a plain char may
            // hold, hence the cast.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

// Names come from the user: quotes, blanks and shell syntax are just bytes.
TEST(ConverterProgram, AwkwardNamesAreOnlyNames) {
    std::string reason;
    if (!DwgSupportInstalled(reason)) GTEST_SKIP() << reason;
    const fs::path dwg = Corpus("dwg/libredwg_ATMOS-DC22S_2007.dwg");
    if (!fs::exists(dwg)) GTEST_SKIP() << "corpus file absent: " << dwg;
    // Each pair is the source's name and the name its copy must have. The first tries shell
    // syntax, the second looks like an option, and the third has non-ASCII characters.
    const std::pair<const char*, const char*> cases[] = {
        {"a b;$(touch pwned) 'q\".DWG", "a b;$(touch pwned) 'q\".dxf"},
        {"-rf.dwg", "-rf.dxf"},
        {"図面.dxf", "図面.dxf"},  // a DWG under a DXF name keeps the name
    };
    for (const auto& [name, copy] : cases) {
        SCOPED_TRACE(name);
        TempDir source;
        TempDir output;
        fs::copy_file(dwg, source.path() / name);
        const RunResult r = RunConverter(ConverterArgs(source.path(), output.path(), name));
        EXPECT_EQ(r.exitCode, kConverted) << r.errors;
        EXPECT_EQ(output.Names(), std::vector<std::string>{copy});
        EXPECT_EQ(source.Names(), std::vector<std::string>{name});
    }
}

// Starts the converter without waiting for it.
pid_t StartConverter(const std::vector<std::string>& args) {
    std::vector<std::string> all{SELVANE_CONVERT_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of the vector, so it must be complete before they are
    // taken: a later insertion could move the strings.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so anything but 0 is a failure. After a success
    // the caller has to wait for the child, or it stays as a zombie.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

TEST(ConverterProgram, AStoppedConversionLeavesNoCopy) {
    std::string reason;
    if (!DwgSupportInstalled(reason)) GTEST_SKIP() << reason;
    const fs::path dwg = Corpus("dwg/acadsharp_sample_AC1015.dwg");
    if (!fs::exists(dwg)) GTEST_SKIP() << "corpus file absent: " << dwg;
    for (const int sig : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir output;
        const pid_t pid =
            StartConverter(ConverterArgs(dwg.parent_path(), output.path(), dwg.filename()));
        // This must stop the test on -1, because kill(-1, sig) would signal every process this
        // user may signal.
        ASSERT_GT(pid, 0);
        // Stop it while the reader runs, once its temporary file exists.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (output.Names().empty() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The child has not been waited for yet, so its pid can't have passed to another process,
        // even if it has already ended.
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        // The program must end by the signal itself. Cleaning up and then exiting with a status
        // fails here, and so does a conversion that finished before the signal came.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), sig);
        const std::vector<std::string> left = output.Names();
        if (sig == SIGKILL) {
            // Nothing can run on SIGKILL: at most a hidden temporary file stays.
            for (const std::string& name : left) EXPECT_EQ(name[0], '.') << name;
        } else {
            // The message is built only when the check fails, so front() is not called on an empty
            // list.
            EXPECT_TRUE(left.empty()) << left.front();
        }
    }
}

}  // namespace
}  // namespace selvane::converter
