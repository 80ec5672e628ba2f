// Level, gamma, beta and alpha records.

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

// The cards from the first one whose columns 6-8 are `record` (e.g. "  G") on.
std::vector<std::string> from(const JsonToEnsdfResult& result, const std::string& record) {
    // Cards are scanned in output order, and the tail starting at the first match is returned, so
    // later records of other kinds come along too. The size guard makes sure a full
    // three-character field is compared. For example, " 60NI  G" has "  G" in columns 6-8.
    for (std::size_t i = 0; i < result.cards.size(); ++i)
        if (result.cards[i].size() >= 8 && result.cards[i].substr(5, 3) == record)
            return {result.cards.begin() + static_cast<long>(i), result.cards.end()};
    // With no matching card the result is empty, so a joined comparison shows an empty string;
    // callers that index the result must first assert it is non-empty.
    return {};
}

// The spin text is too long for its field, so it goes to the "2 L" continuation as a J= item. The
// branching ratios follow it there, and those with value 0 marked unobserved are written as "?".
// Field-tagged comments keep a cleaned prefix ("E,J$"), while an untagged one starts at column 20.
TEST(LevelRecord, LongSpinsBranchesAndStability) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"}, "decayMode": "B-",
        "levelsTable": {"levels": [{
            "energy": {"unit": "keV", "value": 0, "evaluatorInput": "0.0"},
            "spinParity": {"stringRepresentation": "(1/2,3/2,5/2,7/2,9/2)+", "comments": ["spin comment"]},
            "isStable": true,
            "decayBranchingRatios": {"B-": {"isObserved": false, "value": 0},
                                     "IT": {"value": 12, "uncertainty": {"type": "symmetric", "value": 3},
                                            "evaluatorInput": "12 3"},
                                     "EC+B+": {"isUnobserved": true, "value": 0, "evaluatorInput": "0 GE",
                                               "uncertainty": {"type": "limit", "isInclusive": true, "limitType": "lower"}}},
            "existence": "inferred",
            "comments": ["E, J$^{\\pi }$: both adopted", "plain remark"]}]}})J");
    // The default render leaves writeFinalLevels off.
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card(" 60NI  L", {{10, "0.0"}, {40, "STABLE"}, {80, "S"}}),
        card(" 60NI2 L", {{10, "J=(1/2,3/2,5/2,7/2,9/2)+$%B-=?$%IT=12 3$%EC+%B+=?"}}),
        card(" 60NI cL", {{10, "J$spin comment"}}),
        card(" 60NI cL", {{10, "E,J$both adopted"}}),
        card(" 60NI cL", {{20, "plain remark"}}),
    };
    // The level is the last record in the output, so the tail from its card equals exactly the
    // expected cards.
    EXPECT_EQ(joined(from(result, "  L")), joined(expected));
    // Empty warnings and unusedPaths show that every member of the document was consumed by some
    // card.
    EXPECT_TRUE(result.warnings.empty()) << joined(result.warnings);
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
}

// The total width goes into the half-life columns: value and unit ("1.2 KEV") at column 40 and
// uncertainty at 50. Its comment is tagged T, the half-life field.
TEST(LevelRecord, AWidthIsWrittenInTheHalfLifeField) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"},
        "levelsTable": {"levels": [{
            "energy": {"unit": "keV", "value": 2186.2, "uncertainty": {"type": "symmetric", "value": 0.1}, "evaluatorInput": "2186.2 1"},
            "decayWidths": {"totalWidth": {"unit": "keV", "value": 1.2, "uncertainty": {"type": "symmetric", "value": 0.2}, "evaluatorInput": "1.2 2",
                                           
                                           "comments": ["width from the resonance"]}}}]}})J");
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card(" 60NI  L", {{10, "2186.2"}, {20, "1"}, {40, "1.2 KEV"}, {50, "2"}}),
        card(" 60NI cL", {{10, "T$width from the resonance"}}),
    };
    EXPECT_EQ(joined(from(result, "  L")), joined(expected));
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
}

