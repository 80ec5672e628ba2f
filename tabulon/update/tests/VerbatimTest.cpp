// Records the document cannot hold are kept as their cards: they come back in their place, an
// unchanged file changes nothing, an edited card is applied as text, an added record is reported.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "generate/Generate.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

// A card with the given columns 1-9 and texts starting at the given columns.
std::string cardAt(const std::string& head, std::initializer_list<std::pair<int, std::string>> fields) {
    std::string line = head;
    line.resize(80, ' ');
    for (const auto& [column, text] : fields) line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

// A B- data set whose every card is written as the rendering writes it, so that the rendering
// of its document is the data set itself.
std::vector<std::string> baseCards() {
    return {
        cardAt(" 90ZR", {{10, "90Y B- DECAY"}}),
        cardAt(" 90ZR  H", {{10, "TYP=FUL$AUT=A$CIT=C$CUT=1-Jan-2020$"}}),
        cardAt(" 90Y   P", {{10, "0.0"}, {22, "2-"}, {40, "64.05 H"}, {50, "2"}, {65, "2280.1"}, {75, "16"}}),
        cardAt(" 90ZR  N", {{10, "1.0"}, {22, "1.0"}, {32, "1.0"}, {42, "1.0"}}),
        cardAt(" 90ZR  L", {{10, "0.0"}, {22, "0+"}}),
        cardAt(" 90ZR  B", {{22, "99.98"}, {30, "2"}, {42, "8.0"}, {50, "1"}}),
        cardAt(" 90ZR  L", {{10, "1760.7"}, {20, "3"}, {22, "0+"}}),
        cardAt(" 90ZR  B", {{22, "0.0115"}, {30, "14"}, {42, "8.4"}, {50, "1"}}),
        cardAt(" 90ZR  G", {{10, "1760.7"}, {20, "3"}, {22, "100"}, {32, "E0"}}),
    };
}
// Cards of the base after which the kept records of a case stand.
constexpr std::size_t kHistory = 1, kParent = 2, kNormalization = 3, kGround = 4, kExcited = 6, kSecondBeta = 7,
                      kGamma = 8;

struct Case {
    const char* kind;
    std::size_t after;               // the kept cards follow this card of the base
    std::vector<std::string> kept;   // the cards of the record(s) kept
    std::vector<std::string> where;  // members and element indexes of the kept records' array
    std::string edited;              // a new text for kept[0]
    std::string added;               // a further record of the kind, put after the kept cards
    bool replaceNormalization = false;  // the kept cards replace the N record of the base
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"delayed protons after a level, with a comment",
         kGround,
         {cardAt(" 90ZR  DP", {{10, "1500"}, {20, "20"}, {22, "12"}, {30, "3"}}),
          cardAt(" 90ZR cDP", {{10, "E$from the proton spectrum"}})},
         {"levelsTable", "levels", "0", "verbatimRecords"},
         cardAt(" 90ZR  DP", {{10, "1510"}, {20, "20"}, {22, "12"}, {30, "3"}}),
         cardAt(" 90ZR  DP", {{10, "2100"}, {20, "30"}, {22, "4"}, {30, "1"}})},
        {"delayed neutrons after a gamma",
         kGamma,
         {cardAt(" 90ZR  DN", {{10, "250"}, {20, "10"}})},
         {"gammasTable", "gammas", "0", "verbatimRecords"},
         cardAt(" 90ZR  DN", {{10, "250"}, {20, "15"}}),
         cardAt(" 90ZR  DN", {{10, "400"}, {20, "10"}})},
        {"delayed alphas after a beta",
         kSecondBeta,
         {cardAt(" 90ZR  DA", {{10, "4100"}, {20, "50"}})},
         {"betasTable", "betas", "1", "verbatimRecords"},
         cardAt(" 90ZR  DA", {{10, "4150"}, {20, "50"}}),
         cardAt(" 90ZR  DA", {{10, "4600"}, {20, "50"}})},
        {"an emitted particle after a level",
         kExcited,
         {cardAt(" 90ZR   P", {{10, "1500"}, {20, "20"}})},
         {"levelsTable", "levels", "1", "verbatimRecords"},
         cardAt(" 90ZR   P", {{10, "1500"}, {20, "25"}}),
         cardAt(" 90ZR   P", {{10, "1900"}, {20, "20"}})},
        {"a full evaluation the later one supersedes",
         0,
         {cardAt(" 90ZR  H", {{10, "TYP=FUL$AUT=B$CIT=D$CUT=1-Jan-2024$"}})},
         {"header", "verbatimRecords"},
         cardAt(" 90ZR  H", {{10, "TYP=FUL$AUT=B. Other$CIT=D$CUT=1-Jan-2024$"}}),
         ""},
        {"a Q record after the history",
         kHistory,
         {cardAt(" 90ZR  Q", {{10, "2280.1"}, {20, "16"}})},
         {"header", "history", "fullEvaluation", "verbatimRecords"},
         cardAt(" 90ZR  Q", {{10, "2280.2"}, {20, "16"}}),
         cardAt(" 90ZR  Q", {{10, "2281"}, {20, "2"}})},
        {"a second parent, with a comment",
         kParent,
         {cardAt(" 90Y   P2", {{10, "682.0"}, {22, "7+"}, {40, "3.19 H"}, {50, "6"}}),
          cardAt(" 90Y  cP", {{10, "T$from the isomer decay"}})},
         {"parent", "verbatimRecords"},
         cardAt(" 90Y   P2", {{10, "682.0"}, {22, "7+"}, {40, "3.19 H"}, {50, "7"}}),
         cardAt(" 90Y   P3", {{10, "1500"}})},
        {"the normalization of a second parent",
         kNormalization,
         {cardAt(" 90ZR  N2", {{10, "0.5"}})},
         {"parent", "verbatimRecords"},
         cardAt(" 90ZR  N2", {{10, "0.6"}}),
         cardAt(" 90ZR  N3", {{10, "0.1"}})},
        {"a PN record whose value the N record already gives",
         kNormalization,
         {cardAt(" 90ZR PN", {{42, "1.0"}})},
         {"parent", "verbatimRecords"},
         cardAt(" 90ZR PN", {{42, "0.9"}}),
         cardAt(" 90ZR PN", {{10, "1.0"}})},
        {"a PN record of another parent",
         kNormalization,
         {cardAt(" 90ZR PN2", {{78, "5"}})},
         {"parent", "verbatimRecords"},
         cardAt(" 90ZR PN2", {{78, "6"}}),
         cardAt(" 90ZR PN2", {{78, "4"}})},
        {"a beta before the first level, with a comment",
         kNormalization,
         {cardAt(" 90ZR  B", {{22, "0.5"}}), cardAt(" 90ZR cB", {{10, "IB$to an unknown level"}})},
         {"parent", "verbatimRecords"},
         cardAt(" 90ZR  B", {{22, "0.6"}}),
         cardAt(" 90ZR  B", {{22, "0.1"}})},
        {"an N record without values",
         kNormalization,
         {cardAt(" 90ZR  N", {})},
         {"parent", "verbatimRecords"},
         cardAt(" 90ZR  N", {{78, "x"}}),
         "",
         true},
    };
    return table;
}

