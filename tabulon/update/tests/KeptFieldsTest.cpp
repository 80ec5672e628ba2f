// Fields and flags without a place in the schema, kept as text in keptFields: an edit of each is
// a modification with its path; a document without the member is updated as before.

#include <gtest/gtest.h>

#include <functional>

#include "generate/Generate.h"
#include "testsupport/Cards.h"
#include "update/Updater.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

using Edit = std::function<void(std::vector<std::string>&)>;

// Reads the fixture afresh on each call, so every caller gets its own copy of the cards to edit.
std::vector<std::string> keptCards() { return readCards(std::string(TEST_DATA_DIR) + "/kept.ens"); }

// Removes every keptFields member: a document as created before the member existed.
void dropKeptFields(Json& value) {
    if (value.isObject()) {
        // The member is erased before the walk below, so the removed subtree is never visited; the
        // walk then reaches keptFields at any depth, in nested objects and in array items.
        value.erase("keptFields");
        for (auto& member : value.members()) dropKeptFields(member.second);
    } else if (value.isArray()) {
        for (Json& item : value.items()) dropKeptFields(item);
    }
}

// Holds the edited cards beside the updated document so a second update can be run with exactly
// the same file and must then report nothing.
struct Updated {
    Json doc;
    UpdateReport report;
    std::vector<std::string> cards;  // the edited file
};

// The fixture without its comments on kept fields, which a document without the member holds
// among the record's comments.
std::vector<std::string> olderCards() {
    std::vector<std::string> cards = keptCards();
    // The rfind at position 0 is a starts-with test, so every level comment card of the 60NI data
    // set is dropped, not only the comments on kept fields.
    std::erase_if(cards, [](const std::string& c) { return c.rfind(" 60NI cL", 0) == 0; });
    return cards;
}

// The order is needed: the document is created from the unedited cards (and stripped of keptFields
// when older is set) before the edit touches the cards, so the report compares the edited file
// with a document of the unedited one.
Updated update(const Edit& edit, bool older = false) {
    Updated out;
    out.cards = older ? olderCards() : keptCards();
    out.doc = createdDocument(out.cards);
    if (older) dropKeptFields(out.doc);
    edit(out.cards);
    out.report = updateJsonFromEnsdf(out.doc, out.cards, UpdateOptions{});
    return out;
}

const char* const kLevel = " 60NI  L 1332.5";
const char* const kGamma = " 60NI  G";

TEST(KeptFields, UnchangedFileSaysNothing) {
    // An edit that does nothing: the created document must already match its own file, with no
    // modification and no warning.
    const Updated u = update([](auto&) {});
    EXPECT_TRUE(u.report.modifications.empty());
    EXPECT_TRUE(u.report.warnings.empty()) << joined(u.report.warnings);
}

TEST(KeptFields, RenderingWritesEachFieldInItsColumns) {
    const std::vector<std::string> cards = keptCards();
    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    const JsonToEnsdfResult result = jsonToEnsdf(createdDocument(cards), options);
    // Matches a whole rendered card exactly, so a field shifted by one column fails.
    auto has = [&result](const std::string& line) {
        return std::find(result.cards.begin(), result.cards.end(), line) != result.cards.end();
    };
    EXPECT_TRUE(has(cards[0])) << "identification with PUB and DATE";
    EXPECT_TRUE(has(cards[lineStarting(cards, kLevel)])) << "MS in columns 78-79";
    EXPECT_TRUE(has(cards[lineStarting(cards, kGamma)])) << "flag & in column 77, COIN in column 78";
    EXPECT_TRUE(has(" 60NI2 L G=1.2 3$CONF=ABC"));
    EXPECT_TRUE(has(" 60NIS G %IG=99.98 6$K/T=0.0001 2"));
    // A comment on a kept field, given or not, keeps its field list.
    EXPECT_TRUE(has(" 60NI cL G$g factor from 2006Or05"));
    EXPECT_TRUE(has(" 60NI cL MOMM1$not measured"));
    // A flag a comment names is renamed with the comment; it is not kept twice.
    EXPECT_TRUE(has(" 60NI  B             99.9    1                                              a1U"));
}

