// Tables, warning lines and the layouts of the total and constant-step files.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "TestSupport.h"
#include "TotalWriter.h"

using ectest::Lines;

namespace {

// Builds a ValUnc marked ok. Where s is "x" the expected output shows a freshly rounded number, so
// those lines are formatted from v and u.
ValUnc VU(double v, double u, const std::string& s) {
    ValUnc x;
    x.v = v;
    x.u = u;
    x.ok = true;
    x.s = s;
    return x;
}

// The version line and citation text that the expected header lines repeat.
const VersionInfo kVersion{"Version: 9.9 (test)", "a test reference"};

// Header lines shared by both files.
std::vector<std::string> HeadLines() {
    // The ten header lines expected at the top of both files, between two 93-dash rules.
    return {std::string(93, '-'), "", "Orvane", "Version: 9.9 (test)",
            "Author: the ecsum maintainers", "Affiliation: the Orvane project",
            "Please cite: a test reference", "", std::string(93, '-'), ""};
}

// A transition whose values make every mean and sum of a one-transition
// block equal to its own value.
ECTrans OneTransition(bool nu, bool cont, bool ib, bool bal) {
    // The flags choose the parts to fill: nu the neutrino lines, cont a continuum (only together
    // with nu), ib the IB photons, bal the energy balance.
    ECTrans t;
    t.file = "t1.ov";
    t.level = "140.511";
    t.Qtrans = "1216.3 (12)";
    t.valid = true;
    t.Iec = VU(12.3, 0.2, "12.3 (2)");
    if (bal) {
        t.has_bal = true;
        t.Eavail = VU(123.456, 0.023, "x");
        t.Enu = VU(12.3, 0.2, "x");
        t.Eg = VU(0.035, 0.12, "x");
        t.Erec = VU(123.456, 0.06, "x");
        t.Eat = VU(12345.6, 2.3, "x");
        t.Esh = VU(0.0123, 0.5, "x");
        t.Esum = VU(12.3, 0.2, "x");
    }
    if (nu) {
        t.has_nu = true;
        t.Inu = t.Iec;
        t.Tmax = VU(1055.3, 1.2, "1055.3 (12)");
        t.Tmean = VU(123.456, 0.023, "x");
        t.Ilines = VU(123.456, 0.06, "123.46 (6)");
        NuLine l;
        l.E = 1020.3;
        l.sE = "1020.3 (12)";
        l.I = 50;
        l.sI = "50.0 (4)";
        l.shell = "K";
        l.level = "140.511";
        t.Vlines = {l};
        if (cont) {
            t.has_cont = true;
            t.Icont = VU(0.035, 0.12, "0.04 (12)");
            // A three-point grid at 0, 500 and 1000 keV with area only at the middle point. The IB
            // grid below ends at 800 keV.
            t.VEc = {0, 500, 1000};
            t.VSc = {0, 1e-6, 0};
            t.VUc = {0, 1e-8, 0};
        }
    }
    if (ib) {
        t.has_ib = true;
        t.kmax = VU(800, 1, "800 (1)");
        t.kmean = VU(12.3, 0.2, "x");
        t.Iph = VU(123.456, 0.06, "123.46 (6)");
        t.VEk = {0, 400, 800};
        t.VSk = {0, 1e-7, 0};
        t.VUk = {0, 1e-9, 0};
    }
    return t;
}

// The text of the total file and of the constant-step file; the latter stays empty when no such
// file is written.
struct Written {
    std::string total, fixed;
};

// Only valid transitions go into the totals, but WarningLines gets the whole list, so a skipped
// file still gets its warning. The constant-step file is written only when the totals report
// has_fix.
Written Write(const std::vector<ECTrans>& VT, double step = 0, int Ndec = 5) {
    Tools tools;
    std::vector<const ECTrans*> V;
    for (const ECTrans& t : VT)
        if (t.valid) V.push_back(&t);
    const BlockTotals B = ComputeTotals(&tools, V, step);
    std::ostringstream tot, fix;
    WriteTotalFile(tot, &tools, B, WarningLines(VT, B.f), kVersion, "Tc-99m", Ndec);
    if (B.has_fix) WriteFixedStepFile(fix, B, &tools, kVersion, "out/capt_Tc99m_tot.ov", Ndec);
    return {tot.str(), fix.str()};
}

// Matches whole lines only, so a heading is not found inside a longer line.
bool Has(const std::string& text, const std::string& line) {
    for (const std::string& l : Lines(text))
        if (l == line) return true;
    return false;
}

// Neither spelling of nan or inf may appear, and no line may end in a blank.
void ExpectNoBadText(const std::string& text) {
    for (const char* bad : {"nan", "inf", "NAN", "INF"})
        EXPECT_EQ(text.find(bad), std::string::npos) << bad << " in\n" << text;
    for (const std::string& l : Lines(text))
        EXPECT_TRUE(l.empty() || l.back() != ' ') << "trailing blank: '" << l << "'";
}

}  // namespace

