// Edits of real data sets: each edit gives exactly its modification lines.

#include <gtest/gtest.h>

#include "testsupport/Cards.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

const char* const kCesium = "137BA_137CS_B-_1.ens";
const char* const kCobalt = "60NI_60CO_B-_1.ens";

// base is the document created from the file as read; doc is its copy after the update from the
// edited cards; report is that update's result.
struct Edited {
    Json base;
    Json doc;
    UpdateReport report;
};

// Each edit runs in a fixed order. The base document is created from the unedited cards, and only
// then does the edit change those cards. The base is copied through a dump and a parse, so the
// update changes its own copy. That copy is then updated from the edited cards, and comparing doc
// with base shows what the update did.
template <typename Edit>
Edited runEdit(const char* file, Edit edit) {
    std::vector<std::string> cards = readCards(corpusFile(file));
    Edited out;
    out.base = createdDocument(cards);
    edit(cards);
    out.doc = Json::parse(out.base.dump(4));
    out.report = updateJsonFromEnsdf(out.doc, cards, UpdateOptions{});
    return out;
}

// An edit of field values alone must not count any record as added to or removed from the file.
void expectNoRecordChanges(const UpdateReport& report) {
    EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
}

// Expands to an if statement that skips the test when the corpus file is absent, so use it as the
// first statement of a test body.
#define NEED_CORPUS(file) \
    if (!haveCorpusFile(file)) GTEST_SKIP() << "no " << (file) << " in " << ENSDF_CORPUS_DIR

TEST(CorpusEdits, LevelEnergyRecalculatesTheEndPointFeedingIt) {
    NEED_CORPUS(kCesium);
    const Edited e = runEdit(kCesium, [](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, "137BA  L 283.50")], 10, 19, "283.60");
    });
    // Q 1175.63(17), parent level 0, level 283.60(10): 892.03 with 0.197, rounded to 892.0 2.
    const std::vector<std::string> expected = {
        "$.levelsTable.levels[1].energy: '283.50 10' -> '283.60 10'",
        "$.betasTable.betas[1].energy: '892.1 2' -> '892.0 2' (calculated: 892.030000 +0.197231 -0.197231 keV)",
    };
    EXPECT_EQ(e.report.modifications, expected);
    expectNoRecordChanges(e.report);
    const Json& beta = e.doc.get("betasTable")->get("betas")->items()[1];
    // The value member is checked as the string "892", while the modification line shows the
    // rounded '892.0 2'.
    EXPECT_EQ(beta.get("energy")->get("value")->asString(), "892");
    // The end points given by the data set stay.
    EXPECT_EQ(e.doc.get("betasTable")->get("betas")->items()[2].get("energy")->get("evaluatorInput")->str(),
              "514.03 23");
}

// Here the same edit also writes an end point into columns 10-19 of the beta card and its
// uncertainty into columns 20-21. The update takes "890 3" as given input rather than calculating
// it from the new level energy, and reports it as absent before.
TEST(CorpusEdits, EndPointGivenInTheSameFileIsNotRecalculated) {
    NEED_CORPUS(kCesium);
    const Edited e = runEdit(kCesium, [](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, "137BA  L 283.50")], 10, 19, "283.60");
        std::string& beta = cards[lineStarting(cards, "137BA  B             0.00058")];
        setColumns(beta, 10, 19, "890");
        setColumns(beta, 20, 21, "3");
    });
    const std::vector<std::string> expected = {
        "$.levelsTable.levels[1].energy: '283.50 10' -> '283.60 10'",
        "$.betasTable.betas[1].energy: (absent) -> '890 3'",
    };
    EXPECT_EQ(e.report.modifications, expected);
    const Json* energy = e.doc.get("betasTable")->get("betas")->items()[1].get("energy");
    EXPECT_EQ(energy->get("evaluatorInput")->str(), "890 3");
}

// Each case replaces columns first to last of the card that begins with line and expects exactly
// the modification lines listed, with no record added or removed.
TEST(CorpusEdits, OneFieldEach) {
    NEED_CORPUS(kCesium);
    struct Case {
        const char* name;
        const char* line;
        int first, last;
        const char* text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"gamma intensity", "137BA  G 661.657", 22, 29, "85.3",
         {"$.gammasTable.gammas[1].intensity: '85.1 2' -> '85.3 2'"}},
        {"J text", "137BA  L 0.0", 22, 39, "(3/2)+", {"$.levelsTable.levels[0].spinParity: '3/2+' -> '(3/2)+'"}},
        {"multipolarity", "137BA  G 661.657", 32, 41, "E3", {"$.gammasTable.gammas[1].multipolarity: 'M4' -> 'E3'"}},
        {"half-life to STABLE", "137BA  L 661.659", 40, 55, "STABLE", {"$.levelsTable.levels[2]: '2.552 M 1' -> STABLE"}},
        {"comment text", "137BA cG E$from 1995HeZZ", 10, 80, "E$from 1995HeZY",
         {"$.gammasTable.gammas[1].energy.comments[0]: comment modified -> \"from 1995HeZY\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a freshly read file through runEdit, so no case sees the edits of
        // another.
        const Edited e = runEdit(kCesium, [&](std::vector<std::string>& cards) {
            setColumns(cards[lineStarting(cards, c.line)], c.first, c.last, c.text);
        });
        EXPECT_EQ(e.report.modifications, c.expected);
        expectNoRecordChanges(e.report);
    }
}

// With STABLE in columns 40-55, halfLife is removed and isStable is true. The half-life comment
// moves into the level's comments, labelled with the half-life field, and a warning names both
// paths.
TEST(CorpusEdits, StableKeepsTheHalfLifeComments) {
    NEED_CORPUS(kCesium);
    const Edited e = runEdit(kCesium, [](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, "137BA  L 661.659")], 40, 55, "STABLE");
    });
    const Json& level = e.doc.get("levelsTable")->get("levels")->items()[2];
    EXPECT_EQ(level.get("halfLife"), nullptr);
    ASSERT_NE(level.get("isStable"), nullptr);
    EXPECT_TRUE(level.get("isStable")->asBool());
    ASSERT_NE(level.get("comments"), nullptr);
    EXPECT_EQ(level.get("comments")->items().back().str(), "T$_{1/2}$: from adopted levels");
    bool warned = false;
    // The warning may stand anywhere among the warnings; only its presence is checked.
    for (const std::string& w : e.report.warnings)
        warned = warned || w == "$.levelsTable.levels[2].halfLife: removed, its comments are kept in "
                                "$.levelsTable.levels[2].comments";
    EXPECT_TRUE(warned);
}

