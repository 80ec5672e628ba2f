// A hand-written document of the "beta" dialect keeps that dialect's forms when updated.

#include <gtest/gtest.h>

#include "generate/Generate.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

// Parsed anew on every call, so each test starts from an unmodified document.
Json betaDocument() { return Json::parseFile(std::string(TEST_DATA_DIR) + "/beta-dialect.json"); }

// Renders with final levels written. The cards being edited are therefore what the update compares
// the document against.
std::vector<std::string> rendering(const Json& doc) {
    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    return jsonToEnsdf(doc, options).cards;
}

struct Updated {
    Json doc;
    UpdateReport report;
};

// Renders the document, lets edit change the cards, then updates the document in place and keeps
// the report. A no-op edit must leave the document unchanged.
template <typename Edit>
Updated update(Edit edit) {
    Updated run{betaDocument(), {}};
    std::vector<std::string> cards = rendering(run.doc);
    edit(cards);
    run.report = updateJsonFromEnsdf(run.doc, cards, UpdateOptions{});
    return run;
}

// The first entry of betasTable.betas. It assumes both members exist.
const Json& beta0(const Json& doc) { return doc.get("betasTable")->get("betas")->items()[0]; }

// Without an edit, the dialect is detected as Beta, and the document dumps identically with no
// modification.
TEST(BetaDialect, UnchangedRenderingChangesNothing) {
    const Json original = betaDocument();
    const Updated run = update([](std::vector<std::string>&) {});
    EXPECT_EQ(run.report.dialect, Dialect::Beta);
    EXPECT_TRUE(run.report.modifications.empty());
    EXPECT_EQ(run.report.recordsAddedOrRemoved, 0u);
    EXPECT_EQ(run.doc.dump(4), original.dump(4));
}

// Columns 10 to 19 hold the level energy. Raising it by 0.2 lowers the calculated end point from
// 1490.3 to 1490.1. The computed ±0.223607 is stored rounded as "1490.1 2" with a symmetric
// uncertainty of 0.2.
TEST(BetaDialect, LevelEnergyRecalculatesTheCalculatedEndPoint) {
    const Updated run = update([](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, " 60NI  L 1332.5")], 10, 19, "1332.7");
    });
    const std::vector<std::string> expected = {
        "$.levelsTable.levels[1].energy: '1332.5 1' -> '1332.7 1'",
        "$.betasTable.betas[0].endpointEnergy: '1490.3 2' -> '1490.1 2' (calculated: 1490.100000 +0.223607 "
        "-0.223607 keV)",
    };
    EXPECT_EQ(run.report.modifications, expected);
    const Json* endpoint = beta0(run.doc).get("endpointEnergy");
    EXPECT_EQ(endpoint->get("evaluatorInput")->str(), "1490.1 2");
    EXPECT_EQ(endpoint->get("uncertainty")->dump(0), Json::parse(R"({"type":"symmetric","value":0.2})").dump(0));
}

// Columns 78 and 79 hold the forbiddenness. '1U' becomes '2', and the unique member is removed
// rather than set false.
TEST(BetaDialect, ForbiddennessAndUnique) {
    const Updated run = update([](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, " 60NI  B")], 78, 79, "2");
    });
    const std::vector<std::string> expected = {"$.betasTable.betas[0].forbiddenness/unique: '1U' -> '2'"};
    EXPECT_EQ(run.report.modifications, expected);
    EXPECT_EQ(beta0(run.doc).get("forbiddenness")->asString(), "2");
    EXPECT_EQ(beta0(run.doc).get("unique"), nullptr);
}

// "LT" in columns 30 and 31 makes the uncertainty an upper, non-inclusive limit. evaluatorInput
// keeps only the value.
TEST(BetaDialect, LimitKeepsTheBetaForm) {
    const Updated run = update([](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, " 60NI  B")], 30, 31, "LT");
    });
    const std::vector<std::string> expected = {"$.betasTable.betas[0].betaIntensity: '99.9 1' -> '99.9 LT'"};
    EXPECT_EQ(run.report.modifications, expected);
    const Json* intensity = beta0(run.doc).get("betaIntensity");
    EXPECT_EQ(intensity->get("uncertainty")->dump(0),
              Json::parse(R"({"type":"limit","limitType":"upper","isInclusive":false})").dump(0));
    EXPECT_EQ(intensity->get("evaluatorInput")->str(), "99.9");
}

// The column-77 flag moves from level 1332.5 (row 1) to the ground state (row 0). The table
// comment's rows follow it, reported as a single modification.
TEST(BetaDialect, FlagMovedRewritesColumnsAndRows) {
    const Updated run = update([](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, " 60NI  L 1332.5")], 77, 77, "");
        setColumns(cards[lineStarting(cards, " 60NI  L 0.0")], 77, 77, "a");
    });
    const std::vector<std::string> expected = {"$.levelsTable.comments[0] rows: energy;rows[1] -> energy;rows[0]"};
    EXPECT_EQ(run.report.modifications, expected);
    const Json& comment = run.doc.get("levelsTable")->get("comments")->items()[0];
    EXPECT_EQ(comment.dump(0), Json::parse(R"({"text":"from the adopted levels","columns":["energy"],"rows":[0]})").dump(0));
}

