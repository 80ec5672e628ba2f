// Small data sets written for one fault each: creating a document and updating it with the
// unchanged file gives no modification, an identical document and no added or removed record,
// and the document holds what the cards say.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generate/Generate.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

// A card: columns 1-9 as given, then fields placed at their 1-based columns.
struct Put {
    int first;
    int last;
    std::string text;
};
std::string cardWith(const std::string& head9, std::initializer_list<Put> fields) {
    std::string c = card(head9, "");
    for (const Put& p : fields) setColumns(c, p.first, p.last, p.text);
    while (!c.empty() && c.back() == ' ') c.pop_back();
    return c;
}

struct RoundTrip {
    Json created;
    Json updated;
    UpdateReport report;
};

RoundTrip roundTrip(const std::vector<std::string>& cards) {
    RoundTrip out;
    out.created = createdDocument(cards);
    out.updated = Json::parse(out.created.dump(4));
    out.report = updateJsonFromEnsdf(out.updated, cards, UpdateOptions{});
    return out;
}

void expectUnchanged(const RoundTrip& r) {
    EXPECT_EQ(r.report.modifications, std::vector<std::string>{});
    EXPECT_EQ(r.updated.dump(4), r.created.dump(4));
    EXPECT_EQ(r.report.recordsAddedOrRemoved, 0u);
    for (const std::string& w : r.report.warnings)
        EXPECT_EQ(w.find("record "), std::string::npos) << w;
}

const Json* at(const Json& doc, std::initializer_list<std::string_view> path) {
    const Json* v = &doc;
    for (std::string_view step : path) {
        if (v == nullptr) return nullptr;
        if (v->isArray()) {
            const std::size_t i = std::stoul(std::string(step));
            v = i < v->size() ? &v->items()[i] : nullptr;
        } else {
            v = v->get(step);
        }
    }
    return v;
}

std::string textAt(const Json& doc, std::initializer_list<std::string_view> path) {
    const Json* v = at(doc, path);
    return v == nullptr ? "(none)" : v->isString() ? v->str() : v->dump(0);
}

const std::string kId = " 60NI    60CO B- DECAY";

// The Weisskopf value and the value in e2b2 of one multipole on one gamma are two values.
TEST(UnchangedFile, BothUnitsOfOneReducedStrength) {
    const std::vector<std::string> cards = {
        kId,
        cardWith(" 60CO  P", {{10, 19, "0.0"}, {22, 39, "5+"}, {40, 49, "5.2714 Y"}, {50, 55, "5"}, {65, 74, "2822.8"}, {75, 76, "2"}}),
        cardWith(" 60NI  L", {{10, 19, "0.0"}, {22, 39, "0+"}}),
        cardWith(" 60NI  L", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 39, "2+"}}),
        cardWith(" 60NI  G", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 29, "100"}, {32, 41, "E2"}}),
        " 60NI2 G BE2W=207 4$BE2=17.16E+3 37",
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(textAt(r.created, {"gammasTable", "gammas", "0", "reducedTransitionStrengths", "E2", "evaluatorInput"}),
              "17.16E+3 37");
    EXPECT_EQ(textAt(r.created, {"gammasTable", "gammas", "0", "reducedTransitionStrengths", "E2W", "unit"}), "W.u.");
    EXPECT_EQ(textAt(r.created, {"gammasTable", "gammas", "0", "reducedTransitionStrengths", "E2W", "evaluatorInput"}),
              "207 4");

    // An edit of one of them changes that one only.
    std::vector<std::string> edited = cards;
    edited.back() = " 60NI2 G BE2W=210 4$BE2=17.16E+3 37";
    Json doc = Json::parse(r.created.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
    EXPECT_EQ(report.modifications,
              std::vector<std::string>{"$.gammasTable.gammas[0].reducedTransitionStrengths.E2W: '207 4' -> '210 4'"});
    EXPECT_EQ(textAt(doc, {"gammasTable", "gammas", "0", "reducedTransitionStrengths", "E2", "evaluatorInput"}),
              "17.16E+3 37");
}