// A gamma with every kind of field, flags, comments and a final level that needs FL=.
const char* const kGammaDocument = R"J({"header": {"a": 60, "symbol": "Ni"}, "decayMode": "B-",
    "levelsTable": {"levels": [
        {"energy": {"value": 0}},
        {"energy": {"unit": "keV", "value": 400.5, "evaluatorInput": "400.5"}},
        {"energy": {"value": 500}, "emittedGammas": [0]},
        {"energy": {"value": 401}}]},
    "gammasTable": {
        "gammas": [{
            "energy": {"unit": "keV", "value": 100, "uncertainty": {"type": "symmetric", "value": 0.5},
                       "evaluatorInput": "100.0 5"},
            "intensity": {"value": 12.5, "uncertainty": {"type": "symmetric", "value": 0.3}, "evaluatorInput": "12.5 3", "comments": ["intensity comment"]},
            "multipolarity": {"(E2)": {"parity": "+"},
                              "(M1)": {"mixingRatios": {"E2/M1": {"value": 0.5, "uncertainty": {"type": "symmetric", "value": 0.2}, "evaluatorInput": "0.5 2",
                                                                   "comments": ["mixing comment"]}},
                                       "comments": ["mult comment"]}},
            "internalConversion": {
                "coefficients": {"total": {"value": 0.0123, "uncertainty": {"type": "symmetric", "value": 0.0004}, "evaluatorInput": "0.0123 4"},
                                 "shells": {"L": {"value": 0.002, "evaluatorInput": "0.002"},
                                            "K": {"value": 0.01, "uncertainty": {"type": "symmetric", "value": 0.003}, "evaluatorInput": "0.010 3"}},
                                 "subshells": {"L1": {"value": 0.001, "evaluatorInput": "0.001"}},
                                 "pairCreation": {"value": 1e-5, "evaluatorInput": "1.0E-5"},
                                 "bogus": 1},
                "measurements": {"shells": {"K": {"coefficients": {"values": [{"value": 0.011, "uncertainty": {"type": "symmetric", "value": 0.002}, "evaluatorInput": "0.011 2"}]}},
                                            "L": {"x": 1}}}},
            "reducedTransitionStrengths": {"E2": {"unit": "W.u.", "value": 12, "uncertainty": {"type": "symmetric", "value": 3}, "evaluatorInput": "12 3"}},
            "existence": "uncertain",
            "initialLevel": 2,
            "finalLevel": 1,
            "absoluteIntensity": {"value": 3},
            "comments": ["gamma comment"]}],
        "comments": [{"text": "t1", "columns": {"energy": [0]}}, {"text": "t2", "columns": {"gammaIntensity": [0]}}]}})J";

// The option is on here, and the 401 keV level lies near 500 - 100 = 400 keV, so an FL= card names
// the final level. The expected cards show the fixed order: L, F, S and 2 continuations, then the
// comments tagged RI, M and MR, then the untagged one.
TEST(GammaRecord, WritesFieldsItemsFlagsAndCommentsInOrder) {
    Json document = Json::parse(kGammaDocument);
    JsonToEnsdfResult result = render(document, true);
    const std::vector<std::string> expected{
        card(" 60NI  G", {{10, "100.0"}, {20, "5"}, {22, "12.5"}, {30, "3"}, {32, "(E2,M1)"},
                          {42, "+0.5"}, {50, "2"}, {56, "0.0123"}, {63, "4"}, {80, "?"}}),
        card(" 60NIL G", {{10, "FL=400.5"}}),
        card(" 60NIF G", {{10, "FLAG=ab"}}),
        card(" 60NIS G", {{10, "KC=0.010 3$LC=0.002$L1C=0.001$IPC=1.0E-5$BE2W=12 3"}}),
        card(" 60NI2 G", {{10, "EKC=0.011 2"}}),
        card(" 60NI cG", {{10, "RI$intensity comment"}}),
        card(" 60NI cG", {{10, "M$mult comment"}}),
        card(" 60NI cG", {{10, "MR$mixing comment"}}),
        card(" 60NI cG", {{20, "gamma comment"}}),
    };
    // The tail also contains the cards of the 401 keV level that follows the gamma.
    std::vector<std::string> gamma = from(result, "  G");
    // Truncating to at most the expected count drops those trailing cards. Using min keeps a short
    // output short, so a missing card shows up as a mismatch instead of being padded.
    gamma.resize(std::min(gamma.size(), expected.size()));  // the level at 401 keV follows
    EXPECT_EQ(joined(gamma), joined(expected));
    // These two warnings come from the 'bogus' coefficient and from the L shell measurement, which
    // has no coefficients member.
    const std::vector<std::string> warnings{
        "internalConversion.coefficients member 'bogus' not written",
        "unhandled measurement structure for shell L",
    };
    EXPECT_EQ(result.warnings, warnings);
    // The unread member "x" under the L shell measurement is the only path reported as unused.
    EXPECT_EQ(result.unusedPaths,
              std::vector<std::string>{".gammasTable.gammas[0].internalConversion.measurements.shells.L.x"});
}

