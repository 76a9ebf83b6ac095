// Splitting a file into code and value lines: CR, LF, CR LF, and lines that
// straddle the 1 MiB read blocks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dxf/line_source.h"
#include "reader_fixture.h"

namespace selvane {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Reads until the first result that is not Ok, so End and TooLong both stop the loop and a cut
// file shows up as missing pairs. The checks are EXPECT, not ASSERT, because ASSERT needs a
// function returning void. The strings in the result are copies and outlive the source.
Pairs ReadPairs(const std::string& content) {
    testing::TempFile file(content);
    LineSource source;
    EXPECT_EQ(source.Open(file.path()), LineSource::OpenResult::Ok);
    EXPECT_EQ(source.Size(), content.size());
    Pairs pairs;
    std::string_view code, value;
    while (source.NextPair(code, value) == LineSource::PairResult::Ok) {
        pairs.emplace_back(code, value);
    }
    return pairs;
}

TEST(LineSource, LineEnds) {
    struct Case {
        const char* name;
        std::string content;
        Pairs pairs;
    };
    // A line end closes a line and does not open another, so "0\nA\n1\nB\n" is four lines and two
    // pairs. In the mixed case CR ends "0", CR LF counts as one end after "A", LF ends "1", and
    // the end of the file closes "B". In "0\n\rA\n" the CR closes an empty line, which becomes the
    // value of "0"; "A" is then a code whose missing value reads as empty.
    const Case cases[] = {
        {"LF", "0\nA\n1\nB\n", {{"0", "A"}, {"1", "B"}}},
        {"CR LF", "0\r\nA\r\n1\r\nB\r\n", {{"0", "A"}, {"1", "B"}}},
        {"CR", "0\rA\r1\rB\r", {{"0", "A"}, {"1", "B"}}},
        {"mixed", "0\rA\r\n1\nB", {{"0", "A"}, {"1", "B"}}},
        {"LF CR is two ends", "0\n\rA\n", {{"0", ""}, {"A", ""}}},
        {"no end on the last line", "0\nA", {{"0", "A"}}},
        {"code line last", "0\nA\n1\n", {{"0", "A"}, {"1", ""}}},
        {"blank line at the end", "0\nA\n\n", {{"0", "A"}, {"", ""}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadPairs(c.content), c.pairs);
    }
}

TEST(LineSource, LinesAcrossReadBlocks) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    for (const char* ending : {"\n", "\r\n", "\r"}) {
        // With a one-byte ending the value starts at offset 2, so its own ending lies at offset
        // kBlock - 1 + shift. Shift 0 puts that ending in the last byte of the first 1 MiB, shift
        // 1 in the first byte after it.
        for (std::size_t shift = 0; shift < 4; ++shift) {
            // Reading ending[1] is valid for the one-byte endings too: there it is the string's
            // terminating zero, which selects "CR".
            SCOPED_TRACE(std::string("ending ") +
                         (ending[0] == '\n' ? "LF"
                          : ending[1]       ? "CRLF"
                                            : "CR") +
                         " shift " + std::to_string(shift));
            // The first value ends just around the block boundary.
            const std::size_t first = kBlock - 3 + shift;
            std::string content = "0" + std::string(ending) + std::string(first, 'v') + ending;
            content += "1" + std::string(ending) + "B" + ending;
            const Pairs pairs = ReadPairs(content);
            ASSERT_EQ(pairs.size(), 2u);
            // Comparing lengths keeps a failure from printing a megabyte of text. The next pair
            // then shows that reading went on at the right byte.
            EXPECT_EQ(pairs[0].second.size(), first);
            EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>("1", "B")));
        }
    }
}

// Long enough that pairs are found 32 bytes at a time: every ending, lines
// from empty to longer than that window, ends on both sides of its edge.
TEST(LineSource, PairsOfEveryLengthAndEndingInALongFile) {
    const char* const endings[] = {"\n", "\r\n", "\r"};
    std::string content;
    Pairs expected;
    unsigned step = 0;
    // Codes run from 0 to 34 bytes and values from 2 to 36, each with nine combinations of
    // endings. This moves line ends over all positions of a 32-byte window as the file grows.
    for (std::size_t codeLength = 0; codeLength <= 34; ++codeLength) {
        for (std::size_t valueLength = 0; valueLength <= 34; ++valueLength) {
            for (const char* codeEnding : endings) {
                for (const char* valueEnding : endings) {
                    // An empty code line ending in LF after a value ending in
                    // CR would read as one CR LF: that file says something else.
                    if (codeLength == 0 && codeEnding[0] == '\n' && content.ends_with('\r'))
                        continue;
                    // step counts the pairs written, so pair i has the letter 'a' + i % 26.
                    // Neighbouring codes that are not empty differ, and a reader that slips by a
                    // pair is noticed.
                    const std::string code(codeLength, static_cast<char>('a' + step % 26));
                    // The blanks between v and w must come back untouched, and the two letters
                    // show whether either end of the value was lost.
                    const std::string value = "v" + std::string(valueLength, ' ') + "w";
                    content += code + codeEnding + value + valueEnding;
                    expected.emplace_back(code, value);
                    ++step;
                }
            }
        }
    }
    const Pairs pairs = ReadPairs(content);
    ASSERT_EQ(pairs.size(), expected.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        // Stops at the first difference, since one misplaced line end would shift the pairs after
        // it and report thousands of failures.
        ASSERT_EQ(pairs[i], expected[i]) << "pair " << i;
    }
}

