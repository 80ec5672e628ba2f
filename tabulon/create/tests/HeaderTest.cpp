// Identification, history, parent and normalisation records, and the two fatal conditions.

#include <gtest/gtest.h>

#include <stdexcept>

#include "TestSupport.h"
#include "create/Builder.h"
#include "schema/Rules.h"
#include "testsupport/Cards.h"

namespace ensdf::testing {
namespace {

using Strings = std::vector<std::string>;

// One card: the NUCID, the record letter in column 8, and texts placed at 1-based columns.
std::string card(std::string_view nucid, char letter, std::initializer_list<std::pair<int, std::string_view>> fields,
                 char col6 = ' ', char col7 = ' ') {
    // Builds the first eight columns of a card: the NUCID, then col6 and col7, then the record
    // letter in column 8. A 'P' in col7 makes a PN card, an 'S' in col6 a continuation card, and a
    // 'c' in col7 a comment on the record type given by the letter.
    std::string head(nucid);
    // Pads a short NUCID with spaces, or cuts a long one, to exactly five columns, so that col6,
    // col7 and the letter always land in columns 6, 7 and 8.
    head.resize(5, ' ');
    head += {col6, col7, letter};
    // The qualified two-argument call resolves to another card overload in ensdf::testing, not to
    // this one, because this one has no default for the letter. That overload places each text at
    // its 1-based column after the head.
    return ensdf::testing::card(head, fields);
}

// A blank letter in column 8 makes the identification record, with the data set name starting in
// column 10.
std::string id(const std::string& dsid) { return card(" 90ZR", ' ', {{10, dsid}}); }
// The history card with TYP=FUL and the parent card below keep the shortest data sets free of the
// "no history record TYP=FUL" and "no parent record" warnings. The tests that expect exact warning
// lists rely on this.
std::string fullHistory() { return card(" 90ZR", 'H', {{10, "TYP=FUL$AUT=A$CIT=C$CUT=1-Jan-2020$"}}); }
// Parent level energy 0.0 in column 10 and Q value 2280 in column 65. The 2280 is the Q that the
// calculated beta end point in RowRecordsEdgeCases subtracts the final level from.
std::string parent() { return card(" 90Y ", 'P', {{10, "0.0"}, {65, "2280"}}); }

TEST(CreateHeader, FatalConditions) {
    CreateReport report;
    // The inner catch checks the message and then rethrows. Without the rethrow, EXPECT_THROW
    // would see no exception and fail even when the message is right.
    EXPECT_THROW(
        {
            try {
                // An empty card list has no identification record, which is the first fatal
                // condition.
                createJsonFromEnsdf({}, fixedDate(), report);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "no identification record");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(
        {
            try {
                // A name that carries no decay mode, such as an adopted-levels set, is the second
                // fatal condition. The message quotes the name as given.
                createJsonFromEnsdf({id("90ZR ADOPTED LEVELS")}, fixedDate(), report);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "'90ZR ADOPTED LEVELS' is not a decay data set");
                throw;
            }
        },
        std::runtime_error);
}

// Maps each data set name to a mode and a document type. Only B-, B+, EC and EC+B+ give betaDecay,
// and A gives alphaDecay with mode "a". SF becomes "f" and B-N becomes "B-n". The lower-case name
// shows that letter case is ignored.
TEST(CreateHeader, DecayModes) {
    struct Case {
        const char* dsid;
        const char* mode;
        const char* documentType;
        bool generalWarning;
    };
    const Case cases[] = {
        {"90Y B- DECAY", "B-", "betaDecay", false},
        {"22NA B+ DECAY", "B+", "betaDecay", false},
        {"55FE EC DECAY (2.7 Y)", "EC", "betaDecay", false},
        {"35CA EC+B+ DECAY", "EC+B+", "betaDecay", false},
        {"241AM A DECAY", "a", "alphaDecay", false},
        {"60CO IT DECAY", "IT", "generalDecay", true},
        {"252CF SF DECAY", "f", "generalDecay", true},
        {"32NA B-N DECAY", "B-n", "generalDecay", true},
        {"223RA 14C DECAY", "14C", "generalDecay", true},
        {"90y b- decay", "B-", "betaDecay", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsid);
        // Each case uses the same three cards, so the general-decay warning is the only one that
        // can appear.
        Created created = createFrom({id(c.dsid), fullHistory(), parent()});
        EXPECT_EQ(flat(at(created.document, {"decayMode"})), std::string("\"") + c.mode + "\"");
        EXPECT_EQ(flat(at(created.document, {"header", "documentType"})), std::string("\"") + c.documentType + "\"");
        const Strings general = {std::string("decay mode '") + c.mode +
                                 "': general decay data set (levels and gammas only)"};
        EXPECT_EQ(ensdf::warningTexts(created.report.warnings), c.generalWarning ? general : Strings{});
    }
}

// Author lists split on commas. "10-feb-2008" is read with a lower-case month, and the ISO date
// "2011-04-05" is kept. TYP=ERR is prefixed to the comment and also kept as a field.
// "21-January-2014" is not understood, so the entry has no date and DAT goes to keptFields. After
// the cards come the automatic entry and the historyComment entry, both dated by fixedDate(). The
// second has author "unknown" because historyAuthor is not set here.
TEST(CreateHeader, HistoryEntries) {
    CreateOptions options = fixedDate();
    options.historyComment = "renormalised";
    Created c = createFrom({id("90Y B- DECAY"), fullHistory(),
                            card(" 90ZR", 'H', {{10, "TYP=UPD$AUT=B. One, C. Two$DAT=10-feb-2008$CIT=X$"}}),
                            card(" 90ZR", 'H', {{10, "TYP=ERR$AUT=D$DAT=2011-04-05$COM=fixed typos$"}}),
                            card(" 90ZR", 'H', {{10, "TYP=UPD$AUT=E$DAT=21-January-2014$COM=late$"}}),
                            parent()},
                           options);
    EXPECT_EQ(flat(at(c.document, {"header", "history", "updates"})), flat(R"([
        {"date": "2008-02-10", "authors": [{"name": "B. One"}, {"name": "C. Two"}], "publication": "X"},
        {"date": "2011-04-05", "authors": [{"name": "D"}], "comment": "TYP=ERR: fixed typos",
         "keptFields": {"TYP": {"value": "ERR"}}},
        {"authors": [{"name": "E"}], "comment": "late", "keptFields": {"DAT": {"value": "21-January-2014"}}},
        {"date": "2024-01-02", "authors": [{"name": "tabulon"}], "comment": "Automatically parsed w/ tabulon on 2024-01-02"},
        {"date": "2024-01-02", "authors": [{"name": "unknown"}], "comment": "renormalised"}])"));
    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{"history: date '21-January-2014' not understood"}));
}

// isoDate returns true only for text it can turn into a date. Single-digit month and day are
// zero-padded, as in "2011-4-5" to 2011-04-05. It rejects an unknown month, a two-digit year,
// month 13 and an oversized day.
TEST(CreateHeader, IsoDates) {
    const std::pair<const char*, const char*> cases[] = {
        {"1-Oct-2006", "2006-10-01"}, {"10-FEB-2008", "2008-02-10"}, {"2011-4-5", "2011-04-05"},
        {"5-Xyz-2008", ""},           {"11-04-05", ""},              {"", ""},
        {"2011-13-01", ""},           {"99999999999-Jan-2000", ""},
    };
    for (const auto& [text, iso] : cases) {
        std::string out;
        // A case with an empty expected text must return false, and out is then not compared.
        EXPECT_EQ(isoDate(text, out), *iso != '\0') << text;
        if (*iso != '\0') {
            EXPECT_EQ(out, iso) << text;
        }
    }
}

// P card: spin-parity in column 22, "1.5 KEV" in column 40, Q in column 65 and "ION" in column 77.
// The first N card has the gamma normalisation in column 10 and 0.3 in column 56. The PN card has
// 0.5 in column 10.
TEST(CreateHeader, ParentsAndNormalisations) {
    Created c = createFrom({
        id("90Y B- DECAY"),
        fullHistory(),
        card(" 90Y ", 'P', {{22, "2-"}, {40, "1.5 KEV"}, {65, "2280"}, {77, "ION"}}),
        card(" 90Y ", 'P', {{10, "100"}}),
        card(" 90ZR", 'N', {{10, "1.0"}, {56, "0.3"}}),
        card(" 90ZR", 'N', {{10, "2.0"}}),
        card(" 90ZR", 'N', {{10, "0.5"}, {42, "0.8"}, {78, "2"}}, ' ', 'P'),
    });
    // No E on the parent; the width of the parent level is written as its half-life; the
    // ionization state has no place and is kept as text.
    EXPECT_EQ(memberNames(at(c.document, {"parent"})),
              (Strings{"z", "a", "symbol", "element", "spinParity", "halfLife", "qValue", "keptFields",
                       "verbatimRecords"}));
    // A field with no place in the schema is kept under its own text as the key.
    EXPECT_EQ(flat(at(c.document, {"parent", "keptFields"})), flat(R"({"ION": {"value": "ION"}})"));
    // The second parent and the second N record come back as they were, after the parent's
    // records; the first N record's NR and NP are held by tables without rows.
    EXPECT_EQ(flat(at(c.document, {"parent", "verbatimRecords"})), flat(R"([
        [" 90Y   P 100"],
        [" 90ZR  N 2.0"]])"));
    // The PN value of NB fills a normalisation the N record left empty.
    // Normalisations of tables without rows are kept in tables that hold only them.
    EXPECT_EQ(flat(at(c.document, {"gammasTable"})),
              flat(R"({"normalization": {"value": 1, "uncertainty": {"type": "none"}, "evaluatorInput": "1.0"}})"));
    // Column 56 of the first N card is the only value of the delayed-particle table, which has no
    // rows.
    EXPECT_EQ(flat(at(c.document, {"delayedParticlesTable", "normalization", "evaluatorInput"})), "\"0.3\"");
    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "$.parent [P T]: width of the parent level not representable (written as half-life)",
        "$.parent [P ION]: field not represented in the 1.0.0 schema: 'ION'",
        "$.parent: energy missing (required)",
        "several parents: only the first one is written (the 1.0.0 schema has one parent)",
        "several N records: only the first one is written",
        "[PN NRBR]: the N value of this normalisation is kept, the PN value '0.5' is not written (one value per "
        "normalisation in the JSON)",
    }));
}

