// Field and comment rules on a small document of the 1.0.0 dialect.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "testsupport/Cards.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

// Reads the small fixture anew on each call, so every case starts from unedited cards and an edit
// made by one case never reaches another.
std::vector<std::string> smallCards() { return readCards(std::string(TEST_DATA_DIR) + "/small.ens"); }

// Keeps the document as created from the unedited cards beside the updated one, so a case can
// check that an update which reports no modification leaves the document text exactly as it was.
struct Updated {
    Json base;
    Json doc;
    UpdateReport report;
};

// Builds the base document from the unedited cards first, then applies the edit and updates a copy
// of the base against the edited cards. Editing first would make base and file agree and hide
// every change.
Updated update(const std::function<void(std::vector<std::string>&)>& edit, const UpdateOptions& options = {}) {
    std::vector<std::string> cards = smallCards();
    Updated out;
    out.base = createdDocument(cards);
    edit(cards);
    // The copy is made by dumping and parsing, so the update works on a separate tree and base
    // stays as created for later comparison.
    out.doc = Json::parse(out.base.dump(4));
    out.report = updateJsonFromEnsdf(out.doc, cards, options);
    return out;
}

// Matches the whole warning text exactly; a warning that merely contains the text does not count.
bool hasWarning(const UpdateReport& report, const std::string& text) {
    return std::find(report.warnings.begin(), report.warnings.end(), text) != report.warnings.end();
}

// Walks keys down to an array and takes the item at index, so keys and index must name an existing
// item. It then follows rest, giving "(none)" as soon as a step there is missing. The result is a
// compact dump, so strings come back quoted, e.g. "\"inferred\"".
std::string at(const Json& doc, const std::vector<std::string>& keys, std::size_t index,
               const std::vector<std::string>& rest) {
    const Json* v = &doc;
    for (const std::string& k : keys) v = v->get(k);
    v = &v->items()[index];
    for (const std::string& k : rest) {
        v = v->get(k);
        if (v == nullptr) return "(none)";
    }
    return v->dump(0);
}

// Key paths from the document root to each table's array of rows, for use as the keys argument of
// at.
const std::vector<std::string> kLevels{"levelsTable", "levels"};
const std::vector<std::string> kGammas{"gammasTable", "gammas"};
const std::vector<std::string> kBetas{"betasTable", "betas"};