std::vector<std::string> caseCards(const Case& c, const std::vector<std::string>& kept,
                                   const std::string& added = "") {
    std::vector<std::string> cards = baseCards();
    std::size_t at = c.after + 1;
    if (c.replaceNormalization) {
        cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(c.after));
        --at;
    }
    cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(at), kept.begin(), kept.end());
    if (!added.empty()) cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(at + kept.size()), added);
    return cards;
}

const Json* member(const Json& root, const std::vector<std::string>& path) {
    const Json* node = &root;
    for (const std::string& step : path) {
        if (node == nullptr) return nullptr;
        if (node->isArray()) {
            const std::size_t i = std::stoul(step);
            node = i < node->size() ? &node->items()[i] : nullptr;
        } else {
            node = node->get(step);
        }
    }
    return node;
}

std::string pathText(const std::vector<std::string>& steps) {
    std::string text = "$";
    for (const std::string& step : steps)
        text += step.find_first_not_of("0123456789") == std::string::npos ? "[" + step + "]" : "." + step;
    return text;
}

// The cards of the kept records as the document holds them, one record after the other.
std::vector<std::string> keptCards(const Json& doc, const Case& c) {
    std::vector<std::string> cards;
    const Json* records = member(doc, c.where);
    if (records == nullptr || !records->isArray()) return cards;
    for (const Json& record : records->items())
        for (const Json& card : record.items()) cards.push_back(card.str());
    return cards;
}