// The final level must not be written when it can be identified from the energies alone. The
// second render uses the unchanged document but the option off, so it shows the option alone gates
// FL=.
TEST(GammaRecord, NoFinalLevelItemWhenTheEnergiesLeaveNoDoubt) {
    Json document = Json::parse(kGammaDocument);
    // without the level at 401 keV the final level at 400.5 keV is the only one near 400 keV
    Json& levels = *document.get("levelsTable")->get("levels");
    // The 401 keV level is last in the array, so removing it leaves indexes 0-2 untouched, and
    // initialLevel 2 and finalLevel 1 stay valid. Then 400.5 keV is 0.5 keV from 400 keV, and no
    // other level is nearer.
    levels.items().pop_back();
    JsonToEnsdfResult result = render(document, true);
    for (const std::string& c : result.cards) EXPECT_EQ(c.find("FL="), std::string::npos) << c;
    // and none without the option
    JsonToEnsdfResult plain = render(Json::parse(kGammaDocument), false);
    for (const std::string& c : plain.cards) EXPECT_EQ(c.find("FL="), std::string::npos) << c;
}

// FL= is written when the final level is more than 10 keV from Ei - Eg, or when another level lies
// nearer to Ei - Eg than max(2U, 2) + U (U: that distance); the bounds themselves do not count.
TEST(GammaRecord, FinalLevelItemAtTheMargins) {
    // Each case places the final level and at most one competing level around Ei - Eg = 500 - 100
    // = 400 keV.
    struct Case {
        const char* name;
        double finalLevel;  // energy of the final level; the gamma of 100 keV leaves 500 keV, so 400 is expected
        double other;       // energy of another level, or 0 for none besides the ground state
        bool written;
    };
    // With U the distance of the final level from 400, the traces are as follows. 410 is 10 keV
    // off, not more than 10, so nothing is written, while 410.5 is. For 400.5, U = 0.5, so the
    // bound is max(1, 2) + 0.5 = 2.5; 402.5 lies exactly at it and is not counted, while 402.4
    // lies inside it. For 403, U = 3, so the bound is max(6, 2) + 3 = 9; 391 lies exactly at it,
    // and 391.5 (8.5) lies inside it.
    const Case cases[] = {
        {"10 keV off, no level near", 410, 0, false},
        {"10.5 keV off", 410.5, 0, true},
        {"other level at exactly 2 + U", 400.5, 402.5, false},
        {"other level just inside 2 + U", 400.5, 402.4, true},
        {"other level at exactly 2U + U", 403, 391, false},
        {"other level just inside 2U + U", 403, 391.5, true},
    };
    // SCOPED_TRACE attaches the case name to any failure inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 0 is the ground state, index 1 the final level, and index 2 the 500 keV initial
        // level that emits gamma 0. The final level's evaluatorInput "FINAL" makes the FL= item
        // recognisable in the output. std::to_string writes six decimals (e.g. "410.500000"),
        // which is still a valid JSON number.
        std::string levels = "{\"energy\": {\"value\": 0}}, {\"energy\": {\"value\": " + std::to_string(c.finalLevel) +
                             ", \"evaluatorInput\": \"FINAL\"}}, {\"energy\": {\"value\": 500}, \"emittedGammas\": [0]}";
        // A competing level becomes index 3 only when one is given, because 0 means none.
        if (c.other != 0) levels += ", {\"energy\": {\"value\": " + std::to_string(c.other) + "}}";
        Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"}, "decayMode": "B-", "levelsTable": {"levels": [)J" +
                                    levels + R"J(]}, "gammasTable": {"gammas": [{"energy": {"value": 100, "evaluatorInput": "100"},
                                    "initialLevel": 2, "finalLevel": 1}]}})J");
        const JsonToEnsdfResult result = render(document, true);
        // Any card carrying FL=FINAL counts, whichever continuation it lands on.
        const bool written = std::any_of(result.cards.begin(), result.cards.end(), [](const std::string& card) {
            return card.find("FL=FINAL") != std::string::npos;
        });
        EXPECT_EQ(written, c.written) << joined(result.cards);
    }
}