// With no N record, the PN value 0.5 becomes the gamma normalisation, marked as including the
// branching ratio.
TEST(CreateHeader, PnValueWithoutNRecord) {
    Created c = createFrom({
        id("90Y B- DECAY"), fullHistory(), parent(),
        card(" 90ZR", 'N', {{10, "0.5"}}, ' ', 'P'),
        card(" 90ZR", 'L', {{10, "0"}}),
        card(" 90ZR", 'G', {{10, "100"}}),
    });
    EXPECT_EQ(flat(at(c.document, {"gammasTable", "normalization"})),
              flat(R"({"includesBranchingRatio": true, "value": 0.5, "uncertainty": {"type": "none"},
                       "evaluatorInput": "0.5"})"));
    // A gamma from the ground state has no level to end on.
    EXPECT_EQ(ensdf::warningTexts(c.report.warnings),
              (Strings{"$.gammasTable.gammas[0]: final level not found, the gamma is written without final level"}));
}

// The first B card comes before any level and is dropped, so two of the three beta cards are
// written. The second has no energy, so its end point is calculated as 2280 - 0, and its "1U" in
// column 78 is the forbiddenness. The third also ends on level 0. Each S card continues the G card
// before it: '-' is not understood, and BE2W=12 3 fills the third gamma.
TEST(CreateHeader, RowRecordsEdgeCases) {
    Created c = createFrom({
        id("90Y B- DECAY"), fullHistory(), parent(),
        card(" 90ZR", 'B', {{10, "100"}}),
        card(" 90ZR", 'L', {{10, "0"}}),
        card(" 90ZR", 'B', {{22, "60"}, {78, "1U"}}),
        card(" 90ZR", 'B', {{10, "2000"}, {22, "40"}}),
        card(" 90ZR", 'G', {{10, "100"}, {42, "-0.3"}, {78, "C"}}),
        card(" 90ZR", 'G', {{10, "100"}, {32, "E2"}, {42, "0.3"}}),
        card(" 90ZR", 'G', {{10, "100"}}),
        card(" 90ZR", 'G', {{10, "-"}}, 'S'),
        card(" 90ZR", 'G', {{10, "BE2W=12 3$XX=5"}}, 'S'),
    });
    const Json* betas = at(c.document, {"betasTable", "betas"});
    ASSERT_NE(betas, nullptr);
    ASSERT_EQ(betas->size(), 2u);
    // 2280 - 0 calculated; the row is still written with its final level.
    EXPECT_EQ(flat(at(*betas, {"0", "energy"})),
              flat(R"({"unit": "keV", "value": 2280, "uncertainty": {"type": "none"}, "evaluatorInput": "2280", "isCalculated": true})"));
    // Forbiddenness "1U" from the card is written in lower case.
    EXPECT_EQ(flat(at(*betas, {"0", "forbidden"})), "\"1u\"");
    EXPECT_EQ(flat(at(*betas, {"1", "finalLevel"})), "0");
    // Level 0 names beta row 0, the first of the two betas that feed it.
    EXPECT_EQ(flat(at(c.document, {"levelsTable", "levels", "0", "beta"})), "0");
    // A mixing ratio without a sign is marked as an absolute value. The signed -0.3 of the first
    // gamma is not, as the comments fixture shows for a signed ratio.
    EXPECT_EQ(flat(at(c.document, {"gammasTable", "gammas", "1", "multipolarity"})),
              flat(R"({"E2": {"mixingRatios": {"E2/M1": {"value": 0.3, "isAbsoluteValue": true,
                       "uncertainty": {"type": "none"}, "evaluatorInput": "0.3"}}}})"));
    EXPECT_EQ(flat(at(c.document, {"gammasTable", "gammas", "2", "reducedTransitionStrengths", "E2"})),
              flat(R"({"unit": "W.u.", "value": 12, "uncertainty": {"type": "symmetric", "value": 3},
                       "evaluatorInput": "12 3"})"));
    // Only the second beta card lacks an energy, so only one end point is calculated.
    EXPECT_EQ(c.report.calculatedEndpointCount, 1u);
    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "ENSDF: continuation item not understood: '-'",
        " 90ZR  B 100: beta record before the first level, not written (unplaced betas are not allowed)",
        "$.betasTable.betas[1]: several betas feed level 0 (only one index kept)",
        "$.gammasTable.gammas[0] [G COIN]: coincidence flag not represented in the 1.0.0 schema",
        "$.gammasTable.gammas[0]: mixing ratio without multipolarity: stored under the key \"\"",
        "$.gammasTable.gammas[1]: mixing ratio for the pure multipolarity 'E2': stored as \"E2/M1\"",
        "$.gammasTable.gammas[2] [G XX]: field not represented in the 1.0.0 schema: '5'",
        "$.gammasTable.gammas[0]: final level not found, the gamma is written without final level",
        "$.gammasTable.gammas[1]: final level not found, the gamma is written without final level",
        "$.gammasTable.gammas[2]: final level not found, the gamma is written without final level",
    }));
}