TEST(VerbatimRecords, ComeBackInTheirPlace) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.kind);
        const std::vector<std::string> cards = caseCards(c, c.kept);
        const Json doc = createdDocument(cards);
        EXPECT_EQ(keptCards(doc, c), c.kept);
        JsonToEnsdfOptions options;
        options.writeFinalLevels = true;
        const JsonToEnsdfResult rendered = jsonToEnsdf(doc, options);
        EXPECT_EQ(rendered.cards, cards);
        EXPECT_TRUE(rendered.unusedPaths.empty());
    }
}

TEST(VerbatimRecords, UnchangedFileChangesNothing) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.kind);
        const std::vector<std::string> cards = caseCards(c, c.kept);
        const Json base = createdDocument(cards);
        Json doc = Json::parse(base.dump(4));
        const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
        EXPECT_TRUE(report.modifications.empty());
        EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
        EXPECT_EQ(doc.dump(4), base.dump(4));
    }
}

TEST(VerbatimRecords, AnEditedCardIsAppliedAsText) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.kind);
        const Json base = createdDocument(caseCards(c, c.kept));
        std::vector<std::string> edited = c.kept;
        edited[0] = c.edited;
        Json doc = Json::parse(base.dump(4));
        const UpdateReport report = updateJsonFromEnsdf(doc, caseCards(c, edited), UpdateOptions{});
        std::vector<std::string> where = c.where;
        where.push_back("0");
        where.push_back("0");
        EXPECT_EQ(report.modifications,
                  std::vector<std::string>{pathText(where) + ": '" + c.kept[0] + "' -> '" + c.edited + "'"});
        EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
        EXPECT_EQ(keptCards(doc, c), edited);
        // Updated again with the same file, the document stays as it is.
        Json again = Json::parse(doc.dump(4));
        EXPECT_TRUE(updateJsonFromEnsdf(again, caseCards(c, edited), UpdateOptions{}).modifications.empty());
        EXPECT_EQ(again.dump(4), doc.dump(4));
    }
}

TEST(VerbatimRecords, AnAddedRecordIsReportedNotApplied) {
    for (const Case& c : cases()) {
        if (c.added.empty()) continue;
        SCOPED_TRACE(c.kind);
        const Json base = createdDocument(caseCards(c, c.kept));
        Json doc = Json::parse(base.dump(4));
        const UpdateReport report = updateJsonFromEnsdf(doc, caseCards(c, c.kept, c.added), UpdateOptions{});
        EXPECT_TRUE(report.modifications.empty());
        EXPECT_EQ(report.recordsAddedOrRemoved, 1u);
        EXPECT_NE(std::find(report.warnings.begin(), report.warnings.end(),
                            "record added to the ENSDF file (not applied to the JSON): " + c.added),
                  report.warnings.end());
        EXPECT_EQ(doc.dump(4), base.dump(4));
    }
}