// DecPos gives the index of the decimal point or, with none, where the leading number ends. "120
// (1)" gives 3 and "12(3)" gives 2. Text without digits gives its length ("Total" 5, "-" 1), and
// ".5" gives 0.
TEST(Tables, DecPos) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},       {"abc", 3},  {"12.3 (2)", 2}, {"1.234E4 (5)", 1}, {"-", 1},   {"120 (1)", 3},
        {"1E4", 1},    {"12", 2},   {"-5.5", 2},     {".5", 0},          {"+3e2", 2}, {"Total", 5},
        {"12(3)", 2},
    };
    for (const auto& [s, p] : cases) EXPECT_EQ(DecPos(s), p) << s;
}

// In "ldr" the first column is left-aligned, the second aligned on DecPos and the third
// right-aligned. Each row starts with three blanks and the columns are three blanks apart. Empty
// trailing cells leave no trailing blanks, so the Total row ends at "-".
TEST(Tables, PrintTableAlignsDecimalPoints) {
    std::ostringstream o;
    PrintTable(o, {"File", "Iec(%)", "Sub"}, "ldr",
               {{"a.ov", "12.3 (2)", "K"}, {"long_name.ov", "1.234E4 (5)", "L1"}, {"Total", "-", ""}});
    const std::vector<std::string> expected = {
        "   File" + std::string(17, ' ') + "Iec(%)   Sub",
        "   a.ov" + std::string(11, ' ') + "12.3 (2)" + std::string(9, ' ') + "K",
        "   long_name.ov    1.234E4 (5)    L1",
        "   Total" + std::string(11, ' ') + "-",
    };
    EXPECT_EQ(Lines(o.str()), expected);
    // The decimal points (and the end of the integer "-") share one column.
    const std::vector<std::string> L = Lines(o.str());
    // "12.3" starts at 18, so its point is at 20. "1.234E4" starts at 19, so its point is also at
    // 20.
    EXPECT_EQ(L[1].find("12.3") + 2, 20u);
    EXPECT_EQ(L[2].find("1.234E4") + 1, 20u);
    EXPECT_EQ(L[3].find('-'), 19u);
}

// A header wider than its cells sets the column width. A row of only empty cells prints as an
// empty line.
TEST(Tables, HeaderWiderThanCellsAndEmptyLastCells) {
    std::ostringstream o;
    PrintTable(o, {"A", "Long header", "Z"}, "ldr", {{"x", "1.5", ""}, {"", "", ""}});
    EXPECT_EQ(Lines(o.str()), (std::vector<std::string>{"   A   Long header   Z",
                                                          "   x           1.5",
                                                          ""}));
}

TEST(Tables, LinesTableColumns) {
    NuLine a, b;
    a.sE = "1020.3 (12)";
    a.sI = "50.0 (4)";
    a.shell = "K";
    a.level = "140.511";
    b.sE = "1052.6 (12)";
    b.sI = "8.0 (2)";
    b.shell = "L1";
    b.channel = "regular";
    b.level = "0.0";
    std::ostringstream o;
    // With false the channel column is left out. With true it appears between Subshell and Level,
    // as the second table shows.
    WriteLinesTable(o, {a, b}, false);
    EXPECT_EQ(Lines(o.str()),
              (std::vector<std::string>{"     Ekin(keV)   Intensity(%)   Subshell   Level(keV)",
                                        "   1020.3 (12)       50.0 (4)          K      140.511",
                                        "   1052.6 (12)        8.0 (2)         L1        0.0"}));
    std::ostringstream s;
    WriteLinesTable(s, {a, b}, true);
    EXPECT_EQ(Lines(s.str())[0], "     Ekin(keV)   Intensity(%)   Subshell   Channel   Level(keV)");
    EXPECT_EQ(Lines(s.str())[2], "   1052.6 (12)        8.0 (2)         L1   regular        0.0");
}

