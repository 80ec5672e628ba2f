// Hand-made decay data sets, one per concern, with results worked out by hand.

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace ensdf::testing {
namespace {

using Strings = std::vector<std::string>;

TEST(CreateBMinus, WholeDocumentWithCalculatedEndPoint) {
    CreateOptions options = fixedDate();
    options.historyAuthor = "E. Valuator";
    options.historyComment = "checked";
    Created c = createFixture("bminus.ens", options);

    const Json expected = Json::parseFile(std::string(TEST_DATA_DIR) + "/expected/bminus.json");
    EXPECT_EQ(flat(&c.document), flat(&expected));
    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "DSREF: 'BADREF' is not an NSR key (not written)",
        "history field 'XYZ' not converted",
        "$.betasTable.betas[2] [B UN]: forbiddenness '2NU' does not match the schema",
    }));
    EXPECT_EQ(c.report.levelCount, 3u);
    EXPECT_EQ(c.report.gammaCount, 2u);
    EXPECT_EQ(c.report.betaCount, 3u);
    EXPECT_EQ(c.report.alphaCount, 0u);
    EXPECT_EQ(c.report.calculatedEndpointCount, 1u);
}

TEST(CreateBMinus, EnsdfRoundingOfTheCalculatedEndPoint) {
    CreateOptions options = fixedDate();
    options.ensdfRounding = true;
    Created c = createFixture("bminus.ens", options);
    // 2280.1(16) - 1760.74(3): uncertainty 1.6003 keeps two digits under the "ensdf" convention.
    EXPECT_EQ(flat(at(c.document, {"betasTable", "betas", "1", "energy"})),
              flat(R"({"unit": "keV", "value": 519.4, "uncertainty": {"type": "symmetric", "value": 1.6},
                       "evaluatorInput": "519.4 16", "isCalculated": true})"));
}

TEST(CreateEc, CaptureFractionsNormalisationsAndMissingQValue) {
    Created c = createFixture("ec.ens");
    const Json& d = c.document;
    EXPECT_EQ(flat(at(d, {"decayMode"})), "\"EC\"");
    EXPECT_EQ(flat(at(d, {"header", "documentType"})), "\"betaDecay\"");

    const Json* first = at(d, {"betasTable", "betas", "0"});
    EXPECT_EQ(memberNames(first), (Strings{"energy", "betaIntensity", "electronCaptureIntensity", "finalLevel"}));
    EXPECT_EQ(memberNames(at(*first, {"electronCaptureIntensity"})), (Strings{"total", "K", "L", "M+"}));
    EXPECT_EQ(flat(at(*first, {"electronCaptureIntensity", "L"})),
              flat(R"({"value": 0.0984, "uncertainty": {"type": "symmetric", "value": 0.002},
                       "evaluatorInput": "0.0984 20"})"));
    EXPECT_EQ(flat(at(*first, {"betaIntensity", "value"})), "0.5");

    const Json* second = at(d, {"betasTable", "betas", "1"});
    EXPECT_EQ(at(*second, {"energy"}), nullptr);
    EXPECT_EQ(memberNames(at(*second, {"electronCaptureIntensity"})), (Strings{"K"}));

    // The N value of NR is kept; NTBR of the PN record is the only transition normalisation.
    EXPECT_EQ(flat(at(d, {"gammasTable", "normalization"})),
              flat(R"({"value": 1, "uncertainty": {"type": "none"}, "evaluatorInput": "1.0"})"));
    EXPECT_EQ(flat(at(d, {"gammasTable", "transitionNormalization"})),
              flat(R"({"includesBranchingRatio": true, "value": 0.9, "uncertainty": {"type": "none"},
                       "evaluatorInput": "0.9"})"));
    // A table comment on IB in an EC data set names the column of the E record.
    EXPECT_EQ(flat(at(d, {"betasTable", "comments"})),
              flat(R"([{"text": "intensities of the capture branches", "columns": {"betaIntensity": []}}])"));

    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "[PN NRBR]: the N value of this normalisation is kept, the PN value '0.5' is not written (one value per "
        "normalisation in the JSON)",
        "$.betasTable.betas[1]: endpoint energy: Q value missing",
        "$.betasTable.betas[1]: endpoint energy not calculated (required by the schema)",
        "$.betasTable.betas[1]: capture fractions without IE ('total' is required by the schema)",
        "no history record TYP=FUL: header.history.fullEvaluation is required by the schema",
    }));
    EXPECT_EQ(c.report.calculatedEndpointCount, 0u);
}