// The 'c' in column 7 with letter A makes an alpha comment in a beta data set that has no alphas.
TEST(CreateHeader, NonNumericEnergiesSortLastAndEmptyTablesKeepTheirComments) {
    Created c = createFrom({
        id("90Y B- DECAY"), fullHistory(), parent(),
        card(" 90ZR", 'A', {{10, "5000"}}, ' ', 'c'),
        card(" 90ZR", 'L', {{10, "0"}}),
        card(" 90ZR", 'L', {{10, "500"}}),
        card(" 90ZR", 'G', {{10, "100"}}),
        card(" 90ZR", 'G', {{10, "ABC"}}),
        card(" 90ZR", 'G', {{10, "50"}}),
    });
    const Json* gammas = at(c.document, {"gammasTable", "gammas"});
    ASSERT_NE(gammas, nullptr);
    EXPECT_EQ(flat(at(*gammas, {"0", "energy", "value"})), "50");
    EXPECT_EQ(flat(at(*gammas, {"1", "energy", "value"})), "100");
    // Numeric energies sort ascending and the non-numeric "ABC" sorts last.
    EXPECT_EQ(flat(at(*gammas, {"2", "energy", "value"})), "\"ABC\"");
    // Card order 100, ABC, 50 is renumbered 1, 2, 0; ABC has no energy to balance and no final level,
    // but stays with the level it leaves.
    EXPECT_EQ(flat(at(c.document, {"levelsTable", "levels", "1", "emittedGammas"})), "[1,2,0]");
    EXPECT_EQ(flat(at(*gammas, {"2", "initialLevel"})), "1");
    EXPECT_EQ(at(*gammas, {"2", "finalLevel"}), nullptr);
    // Warnings index gammas in card order, not sorted order, so "ABC" is gammas[1] here but row 2
    // in the document. From level 500, the 100 gives 500 - 100 = 400, and the warning names level
    // 0 at 400 keV. The 50 gives 450, and level 0 is named at 450 keV rather than the initial
    // level 1, which is 50 keV away.
    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "$.gammasTable.gammas[1] [G E]: non-numeric value 'ABC' written as a string",
        "$.gammasTable.gammas[0]: final level uncertain (closest level 0 at 400.000000 keV from E(initial) - "
        "E(gamma))",
        "$.gammasTable.gammas[1]: final level not found, the gamma is written without final level",
        "$.gammasTable.gammas[2]: final level uncertain (closest level 0 at 450.000000 keV from E(initial) - "
        "E(gamma))",
    }));
    // The alpha comment of a data set without alphas stays, in a table without rows.
    EXPECT_EQ(flat(at(c.document, {"alphasTable"})), flat(R"({"comments": [{"text": "5000"}]})"));
}