// An e2b2 value added to a gamma that holds only the Weisskopf value of that multipole.
TEST(UnchangedFile, AddedAbsoluteStrengthMovesTheWeisskopfValueAside) {
    std::vector<std::string> cards = {
        kId,
        cardWith(" 60NI  L", {{10, 19, "0.0"}, {22, 39, "0+"}}),
        cardWith(" 60NI  L", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 39, "2+"}}),
        cardWith(" 60NI  G", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 29, "100"}, {32, 41, "E2"}}),
        " 60NI2 G BE2W=207 4",
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    cards.back() = " 60NI2 G BE2W=207 4$BE2=17.16E+3 37";
    Json doc = Json::parse(r.created.dump(4));
    updateJsonFromEnsdf(doc, cards, UpdateOptions{});
    EXPECT_EQ(textAt(doc, {"gammasTable", "gammas", "0", "reducedTransitionStrengths", "E2", "evaluatorInput"}),
              "17.16E+3 37");
    EXPECT_EQ(textAt(doc, {"gammasTable", "gammas", "0", "reducedTransitionStrengths", "E2W", "evaluatorInput"}),
              "207 4");
    const RoundTrip again = roundTrip(cards);
    expectUnchanged(again);
}

// Two parents listed second one first: the document holds the first parent whole (nucleus,
// half-life, normalisation) and the update never writes the other's values into it.
TEST(UnchangedFile, SecondParentListedFirst) {
    const std::vector<std::string> cards = {
        "154ND    252CF SF DECAY",
        cardWith("252CF  P2", {{10, 19, "0"}, {22, 39, "0+"}, {40, 49, "2.645 Y"}, {50, 55, "8"}}),
        cardWith("248CM  P1", {{10, 19, "0"}, {22, 39, "0+"}, {40, 49, "3.48E+5 Y"}, {50, 55, "6"}}),
        cardWith("154ND  N2", {{32, 39, "0.0309"}, {40, 41, "8"}}),
        cardWith("154ND  N1", {{32, 39, "0.0839"}, {40, 41, "16"}}),
        cardWith("154ND  L", {{10, 19, "0"}, {22, 39, "0+"}}),
    };
    const RoundTrip r = roundTrip(cards);
    EXPECT_EQ(r.report.modifications, std::vector<std::string>{});
    EXPECT_EQ(r.updated.dump(4), r.created.dump(4));
    EXPECT_EQ(textAt(r.created, {"parent", "symbol"}), "Cm");
    EXPECT_EQ(textAt(r.created, {"parent", "halfLife", "evaluatorInput"}), "3.48E+5 6");
    EXPECT_EQ(textAt(r.created, {"gammasTable"}), "(none)");
    // The normalisation of the first parent: its branching ratio field is empty, the other's too,
    // so the gamma normalisation place (NR) holds nothing; the BR of N1 is 0.0839.
    EXPECT_EQ(textAt(r.created, {"parent", "branchingRatio", "evaluatorInput"}), "0.0839 16");
}

// A Q value from systematics: its code comes back as itself, and the end points it feeds are
// not reported recalculated.
TEST(UnchangedFile, SystematicsQValue) {
    const std::vector<std::string> cards = {
        "107SN    107SB EC DECAY",
        cardWith("107SB  P", {{10, 19, "0.0"}, {22, 39, "(5/2+)"}, {40, 49, "4.0 S"}, {50, 55, "2"}, {65, 74, "7.92E3"}, {75, 76, "SY"}}),
        cardWith("107SN  N", {{10, 19, "1"}, {32, 39, "1"}}),
        cardWith("107SN  L", {{10, 19, "0.0"}, {22, 39, "(5/2+)"}}),
        cardWith("107SN  E", {{32, 39, "80"}, {40, 41, "10"}}),
        cardWith("107SN  L", {{10, 19, "151.24"}, {20, 21, "19"}}),
        cardWith("107SN  E", {{32, 39, "20"}, {40, 41, "5"}}),
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(textAt(r.created, {"parent", "qValue", "uncertainty", "type"}), "approximation");
    EXPECT_EQ(textAt(r.created, {"parent", "qValue", "evaluatorInput"}), "7.92E3 SY");

    // A recalculation that gives the same end point again (7768.76 with 0.18 keV, written as
    // 7768.8 2 like the 0.19 keV before) is no change of the end point.
    std::vector<std::string> edited = cards;
    setColumns(edited[5], 20, 21, "18");
    Json doc = Json::parse(r.created.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{"$.levelsTable.levels[1].energy: '151.24 19' -> '151.24 18'"});
    EXPECT_EQ(textAt(doc, {"betasTable", "betas", "1", "energy", "evaluatorInput"}), "7768.8 2");
}

// Comments about a table that has no rows (a beta comment in a data set without betas) are kept.
TEST(UnchangedFile, CommentsOfATableWithoutRows) {
    const std::vector<std::string> cards = {
        kId,
        cardWith(" 60CO  P", {{10, 19, "0.0"}, {22, 39, "5+"}, {40, 49, "5.2714 Y"}, {50, 55, "5"}, {65, 74, "2822.8"}, {75, 76, "2"}}),
        cardWith(" 60NI  N", {{10, 19, "1.0"}, {42, 49, "1.0"}}),
        " 60NI cB E$measured end points only",
        cardWith(" 60NI  L", {{10, 19, "0.0"}, {22, 39, "0+"}}),
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(textAt(r.created, {"betasTable", "comments", "0", "text"}), "measured end points only");
    EXPECT_EQ(textAt(r.created, {"betasTable", "normalization", "evaluatorInput"}), "1.0");
}

// Comment texts whose first words look like a field list come back as the same text.
TEST(UnchangedFile, CommentTextsThatLookLikeFieldLists) {
    const std::vector<std::string> cards = {
        kId,
        // Gamma table comments: a document comment whose text begins with a field name and a
        // dollar sign; a table head of dashes after blank columns 10-19; a text whose first word
        // stands in columns 10-19 like a field list.
        " 60NI DG $MR$from the mixing-ratio program",
        " 60NI tG                   -------    -------",
        " 60NI cG $EG        values from 1999XY01",
        cardWith(" 60NI  L", {{10, 19, "0.0"}, {22, 39, "0+"}}),
        cardWith(" 60NI  L", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 39, "2+"}}),
        // A level comment with the same kind of head.
        " 60NI cL $$RI$ as given",
        cardWith(" 60NI  G", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 29, "100"}, {32, 41, "E2"}}),
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(textAt(r.created, {"gammasTable", "comments", "0", "text"}), "Document: MR\\$from the mixing-ratio program");
    EXPECT_EQ(textAt(r.created, {"gammasTable", "comments", "1", "text"}), "-------    -------");
    EXPECT_EQ(textAt(r.created, {"gammasTable", "comments", "2", "text"}), "EG        values from 1999XY01");
    EXPECT_EQ(textAt(r.created, {"levelsTable", "levels", "1", "comments", "0"}), "\\$RI\\$ as given");
}

