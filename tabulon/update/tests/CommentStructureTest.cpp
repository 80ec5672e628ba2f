// Comments whose place in the file the schema cannot say (a comment of the normalization record
// that no normalization value takes, ...): the document keeps them so that the rendering writes
// them back where the file had them, and an edit of each is a modification with its path.

#include <gtest/gtest.h>

#include <functional>

#include "generate/Generate.h"
#include "update/Updater.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

using Edit = std::function<void(std::vector<std::string>&)>;

// A table comment of the gammas, columns 10 on of its three cards.
const char* const kTable[] = {"   E(g)          Reference", " --------      ---------", " 1332.49 4     1990AB01"};

std::vector<std::string> structureCards() {
    return {
        card(" 60NI    60CO B- DECAY", {{75, "202001"}}),
        card(" 60NI cDN", "E$from 1985Gr15"),
        card(" 60NI c P", "IP$from 2008Ka16"),
        card(" 60CO  P", {{10, "0.0"}, {22, "5+"}, {40, "5.2714 Y"}, {50, "5"}, {65, "2822.8"}, {75, "2"}}),
        card(" 60NI  N", {{10, "1.0"}, {42, "1.0"}}),
        card(" 60NI cN", "NR$from the gamma balance"),
        card(" 60NI cN", "NP$no delayed particles"),
        card(" 60NI cN", "          normalization of the decay scheme"),
        card(" 60NI tG", kTable[0]),
        card(" 60NI2tG", kTable[1]),
        card(" 60NI3tG", kTable[2]),
        card(" 60NI tL", "E$   E(level)   Reference"),
        card(" 60NI2tL", "     1332.5     2000AB01"),
        card(" 60NI  L", {{10, "0.0"}, {22, "0+"}}),
        card(" 60NI  L", {{10, "1332.5"}, {20, "1"}, {22, "2+"}}),
        card(" 60NI cL", "G,MOMM1$from 2006Or05"),
        card(" 60NI  B", {{22, "99.9"}, {30, "1"}}),
        card(" 60NI  G", {{10, "1332.5"}, {20, "1"}, {22, "100"}, {32, "E2"}}),
        card(" 60NI2 G", "EKC=0.0012 3"),
        card(" 60NI cG", "EKC$from ce(K) and I(g)"),
        card(" 60NI cG", "DE,RI$from the fit"),
    };
}

std::vector<std::string> rendered(const Json& doc) {
    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    return jsonToEnsdf(doc, options).cards;
}

// The value at path: member names and element indexes separated by "/".
const Json* valueAt(const Json& doc, const std::string& path) {
    const Json* v = &doc;
    std::size_t start = 0;
    while (v != nullptr && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string step = path.substr(start, end - start);
        v = v->isArray() ? (std::stoul(step) < v->size() ? &(*v)[std::stoul(step)] : nullptr) : v->get(step);
        start = end + 1;
    }
    return v;
}

// The value as one line, without the line breaks of a dump.
std::string compact(const Json& value) {
    std::string text = value.dump(0);
    std::erase(text, '\n');
    return text;
}

bool holds(const std::vector<std::string>& cards, const std::string& line) {
    return std::find(cards.begin(), cards.end(), line) != cards.end();
}

// The table comment as the rendering writes it: its lines on t cards numbered from 2.
const std::vector<std::string> kTableCards = {
    " 60NI tG    E(g)          Reference",
    " 60NI2tG  --------      ---------",
    " 60NI3tG  1332.49 4     1990AB01",
};

// The comment card that begins with prefix is replaced by text (columns 10 on).
Edit replaceComment(std::string prefix, std::string text) {
    return [prefix, text](std::vector<std::string>& cards) {
        const std::size_t at = lineStarting(cards, prefix);
        if (at < cards.size()) cards[at] = card(cards[at].substr(0, 9), text);
    };
}

Edit insertAfter(std::string prefix, std::string line) {
    return [prefix, line](std::vector<std::string>& cards) {
        const std::size_t at = lineStarting(cards, prefix);
        if (at < cards.size()) cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(at) + 1, line);
    };
}