TEST(Fields, RulesOfTheOneZeroZeroDialect) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        std::vector<std::string> modifications;
        std::string warning;  // one warning that must be there, or empty
    };
    // Expected modification lines give document paths and values in card form, e.g. '1U' -> '2';
    // the stored JSON forms are checked in JsonFormsOfTheOneZeroZeroDialect.
    const std::vector<Case> cases = {
        {"column-80 flag ?", [](auto& c) { setColumns(c[lineStarting(c, " 60NI  L 1332.5")], 80, 80, "?"); },
         {"$.levelsTable.levels[1].existence: (absent) -> '?'"}, ""},
        {"column-80 flag S", [](auto& c) { setColumns(c[lineStarting(c, " 60NI  L 1332.5")], 80, 80, "S"); },
         {"$.levelsTable.levels[1].existence: (absent) -> 'S'"}, ""},
        {"unknown column-80 flag", [](auto& c) { setColumns(c[lineStarting(c, " 60NI  L 1332.5")], 80, 80, "X"); },
         {}, "$.levelsTable.levels[1] [L Q]: unknown column-80 flag 'X'"},
        {"forbiddenness", [](auto& c) { setColumns(c[lineStarting(c, " 60NI  B")], 78, 79, "2"); },
         {"$.betasTable.betas[0].forbidden: '1U' -> '2'"}, ""},
        {"STABLE back to a half-life", [](auto& c) { setColumns(c[lineStarting(c, " 60NI  L 0.0")], 40, 49, "5 S"); },
         {"$.levelsTable.levels[0].halfLife: 'STABLE' -> '5 S'"}, ""},
        {"field removed", [](auto& c) { setColumns(c[lineStarting(c, " 60NI  L 1332.5")], 40, 55, ""); },
         {"$.levelsTable.levels[1].halfLife: removed (was '0.7 PS 1')"}, ""},
        {"same value written differently", [](auto& c) {
             // The gamma energy gains a trailing zero and its uncertainty is written to match. The
             // empty expectations require the updater to treat both writings as the same value.
             std::string& g = c[lineStarting(c, " 60NI  G")];
             setColumns(g, 10, 19, "1332.50");
             setColumns(g, 20, 21, "10");
         },
         {}, ""},
        {"field without a place", [](auto& c) { c.push_back(card(" 60NI2 G", "XREF=A")); },
         {}, "$.gammasTable.gammas[0] [G XREF]: field not handled (not applied): (absent) -> 'A'"},
        {"mixing ratio on a pure multipolarity", [](auto& c) {
             // A mixing ratio given where the multipolarity is pure E2 is still stored, under an
             // E2/M1 key, with a warning saying so.
             std::string& g = c[lineStarting(c, " 60NI  G")];
             setColumns(g, 42, 49, "0.5");
             setColumns(g, 50, 55, "2");
         },
         {"$.gammasTable.gammas[0].multipolarity.E2.mixingRatios.E2/M1: (absent) -> '0.5 2'"},
         "mixing ratio for the pure multipolarity 'E2': stored as \"E2/M1\""},
        {"comment on two fields", [](auto& c) { c.insert(c.begin() + 5, card(" 60NI cL", "E,J$two fields")); },
         {"$.levelsTable.levels[1].comments: added \"two fields\""}, ""},
        {"comment on a field without quantity", [](auto& c) { c.push_back(card(" 60NI cG", "MR$no ratio")); },
         {"$.gammasTable.gammas[0].comments: added \"no ratio\""},
         "comment on field MR without JSON quantity: added to the record comments with a label"},
        {"general comment with a field list", [](auto& c) { c.insert(c.begin() + 1, card(" 60NI c ", "E$general")); },
         {"$.comments: added \"general\""}, "general comment with field list 'E': field list kept as a label"},
        {"comment on a record type without table", [](auto& c) { c.insert(c.begin() + 1, card(" 60NI cX", "odd")); },
         {"$.comments: added \"odd\""}, "comment on record type 'X' kept in the general comments"},
        {"unknown table field", [](auto& c) { c.insert(c.begin() + 1, card(" 60NI cL", "RI$level note")); },
         {"$.levelsTable.comments: added \"level note\""},
         "unknown field 'RI' in table comment, kept as column name"},
        {"normalisation of a table the document lacks", [](auto& c) {
             // Normalisation columns for a table the created document does not have: the update
             // adds that table's normalization member rather than dropping the value.
             setColumns(c[lineStarting(c, " 60NI  N")], 56, 62, "0.5");
         },
         {"$.delayedParticlesTable.normalization: (absent) -> '0.5'"}, ""},
    };
    // SCOPED_TRACE names the case in every failure message raised inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Updated u = update(c.edit);
        EXPECT_EQ(u.report.modifications, c.modifications);
        // Every case expects zero added or removed records, so comment and continuation cards must
        // attach to existing records rather than count as new ones.
        EXPECT_EQ(u.report.recordsAddedOrRemoved, 0u);
        if (!c.warning.empty()) {
            EXPECT_TRUE(hasWarning(u.report, c.warning)) << c.warning;
        }
        // When nothing is reported, the document text must also be unchanged, so a change made
        // without a report line is caught.
        if (c.modifications.empty()) {
            EXPECT_EQ(u.doc.dump(4), u.base.dump(4));
        }
    }
}

// A flag removed in the edited file removes the existence member: keeping it would silently keep
// a statement the evaluator took back.
TEST(Fields, ExistenceFlagRemoved) {
    // Each pair holds a column-80 flag and the existence word the created document stores for it.
    const std::pair<const char*, const char*> cases[] = {{"?", "uncertain"}, {"S", "inferred"}};
    for (const auto& [flag, existence] : cases) {
        SCOPED_TRACE(flag);
        std::vector<std::string> cards = smallCards();
        std::string& level = cards[lineStarting(cards, " 60NI  L 1332.5")];
        setColumns(level, 80, 80, flag);
        const Json base = createdDocument(cards);
        // ASSERT rather than EXPECT: if creation had not stored the flag, the removal checked
        // below would prove nothing.
        ASSERT_EQ(at(base, kLevels, 1, {"existence"}), "\"" + std::string(existence) + "\"");
        // Clearing the flag after the base is created makes the edited cards differ from it only
        // by that flag.
        setColumns(level, 80, 80, "");
        Json doc = Json::parse(base.dump(4));
        const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
        EXPECT_EQ(report.modifications,
                  std::vector<std::string>{"$.levelsTable.levels[1].existence: '" + std::string(flag) + "' -> (absent)"});
        EXPECT_EQ(at(doc, kLevels, 1, {"existence"}), "(none)");
    }
}