// Comments of an N record that has no normalisation quantity stay with that record's kept cards;
// the update pairs a comment placed before the N record with the N record's comments again.
TEST(UnchangedFile, NormalizationCommentsKeptWithTheParent) {
    const std::vector<std::string> withoutValues = {
        " 34MG    35NA B-N DECAY",
        cardWith(" 35NA  P", {{10, 19, "0"}, {22, 39, "3/2+"}, {40, 49, "1.5 MS"}, {50, 55, "5"}}),
        " 34MG  N",
        " 34MG cN BR$%|b{+-}n is unknown",
        " 34MG cN           no normalisation is given",
        cardWith(" 34MG  L", {{10, 19, "0"}, {22, 39, "0+"}}),
    };
    const RoundTrip r = roundTrip(withoutValues);
    EXPECT_EQ(r.report.modifications, std::vector<std::string>{});
    EXPECT_EQ(r.updated.dump(4), r.created.dump(4));
    // The N record has nothing the document holds, so it is kept as its cards, comments included.
    EXPECT_EQ(textAt(r.created, {"parent", "verbatimRecords", "0", "0"}), " 34MG  N");
    EXPECT_EQ(textAt(r.created, {"parent", "verbatimRecords", "0", "1"}), " 34MG cN BR$%|b{+-}n is unknown");
    EXPECT_EQ(textAt(r.created, {"parent", "verbatimRecords", "0", "2"}), " 34MG cN           no normalisation is given");

    // A comment on NR of a data set without gammas goes with the NR value, which a gamma table
    // without rows holds; a document comment on BR placed before the N record.
    const std::vector<std::string> beforeTheRecord = {
        "236NP    240AM A DECAY",
        cardWith("240AM  P", {{10, 19, "0"}, {22, 39, "(3-)"}, {40, 49, "50.8 H"}, {50, 55, "3"}, {65, 74, "5.71E+3"}, {75, 76, "5"}}),
        "240AM cP J,T$From the Adopted Levels",
        "236NP DN BR        the adopted branching",
        cardWith("236NP  N", {{10, 19, "1"}, {22, 29, "1"}, {32, 39, "1.9E-6"}, {40, 41, "AP"}}),
        "236NP cN NR,BR$From the Adopted Levels",
        cardWith("236NP  L", {{10, 19, "0"}, {22, 39, "(4-)"}}),
    };
    const RoundTrip again = roundTrip(beforeTheRecord);
    expectUnchanged(again);
    EXPECT_EQ(textAt(again.created, {"parent", "branchingRatio", "comments", "0"}), "Document: the adopted branching");
    EXPECT_EQ(textAt(again.created, {"gammasTable", "normalization", "comments", "0"}), "NR, BR: From the Adopted Levels");
}