// A gamma is written without a final level uncertainty warning when it hits a level exactly (210
// gives 300 - 210 = 90) or when FL names one. Only the 200 gives a warning. The 213 takes level 1
// from FL=110.0, although 300 - 213 = 87 would be near 90.
TEST(CreateHeader, FinalLevelTiesGoToTheFirstLevelInTableOrder) {
    // Levels in card order 0, 110, 90, 90, 300. From 300: a gamma of 200 is 10 keV from both 110
    // and 90 (first: level 1); one of 210 hits 90 twice (first: level 2); FL=90 names levels 2 and
    // 3 (first: level 2); FL=110.0 matches level 1 by value.
    Created c = createFrom({
        id("90Y B- DECAY"), fullHistory(), parent(),
        card(" 90ZR", 'L', {{10, "0"}}),
        card(" 90ZR", 'L', {{10, "110"}}),
        card(" 90ZR", 'L', {{10, "90"}}),
        card(" 90ZR", 'L', {{10, "90"}}),
        card(" 90ZR", 'L', {{10, "300"}}),
        card(" 90ZR", 'G', {{10, "200"}}),
        card(" 90ZR", 'G', {{10, "210"}}),
        card(" 90ZR", 'G', {{10, "212"}}),
        card(" 90ZR", 'G', {{10, "FL=90"}}, 'S'),
        card(" 90ZR", 'G', {{10, "213"}}),
        card(" 90ZR", 'G', {{10, "FL=110.0"}}, 'S'),
    });
    const Json* gammas = at(c.document, {"gammasTable", "gammas"});
    ASSERT_NE(gammas, nullptr);
    EXPECT_EQ(flat(at(*gammas, {"0", "energy", "value"})), "200");
    // 300 - 200 = 100 is 10 keV from both 110 and 90, and the tie goes to level 1, which comes
    // first in table order.
    EXPECT_EQ(flat(at(*gammas, {"0", "finalLevel"})), "1");
    // The exact hit on 90 matches both level 2 and level 3 and takes level 2.
    EXPECT_EQ(flat(at(*gammas, {"1", "finalLevel"})), "2");
    EXPECT_EQ(flat(at(*gammas, {"2", "finalLevel"})), "2");
    // "110.0" matches level 1 by value, although the card gave "110".
    EXPECT_EQ(flat(at(*gammas, {"3", "finalLevel"})), "1");
    EXPECT_EQ(ensdf::warningTexts(c.report.warnings), (Strings{
        "$.gammasTable.gammas[0]: final level uncertain (closest level 1 at 10.000000 keV from E(initial) - "
        "E(gamma))",
    }));
}

}  // namespace
}  // namespace ensdf::testing