// Checks the JSON written by the update, not only the report lines, since stored forms differ from
// card text: forbiddenness '2U' is stored as "2u" and flag S as "inferred".
TEST(Fields, JsonFormsOfTheOneZeroZeroDialect) {
    {
        const Updated u = update([](auto& c) { setColumns(c[lineStarting(c, " 60NI  L 1332.5")], 80, 80, "S"); });
        EXPECT_EQ(at(u.doc, kLevels, 1, {"existence"}), "\"inferred\"");
    }
    {
        const Updated u = update([](auto& c) { setColumns(c[lineStarting(c, " 60NI  B")], 78, 79, "2U"); });
        EXPECT_EQ(u.report.modifications, std::vector<std::string>{"$.betasTable.betas[0].forbidden: '1U' -> '2U'"});
        EXPECT_EQ(at(u.doc, kBetas, 0, {"forbidden"}), "\"2u\"");
    }
    {
        // Replacing STABLE with a half-life drops the isStable member and writes a halfLife whose
        // unit is in lower case.
        const Updated u = update([](auto& c) { setColumns(c[lineStarting(c, " 60NI  L 0.0")], 40, 49, "5 S"); });
        EXPECT_EQ(at(u.doc, kLevels, 0, {"isStable"}), "(none)");
        EXPECT_EQ(at(u.doc, kLevels, 0, {"halfLife", "unit"}), "\"s\"");
    }
    {
        // A new quantity: unit, value, uncertainty, evaluatorInput in this order.
        const Updated u = update([](auto& c) {
            std::string& g = c[lineStarting(c, " 60NI  G")];
            setColumns(g, 65, 74, "101");
            setColumns(g, 75, 76, "3");
        });
        EXPECT_EQ(u.report.modifications,
                  std::vector<std::string>{"$.gammasTable.gammas[0].transitionIntensity: (absent) -> '101 3'"});
        // Compact dumps of both sides are compared, so member order counts. The uncertainty '3' on
        // value '101' is stored as a symmetric uncertainty of 3.
        EXPECT_EQ(at(u.doc, kGammas, 0, {"transitionIntensity"}),
                  Json::parse(R"({"value":101,"uncertainty":{"type":"symmetric","value":3},"evaluatorInput":"101 3"})")
                      .dump(0));
    }
    {
        // A table comment on E(a) pairs with the gamma whose column 77 holds the same letter; the
        // stored columns list row 0 for energy and no rows for gammaIntensity.
        const Updated u = update([](auto& c) {
            c.insert(c.begin() + 1, card(" 60NI cG", "E(a),RI$flagged"));
            setColumns(c[lineStarting(c, " 60NI  G")], 77, 77, "a");
        });
        EXPECT_EQ(u.report.modifications, std::vector<std::string>{"$.gammasTable.comments: added \"flagged\""});
        EXPECT_EQ(u.doc.get("gammasTable")->get("comments")->items()[0].dump(0),
                  Json::parse(R"({"text":"flagged","columns":{"energy":[0],"gammaIntensity":[]}})").dump(0));
    }
}