TEST(Tables, SpectrumTableNumberFormats) {
    const std::vector<double> E{0, 0.5, 10, 100.25}, S{123.4567, 0, -1.5e-7, NAN},
        U{0.01, 1e-300, 2.5e10, 1};
    std::ostringstream o;
    // Energies get their own decimal counts from the second list and are aligned on the point in a
    // fixed field. Each later cell is printed with the given precision and followed by six blanks
    // without padding, so a minus sign or a three-digit exponent shifts the rest of its row.
    WriteSpecTable(o, E, {1, 1, 0, 2}, {"dNtot/dE", "unc."}, {&S, &U}, 5);
    EXPECT_EQ(Lines(o.str()),
              (std::vector<std::string>{
                  "E(keV)      dNtot/dE         unc.",
                  "  0.0       1.23457e+02      1.00000e-02",
                  "  0.5       0.00000e+00      1.00000e-300",
                  " 10         -1.50000e-07      2.50000e+10",
                  "100.25      -      1.00000e+00",  // a value that is no number
              }));
    std::ostringstream p;
    // Rows follow the energy list, so only the first two entries of S and U are printed, here with
    // two digits after the point.
    WriteSpecTable(p, {1000, 1001.5}, {0, 1}, {"dNtot/dE IB", "unc."}, {&S, &U}, 2);
    EXPECT_EQ(Lines(p.str()), (std::vector<std::string>{"E(keV)      dNtot/dE IB      unc.",
                                                        "1000        1.23e+02      1.00e-02",
                                                        "1001.5      0.00e+00      1.00e-300"}));
}

TEST(Warnings, InOrderOfTheHeader) {
    ECTrans bad;
    bad.file = "a.ov";
    bad.reason = "file not found";
    ECTrans b = OneTransition(true, true, false, true);
    b.file = "b.ov";
    ECTrans c = OneTransition(false, false, true, true);
    c.file = "c.ov";
    ECTrans d = OneTransition(true, false, false, false);
    d.file = "d.ov";
    const std::vector<ECTrans> VT = {bad, b, c, d};
    // The flags come only from the three valid transitions. a.ov has no parts, and its reason is
    // quoted instead.
    const BlockFlags f = ComputeFlags({&VT[1], &VT[2], &VT[3]});
    // The file that was not read comes first, then each file in input order with its missing IB,
    // neutrino and continuum parts. The block's balance warning comes last, once. c.ov has no
    // neutrinos, so it gets no continuum warning either.
    EXPECT_EQ(WarningLines(VT, f),
              (std::vector<std::string>{
                  "Warning: transition file a.ov not accounted for in the total spectra (file not found).",
                  "Warning: no IB photon spectrum in b.ov: not included in the total IB spectrum.",
                  "Warning: no neutrino spectrum in c.ov: not included in the total neutrino spectrum.",
                  "Warning: no neutrino continuum in d.ov: not included in the total continuum.",
                  "Warning: no IB photon spectrum in d.ov: not included in the total IB spectrum.",
                  "Warning: energy balance missing in at least one transition file: total energy "
                  "balance not given.",
              }));
}