TEST(CreateAlpha, AlphasSortedAndLevelIndexesRenumbered) {
    Created c = createFixture("alpha.ens");
    const Json& d = c.document;
    EXPECT_EQ(flat(at(d, {"header", "documentType"})), "\"alphaDecay\"");
    EXPECT_EQ(flat(at(d, {"decayMode"})), "\"a\"");
    EXPECT_EQ(at(d, {"betasTable"}), nullptr);

    // Card order 5544, 5511.5, 5485.56, 5470 becomes ascending energy.
    const Json* alphas = at(d, {"alphasTable", "alphas"});
    ASSERT_NE(alphas, nullptr);
    ASSERT_EQ(alphas->size(), 4u);
    const char* energies[] = {"5470", "5485.56", "5511.5", "5544"};
    const char* finals[] = {"2", "2", "1", "0"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(flat(at(*alphas, {std::to_string(i), "energy", "value"})), energies[i]);
        EXPECT_EQ(flat(at(*alphas, {std::to_string(i), "finalLevel"})), finals[i]);
    }
    EXPECT_EQ(flat(at(*alphas, {"1", "existence"})), "\"inferred\"");
    EXPECT_EQ(memberNames(at(*alphas, {"1"})), (Strings{"energy", "intensity", "hindranceFactor", "existence",
                                                        "finalLevel"}));
    // Each level names the alpha that feeds it by its new row; the second alpha of level 2 is not named.
    EXPECT_EQ(flat(at(d, {"levelsTable", "levels", "0", "alpha"})), "3");
    EXPECT_EQ(flat(at(d, {"levelsTable", "levels", "1", "alpha"})), "2");
    EXPECT_EQ(flat(at(d, {"levelsTable", "levels", "2", "alpha"})), "1");
    // Gammas 59.54 and 26.34 swap places; every level index follows.
    EXPECT_EQ(flat(at(d, {"levelsTable", "levels", "2", "emittedGammas"})), "[1,0]");
    EXPECT_EQ(flat(at(d, {"levelsTable", "levels", "0", "feedingGammas"})), "[1]");
    EXPECT_EQ(flat(at(d, {"levelsTable", "levels", "1", "feedingGammas"})), "[0]");
    EXPECT_EQ(flat(at(d, {"gammasTable", "gammas", "0", "finalLevel"})), "1");
    // NB of an alpha decay normalises the alphas.
    EXPECT_EQ(flat(at(d, {"alphasTable", "normalization", "value"})), "1");
    EXPECT_EQ(flat(at(d, {"gammasTable", "normalization", "value"})), "0.36");

    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "$.alphasTable.alphas[3]: several alphas feed level 2 (only one index kept)",
        "237NP  B 100: beta record in a 'a' data set, not written",
    }));
    EXPECT_EQ(c.report.alphaCount, 4u);
    EXPECT_EQ(c.report.betaCount, 0u);
}

TEST(CreateIt, GeneralDataSetWithoutParent) {
    Created c = createFixture("it.ens");
    const Json& d = c.document;
    EXPECT_EQ(flat(at(d, {"header", "documentType"})), "\"generalDecay\"");
    EXPECT_EQ(flat(at(d, {"decayMode"})), "\"IT\"");
    EXPECT_EQ(at(d, {"parent"}), nullptr);
    EXPECT_EQ(at(d, {"header", "history", "fullEvaluation", "cutoffDate"}), nullptr);

    // The gamma before the first level stays unplaced; sorting keeps card order for equal energies.
    const Json* unplaced = at(d, {"gammasTable", "gammas", "0"});
    EXPECT_EQ(memberNames(unplaced), (Strings{"energy", "intensity"}));
    EXPECT_EQ(flat(at(d, {"gammasTable", "gammas", "1", "initialLevel"})), "1");
    EXPECT_EQ(flat(at(d, {"gammasTable", "gammas", "1", "finalLevel"})), "0");

    const Json* level = at(d, {"levelsTable", "levels", "1"});
    EXPECT_EQ(memberNames(level), (Strings{"energy", "spinParity", "halfLife", "decayBranchingRatios",
                                           "emittedGammas", "verbatimRecords"}));
    EXPECT_EQ(flat(at(*level, {"halfLife"})),
              flat(R"({"unit": "m", "value": 10.467, "uncertainty": {"type": "symmetric", "value": 0.006},
                       "evaluatorInput": "10.467 6"})"));
    EXPECT_EQ(flat(at(*level, {"decayBranchingRatios", "B-"})),
              flat(R"({"isUnobserved": true, "value": 0, "uncertainty": {"type": "limit", "isInclusive": true,
                       "limitType": "lower"}, "evaluatorInput": "0 GE"})"));
    EXPECT_EQ(flat(at(*level, {"decayBranchingRatios", "IT", "value"})), "99.75");

    // A parent comment without parent record is kept with the general comments. The beta and
    // the Q record are kept as their cards (the Q record with its comment) after the record
    // before them: the level 58.59 and its gamma, which is the second after sorting.
    EXPECT_EQ(flat(at(d, {"comments"})), flat(R"(["T$_{1/2}$: parent half-life from the adopted levels"])"));
    EXPECT_EQ(flat(at(*level, {"verbatimRecords"})), flat(R"([[" 60CO  B 100"]])"));
    EXPECT_EQ(flat(at(d, {"gammasTable", "gammas", "1", "verbatimRecords"})),
              flat(R"([[" 60CO  Q -1234     5", " 60CO cQ Q value from the mass tables"]])"));

    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "ENSDF: record type 'Q' is not handled",
        "decay mode 'IT': general decay data set (levels and gammas only)",
        "history: cut-off date 'March 2020' not understood",
        " 60CO  L 58.59     1 2+                10.467 M  6                             X: unknown column-80 flag 'X'",
        " 60CO  B 100: beta record in a 'IT' data set, not written",
        "record type 'Q' not converted:  60CO  Q -1234     5",
        "comment on the parent without parent record (P): kept in the general comments",
        "no parent record (P): 'parent' is required by the schema",
    }));
    EXPECT_EQ(c.report.levelCount, 2u);
    EXPECT_EQ(c.report.gammaCount, 2u);
    EXPECT_EQ(c.report.betaCount, 0u);
}