// Each case maps a multipolarity key set to its column-32 text. When every key has parentheses or
// every key has brackets, one pair encloses the whole list. Mixed keys keep their own marks, and a
// single key is copied as is.
TEST(GammaRecord, MultipolarityTexts) {
    const std::pair<const char*, const char*> cases[] = {
        {R"J({"(E2)": {}, "(M1)": {}})J", "(E2,M1)"},
        {R"J({"E2": {}, "(M1)": {}})J", "E2,(M1)"},
        {R"J({"[E2]": {}, "[M1]": {}})J", "[E2,M1]"},
        {R"J({"M1+E2": {}})J", "M1+E2"},
    };
    // The document has no levels, so the output is the header card plus the gamma card.
    for (const auto& [multipolarity, text] : cases) {
        Json document = Json::parse(std::string(R"J({"header": {"a": 60, "symbol": "Ni"},
            "gammasTable": {"gammas": [{"energy": {"value": 1}, "multipolarity": )J") + multipolarity + "}]}}");
        JsonToEnsdfResult result = render(document);
        // ASSERT stops the case before cards[1] is read from a shorter output.
        ASSERT_EQ(result.cards.size(), 2u);
        EXPECT_EQ(result.cards[1], card(" 60NI  G", {{10, "1"}, {32, text}}));
    }
}

// The two multipolarity keys are joined in document order. The first mixing ratio has
// isAbsoluteValue, so it is written without a sign. The expected warnings cover the extra ratio
// under M1+E2, its reduced strength, the ratio under E1, and initialLevel 0 disagreeing with level
// 1, which lists the gamma.
TEST(GammaRecord, MixingRatioSignAndRepeatedRatios) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"},
        "levelsTable": {"levels": [{"energy": {"value": 0}}, {"energy": {"value": 100}, "emittedGammas": [0]}]},
        "gammasTable": {"gammas": [{"energy": {"value": 100},
            "multipolarity": {"M1+E2": {"mixingRatios": {"E2/M1": {"value": 0.5, "isAbsoluteValue": true},
                                                          "other": {"value": 2}},
                                        "reducedTransitionStrengths": {"E2": {"value": 1}}},
                              "E1": {"mixingRatios": {"M2/E1": {"value": -0.1}}}},
            "initialLevel": 0, "finalLevel": 0}]}})J");
    JsonToEnsdfResult result = render(document);
    // The assertion guards the index into the tail below.
    ASSERT_FALSE(from(result, "  G").empty());
    // Only the gamma card is compared; continuations and the following level are not checked here.
    EXPECT_EQ(from(result, "  G")[0], card(" 60NI  G", {{10, "100"}, {32, "M1+E2,E1"}, {42, "0.5"}}));
    const std::vector<std::string> warnings{
        "several mixing ratios for one gamma: only the first is written",
        "reduced transition strengths under multipolarity 'M1+E2' not written",
        "several mixing ratios for one gamma: only the first is written",
        "gamma initialLevel differs from the level listing it",
    };
    EXPECT_EQ(result.warnings, warnings);
}

// Without isAbsoluteValue, a positive mixing ratio is written with an explicit "+". With no
// levels, the gamma card is the last card.
TEST(GammaRecord, UnsignedMixingRatioGetsAPlus) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"},
        "gammasTable": {"gammas": [{"energy": {"value": 1},
            "multipolarity": {"M1+E2": {"mixingRatios": {"E2/M1": {"value": 0.5}}}}}]}})J");
    JsonToEnsdfResult result = render(document);
    EXPECT_EQ(result.cards.back(), card(" 60NI  G", {{10, "1"}, {32, "M1+E2"}, {42, "+0.5"}}));
}

