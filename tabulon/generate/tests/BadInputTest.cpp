// Documents of the wrong shape: everything is rendered as far as it can be,
// with warnings, and nothing is read outside the arrays.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generate/Generate.h"
#include "json/Json.h"
#include "generate/tests/TestSupport.h"

namespace ensdf {
namespace {

using testing::card;
using testing::joined;
using testing::render;

// Matches the whole warning text exactly; a warning that only contains the text does not count.
bool has(const std::vector<std::string>& warnings, const std::string& text) {
    return std::find(warnings.begin(), warnings.end(), text) != warnings.end();
}

// Nearly every member here has the wrong JSON kind or is out of range. The rendering must not
// throw, must keep one origin per card, must give the listed warnings and must keep every card
// within 80 columns.
TEST(BadInput, MembersOfTheWrongKindAreSkipped) {
    Json document = Json::parse(R"J({
        "header": {"a": "sixty", "symbol": 7, "history": "none", "datasetName": ["x"]},
        "references": "2001AB01",
        "parent": "Co",
        "comments": {"text": "not an array"},
        "tables": ["not an array of lines", ["ok"]],
        "levelsTable": {"levels": [
            5,
            {"energy": "12 keV", "spinParity": 3, "halfLife": "long", "decayBranchingRatios": ["B-"],
             "emittedGammas": "0", "beta": "0", "alpha": {"x": 1}, "existence": 4},
            {"energy": {"value": "abc", "uncertainty": "big"}, "emittedGammas": [1e20, -5, 0, 0, "x", null],
             "beta": [1e300, -1]}],
            "comments": [7, {"text": 3, "columns": {"energy": 4, "halfLife": "x"}}, {"columns": ["energy"], "rows": "all"}]},
        "gammasTable": {"gammas": [{"energy": {"value": 1}, "multipolarity": ["E2"], "internalConversion": 3,
                                    "reducedTransitionStrengths": "x", "initialLevel": "2", "finalLevel": 99}],
                        "comments": "x"},
        "betasTable": {"betas": "none"},
        "alphasTable": {"alphas": [[], {"energy": {"value": 5}, "spectralShape": 3}]}})J");
    JsonToEnsdfResult result;
    ASSERT_NO_THROW(result = render(document, true));
    // Origins are indexed like the cards, so a length mismatch would attach sources to the wrong
    // cards.
    EXPECT_EQ(result.cards.size(), result.origins.size());
    EXPECT_TRUE(has(result.warnings, "unexpected comment object"));
    EXPECT_TRUE(has(result.warnings, "table 0 is not an array of lines, not written"));
    EXPECT_TRUE(has(result.warnings, "level 0 is not an object, not written"));
    // The gammas array has a single entry, so 1e20 and -5 in emittedGammas name no gamma; the same
    // holds for 1e300 and -1 in beta.
    EXPECT_TRUE(has(result.warnings, "gamma index out of range"));
    EXPECT_TRUE(has(result.warnings, "beta index out of range"));
    EXPECT_TRUE(has(result.warnings, "alpha 0 is not an object, not written"));
    EXPECT_TRUE(has(result.warnings, "unknown existence value '4'"));
    EXPECT_TRUE(has(result.warnings, "gamma initialLevel differs from the level listing it"));
    // Even values such as 1e300 or an object for an energy must not widen a card past 80 columns.
    for (const std::string& c : result.cards) EXPECT_LE(c.size(), 80u) << c;
    // The gamma named twice by level 2 is written twice; the rendering still ends.
    EXPECT_EQ(std::count_if(result.cards.begin(), result.cards.end(),
                            [](const std::string& c) { return c.size() > 8 && c.substr(5, 3) == "  G"; }),
              2);
}

// The two parents that are not objects are skipped with warnings. The third parent's normalization
// card still carries 3 in column 9, its position in the array counting the skipped entries.
TEST(BadInput, ParentsOfTheWrongKind) {
    Json document = Json::parse(R"J({"header": {"schemaVersion": "beta", "a": 4, "elementSymbol": "He"},
        "parents": [1, "x", {"a": 8, "elementSymbol": "Be", "normalization": 5}]})J");
    JsonToEnsdfResult result;
    ASSERT_NO_THROW(result = render(document));
    EXPECT_TRUE(has(result.warnings, "parent 0 is not an object, not written"));
    EXPECT_TRUE(has(result.warnings, "parent 1 is not an object, not written"));
    EXPECT_EQ(result.cards.back(), card("  4HE  N3"));
}

// Unlike wrong members further down, which only warn, a non-object header or a top-level array is
// an error.
TEST(BadInput, HeaderThatIsNotAnObjectThrows) {
    Json document = Json::parse(R"J({"header": "x"})J");
    EXPECT_THROW(render(document), std::runtime_error);
    Json array = Json::parse(R"J([1, 2])J");
    EXPECT_THROW(render(array), std::runtime_error);
}

// Letters are shared only within one comment, so the same row 0 in each new comment takes the next
// letter.
TEST(BadInput, ManyFlagLettersStayOnTheirRows) {
    // Comments on one row: after z the letters go on with the capitals and the digits (characters
    // that read back as flags), all on a FLAG card; past the last digit a row set gets no letter.
    auto renderWith = [](int count) {
        // Builds count comments, each naming row 0 of the energy column.
        std::string comments;
        for (int i = 0; i < count; ++i)
            comments += std::string(i ? "," : "") + R"J({"text": "c", "columns": {"energy": [0]}})J";
        Json document = Json::parse(R"J({"header": {"a": 1, "symbol": "H"}, "levelsTable": {"levels": [{"energy": {"value": 0}}],
            "comments": [)J" + comments + "]}}");
        JsonToEnsdfResult result;
        EXPECT_NO_THROW(result = render(document));
        return result;
    };
    const std::string lower = "abcdefghijklmnopqrstuvwxyz", upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Thirty comments use the 26 lower-case letters and then A to D. Because row 0 holds more than
    // one letter, they go on an F continuation card rather than in column 77.
    const JsonToEnsdfResult thirty = renderWith(30);
    EXPECT_EQ(thirty.cards.back(), card("  1H F L", {{10, "FLAG=" + lower + "ABCD"}}));

    // Sixty-four comments exceed the 62 letters, so the last two get no letter.
    const JsonToEnsdfResult many = renderWith(64);
    // "FLAG=" and 62 letters fit columns 10-80 of one card.
    EXPECT_EQ(many.cards.back(), card("  1H F L", {{10, "FLAG=" + lower + upper + "0123456789"}}));
    const std::string warning = "more flagged row sets in levels comments than flag letters (62): column 'energy' "
                                "written without rows";
    // There is one warning for each of the two comments past the last digit.
    EXPECT_EQ(std::count(many.warnings.begin(), many.warnings.end(), warning), 2);
}

}  // namespace
}  // namespace ensdf