// A mixing ratio given without a multipolarity is kept under an empty multipolarity key, as the
// update stores one that is added to such a gamma.
TEST(UnchangedFile, MixingRatioWithoutMultipolarity) {
    std::vector<std::string> cards = {
        kId,
        cardWith(" 60NI  L", {{10, 19, "0.0"}, {22, 39, "0+"}}),
        cardWith(" 60NI  L", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 39, "2+"}}),
        cardWith(" 60NI  G", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 29, "100"}, {42, 49, "0.5"}}),
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(textAt(r.created, {"gammasTable", "gammas", "0", "multipolarity", "", "mixingRatios", "E2/M1", "evaluatorInput"}),
              "0.5");

    // The same gamma created without the ratio and updated with it holds the same.
    std::vector<std::string> without = cards;
    setColumns(without.back(), 42, 49, "");
    Json doc = createdDocument(without);
    updateJsonFromEnsdf(doc, cards, UpdateOptions{});
    EXPECT_EQ(textAt(doc, {"gammasTable", "gammas", "0", "multipolarity"}),
              textAt(r.created, {"gammasTable", "gammas", "0", "multipolarity"}));
}

// Several empty general comments beside an empty table comment, and a comment whose field list
// carries a flag on a field without quantity (Q(|,a)): creation and update label and pair them
// alike.
TEST(UnchangedFile, EmptyCommentsAndFlaggedLabels) {
    const std::vector<std::string> cards = {
        "245AM    249BK A DECAY",
        cardWith("249BK  P", {{10, 19, "0"}, {22, 39, "7/2+"}, {40, 49, "330 D"}, {50, 55, "4"}}),
        "249BK cP Q(|,a)$From 2017Wa10",
        "245AM c",
        "245AM c  first text",
        "245AM c",
        "245AM tG $",
        "245AM c",
        "245AM tG $",
        cardWith("245AM  L", {{10, 19, "0"}, {22, 39, "5/2+"}}),
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(textAt(r.created, {"parent", "comments", "0"}), "Q: From 2017Wa10");
    EXPECT_EQ(textAt(r.created, {"comments"}), "[\n\"\",\n\"first text\",\n\"\",\n\"\"\n]");
}

// A gamma whose final level is not found (it leaves a level of unknown energy Y+60.58 towards
// the level Y) stays with the level it leaves, and the unchanged file pairs it there.
TEST(UnchangedFile, GammaWithoutFinalLevelKeepsItsLevel) {
    const std::vector<std::string> cards = {
        "112RH    252CF SF DECAY",
        cardWith("112RH  L", {{10, 19, "Y"}, {22, 39, "(6+)"}}),
        cardWith("112RH  L", {{10, 19, "Y+60.58"}, {20, 21, "10"}, {22, 39, "(7-)"}}),
        cardWith("112RH  G", {{10, 19, "60.58"}, {20, 21, "10"}, {22, 29, "200"}}),
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(textAt(r.created, {"gammasTable", "gammas", "0", "initialLevel"}), "1");
    EXPECT_EQ(textAt(r.created, {"gammasTable", "gammas", "0", "finalLevel"}), "(none)");
}

// --- Rules of the update itself, tried on masters changed by hand.

const std::vector<std::string> kSmall = {
    kId,
    cardWith(" 60CO  P", {{10, 19, "0.0"}, {22, 39, "5+"}, {40, 49, "5.2714 Y"}, {50, 55, "5"}, {65, 74, "2822.8"}, {75, 76, "2"}}),
    cardWith(" 60NI  N", {{10, 19, "1.0"}, {42, 49, "1.0"}}),
    cardWith(" 60NI  L", {{10, 19, "0.0"}, {22, 39, "0+"}}),
    cardWith(" 60NI  L", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 39, "2+"}}),
    cardWith(" 60NI  B", {{22, 29, "99.9"}, {30, 31, "1"}}),
    cardWith(" 60NI  G", {{10, 19, "1332.5"}, {20, 21, "1"}, {22, 29, "100"}, {32, 41, "M1+E2"}, {42, 49, "0.25"}, {50, 55, "3"}}),
};

std::vector<std::string> rendered(const Json& doc) {
    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    return jsonToEnsdf(doc, options).cards;
}