// Columns 32 to 41 hold the multipolarity. The key is renamed, and the parity and comments stored
// under it stay.
TEST(BetaDialect, MultipolarityRenameKeepsCommentsAndParity) {
    const Updated run = update([](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, " 60NI  G 1332.5")], 32, 41, "M1+E2");
    });
    const std::vector<std::string> expected = {"$.gammasTable.gammas[0].multipolarity: 'E2' -> 'M1+E2'"};
    EXPECT_EQ(run.report.modifications, expected);
    const Json* mp = run.doc.get("gammasTable")->get("gammas")->items()[0].get("multipolarity");
    EXPECT_EQ(mp->dump(0),
              Json::parse(R"({"M1+E2":{"parity":"+","comments":["from the angular distribution"]}})").dump(0));
}

// A new gamma comment carrying flag b is inserted after the identification card, and flag b is set
// on the gamma. E and RI become the columns energy and gammaIntensity, and the flagged gamma
// becomes row 0.
TEST(BetaDialect, TableCommentAddedWithColumnsAndRows) {
    const Updated run = update([](std::vector<std::string>& cards) {
        cards.insert(cards.begin() + 1, card(" 60NI cG", "E(b),RI$new note"));
        setColumns(cards[lineStarting(cards, " 60NI  G 1332.5")], 77, 77, "b");
    });
    const std::vector<std::string> expected = {"$.gammasTable.comments: added \"new note\""};
    EXPECT_EQ(run.report.modifications, expected);
    const Json* comments = run.doc.get("gammasTable")->get("comments");
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(comments->items()[0].dump(0),
              Json::parse(R"({"text":"new note","columns":["energy","gammaIntensity"],"rows":[0]})").dump(0));
}

// Inserts the line just after the ground-state level card, for instance a continuation card of
// that level.
void insertAfterGroundState(std::vector<std::string>& cards, const std::string& line) {
    cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(lineStarting(cards, " 60NI  L 0.0") + 1), line);
}

// The conventions of the dialect where the update writes members of its own: false flags are
// written, a branch is marked observed or not, a new normalization says it excludes the
// branching ratio.
TEST(BetaDialect, NewMembersTakeTheBetaForms) {
    // prepare changes the document before it is rendered, and edit changes the rendered cards. at
    // walks from the root: steps that are numbers index arrays, the others name members.
    struct Case {
        const char* name;
        void (*prepare)(Json& doc);
        void (*edit)(std::vector<std::string>& cards);
        std::vector<std::string> at;  // member path of the value checked
        const char* want;
    };
    const Case cases[] = {
        {"unobserved branch", [](Json&) {},
         [](std::vector<std::string>& cards) { insertAfterGroundState(cards, card(" 60NI2 L", "%B-=?")); },
         {"levelsTable", "levels", "0", "decayBranchingRatios", "B-"}, R"({"isObserved": false})"},
        {"observed branch", [](Json&) {},
         [](std::vector<std::string>& cards) { insertAfterGroundState(cards, card(" 60NI2 L", "%B-=100")); },
         {"levelsTable", "levels", "0", "decayBranchingRatios", "B-"},
         R"({"isObserved": true, "value": 100, "uncertainty": {"type": "unreported"}, "evaluatorInput": "100"})"},
        {"new normalization of an N record", [](Json&) {},
         [](std::vector<std::string>& cards) { setColumns(cards[lineStarting(cards, " 60NI  N")], 22, 29, "0.5"); },
         {"parents", "0", "normalization", "transition"},
         R"({"includesBranchingRatio": false, "value": 0.5, "uncertainty": {"type": "unreported"},
             "evaluatorInput": "0.5"})"},
        {"stable level given a half-life",
         [](Json& doc) {
             // The ground state is marked stable first, so that giving it a half-life in columns
             // 40 to 49 must write isStable as false.
             doc.get("levelsTable")->get("levels")->items()[0].set("isStable", Json::boolean(true));
         },
         [](std::vector<std::string>& cards) {
             setColumns(cards[lineStarting(cards, " 60NI  L 0.0")], 40, 49, "1.2 S");
         },
         {"levelsTable", "levels", "0", "isStable"}, "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = betaDocument();
        c.prepare(doc);
        // The document is rendered and updated from a reparse of its own dump.
        doc = Json::parse(doc.dump(4));
        std::vector<std::string> cards = rendering(doc);
        c.edit(cards);
        updateJsonFromEnsdf(doc, cards, UpdateOptions{});
        const Json* value = &doc;
        for (const std::string& step : c.at) {
            ASSERT_NE(value, nullptr) << step;
            // A missing member yields nullptr, which the ASSERT at the next step or after the loop
            // catches.
            value = value->isArray() ? &value->items()[std::stoul(step)] : value->get(step);
        }
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->dump(0), Json::parse(c.want).dump(0));
    }
}

}  // namespace
}  // namespace ensdf