TEST(LineSource, ManyShortLinesWithOnlyCarriageReturns) {
    std::string content;
    // Seven bytes a pair make 2,100,000 bytes, just over 2 MiB, so the lines run across two block
    // boundaries without a single LF in the file.
    for (int i = 0; i < 300000; ++i) content += "10\r1.5\r";
    const Pairs pairs = ReadPairs(content);
    ASSERT_EQ(pairs.size(), 300000u);
    EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>("10", "1.5")));
}

// A folder, a device and a missing path each give their own result. Each is opened with a fresh
// LineSource, so no result depends on an earlier Open. The test needs a system that has /dev/null.
TEST(LineSource, FolderIsToldApartFromOtherFilesThatAreNoDrawing) {
    testing::TempFile file("0\nEOF\n");
    LineSource source;
    EXPECT_EQ(source.Open(file.dir().string()), LineSource::OpenResult::Folder);
    LineSource device;
    EXPECT_EQ(device.Open("/dev/null"), LineSource::OpenResult::OtherError);
    LineSource missing;
    EXPECT_EQ(missing.Open(file.path() + ".missing"), LineSource::OpenResult::Missing);
}

// The head is the file's first bytes as they are, whatever the line breaks,
// and the pairs still start at the beginning after it.
TEST(LineSource, HeadThenPairs) {
    struct Case {
        const char* name;
        std::string content;
        std::size_t size;
        std::string head;
    };
    // In the first case six bytes are '0', CR, LF, 'E', 'O', 'F', so the head stops before the
    // second CR LF. A file shorter than the size asked for gives what it has. The case with zero
    // bytes passes the length 6 to std::string, which would otherwise stop at the first zero and
    // hold two characters.
    const Case cases[] = {
        {"longer", "0\r\nEOF\r\n", 6, "0\r\nEOF"},
        {"exact", "0\nEOF\n", 6, "0\nEOF\n"},
        {"shorter", "0\nEOF", 6, "0\nEOF"},
        {"empty", "", 6, ""},
        {"zero bytes kept", std::string("0\n\0\0F\n", 6), 6, std::string("0\n\0\0F\n", 6)},
    };
    for (const Case& c : cases) {
        testing::TempFile file(c.content);
        LineSource source;
        ASSERT_EQ(source.Open(file.path()), LineSource::OpenResult::Ok) << c.name;
        std::string_view head;
        ASSERT_TRUE(source.Head(c.size, head)) << c.name;
        EXPECT_EQ(head, c.head) << c.name;
        std::string_view code, value;
        // Head succeeds on an empty file with an empty view; that there is nothing to read shows
        // up in the first NextPair.
        if (c.content.empty()) {
            EXPECT_EQ(source.NextPair(code, value), LineSource::PairResult::End) << c.name;
        } else {
            ASSERT_EQ(source.NextPair(code, value), LineSource::PairResult::Ok) << c.name;
            EXPECT_EQ(code, "0") << c.name;
        }
    }
}

TEST(LineSource, PairBeyondTheBufferLimitIsCut) {
    constexpr std::size_t kLimit = std::size_t{4} << 20;
    // The second value alone fills the limit, so together with its code line and line ends the
    // pair cannot fit.
    const std::string content = "0\nA\n1\n" + std::string(kLimit, 'x') + "\n2\nB\n";
    testing::TempFile file(content);
    LineSource source(kLimit);
    ASSERT_EQ(source.Open(file.path()), LineSource::OpenResult::Ok);
    std::string_view code, value;
    ASSERT_EQ(source.NextPair(code, value), LineSource::PairResult::Ok);
    EXPECT_EQ(code, "0");
    // A cut pair still delivers its code and the beginning of its value, so a caller can say which
    // pair was too long.
    ASSERT_EQ(source.NextPair(code, value), LineSource::PairResult::TooLong);
    EXPECT_EQ(code, "1");
    EXPECT_GT(value.size(), 0u);
    EXPECT_LE(value.size(), kLimit);
    // Reading does not resume after a cut: the pair "2", "B" is still in the file, yet the source
    // reports End.
    EXPECT_EQ(source.NextPair(code, value), LineSource::PairResult::End);
}

}  // namespace
}  // namespace selvane