TEST(UnchangedFile, KeptCardWithRepairedBytesKeepsItsLastColumn) {
    // Eight bytes that are not UTF-8 in an unreadable card become eight U+FFFD, 24 bytes for
    // eight columns: the card is 80 columns but 96 bytes, and its column 80 must survive.
    std::string kept = cardWith(" 60CO  L", {{19, 19, "1"}, {80, 80, "X"}});
    kept.replace(6, 8, "\xb4\xdf\xca\xc7\xd1\xca\xc6\xdf");
    const std::vector<std::string> cards = {
        kId, cardWith(" 60NI  L", {{10, 19, "0.0"}}), kept, cardWith(" 60NI  G", {{10, 19, "58.6"}}),
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    std::vector<std::string> back = rendered(r.created);
    const auto card = std::find_if(back.begin(), back.end(), [](const std::string& c) {
        return c.find("\xef\xbf\xbd") != std::string::npos;
    });
    ASSERT_NE(card, back.end());
    EXPECT_EQ(card->back(), 'X') << *card;
    // The rendering, read as an edited file, is no edit either.
    Json again = Json::parse(r.created.dump(4));
    const UpdateReport fromRendering = updateJsonFromEnsdf(again, back, UpdateOptions{});
    EXPECT_EQ(fromRendering.modifications, std::vector<std::string>{});
}

TEST(UnchangedFile, KeptCardWithControlCharactersComparesAsRead) {
    // NULs after the text of an unreadable N card: the reader reads them as blanks, and so does
    // the comparison of the kept card with the cards of the file or of its rendering.
    const std::string kept = cardWith("108CD  N2", {{17, 21, "logft"}}) + std::string(10, '\0');
    const std::vector<std::string> cards = {
        "108CD    108IN EC DECAY",
        cardWith("108IN  P1", {{10, 19, "0"}, {22, 39, "7+"}, {40, 49, "58.0 M"}, {65, 74, "5157"}}),
        cardWith("108IN  P2", {{10, 19, "29.75"}, {22, 39, "2+"}, {40, 49, "39.6 M"}, {65, 74, "5157"}}),
        cardWith("108CD  N1", {{26, 26, "1"}}), kept,
        cardWith("108CD  L", {{10, 19, "3881.58"}}), cardWith("108CD  G", {{10, 19, "1280.0"}}),
    };
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    Json again = Json::parse(r.created.dump(4));
    const UpdateReport fromRendering = updateJsonFromEnsdf(again, rendered(r.created), UpdateOptions{});
    EXPECT_EQ(fromRendering.modifications, std::vector<std::string>{});
}

TEST(EditRules, AsymmetricLimitsCountInTheLastDigitOfTheValue) {
    Json doc = createdDocument(kSmall);
    Json& energy = *doc.get("levelsTable")->get("levels")->items()[1].get("energy");
    energy = Json::parse(R"({"unit": "keV", "value": 1332.5, "uncertainty": {"type": "asymmetric",
        "upperLimit": 0.3, "lowerLimit": 0.05}, "evaluatorInput": "1332.5"})");
    std::vector<std::string> cards = rendered(doc);
    // Too wide for the level card, the field goes on a continuation card.
    const std::size_t level = lineStarting(cards, " 60NI2 L E=");
    EXPECT_EQ(cards[level], " 60NI2 L E=1332.50 +30-5");

    Json unchanged = Json::parse(doc.dump(4));
    EXPECT_EQ(updateJsonFromEnsdf(unchanged, cards, UpdateOptions{}).modifications, std::vector<std::string>{});
    EXPECT_EQ(unchanged.dump(4), doc.dump(4));

    // An edit of the lower limit alone is applied.
    cards[level] = " 60NI2 L E=1332.50 +30-6";
    const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
    const std::vector<std::string> expected = {
        "$.levelsTable.levels[1].energy: '1332.50 +30-5' -> '1332.50 +30-6'",
        // Q 2822.8(2) less the level: 0.2 and 0.3 or 0.06 added in quadrature.
        "$.betasTable.betas[0].energy: '1490.3 2' -> '1490.3 +2-4' (calculated: 1490.300000 +0.208806 -0.360555 keV)",
    };
    EXPECT_EQ(report.modifications, expected);
    EXPECT_EQ(textAt(doc, {"levelsTable", "levels", "1", "energy", "uncertainty", "lowerLimit"}), "0.06");
}

