// The order of a rendering and the identification, history, general comment,
// table, parent and normalization cards, with their origins.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "generate/Generate.h"
#include "json/Json.h"
#include "generate/tests/TestSupport.h"

namespace ensdf {
namespace {

using testing::card;
using testing::fixture;
using testing::joined;
using testing::render;

// The fixture gives the full card order: ID, H, general c and d cards, table lines (t, 2t, 3t,
// with the middle line empty), table-comment cards, parent P card and its comment, N, then each
// level followed by its betas and gammas.
TEST(Driver, RendersAV1DocumentCardByCard) {
    Json document = fixture("v1_document.json");
    JsonToEnsdfResult result = render(document, true);
    const std::vector<std::string> expected{
        card(" 60NI", {{10, "60CO B- DECAY"}, {40, "2013BR01,2014AB02"}, {66, "13NDS"}}),
        card(" 60NI  H", {{10, "TYP=FUL$AUT=A. Author, B. Other$CIT=NDS 114, 1 (2013)$CUT=1-Mar-2012$"}}),
        card(" 60NI  H", {{10, "TYP=UPD$AUT=C. Third$DAT=3-Feb-2024$COM=fixed T$"}}),
        card(" 60NI c", {{10, "General remark."}}),
        card(" 60NI d", {{10, "see the evaluation"}}),
        card(" 60NI t", {{10, "line one"}}),
        card(" 60NI2t"),
        card(" 60NI3t", {{10, "line three"}}),
        card(" 60NI cL", {{10, "Same text as table"}}),
        card(" 60NI cL", {{10, "E(a)$energies flagged"}}),
        card(" 60CO  P",
             {{10, "0.0"}, {22, "5+"}, {40, "5.2714 Y"}, {50, "5"}, {65, "2822.81"}, {75, "21"}}),
        card(" 60CO cP", {{20, "Parent comment"}}),
        card(" 60NI  N", {{10, "1.0"}, {32, "1.0"}}),
        card(" 60NI  L", {{10, "0.0"}, {22, "0+"}, {40, "STABLE"}, {77, "a"}}),
        card(" 60NI  L", {{10, "1332.508"}, {20, "4"}, {22, "2+"}, {40, "0.7 PS"}, {50, "1"}}),
        card(" 60NI  G", {{10, "1332.492"}, {20, "4"}, {22, "99.9826"}, {30, "6"}, {32, "E2"}}),
        card(" 60NI  L", {{10, "2505.753"}, {20, "4"}, {22, "4+"}, {77, "a"}}),
        card(" 60NI cL", {{20, "level comment"}}),
        // a value shorter than its span moves one column right when the column before it is taken
        card(" 60NI  B", {{10, "317.05"}, {20, "21"}, {23, "99.88"}, {30, "3"}, {42, "7.512"}, {50, "1"}}),
        card(" 60NI  G", {{10, "1173.228"}, {20, "3"}, {22, "99.85"}, {30, "3"}, {32, "E2"}}),
    };
    // Levels 0 and 2505.753 carry letter a in column 77 because the E(a) table comment selects
    // them.
    EXPECT_EQ(joined(result.cards), joined(expected));
    EXPECT_EQ(result.dialect, Dialect::V1);
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
    const std::vector<std::string> warnings{
        "history update written as TYP=UPD (format to be checked)",
        "general comment duplicated in a table comment, written once: Same text as table",
    };
    // The history update and the duplicated general comment each add one warning, in card order.
    EXPECT_EQ(result.warnings, warnings);

    // Origins: one per card, pointing into the document.
    ASSERT_EQ(result.origins.size(), result.cards.size());
    const Json& header = *document.get("header");
    const Json& parent = *document.get("parent");
    const Json& levels = *document.get("levelsTable")->get("levels");
    const Json& gammas = *document.get("gammasTable")->get("gammas");
    const Json& comments = *document.get("comments");
    const Json& tableComments = *document.get("levelsTable")->get("comments");
    // The merged argument defaults to null, so every card that is not checked for a merge must
    // have no mergedComment.
    auto is = [&](std::size_t i, int kind, const Json* source, const Json* merged = nullptr) {
        EXPECT_EQ(result.origins[i].kind, kind) << "card " << i;
        EXPECT_EQ(result.origins[i].source, source) << "card " << i;
        EXPECT_EQ(result.origins[i].mergedComment, merged) << "card " << i;
    };
    is(0, CardOrigin::Record, &header);
    is(1, CardOrigin::Record, &header);
    is(2, CardOrigin::Record, &header);
    is(3, CardOrigin::Comment, &comments.items()[0]);
    is(4, CardOrigin::Comment, &comments.items()[1]);
    is(5, CardOrigin::Table, &document.get("tables")->items()[0]);
    // The continuation lines of the t table have kind None and no source; only the first line
    // points at tables[0].
    is(6, CardOrigin::None, nullptr);
    is(7, CardOrigin::None, nullptr);
    // Card 8 is the first table comment, with general comment 2 folded into it, as in the
    // GeneralComments test.
    is(8, CardOrigin::TableComment, &tableComments.items()[0], &comments.items()[2]);
    is(9, CardOrigin::TableComment, &tableComments.items()[1]);
    is(10, CardOrigin::Record, &parent);
    is(11, CardOrigin::Comment, &parent.get("comments")->items()[0]);
    is(12, CardOrigin::Record, &parent);
    is(13, CardOrigin::Record, &levels.items()[0]);
    is(14, CardOrigin::Record, &levels.items()[1]);
    // The 1332.492 gamma is gammas[1] while the later 1173.228 gamma is gammas[0]: cards follow
    // the levels, not the order of the array.
    is(15, CardOrigin::Record, &gammas.items()[1]);
    is(16, CardOrigin::Record, &levels.items()[2]);
    is(17, CardOrigin::Comment, &levels.items()[2].get("comments")->items()[0]);
    is(18, CardOrigin::Record, &document.get("betasTable")->get("betas")->items()[0]);
    is(19, CardOrigin::Record, &gammas.items()[0]);
}

// Reading the rendering back yields records only of these types. Comment and table cards do not
// appear in the list, and the reader must report no warnings.
TEST(Driver, TheRenderingReadsBackIntoTheSameRecords) {
    Json document = fixture("v1_document.json");
    EnsdfDataset back = parseEnsdf(render(document).cards);
    EXPECT_TRUE(back.warnings.empty()) << joined(ensdf::warningTexts(back.warnings));
    std::string types;
    for (const EnsdfRecord& r : back.records) types += r.type + " ";
    EXPECT_EQ(types, "ID H H P N L L G L B G ");
}

TEST(Driver, MissingHeaderThrows) {
    Json document = Json::parse(R"({"levelsTable": {"levels": []}})");
    try {
        render(document);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The whole message is compared, so a change in its wording breaks this test.
        EXPECT_STREQ(e.what(), "no 'header' object: not an ENSDF-JSON file?");
    }
}

// With no mass and no symbol, the nucid is the mass 0 right-aligned in three columns. Cards are
// compared without trailing blanks.
TEST(Driver, EmptyHeaderGivesANucidOfMassZero) {
    Json document = Json::parse(R"({"header": {}})");
    JsonToEnsdfResult result = render(document);
    EXPECT_EQ(result.cards, std::vector<std::string>{"  0"});
    EXPECT_TRUE(result.warnings.empty());
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
}

TEST(Driver, HeaderMembersWithoutACardAreRead) {
    // Every one of them is known to the schema, so none of them is an unread member.
    Json document = Json::parse(R"({"header": {"documentType": "betaDecay", "schemaVersion": "1.0.0",
        "database": "ENSDF", "a": 60, "z": 28, "n": 32, "symbol": "Ni", "elementName": "nickel",
        "element": "Ni"}})");
    JsonToEnsdfResult result = render(document);
    EXPECT_EQ(result.cards, std::vector<std::string>{" 60NI"});
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
}