TEST(CreateFinalLevels, ByFlTextNumberAndEnergyBalance) {
    Created c = createFixture("finallevels.ens");
    const Json& d = c.document;
    // Card order of the gammas: 75 (before any level), 10 (from 0), 100, 50 FL=398.0, 200 FL=401, 100 FL=X
    // (all from 500), 100 (from 500+X). Sorted: 10, 50, 75, 100, 100 FL=X, 100 from 500+X, 200.
    struct Row {
        const char* energy;
        const char* initial;
        const char* final;
    };
    // The 10 from the ground state has no final level: it keeps its initial level. The FL=X names
    // no level: the final level is not known (not guessed from the energies), the text is kept.
    const Row rows[] = {{"10", "0", "(absent)"}, {"50", "3", "1"},     {"75", "(absent)", "(absent)"},
                        {"100", "3", "2"},              {"100", "3", "(absent)"},    {"100", "5", "4"},
                        {"200", "3", "2"}};
    const Json* gammas = at(d, {"gammasTable", "gammas"});
    ASSERT_NE(gammas, nullptr);
    ASSERT_EQ(gammas->size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(flat(at(*gammas, {std::to_string(i), "energy", "value"})), rows[i].energy);
        EXPECT_EQ(flat(at(*gammas, {std::to_string(i), "initialLevel"})), rows[i].initial);
        EXPECT_EQ(flat(at(*gammas, {std::to_string(i), "finalLevel"})), rows[i].final);
    }
    const Json* levels = at(d, {"levelsTable", "levels"});
    EXPECT_EQ(flat(at(*levels, {"0", "emittedGammas"})), "[0]");
    EXPECT_EQ(flat(at(*levels, {"1", "feedingGammas"})), "[1]");
    EXPECT_EQ(flat(at(*levels, {"2", "feedingGammas"})), "[3,6]");
    EXPECT_EQ(flat(at(*gammas, {"4", "finalLevelText"})), "\"X\"");
    // The FL of a gamma before the first level is kept as its text too.
    EXPECT_EQ(flat(at(*gammas, {"2", "finalLevelText"})), "\"398.0\"");
    EXPECT_EQ(flat(at(*levels, {"3", "emittedGammas"})), "[3,1,6,4]");
    EXPECT_EQ(flat(at(*levels, {"4", "feedingGammas"})), "[5]");
    EXPECT_EQ(flat(at(*levels, {"4", "energy", "offset"})), "\"X\"");
    EXPECT_EQ(flat(at(*levels, {"5", "emittedGammas"})), "[5]");

    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "$.levelsTable.levels[6]: energy missing (required)",
        "$.gammasTable.gammas[1]: final level not found, the gamma is written without final level",
        "$.gammasTable.gammas[5]: FL=X matches no level",
        "$.gammasTable.gammas[6]: final level uncertain (closest level 4 at 50.000000 keV from E(initial) - "
        "E(gamma))",
    }));
}