// The older dialect keeps such records the same way: in its parents and its rows.
TEST(VerbatimRecords, BetaDialectDocuments) {
    Json doc = Json::parseFile(std::string(TEST_DATA_DIR) + "/beta-dialect.json");
    const std::string particle = cardAt(" 60NI  DN", {{10, "300"}});
    const std::string secondParent = cardAt(" 60CO  P2", {{10, "58.6"}, {22, "2+"}});
    auto keep = [](Json& owner, const std::string& text) {
        Json record = Json::array();
        record.items().push_back(Json::string(text));
        Json records = Json::array();
        records.items().push_back(std::move(record));
        owner.set("verbatimRecords", std::move(records));
    };
    keep(doc.get("parents")->items()[0], secondParent);
    keep(doc.get("levelsTable")->get("levels")->items()[0], particle);
    const std::string before = doc.dump(4);

    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    const std::vector<std::string> cards = jsonToEnsdf(doc, options).cards;
    // After the card of the parent, and after the ground-state level.
    const std::size_t p2 = lineStarting(cards, secondParent);
    ASSERT_GT(p2, 0u);
    EXPECT_EQ(cards[p2 - 1].substr(0, 9), " 60CO  P ");
    EXPECT_EQ(cards[p2 + 1].substr(0, 9), " 60NI  N ");
    const std::size_t dn = lineStarting(cards, particle);
    ASSERT_GT(dn, 0u);
    EXPECT_EQ(cards[dn - 1].substr(0, 13), " 60NI  L 0.0 ");

    Json unchanged = Json::parse(before);
    const UpdateReport same = updateJsonFromEnsdf(unchanged, cards, UpdateOptions{});
    EXPECT_EQ(same.dialect, Dialect::Beta);
    EXPECT_TRUE(same.modifications.empty());
    EXPECT_EQ(same.recordsAddedOrRemoved, 0u);
    EXPECT_EQ(unchanged.dump(4), before);

    std::vector<std::string> edited = cards;
    edited[dn] = cardAt(" 60NI  DN", {{10, "310"}});
    Json updated = Json::parse(before);
    const UpdateReport report = updateJsonFromEnsdf(updated, edited, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{"$.levelsTable.levels[0].verbatimRecords[0][0]: '" +
                                                             particle + "' -> '" + edited[dn] + "'"});
    EXPECT_EQ(member(updated, {"levelsTable", "levels", "0", "verbatimRecords", "0", "0"})->str(), edited[dn]);
}

// Cards written into the document by hand are rendered as cards can be: trailing blanks and
// columns past 80 go, a blank card is left out (it would end the data set); the rendering of
// such a document read back is no edit.
TEST(VerbatimRecords, HandWrittenCardsAreRenderedAsCards) {
    const Case& c = cases().front();
    Json doc = createdDocument(caseCards(c, c.kept));
    Json& record = doc.get("levelsTable")->get("levels")->items()[0].get("verbatimRecords")->items()[0];
    record.items()[0] = Json::string(c.kept[0] + "    ");
    record.items().insert(record.items().begin() + 1, Json::string("   "));
    record.items()[2] = Json::string(c.kept[1] + std::string(80 - c.kept[1].size(), ' ') + "81");
    const std::string before = doc.dump(4);

    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    const JsonToEnsdfResult rendered = jsonToEnsdf(doc, options);
    EXPECT_EQ(rendered.cards, caseCards(c, c.kept));
    EXPECT_EQ(rendered.warnings.size(), 2u);

    const UpdateReport report = updateJsonFromEnsdf(doc, rendered.cards, UpdateOptions{});
    EXPECT_TRUE(report.modifications.empty());
    EXPECT_EQ(doc.dump(4), before);
}

// A kept record grows by a card and loses one: the cards around stay, the others are added
// or removed one by one.
TEST(VerbatimRecords, CardsAddedToAndRemovedFromAKeptRecord) {
    const Case& c = cases().front();  // a DP record and its comment
    const Json base = createdDocument(caseCards(c, c.kept));
    const std::string continuation = cardAt(" 90ZR2 DP", {{10, "IP=12"}});
    std::vector<std::string> longer = c.kept;
    longer.insert(longer.begin() + 1, continuation);
    Json doc = Json::parse(base.dump(4));
    UpdateReport report = updateJsonFromEnsdf(doc, caseCards(c, longer), UpdateOptions{});
    EXPECT_EQ(report.modifications,
              std::vector<std::string>{"$.levelsTable.levels[0].verbatimRecords[0][1]: (absent) -> '" + continuation +
                                       "'"});
    EXPECT_EQ(keptCards(doc, c), longer);

    const std::vector<std::string> shorter = {c.kept[0]};
    report = updateJsonFromEnsdf(doc, caseCards(c, shorter), UpdateOptions{});
    EXPECT_EQ(report.modifications,
              (std::vector<std::string>{"$.levelsTable.levels[0].verbatimRecords[0][1]: removed (was '" +
                                            continuation + "')",
                                        "$.levelsTable.levels[0].verbatimRecords[0][2]: removed (was '" +
                                            c.kept[1] + "')"}));
    EXPECT_EQ(keptCards(doc, c), shorter);
    EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
}