TEST(TotalFile, CompleteLayout) {
    // With one transition every total equals that transition's value, so the Total row repeats its
    // cells.
    const Written w = Write({OneTransition(true, true, true, true)}, 0);
    const std::vector<std::string> L = Lines(w.total);
    std::vector<std::string> expected = HeadLines();
    const std::vector<std::string> rest = {
        "Total spectra from the Tc-99m electron capture decay. See file of each transition for more details.",
        "",
        "",
        std::string(60, '-'),
        "Electron capture transitions (absolute intensities)",
        "",
        "   File    Level(keV)   Energy(keV)     Iec(%)     Lines(%)   Continuum(%)   IB photons(%)",
        "   t1.ov      140.511   1216.3 (12)   12.3 (2)   123.46 (6)      0.04 (12)      123.46 (6)",
        "   Total                              12.3 (2)   123.46 (6)      0.04 (12)      123.46 (6)",
        "",
        "",
        std::string(60, '-'),
        "Energy balance (average per electron capture, weighted by Iec)",
        "",
        "Available energy: 123.456 (23) keV",
        "",
        "Average neutrino energy: 12.3 (2) keV",
        "Average IB photon energy: 0.04 (12) keV",
        "Average recoil energy:   123.46 (6) eV",
        "Average atomic energy:   1.23456E4 (23) keV (available for relaxation)",
        "   including shaking:    0.0 (5) keV (estimate)",
        "--> Sum: 12.3 (2) keV",
        "",
        "",
        std::string(25, '-'),
        "Total neutrino spectrum",
        std::string(25, '-'),
        "",
        "Maximum neutrino kinetic energy: 1055.3 (12) keV",
        "Mean neutrino kinetic energy: 123.456 (23) keV",
        "Neutrino intensity: 12.3 (2) %   lines: 123.46 (6) %   continuum: 0.04 (12) %",
        "",
        "Neutrino lines (non-radiative capture)",
        "     Ekin(keV)   Intensity(%)   Subshell   Level(keV)",
        "   1020.3 (12)       50.0 (4)          K      140.511",
        "",
        "Continuum (radiative capture)",
        "E(keV)      dNtot/dE         unc.",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    ASSERT_GE(L.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(L[i], expected[i]) << "line " << i;
    // Continuum table, then the IB section.
    std::size_t i = expected.size();
    while (i < L.size() && !L[i].empty()) ++i;
    // The IB section needs 11 more lines after that blank line.
    ASSERT_LT(i + 11, L.size());
    EXPECT_EQ(L[i - 1].substr(0, 6), "  1000");
    const std::vector<std::string> ib = {
        "", "", std::string(43, '-'), "Total internal bremsstrahlung photon spectrum", std::string(43, '-'), "",
        "Maximum photon energy: 800 (1) keV", "Mean photon energy: 12.3 (2) keV",
        "Photon intensity: 123.46 (6) %", "", "E(keV)      dNtot/dE IB      unc.",
    };
    for (std::size_t k = 0; k < ib.size(); ++k) EXPECT_EQ(L[i + k], ib[k]) << "IB line " << k;
    EXPECT_EQ(L.back().substr(0, 6), "   800");
    EXPECT_EQ(w.total.back(), '\n');
    ExpectNoBadText(w.total);
}

// Each heading and column must appear exactly when the one transition has the matching part. No
// transition sets shake, so the shaking note never shows.
TEST(TotalFile, SectionsFollowTheFlags) {
    struct Case {
        const char* name;
        bool nu, cont, ib, bal;
    };
    for (const Case& c : std::vector<Case>{{"capture only", false, false, false, false},
                                           {"lines only", true, false, false, true},
                                           {"lines and continuum", true, true, false, false},
                                           {"IB only", false, false, true, true},
                                           {"everything", true, true, true, true}}) {
        const std::string t = Write({OneTransition(c.nu, c.cont, c.ib, c.bal)}).total;
        EXPECT_EQ(Has(t, "Energy balance (average per electron capture, weighted by Iec)"), c.bal) << c.name;
        EXPECT_EQ(Has(t, "Warning: energy balance missing in at least one transition file: total "
                         "energy balance not given."),
                  !c.bal)
            << c.name;
        EXPECT_EQ(Has(t, "Total neutrino spectrum"), c.nu) << c.name;
        EXPECT_EQ(Has(t, "Neutrino lines (non-radiative capture)"), c.nu) << c.name;
        EXPECT_EQ(Has(t, "Continuum (radiative capture)"), c.cont) << c.name;
        EXPECT_EQ(t.find("   continuum: ") != std::string::npos, c.cont) << c.name;
        EXPECT_EQ(Has(t, "Total internal bremsstrahlung photon spectrum"), c.ib) << c.name;
        EXPECT_EQ(t.find("Lines(%)") != std::string::npos, c.nu) << c.name;
        EXPECT_EQ(t.find("Continuum(%)") != std::string::npos, c.cont) << c.name;
        EXPECT_EQ(t.find("IB photons(%)") != std::string::npos, c.ib) << c.name;
        EXPECT_FALSE(Has(t, "Shaking not included in the spectrum.")) << c.name;
        ExpectNoBadText(t);
    }
}

TEST(TotalFile, OptionalBalanceLinesAndMissingCells) {
    ECTrans a = OneTransition(true, true, true, true);
    ECTrans b = OneTransition(true, false, false, true);
    b.file = "t2.ov";
    b.Eg = ValUnc();
    a.Esh = ValUnc();  // nobody has a shaking energy
    b.Esh = ValUnc();
    b.shake = true;
    const std::string t = Write({a, b}).total;
    // The IB photon energy line still appears although t2.ov has no Eg.
    EXPECT_TRUE(t.find("Average IB photon energy: ") != std::string::npos);
    // Neither transition has Esh, so no shaking line is written, while b.shake still adds the
    // note.
    EXPECT_EQ(t.find("including shaking:"), std::string::npos);
    EXPECT_TRUE(Has(t, "Shaking not included in the spectrum."));
    // The row of a transition without continuum or IB shows "-" in those cells.
    const std::vector<std::string> L = Lines(t);
    bool found = false;
    for (const std::string& l : L)
        if (l.rfind("   t2.ov", 0) == 0) {
            found = true;
            EXPECT_EQ(l.substr(l.size() - 1), "-");
            EXPECT_EQ(l.find(" - "), l.rfind(" - ")) << l;  // exactly two "-" cells
            EXPECT_NE(l.find(" - "), std::string::npos) << l;
        }
    EXPECT_TRUE(found);
    // A shaking mean of 0 prints no line.
    ECTrans z = OneTransition(false, false, false, true);
    // A shaking mean of 0 is left out even with a nonzero uncertainty.
    z.Esh = VU(0, 0.1, "0.0 (1)");
    EXPECT_EQ(Write({z}).total.find("including shaking:"), std::string::npos);
}

TEST(TotalFile, ZeroIntensitiesAndDegenerateSpectraWriteNumbers) {
    // A continuum with zero intensity, an IB spectrum with zero area and a transition with Iec
    // 1e-30. Both files, the second from step 10, must still print only numbers.
    ECTrans a = OneTransition(true, true, true, true);
    a.Icont = VU(0, 0, "0");       // a table but no intensity
    a.VSk = {0, 0, 0};             // a spectrum without area
    a.Iph = VU(0.01, 0, "0.01");
    ECTrans b = OneTransition(true, true, true, true);
    b.file = "t2.ov";
    b.Iec = VU(1e-30, 0, "1E-30");
    b.Inu = b.Iec;
    const Written w = Write({a, b}, 10);
    ExpectNoBadText(w.total);
    ExpectNoBadText(w.fixed);
}

TEST(FixedFile, Layout) {
    ECTrans t = OneTransition(true, true, true, true);
    // The 500 keV step on a 1000 keV range gives only 3 points, under the minimum of 4. The step
    // becomes 1000/3 and the file gives it to 15 significant digits.
    const Written w = Write({t}, 500);  // 0, 500, 1000: too few points
    std::vector<std::string> expected = HeadLines();
    const std::vector<std::string> rest = {
        "Warning: A minimum of 4 points is needed. The energy step has been modified.",
        "The following spectra have been produced with the required constant energy step: "
        "333.333333333333 keV.",
        "For more details, please see the original file: out/capt_Tc99m_tot.ov",
        "",
        "Neutrino lines (non-radiative capture)",
        "     Ekin(keV)   Intensity(%)   Subshell   Level(keV)",
        "   1020.3 (12)       50.0 (4)          K      140.511",
        "",
        "Neutrino: continuum (radiative capture)",
        "",
        // 1000/3 keV needs 6 decimals, so every energy gets them.
        "     E(keV)      dNtot/dE nu      unc.             dNtot/dE IB      unc.",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    const std::vector<std::string> L = Lines(w.fixed);
    // Four data rows at 0, 333.33, 666.67 and 1000 keV follow the column header.
    ASSERT_EQ(L.size(), expected.size() + 4);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(L[i], expected[i]) << "line " << i;
    EXPECT_EQ(L.back().substr(0, 12), "1000.000000 ");
    // The third line from the end is the second data row.
    EXPECT_EQ(L[L.size() - 3].substr(0, 12), " 333.333333 ");
    ExpectNoBadText(w.fixed);

    // IB only: no lines table, only the IB columns, and a step kept as given.
    const Written ib = Write({OneTransition(false, false, true, true)}, 100);
    const std::vector<std::string> M = Lines(ib.fixed);
    EXPECT_FALSE(Has(ib.fixed, "Neutrino lines (non-radiative capture)"));
    EXPECT_FALSE(Has(ib.fixed, "Neutrino: continuum (radiative capture)"));
    EXPECT_TRUE(Has(ib.fixed, "The following spectra have been produced with the required constant "
                              "energy step: 100 keV."));
    EXPECT_TRUE(Has(ib.fixed, "E(keV)      dNtot/dE IB      unc."));
    // Header, then the step line, the file line, a blank line and the column header, then the 9
    // rows.
    EXPECT_EQ(M.size(), HeadLines().size() + 4 + 9);  // 0, 100, ..., 800
    EXPECT_EQ(M.back().substr(0, 6), "   800");
}
