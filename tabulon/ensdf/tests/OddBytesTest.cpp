// Cards with bytes a card should not hold: characters of several bytes, bytes that are not
// UTF-8, and line ends of every convention.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "ensdf/CardStream.h"
#include "ensdf/CardWriter.h"
#include "json/Utf8.h"
#include "testsupport/Cards.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;
using testing::card;

const std::string fffd = "\xEF\xBF\xBD";

fs::path writeTemp(const std::string& text) {
    static int counter = 0;
    const fs::path path = fs::temp_directory_path() /
                          ("oddbytes-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                           "-" + std::to_string(counter++) + ".ens");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::size_t warningsWith(const EnsdfDataset& ds, const std::string& text) {
    std::size_t n = 0;
    for (const std::string& w : ensdf::warningTexts(ds.warnings)) n += w.find(text) != std::string::npos ? 1 : 0;
    return n;
}

const std::string idCard = card(" 60NI", {{10, "60CO B- DECAY"}});

TEST(OddBytes, ColumnsCountCharactersAndCardsAreCutBetweenThem) {
    // é takes two bytes: 79 columns and é are 80 characters, one card and no cut.
    std::string exact = card(" 60NI c", "x");
    exact.resize(79, ' ');
    exact += "\xC3\xA9";
    const std::string over = exact.substr(0, 79) + "y\xC3\xA9";  // 80 columns, then é in column 81
    const EnsdfDataset ds = parseEnsdf({idCard, exact, over});
    ASSERT_EQ(ds.comments.size(), 2u);
    EXPECT_EQ(ds.comments[0].lines[0], "x" + std::string(69, ' ') + "\xC3\xA9");
    EXPECT_EQ(ds.comments[1].lines[0].back(), 'y');
    EXPECT_EQ(warningsWith(ds, "card longer than 80 characters"), 1u);
    for (const std::string& w : ensdf::warningTexts(ds.warnings)) EXPECT_TRUE(isValidUtf8(w)) << w;

    // A character cut apart by a field's columns is not left in pieces.
    std::string level = card(" 60NI  L", {{10, "100.0"}});
    level.resize(18, ' ');
    level += "\xE2\x80\x98" "2+";  // a three-byte character in columns 19-21
    const EnsdfDataset cut = parseEnsdf({idCard, level});
    ASSERT_EQ(cut.records.size(), 2u);
    for (const auto& [name, item] : cut.records[1].items) {
        EXPECT_TRUE(isValidUtf8(item.value)) << name;
        EXPECT_TRUE(isValidUtf8(item.uncertainty)) << name;
    }
}

TEST(OddBytes, BytesThatAreNotUtf8BecomeReplacementCharactersWithAWarning) {
    const std::string latin = card(" 60NI c", "Mesure \xE9t\xE9 \xC3");
    const EnsdfDataset ds = parseEnsdf({idCard, latin, card(" 60NI c", "caf\xC3\xA9 is fine")});
    ASSERT_EQ(ds.comments.size(), 2u);
    EXPECT_EQ(ds.comments[0].text, "Mesure " + fffd + "t" + fffd + " " + fffd);
    EXPECT_EQ(ds.comments[1].text, "caf\xC3\xA9 is fine");
    ASSERT_EQ(ds.warnings.size(), 1u);
    EXPECT_EQ(ds.warnings[0].text,
              "bytes that are not UTF-8 replaced by U+FFFD: " + card(" 60NI c", "Mesure " + fffd + "t" + fffd + " " + fffd));
}

TEST(OddBytes, EveryLineEndConventionReadsAlike) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"A\nB\n\nC", {"A", "B", "", "C"}},
        {"A\r\nB\r\n\r\nC\r\n", {"A", "B", "", "C"}},
        {"A\rB\r\rC\r", {"A", "B", "", "C"}},      // carriage returns alone
        {"A\r\r\nB\r\r\r\nC", {"A", "B", "C"}},     // converted twice: one line end
        {"A\rB\nC\r\nD", {"A", "B", "C", "D"}},     // mixed
    };
    for (const Case& c : cases) {
        const fs::path path = writeTemp(c.text);
        EXPECT_EQ(readCards(path.string()), c.lines) << c.text;
        CardStream stream(path.string());
        std::vector<std::string> streamed;
        CardBlock block;
        while (stream.next(block)) streamed.insert(streamed.end(), block.lines.begin(), block.lines.end());
        std::vector<std::string> nonEmpty;
        for (const std::string& line : c.lines)
            if (!line.empty()) nonEmpty.push_back(line);
        EXPECT_EQ(streamed, nonEmpty) << c.text;
        fs::remove(path);
    }
    // Data sets and their first lines are found in a file of carriage returns as in any other.
    const fs::path path = writeTemp("A\rB\r\r\rC\r");
    CardStream stream(path.string());
    CardBlock block;
    ASSERT_TRUE(stream.next(block));
    EXPECT_EQ(block.lines, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(stream.moreData());
    ASSERT_TRUE(stream.next(block));
    EXPECT_EQ(block.lines, std::vector<std::string>{"C"});
    EXPECT_EQ(block.firstLine, 4u);
    fs::remove(path);
}

