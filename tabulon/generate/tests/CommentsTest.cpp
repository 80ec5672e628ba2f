// Comment cards, field labels, table-comment flags and shape comments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generate/Converter.h"
#include "json/Json.h"
#include "generate/tests/TestSupport.h"

namespace ensdf {
namespace {

using testing::card;
using testing::joined;
using testing::render;

// Each table comment with a columns object gets one letter per distinct set of rows. "first" lists
// rows {0,2} under two fields, in either order, and both get a; "second" has {2} and gets b;
// "fourth" has XREF {1}, which gets c. Its energy rows 9 and -1 are both out of range, so E gets d
// but marks no row. "third" gives its columns as an array, so it gets labels but no letter.
TEST(TableComments, RowSetsGetLettersAndSeveralLettersGoToAFlagCard) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"},
        "levelsTable": {"levels": [{"energy": {"value": 0}}, {"energy": {"value": 1}}, {"energy": {"value": 2}}],
            "comments": [{"text": "first", "columns": {"energy": [0, 2], "spinParity": [2, 0]}},
                         {"text": "second", "columns": {"halfLife": [2]}},
                         {"text": "third", "columns": ["energy"]},
                         {"text": "fourth", "columns": {"XREF": [1], "energy": [9, -1]}},
                         {"text": "fifth", "rows": [1]}]}})J");
    JsonToEnsdfResult result = render(document);
    // The comment cards come before the records. Row 0 belongs only to a and row 1 only to c, so
    // each takes its single letter in column 77. Row 2 belongs to both a and b, so it gets no
    // letter there; instead an F card written after it carries FLAG=ab.
    const std::vector<std::string> expected{
        card(" 60NI"),
        card(" 60NI cL", {{10, "E(a),J(a)$first"}}),
        card(" 60NI cL", {{10, "T(b)$second"}}),
        card(" 60NI cL", {{10, "E$third"}}),
        card(" 60NI cL", {{10, "XREF(c),E(d)$fourth"}}),
        card(" 60NI cL", {{10, "fifth"}}),
        card(" 60NI  L", {{10, "0"}, {77, "a"}}),
        card(" 60NI  L", {{10, "1"}, {77, "c"}}),
        card(" 60NI  L", {{10, "2"}}),
        card(" 60NIF L", {{10, "FLAG=ab"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
    // The out-of-range warning appears once for each bad row of "fourth" (9 and -1). The unknown
    // XREF column is still written with its letter.
    const std::vector<std::string> warnings{
        "unknown column 'XREF' in levels comment",
        "table comment row out of range in levels",
        "table comment row out of range in levels",
        "table comment with rows but no columns in levels",
    };
    EXPECT_EQ(result.warnings, warnings);
    // rows without columns are not rendered
    EXPECT_EQ(result.unusedPaths, std::vector<std::string>{".levelsTable.comments[4].rows[0]"});
    // The origin of the first table-comment card points at the comment element itself inside the
    // parsed document; it is compared by address, not by value.
    EXPECT_EQ(result.origins[1].kind, CardOrigin::TableComment);
    EXPECT_EQ(result.origins[1].source, &document.get("levelsTable")->get("comments")->items()[0]);
}

// The betas comment and the gammas comment each get letter a, because letters are counted per
// table. The comment cards follow the order L, then E, then G, whatever the order of the members
// in the JSON. With decay mode EC the betas table writes E cards, and its intensity column is
// labelled TI.
TEST(TableComments, LettersRestartPerTableAndTablesComeInTheirOrder) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"}, "decayMode": "EC",
        "gammasTable": {"gammas": [{"energy": {"value": 5}}], "comments": [{"text": "g", "columns": {"energy": [0]}}]},
        "betasTable": {"betas": [{"energy": {"value": 7}}], "comments": [{"text": "b", "columns": {"intensity": [0]}}]},
        "levelsTable": {"levels": [], "comments": [{"text": "l"}]}})J");
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card(" 60NI"),
        card(" 60NI cL", {{10, "l"}}),
        card(" 60NI cE", {{10, "TI(a)$b"}}),
        card(" 60NI cG", {{10, "E(a)$g"}}),
        card(" 60NI  E", {{10, "7"}, {77, "a"}}),
        card(" 60NI  G", {{10, "5"}, {77, "a"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
}

TEST(GeneralComments, EqualTextsAreHeldForTheTableComment) {
    // One table comment writes one general comment of its text; a second general comment with
    // that text is written as itself, or the rendering would not show it at all.
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"},
        "comments": ["shared text", "own text", "shared text", 12, {"text": "x"}],
        "levelsTable": {"levels": [], "comments": [{"text": "shared text"}]}})J");
    // "shared text" occurs at general-comment index 0 and at index 2. Index 0 is merged into the
    // cL card (its mergedComment below), and index 2 gets a plain c card after "own text". The
    // number 12 and the object each give a warning and no card.
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card(" 60NI"),
        card(" 60NI c", {{10, "own text"}}),
        card(" 60NI c", {{10, "shared text"}}),
        card(" 60NI cL", {{10, "shared text"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
    const std::vector<std::string> warnings{
        "general comment duplicated in a table comment, written once: shared text",
        "unexpected comment value",
        "unexpected comment object",
    };
    EXPECT_EQ(result.warnings, warnings);
    const Json& comments = *document.get("comments");
    EXPECT_EQ(result.origins[2].kind, CardOrigin::Comment);
    EXPECT_EQ(result.origins[2].source, &comments.items()[2]);
    EXPECT_EQ(result.origins[3].kind, CardOrigin::TableComment);
    EXPECT_EQ(result.origins[3].mergedComment, &comments.items()[0]);
}

// A 41-character head is not taken as a label, nor is an unknown one such as XYZ; both texts stay
// whole. The gamma appears before the level because it is not placed under any level. Record and
// field comments without a label start at column 20 (the d card here), and labelled ones start at
// column 10.
TEST(CommentLabels, HeadsBecomeLabelsOnlyWhenTheyNameFields) {
    const std::string longHead(41, 'E');
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"},
        "comments": ["E: general with a known head", "XYZ: unknown head", ")J" + longHead + R"J(: long head"],
        "levelsTable": {"levels": [{"energy": {"value": 0, "comments": ["E, J$^{\\pi}$: both fields", "E: one field"]},
                                    "comments": ["T$_{1/2}$, E: record comment", "Document: see the evaluation"]}]},
        "gammasTable": {"gammas": [{"energy": {"value": 1}, "comments": ["KC: known through the schema"]}]}})J");
    JsonToEnsdfResult result = render(document);
    // On the energy field's own comments, a head that names several fields becomes "E,J". A head
    // of only "E" does not: the field's label is put in front instead, and the text keeps its "E:"
    // head.
    const std::vector<std::string> expected{
        card(" 60NI"),
        card(" 60NI c", {{10, "E$general with a known head"}}),
        card(" 60NI c", {{10, "XYZ: unknown head"}}),
        card(" 60NI c", {{10, longHead + ": long head"}}),
        card(" 60NI  G", {{10, "1"}}),
        card(" 60NI cG", {{10, "KC$known through the schema"}}),
        card(" 60NI  L", {{10, "0"}}),
        card(" 60NI cL", {{10, "E,J$both fields"}}),
        card(" 60NI cL", {{10, "E$E: one field"}}),
        card(" 60NI cL", {{10, "T,E$record comment"}}),
        card(" 60NI dL", {{20, "see the evaluation"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
}

// The second argument is the record type. "%B-" is accepted as a label for 'L' but not for ' '.
TEST(CommentLabels, ParseLabelsReadsTheHead) {
    Json document = Json::parse(R"J({"header": {}})J");
    Converter converter(document, JsonToEnsdfOptions{});
    std::string labels, rest;
    // TeX markup in a head is reduced to the bare field letter: "J$^{\\pi}$" and "J$\\pi $" give
    // J, and "T$_{1/2}$" gives T. The comma must be followed by a blank.
    EXPECT_TRUE(converter.parseLabels("E, J$^{\\pi}$: free text", 'L', labels, rest));
    EXPECT_EQ(labels, "E,J");
    EXPECT_EQ(rest, "free text");
    EXPECT_TRUE(converter.parseLabels("J$\\pi $, T$_{1/2}$: x", ' ', labels, rest));
    EXPECT_EQ(labels, "J,T");
    EXPECT_FALSE(converter.parseLabels("no head here", 'L', labels, rest));
    EXPECT_FALSE(converter.parseLabels("%B-: branch", ' ', labels, rest));
    EXPECT_TRUE(converter.parseLabels("%B-: branch", 'L', labels, rest));
    EXPECT_EQ(labels, "%B-");
    EXPECT_FALSE(converter.parseLabels("E,J: no blank after the comma", 'L', labels, rest));
    // a head with blanks is text, even when it begins like a decay mode
    EXPECT_FALSE(converter.parseLabels("%IT from 2002Re30. Others: of 22.2 %", 'L', labels, rest));
}

// commentType changes its argument: it strips "Document:" and any blank after it, and returns 'd'.
// Any other text is left unchanged and gives 'c'.
TEST(CommentType, DocumentationPrefixGivesD) {
    std::string a = "Document: see the evaluation";
    std::string b = "Document:tight";
    std::string c = "plain";
    EXPECT_EQ(commentType(a), 'd');
    EXPECT_EQ(a, "see the evaluation");
    EXPECT_EQ(commentType(b), 'd');
    EXPECT_EQ(b, "tight");
    EXPECT_EQ(commentType(c), 'c');
    EXPECT_EQ(c, "plain");
}

// The first card starts with "$Exp.shape " (11 characters), and continuations carry 2 in column 6.
// The text fits in 71 columns. 11+50+1+20=82 is too long, so the text breaks at the blank.
// 11+40+2+30=83 breaks before "|*". The third case breaks before the bare "+" and not the one
// inside "{+2}".
TEST(ShapeComments, BreakAtBlanksThenBeforeBarStarThenBeforePlus) {
    const std::string a50(50, 'a'), b20(20, 'b');
    EXPECT_EQ(shapeCommentCards(" 60NI", 'c', 'B', a50 + " " + b20),
              (std::vector<std::string>{card(" 60NI cB", {{10, "$Exp.shape " + a50}}), card(" 60NI2cB", {{10, b20}})}));

    const std::string a40(40, 'a'), b30(30, 'b');
    EXPECT_EQ(shapeCommentCards(" 60NI", 'c', 'B', a40 + "|*" + b30),
              (std::vector<std::string>{card(" 60NI cB", {{10, "$Exp.shape " + a40}}),
                                        card(" 60NI2cB", {{10, "|*" + b30}})}));

    const std::string head = std::string(30, 'a') + "{+2}" + std::string(10, 'c');
    const std::string tail = "+" + std::string(30, 'd');
    EXPECT_EQ(shapeCommentCards(" 60NI", 'c', 'E', head + tail),
              (std::vector<std::string>{card(" 60NI cE", {{10, "$Exp.shape " + head}}), card(" 60NI2cE", {{10, tail}})}));

    // Seventy a's have no break point, so the first card is cut hard after 60 (11+60=71) and the
    // last 10 go on the continuation. The 'd' type lands in column 7.
    const std::string a70(70, 'a');
    EXPECT_EQ(shapeCommentCards(" 60NI", 'd', 'B', a70),
              (std::vector<std::string>{card(" 60NI dB", {{10, "$Exp.shape " + std::string(60, 'a')}}),
                                        card(" 60NI2dB", {{10, std::string(10, 'a')}})}));

    EXPECT_EQ(shapeCommentCards(" 60NI", 'c', 'B', "short"),
              std::vector<std::string>{card(" 60NI cB", {{10, "$Exp.shape short"}})});
}

// Inside a record's comments array, the object and the number are each skipped with a warning. A
// comments member that is a string rather than an array gives a second "unexpected comment value"
// and no card.
TEST(RecordComments, NonStringElementsAreSkippedWithAWarning) {
    Json document = Json::parse(R"J({"header": {"a": 60, "symbol": "Ni"},
        "levelsTable": {"levels": [{"energy": {"value": 0}, "comments": [{"text": "obj"}, 5, "kept"]},
                                   {"energy": {"value": 1}, "comments": "not an array"}]}})J");
    JsonToEnsdfResult result = render(document);
    const std::vector<std::string> expected{
        card(" 60NI"),
        card(" 60NI  L", {{10, "0"}}),
        card(" 60NI cL", {{20, "kept"}}),
        card(" 60NI  L", {{10, "1"}}),
    };
    EXPECT_EQ(joined(result.cards), joined(expected));
    const std::vector<std::string> warnings{"unexpected comment object", "unexpected comment value",
                                            "unexpected comment value"};
    EXPECT_EQ(result.warnings, warnings);
}

}  // namespace
}  // namespace ensdf
