// What a card says that is no item: a continuation piece the reader does not understand stays in
// its row as written, a data set name continued on a card of its own is read whole, the mark of a
// PN caption is kept. Nothing is lost, the unchanged file is silent, an edit is a modification
// with its path.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "generate/Generate.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

std::vector<std::string> cards() {
    return {
        " 60NI    60CO B- DECAY (5.27 Y+10.5 M  1999AB01                  99NDS    201512",
        " 60NI2   +3 M)",
        " 60CO  P 0.0         5+                5.2714 Y  5              2822.8    2",
        " 60NI  N 1.0                   1.0       1.0",
        " 60NI  L 0.0         0+                STABLE",
        " 60NI  L 1332.5    1 2+                0.7 PS    1",
        " 60NI  G 1332.5    1 100       E2",
        " 60NI2 G %IG |? 0.12 $K/T=0.0001 2",
    };
}

const char* const kPiece = "%IG |? 0.12";

// The string at a path of member names; an index 0 for an array on the way.
std::string textAt(const Json& doc, std::initializer_list<std::string_view> path) {
    const Json* at = &doc;
    for (std::string_view key : path) {
        if (at != nullptr && at->isArray()) at = at->size() > 0 ? &(*at)[0] : nullptr;
        at = at == nullptr ? nullptr : at->get(key);
    }
    return at != nullptr && at->isString() ? at->str() : "(none)";
}

TEST(UnreadText, CreationKeepsItAndWarnsOnce) {
    CreateReport report;
    const Json doc = createJsonFromEnsdf(cards(), CreateOptions{"", "", "2020-01-01", false}, report);
    EXPECT_EQ(textAt(doc, {"header", "datasetName"}), "60CO B- DECAY (5.27 Y+10.5 M+3 M)");
    EXPECT_EQ(textAt(doc, {"header", "keptFields", "DSIDCONT", "value"}), "+3 M)");
    EXPECT_EQ(textAt(doc, {"gammasTable", "gammas", "keptFields", "TEXT", "value"}), kPiece);
    const std::vector<std::string> warnings = ensdf::warningTexts(report.warnings);
    const auto mentions = std::count_if(warnings.begin(), warnings.end(),
                                        [](const std::string& w) { return w.find(kPiece) != std::string::npos; });
    EXPECT_EQ(mentions, 1) << joined(warnings);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        std::string("ENSDF: continuation item not understood: '") + kPiece + "'"),
              warnings.end());
    for (const std::string& w : warnings) EXPECT_EQ(w.find("+3 M)"), std::string::npos) << w;
}

TEST(UnreadText, RenderingWritesItBackAsGiven) {
    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    const JsonToEnsdfResult result = jsonToEnsdf(createdDocument(cards()), options);
    ASSERT_GE(result.cards.size(), 2u);
    EXPECT_EQ(result.cards[0], cards()[0]);
    EXPECT_EQ(result.cards[1], cards()[1]);
    const bool piece = std::any_of(result.cards.begin(), result.cards.end(), [](const std::string& c) {
        return c.rfind(" 60NI", 0) == 0 && c.find(std::string(kPiece) + "$") != std::string::npos;
    });
    EXPECT_TRUE(piece) << joined(result.cards);
    EXPECT_TRUE(result.warnings.empty()) << joined(result.warnings);
}

