// Record alignment between the rendered base data set and the edited file.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ensdf/CardReader.h"
#include "update/Updater.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using ensdf::testing::card;

// Holds the alignment result in a form the tests can compare. baseMatch and modifiedMatch hold one
// entry per record of their side: the index of the paired record on the other side, or -1 if it
// has none. In TiesSkipTheBaseGroup, baseMatch {0,-1,1} means base record 1 is unpaired and base
// record 2 pairs with modified record 1. count is the number of records added or removed.
struct Aligned {
    std::vector<std::ptrdiff_t> baseMatch, modifiedMatch;
    std::vector<std::string> warnings;
    std::size_t count = 0;
};

// Aligns the parsed card lists through Updater::alignRecords; the empty document and default
// options only serve to construct the Updater. The fields are moved out in the order Aligned
// declares them.
Aligned alignCards(const std::vector<std::string>& baseCards, const std::vector<std::string>& modCards) {
    Json doc = Json::object();
    Updater updater(doc, UpdateOptions{});
    Alignment a = updater.alignRecords(parseEnsdf(baseCards), parseEnsdf(modCards));
    return {std::move(a.baseMatch), std::move(a.modifiedMatch), std::move(a.warnings), a.recordsAddedOrRemoved};
}

// Every scheme begins with this identification card, so index 0 of each match vector is the
// identification record, and in these tests it always pairs with 0.
const std::string kId = card(" 60NI", "60CO B- DECAY");

// Puts kId in front of the given records, so record k of the list becomes index k + 1 in the match
// vectors.
std::vector<std::string> scheme(const std::vector<std::string>& records) {
    std::vector<std::string> cards{kId};
    cards.insert(cards.end(), records.begin(), records.end());
    return cards;
}

// With identical input, each base record i pairs with modified record i, with no count and no
// warning.
TEST(Align, IdenticalFilesPairEveryRecord) {
    const auto cards = scheme({card(" 60CO  P", "0.0"), card(" 60NI  G", "50"), card(" 60NI  L", "0.0"),
                               card(" 60NI  L", "100"), card(" 60NI  G", "100"), card(" 60NI  B", "900")});
    const Aligned a = alignCards(cards, cards);
    for (std::size_t i = 0; i < a.baseMatch.size(); ++i) EXPECT_EQ(a.baseMatch[i], static_cast<std::ptrdiff_t>(i));
    EXPECT_EQ(a.count, 0u);
    EXPECT_TRUE(a.warnings.empty());
}