TEST(EditRules, MixingRatioSignIsAChange) {
    Json doc = createdDocument(kSmall);
    EXPECT_EQ(textAt(doc, {"gammasTable", "gammas", "0", "multipolarity", "M1+E2", "mixingRatios", "E2/M1", "isAbsoluteValue"}),
              "true");
    std::vector<std::string> cards = kSmall;
    setColumns(cards.back(), 42, 49, "+0.25");
    const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
    EXPECT_EQ(report.modifications,
              std::vector<std::string>{"$.gammasTable.gammas[0].multipolarity.M1+E2.mixingRatios.E2/M1: '0.25 3' -> '+0.25 3'"});
    EXPECT_EQ(textAt(doc, {"gammasTable", "gammas", "0", "multipolarity", "M1+E2", "mixingRatios", "E2/M1", "isAbsoluteValue"}),
              "(none)");
}

TEST(EditRules, HistoryEntryOfAnEarlierUpdateIsNoRemovedRecord) {
    Json doc = createdDocument(kSmall);
    UpdateOptions withAuthor;
    withAuthor.historyAuthor = "A. Person";
    withAuthor.historyDate = "2026-02-03";
    EXPECT_EQ(updateJsonFromEnsdf(doc, kSmall, withAuthor).recordsAddedOrRemoved, 0u);
    const std::string afterFirst = doc.dump(4);
    const UpdateReport again = updateJsonFromEnsdf(doc, kSmall, UpdateOptions{});
    EXPECT_EQ(again.recordsAddedOrRemoved, 0u);
    EXPECT_EQ(again.modifications, std::vector<std::string>{});
    EXPECT_EQ(doc.dump(4), afterFirst);
}

TEST(EditRules, EditedCommentOnARecordTypeWithoutTable) {
    std::vector<std::string> cards = kSmall;
    cards.insert(cards.begin() + 1, " 60NI cD on the decay");
    Json doc = createdDocument(cards);
    // (kept with its letter D among the comments about delayed particles)
    EXPECT_EQ(textAt(doc, {"particleComments", "0", "text"}), "on the decay");
    cards[1] = " 60NI cD on the decay of 60Co";
    const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
    EXPECT_EQ(report.modifications,
              std::vector<std::string>{"$.particleComments[0]: comment modified -> \"on the decay of 60Co\""});
    EXPECT_EQ(textAt(doc, {"particleComments", "0", "text"}), "on the decay of 60Co");
}

TEST(EditRules, EmptySpectralShapeOfAnUntouchedBetaStays) {
    Json doc = createdDocument(kSmall);
    doc.get("betasTable")->get("betas")->items()[0].set("spectralShape", Json::object());
    const std::string before = doc.dump(4);
    const UpdateReport report = updateJsonFromEnsdf(doc, kSmall, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{});
    EXPECT_EQ(doc.dump(4), before);
}

TEST(EditRules, NormalisationOfATableWithoutRowsIsApplied) {
    std::vector<std::string> noGammas(kSmall.begin(), kSmall.end() - 1);
    setColumns(noGammas[2], 10, 19, "");
    Json doc = createdDocument(noGammas);
    EXPECT_EQ(textAt(doc, {"gammasTable"}), "(none)");
    setColumns(noGammas[2], 10, 19, "0.5");
    const UpdateReport report = updateJsonFromEnsdf(doc, noGammas, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{"$.gammasTable.normalization: (absent) -> '0.5'"});
    EXPECT_EQ(textAt(doc, {"gammasTable", "normalization", "evaluatorInput"}), "0.5");
    // The document created from the edited file holds the same.
    EXPECT_EQ(textAt(createdDocument(noGammas), {"gammasTable", "normalization", "evaluatorInput"}), "0.5");
}

TEST(EditRules, RecordAddedBesideAFlaggedOneLeavesItsRows) {
    std::vector<std::string> cards = kSmall;
    cards.insert(cards.begin() + 1, " 60NI cG E(a)$flagged energies");
    setColumns(cards.back(), 77, 77, "a");
    Json doc = createdDocument(cards);
    ASSERT_EQ(textAt(doc, {"gammasTable", "comments", "0", "columns", "energy", "0"}), "0");
    const std::string before = doc.dump(4);
    // A second gamma of the same energy, without flag, added before the flagged one.
    std::vector<std::string> edited = cards;
    std::string added = cards.back();
    setColumns(added, 77, 77, "");
    edited.insert(edited.end() - 1, added);
    const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{});
    EXPECT_EQ(report.recordsAddedOrRemoved, 1u);
    for (const std::string& w : report.warnings) EXPECT_EQ(w.find("flag on a record"), std::string::npos) << w;
    EXPECT_EQ(doc.dump(4), before);
}

