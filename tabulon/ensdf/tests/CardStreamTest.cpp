/*
 * Tests how CardStream reads a file of ENSDF cards into CardBlocks. Each block is a run of lines
 * that are not blank, together with the zero-based index of its first line. The tests cover how
 * blank or whitespace-only lines end a data set, how CR and LF end lines, and how moreData looks
 * past blank lines. They also check the Error kind, message and place raised for a file that can't
 * be opened or holds an overlong line, and which card identificationCard picks. The helper
 * writeTemp writes a temporary file, and allBlocks drains a stream by calling next until it
 * returns false.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "ensdf/CardStream.h"
#include "json/Error.h"
#include "testsupport/Cards.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;

// Builds a path under the TEST_DATA_DIR directory, which the build must define as a macro.
std::string dataPath(const std::string& name) { return std::string(TEST_DATA_DIR) + "/" + name; }

// The steady-clock count names the file, and the static counter keeps two files written in the
// same clock tick apart.
fs::path writeTemp(const std::string& text) {
    static int counter = 0;
    const fs::path path = fs::temp_directory_path() /
                          ("cardstream-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                           "-" + std::to_string(counter++) + ".ens");
    // Binary mode writes CR and LF bytes as given, so the line-end cases reach the stream
    // unchanged.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// One block object is passed to every call, so the exact lines expected in each test show that
// next replaces a block's lines rather than adding to them.
std::vector<CardBlock> allBlocks(const std::string& path) {
    CardStream stream(path);
    std::vector<CardBlock> blocks;
    CardBlock block;
    while (stream.next(block)) blocks.push_back(block);
    return blocks;
}

TEST(CardStream, SplitsAFileIntoTheDataSetsParseEnsdfDelimits) {
    const std::vector<CardBlock> blocks = allBlocks(dataPath("several.ens"));
    const std::vector<std::string> lines = readCards(dataPath("several.ens"));
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].firstLine, 0u);
    EXPECT_EQ(blocks[0].lines, std::vector<std::string>(lines.begin(), lines.begin() + 3));
    EXPECT_EQ(blocks[1].firstLine, 4u);
    EXPECT_EQ(blocks[1].lines, (std::vector<std::string>{" 22NE    22NE ADOPTED LEVELS", " 22NE  L 0.0"}));
    EXPECT_EQ(blocks[2].firstLine, 7u);  // a line of blanks also ends a data set
    EXPECT_EQ(blocks[2].lines, (std::vector<std::string>{" 23NE    THIRD"}));
    // Each block parses to what the file's first data set parses to when it stands alone.
    EXPECT_EQ(parseEnsdf(blocks[0].lines).records, parseEnsdf(lines).records);
}

TEST(CardStream, LineEndsBlankRunsAndTheLastLine) {
    struct Case {
        std::string text;
        std::vector<std::vector<std::string>> blocks;
        std::vector<std::size_t> firstLines;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"\n \n\t\r\n", {}, {}},
        {"A\r\nB\r\r\n\r\nC", {{"A", "B"}, {"C"}}, {0, 3}},
        {"\n\nA\n\n\n\nB\n", {{"A"}, {"B"}}, {2, 6}},
    };
    for (const Case& c : cases) {
        const fs::path path = writeTemp(c.text);
        const std::vector<CardBlock> blocks = allBlocks(path.string());
        ASSERT_EQ(blocks.size(), c.blocks.size()) << c.text;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i].lines, c.blocks[i]) << c.text;
            EXPECT_EQ(blocks[i].firstLine, c.firstLines[i]) << c.text;
        }
        fs::remove(path);
    }
}

// The first file holds A, three blank or whitespace lines, then B, so B starts at index 4.
TEST(CardStream, MoreDataLooksOnlyForSomethingNotBlank) {
    const fs::path several = writeTemp("A\n\n \t\r\n\nB\n");
    CardStream a(several.string());
    CardBlock block;
    ASSERT_TRUE(a.next(block));
    EXPECT_TRUE(a.moreData());
    ASSERT_TRUE(a.next(block));  // the data set after it is still read whole
    EXPECT_EQ(block.lines, std::vector<std::string>{"B"});
    EXPECT_EQ(block.firstLine, 4u);
    EXPECT_FALSE(a.moreData());

    const fs::path one = writeTemp("A\n\n \n\t\n");
    CardStream b(one.string());
    ASSERT_TRUE(b.next(block));
    EXPECT_FALSE(b.moreData());
    fs::remove(several);
    fs::remove(one);
}

// Both a missing path and a directory fail in the constructor. Each error is caught both as
// std::runtime_error and as Error.
TEST(CardStream, UnreadableInput) {
    EXPECT_THROW(CardStream("/no/such/file.ens"), std::runtime_error);
    EXPECT_THROW(CardStream(fs::temp_directory_path().string()), std::runtime_error);
    for (const std::string& path : {std::string("/no/such/file.ens"), fs::temp_directory_path().string()}) {
        try {
            CardStream stream(path);
            ADD_FAILURE() << path;
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), ErrorKind::CannotOpen) << path;
            EXPECT_EQ(e.what(), "cannot open " + path);
            EXPECT_EQ(e.place().file, path);
        }
    }
}

// A line that is no card stops the reading with the line it is on.
TEST(CardStream, RunawayLineIsBadCardsAtItsLine) {
    // The overlong line is the file's second line. The error place counts lines from 1, whereas
    // CardBlock::firstLine counts from 0.
    const fs::path file = writeTemp(" 22NE    22NA EC DECAY\n" + std::string(kMaxLineBytes + 1, 'x') + "\n");
    CardStream stream(file.string());
    CardBlock block;
    try {
        stream.next(block);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::BadCards);
        EXPECT_EQ(e.what(), file.string() + ":2: a line longer than 4096 bytes: not a file of ENSDF cards");
        EXPECT_EQ(e.place().file, file.string());
        EXPECT_EQ(e.place().line, 2u);
    }
    fs::remove(file);
}

// identificationCard skips leading empty lines, comment cards and continuation cards. It gives
// nullopt when the first record is another kind, such as a level card, when no record comes, or
// when a blank line ends the data set first.
TEST(IdentificationCard, TheFirstRecordAsParseEnsdfFindsIt) {
    struct Case {
        std::vector<std::string> lines;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {{std::string(" 22NE    22NA EC DECAY") + std::string(17, ' ') + "1990AB01", " 22NE  L 0.0"}, "22NA EC DECAY"},
        // comments and a stray continuation card come before the first record
        {{" 22NE c  a comment", " 22NE2  L XREF=A", " 22NE    22NE ADOPTED LEVELS"}, "22NE ADOPTED LEVELS"},
        {{"", " 22NE    X"}, "X"},
        {{" 22NE  L 0.0", " 22NE    22NA EC DECAY"}, std::nullopt},  // first record is a level
        {{" 22NE c  only a comment"}, std::nullopt},
        {{" 22NE c  comment", "", " 22NE    22NA EC DECAY"}, std::nullopt},  // ended before a record
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> card = identificationCard(c.lines);
        EXPECT_EQ(card.has_value(), c.name.has_value()) << (c.lines.empty() ? "" : c.lines[0]);
        if (card && c.name) {
            // Columns 10 to 39 hold the name without the reference in column 40 onward. The first
            // case ends the name at column 22 and pads it with 17 blanks.
            EXPECT_EQ(cols(*card, 10, 39), *c.name);
        }
    }
}

}  // namespace
}  // namespace ensdf