// L 100 and G 100 both become 101. They lie in a gap of two records on each side, between the
// paired L 0.0 and L 200, so they pair in order and nothing is counted as added.
TEST(Align, EditedLevelEnergyStaysWithItsLevel) {
    const auto base = scheme({card(" 60NI  L", "0.0"), card(" 60NI  L", "100"), card(" 60NI  G", "100"),
                              card(" 60NI  L", "200")});
    const auto mod = scheme({card(" 60NI  L", "0.0"), card(" 60NI  L", "101"), card(" 60NI  G", "101"),
                             card(" 60NI  L", "200")});
    const Aligned a = alignCards(base, mod);
    EXPECT_EQ(a.baseMatch, (std::vector<std::ptrdiff_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(a.count, 0u);
}

// L 0.0 (1) pairs with 1 and L 200 (2) with 4. Modified records 2 and 3 stay unpaired and give one
// "added" warning each, in file order, so the count is 2.
TEST(Align, InsertedLevelIsAddedWithItsRecords) {
    const auto base = scheme({card(" 60NI  L", "0.0"), card(" 60NI  L", "200")});
    const auto mod = scheme({card(" 60NI  L", "0.0"), card(" 60NI  L", "100"), card(" 60NI  G", "100"),
                             card(" 60NI  L", "200")});
    const Aligned a = alignCards(base, mod);
    EXPECT_EQ(a.baseMatch, (std::vector<std::ptrdiff_t>{0, 1, 4}));
    EXPECT_EQ(a.count, 2u);
    const std::vector<std::string> expected = {
        "record added to the ENSDF file (not applied to the JSON):  60NI  L 100",
        "record added to the ENSDF file (not applied to the JSON):  60NI  G 100",
    };
    EXPECT_EQ(a.warnings, expected);
}

// Base G 100 (2) pairs with modified 3, and G 200 (3) with modified 2. G 300 (4) has no equal key,
// so it pairs with G 299 (4), the only gamma left.
TEST(Align, PairingInsideALevel) {
    // Swapped gammas pair by key; an edited energy pairs with the first gamma left.
    const auto base = scheme({card(" 60NI  L", "300"), card(" 60NI  G", "100"), card(" 60NI  G", "200"),
                              card(" 60NI  G", "300")});
    const auto mod = scheme({card(" 60NI  L", "300"), card(" 60NI  G", "200"), card(" 60NI  G", "100"),
                             card(" 60NI  G", "299")});
    const Aligned a = alignCards(base, mod);
    EXPECT_EQ(a.baseMatch, (std::vector<std::ptrdiff_t>{0, 1, 3, 2, 4}));
    EXPECT_EQ(a.count, 0u);
}

// 100.0, 100 and 1.0E2 give one key, so the level and its gamma pair in place.
TEST(Align, NumbersWrittenDifferentlyHaveOneKey) {
    const auto base = scheme({card(" 60NI  L", "100.0"), card(" 60NI  G", "100.0")});
    const auto mod = scheme({card(" 60NI  L", "100"), card(" 60NI  G", "1.0E2")});
    const Aligned a = alignCards(base, mod);
    EXPECT_EQ(a.baseMatch, (std::vector<std::ptrdiff_t>{0, 1, 2}));
}

// The N1 and P2 records swap places, yet base N1 (2) pairs with modified 3 and P2 (3) with 2.
// These records pair by key, not by position.
TEST(Align, OtherRecordsPairByOrderOfTheirKey) {
    const auto base = scheme({card(" 60CO  P1", "0.0"), card(" 60NI  N1", "1.0"), card(" 60CO  P2", "58.6"),
                              card(" 60NI  N2", "1.0")});
    const auto mod = scheme({card(" 60CO  P1", "0.0"), card(" 60CO  P2", "58.6"), card(" 60NI  N1", "1.0"),
                             card(" 60NI  N2", "1.0")});
    const Aligned a = alignCards(base, mod);
    EXPECT_EQ(a.baseMatch, (std::vector<std::ptrdiff_t>{0, 1, 3, 2, 4}));
}

// P pairs with P1 and N with N1. P2 is left over as the one added record.
TEST(Align, FirstParentNumberedOneMatchesAnUnnumberedParent) {
    // A document with one parent renders it without number; the file may number it 1.
    const auto base = scheme({card(" 60CO  P", "0.0"), card(" 60NI  N", "1.0")});
    const auto mod = scheme({card(" 60CO  P1", "0.0"), card(" 60NI  N1", "1.0"), card(" 60CO  P2", "58.6")});
    const Aligned a = alignCards(base, mod);
    EXPECT_EQ(a.baseMatch, (std::vector<std::ptrdiff_t>{0, 1, 2}));
    EXPECT_EQ(a.count, 1u);
}

TEST(Align, TiesSkipTheBaseGroup) {
    // Levels in swapped order: both orders give a subsequence of one; the walk
    // skips the base group on a tie, so 200 pairs and 100 is removed and added.
    const auto base = scheme({card(" 60NI  L", "100"), card(" 60NI  L", "200")});
    const auto mod = scheme({card(" 60NI  L", "200"), card(" 60NI  L", "100")});
    const Aligned a = alignCards(base, mod);
    // Only one of the swapped levels pairs. The unpaired base L 100 is reported as removed before
    // the modified L 100 is reported as added.
    EXPECT_EQ(a.baseMatch, (std::vector<std::ptrdiff_t>{0, -1, 1}));
    EXPECT_EQ(a.modifiedMatch, (std::vector<std::ptrdiff_t>{0, 2, -1}));
    const std::vector<std::string> expected = {
        "record removed from the ENSDF file (not applied to the JSON):  60NI  L 100",
        "record added to the ENSDF file (not applied to the JSON):  60NI  L 100",
    };
    EXPECT_EQ(a.warnings, expected);
    EXPECT_EQ(a.count, 2u);
}

TEST(Align, GapsPairOnlyWhenEquallyLong) {
    // One base level against two new ones between paired neighbours: nothing pairs in the gap.
    const auto base = scheme({card(" 60NI  L", "0.0"), card(" 60NI  L", "100"), card(" 60NI  L", "300")});
    const auto mod = scheme({card(" 60NI  L", "0.0"), card(" 60NI  L", "101"), card(" 60NI  L", "102"),
                             card(" 60NI  L", "300")});
    const Aligned a = alignCards(base, mod);
    // Base L 100 (2) stays unpaired, and L 300 pairs 3 -> 4. The count of 3 is one removal plus
    // two additions.
    EXPECT_EQ(a.baseMatch, (std::vector<std::ptrdiff_t>{0, 1, -1, 4}));
    EXPECT_EQ(a.count, 3u);
}

// The walk over the whole table, as the pairing rule states it, for comparison.
std::vector<std::pair<std::size_t, std::size_t>> walkWholeTable(const std::vector<std::string>& a,
                                                                const std::vector<std::string>& b) {
    // L[i][j] is the length of the longest common subsequence of a[i..] and b[j..]. The extra last
    // row and column are zeros for an empty suffix.
    std::vector<std::vector<std::size_t>> L(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
    // Filled from the ends backwards, because each entry reads row i + 1 and column j + 1.
    // Counting down with i-- > 0 stops after 0 without an unsigned wrap.
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            L[i][j] = a[i] == b[j] ? L[i + 1][j + 1] + 1 : std::max(L[i + 1][j], L[i][j + 1]);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    std::size_t i = 0, j = 0;
    // Equal heads pair at once. Otherwise j moves on only when skipping b[j] keeps a strictly
    // longer subsequence; a tie skips a[i]. Example: a = {100, 200} and b = {200, 100} give
    // L[1][0] = L[0][1] = 1, so i moves on and (1, 0) pairs, as TiesSkipTheBaseGroup expects.
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            pairs.emplace_back(i++, j++);
        } else if (L[i + 1][j] < L[i][j + 1]) {
            ++j;
        } else {
            ++i;
        }
    }
    return pairs;
}

// lcsPairs must pick the same pairs as the whole-table walk, ties included. The fixed seed makes
// every failing round repeatable by its number.
TEST(Align, SubsequenceWalkMatchesTheWholeTable) {
    // Few distinct keys make many ties; edits keep a common beginning and end of varying length,
    // as edited files do, including sequences that are all beginning, all end, or empty.
    std::mt19937 random(7);
    // Only three distinct one-letter keys, so equal keys and ties are frequent.
    auto key = [&random] { return std::string(1, static_cast<char>('a' + random() % 3)); };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> a;
        // Lengths from 0 to 11, so empty sequences occur.
        const std::size_t length = random() % 12;
        for (std::size_t k = 0; k < length; ++k) a.push_back(key());
        std::vector<std::string> b = a;
        const int edits = static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // at may equal b.size(), which lets an insertion go at the end. Erase and replace skip
            // that position.
            const std::size_t at = b.empty() ? 0 : random() % (b.size() + 1);
            switch (random() % 3) {
                case 0: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), key()); break;
                case 1: if (at < b.size()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;
                default: if (at < b.size()) b[at] = key(); break;
            }
        }
        // Odd rounds swap the two sides, so each side is tested as both the longer and the shorter
        // one.
        if (round % 2 == 1) std::swap(a, b);
        ASSERT_EQ(lcsPairs(a, b), walkWholeTable(a, b)) << "round " << round;
    }
}

