// Reading of transition result files: helpers, every reason, every optional
// section, and defective files.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "ReadTrans.h"
#include "TestSupport.h"

using namespace ectest;

namespace {

// Reads text as the result file "t.ov" of a transition.
ECTrans ReadText(const std::string& text) {
    static const TempDir dir;  // one folder for the whole suite, removed at exit
    const std::string path = dir.file("t.ov");
    WriteFile(path, text);
    Tools tools;
    ECTrans T;
    T.file = "t.ov";
    T.path = path;
    ReadTrans(&tools, T);
    return T;
}

// Checks a ValUnc for success, value and uncertainty, and also for the exact source text, so a
// reading that gets the numbers right but stores the text in another form still fails.
void ExpectVal(const ValUnc& x, double v, double u, const std::string& s) {
    EXPECT_TRUE(x.ok) << s;
    // The tolerance is 1e-12 times the larger of 1 and the magnitude. For 1075.8 that is about
    // 1.08e-9; for small values such as 0.0004 it stays at an absolute 1e-12.
    EXPECT_NEAR(x.v, v, 1e-12 * std::max(1.0, std::fabs(v))) << s;
    EXPECT_NEAR(x.u, u, 1e-12 * std::max(1.0, std::fabs(u))) << s;
    EXPECT_EQ(x.s, s);
}

// Two tests pass this to Replace on FullTransition(), so both rely on this exact line, spacing
// included, appearing in that text.
const std::string kNuIntensity =
    "Neutrino intensity: 60.0 (5) %   lines: 58.0 (5) %   continuum: 2.0 (1) %";

}  // namespace