// Capture intensities turn the B- beta into an E card. The endpoint of 900 equals Q 1000 minus the
// 100 keV level, and the expected E card leaves the energy columns empty while its comment is
// still written. The capture fractions come out as K, L, N, N+ rather than in document order. The
// four long shape coefficients are split into "2 E" and "3 E" continuations, with the NSR key in
// parentheses after the last one.
TEST(BetaRecord, CaptureRecordWithCalculatedEndpointAndShape) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"}, "decayMode": "B-",
        "parent": {"a": 60, "symbol": "Co", "energy": {"value": 0}, "qValue": {"value": 1000, "evaluatorInput": "1000"}},
        "levelsTable": {"levels": [{"energy": {"value": 100}, "beta": 0}]},
        "betasTable": {"betas": [{
            "energy": {"unit": "keV", "value": 900, "evaluatorInput": "900", "comments": ["endpoint comment"]},
            "betaIntensity": {"value": 1.5, "uncertainty": {"type": "symmetric", "value": 0.2}, "evaluatorInput": "1.5 2"},
            "electronCaptureIntensity": {"total": {"value": 98, "uncertainty": {"type": "symmetric", "value": 2}, "evaluatorInput": "98 2"},
                                         "N+": {"value": 0.02, "evaluatorInput": "0.02"},
                                         "L": {"value": 0.15, "evaluatorInput": "0.15"},
                                         "N": {"value": 0.01, "evaluatorInput": "0.01"},
                                         "K": {"value": 0.8, "uncertainty": {"type": "symmetric", "value": 0.1}, "evaluatorInput": "0.8 1"}},
            "logft": {"value": 5.5, "evaluatorInput": "5.5"},
            "averageEnergy": {"unit": "keV", "value": 123.4, "uncertainty": {"type": "symmetric", "value": 0.5}, "evaluatorInput": "123.4 5"},
            "forbidden": "1u",
            "spectralShape": {
                "coefficients": {"C1": {"value": 1.234567890123456, "evaluatorInput": "1.234567890123456"},
                                 "C2": {"value": 1.234567890123456, "evaluatorInput": "1.234567890123456",
                                        "comments": ["C2 comment"]},
                                 "C3": {"value": 1.234567890123456, "evaluatorInput": "1.234567890123456"},
                                 "C4": {"value": 1.234567890123456, "evaluatorInput": "1.234567890123456"}},
                "nsrKeys": ["2020AB01"],
                "comments": ["Document: shape from 2020AB01"]},
            "finalLevel": 0,
            "comments": ["beta comment"]}]}})J");
    // The expected forbiddenness "1u" is written upper-cased at column 78. A shape comment
    // starting "Document: " becomes a "d E" card prefixed "$Exp.shape".
    JsonToEnsdfResult result = render(document);
    const std::string c = "C1=1.234567890123456";
    const std::vector<std::string> expected{
        card(" 60NI  E", {{22, "1.5"}, {30, "2"}, {32, "98"}, {40, "2"}, {42, "5.5"}, {78, "1U"}}),
        card(" 60NIS E", {{10, "EAV=123.4 5$CK=0.8 1$CL=0.15$CN=0.01$CN+=0.02"}}),
        card(" 60NI2 E", {{10, "C1=1.234567890123456 $C2=1.234567890123456 $C3=1.234567890123456"}}),
        card(" 60NI3 E", {{10, "C4=1.234567890123456 (2020AB01)"}}),
        card(" 60NI dE", {{10, "$Exp.shape shape from 2020AB01"}}),
        card(" 60NI cE", {{10, "C2$C2 comment"}}),
        card(" 60NI cE", {{10, "E$endpoint comment"}}),
        card(" 60NI cE", {{20, "beta comment"}}),
    };
    // The E record is the last one, so its tail is compared whole.
    EXPECT_EQ(joined(from(result, "  E")), joined(expected));
    EXPECT_TRUE(result.warnings.empty()) << joined(result.warnings);
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
}

// The whole output is compared: the header, then one B card per beta, each followed by whatever
// its shape problem still yields. The warnings appear in beta order.
TEST(BetaRecord, ShapeProblemsAreReported) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"}, "decayMode": "B-",
        "betasTable": {"betas": [
            {"spectralShape": "Document: allowed shape assumed"},
            {"spectralShape": {"coefficients": {"X1": {"value": 1}}, "width": 3}},
            {"spectralShape": {"nsrKeys": ["2020AB01"]}}]}})J");
    // The coefficient named X1 is still written ("X1=1") even though it is reported. The width
    // member and the nsrKeys without coefficients are only reported.
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card(" 60NI"),
        card(" 60NI  B"),
        card(" 60NI dB", {{10, "$Exp.shape allowed shape assumed"}}),
        card(" 60NI  B"),
        card(" 60NI2 B", {{10, "X1=1"}}),
        card(" 60NI  B"),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
    const std::vector<std::string> warnings{
        "spectralShape given as a string: written as an Exp.shape comment",
        "spectralShape coefficient 'X1' is not C1...C9",
        "unknown spectralShape member 'width'",
        "spectralShape.nsrKeys without coefficients: not written",
    };
    EXPECT_EQ(result.warnings, warnings);
    // Card 2 is the "d B" card. Its origin must be a comment whose source is the very
    // spectralShape node of beta 0, compared by pointer.
    EXPECT_EQ(result.origins[2].kind, CardOrigin::Comment);
    EXPECT_EQ(result.origins[2].source, document.get("betasTable")->get("betas")->items()[0].get("spectralShape"));
}