TEST(Align, LongSubsequenceWalkMatchesTheWholeTable) {
    // Sequences long enough to be split rather than solved with one table, with scattered edits
    // and keys that the other side lacks.
    std::mt19937 random(11);
    for (int round = 0; round < 40; ++round) {
        // The alphabet has 2 to 7 keys and the lengths are 300 to 599, with 1 to 200 edits per
        // round.
        const std::size_t alphabet = 2 + random() % 6;
        auto key = [&] { return std::string(1, static_cast<char>('a' + random() % alphabet)); };
        std::vector<std::string> a;
        const std::size_t length = 300 + random() % 300;
        for (std::size_t k = 0; k < length; ++k) a.push_back(key());
        std::vector<std::string> b = a;
        const int edits = 1 + static_cast<int>(random() % 200);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % (b.size() + 1);
            switch (random() % 4) {
                case 0: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), key()); break;
                case 1: if (at < b.size()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;
                // "only in b" is a key the other side lacks; after the swap on odd rounds, it is
                // in a instead.
                case 2: if (at < b.size()) b[at] = "only in b"; break;
                default: if (at < b.size()) b[at] = key(); break;
            }
        }
        if (round % 2 == 1) std::swap(a, b);
        ASSERT_EQ(lcsPairs(a, b), walkWholeTable(a, b)) << "round " << round;
    }
}

TEST(Align, EveryKeyEditedStaysSmallAndFast) {
    // Every key changed on a long sequence: nothing pairs, and no table of the two lengths is made
    // (a quadratic table of 40,000 keys would take seconds and gigabytes).
    std::vector<std::string> a, b;
    for (int i = 0; i < 40000; ++i) {
        a.push_back("L" + std::to_string(i));
        b.push_back("L" + std::to_string(i) + ".5");
    }
    EXPECT_TRUE(lcsPairs(a, b).empty());
    // One common key, "L123", now at b[20000], must give exactly the pair (123, 20000).
    b[20000] = a[123];
    EXPECT_EQ(lcsPairs(a, b), (std::vector<std::pair<std::size_t, std::size_t>>{{123, 20000}}));
}

// 4000 records of alternating L and G. Index 2000 is the level of energy 10000, edited to 10001.
TEST(Align, LargeSchemesStayFast) {
    std::vector<std::string> records;
    for (int i = 0; i < 2000; ++i) {
        records.push_back(card(" 60NI  L", std::to_string(i * 10)));
        records.push_back(card(" 60NI  G", std::to_string(i * 10 + 5)));
    }
    auto mod = records;
    mod[2 * 1000] = card(" 60NI  L", "10001");
    const Aligned a = alignCards(scheme(records), scheme(mod));
    EXPECT_EQ(a.count, 0u);
    // With kId at index 0, the edited level is record 2001, and it still pairs with itself, with
    // no record added or removed.
    EXPECT_EQ(a.baseMatch[1 + 2 * 1000], 1 + 2 * 1000);
}

}  // namespace
}  // namespace ensdf