// Continuation cards of a PN record that carry a caption, not fields: the document keeps the
// caption, the rendering gives its cards back and the unchanged file says nothing.
TEST(UnchangedFile, CaptionOnTheProductionNormalisation) {
    const struct {
        std::string option;  // column 78 of the PN card
        std::vector<std::string> captionCards;
        std::string kept;
    } cases[] = {
        {"3", {" 60NI2PN TI per 100 parent decays"}, "TI per 100 parent decays"},
        // Reads like items: "MULT=" and a bracket must not become fields.
        {"3",
         {" 60NI2PN TI PER 100 PARENT DECAYS, ASSUMED MULT=^D,E2 EXCEPT", " 60NI3PN FOR 76.9G (MULT=D)"},
         "TI PER 100 PARENT DECAYS, ASSUMED MULT=^D,E2 EXCEPT\nFOR 76.9G (MULT=D)"},
        // A caption alone: the record is kept as its cards.
        {"", {" 60NI2PN           Intensities per 100 decays"}, "(none)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> cards = kSmall;
        cards.insert(cards.begin() + 3, cardWith(" 60NI PN", {{78, 78, c.option}}));
        cards.insert(cards.begin() + 4, c.captionCards.begin(), c.captionCards.end());
        const RoundTrip r = roundTrip(cards);
        expectUnchanged(r);
        EXPECT_EQ(r.report.warnings, std::vector<std::string>{});
        EXPECT_EQ(textAt(r.created, {"header", "keptFields", "CAPTION", "value"}), c.kept);
        if (c.option.empty()) continue;
        const std::vector<std::string> back = rendered(r.created);
        for (const std::string& line : c.captionCards)
            EXPECT_NE(std::find(back.begin(), back.end(), line), back.end()) << line;

        // An edit of the caption is an edit of the kept field.
        std::vector<std::string> edited = cards;
        edited[4] = " 60NI2PN TI per 100 decays";
        Json doc = r.created;
        const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
        ASSERT_EQ(report.modifications.size(), 1u);
        EXPECT_EQ(report.modifications[0].rfind("$.header.keptFields.CAPTION: '", 0), 0u) << report.modifications[0];
    }
}

// A beta card whose energy columns are blank beside an uncertainty (DE) is written back so, and
// the unchanged file gives no warning about the blank energy.
TEST(UnchangedFile, UncertaintyBesideBlankEnergy) {
    std::vector<std::string> cards = kSmall;
    const std::size_t beta = lineStarting(cards, " 60NI  B");
    setColumns(cards[beta], 20, 21, "30");
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(r.report.warnings, std::vector<std::string>{});
    const std::vector<std::string> back = rendered(r.created);
    const std::size_t b = lineStarting(back, " 60NI  B");
    ASSERT_LT(b, back.size());
    const std::string writtenBeta = back[b] + std::string(80, ' ');
    EXPECT_EQ(writtenBeta.substr(9, 10), std::string(10, ' ')) << back[b];
    EXPECT_EQ(writtenBeta.substr(19, 2), "30") << back[b];
}

// A table comment naming a field the schema has no column for (DE, DRI), with a flag: the
// document keeps the name as a column, and the unchanged file does not report it again.
TEST(UnchangedFile, TableCommentWithFieldsWithoutColumn) {
    std::vector<std::string> cards = kSmall;
    cards.insert(cards.begin() + 1, card(" 60NI cG", "E(a),DE(a),RI(a),DRI(a)$From 1998Lh03"));
    setColumns(cards.back(), 77, 77, "a");
    const RoundTrip r = roundTrip(cards);
    expectUnchanged(r);
    EXPECT_EQ(r.report.warnings, std::vector<std::string>{});
    EXPECT_NE(textAt(r.created, {"gammasTable", "comments", "0", "columns", "DE"}), "(none)");
}

// A document comment on the N record whose field list is not a "$" list: the document keeps it
// with the parent, and the unchanged file, which gives it on the N record, says nothing of it;
// the same comment added by an edit is still reported.
TEST(UnchangedFile, NormalisationCommentWithoutFieldList) {
    std::vector<std::string> cards = kSmall;
    const std::size_t n = lineStarting(cards, " 60NI  N");
    const std::vector<std::string> comment = {" 60NI DN           NR: calculated assuming I(|g+ce)(1332|g)=",
                                              " 60NIxDN 100%, and using theoretical conversion coefficients"};
    std::vector<std::string> withComment = cards;
    withComment.insert(withComment.begin() + static_cast<std::ptrdiff_t>(n) + 1, comment.begin(), comment.end());
    const RoundTrip r = roundTrip(withComment);
    expectUnchanged(r);
    EXPECT_EQ(r.report.warnings, std::vector<std::string>{});

    Json doc = createdDocument(cards);
    const UpdateReport added = updateJsonFromEnsdf(doc, withComment, UpdateOptions{});
    EXPECT_EQ(added.modifications.size(), 1u);
    EXPECT_NE(std::find(added.warnings.begin(), added.warnings.end(),
                        "normalization comment without single field: added to the parent comments"),
              added.warnings.end());
}

// Columns the document holds as given: the numbers in column 9 of the P, N and PN cards, an
// uncertainty 0 on an energy, a parent NUCID of no known element, and text in the columns of an
// N card (65-80) and a PN card (32-41) that belong to no field. The rendering writes each card as given and the update is silent.
TEST(UnchangedFile, ColumnsHeldAsGiven) {
    const std::string parent = cardWith(" 60CO  P1", {{10, 19, "0.0"}, {22, 39, "5+"}, {40, 49, "5.2714 Y"}, {65, 74, "2822.8"}});
    const std::string level = cardWith(" 60NI  L", {{10, 19, "0.0"}, {22, 39, "0+"}});
    struct Case {
        const char* what;
        std::vector<std::string> cards;
    };
    const Case cases[] = {
        {"blank N under P1", {kId, parent, cardWith(" 60NI  N", {{10, 19, "1.0"}}), level}},
        {"numbered PN beside N1",
         {kId, parent, cardWith(" 60NI  N1", {{10, 19, "1.0"}}), cardWith(" 60NI PN1", {{78, 78, "5"}}), level}},
        {"blank PN beside N1",
         {kId, parent, cardWith(" 60NI  N1", {{10, 19, "1.0"}}), cardWith(" 60NI PN", {{78, 78, "5"}}), level}},
        {"energy with uncertainty 0", {kId, parent, cardWith(" 60NI  L", {{10, 19, "0.0"}, {21, 21, "0"}, {22, 39, "0+"}})}},
        {"text after the fields of an N card",
         {kId, parent, cardWith(" 60NI  N1", {{10, 19, "1.0"}, {65, 80, "0.06      AP"}}), level}},
        {"text in columns 32-41 of a PN card",
         {kId, parent, cardWith(" 60NI  N1", {{10, 19, "1.0"}}), cardWith(" 60NI PN", {{32, 41, "0.03092 8"}, {78, 78, "5"}}),
          level}},
        {"parent of an element named by its number",
         {kId, cardWith("26710  P", {{10, 19, "0.0"}, {40, 49, "10 US"}}), cardWith(" 60NI  N", {{10, 19, "1.0"}}), level}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RoundTrip r = roundTrip(c.cards);
        expectUnchanged(r);
        JsonToEnsdfOptions options;
        options.writeFinalLevels = true;
        const std::vector<std::string> rendered = jsonToEnsdf(r.created, options).cards;
        for (const std::string& given : c.cards) {
            if (given == kId) continue;
            // Compared by columns 1-9 and the fields, blanks aside.
            const std::size_t at = lineStarting(rendered, given.substr(0, 9));
            ASSERT_LT(at, rendered.size());
            const auto squeeze = [](std::string text) {
                text.erase(std::remove(text.begin() + 9, text.end(), ' '), text.end());
                return text;
            };
            EXPECT_EQ(squeeze(rendered[at]), squeeze(given));
        }
    }
    // An edit of each is one modification.
    struct Edit {
        std::size_t caseIndex;
        std::size_t card;
        std::string to;
        std::string modification;
    };
    const Edit edits[] = {
        {3, 2, cardWith(" 60NI  L", {{10, 19, "0.0"}, {21, 21, "1"}, {22, 39, "0+"}}),
         "$.levelsTable.levels[0].energy: '0.0 0' -> '0.0 1'"},
        {4, 2, cardWith(" 60NI  N1", {{10, 19, "1.0"}, {65, 80, "0.07      AP"}}),
         "$.parent.keptFields.COL65: '0.06      AP' -> '0.07      AP'"},
        {5, 3, cardWith(" 60NI PN", {{32, 41, "0.031 1"}, {78, 78, "5"}}),
         "$.header.keptFields.COL32: '0.03092 8' -> '0.031 1'"},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.modification);
        std::vector<std::string> edited = cases[e.caseIndex].cards;
        edited[e.card] = e.to;
        Json doc = Json::parse(roundTrip(cases[e.caseIndex].cards).created.dump(4));
        const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
        EXPECT_EQ(report.modifications, std::vector<std::string>{e.modification});
    }
}

}  // namespace
}  // namespace ensdf