// The table comment on the intensity column of row 0 appears as flag "a" at column 77 and as an
// "IA(a)" comment. The existence value "inferred" gives "S" in column 80, as on the level card.
TEST(AlphaRecord, FieldsFlagAndComments) {
    Json document = Json::parse(R"J({"header": {"a": 237, "symbol": "Np"}, "decayMode": "a",
        "levelsTable": {"levels": [{"energy": {"value": 0}, "alpha": 0}]},
        "alphasTable": {"alphas": [{"energy": {"unit": "keV", "value": 5485.56, "uncertainty": {"type": "symmetric", "value": 0.12}, "evaluatorInput": "5485.56 12"},
                                    "intensity": {"value": 84.8, "uncertainty": {"type": "symmetric", "value": 0.5}, "evaluatorInput": "84.8 5"},
                                    "hindranceFactor": {"value": 1.2, "evaluatorInput": "1.2"},
                                    "existence": "inferred", "finalLevel": 0, "comments": ["alpha comment"]}],
                        "comments": [{"text": "from 2001AB01", "columns": ["intensity"], "rows": [0]}]}})J");
    // Table comments follow the header card directly, which is why card 1 is checked on its own
    // outside the tail.
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card("237NP  A", {{10, "5485.56"}, {20, "12"}, {23, "84.8"}, {30, "5"}, {32, "1.2"}, {77, "a"}, {80, "S"}}),
        card("237NP cA", {{20, "alpha comment"}}),
    };
    EXPECT_EQ(joined(from(result, "  A")), joined(expected));
    EXPECT_EQ(result.cards[1], card("237NP cA", {{10, "IA(a)$from 2001AB01"}}));
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
}

}  // namespace
}  // namespace ensdf

namespace ensdf {
namespace {

// Level 1 keeps only alpha 0 by index, and alpha 1 follows it because it names level 1 as its
// final level. Alpha 2 names a missing level 7 and alpha 3 names none, so both come right after
// the header, before any level.
TEST(TransitionOrder, ASecondBetaOrAlphaFeedingALevelFollowsIt) {
    // A level keeps one beta and one alpha index; the others name the level in "finalLevel".
    Json document = Json::parse(R"J({"header": {"a": 237, "symbol": "Np"}, "decayMode": "a",
        "levelsTable": {"levels": [{"energy": {"value": 0}}, {"energy": {"value": 59}, "alpha": 0}]},
        "alphasTable": {"alphas": [{"energy": {"value": 5485}, "finalLevel": 1},
                                   {"energy": {"value": 5470}, "finalLevel": 1},
                                   {"energy": {"value": 5000}, "finalLevel": 7},
                                   {"energy": {"value": 4000}}]}})J");
    JsonToEnsdfResult result = testing::render(document);
    const std::vector<std::string> expected{
        testing::card("237NP"),
        testing::card("237NP  A", {{10, "5000"}}),
        testing::card("237NP  A", {{10, "4000"}}),
        testing::card("237NP  L", {{10, "0"}}),
        testing::card("237NP  L", {{10, "59"}}),
        testing::card("237NP  A", {{10, "5485"}}),
        testing::card("237NP  A", {{10, "5470"}}),
    };
    EXPECT_EQ(testing::joined(result.cards), testing::joined(expected));
}

}  // namespace
}  // namespace ensdf

namespace ensdf {
namespace {

// "2nu" is too wide for columns 78-79. That beta gets an empty B card plus an S continuation with
// "UN=2NU", while "1u" fits and goes to column 78.
TEST(BetaRecord, AForbiddennessWiderThanItsColumnsBecomesAnItem) {
    Json document = Json::parse(R"J({"header": {"a": 90, "symbol": "Zr"}, "decayMode": "B-",
        "betasTable": {"betas": [{"forbidden": "2nu"}, {"forbidden": "1u"}]}})J");
    JsonToEnsdfResult result = testing::render(document);
    const std::vector<std::string> expected{
        testing::card(" 90ZR"),
        testing::card(" 90ZR  B"),
        testing::card(" 90ZRS B", {{10, "UN=2NU"}}),
        testing::card(" 90ZR  B", {{78, "1U"}}),
    };
    EXPECT_EQ(testing::joined(result.cards), testing::joined(expected));
}

}  // namespace
}  // namespace ensdf
