/*
 * Exercises the two markup conversions: ENSDF to LaTeX with its problem list, LaTeX to ENSDF in
 * text and in math mode, round trips of ENSDF texts, and long runs of braces, bars or dollars that
 * must still convert quickly. Each case table pairs an input with its expected output and the
 * exact problems the conversion should append. Every text-mode case is also run without a problem
 * list, to show that the output does not depend on having one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "markup/Markup.h"

namespace ensdf {
namespace {

// An empty problems vector means that the conversion must append nothing.
struct Case {
    std::string in;
    std::string out;
    std::vector<std::string> problems;
};

// Malformed markup is copied through unchanged and unreported: an unclosed {I, a brace without +,
// - or I, a trailing | or {, and a bar before a blank. Only a bar before an unmapped character is
// reported, and it is kept as well; in "||a" the first bar is the unknown one.
TEST(EnsdfToLatex, Conversions) {
    const std::vector<Case> cases = {
        {"", "", {}},
        {"plain text, 50%", "plain text, 50%", {}},
        {"{+3}He", "$^{3}$He", {}},
        {"|a decay", "$\\alpha $ decay", {}},
        {"|a{+2}", "$\\alpha ^{2}$", {}},
        {"|g|g coin", "$\\gamma \\gamma $ coin", {}},
        {"I|g(|}) x", "I$\\gamma $($\\rightarrow $) x", {}},
        {"|{|.|@|%|~|=|?|>|<|-|+|*", "$\\leftarrow \\cdot \\infty \\propto \\sim \\neq \\approx \\geq \\leq \\mp \\pm \\times $", {}},
        {"E{-0}", "E$_{0}$", {}},
        {"{+137}Cs{-g.s.}", "$^{137}$Cs$_{g.s.}$", {}},
        {"{+{+2}x}", "$^{^{2}x}$", {}},
        {"{+|a|j}", "$^{\\alpha |j}$", {}},
        {"{+|}", "$^{|}$", {}},
        {"{Ixyz}", "\\textit{xyz}", {}},
        {"{I|a} and {I5}", "\\textit{$\\alpha $} and \\textit{5}", {}},
        {"{Ixy", "{Ixy", {}},
        {"{x}", "{x}", {}},
        {"{}", "{}", {}},
        {"a {", "a {", {}},
        {"a |", "a |", {}},
        {"|j", "|j", {"unknown ENSDF special character |j"}},
        {"| x", "| x", {}},
        {"||a", "|$\\alpha $", {"unknown ENSDF special character ||"}},
        {"a\\b", "a\\\\b", {}},
        {"E$x", "E\\$x", {}},
        {"{I|j}", "\\textit{|j}", {"unknown ENSDF special character |j"}},
        {"\xce\xb1", "\xce\xb1", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(ensdfToLatex(c.in, &problems), c.out) << c.in;
        EXPECT_EQ(problems, c.problems) << c.in;
        EXPECT_EQ(ensdfToLatex(c.in), c.out) << c.in;
    }
}

// chars and commands are parallel lists, with the i-th bar character standing for the i-th LaTeX
// command; the size check keeps the two lists in step.
TEST(EnsdfToLatex, EveryBarCharacter) {
    const std::string chars = "abgdezhqiklmnxprstufcywGDQLXPSUFYW*+-<>?=~%@}{.";
    ASSERT_EQ(chars.size(), 47u);
    const std::vector<std::string> commands = {
        "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu",
        "nu", "xi", "pi", "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega", "Gamma", "Delta",
        "Theta", "Lambda", "Xi", "Pi", "Sigma", "Upsilon", "Phi", "Psi", "Omega", "times", "pm", "mp", "leq",
        "geq", "approx", "neq", "sim", "propto", "infty", "rightarrow", "leftarrow", "cdot"};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const std::string ensdf = std::string("|") + chars[i];
        EXPECT_EQ(ensdfToLatex(ensdf), "$\\" + commands[i] + " $") << ensdf;
        // In text mode a command eats one following blank, so "\alpha x" gives |ax; inside $...$
        // no blank is needed to end the command.
        EXPECT_EQ(latexToEnsdf("\\" + commands[i] + " x"), ensdf + "x") << commands[i];
        EXPECT_EQ(latexToEnsdf("$\\" + commands[i] + "$"), ensdf) << commands[i];
    }
    // letters without a Greek letter of their own
    for (char c : std::string("jovABCEHIKMNORTVZ")) {
        std::vector<std::string> problems;
        EXPECT_EQ(ensdfToLatex(std::string("|") + c, &problems), std::string("|") + c);
        EXPECT_EQ(problems.size(), 1u) << c;
    }
}

// A command swallows one following blank, so "\alpha decay" loses its space while two blanks keep
// one. Font commands other than italic drop their wrapper, an unmatched $ runs math mode to the
// end of the text, unknown commands are copied and reported, and non-ASCII text is kept as is and
// reported, as the last cases list.
TEST(LatexToEnsdf, TextMode) {
    const std::vector<Case> cases = {
        {"", "", {}},
        {"$^{3}$He", "{+3}He", {}},
        {"$\\alpha $ decay", "|a decay", {}},
        {"\\emph{xyz}", "{Ixyz}", {}},
        {"\\textit{xyz}", "{Ixyz}", {}},
        {"\\textit{a $\\beta$}", "{Ia |b}", {}},
        {"\\textbf{xyz}", "xyz", {}},
        {"\\textrm{x}\\text{y}", "xy", {}},
        {"\\textit xyz", " xyz", {}},
        {"\\textbf", "", {}},
        {"a\\\\b", "a\\b", {}},
        {"\\alpha decay", "|adecay", {}},
        {"\\alpha  decay", "|a decay", {}},
        {"\\to\\le\\ge\\ne\\circ", "|}|<|>|=|@", {}},
        {"\\varepsilon\\vartheta\\varphi", "|e|q|f", {}},
        {"50\\%", "50%", {}},
        {"\\#\\$\\&\\_\\{\\}", "#$&_{}", {}},
        {"a\\ b", "a b", {}},
        {"a\\,b", "a\\,b", {}},
        {"\\foo bar", "\\foo bar", {"unknown LaTeX command in text: \\foo"}},
        {"end\\", "end\\", {"unknown LaTeX command in text: \\"}},
        {"{a}^b_c~", "{a}^b_c~", {}},
        {"$x", "x", {}},
        {"a $1 + 2", "a 1+2", {}},
        {"$a\\$b$c", "a$bc", {}},
        {"caf\xc3\xa9", "caf\xc3\xa9", {"non-ASCII character kept as is: \xc3\xa9"}},
        {"\xe2\x86\x92!", "\xe2\x86\x92!", {"non-ASCII character kept as is: \xe2\x86\x92"}},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", {"non-ASCII character kept as is: \xf0\x9f\x98\x80"}},
        {"x\xe2\x86", "x\xe2\x86", {"non-ASCII character kept as is: \xe2\x86"}},
        {"\x80\x81", "\x80\x81", {"non-ASCII character kept as is: \x80", "non-ASCII character kept as is: \x81"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(latexToEnsdf(c.in, &problems), c.out) << c.in;
        EXPECT_EQ(problems, c.problems) << c.in;
        EXPECT_EQ(latexToEnsdf(c.in), c.out) << c.in;
    }
}

TEST(LatexToEnsdf, MathMode) {
    const std::vector<Case> cases = {
        {"$a b$", "ab", {}},
        {"$\\, \\ \\\\x$", "x", {}},
        {"$^\\circ$", "{+|@}", {}},
        {"$_2$", "{-2}", {}},
        {"$^ {12}C$", "{+12}C", {}},
        {"$x^$", "x{+}", {}},
        {"$\\mathrm{keV}$", "keV", {}},
        {"$\\mathrm {k e V}$", "keV", {}},
        {"$\\text{a}\\textrm{b}\\mathit{c}$", "abc", {}},
        {"$\\mathrm x$", "x", {}},
        {"$\\alpha\\beta$", "|a|b", {}},
        {"$10^{-3}$", "10{+-3}", {}},
        {"$^{\\alpha}$", "{+|a}", {}},
        {"${ab}$", "ab", {}},
        {"$\\{\\}\\%\\#\\&\\_\\$$", "{}%#&_$", {}},
        {"$\\foo$", "\\foo", {"unknown LaTeX command in math mode: \\foo"}},
        {"$x\\$", "x$", {}},
        {"$\\", "\\", {"unknown LaTeX command in math mode: \\"}},
        {"$\\mathrm{a\\}b}$", "a}b", {}},
        {"$\\mathrm{ab$", "ab", {}},
        {"$\\le 3$", "|<3", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(latexToEnsdf(c.in, &problems), c.out) << c.in;
        EXPECT_EQ(problems, c.problems) << c.in;
    }
}

// Each text must come back unchanged after ensdfToLatex and then latexToEnsdf, including literal
// backslashes, dollar signs, percent signs, an unknown |j and unclosed groups.
TEST(Markup, RoundTripOfEnsdfTexts) {
    const std::vector<std::string> texts = {
        "|a(K)exp(127.5 keV E3 in {+134}Cs)/|a(K)exp=30.01 {I15}",
        "I(|g+ce) from |b{+-} branch, |DJ=2(no)",
        "a\\b with $ signs $ and 50%",
        "E(level)|>1000, {+60}Co{-g.s.} |} {+60}Ni",
        "{I{+3}He} and |j",
        "unclosed {+2 and {I3",
    };
    for (const auto& t : texts) EXPECT_EQ(latexToEnsdf(ensdfToLatex(t)), t) << t;
    // blanks and backslashes inside a raised or lowered group are the text's (a group cut across
    // two cards is joined with a blank: 4.2|*10{+ \-7})
    for (const std::string t : {"{+3 4}", "{-1/2+ or 3/2+}", "4.2|*10{+ \\-7} {I13}", "I{-K x ray}"})
        EXPECT_EQ(latexToEnsdf(ensdfToLatex(t)), t) << t;
}

}  // namespace
}  // namespace ensdf

namespace ensdf {
namespace {

// Each case pairs a huge run of one markup character with the output that shows how it passed:
// unmatched braces and bars stay literal, 2000 nested raised groups survive a round trip, and a
// run of dollars only toggles math mode with nothing inside, giving empty text.
TEST(Markup, LongTextsOfBracesStayFast) {
    // would take many seconds if every "{" rescanned the rest of the text
    const std::string opens(200000, '{');
    EXPECT_EQ(ensdfToLatex(opens), opens);
    const std::string bars(100000, '|');
    EXPECT_EQ(ensdfToLatex(bars), bars);
    std::string nested;
    for (int i = 0; i < 2000; ++i) nested += "{+";
    nested += "x" + std::string(2000, '}');
    EXPECT_EQ(latexToEnsdf(ensdfToLatex(nested)), nested);
    EXPECT_EQ(latexToEnsdf(std::string(200000, '$')), "");
    EXPECT_EQ(latexToEnsdf(std::string(100000, '{')), std::string(100000, '{'));
}

}  // namespace
}  // namespace ensdf