// Each case edits one fresh copy of the fixture; the expected list is compared in order, so a case
// with two fields (%IG and K/T) also fixes the order of its report lines.
TEST(KeptFields, EachEditIsAModificationWithItsPath) {
    struct Case {
        const char* name;
        Edit edit;
        std::vector<std::string> modifications;
    };
    const std::vector<Case> cases = {
        {"DATE", [](auto& c) { setColumns(c[0], 75, 80, "202001"); },
         {"$.header.keptFields.DATE: '201512' -> '202001'"}},
        {"PUB", [](auto& c) { setColumns(c[0], 66, 74, "20NDS"); }, {"$.header.keptFields.PUB: '99NDS' -> '20NDS'"}},
        {"COIN", [](auto& c) { setColumns(c[lineStarting(c, kGamma)], 78, 78, "?"); },
         {"$.gammasTable.gammas[0].keptFields.COIN: 'C' -> '?'"}},
        {"COIN removed", [](auto& c) { setColumns(c[lineStarting(c, kGamma)], 78, 78, ""); },
         {"$.gammasTable.gammas[0].keptFields.COIN: removed (was 'C')"}},
        {"MS", [](auto& c) { setColumns(c[lineStarting(c, kLevel)], 78, 79, "M2"); },
         {"$.levelsTable.levels[1].keptFields.MS: 'M1' -> 'M2'"}},
        {"S added", [](auto& c) { setColumns(c[lineStarting(c, kLevel)], 65, 76, "0.52      4"); },
         {"$.levelsTable.levels[1].keptFields.S: (absent) -> '0.52 4'"}},
        {"G= uncertainty", [](auto& c) { c[lineStarting(c, " 60NI2 L")] = " 60NI2 L G=1.2 4$CONF=ABC"; },
         {"$.levelsTable.levels[1].keptFields.G: '1.2 3' -> '1.2 4'"}},
        {"%IG and K/T", [](auto& c) { c[lineStarting(c, " 60NIS G")] = " 60NIS G %IG=99.97 6$K/T LT 0.0002"; },
         {"$.gammasTable.gammas[0].keptFields.%IG: '99.98 6' -> '99.97 6'",
          "$.gammasTable.gammas[0].keptFields.K/T: '0.0001 2' -> '0.0002 LT'"}},
        {"value given to a field only a comment named", [](auto& c) {
             c[lineStarting(c, " 60NI2 L")] = " 60NI2 L G=1.2 3$CONF=ABC$MOMM1=+0.5 2";
         },
         {"$.levelsTable.levels[1].keptFields.MOMM1: (absent) -> '+0.5 2'"}},
        {"comment on a kept field", [](auto& c) { c[lineStarting(c, " 60NI cL G$")] = " 60NI cL G$g factor from 2007Or05"; },
         {"$.levelsTable.levels[1].keptFields.G.comments[0]: comment modified -> \"g factor from 2007Or05\""}},
        {"gamma item added", [](auto& c) { c.push_back(" 60NIS G A2=+0.10 2"); },
         {"$.gammasTable.gammas[0].keptFields.A2: (absent) -> '+0.10 2'"}},
        {"flag no comment names", [](auto& c) { setColumns(c[lineStarting(c, kGamma)], 77, 77, "@"); },
         {"$.gammasTable.gammas[0].keptFields.FLAG: '&' -> '@'"}},
        {"flag added to the beta", [](auto& c) {
             c.insert(c.begin() + static_cast<std::ptrdiff_t>(lineStarting(c, " 60NI  B") + 1), " 60NIF B FLAG=C");
         },
         {"$.betasTable.betas[0].keptFields.FLAG: (absent) -> 'C'"}},
        {"same value written another way is an edit of the text", [](auto& c) {
             c[lineStarting(c, " 60NI2 L")] = " 60NI2 L G=1.20 3$CONF=ABC";
         },
         {"$.levelsTable.levels[1].keptFields.G: '1.2 3' -> '1.20 3'"}},
    };
    // Each case runs update on a fresh fixture, so no edit leaks into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Updated u = update(c.edit);
        EXPECT_EQ(u.report.modifications, c.modifications);
        EXPECT_TRUE(u.report.warnings.empty()) << joined(u.report.warnings);
        EXPECT_EQ(u.report.recordsAddedOrRemoved, 0u);
        // The updated document holds the edit: the edited file changes nothing more.
        Json again = Json::parse(u.doc.dump(4));
        // The same edited cards against the updated document must report nothing: the edit was
        // stored where the update reads it.
        const UpdateReport second = updateJsonFromEnsdf(again, u.cards, UpdateOptions{});
        EXPECT_TRUE(second.modifications.empty()) << joined(second.modifications);
        EXPECT_TRUE(second.warnings.empty()) << joined(second.warnings);
    }
}