Edit removeLine(std::string prefix) {
    return [prefix](std::vector<std::string>& cards) {
        const std::size_t at = lineStarting(cards, prefix);
        if (at < cards.size()) cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(at));
    };
}

TEST(CommentStructure, NormalizationCommentsStayOnTheNormalizationRecord) {
    const std::vector<std::string> cards = structureCards();
    const Json doc = createdDocument(cards);
    const Json* kept = doc.get("parent")->get("normalizationComments");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(compact(*kept), R"(["NP: no delayed particles","normalization of the decay scheme"])");
    EXPECT_EQ(doc.get("parent")->get("comments"), nullptr);
    const std::vector<std::string> back = rendered(doc);
    EXPECT_TRUE(holds(back, " 60NI cN NP$no delayed particles")) << joined(back);
    EXPECT_TRUE(holds(back, " 60NI cN           normalization of the decay scheme")) << joined(back);
    // The comment on NR, which the N record gives, stays with its value.
    EXPECT_TRUE(holds(back, " 60NI cN NR$from the gamma balance")) << joined(back);

    Json same = Json::parse(doc.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(same, back, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{});
    EXPECT_EQ(report.warnings, std::vector<std::string>{});
    EXPECT_EQ(same.dump(4), doc.dump(4));
}

// A comment on fields without a quantity is held in its record's comments with its field list as
// the label; the rendering gives the label back as the field list.
TEST(CommentStructure, FieldListsOfFieldsWithoutAQuantity) {
    const Json doc = createdDocument(structureCards());
    EXPECT_EQ(compact(*valueAt(doc, "levelsTable/levels/1/comments")), R"(["G, MOMM1: from 2006Or05"])");
    EXPECT_EQ(compact(*valueAt(doc, "gammasTable/gammas/0/comments")),
              R"x(["EKC: from ce(K) and I(g)","DE, RI: from the fit"])x");
    const std::vector<std::string> back = rendered(doc);
    for (const char* line : {" 60NI cL G,MOMM1$from 2006Or05", " 60NI cG EKC$from ce(K) and I(g)",
                             " 60NI cG DE,RI$from the fit"})
        EXPECT_TRUE(holds(back, line)) << line << "\n" << joined(back);
}

// Comments about delayed particles (letter D) and general comments with a particle letter in
// column 9 keep the letter, column 9 and field list.
TEST(CommentStructure, ParticleCommentsKeepLetterColumn9AndFields) {
    const Json doc = createdDocument(structureCards());
    EXPECT_EQ(compact(*valueAt(doc, "particleComments")),
              R"([{"recordType": "D","column9": "N","fields": "E","text": "from 1985Gr15"},)"
              R"({"column9": "P","fields": "IP","text": "from 2008Ka16"}])");
    EXPECT_EQ(doc.get("comments"), nullptr);
    const std::vector<std::string> back = rendered(doc);
    EXPECT_TRUE(holds(back, " 60NI cDNE$from 1985Gr15")) << joined(back);
    EXPECT_TRUE(holds(back, " 60NI c PIP$from 2008Ka16")) << joined(back);
}

// A particle comment without text is its card's first eight columns, without trailing blanks.
TEST(CommentStructure, AParticleCommentWithoutTextEndsInColumn8) {
    const Json doc = createdDocument({" 31S     32AR ECP DECAY (98 MS)", " 31S  cD", " 31S   L 0"});
    ASSERT_NE(valueAt(doc, "particleComments/0"), nullptr);
    const std::vector<std::string> back = rendered(doc);
    EXPECT_TRUE(holds(back, " 31S  cD")) << joined(back);
    for (const std::string& line : back) EXPECT_NE(line.back(), ' ') << "'" << line << "'";
}

// A delayed-particle comment before DP records that come before any level (kept as cards in the
// header): written after those records it would read back as a comment of the last of them.
TEST(CommentStructure, ParticleCommentBeforeKeptDelayedParticleRecords) {
    const std::vector<std::string> cards = {
        " 31S     32AR ECP DECAY (98 MS)",
        " 31S  cDP Others: from 2008Bh08",
        card(" 31S   DP", {{10, "2395.1"}, {19, "41"}, {22, "0.58"}}),
        " 31S  cDPE$weighted average",
        card(" 31S   DP", {{10, "2511.9"}, {19, "40"}, {22, "3.49"}}),
    };
    const Json doc = createdDocument(cards);
    ASSERT_NE(valueAt(doc, "particleComments/0"), nullptr);
    const std::vector<std::string> back = rendered(doc);
    ASSERT_LT(lineStarting(back, " 31S  cDP "), lineStarting(back, " 31S   DP")) << joined(back);
    Json same = Json::parse(doc.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(same, back, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{});
    EXPECT_EQ(report.recordsAddedOrRemoved, 0u);
    EXPECT_EQ(same.dump(4), doc.dump(4));
}

TEST(CommentStructure, TableCommentsKeepTheirLayout) {
    const Json doc = createdDocument(structureCards());
    const Json* table = valueAt(doc, "gammasTable/comments/0");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(compact(*table->get("tableLines")),
              R"(["   E(g)          Reference"," --------      ---------"," 1332.49 4     1990AB01"])");
    const std::vector<std::string> back = rendered(doc);
    const std::size_t first = lineStarting(back, " 60NI tG");
    ASSERT_LE(first + kTableCards.size(), back.size());
    EXPECT_EQ(joined({back.begin() + static_cast<std::ptrdiff_t>(first),
                      back.begin() + static_cast<std::ptrdiff_t>(first + kTableCards.size())}),
              joined(kTableCards));
    // A table with a field list (without flags) keeps it in its first line too.
    const Json* levels = valueAt(doc, "levelsTable/comments/0");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(compact(*levels->get("columns")), R"({"energy": []})");
    EXPECT_EQ(compact(*levels->get("tableLines")), R"(["E$   E(level)   Reference","     1332.5     2000AB01"])");
    EXPECT_TRUE(holds(back, " 60NI tL E$   E(level)   Reference")) << joined(back);
    EXPECT_TRUE(holds(back, " 60NI2tL      1332.5     2000AB01")) << joined(back);
}

struct EditCase {
    const char* what;
    Edit edit;
    std::vector<std::string> modifications;
    const char* path;      // a member of the updated document, as path steps separated by "/"
    const char* expected;  // its value, compact
};

TEST(CommentStructure, EditsOfKeptCommentsAreApplied) {
    const EditCase cases[] = {
        {"normalization comment edited", replaceComment(" 60NI cN          ", "          normalized to the 1332 gamma"),
         {R"($.parent.normalizationComments[1]: comment modified -> "normalized to the 1332 gamma")"},
         "parent/normalizationComments/1", R"("normalized to the 1332 gamma")"},
        {"comment on a normalization not given edited: the field list stays",
         replaceComment(" 60NI cN NP$", "NP$no delayed protons"),
         {R"($.parent.normalizationComments[0]: comment modified -> "no delayed protons")"},
         "parent/normalizationComments/0", R"("NP: no delayed protons")"},
        {"normalization comment added", insertAfter(" 60NI cN NP$", card(" 60NI cN", "NT$not given")),
         {R"($.parent.normalizationComments: added "not given")"}, "parent/normalizationComments/2",
         R"("NT: not given")"},
        {"normalization comment removed", removeLine(" 60NI cN NP$"),
         {R"($.parent.normalizationComments[0]: comment removed "no delayed particles")"},
         "parent/normalizationComments", R"(["normalization of the decay scheme"])"},
        {"comment on a measured coefficient edited: the field list stays",
         replaceComment(" 60NI cG EKC$", "EKC$from ce(K)"),
         {R"x($.gammasTable.gammas[0].comments[0]: comment modified -> "from ce(K)")x"},
         "gammasTable/gammas/0/comments/0", R"x("EKC: from ce(K)")x"},
        {"comment on two fields without a quantity edited", replaceComment(" 60NI cL G,MOMM1$", "G,MOMM1$from 2007Or05"),
         {R"($.levelsTable.levels[1].comments[0]: comment modified -> "from 2007Or05")"},
         "levelsTable/levels/1/comments/0", R"("G, MOMM1: from 2007Or05")"},
        {"delayed-particle comment edited", replaceComment(" 60NI cDNE$", "E$from 1985Gr16"),
         {R"($.particleComments[0]: comment modified -> "from 1985Gr16")"}, "particleComments/0/text",
         R"("from 1985Gr16")"},
        {"particle letter in column 9 edited", [](std::vector<std::string>& cards) { cards[lineStarting(cards, " 60NI c P")][8] = 'A'; },
         {R"($.particleComments[1]: comment modified -> "from 2008Ka16")"}, "particleComments/1/column9", R"("A")"},
        {"delayed-particle comment added", insertAfter(" 60NI cDNE$", card(" 60NI dDP", "IP$from 2010Ab01")),
         {R"($.particleComments: added "from 2010Ab01")"}, "particleComments/2",
         R"({"recordType": "D","column9": "P","fields": "IP","text": "Document: from 2010Ab01"})"},
        {"table line edited", replaceComment(" 60NI3tG", " 1332.50 3     1990AB01"),
         {R"($.gammasTable.comments[0]: comment modified -> "   E(g)          Reference  --------      ---------  1332.50 3     1990AB01")"},
         "gammasTable/comments/0/tableLines/2", R"(" 1332.50 3     1990AB01")"},
        {"table layout edited: only blanks moved", replaceComment(" 60NI3tG", " 1332.49 4      1990AB01"),
         {R"($.gammasTable.comments[0]: comment modified -> "   E(g)          Reference  --------      ---------  1332.49 4      1990AB01")"},
         "gammasTable/comments/0/tableLines/2", R"(" 1332.49 4      1990AB01")"},
        {"table added", insertAfter(" 60NI3tG", card(" 60NI tG", " one line")),
         {R"($.gammasTable.comments: added " one line")"}, "gammasTable/comments/1",
         R"({"text": " one line","tableLines": [" one line"]})"},
    };
    // (The text of a table comment is its lines joined by a blank, as written.)
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> cards = structureCards();
        Json doc = createdDocument(cards);
        std::vector<std::string> edited = rendered(doc);
        c.edit(edited);
        const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
        EXPECT_EQ(report.modifications, c.modifications);
        const Json* v = valueAt(doc, c.path);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(compact(*v), c.expected);
        // The edit is held: the edited file applied again changes nothing.
        Json again = Json::parse(doc.dump(4));
        const UpdateReport twice = updateJsonFromEnsdf(again, edited, UpdateOptions{});
        EXPECT_EQ(twice.modifications, std::vector<std::string>{});
        EXPECT_EQ(again.dump(4), doc.dump(4));
    }
}

// A document created before the members existed holds the normalization comments among the
// parent's own, a table as its words and the particle comments among the general ones: the unchanged rendering says nothing, and an edit is
// applied there as before.
TEST(CommentStructure, OlderDocumentsUpdateAsBefore) {
    Json doc = createdDocument(structureCards());
    Json& parent = *doc.get("parent");
    Json moved = *parent.get("normalizationComments");
    parent.erase("normalizationComments");
    parent.set("comments", std::move(moved));
    doc.get("gammasTable")->get("comments")->items()[0].erase("tableLines");
    doc.erase("particleComments");
    doc.set("comments", Json::parse(R"(["from 1985Gr15", "IP: from 2008Ka16"])"));
    const std::vector<std::string> back = rendered(doc);
    // (the table written as a comment of its text, the lines joined)
    EXPECT_TRUE(holds(back, " 60NI cG    E(g)          Reference  --------      ---------  1332.49 4")) << joined(back);
    // (written as a comment of the parent, the field list in the text)
    EXPECT_TRUE(holds(back, " 60CO cP           NP: no delayed particles")) << joined(back);
    Json same = Json::parse(doc.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(same, back, UpdateOptions{});
    EXPECT_EQ(report.modifications, std::vector<std::string>{});
    EXPECT_EQ(report.warnings, std::vector<std::string>{});
    EXPECT_EQ(same.dump(4), doc.dump(4));

    std::vector<std::string> edited = back;
    replaceComment(" 60CO cP           NP:", "          NP: no delayed protons")(edited);
    const UpdateReport changed = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
    EXPECT_EQ(changed.modifications,
              std::vector<std::string>{R"($.parent.comments[0]: comment modified -> "NP: no delayed protons")"});
    EXPECT_EQ(doc.get("parent")->get("normalizationComments"), nullptr);
}

// A general comment whose field list is a reference key keeps it apart from a text that only begins
// with one; an edit of it is a modification of the kept comment, and a document that holds it as a
// label in the general comments (made before) updates as before.
TEST(CommentStructure, GeneralCommentOnAReferenceKey) {
    const std::vector<std::string> cards = {
        card(" 60NI    60CO B- DECAY", {{75, "202001"}}),
        card(" 60NI c", "1985Gr15,1990Ab01$ measured E(g), I(g)"),
        card(" 60NI c", "1991Cd02: a text that begins with a key"),
        card(" 60NI  L", {{10, "0.0"}, {22, "0+"}}),
    };
    Json doc = createdDocument(cards);
    ASSERT_NE(valueAt(doc, "particleComments"), nullptr);
    EXPECT_EQ(compact(*valueAt(doc, "particleComments")),
              R"x([{"fields": "1985Gr15,1990Ab01","text": "measured E(g), I(g)"}])x");
    EXPECT_EQ(compact(*valueAt(doc, "comments")), R"x(["1991Cd02: a text that begins with a key"])x");
    const std::vector<std::string> back = rendered(doc);
    EXPECT_TRUE(holds(back, " 60NI c  1985Gr15,1990Ab01$measured E(g), I(g)")) << joined(back);
    EXPECT_TRUE(holds(back, " 60NI c  1991Cd02: a text that begins with a key")) << joined(back);

    Json same = Json::parse(doc.dump(4));
    const UpdateReport unchanged = updateJsonFromEnsdf(same, cards, UpdateOptions{});
    EXPECT_EQ(unchanged.modifications, std::vector<std::string>{});
    EXPECT_EQ(unchanged.warnings, std::vector<std::string>{});
    EXPECT_EQ(same.dump(4), doc.dump(4));

    std::vector<std::string> edited = back;
    replaceComment(" 60NI c  1985Gr15", "1985Gr15,1990Ab01$measured E(g)")(edited);
    Json changed = Json::parse(doc.dump(4));
    const UpdateReport report = updateJsonFromEnsdf(changed, edited, UpdateOptions{});
    ASSERT_NE(valueAt(changed, "particleComments/0"), nullptr);
    EXPECT_EQ(report.modifications,
              std::vector<std::string>{R"x($.particleComments[0]: comment modified -> "measured E(g)")x"});
    EXPECT_EQ(compact(*valueAt(changed, "particleComments/0")),
              R"x({"fields": "1985Gr15,1990Ab01","text": "measured E(g)"})x");

    Json older = Json::parse(doc.dump(4));
    older.erase("particleComments");
    older.set("comments", Json::parse(R"x(["1985Gr15,1990Ab01: measured E(g), I(g)",)x"
                                      R"x( "1991Cd02: a text that begins with a key"])x"));
    const Json before = Json::parse(older.dump(4));
    const UpdateReport asBefore = updateJsonFromEnsdf(older, cards, UpdateOptions{});
    EXPECT_EQ(asBefore.modifications, std::vector<std::string>{});
    EXPECT_EQ(older.dump(4), before.dump(4));
}

// A tabular comment of the normalization record that no value takes keeps its lines beside its
// text; the rendering writes the table back, and an edit, an addition and a document that holds
// only the text (made before) are handled as for the other kept comments.
TEST(CommentStructure, NormalizationTableKeepsItsLines) {
    const std::vector<std::string> cards = {
        card(" 60NI    60CO B- DECAY", {{75, "202001"}}),
        card(" 60CO  P", {{10, "0.0"}, {22, "5+"}, {40, "5.2714 Y"}, {50, "5"}, {65, "2822.8"}, {75, "2"}}),
        card(" 60NI  N", {{10, "1.0"}, {42, "1.0"}}),
        card(" 60NI tN", "   1) from I(b)    0.98 {I2}"),
        card(" 60NI2tN", "   2) from I(g)    1.01 {I3}"),
        card(" 60NI  L", {{10, "0.0"}, {22, "0+"}}),
    };
    Json doc = createdDocument(cards);
    ASSERT_NE(valueAt(doc, "parent/normalizationComments/0/tableLines"), nullptr);
    EXPECT_EQ(compact(*valueAt(doc, "parent/normalizationComments")),
              R"x([{"text": "   1) from I(b)    0.98 \\textit{2}    2) from I(g)    1.01 \\textit{3}",)x"
              R"x("tableLines": ["   1) from I(b)    0.98 {I2}","   2) from I(g)    1.01 {I3}"]}])x");
    const std::vector<std::string> back = rendered(doc);
    EXPECT_TRUE(holds(back, " 60NI tN    1) from I(b)    0.98 {I2}")) << joined(back);
    EXPECT_TRUE(holds(back, " 60NI2tN    2) from I(g)    1.01 {I3}")) << joined(back);
    {
        // (every member of the table is read by the rendering)
        JsonToEnsdfOptions options;
        options.listUnusedPaths = true;
        const Json fresh = Json::parse(doc.dump(4));
        EXPECT_EQ(jsonToEnsdf(fresh, options).unusedPaths, std::vector<std::string>{});
    }

    Json same = Json::parse(doc.dump(4));
    const UpdateReport unchanged = updateJsonFromEnsdf(same, cards, UpdateOptions{});
    EXPECT_EQ(unchanged.modifications, std::vector<std::string>{});
    EXPECT_EQ(unchanged.warnings, std::vector<std::string>{});
    EXPECT_EQ(same.dump(4), doc.dump(4));

    struct Case {
        const char* what;
        Edit edit;
        std::vector<std::string> modifications;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"a line edited", replaceComment(" 60NI2tN", "   2) from I(g)    1.02 {I3}"),
         {R"x($.parent.normalizationComments[0]: comment modified -> "   1) from I(b)    0.98 {I2}    2) from I(g)    1.02 {I3}")x"},
         "parent/normalizationComments/0/tableLines/1", R"x("   2) from I(g)    1.02 {I3}")x"},
        {"blanks moved", replaceComment(" 60NI2tN", "   2)  from I(g)   1.01 {I3}"),
         {R"x($.parent.normalizationComments[0]: comment modified -> "   1) from I(b)    0.98 {I2}    2)  from I(g)   1.01 {I3}")x"},
         "parent/normalizationComments/0/tableLines/1", R"x("   2)  from I(g)   1.01 {I3}")x"},
        {"a table added", insertAfter(" 60NI2tN", card(" 60NI tN", " one line")),
         {R"x($.parent.normalizationComments: added " one line")x"}, "parent/normalizationComments/1",
         R"x({"text": " one line","tableLines": [" one line"]})x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json edited = Json::parse(doc.dump(4));
        std::vector<std::string> file = back;
        c.edit(file);
        const UpdateReport report = updateJsonFromEnsdf(edited, file, UpdateOptions{});
        EXPECT_EQ(report.modifications, c.modifications);
        const Json* v = valueAt(edited, c.path);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(compact(*v), c.expected);
    }

    Json older = Json::parse(doc.dump(4));
    Json* kept = older.get("parent")->get("normalizationComments");
    kept->items()[0] = Json::string("   1) from I(b)    0.98 \\textit{2}    2) from I(g)    1.01 \\textit{3}");
    const Json before = Json::parse(older.dump(4));
    const UpdateReport asBefore = updateJsonFromEnsdf(older, cards, UpdateOptions{});
    EXPECT_EQ(asBefore.modifications, std::vector<std::string>{});
    EXPECT_EQ(older.dump(4), before.dump(4));
}

}  // namespace
}  // namespace ensdf
