// The cards a record owns: its own, its continuation cards and the cards of its comments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "ensdf/RecordCards.h"
#include "testsupport/Cards.h"

namespace ensdf {
namespace {

using testing::card;
using Cards = std::vector<std::string>;

TEST(RecordCards, ARecordOwnsItsContinuationsAndComments) {
    const Cards lines = {
        card(" 90ZR", {{10, "90Y B- DECAY"}}),                          // 0 ID
        card(" 90ZR  N", {{10, "1.0"}}),                                // 1 N
        card(" 90ZR PN", {{78, "5"}}),                                  // 2 PN
        card(" 90ZR cN", {{10, "NR$kept with the N record"}}),          // 3 comment of N, after PN
        card(" 90ZR  L", {{10, "0.0"}}),                                // 4 L
        card(" 90ZR  DP", {{10, "1500"}}),                              // 5 D
        card(" 90ZR cDP", {{10, "E$first"}}),                           // 6 comment of D
        card(" 90ZR2cDP", {{10, "continued"}}),                         // 7 its continuation
        card(" 90ZR cL", {{10, "E$a levels table comment"}}),           // 8 data-set comment
        card(" 90ZR2 DP", {{10, "IP=12"}}),                             // 9 continuation of D
        card(" 90ZR   P", {{10, "1900"}, {79, "AB"}}) + "CDEF",         // 10 no type, 84 characters
        "",                                                             // ends the data set
        card(" 90ZR  DP", {{10, "2000"}}),
    };
    const EnsdfDataset data = parseEnsdf(lines);
    ASSERT_EQ(data.records.size(), 6u);
    const RecordCards cards(data, lines);
    EXPECT_EQ(cards.of(1), (Cards{lines[1], lines[3]}));
    EXPECT_EQ(cards.of(2), (Cards{lines[2]}));
    EXPECT_EQ(cards.of(3), (Cards{lines[4]}));
    EXPECT_EQ(cards.of(4), (Cards{lines[5], lines[6], lines[7], lines[9]}));
    EXPECT_EQ(cards.of(5), (Cards{card(" 90ZR   P", {{10, "1900"}, {79, "AB"}})}));
    EXPECT_TRUE(cards.of(6).empty());
}

TEST(RecordCards, LineEndsAndTrailingBlanksAreNotKept) {
    const Cards lines = {card(" 90ZR", {{10, "90Y B- DECAY"}}), " 90ZR  DP 1500      \r"};
    const EnsdfDataset data = parseEnsdf(lines);
    EXPECT_EQ(RecordCards(data, lines).of(1), (Cards{" 90ZR  DP 1500"}));
}

}  // namespace
}  // namespace ensdf
