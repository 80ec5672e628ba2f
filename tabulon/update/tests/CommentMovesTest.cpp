// Data-set comments that change table, and general comments written once with the
// table comment of the same text.

#include <gtest/gtest.h>

#include <algorithm>

#include "generate/Generate.h"
#include "testsupport/Cards.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

// Inserts the comments right after the identification card, so they sit at indexes 1 to n.
std::vector<std::string> withComments(const std::vector<std::string>& comments) {
    std::vector<std::string> cards = readCards(std::string(TEST_DATA_DIR) + "/small.ens");
    cards.insert(cards.begin() + 1, comments.begin(), comments.end());
    return cards;
}

struct Outcome {
    Json base;
    Json doc;
    UpdateReport report;
};

// The update runs on a reparsed copy of the created document, so base stays unchanged for
// comparison.
Outcome updateWith(const std::vector<std::string>& created, const std::vector<std::string>& edited) {
    Outcome run;
    run.base = createdDocument(created);
    run.doc = Json::parse(run.base.dump(4));
    run.report = updateJsonFromEnsdf(run.doc, edited, UpdateOptions{});
    return run;
}

// For "comments", gives the data-set member itself; for a table, gives its comments member.
// "(none)" is returned when either is absent.
std::string member(const Json& doc, const std::string& table) {
    const Json* t = doc.get(table);
    if (t != nullptr && table != "comments") t = t->get("comments");
    return t == nullptr ? "(none)" : t->dump(0);
}

// Turning the level comment (index 2) into a gamma comment reports a removal in levelsTable, then
// an addition in gammasTable. levelsTable loses its comments member entirely.
TEST(CommentMoves, ACommentMovedToAnotherTableIsRemovedThereAndAddedHere) {
    const std::vector<std::string> cards =
        withComments({card(" 60NI c ", "a general one"), card(" 60NI cL", "E$about levels")});
    {
        std::vector<std::string> edited = cards;
        edited[2] = card(" 60NI cG", "E$about levels");
        const Outcome run = updateWith(cards, edited);
        const std::vector<std::string> expected = {
            "$.levelsTable.comments[0]: comment removed \"about levels\"",
            "$.gammasTable.comments: added \"about levels\"",
        };
        EXPECT_EQ(run.report.modifications, expected);
        EXPECT_EQ(member(run.doc, "levelsTable"), "(none)");
        EXPECT_EQ(member(run.doc, "gammasTable"),
                  Json::parse(R"([{"text":"about levels","columns":{"energy":[]}}])").dump(0));
    }
    {
        // The general comment (index 1) becomes a level comment. It is appended after the existing
        // level comment, without columns, and the data-set comments member goes.
        std::vector<std::string> edited = cards;
        edited[1] = card(" 60NI cL", "a general one");
        const Outcome run = updateWith(cards, edited);
        const std::vector<std::string> expected = {
            "$.comments[0]: comment removed \"a general one\"",
            "$.levelsTable.comments: added \"a general one\"",
        };
        EXPECT_EQ(run.report.modifications, expected);
        EXPECT_EQ(member(run.doc, "comments"), "(none)");
        EXPECT_EQ(member(run.doc, "levelsTable"),
                  Json::parse(R"([{"text":"about levels","columns":{"energy":[]}},{"text":"a general one"}])").dump(0));
    }
}

// The same text is given both as a general and as a level comment; unchanged cards give no
// modification.
TEST(CommentMoves, GeneralCommentWithTheTextOfATableComment) {
    const std::vector<std::string> cards =
        withComments({card(" 60NI c ", "about levels"), card(" 60NI cL", "about levels")});
    {
        const Outcome run = updateWith(cards, cards);
        EXPECT_TRUE(run.report.modifications.empty());
        EXPECT_EQ(run.doc.dump(4), run.base.dump(4));
    }
    {
        // The file gives both and only the table comment was edited: the general one stays.
        std::vector<std::string> edited = cards;
        edited[2] = card(" 60NI cL", "about the levels");
        const Outcome run = updateWith(cards, edited);
        EXPECT_EQ(run.report.modifications,
                  std::vector<std::string>{"$.levelsTable.comments[0]: comment modified -> \"about the levels\""});
        EXPECT_EQ(member(run.doc, "comments"), Json::parse(R"(["about levels"])").dump(0));
    }
    {
        // A created document says the general comment is one of its own: both are written.
        const Json base = createdDocument(cards);
        EXPECT_EQ(member(base, "levelsTable"),
                  Json::parse(R"([{"text":"about levels","generalTextApart":true}])").dump(0));
        JsonToEnsdfOptions options;
        options.writeFinalLevels = true;
        const std::vector<std::string> rendered = jsonToEnsdf(base, options).cards;
        EXPECT_NE(lineStarting(rendered, " 60NI c  about levels"), rendered.size());
        EXPECT_NE(lineStarting(rendered, " 60NI cL about levels"), rendered.size());
    }
    {
        // A document without the member (an earlier one) has the two written as one card:
        // editing it edits both, and a problem of the text conversion is reported once.
        Json base = createdDocument(cards);
        // Without generalTextApart, the two comments are rendered as the single cL card edited
        // below.
        base.get("levelsTable")->get("comments")->items()[0].erase("generalTextApart");
        JsonToEnsdfOptions options;
        options.writeFinalLevels = true;
        std::vector<std::string> rendered = jsonToEnsdf(base, options).cards;
        const std::size_t at = lineStarting(rendered, " 60NI cL");
        // "|#" is an unknown special character. It is applied to both comments, yet warned about
        // only once.
        rendered[at] = card(" 60NI cL", "about |# levels");
        Outcome run;
        run.base = base;
        run.doc = Json::parse(base.dump(4));
        run.report = updateJsonFromEnsdf(run.doc, rendered, UpdateOptions{});
        const std::vector<std::string> expected = {
            "$.comments[0]: comment modified (copy of the table comment)",
            "$.levelsTable.comments[0]: comment modified -> \"about |# levels\"",
        };
        EXPECT_EQ(run.report.modifications, expected);
        EXPECT_EQ(std::count(run.report.warnings.begin(), run.report.warnings.end(),
                             "unknown ENSDF special character |#"),
                  1);
        EXPECT_EQ(member(run.doc, "comments"), Json::parse(R"(["about |# levels"])").dump(0));
    }
}

}  // namespace
}  // namespace ensdf