// The path carries the multipolarity key and the ratio name. The value is stored as "1.1" without
// its sign, while evaluatorInput keeps "+1.1 3" as written.
TEST(CorpusEdits, MixingRatio) {
    NEED_CORPUS(kCobalt);
    const Edited e = runEdit(kCobalt, [](std::vector<std::string>& cards) {
        setColumns(cards[lineStarting(cards, " 60NI  G 826.10")], 42, 49, "+1.1");
    });
    const std::vector<std::string> expected = {
        "$.gammasTable.gammas[1].multipolarity.M1+E2.mixingRatios.E2/M1: '+0.9 3' -> '+1.1 3'"};
    EXPECT_EQ(e.report.modifications, expected);
    const Json* ratio = e.doc.get("gammasTable")->get("gammas")->items()[1].get("multipolarity")->get("M1+E2")
                            ->get("mixingRatios")->get("E2/M1");
    EXPECT_EQ(ratio->get("value")->asString(), "1.1");
    EXPECT_EQ(ratio->get("evaluatorInput")->str(), "+1.1 3");
    EXPECT_EQ(ratio->get("isAbsoluteValue"), nullptr);  // signed value, 1.0.0 dialect
}

// After the only comment of the half-life is removed, the halfLife object stays but its comments
// member is gone rather than left as an empty array.
TEST(CorpusEdits, DeletedCommentGoesWithItsEmptyArray) {
    NEED_CORPUS(kCesium);
    const Edited e = runEdit(kCesium, [](std::vector<std::string>& cards) {
        cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(lineStarting(cards, "137BA cL T$from adopted levels")));
    });
    const std::vector<std::string> expected = {
        "$.levelsTable.levels[2].halfLife.comments[0]: comment removed \"from adopted levels\""};
    EXPECT_EQ(e.report.modifications, expected);
    const Json* halfLife = e.doc.get("levelsTable")->get("levels")->items()[2].get("halfLife");
    ASSERT_NE(halfLife, nullptr);
    EXPECT_EQ(halfLife->get("comments"), nullptr);
}

TEST(CorpusEdits, CommentAddedOnAField) {
    NEED_CORPUS(kCesium);
    // The comment card goes right after the level card, so its E$ field list attaches it to that
    // level's energy, and the new text is the last of those comments.
    const Edited e = runEdit(kCesium, [](std::vector<std::string>& cards) {
        const std::size_t at = lineStarting(cards, "137BA  L 283.50");
        cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(at) + 1, card("137BA cL", "E$new energy note"));
    });
    const std::vector<std::string> expected = {
        "$.levelsTable.levels[1].energy.comments: added \"new energy note\""};
    EXPECT_EQ(e.report.modifications, expected);
    const Json* comments = e.doc.get("levelsTable")->get("levels")->items()[1].get("energy")->get("comments");
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(comments->items().back().str(), "new energy note");
}

// A level card inserted before the 661.659 level is counted as one added record and named in
// exactly one warning. The update applies no modification, so the document dumps the same as the
// base.
TEST(CorpusEdits, AddedLevelIsReportedNotApplied) {
    NEED_CORPUS(kCesium);
    const Edited e = runEdit(kCesium, [](std::vector<std::string>& cards) {
        const std::size_t at = lineStarting(cards, "137BA  L 661.659");
        cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(at), card("137BA  L", "400.0     3"));
    });
    EXPECT_TRUE(e.report.modifications.empty());
    EXPECT_EQ(e.report.recordsAddedOrRemoved, 1u);
    int added = 0;
    for (const std::string& w : e.report.warnings)
        if (w == "record added to the ENSDF file (not applied to the JSON): 137BA  L 400.0     3") ++added;
    EXPECT_EQ(added, 1);
    EXPECT_EQ(e.doc.dump(4), e.base.dump(4));
}

}  // namespace
}  // namespace ensdf
