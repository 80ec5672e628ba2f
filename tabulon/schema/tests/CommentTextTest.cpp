/*
 * Checks four text helpers of the comment mapping against fixed cases: splitting at separators
 * outside brackets, the prefixed text made from a comment, the label built from a field list, and
 * flag stripping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/Markup.h"
#include "schema/Schema.h"

namespace ensdf {
namespace {

// Separators inside round or square brackets never split and blanks around pieces are kept. Empty
// text gives no pieces, and a trailing separator gives an empty last piece, so "," yields two
// empty pieces.
TEST(SplitTop, Pieces) {
    struct Case {
        const char* text;
        char sep;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"A,B(C,D),E", ',', {"A", "B(C,D)", "E"}},
        {"A,", ',', {"A", ""}},
        {"[X,Y]", ',', {"[X,Y]"}},
        {"", ',', {}},
        {",", ',', {"", ""}},
        {" A , B ", ',', {" A ", " B "}},
        {"A$B[$]$C", '$', {"A", "B[$]", "C"}},
        {"(A,[B,C]),D", ',', {"(A,[B,C])", "D"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitTop(c.text, c.sep), c.pieces) << c.text;
}

// Kinds D and d put "Document: " before the label, and a non-empty label gets ": ". Kind C with an
// empty label adds nothing. A known special character such as |a adds no problem, and problems are
// appended, so "earlier" stays first.
TEST(CommentToJsonText, PrefixesAndProblems) {
    struct Case {
        char kind;
        const char* label;
        const char* prefix;
    };
    const std::vector<Case> cases = {
        {'D', "E", "Document: E: "}, {'d', "", "Document: "}, {'C', "", ""},
        {'c', "E,RI", "E,RI: "},     {'T', "J$^{\\pi }$", "J$^{\\pi }$: "},
    };
    for (const Case& c : cases) {
        EnsdfComment comment;
        comment.kind = c.kind;
        comment.text = "TEXT WITH |a";
        std::vector<std::string> problems{"earlier"};
        EXPECT_EQ(commentToJsonText(comment, c.label, problems), c.prefix + ensdfToLatex("TEXT WITH |a"));
        EXPECT_EQ(problems, std::vector<std::string>{"earlier"});
    }
    EnsdfComment bad;
    bad.text = "A |j B";
    std::vector<std::string> problems{"earlier"};
    commentToJsonText(bad, "", problems);
    EXPECT_EQ(problems, (std::vector<std::string>{"earlier", "unknown ENSDF special character |j"}));
}

// Pieces are joined with ", " and J and T become their LaTeX labels. Empty pieces and flagged
// names such as E(A) pass through unchanged.
TEST(FieldsLabel, Names) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"E,J,T", "E, J$^{\\pi }$, T$_{1/2}$"},
        {"RI", "RI"},
        {"J", "J$^{\\pi }$"},
        {"", ""},
        {"E,,T", "E, , T$_{1/2}$"},
        {"E(A),T", "E(A), T$_{1/2}$"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(fieldsLabel(in), out) << in;
}

// Parenthesised parts are removed, nested ones as a whole; the unbalanced cases pin what is
// returned for stray parentheses.
TEST(StripFlags, Texts) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"E(A)", "E"}, {"RI(1)(B)", "RI"}, {"", ""}, {"E((A)B)C", "EC"}, {"A)B(C)D", "AC"}, {"A)B(C", "AC"},
        {"E,RI(X)", "E,RI"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(stripFlags(in), out) << in;
}

}  // namespace
}  // namespace ensdf