TEST(CreateComments, EveryDestination) {
    Created c = createFixture("comments.ens");
    const Json& d = c.document;
    const Json* levels = at(d, {"levelsTable", "levels"});
    const Json* gammas = at(d, {"gammasTable", "gammas"});
    const Json* betas = at(d, {"betasTable", "betas"});
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(gammas, nullptr);
    ASSERT_NE(betas, nullptr);

    struct Case {
        const Json* node;
        const char* expected;
    };
    const Case cases[] = {
        // document-level comments and tabular comments
        {at(d, {"comments"}), R"(["General remark on the data set.", "E: general comment with a field list",
                                  "Document: How the evaluation was made.", "Q value from the mass evaluation"])"},
        {at(d, {"tables"}), R"j([["  E(level)   I(beta)", " ", "  0.0       99.98"]])j"},
        // parent and normalisations
        {at(d, {"parent", "halfLife", "comments"}), R"(["from 2019CD02"])"},
        {at(d, {"parent", "comments"}), R"(["Parent in its ground state"])"},
        // a normalization comment on NP, which the N record does not give: kept apart from the
        // parent's own comments, with its field list as the label
        {at(d, {"parent", "normalizationComments"}), R"(["NP: no delayed particles"])"},
        {at(d, {"gammasTable", "normalization", "comments"}), R"(["gamma normalisation from the decay scheme"])"},
        {at(d, {"betasTable", "normalization", "comments"}),
         R"(["beta normalisation assumes no ground-state feeding"])"},
        // levels: a field without value, a flagged energy, J, two fields, no field, a width
        {at(*levels, {"0", "comments"}), R"(["T$_{1/2}$: stable ground state"])"},
        {at(*levels, {"1", "energy", "comments"}), R"(["energy from the gamma rays"])"},
        {at(*levels, {"1", "spinParity", "comments"}), R"(["from the E0 transition"])"},
        {at(*levels, {"1", "comments"}), R"(["E, J$^{\\pi }$: both adopted", "comment on the level as a whole"])"},
        {at(*levels, {"2", "decayWidths", "totalWidth", "comments"}), R"(["width from the resonance"])"},
        // betas: a shape coefficient, the shape with and without coefficients
        {at(*betas, {"0", "spectralShape", "coefficients", "C2", "comments"}), R"(["shape factor from 2020AB01"])"},
        {at(*betas, {"0", "spectralShape", "comments"}), R"(["unique first-forbidden shape"])"},
        {at(*betas, {"0", "spectralShape", "nsrKeys"}), R"(["2020AB01", "2021CD02"])"},
        {at(*betas, {"0", "spectralShape", "coefficients", "C2", "nsrKeys"}), "(absent)"},
        {at(*betas, {"1", "spectralShape"}), R"({"comments": ["allowed shape assumed"]})"},
        // gammas (sorted: 425.4, 425.5, 2186.2): M without M field, MR, M
        {at(*gammas, {"1", "comments"}), R"(["M: no multipolarity measured"])"},
        {at(*gammas, {"2", "multipolarity", "M1+E2", "mixingRatios", "E2/M1", "comments"}),
         R"(["from the angular correlation"])"},
        {at(*gammas, {"2", "multipolarity", "M1+E2", "comments"}), R"(["from the conversion coefficients"])"},
        // table comments, with rows in the final order
        {at(d, {"levelsTable", "comments"}),
         R"([{"text": "levels flagged A were seen in coincidence", "columns": {"energy": [1]}},
             {"text": "cross reference column", "columns": {"XREF": []}}])"},
        {at(d, {"gammasTable", "comments"}),
         R"([{"text": "from the singles spectrum", "columns": {"energy": [1, 2], "gammaIntensity": [1, 2]}},
             {"text": "energies from 2020AB01", "columns": {"energy": []}}])"},
        {at(d, {"betasTable", "comments"}),
         R"([{"text": "intensities from the gamma balance", "columns": {"intensity": []}}])"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(flat(cases[i].node), std::string(cases[i].expected)[0] == '(' ? std::string(cases[i].expected)
                                                                                 : flat(cases[i].expected));
    }
    // The mixing ratio carries its sign, so it is not an absolute value.
    EXPECT_EQ(at(*gammas, {"2", "multipolarity", "M1+E2", "mixingRatios", "E2/M1", "isAbsoluteValue"}), nullptr);

    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "$.levelsTable.levels[0]: comment on field T without value: kept in the record comments with a label",
        "$.gammasTable.gammas[0]: comment on field M without value: kept in the record comments with a label",
        "normalisation comment on 'NP' kept in the parent comments",
        "general comment with field list 'E': field list kept as a label",
        "levelsTable comment: field 'XREF' has no column in the schema, kept as column name",
        "comment on record type 'Q' kept in the general comments",
    }));
}

}  // namespace
}  // namespace ensdf::testing