// identificationDate from the options lands at column 75. The dataset name keeps its first 30
// characters. The reference list keeps whole keys only, here the first two, and skips the empty
// key list; its warning quotes the full joined list.
TEST(Driver, IdentificationFieldsAreCutToTheirColumns) {
    Json document = Json::parse(R"({
        "header": {"a": 60, "symbol": "Ni", "datasetName": "A DATA SET NAME OF MORE THAN THIRTY CHARACTERS",
                   "history": {"fullEvaluation": {"publication": "NDS 114 2013"}}},
        "references": {"cited": [{"nsrKeys": ["2001AB01"]}, {"nsrKeys": ["2002AB02"]}, {"nsrKeys": []},
                                 {"nsrKeys": ["2003AB03"]}, {"nsrKeys": ["2004AB04"]}]}})");
    JsonToEnsdfOptions options;
    options.identificationDate = "202401";
    JsonToEnsdfResult result = jsonToEnsdf(document, options);
    ASSERT_FALSE(result.cards.empty());
    EXPECT_EQ(result.cards[0],
              card(" 60NI", {{10, "A DATA SET NAME OF MORE THAN T"}, {41, "2001AB01,2002AB02"}, {75, "202401"}}));
    const std::vector<std::string> warnings{
        "dataset name longer than 30 characters, truncated: A DATA SET NAME OF MORE THAN THIRTY CHARACTERS",
        "DSREF longer than 26 characters, truncated: 2001AB01,2002AB02,2003AB03,2004AB04",
    };
    EXPECT_EQ(result.warnings, warnings);
}