// A NUL or a tab is no data: a NUL is read as a blank, a tab moves to the next multiple of 8
// columns, each with a warning naming the card.
TEST(OddBytes, NulAndTabInACardAreWarnedOf) {
    const std::string nul = card(" 60NI  L", {{10, "234.5"}, {20, "7"}}) + std::string(1, '\0');
    EnsdfDataset ds = parseEnsdf({idCard, nul});
    ASSERT_EQ(ds.records.size(), 2u);
    const EnsdfItem* energy = ds.records[1].item("E");
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->value, "234.5");
    EXPECT_EQ(energy->uncertainty, "7");
    EXPECT_EQ(ensdf::warningTexts(ds.warnings),
              std::vector<std::string>{"control characters read as blanks: " + card(" 60NI  L", {{10, "234.5"}, {20, "7"}})});

    ds = parseEnsdf({idCard, " 60NI  L 100.0\t5"});
    ASSERT_EQ(ds.records.size(), 2u);
    EXPECT_EQ(ds.records[1].card, " 60NI  L 100.0  5");
    EXPECT_EQ(ensdf::warningTexts(ds.warnings), std::vector<std::string>{"tabs expanded to the next multiple of 8 columns:  60NI  L 100.0  5"});
}

// Tab stops count characters, and each warning quotes the card with both repairs made.
TEST(OddBytes, AWarningQuotesTheCardAsRepaired) {
    const EnsdfDataset ds = parseEnsdf({idCard, card(" 60NI  L", "1\xE9\t2") + std::string(1, '\0')});
    for (const std::string& w : ensdf::warningTexts(ds.warnings)) EXPECT_TRUE(isValidUtf8(w)) << w;
    EXPECT_EQ(ensdf::warningTexts(ds.warnings), (std::vector<std::string>{
                               "tabs expanded to the next multiple of 8 columns:  60NI  L 1" + fffd + "     2",
                               "control characters read as blanks:  60NI  L 1" + fffd + "     2",
                               "bytes that are not UTF-8 replaced by U+FFFD:  60NI  L 1" + fffd + "     2"}));
}

TEST(OddBytes, WrittenCardsNeverSplitACharacter) {
    // 70 letters and a word of quotation marks: a hard cut must fall between characters.
    std::string word;
    for (int i = 0; i < 30; ++i) word += "\xE2\x80\x98";
    const std::vector<std::string> lines = wrapText(std::string(70, 'a') + word, 71, 71);
    for (const std::string& line : lines) {
        EXPECT_TRUE(isValidUtf8(line)) << line;
        EXPECT_LE(line.size(), 71u);
    }
    std::string whole;
    for (const std::string& line : lines) whole += line;
    EXPECT_EQ(whole, std::string(70, 'a') + word);

    const std::vector<std::string> cards = continuationCards(" 60NI", 'L', '2', {"XX=" + std::string(67, 'b') + word});
    for (const std::string& c : cards) EXPECT_TRUE(isValidUtf8(c)) << c;
}

}  // namespace
}  // namespace ensdf