TEST(KeptFields, DocumentWithoutTheMemberIsUpdatedAsBefore) {
    // Unchanged file: the fields the document does not hold are reported, not applied.
    const Updated same = update([](auto&) {}, true);
    EXPECT_TRUE(same.report.modifications.empty());
    const std::vector<std::string> expected = {
        "$.levelsTable.levels[1] [L MS]: field not represented in the JSON (not applied): (absent) -> 'M1'",
        "$.levelsTable.levels[1] [L G]: field not handled (not applied): (absent) -> '1.2 3'",
        "$.levelsTable.levels[1] [L CONF]: field not handled (not applied): (absent) -> 'ABC'",
        "$.gammasTable.gammas[0] [G COIN]: field not represented in the JSON (not applied): (absent) -> 'C'",
        "$.gammasTable.gammas[0] [G %IG]: field not handled (not applied): (absent) -> '99.98 6'",
        "$.gammasTable.gammas[0] [G K/T]: field not handled (not applied): (absent) -> '0.0001 2'",
    };
    // Compared as vectors, so both the set of warnings and their order (level fields before gamma
    // fields) are fixed.
    EXPECT_EQ(same.report.warnings, expected);
    // Nothing reported as not applied may change the document: it must equal a fresh creation of
    // the same cards with keptFields removed.
    EXPECT_EQ(same.doc.dump(4), [] {
        Json doc = createdDocument(olderCards());
        dropKeptFields(doc);
        return doc.dump(4);
    }());
}

}  // namespace
}  // namespace ensdf

namespace ensdf {
namespace {

// Items are compared, not raw text: in the first two cases reordered items, a month in another
// case, a space after a comma, a trailing comma or $ and a date written as 1-Mar-2020 or
// 2020-03-01 count as the same; another TYP, another day, a dropped CUT or an extra item do not.
TEST(KeptFields, HistoryTextsComparedByTheirItems) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"TYP=UPD$AUT=A. B, C. D$DAT=10-Feb-2008$", "TYP=UPD$DAT=10-FEB-2008$AUT=A. B,C. D", true},
        {"TYP=FUL$AUT=A. B, C. D,$CUT=1-Mar-2020$", "TYP=FUL$AUT=A. B, C. D$CUT=2020-03-01$", true},
        {"TYP=ERR$AUT=A$COM=fixed", "TYP=UPD$AUT=A$COM=fixed", false},
        {"TYP=UPD$AUT=A$DAT=10-Feb-2008", "TYP=UPD$AUT=A$DAT=11-Feb-2008", false},
        {"TYP=UPD$AUT=A$CUT=1-Jan-2000", "TYP=UPD$AUT=A", false},
        {"TYP=FUL$AUT=A, $B$CIT=X", "TYP=FUL$AUT=A,$CIT=X", false},
    };
    // Both texts are printed on failure so the case that failed can be seen.
    for (const Case& c : cases) EXPECT_EQ(sameHistoryText(c.a, c.b), c.same) << c.a << " | " << c.b;
}

}  // namespace
}  // namespace ensdf