// Columns are read as bytes: a name of 28 characters but 40 bytes does not fit columns 10-39. It
// goes on on a continuation card, cut between characters, and reads back whole, not cut short.
TEST(Driver, ANameOfWideCharactersGoesOnOnAContinuationCard) {
    // Fifteen ASCII characters, twelve two-byte É and ")" make 28 characters and 40 bytes. Fifteen
    // plus seven É is 29 bytes; an eighth would make 31, more than the 30 bytes of columns 10-39.
    // So seven stay on the first card, and five plus ")" go to the continuation.
    const std::string name = "60CO B- DECAY (\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9)";
    Json document = Json::parse(R"({"header": {"a": 60, "symbol": "Co", "datasetName": ")" + name + R"("}})");
    JsonToEnsdfResult result = render(document);
    const std::string wide = "\u00c9";  // two bytes
    std::string first = "60CO B- DECAY (", rest;
    for (int i = 0; i < 7; ++i) first += wide;
    for (int i = 0; i < 5; ++i) rest += wide;
    rest += ")";
    ASSERT_GE(result.cards.size(), 2u);
    EXPECT_EQ(result.cards[0], card(" 60CO", {{10, first}}));
    EXPECT_EQ(result.cards[1], card(" 60CO2", {{10, rest}}));
    EXPECT_TRUE(result.warnings.empty()) << joined(result.warnings);
    const EnsdfDataset read = parseEnsdf(result.cards);
    ASSERT_FALSE(read.records.empty());
    ASSERT_NE(read.records[0].item("DSID"), nullptr);
    // The reader joins the ID card and its continuation into one DSID value.
    EXPECT_EQ(read.records[0].item("DSID")->value, first + rest);
}

