// Edits that once changed the document in a way the report did not say: the edited member must
// be the one the rendering reads, so the master reads as the creation of the edited file.

#include <gtest/gtest.h>

#include "generate/Generate.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

std::vector<std::string> levelCards(const std::string& t) {
    return {
        " 60NI    60CO B- DECAY",
        " 60CO  P 0.0         5+                5.2714 Y  5              2822.8    2",
        " 60NI  N 1.0                   1.0       1.0",
        " 60NI  L 0.0         0+                STABLE",
        card(" 60NI  L", {{10, "1332.5"}, {20, "1"}, {22, "2+"}, {40, t}}),
        " 60NI cL T$on the T field",
        " 60NI  G 1332.5    1 100       E2",
    };
}

const Json& level1(const Json& doc) { return doc.get("levelsTable")->get("levels")->items()[1]; }

// The level's T members (and their comments), whatever their order.
// A STABLE level holds the comment on T in its own comments, with a label: it stays there.
std::string timeMembers(const Json& level, bool withComments) {
    std::string out;
    for (const char* key : {"halfLife", "isStable", "decayWidths"})
        if (const Json* v = level.get(key)) {
            Json copy = *v;
            if (!withComments && copy.isObject())
                if (Json* inner = copy.get("totalWidth")) inner->erase("comments");
            out += std::string(key) + "=" + copy.dump(0) + ";";
        }
    if (const Json* v = level.get("comments"); v != nullptr && withComments) out += "comments=" + v->dump(0);
    return out;
}

TEST(SilentEdits, LevelWidthEditedMovesBetweenWidthHalfLifeAndStable) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<std::string> modifications;
    };
    const std::vector<Case> cases = {
        {"1.2 KEV", "1.3 KEV", {"$.levelsTable.levels[1].decayWidths.totalWidth: '1.2 KEV' -> '1.3 KEV'"}},
        {"1.2 KEV", "5 NS", {"$.levelsTable.levels[1].halfLife: '1.2 KEV' -> '5 NS'"}},
        {"1.2 KEV", "STABLE", {"$.levelsTable.levels[1]: '1.2 KEV' -> STABLE"}},
        {"1.2 KEV", "", {"$.levelsTable.levels[1].decayWidths.totalWidth: removed (was '1.2 KEV')"}},
        {"5 NS", "0.3 EV", {"$.levelsTable.levels[1].decayWidths.totalWidth: '5 NS' -> '0.3 EV'"}},
        {"STABLE", "2.5 MEV", {"$.levelsTable.levels[1].decayWidths.totalWidth: 'STABLE' -> '2.5 MEV'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const Json base = createdDocument(levelCards(c.from));
        Json doc = Json::parse(base.dump(4));
        const std::vector<std::string> edited = levelCards(c.to);
        const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
        EXPECT_EQ(report.modifications, c.modifications);
        EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
        // The level's T members are those the creation of the edited file writes.
        const Json created = createdDocument(edited);
        if (std::string(c.to).empty() || std::string(c.to) == "STABLE") {
            // The comment on T moves to the level with a label when its quantity goes.
            EXPECT_EQ(level1(doc).get("halfLife"), nullptr);
            EXPECT_EQ(level1(doc).get("decayWidths"), nullptr);
        } else {
            const bool withComments = std::string(c.from) != "STABLE";
            EXPECT_EQ(timeMembers(level1(doc), withComments), timeMembers(level1(created), withComments));
        }
        // The export of the updated master shows the edit, and updating with it changes nothing.
        const JsonToEnsdfResult rendered = jsonToEnsdf(doc, JsonToEnsdfOptions{true, ""});
        Json again = Json::parse(doc.dump(4));
        const UpdateReport second = updateJsonFromEnsdf(again, rendered.cards, UpdateOptions{});
        EXPECT_TRUE(second.modifications.empty()) << joined(second.modifications);
        EXPECT_EQ(again.dump(4), doc.dump(4));
        const UpdateReport third = updateJsonFromEnsdf(again, edited, UpdateOptions{});
        EXPECT_TRUE(third.modifications.empty()) << joined(third.modifications);
    }
}

TEST(SilentEdits, SpinEditedWhereTheMasterHoldsEvaluatorInput) {
    const std::vector<std::string> cards = levelCards("0.7 PS");
    Json base = createdDocument(cards);
    // A master converted from the beta dialect: the spin text is also in "evaluatorInput".
    Json& spin = *base.get("levelsTable")->get("levels")->items()[1].get("spinParity");
    spin.set("evaluatorInput", Json::string("2+"));
    base = Json::parse(base.dump(4));

    std::vector<std::string> edited = cards;
    setColumns(edited[4], 22, 39, "3+");
    Json doc = Json::parse(base.dump(4));
    UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{"$.levelsTable.levels[1].spinParity: '2+' -> '3+'"});
    const Json& sp = *level1(doc).get("spinParity");
    EXPECT_EQ(sp.get("stringRepresentation")->str(), "3+");
    EXPECT_EQ(sp.get("evaluatorInput")->str(), "3+");
    EXPECT_EQ(sp.get("values")->dump(0), Json::parse(R"([{"twoTimesSpin":6,"parity":"+"}])").dump(0));
    // The export shows 3+.
    const JsonToEnsdfResult rendered = jsonToEnsdf(doc, JsonToEnsdfOptions{true, ""});
    EXPECT_EQ(rendered.cards[4].substr(21, 2), "3+") << rendered.cards[4];

    // Edited back to 2+: one modification, and the master holds 2+ again.
    report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{"$.levelsTable.levels[1].spinParity: '3+' -> '2+'"});
    EXPECT_EQ(level1(doc).get("spinParity")->dump(0), level1(base).get("spinParity")->dump(0));
}

}  // namespace
}  // namespace ensdf
