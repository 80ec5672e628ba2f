// A document of the older "beta" dialect: parents array, end-point energies,
// shell fractions, forbiddenness and normalizations under each parent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "generate/Generate.h"
#include "json/Json.h"
#include "generate/tests/TestSupport.h"

namespace ensdf {
namespace {

using testing::card;
using testing::fixture;
using testing::joined;
using testing::render;

// Checks the whole card sequence, the dialect, the single warning, that every member was used, and
// which JSON objects the first cards trace to.
TEST(BetaDialect, RendersCardByCard) {
    Json document = fixture("beta_dialect.json");
    JsonToEnsdfResult result = render(document);
    EXPECT_EQ(result.dialect, Dialect::Beta);
    // P and N cards alternate per parent, numbered 1 and 2 in column 9; PN, E with its S
    // continuation, the levels, B and G follow.
    const std::vector<std::string> expected{
        card(" 60NI", {{10, "60CO B- DECAY"}}),
        card(" 60CO  P1", {{10, "0"}, {22, "5+"}, {40, "5.27 Y"}, {50, "1"}, {65, "2822.8"}, {75, "2"}}),
        card(" 60NI  N1", {{10, "1.0"}, {32, "0.9"}, {40, "LT"}, {43, "1.0"}}),
        card(" 60CO  P2", {{10, "58.6"}, {22, "2+"}}),
        card(" 60NI  N2"),
        card(" 60NI PN", {{22, "2.0"}}),
        card(" 60NI  E", {{32, "5"}, {65, "5.1"}, {78, "0U"}}),
        card(" 60NIS E", {{10, "CK=0.8$CL=0.2"}}),
        card(" 60NI  L", {{10, "0"}, {22, "0+"}}),
        card(" 60NI  L", {{10, "1332.5"}, {20, "1"}}),
        card(" 60NI2 L", {{10, "%IT=?"}}),
        card(" 60NI  B", {{10, "1490"}, {20, "2"}, {22, "0.12"}, {30, "3"}, {42, "7.5"}, {78, "1U"}}),
        card(" 60NI  G", {{10, "1332.5"}, {20, "1"}, {22, "100"}, {32, "E2"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
    // The fixture's unknown normalization member is reported but does not stop the N card from
    // being written.
    EXPECT_EQ(result.warnings, std::vector<std::string>{"unknown normalization member 'weird'"});
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
    const Json& parents = *document.get("parents");
    // Each P card and the N card after it trace to the same parent object; the PN card, at index
    // 5, traces to the header.
    EXPECT_EQ(result.origins[1].source, &parents.items()[0]);
    EXPECT_EQ(result.origins[2].source, &parents.items()[0]);
    EXPECT_EQ(result.origins[3].source, &parents.items()[1]);
    EXPECT_EQ(result.origins[4].source, &parents.items()[1]);
    EXPECT_EQ(result.origins[5].source, document.get("header"));
}

TEST(BetaDialect, TheRenderingReadsBack) {
    // The 13 cards minus the two continuation cards (" 60NIS E" and " 60NI2 L") give the 11
    // records read back.
    EnsdfDataset back = parseEnsdf(render(fixture("beta_dialect.json")).cards);
    EXPECT_TRUE(back.warnings.empty()) << joined(ensdf::warningTexts(back.warnings));
    ASSERT_EQ(back.records.size(), 11u);  // ID P N P N PN E L L B G
    const EnsdfRecord& n1 = back.records[2];
    EXPECT_EQ(n1.type, "N");
    EXPECT_EQ(n1.column9, '1');
    ASSERT_NE(n1.item("BR"), nullptr);
    // "LT" in columns 40 to 41 of the N1 card reads back as the uncertainty of BR.
    EXPECT_EQ(n1.item("BR")->uncertainty, "LT");
    const EnsdfRecord& pn = back.records[5];
    EXPECT_EQ(pn.type, "PN");
    ASSERT_NE(pn.item("NTBR"), nullptr);
    EXPECT_EQ(pn.item("NTBR")->value, "2.0");
}

TEST(BetaDialect, NormalizationOfTheOtherTransitionKindIsFound) {
    // In a beta dialect document of an alpha decay, NB is looked for under "alpha",
    // and when that is missing under "beta".
    Json document = Json::parse(R"J({"header": {"schemaVersion": "beta", "a": 4, "elementSymbol": "He"},
        "decayMode": "a",
        "parents": [{"a": 8, "elementSymbol": "Be", "normalization": {"beta": {"value": 3, "evaluatorInput": "3"}}}]})J");
    JsonToEnsdfResult result = render(document);
    // Only three cards are written, and the third is the normalization card.
    ASSERT_EQ(result.cards.size(), 3u);
    EXPECT_EQ(result.cards[2], card("  4HE  N", {{42, "3"}}));
}

}  // namespace
}  // namespace ensdf