// A comment about a record type reads back as a card of the record before it when that record is
// of its type. The betas here have no rows, so their table comment is written with the other table
// comments, where a kept E record of the header would take it: the kept record goes after it.
TEST(VerbatimRecords, ATableCommentDoesNotJoinAKeptRecordOfItsType) {
    const std::string beta = cardAt(" 33CL  E", {{22, "5.2E-4"}, {30, "9"}});
    const std::string comment = " 33CL cE a beta comment";
    const std::vector<std::string> cards = {
        " 33CL    33AR EC DECAY", beta, " 33CL  L 0", " 33CL  G 104.6", comment,
    };
    const Json base = createdDocument(cards);
    ASSERT_NE(member(base, {"header", "verbatimRecords", "0", "0"}), nullptr);
    ASSERT_NE(member(base, {"betasTable", "comments", "0"}), nullptr);

    const JsonToEnsdfResult rendered = jsonToEnsdf(base, JsonToEnsdfOptions{});
    const std::size_t at = lineStarting(rendered.cards, beta);
    ASSERT_GT(at, 0u);
    EXPECT_EQ(rendered.cards[at - 1], comment);

    Json doc = Json::parse(base.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(doc, rendered.cards, UpdateOptions{});
    EXPECT_TRUE(report.modifications.empty());
    EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
    EXPECT_EQ(doc.dump(4), base.dump(4));
}

// Cards whose comments or ends could be read as something else come back as themselves: the
// comment of a kept N record of a second parent has the text of a normalization comment of the
// parent (it must stay with its record), and a kept history card holds a carriage return before
// its last blank (a card read back loses line-end characters and trailing blanks). A line blank
// within its 80 columns (text only beyond them, or NULs) is no card, so the continuation card after
// it stays with the record before, as it does in the rendering, which has no such line. A
// normalization comment of a data set without parents must not follow a kept N record of the
// history, whose card it would become.
TEST(VerbatimRecords, KeptCardsThatLookLikeOtherCards) {
    const std::vector<std::vector<std::string>> dataSets = {
        {" 31S     31CL EC DECAY", cardAt(" 31CL  P", {{10, "0"}, {40, "1 S"}}), " 31S  cN NT$about the N",
         cardAt(" 31S   N", {{10, "1.0"}, {32, "1.0"}, {42, "1.0"}}), " 31S   N20.054", " 31S  cN NT$about the N",
         " 31S   L 0"},
        {" 31S     31CL EC DECAY", " 31S   H TYP=FUL$AUT=A$CIT=C$CUT=1-Jan-2020$   \r ",
         " 31S   H TYP=FUL$AUT=B$CIT=D$CUT=1-Jan-2021$", " 31S   L 0"},
        {" 31S     31CL EC DECAY", " 31S   H TYP=FUL$AUT=A$CIT=C$CUT=1-Jan-2020$", " 31S   L 0", " 31S   X kept",
         std::string(81, ' ') + "ABC", " 31S S L MS=1"},
        {" 31S     31CL EC DECAY", " 31S   H TYP=FUL$AUT=A$CIT=C$CUT=1-Jan-2020$", " 31S   L 0", " 31S   X kept",
         std::string(90, '\0') + "ABC", " 31S S L BAD=1"},
        {" 31S     31CL EC DECAY", " 31S   H TYP=FUL$AUT=A$CIT=C$CUT=1-Jan-2020$", " 31S  cN NR$about the normalization",
         cardAt(" 31S   N3", {{32, "0.0839"}, {40, "16"}}), " 31S  PN 1.0", " 31S   L 0"},
    };
    for (std::size_t d = 0; d < dataSets.size(); ++d) {
        const std::vector<std::string>& cards = dataSets[d];
        SCOPED_TRACE("data set " + std::to_string(d));
        const Json base = createdDocument(cards);
        const std::vector<std::string> rendered = jsonToEnsdf(base, JsonToEnsdfOptions{}).cards;
        for (const std::string& card : rendered) EXPECT_EQ(card.find('\r'), std::string::npos) << card;
        Json doc = Json::parse(base.dump(4));
        const UpdateReport report = updateJsonFromEnsdf(doc, rendered, UpdateOptions{});
        EXPECT_TRUE(report.modifications.empty()) << report.modifications.front();
        EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
        EXPECT_EQ(doc.dump(4), base.dump(4));
    }
}

}  // namespace
}  // namespace ensdf