// Three keys joined with commas are 8*3+2=26 characters and fit exactly. The publication "NDS
// (201" is written nowhere and raises no warning.
TEST(Driver, ThreeKeysFitTheDsrefAndAShortPublicationGivesNoPub) {
    Json document = Json::parse(R"({
        "header": {"a": 60, "symbol": "Ni", "history": {"fullEvaluation": {"publication": "NDS (201"}}},
        "references": {"cited": [{"nsrKeys": ["2001AB01", "2002AB02"]}, {"nsrKeys": ["2003AB03"]}]}})");
    JsonToEnsdfResult result = render(document);
    EXPECT_EQ(result.cards[0], card(" 60NI", {{40, "2001AB01,2002AB02,2003AB03"}}));
    EXPECT_TRUE(result.warnings.empty());
}

// The first update, whose comment reads as an automatic parse, gives no card. Its members,
// including "extra", still count as read, since unusedPaths stays empty.
TEST(Driver, HistoryPacksItemsAndSkipsTheAutomaticEntry) {
    Json document = Json::parse(R"({
        "header": {"a": 60, "symbol": "Ni", "history": {"updates": [
            {"date": "2024-01-01", "authors": [{"name": "tabulon"}], "comment": "Automatically parsed w/ tabulon on 2024-01-01",
             "extra": {"anything": 1}},
            {"date": "someday", "authors": [{"name": "An Author With A Rather Long Name"}, null, {"name": "Another One"}],
             "publication": "NDS 1", "comment": "a comment"}]}}})");
    JsonToEnsdfResult result = render(document);
    // The null author becomes an empty name between commas. "TYP=UPD$AUT=...$" is 61 characters,
    // and adding "DAT=someday$" (12) would reach 73, more than 71, so the remaining items go to a
    // 2 H continuation. A date that is not ISO is written as given.
    const std::vector<std::string> expected{
        card(" 60NI"),
        card(" 60NI  H", {{10, "TYP=UPD$AUT=An Author With A Rather Long Name, , Another One$"}}),
        card(" 60NI2 H", {{10, "DAT=someday$CIT=NDS 1$COM=a comment$"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
    EXPECT_EQ(result.warnings, std::vector<std::string>{"history update written as TYP=UPD (format to be checked)"});
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
    EXPECT_EQ(result.origins[1].kind, CardOrigin::Record);
    EXPECT_EQ(result.origins[2].kind, CardOrigin::None);
}

// The first 71 of the 75 characters are kept, and the warning quotes the whole line.
TEST(Driver, TableLinesAreCutAt71Characters) {
    const std::string longLine(75, 'x');
    Json document = Json::parse(R"({"header": {"a": 1, "symbol": "H"}, "tables": [[")" + longLine + R"("]]})");
    JsonToEnsdfResult result = render(document);
    ASSERT_EQ(result.cards.size(), 2u);
    EXPECT_EQ(result.cards[1], card("  1H  t", {{10, std::string(71, 'x')}}));
    EXPECT_EQ(result.warnings, std::vector<std::string>{"table line longer than 71 characters, truncated: " + longLine});
}

// Level 0 links beta -1, which gives no card and no warning, and alpha 5, which is out of range.
// Level 10 links betas[1] and gammas[1]; its gamma 7 is out of range. The transitions no level
// places (betas[0], alphas[0], gammas[0]) come before the first level, in the order B, A, G.
TEST(Driver, UnplacedTransitionsComeBeforeTheFirstLevel) {
    Json document = Json::parse(R"({
        "header": {"a": 4, "symbol": "He"}, "decayMode": "B-",
        "levelsTable": {"levels": [{"energy": {"value": 0}, "beta": -1, "alpha": [5]},
                                   {"energy": {"value": 10}, "beta": 1, "emittedGammas": [1, 7]}]},
        "gammasTable": {"gammas": [{"energy": {"value": 100}}, {"energy": {"value": 10}}]},
        "betasTable": {"betas": [{"energy": {"value": 1}}, {"energy": {"value": 2}}]},
        "alphasTable": {"alphas": [{"energy": {"value": 3}}]},
        "extraTable": {"x": 1}})");
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card("  4HE"),
        card("  4HE  B", {{10, "1"}}),
        card("  4HE  A", {{10, "3"}}),
        card("  4HE  G", {{10, "100"}}),
        card("  4HE  L", {{10, "0"}}),
        card("  4HE  L", {{10, "10"}}),
        card("  4HE  B", {{10, "2"}}),
        card("  4HE  G", {{10, "10"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
    const std::vector<std::string> warnings{
        "alpha index out of range",
        "gamma index out of range",
        "top-level member 'extraTable' is not converted",
    };
    // Any unknown top-level member, such as extraTable, is reported by name and not converted.
    EXPECT_EQ(result.warnings, warnings);
}

TEST(Driver, ADocumentWithoutRecordsGivesOnlyItsHeaderCards) {
    Json document = Json::parse(R"({"header": {"a": 60, "symbol": "Ni"}, "comments": ["one"], "tables": [["a"]]})");
    JsonToEnsdfResult result = render(document);
    EXPECT_EQ(joined(result.cards), joined({card(" 60NI"), card(" 60NI c", {{10, "one"}}), card(" 60NI t", {{10, "a"}})}));
}

// transitionNormalization fills column 22 and the parent's branching ratio fills column 32 of the
// N card; the ratio's comment becomes a cN card labelled BR. The gamma normalization, which
// includes the branching, goes to a PN card with its uncertainty digit and intensityDisplay in
// column 78. The beta value is too long for its field and is dropped with a warning.
TEST(Driver, ProductionNormalizationHoldsValuesThatIncludeTheBranching) {
    Json document = Json::parse(R"({
        "header": {"a": 60, "symbol": "Ni", "drawingOptions": {"intensityDisplay": 3}},
        "parent": {"a": 60, "symbol": "Co", "branchingRatio": {"value": 0.5, "evaluatorInput": "0.5",
                                                               "comments": ["branching from 2001AB01"]}},
        "decayMode": "B-",
        "gammasTable": {"gammas": [], "normalization": {"includesBranchingRatio": true, "value": 0.25,
                                                         "uncertainty": {"type": "symmetric", "value": 0.01},
                                                         "evaluatorInput": "0.25 1"},
                        "transitionNormalization": {"value": 1.0, "evaluatorInput": "1.0"}},
        "betasTable": {"betas": [], "normalization": {"includesBranchingRatio": true,
                                                       "value": 1.23456789012, "evaluatorInput": "1.23456789012"}}})");
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card(" 60NI"),
        card(" 60CO  P"),
        card(" 60NI  N", {{22, "1.0"}, {32, "0.5"}}),
        card(" 60NI cN", {{10, "BR$branching from 2001AB01"}}),
        card(" 60NI PN", {{10, "0.25"}, {20, "1"}, {78, "3"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
    EXPECT_EQ(result.warnings,
              std::vector<std::string>{"PN value too long for its field, not written: NBBR=1.23456789012"});
    // The N card comes from the parent, while the PN card comes from the header.
    EXPECT_EQ(result.origins[2].source, document.get("parent"));
    EXPECT_EQ(result.origins[4].source, document.get("header"));
}

// Without includesBranchingRatio, the gamma normalization goes to column 10 of the N card, whose
// source is then the header.
TEST(Driver, NormalizationsWithoutAParentAreStillWritten) {
    Json document = Json::parse(R"({"header": {"a": 60, "symbol": "Ni"}, "decayMode": "B-",
        "gammasTable": {"gammas": [], "normalization": {"value": 2, "evaluatorInput": "2"}}})");
    JsonToEnsdfResult result = render(document);
    EXPECT_EQ(joined(result.cards), joined({card(" 60NI"), card(" 60NI  N", {{10, "2"}})}));
    EXPECT_EQ(result.origins[1].source, document.get("header"));
    EXPECT_TRUE(result.unusedPaths.empty()) << joined(result.unusedPaths);
}

}  // namespace
}  // namespace ensdf