TEST(UnreadText, UnchangedFileIsSilentAndEachEditIsAModification) {
    struct Case {
        const char* name;
        std::vector<std::string> edited;  // cards 1 and 7 as edited
        std::vector<std::string> modifications;
    };
    const std::vector<Case> cases = {
        {"unchanged", {" 60NI2   +3 M)", " 60NI2 G %IG |? 0.12 $K/T=0.0001 2"}, {}},
        {"piece edited",
         {" 60NI2   +3 M)", " 60NI2 G %IG |? 0.13 $K/T=0.0001 2"},
         {"$.gammasTable.gammas[0].keptFields.TEXT: '%IG |? 0.12' -> '%IG |? 0.13'"}},
        {"piece removed",
         {" 60NI2   +3 M)", " 60NI2 G K/T=0.0001 2"},
         {"$.gammasTable.gammas[0].keptFields.TEXT: removed (was '%IG |? 0.12')"}},
        {"name continued otherwise",
         {" 60NI2   +4 M)", " 60NI2 G %IG |? 0.12 $K/T=0.0001 2"},
         {"$.header.datasetName: '60CO B- DECAY (5.27 Y+10.5 M+3 M)' -> '60CO B- DECAY (5.27 Y+10.5 M+4 M)'",
          "$.header.keptFields.DSIDCONT: '+3 M)' -> '+4 M)'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json doc = createdDocument(cards());
        std::vector<std::string> edited = cards();
        edited[1] = c.edited[0];
        edited[7] = c.edited[1];
        const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
        EXPECT_EQ(report.modifications, c.modifications);
        EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
        // Only a piece the base did not say is news to the reader.
        for (const std::string& w : report.warnings)
            EXPECT_EQ(w, "ENSDF: continuation item not understood: '%IG |? 0.13'") << c.name;
        if (c.modifications.empty()) {
            EXPECT_EQ(doc.dump(4), createdDocument(cards()).dump(4));
        }
        // The updated document holds the edit: the edited file changes nothing more.
        Json again = Json::parse(doc.dump(4));
        const UpdateReport second = updateJsonFromEnsdf(again, edited, UpdateOptions{});
        EXPECT_TRUE(second.modifications.empty()) << joined(second.modifications);
        EXPECT_TRUE(second.warnings.empty()) << joined(second.warnings);
    }
}

TEST(UnreadText, AnEditedLongNameIsCutWhereTheReadingJoinsItBack) {
    Json doc = createdDocument(cards());
    const std::string name = "60CO B- DECAY (5.27 Y+10.5 M+3 M+10 S+12.3 S)";
    doc.get("header")->set("datasetName", Json::string(name));
    const JsonToEnsdfResult result = jsonToEnsdf(doc, JsonToEnsdfOptions{});
    EXPECT_TRUE(result.warnings.empty()) << joined(result.warnings);
    const EnsdfDataset read = parseEnsdf(result.cards);
    ASSERT_FALSE(read.records.empty());
    const EnsdfItem* dsid = read.records[0].item("DSID");
    ASSERT_NE(dsid, nullptr);
    EXPECT_EQ(dsid->value, name);
}

// A PN card's column 77 marks its caption cards: kept beside the caption and written back.
TEST(UnreadText, CaptionMarkOfThePnCardComesBack) {
    std::string pn = " 60NI PN";
    setColumns(pn, 77, 78, "C3");
    pn.erase(pn.find_last_not_of(' ') + 1);
    const std::vector<std::string> given = {
        " 60NI    60CO B- DECAY                 1999AB01                  99NDS    201512",
        " 60CO  P 0.0         5+                5.2714 Y  5              2822.8    2",
        " 60NI  N 1.0                   1.0       1.0",
        pn,
        " 60NI2PN TI PER 100 PARENT DECAYS",
        " 60NI  L 0.0         0+                STABLE",
    };
    const Json doc = createdDocument(given);
    EXPECT_EQ(textAt(doc, {"header", "keptFields", "COL77", "value"}), "C");
    const JsonToEnsdfResult result = jsonToEnsdf(doc, JsonToEnsdfOptions{});
    EXPECT_NE(std::find(result.cards.begin(), result.cards.end(), pn), result.cards.end()) << joined(result.cards);

    Json same = doc;
    const UpdateReport unchanged = updateJsonFromEnsdf(same, given, UpdateOptions{});
    EXPECT_TRUE(unchanged.modifications.empty()) << joined(unchanged.modifications);
    EXPECT_TRUE(unchanged.warnings.empty()) << joined(unchanged.warnings);

    std::vector<std::string> edited = given;
    setColumns(edited[3], 77, 77, "");
    Json updated = doc;
    const UpdateReport report = updateJsonFromEnsdf(updated, edited, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{"$.header.keptFields.COL77: removed (was 'C')"});
    EXPECT_TRUE(report.warnings.empty()) << joined(report.warnings);
}

// A history text continued on the next card: a card that begins an item begins it after a "$", a
// word at the end of a card and one at the start of the next are two words; the rendering cuts
// its cards so that they read back the same.
TEST(HistoryCards, CardEndsAreReadAsAnEvaluatorReadsThem) {
    const std::vector<std::string> given = {
        " 60NI    60CO B- DECAY                 1999AB01                  99NDS    201512",
        " 60NI  H TYP=ERR$AUT=A. B$DAT=27-Aug-2012$CIT=NDS 96,391 (2002)",
        " 60NI2 H COM=Corrected normalization$",
        " 60NI  H TYP=UPD$AUT=A. B$DAT=28-Nov-2016$COM=Added %IG record for 336.241|g",
        " 60NI2 H for accurate retrieval of the absolute emission probability by the",
        " 60NI3 H      program, (1999BEZS,      1999BEZQ)$",
        " 60CO  P 0.0         5+                5.2714 Y  5              2822.8    2",
        " 60NI  N 1.0                   1.0       1.0",
        " 60NI  L 0.0         0+                STABLE",
    };
    const Json doc = createdDocument(given);
    const Json* updates = doc.get("header")->get("history")->get("updates");
    ASSERT_NE(updates, nullptr);
    ASSERT_GE(updates->size(), 2u);
    EXPECT_EQ(textAt((*updates)[0], {"publication"}), "NDS 96,391 (2002)");
    EXPECT_EQ(textAt((*updates)[0], {"comment"}), "TYP=ERR: Corrected normalization");
    const std::string comment = "Added %IG record for 336.241|g for accurate retrieval of the absolute emission "
                                "probability by the     program, (1999BEZS,      1999BEZQ)";
    EXPECT_EQ(textAt((*updates)[1], {"comment"}), comment);

    // The rendering reads back as the same texts, blanks included.
    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    const JsonToEnsdfResult result = jsonToEnsdf(doc, options);
    const Json again = createdDocument(result.cards);
    const Json* renderedUpdates = again.get("header")->get("history")->get("updates");
    ASSERT_NE(renderedUpdates, nullptr);
    ASSERT_GE(renderedUpdates->size(), 2u);
    EXPECT_EQ(textAt((*renderedUpdates)[0], {"publication"}), "NDS 96,391 (2002)");
    EXPECT_EQ(textAt((*renderedUpdates)[1], {"comment"}), comment) << joined(result.cards);

    Json same = doc;
    const UpdateReport unchanged = updateJsonFromEnsdf(same, given, UpdateOptions{});
    EXPECT_TRUE(unchanged.modifications.empty()) << joined(unchanged.modifications);
    EXPECT_TRUE(unchanged.warnings.empty()) << joined(unchanged.warnings);
}

}  // namespace
}  // namespace ensdf