// Trim removes leading and trailing blanks but keeps inner ones. Split splits on any run of blanks
// and drops empty pieces, so an all-blank input gives no tokens.
TEST(ReadHelpers, TrimAndSplit) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim(" \t\r\n"), "");
    EXPECT_EQ(Split("  a\tb  c\r"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(Split("   ").empty());
    // Trimming and splitting agree on every blank character.
    for (const std::string blanks : {"\f", "\v", " \f\v\t\r"}) {
        EXPECT_EQ(Trim(blanks + "a b" + blanks), "a b");
        EXPECT_EQ(Trim(blanks), "");
        EXPECT_TRUE(Split(blanks).empty());
    }
}

// The expected results require the whole string to be one number. Leading spaces pass but trailing
// ones do not. A bare sign, a dot or a dangling exponent is rejected. Infinity, NaN, hex and
// "1e999", which overflows a double, are also rejected.
TEST(ReadHelpers, IsNumberAcceptsOnlyOneWholeFiniteNumber) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1", true},      {"-1.5", true},   {"+.5", true},   {"1.", true},     {"1e3", true},
        {"1.E-3", true},  {"  7", true},    {"7 ", false},   {"", false},      {".", false},
        {"e3", false},    {"1e", false},    {"1e+", false},  {"1.2.3", false}, {"12abc", false},
        {"nan", false},   {"inf", false},   {"0x10", false}, {"1e999", false}, {"(3)", false},
        {"-", false},     {"1,5", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(IsNumber(text), expected) << text;
}

// The results show that both ranges are half-open and a start below zero is clamped. FindLine
// matches a substring, so "gamma beta" counts. FindTrim needs the whole trimmed line to be equal,
// so FindTrim(L, 2, 3, ...) cannot reach index 3 and returns -1.
TEST(ReadHelpers, FindLineAndFindTrimStayInTheirRange) {
    const std::vector<std::string> L = {"alpha", "  beta  ", "gamma beta", "beta"};
    EXPECT_EQ(FindLine(L, -5, 100, "beta"), 1);
    EXPECT_EQ(FindLine(L, 2, 100, "beta"), 2);
    EXPECT_EQ(FindLine(L, 0, 1, "beta"), -1);
    EXPECT_EQ(FindTrim(L, 0, 4, "beta"), 1);
    EXPECT_EQ(FindTrim(L, 2, 4, "beta"), 3);
    EXPECT_EQ(FindTrim(L, 2, 3, "beta"), -1);
}

// On success, k moves past the consumed tokens. With a bracketed uncertainty, k lands on the token
// after ")"; with none, it lands just after the value.
TEST(ReadHelpers, TakeValUncReadsValueWithOptionalUncertainty) {
    Tools tools;
    {
        std::vector<std::string> V = {"95.2", "(3)", "keV"};
        std::size_t k = 0;
        ValUnc x;
        ASSERT_TRUE(TakeValUnc(&tools, V, k, x));
        // The bracketed digits count in units of the value's last decimal place: "95.2 (3)" has a
        // last place of 0.1, so u = 3 × 0.1 = 0.3.
        ExpectVal(x, 95.2, 0.3, "95.2 (3)");
        EXPECT_EQ(k, 2u);
    }
    {  // the uncertainty text runs to the token holding ")"
        std::vector<std::string> V = {"1.0", "(per", "electron", "capture)", "x"};
        std::size_t k = 0;
        ValUnc x;
        ASSERT_TRUE(TakeValUnc(&tools, V, k, x));
        // When the bracket holds words rather than digits, the text is kept for display. The
        // per-capture check in ReadTrans relies on this form.
        EXPECT_EQ(x.s, "1.0 (per electron capture)");
        EXPECT_EQ(k, 4u);
    }
    {
        std::vector<std::string> V = {"12.50", "%"};
        std::size_t k = 0;
        ValUnc x;
        ASSERT_TRUE(TakeValUnc(&tools, V, k, x));
        // With no bracket, u is 0, and the stored text keeps the trailing zero of "12.50".
        ExpectVal(x, 12.5, 0, "12.50");
        EXPECT_EQ(k, 1u);
    }
    // Covers a non-numeric value, no tokens, a non-finite uncertainty and an overflowing value.
    // The loop checks that a failed call leaves k, ok and s as they were.
    for (const std::vector<std::string>& V : std::vector<std::vector<std::string>>{
             {"abc", "(3)"}, {}, {"5.0", "(inf)"}, {"1e999"}}) {
        std::size_t k = 0;
        ValUnc x;
        x.s = "untouched";
        EXPECT_FALSE(TakeValUnc(&tools, V, k, x));
        EXPECT_EQ(k, 0u);
        EXPECT_FALSE(x.ok);
        EXPECT_EQ(x.s, "untouched");
    }
}

// The expected results pin the parsing down. A bracketed [Z, A] part after the name is skipped. A
// missing energy or "keV" fused to a bracket gives an empty level. A line without the "Daughter
// nucleus:" label gives nothing.
TEST(ReadHelpers, ParseLevelTakesTheEnergyAfterTheLabel) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Daughter nucleus: Mo-99 [Z=42, A=99] 140.511 keV", "140.511"},
        {"Daughter nucleus: 99Mo 140.511 keV", "140.511"},
        {"Daughter nucleus:   99Mo    0.0   ", "0.0"},
        {"Daughter nucleus: 99Mo", ""},
        {"Daughter nucleus: Mo99 [x]keV", ""},
        {"Daughter nucleus: [99]Mo 140.511 keV", "Mo 140.511"},
        {"Parent nucleus: 99Tc 0.0 keV", ""},
    };
    for (const auto& [line, level] : cases) EXPECT_EQ(ParseLevel(line), level) << line;
}

// Only one carriage return before each line feed is removed, so "two\r\r\n" keeps one "\r". The
// last line needs no line feed. A missing path and a folder both make ReadLines return false.
TEST(ReadHelpers, ReadLinesRemovesOneCarriageReturn) {
    TempDir dir;
    WriteFile(dir.file("a"), "one\r\ntwo\r\r\nthree");
    std::vector<std::string> L;
    ASSERT_TRUE(ReadLines(dir.file("a"), L));
    EXPECT_EQ(L, (std::vector<std::string>{"one", "two\r", "three"}));
    std::vector<std::string> none;
    EXPECT_FALSE(ReadLines(dir.file("missing"), none));
    EXPECT_FALSE(ReadLines(dir.path().string(), none));  // a folder is not a file
}

