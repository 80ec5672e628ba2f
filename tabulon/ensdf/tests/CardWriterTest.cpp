#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ensdf/CardWriter.h"
#include "ensdf/Text.h"

namespace ensdf {
namespace {

TEST(StringHelpers, UpperAndTrim) {
    EXPECT_EQ(toUpper("60co b-"), "60CO B-");
    EXPECT_EQ(toUpper(std::string("\xe9x", 2)), std::string("\xe9X", 2));
    EXPECT_EQ(trim(" \t\r\n a b \n\t"), "a b");
    EXPECT_EQ(trim(" \t\r\n"), "");
    EXPECT_EQ(trim(""), "");
}

// The helpers are ASCII whatever the locale; trimming takes a set of its own where the update
// keeps CR and LF as text.
TEST(StringHelpers, AsciiClassesAndTrimSets) {
    EXPECT_EQ(toLower("60CO B-\xC9"), "60co b-\xC9");
    EXPECT_TRUE(isDigit('0') && isDigit('9') && !isDigit('a') && !isDigit('\xB2'));
    EXPECT_TRUE(isLetter('a') && isLetter('Z') && !isLetter('1') && !isLetter('\xE9'));
    const struct {
        const char* text;
        std::string_view space;
        const char* trimmed;
    } cases[] = {
        {" \tA B\t ", kBlanksAndTabs, "A B"},
        {"\r A \n", kBlanksAndTabs, "\r A \n"},
        {"\r A \n", kSpaceChars, "A"},
        {" \t ", kBlanksAndTabs, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim(c.text, c.space), c.trimmed) << c.text;
        EXPECT_EQ(trimView(c.text, c.space), c.trimmed) << c.text;
    }
}

TEST(Nucid, MassAndSymbol) {
    EXPECT_EQ(makeNucid(60, "co"), " 60CO");
    EXPECT_EQ(makeNucid(60, "Co"), " 60CO");
    EXPECT_EQ(makeNucid(3, "He"), "  3HE");
    EXPECT_EQ(makeNucid(235, "U"), "235U ");
    EXPECT_EQ(makeNucid(1, "NN"), "  1NN");
    EXPECT_EQ(makeNucid(294, "Ogx"), "294OG");
    EXPECT_EQ(makeNucid(1000, "X"), "1000X ");
}

TEST(ContinuationSequence, CharactersOfTheNthCard) {
    const std::vector<std::pair<std::uint64_t, char>> cases = {
        {1, '2'}, {8, '9'}, {9, '0'}, {10, 'A'}, {35, 'Z'}, {36, 'a'}, {61, 'z'}, {62, '2'}, {122, 'z'}, {123, '2'},
    };
    for (const auto& [n, c] : cases) EXPECT_EQ(continuationChar(n), c) << n;
    std::string seen;
    for (std::uint64_t n = 1; n <= 61; ++n) seen += continuationChar(n);
    EXPECT_EQ(seen.find('1'), std::string::npos);
}

TEST(CardPut, FixedColumnsAndPlacement) {
    Card blank(" 60NI");
    EXPECT_EQ(blank.text(), " 60NI");
    EXPECT_EQ(Card("").text(), "");
    EXPECT_EQ(Card("123456789", '2', 'c', 'L', '1').text(), "123452cL1");

    Card c(" 60NI", ' ', ' ', 'G');
    EXPECT_TRUE(c.put(22, 29, "1.5"));  // column 21 blank: no shift
    EXPECT_EQ(c.text(), " 60NI  G" + std::string(13, ' ') + "1.5");

    Card d(" 60NI", ' ', ' ', 'G');
    EXPECT_TRUE(d.put(10, 21, "1332.492  14"));
    EXPECT_TRUE(d.put(22, 29, "1.5"));  // column 21 taken: one column later
    EXPECT_EQ(d.text(), " 60NI  G 1332.492  14 1.5");

    Card e(" 60NI", ' ', ' ', 'G');
    EXPECT_TRUE(e.put(10, 21, "123456789012"));
    EXPECT_TRUE(e.put(22, 29, "12345678"));  // as wide as its span: never shifted
    EXPECT_EQ(e.text(), " 60NI  G 12345678901212345678");

    Card f(" 60NI", ' ', ' ', 'L');
    EXPECT_TRUE(f.put(10, 19, "0.0"));  // a span starting in column 10 never shifts (column 9 is L)
    EXPECT_EQ(f.text(), " 60NI  L 0.0");

    Card g(" 60NI", ' ', ' ', 'L');
    const std::string before = g.text();
    EXPECT_FALSE(g.put(10, 39, std::string(31, 'x')));
    EXPECT_EQ(g.text(), before);
    EXPECT_TRUE(g.put(10, 39, ""));
    EXPECT_EQ(g.text(), before);
    EXPECT_FALSE(g.put(0, 5, "x"));
    EXPECT_FALSE(g.put(79, 81, "x"));
    EXPECT_FALSE(g.put(30, 20, "x"));

    Card h(" 60NI", ' ', ' ', 'L');
    EXPECT_TRUE(h.put(22, 29, "ABCDEFGH"));
    EXPECT_TRUE(h.put(22, 29, "xy"));  // covers only the start of what was there
    EXPECT_EQ(h.text(), " 60NI  L" + std::string(13, ' ') + "xyCDEFGH");

    Card last(" 60NI");
    EXPECT_TRUE(last.put(80, 80, "Q"));
    EXPECT_EQ(last.text().size(), 80u);
}

TEST(WrapText, Lines) {
    struct Case {
        std::string text;
        std::size_t first;
        std::size_t other;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"", 10, 10, {""}},
        {"short", 10, 10, {"short"}},
        {"exactly10c", 10, 10, {"exactly10c"}},
        {"aaaa bbbb cccc", 10, 10, {"aaaa bbbb", "cccc"}},
        // a blank right after the width still breaks
        {"aaaaaaaaaa bbb", 10, 10, {"aaaaaaaaaa", "bbb"}},
        {"abcdefghijklmnopqrstuvwxyz", 10, 10, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        {"aa {+b c} dddd", 10, 10, {"aa {+b c}", "dddd"}},
        // brace depth is counted per line
        {"aa{+b c d e}x yy", 6, 6, {"aa{+b ", "c d", "e}x yy"}},
        {"|a bc |b de", 5, 5, {"|a bc", "|b de"}},
        {"ab| cd ef", 6, 6, {"ab| cd", "ef"}},
        {"ab| cd ef", 5, 5, {"ab| c", "d ef"}},
        {"ab  cd  ef", 5, 5, {"ab", " cd", " ef"}},
        {"first line x second", 12, 6, {"first line x", "second"}},
        {"one two three four", 3, 9, {"one", "two three", "four"}},
        {" leading blank", 5, 9, {" lead", "ing blank"}},
        {"}} a b", 3, 3, {"}}", "a b"}},
        // a brace no "}" closes opens no group: the blanks after it still break
        {"a{+b c d", 5, 5, {"a{+b", "c d"}},
        {"Q{++) v {I8} w", 7, 7, {"Q{++) v", "{I8} w"}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrapText(c.text, c.first, c.other), c.lines) << c.text;
}

TEST(CommentCards, LabelsIndentAndContinuations) {
    EXPECT_EQ(commentCards(" 60NI", 'c', 'L', "E", false, ""), (std::vector<std::string>{" 60NI cL E$"}));
    EXPECT_EQ(commentCards(" 60NI", 'c', ' ', "", false, "text"), (std::vector<std::string>{" 60NI c  text"}));
    EXPECT_EQ(commentCards(" 60NI", 'c', 'G', "", true, "indented"),
              (std::vector<std::string>{" 60NI cG" + std::string(11, ' ') + "indented"}));
    EXPECT_EQ(commentCards(" 60NI", 'd', 'G', "E,RI", true, "x"), (std::vector<std::string>{" 60NI dG E,RI$x"}));
    // A first word too long to stand after the ten blanks, short enough for a card: no blanks, no cut.
    const std::string longWord = "Configuration=" + std::string(51, 'x');
    EXPECT_EQ(commentCards(" 60NI", 'c', 'L', "", true, longWord + " end"),
              (std::vector<std::string>{" 60NI cL " + longWord + " end"}));

    // 71 columns per card; the first one also holds the labels
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i % 10) + " ";
    words.pop_back();  // 30 words of 5 letters: 179 characters
    const auto cards = commentCards(" 60NI", 't', 'L', "E", false, words);
    ASSERT_EQ(cards.size(), 3u);
    // "E$" + 11 words (65) fits in 71, a 12th would need 71 + 2
    EXPECT_EQ(cards[0], " 60NI tL E$word0 word1 word2 word3 word4 word5 word6 word7 word8 word9 word0");
    EXPECT_EQ(cards[1].substr(0, 10), " 60NI2tL w");
    EXPECT_EQ(cards[2].substr(0, 10), " 60NI3tL w");
    for (const auto& c : cards) EXPECT_LE(c.size(), 80u);
}

// A text that begins with a blank (read from an empty first card) whose first word fits only on a
// whole card, such as a ruler of 71 signs: the first card stays empty and the word whole.
TEST(CommentCards, EmptyFirstCardBeforeAWholeCardWord) {
    const std::string ruler(71, '=');
    struct Case {
        const char* what;
        bool indent;
        std::string text;
        std::vector<std::string> cards;
    };
    const std::vector<Case> cases = {
        {"ruler after the indent", true, " " + ruler + " -ea- text",
         {" 60NI dL", " 60NI2dL " + ruler, " 60NI3dL -ea- text"}},
        {"ruler without indent", false, " " + ruler, {" 60NI dL", " 60NI2dL " + ruler}},
        {"a first word that fits stays on the first card", false, " " + std::string(70, '-') + " x",
         {" 60NI dL  " + std::string(70, '-'), " 60NI2dL x"}},
        {"a word longer than a card is cut as before", false, " " + std::string(75, 'x'),
         {" 60NI dL  " + std::string(70, 'x'), " 60NI2dL xxxxx"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(commentCards(" 60NI", 'd', 'L', "", c.indent, c.text), c.cards) << c.what;
}

TEST(CommentCards, ManyCardsUseTheContinuationSequence) {
    const std::string text(71 * 12, 'x');
    const auto cards = commentCards(" 60NI", 'c', ' ', "", false, text);
    ASSERT_EQ(cards.size(), 12u);
    EXPECT_EQ(cards[1][5], '2');
    EXPECT_EQ(cards[8][5], '9');
    EXPECT_EQ(cards[9][5], '0');
    EXPECT_EQ(cards[10][5], 'A');
    EXPECT_EQ(cards[11][5], 'B');
}

TEST(CommentCards, OverlongLabelsAreKept) {
    const std::string labels(75, 'E');
    const auto cards = commentCards(" 60NI", 'c', 'L', labels, false, "text");
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0], " 60NI cL " + std::string(71, 'E'));
    EXPECT_EQ(cards[1], " 60NI2cL EEEE$text");
    // labels of 70 characters exactly fill the first card
    const auto full = commentCards(" 60NI", 'c', 'L', std::string(70, 'E'), false, "text");
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(full[0], " 60NI cL " + std::string(70, 'E') + "$");
    EXPECT_EQ(full[1], " 60NI2cL text");
}

TEST(ContinuationCardsTest, Packing) {
    EXPECT_TRUE(continuationCards(" 60NI", 'L', '2', {}).empty());
    EXPECT_EQ(continuationCards(" 60NI", 'L', '2', {"XREF=A", "BE=1.2 3"}),
              (std::vector<std::string>{" 60NI2 L XREF=A$BE=1.2 3"}));

    const std::string forty = "X=" + std::string(38, '4');
    const auto two = continuationCards(" 60NI", 'G', 'F', {forty, forty});
    EXPECT_EQ(two, (std::vector<std::string>{" 60NIF G " + forty, " 60NIF G " + forty}));

    const std::string thirty = "Y=" + std::string(28, '3');
    EXPECT_EQ(continuationCards(" 60NI", 'B', '2', {thirty, thirty}),
              (std::vector<std::string>{" 60NI2 B " + thirty + "$" + thirty}));
    // 35 + 1 + 35 = 71 still fits
    const std::string t35 = "Z=" + std::string(33, '5');
    EXPECT_EQ(continuationCards(" 60NI", 'B', '2', {t35, t35}).size(), 1u);

    const std::string long150 = "L=" + std::string(148, 'v');
    const auto three = continuationCards(" 60NI", 'L', '2', {long150});
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].size(), 80u);
    EXPECT_EQ(three[1].size(), 80u);
    EXPECT_EQ(three[2], " 60NI2 L " + std::string(8, 'v'));
    EXPECT_EQ(three[0].substr(0, 11), " 60NI2 L L=");

    // the rest of a long item is packed with the items after it
    const auto mixed = continuationCards(" 60NI", 'L', '2', {long150, "A=1"});
    EXPECT_EQ(mixed.back(), " 60NI2 L " + std::string(8, 'v') + "$A=1");
}

TEST(DecimalsNeeded, FewestDecimals) {
    EXPECT_EQ(decimalsNeeded(12.5), 1);
    EXPECT_EQ(decimalsNeeded(3.0), 0);
    EXPECT_EQ(decimalsNeeded(0.1 + 0.2), 1);
    EXPECT_EQ(decimalsNeeded(-0.25), 2);
    EXPECT_EQ(decimalsNeeded(1e-5), 5);
    EXPECT_EQ(decimalsNeeded(1.0 / 3.0), 9);
    EXPECT_EQ(decimalsNeeded(1e300), 0);
    EXPECT_EQ(decimalsNeeded(1e-13), 0);  // within the absolute tolerance of 1e-9
}

}  // namespace
}  // namespace ensdf