// Comments that differ only in runs of spaces, trailing blanks or the case of the comment letter
// count as the same comment, so updating the already updated document finds nothing to change.
TEST(Fields, CommentsRespacedOrRecasedAreTheSame) {
    const Updated first = update([](auto& c) { c.insert(c.begin() + 5, card(" 60NI cL", "E$a  spaced   note")); });
    ASSERT_EQ(first.report.modifications.size(), 1u);
    // Render the updated document and edit the comment's spacing and letter case.
    std::vector<std::string> cards = smallCards();
    // The same comment with single spaces, a trailing blank and an upper-case C.
    cards.insert(cards.begin() + 5, card(" 60NI CL", "E$a spaced note "));
    Json doc = Json::parse(first.doc.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
    EXPECT_TRUE(report.modifications.empty());
    EXPECT_EQ(doc.dump(4), first.doc.dump(4));
}

// An update entry is added when an author or a comment is given; with neither, the document is
// unchanged. A missing author is written as "unknown", and an empty comment leaves out the comment
// member.
TEST(Fields, HistoryEntry) {
    {
        const Updated u = update([](auto&) {}, UpdateOptions{"", "", "2024-05-06", false});
        EXPECT_TRUE(u.report.modifications.empty());
        EXPECT_EQ(u.doc.dump(4), u.base.dump(4));
    }
    {
        const Updated u = update([](auto&) {}, UpdateOptions{"", "checked", "2024-05-06", false});
        EXPECT_EQ(u.report.modifications, std::vector<std::string>{"$.header.history.updates: entry added"});
        const Json& updates = *u.doc.get("header")->get("history")->get("updates");
        EXPECT_EQ(updates.items().back().dump(0),
                  Json::parse(R"({"date":"2024-05-06","authors":[{"name":"unknown"}],"comment":"checked"})").dump(0));
    }
    {
        // updates holds a string instead of a list: the update replaces it with a one-entry list
        // rather than failing, and an empty card list is accepted.
        Json doc = Json::parse(R"({"header": {"history": {"updates": "bad"}}})");
        UpdateReport report = updateJsonFromEnsdf(doc, {}, UpdateOptions{"A. Name", "", "2024-05-06", false});
        EXPECT_EQ(doc.get("header")->get("history")->get("updates")->dump(0),
                  Json::parse(R"([{"date":"2024-05-06","authors":[{"name":"A. Name"}]}])").dump(0));
    }
}

}  // namespace
}  // namespace ensdf

namespace ensdf {
namespace {

using namespace ensdf::testing;

// Uses a separate fixture with a spectral-shape card and a shape comment. Each case edits a copy
// of the cards and updates a document created from the unedited ones.
TEST(Fields, SpectralShapeCoefficientsAndComments) {
    const std::vector<std::string> cards = readCards(std::string(TEST_DATA_DIR) + "/shape.ens");
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;
        std::vector<std::string> modifications;
        std::string shape;  // the spectral shape afterwards
    };
    // Report lines join coefficients with ' $' in card form. The stored C1 '1.3 3' becomes value
    // 1.3 with symmetric uncertainty 0.3, while C2 '0.5' has uncertainty type none.
    const std::vector<Case> cases = {
        {"coefficient edited", [](auto& c) { c[lineStarting(c, " 60NIS B")] = card(" 60NIS B", "C1=1.3 3$C2=0.5"); },
         {"$.betasTable.betas[0].spectralShape.coefficients: C1=1.2 3 $C2=0.5 -> C1=1.3 3 $C2=0.5"},
         R"({"coefficients":{"C1":{"value":1.3,"uncertainty":{"type":"symmetric","value":0.3},"evaluatorInput":"1.3 3"},
             "C2":{"value":0.5,"uncertainty":{"type":"none"},"evaluatorInput":"0.5"}},"comments":["measured shape"]})"},
        {"coefficients removed", [](auto& c) { c.erase(c.begin() + static_cast<std::ptrdiff_t>(lineStarting(c, " 60NIS B"))); },
         {"$.betasTable.betas[0].spectralShape.coefficients: C1=1.2 3 $C2=0.5 -> (absent)"},
         R"({"comments":["measured shape"]})"},
        {"shape comment added", [](auto& c) {
             c.insert(c.begin() + static_cast<std::ptrdiff_t>(lineStarting(c, " 60NI  G")), card(" 60NI cB", "Exp.shape$second"));
         },
         {"$.betasTable.betas[0].spectralShape.comments: added \"second\""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> edited = cards;
        c.edit(edited);
        Json doc = createdDocument(cards);
        const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
        EXPECT_EQ(report.modifications, c.modifications);
        // An empty shape skips the JSON check, as in the comment case, where only the report line
        // is checked.
        if (!c.shape.empty()) {
            EXPECT_EQ(doc.get("betasTable")->get("betas")->items()[0].get("spectralShape")->dump(0),
                      Json::parse(c.shape).dump(0));
        }
    }
}

}  // namespace
}  // namespace ensdf