// Traced through the rows below the header. "0" is kept, and "500 … extra" is kept with its extra
// token ignored. The second "500" and the "400" are dropped and counted, so ndup = 2. "1000 0 0"
// is kept. The "text" row ends the table, so "2000 1 1" is never read.
TEST(ReadHelpers, ReadTableSkipsNonIncreasingRowsAndStopsAtText) {
    const std::vector<std::string> L = {"E(keV) S U",  "0 0 0",     "500 1 0.1 extra",
                                        "500 2 0.2",   "400 3 0.3", "1000 0 0",
                                        "1000 text 0", "2000 1 1"};
    std::vector<double> E, S, U;
    int ndup = 0;
    ReadTable(L, 0, E, S, U, ndup);
    EXPECT_EQ(E, (std::vector<double>{0, 500, 1000}));
    EXPECT_EQ(S, (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(U, (std::vector<double>{0, 0.1, 0}));
    EXPECT_EQ(ndup, 2);
}

// Brackets scale to the last digit throughout. "1216.3 (12)" gives 1.2, and "0.0123 (4)" gives
// 0.0004. Qtrans and level are kept only as text.
TEST(ReadTrans, CompleteFileFillsEveryField) {
    const ECTrans T = ReadText(FullTransition());
    ASSERT_TRUE(T.valid) << T.reason;
    EXPECT_EQ(T.reason, "");
    EXPECT_EQ(T.level, "140.511");
    EXPECT_EQ(T.Qtrans, "1216.3 (12)");
    // With a neutrino section present, Iec takes the neutrino intensity instead of a separate "Iec
    // =" line.
    ExpectVal(T.Iec, 60.0, 0.5, "60.0 (5)");  // the neutrino intensity
    EXPECT_TRUE(T.has_bal);
    ExpectVal(T.Eavail, 1075.8, 1.2, "1075.8 (12)");
    ExpectVal(T.Enu, 1040.2, 1.2, "1040.2 (12)");
    ExpectVal(T.Eg, 0.12, 0.01, "0.12 (1)");
    ExpectVal(T.Erec, 6.3, 0.1, "6.3 (1)");
    ExpectVal(T.Eat, 35.5, 0.3, "35.5 (3)");
    ExpectVal(T.Esh, 0.20, 0.05, "0.20 (5)");
    ExpectVal(T.Esum, 1075.8, 1.2, "1075.8 (12)");

    EXPECT_TRUE(T.has_nu);
    EXPECT_TRUE(T.has_cont);
    EXPECT_FALSE(T.has_sterile);
    EXPECT_TRUE(T.shake);
    EXPECT_EQ(T.stepnu, 10);
    ExpectVal(T.Tmax, 1055.3, 1.2, "1055.3 (12)");
    ExpectVal(T.Tmean, 1040.2, 1.2, "1040.2 (12)");
    ExpectVal(T.Inu, 60.0, 0.5, "60.0 (5)");
    ExpectVal(T.Ilines, 58.0, 0.5, "58.0 (5)");
    ExpectVal(T.Icont, 2.0, 0.1, "2.0 (1)");
    ASSERT_EQ(T.Vlines.size(), 2u);
    EXPECT_EQ(T.Vlines[0].shell, "K");
    EXPECT_EQ(T.Vlines[0].channel, "");
    EXPECT_DOUBLE_EQ(T.Vlines[0].E, 1020.3);
    EXPECT_EQ(T.Vlines[0].sE, "1020.3 (12)");
    EXPECT_DOUBLE_EQ(T.Vlines[0].I, 50.0);
    EXPECT_EQ(T.Vlines[0].sI, "50.0 (4)");
    // Each line copies the transition's level and file name, so lines from several files can be
    // merged and still traced back.
    EXPECT_EQ(T.Vlines[0].level, "140.511");
    EXPECT_EQ(T.Vlines[0].file, "t.ov");
    EXPECT_EQ(T.Vlines[1].shell, "L1");
    EXPECT_EQ(T.Vlines[1].sI, "8.0 (2)");
    EXPECT_EQ(T.VEc, (std::vector<double>{0, 500, 1000}));
    EXPECT_EQ(T.VSc, (std::vector<double>{0, 1.0e-5, 0}));
    EXPECT_EQ(T.VUc, (std::vector<double>{0, 2.0e-7, 0}));
    EXPECT_EQ(T.ndup_c, 0);

    EXPECT_TRUE(T.has_ib);
    EXPECT_EQ(T.stepib, 20);
    ExpectVal(T.kmax, 800.0, 1.2, "800.0 (12)");
    ExpectVal(T.kmean, 340.1, 0.5, "340.1 (5)");
    ExpectVal(T.Iph, 0.0123, 0.0004, "0.0123 (4)");
    EXPECT_EQ(T.VEk, (std::vector<double>{0, 400, 800}));
    EXPECT_EQ(T.VSk, (std::vector<double>{0, 2.0e-7, 0}));
}

// The file with "\r\n" line ends must give the same text fields, tables and step as the file with
// plain "\n". This also checks that no "\r" ends up inside a quoted string.
TEST(ReadTrans, CrlfLineEndsReadAsLineFeeds) {
    const ECTrans a = ReadText(FullTransition());
    const ECTrans b = ReadText(ToCrlf(FullTransition()));
    ASSERT_TRUE(b.valid) << b.reason;
    EXPECT_EQ(b.level, a.level);
    EXPECT_EQ(b.Qtrans, a.Qtrans);
    EXPECT_EQ(b.Esum.s, a.Esum.s);
    EXPECT_EQ(b.Icont.s, a.Icont.s);
    ASSERT_EQ(b.Vlines.size(), a.Vlines.size());
    EXPECT_EQ(b.Vlines[1].sI, a.Vlines[1].sI);
    EXPECT_EQ(b.VEc, a.VEc);
    EXPECT_EQ(b.VUk, a.VUk);
    EXPECT_EQ(b.stepib, a.stepib);
}

// Each case breaks one thing in an otherwise complete file. The expected reason shows which check
// fires first, and "the earlier check wins" removes two items to confirm that order.
TEST(ReadTrans, EveryReasonInTheOrderOfTheChecks) {
    const std::string full = FullTransition();
    const std::string perCapture =
        "spectra normalized per electron capture, absolute intensity unknown";
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    // The quoted rest of a line is cut to 40 characters and followed by "...". After "Neutrino
    // intensity:", "n/a %   lines: 58.0 (5) %   continuum: 2" is exactly 40 characters.
    const std::vector<Case> cases = {
        {"no maximum neutrino energy",
         Replace(full, "Maximum neutrino kinetic energy: 1055.3 (12) keV\n", ""),
         "anchor 'Maximum neutrino kinetic energy:' not found"},
        {"no mean neutrino energy", Replace(full, "Mean neutrino kinetic energy: 1040.2", "Mean: 1"),
         "anchor 'Mean neutrino kinetic energy:' not found"},
        {"unreadable neutrino intensity",
         Replace(full, "Neutrino intensity: 60.0 (5) %", "Neutrino intensity: n/a %"),
         "no finite value after 'Neutrino intensity:' (n/a %   lines: 58.0 (5) %   continuum: 2...)"},
        {"neutrino intensity per capture",
         Replace(full, kNuIntensity,
                 "Neutrino intensity: 1.0 (per electron capture)   lines: 0.97 (1)   continuum: "
                 "0.03 (1)"),
         perCapture},
        {"no lines part", Replace(full, "   lines: 58.0 (5) %", ""), "anchor 'lines:' not found"},
        {"no lines table", Replace(full, "Neutrino lines (non-radiative capture)\n", ""),
         "anchor 'Neutrino lines (non-radiative capture)' not found"},
        {"lines table without Subshell column", Replace(full, "   Subshell   Ekin", "   Shell   Ekin"),
         "anchor 'Neutrino lines (non-radiative capture)' not found"},
        {"lines anchor is the last line of the section",
         HeadSection() +
             "Neutrino spectrum\n"
             "Maximum neutrino kinetic energy: 1055.3 (12) keV\n"
             "Mean neutrino kinetic energy: 1040.2 (12) keV\n"
             "Neutrino intensity: 60.0 (5) %   lines: 58.0 (5) %\n"
             "Neutrino lines (non-radiative capture)\n" +
             IBSection(),
         "anchor 'Neutrino lines (non-radiative capture)' not found"},
        {"unreadable line", Replace(full, "   L1         1052.6 (12)   8.0 (2)", "   L1   1052.6 (12)   strong"),
         "unreadable neutrino line 'L1   1052.6 (12)   strong'"},
        {"line without intensity", Replace(full, "   L1         1052.6 (12)   8.0 (2)", "   L1   1052.6 (12)"),
         "unreadable neutrino line 'L1   1052.6 (12)'"},
        {"continuum table of two rows",
         HeadSection() + NeutrinoSection("   0 0 0\n   500 1 0\n") + IBSection(),
         "neutrino continuum table too short (2 row(s) of numbers, at least 3 needed)"},
        {"no continuum anchor", Replace(full, "Continuum (radiative capture)\n", ""),
         "neutrino continuum table not found"},
        // The IB table beyond the section end must not stand in for it.
        {"no continuum table header", Replace(full, "   E(keV)   dN/dE   unc.\n   0   0   0\n   500", "   0   0   0\n   500"),
         "neutrino continuum table not found"},
        {"continuum rows not increasing",
         HeadSection() + NeutrinoSection("   0 0 0\n   500 1 0\n   500 2 0\n   400 1 0\n") + IBSection(),
         "neutrino continuum table: energies do not increase (2 of 4 rows out of order)"},
        {"non-numeric continuum value",
         HeadSection() + NeutrinoSection("   0 0 0\n   500 abc 0\n   1000 0 0\n") + IBSection(),
         "neutrino continuum table too short (1 row(s) of numbers, at least 3 needed)"},
        {"no maximum photon energy", Replace(full, "Maximum photon energy: 800.0 (12) keV\n", ""),
         "anchor 'Maximum photon energy:' not found"},
        {"no mean photon energy", Replace(full, "Mean photon energy: 340.1 (5) keV\n", ""),
         "anchor 'Mean photon energy:' not found"},
        {"no photon intensity", Replace(full, "Photon intensity: 0.0123 (4) %\n", ""),
         "anchor 'Photon intensity:' not found"},
        {"photon intensity per capture",
         Replace(full, "Photon intensity: 0.0123 (4) %", "Photon intensity: 0.000205 (7) (per electron capture)"),
         perCapture},
        {"IB table of two rows", HeadSection() + NeutrinoSection() + IBSection("   0 0 0\n   400 1 0\n"),
         "IB photon spectrum table too short (2 row(s) of numbers, at least 3 needed)"},
        {"no IB table header", Replace(full, "\n   E(keV)   dN/dE   unc.\n   0   0   0\n   400", "\n   0   0   0\n   400"),
         "IB photon spectrum table not found"},
        {"no capture intensity at all", HeadSection() + BalanceSection(),
         "absolute electron capture intensity not found"},
        {"capture intensity zero", HeadSection() + "Iec = 0 (1)\n",
         "absolute electron capture intensity not found"},
        {"capture intensity negative", HeadSection() + "Iec = -3.0 (1)\n",
         "absolute electron capture intensity not found"},
        {"only the first Iec line counts", HeadSection() + "Iec = unknown\nIec = 5.0 (1)\n",
         "absolute electron capture intensity not found"},
        {"Iec needs the equals sign", HeadSection() + "Iec 5.0 (1)\n",
         "absolute electron capture intensity not found"},
        {"the earlier check wins",
         Replace(Replace(full, "   lines: 58.0 (5) %", ""), "Photon intensity: 0.0123 (4) %\n", ""),
         "anchor 'lines:' not found"},
        {"empty file", "", "absolute electron capture intensity not found"},
    };
    // Every case must fail with exactly its listed reason; the case name is printed to tell
    // failures apart.
    for (const Case& c : cases) {
        const ECTrans T = ReadText(c.text);
        EXPECT_FALSE(T.valid) << c.name;
        EXPECT_EQ(T.reason, c.reason) << c.name;
    }
}

// A path under a folder that does not exist must give the "file not found" reason, not an empty or
// a parse reason.
TEST(ReadTrans, MissingFileIsNotFound) {
    Tools tools;
    ECTrans T;
    T.file = "absent.ov";
    T.path = "/nonexistent-folder/absent.ov";
    ReadTrans(&tools, T);
    EXPECT_FALSE(T.valid);
    EXPECT_EQ(T.reason, "file not found");
}

// The scenarios cover a file with no spectra, a neutrino section only, an IB section only, a
// missing continuum, a channel column, an empty lines table, partial or missing balance items, a
// missing step, no header lines, and duplicate continuum energies. Each must still read as valid.
TEST(ReadTrans, OptionalSectionsAndForms) {
    {  // capture intensity from its own line, no spectra
        const ECTrans T = ReadText(HeadSection() + "Iec = 12.5 (3)\n");
        ASSERT_TRUE(T.valid) << T.reason;
        ExpectVal(T.Iec, 12.5, 0.3, "12.5 (3)");
        EXPECT_FALSE(T.has_nu);
        EXPECT_FALSE(T.has_ib);
        EXPECT_FALSE(T.has_bal);
    }
    {  // the neutrino intensity replaces a separate Iec line
        const ECTrans T = ReadText(HeadSection() + "Iec = 12.5 (3)\n" + NeutrinoSection());
        ASSERT_TRUE(T.valid) << T.reason;
        ExpectVal(T.Iec, 60.0, 0.5, "60.0 (5)");
        EXPECT_FALSE(T.has_ib);
    }
    {  // IB only
        const ECTrans T = ReadText(HeadSection() + "Iec = 3.2 (1)\n\n" + IBSection());
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_TRUE(T.has_ib);
        EXPECT_FALSE(T.has_nu);
        ExpectVal(T.Iec, 3.2, 0.1, "3.2 (1)");
    }
    {  // no continuum part: no continuum table needed
        std::string text = Replace(FullTransition(), kNuIntensity,
                                   "Neutrino intensity: 60.0 (5) %   lines: 60.0 (5) %");
        // Once the intensity line has no "continuum:" part, the whole continuum block is removed
        // and the file must still be valid, with has_cont false and no continuum data.
        text = Replace(text, "Continuum (radiative capture)\n   E(keV)   dN/dE   unc.\n   0   0   0\n   500   1.0e-5   2.0e-7\n   1000   0   0\n", "");
        const ECTrans T = ReadText(text);
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_FALSE(T.has_cont);
        EXPECT_FALSE(T.Icont.ok);
        EXPECT_TRUE(T.VEc.empty());
    }
    {  // channel column
        // An added "Channel" column shifts the energy and intensity one token right. A "sterile"
        // channel row sets has_sterile.
        std::string text = Replace(FullTransition(),
                                   "   Subshell   Ekin(keV)     Intensity(%)\n"
                                   "   K          1020.3 (12)   50.0 (4)\n"
                                   "   L1         1052.6 (12)   8.0 (2)\n",
                                   "   Subshell   Channel   Ekin(keV)     Intensity(%)\n"
                                   "   K   regular   1020.3 (12)   50.0 (4)\n"
                                   "   K   sterile   1019.8 (12)   0.5 (1)\n");
        const ECTrans T = ReadText(text);
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_TRUE(T.has_sterile);
        ASSERT_EQ(T.Vlines.size(), 2u);
        EXPECT_EQ(T.Vlines[1].shell, "K");
        EXPECT_EQ(T.Vlines[1].channel, "sterile");
        EXPECT_EQ(T.Vlines[1].sE, "1019.8 (12)");
        EXPECT_EQ(T.Vlines[1].sI, "0.5 (1)");
    }
    {  // a blank first row: no lines
        // An empty row right after the lines header ends that table at once, giving no lines
        // without an error.
        const ECTrans T = ReadText(Replace(FullTransition(), "Intensity(%)\n   K", "Intensity(%)\n\n   K"));
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_TRUE(T.Vlines.empty());
    }
    {  // balance without the optional items
        std::string text = Replace(FullTransition(), "Average IB photon energy:  0.12 (1) keV\n", "");
        text = Replace(text, "   including shaking:      0.20 (5) keV\n", "");
        const ECTrans T = ReadText(text);
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_TRUE(T.has_bal);
        EXPECT_FALSE(T.Eg.ok);
        EXPECT_FALSE(T.Esh.ok);
    }
    {  // a missing required balance item: no balance, still valid
        // Erec is required for the balance: without it has_bal is false and Erec stays unset, but
        // the transition is still valid.
        const ECTrans T = ReadText(Replace(FullTransition(), "Average recoil energy:     6.3 (1) eV\n", ""));
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_FALSE(T.has_bal);
        EXPECT_FALSE(T.Erec.ok);
    }
    {  // items of the detailed balance are not taken
        std::string text = Replace(FullTransition(), "   including shaking:      0.20 (5) keV\n", "");
        // An "including shaking" item placed under a "Detailed balance" heading must not be read
        // as Esh.
        text = Replace(text, "Neutrino spectrum\n",
                       "Detailed balance\n   including shaking:      0.50 (5) keV\n\nNeutrino spectrum\n");
        const ECTrans T = ReadText(text);
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_FALSE(T.Esh.ok);
    }
    {  // the neutrino section ends at the IB anchor
        // With the neutrino step line removed, stepnu stays 0 while the IB section keeps its own
        // step of 20. The IB section's step line is never taken for the neutrino one.
        const ECTrans T = ReadText(Replace(FullTransition(), "Energy step: 10 keV\n", ""));
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_EQ(T.stepnu, 0);
        EXPECT_EQ(T.stepib, 20);
    }
    {  // no header lines: level and transition energy stay empty
        const ECTrans T = ReadText("Iec = 1.0 (1)\n");
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_EQ(T.level, "");
        EXPECT_EQ(T.Qtrans, "");
    }
    {  // duplicates in the continuum are counted, not fatal
        // The second 500 row is dropped and counted, yet three increasing rows remain. Compare the
        // reasons case, where two of four rows out of order made the table fail.
        const ECTrans T = ReadText(HeadSection() +
                                   NeutrinoSection("   0 0 0\n   500 1 0\n   500 2 0\n   1000 0 0\n") +
                                   IBSection());
        ASSERT_TRUE(T.valid) << T.reason;
        EXPECT_EQ(T.ndup_c, 1);
        EXPECT_EQ(T.VEc, (std::vector<double>{0, 500, 1000}));
    }
}

// Every failure must carry a known reason. Quoted reasons are matched by their fixed start, since
// what follows depends on the input.
TEST(ReadTrans, DefectiveFilesGiveAReasonNeverACrash) {
    const std::set<std::string> reasons = {
        "anchor 'Maximum neutrino kinetic energy:' not found",
        "anchor 'Mean neutrino kinetic energy:' not found",
        "anchor 'Neutrino intensity:' not found",
        "anchor 'lines:' not found",
        "anchor 'Neutrino lines (non-radiative capture)' not found",
        "neutrino continuum table not found",
        "anchor 'Maximum photon energy:' not found",
        "anchor 'Mean photon energy:' not found",
        "anchor 'Photon intensity:' not found",
        "IB photon spectrum table not found",
        "absolute electron capture intensity not found",
    };
    // Reasons that quote what they found.
    const std::string quoting[] = {"unreadable neutrino line '", "no finite value after '",
                                   "neutrino continuum table too short (", "neutrino continuum table: energies do not increase (",
                                   "IB photon spectrum table too short (", "IB photon spectrum table: energies do not increase ("};
    auto known = [&](const std::string& reason) {
        if (reasons.count(reason)) return true;
        for (const std::string& start : quoting)
            if (reason.rfind(start, 0) == 0) return true;
        return false;
    };
    const std::string full = FullTransition();
    // Cutting FullTransition every 11 characters ends the text inside anchors, numbers and table
    // rows. A length of 0 is the empty file.
    for (std::size_t len = 0; len < full.size(); len += 11) {
        const ECTrans T = ReadText(full.substr(0, len));
        if (T.valid) continue;  // cut inside the last IB row
        EXPECT_TRUE(known(T.reason)) << "cut at " << len << ": " << T.reason;
    }

    // The fixed seed makes the 20,000 random bytes the same on every run, so any failure can be
    // reproduced.
    std::mt19937 gen(12345);
    std::string binary;
    for (int i = 0; i < 20000; ++i) binary += static_cast<char>(gen() & 0xff);
    // Raw bytes, all NUL characters, and a valid file with junk after it or before it. These
    // inputs need not be valid, but any failure must state a reason.
    for (const std::string& text : {binary, std::string(5000, '\0'), FullTransition() + binary,
                                    binary + FullTransition()}) {
        const ECTrans T = ReadText(text);
        if (!T.valid) {
            EXPECT_FALSE(T.reason.empty());
        }
    }
}

TEST(ReadTrans, HugeLinesAndNumbers) {
    // One row of 100,000 'x' characters tests how a very long unreadable line is reported.
    const std::string longRow = "   L1   " + std::string(100000, 'x');
    {
        const ECTrans T =
            ReadText(Replace(FullTransition(), "   L1         1052.6 (12)   8.0 (2)", longRow));
        EXPECT_FALSE(T.valid);
        // Unlike the 40-character quote after an anchor, this reason quotes the whole trimmed row,
        // so all 100,000 characters appear in it.
        EXPECT_EQ(T.reason, "unreadable neutrino line '" + Trim(longRow) + "'");
    }
    {  // a number too large for a double is no number
        const ECTrans T = ReadText(Replace(FullTransition(), "Neutrino intensity: 60.0", "Neutrino intensity: 1e999"));
        // IsNumber rejects "1e999" as not finite, so this hits the no-finite-value reason. The
        // quote again stops after 40 characters: "1e999 (5) %   lines: 58.0 (5) %   contin".
        EXPECT_EQ(T.reason, "no finite value after 'Neutrino intensity:' (1e999 (5) %   lines: 58.0 (5) %   contin...)");
    }
    {  // a step of 50,000 digits overflows: no step
        const ECTrans T = ReadText(Replace(FullTransition(), "Energy step: 10 keV",
                                           "Energy step: " + std::string(50000, '9') + " keV"));
        ASSERT_TRUE(T.valid) << T.reason;
        // A step that does not fit its integer leaves stepnu at 0 and does not make the file
        // invalid.
        EXPECT_EQ(T.stepnu, 0);
    }
    {  // a huge value in a table row is kept (finite), a long text line elsewhere ignored
        // A 200,000-character line before the header is passed over; the header and the Iec line
        // after it are still found.
        const ECTrans T = ReadText(std::string(200000, 'z') + "\n" + HeadSection() + "Iec = 2.0 (1)\n");
        ASSERT_TRUE(T.valid) << T.reason;
        ExpectVal(T.Iec, 2.0, 0.1, "2.0 (1)");
    }
}
