// Command line, version file, input grammar, and complete runs of the built
// program: log lines, exit codes, check-mode lines and the files written.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "EcsumRun.h"
#include "ReadTrans.h"
#include "TestSupport.h"

using namespace ectest;

namespace {

// Expected exit.log content when no usable input file is given.
const std::string kExitNoInput = "In ecsum\nAn input file must be given!\n";
const std::string kExitNotEc = "In ecsum\nThe input file must be of transition type 'ec'.\n";
const std::string kNoOutf = "no output file (outf=) in the command line";

// One mult.log entry for an excluded transition. ff is the path as logged, directory prefix
// included.
std::string MultLine(const std::string& ff, const std::string& reason) {
    return "In ecsum\nTransition file " + ff + ": " + reason +
           ". This transition was not accounted for in total spectra.\n";
}

// Names of the total files below dir, relative to it, sorted.
std::set<std::string> TotalFiles(const fs::path& dir) {
    // Walks dir recursively and keeps every entry whose name starts with "capt_", directories
    // included. rfind with position 0 is a prefix test.
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().rfind("capt_", 0) == 0)
            out.insert(fs::relative(e.path(), dir).string());
    return out;
}

}  // namespace

// Later arguments override earlier ones, so inpf ends as "b.txt". Keys are case-sensitive ("Inpf"
// is ignored), and unknown words are skipped. Numeric values use their leading number and ignore
// trailing text ("3x" gives 3, "12.5keV" gives 12.5).
TEST(CommandLine, ArgumentsInOrder) {
    RunSettings r = ParseArgs({"inpf=a.txt", "-check", "outprec=3x", "myEstep=12.5keV", "unc_digit=25",
                               "inpf=b.txt", "Inpf=c.txt", "unknown", "check"});
    EXPECT_EQ(r.inpf, "b.txt");
    EXPECT_TRUE(r.is_check);
    EXPECT_EQ(r.Ndec, 3);
    EXPECT_EQ(r.fixed_Estep, 12.5);
    EXPECT_EQ(r.my_unc_digit, 25);
    // Only the exact word "-check" turns on check mode.
    for (const char* a : {"--check", "check", "-Check", "-check=1"}) EXPECT_FALSE(ParseArgs({a}).is_check) << a;
    EXPECT_EQ(ParseArgs({"-inpf=x"}).inpf, "");
    EXPECT_EQ(ParseArgs({"outprec=abc"}).Ndec, 0);
    // An out-of-range precision saturates at INT_MAX instead of wrapping.
    EXPECT_EQ(ParseArgs({"outprec=99999999999999"}).Ndec, INT_MAX);  // no overflow
    // Non-finite steps are rejected and leave the fixed step at 0, which means no fixed-step file.
    EXPECT_EQ(ParseArgs({"myEstep=inf"}).fixed_Estep, 0);
    EXPECT_EQ(ParseArgs({"myEstep=nan"}).fixed_Estep, 0);
    // Defaults: 5 decimals, and -1 for the uncertainty digit, meaning no user threshold.
    EXPECT_EQ(ParseArgs({}).Ndec, 5);
    EXPECT_EQ(ParseArgs({}).my_unc_digit, -1);
}

TEST(CommandLine, InstallationDirectory) {
    Tools tools;
    // A null or empty installation path falls back to the current directory.
    EXPECT_EQ(InstallDir(tools, nullptr), ".");
    EXPECT_EQ(InstallDir(tools, ""), ".");
    // Single backslashes become slashes, a trailing one included.
    EXPECT_EQ(InstallDir(tools, "C:\\orvane\\v3"), "C:/orvane/v3");
    EXPECT_EQ(InstallDir(tools, "opt\\"), "opt/");
    // A path starting with a double backslash is returned unchanged, inner backslashes included.
    EXPECT_EQ(InstallDir(tools, "\\\\server\\share"), "\\\\server\\share");
    EXPECT_EQ(InstallDir(tools, "/usr/local/orvane"), "/usr/local/orvane");
}

TEST(CommandLine, VersionFile) {
    TempDir dir;
    // Without a version file both fields hold a "not found" message with a built-in default. The
    // message names ./resources/version.txt whatever directory was passed.
    const VersionInfo none = ReadVersionFile(dir.path().string());
    EXPECT_EQ(none.s_version,
              "The file ./resources/version.txt was not found -- default: Version: 3.0 (10/2026)");
    EXPECT_EQ(none.s_reference.rfind("The file ./resources/version.txt was not found -- default: ", 0), 0u);
    EXPECT_GT(none.s_reference.size(), 60u);  // followed by a citation

    fs::create_directories(dir.path() / "resources");
    // The first line is skipped. The second line, trimmed of blanks, tabs and CR, becomes the
    // version. The third line loses its "Cite as: " prefix and becomes the reference.
    WriteFile(dir.file("resources/version.txt"), "ignored\r\n \tVersion: 4.1 (01/2027) \r\nCite as: Someone et al., 2027\r\n");
    VersionInfo v = ReadVersionFile(dir.path().string());
    EXPECT_EQ(v.s_version, "Version: 4.1 (01/2027)");
    EXPECT_EQ(v.s_reference, "Someone et al., 2027");
    // A third line without the prefix is used as it stands.
    WriteFile(dir.file("resources/version.txt"), "x\nv\n123456789\n");
    v = ReadVersionFile(dir.path().string());
    EXPECT_EQ(v.s_reference, "123456789");  // not longer than 9: kept
    // With fewer than three lines both fields are empty, not the "not found" defaults.
    WriteFile(dir.file("resources/version.txt"), "only one line\n");
    v = ReadVersionFile(dir.path().string());
    EXPECT_EQ(v.s_version, "");
    EXPECT_EQ(v.s_reference, "");
}

// Each row gives a label, the expected element name, mass number and isomer flag, then the derived
// nucleus name and total file name. For example, "Tc-99m:" gives Tc, 99 and isomer, which yields
// "Tc-99m" and "capt_Tc99m_tot.ov". Without a dash the whole label is the name with A = 0 ("Co60"
// becomes "capt_Co600_tot.ov"). A doubled colon or "m2" does not count as an isomer.
TEST(CommandLine, NucleusLabelsAndFileNames) {
    struct Case {
        const char* label;
        const char* name;
        int A;
        bool m;
        const char* nucname;
        const char* total;
    };
    for (const Case& c : std::vector<Case>{
             {"Tc-99m:", "Tc", 99, true, "Tc-99m", "capt_Tc99m_tot.ov"},
             {"Ar-37", "Ar", 37, false, "Ar-37", "capt_Ar37_tot.ov"},
             {"Co60:", "Co60", 0, false, "Co60-0", "capt_Co600_tot.ov"},
             {"Tc-99m::", "Tc", 99, false, "Tc-99", "capt_Tc99_tot.ov"},
             {"Kr-", "Kr", 0, false, "Kr-0", "capt_Kr0_tot.ov"},
             {"Hf-178m2:", "Hf", 178, false, "Hf-178", "capt_Hf178_tot.ov"},
         }) {
        const NucleusLabel n = ParseNucleusLabel(c.label);
        EXPECT_EQ(n.name, c.name) << c.label;
        EXPECT_EQ(n.A, c.A) << c.label;
        EXPECT_EQ(n.is_m, c.m) << c.label;
        EXPECT_EQ(NucName(n), c.nucname) << c.label;
        EXPECT_EQ(TotalFileName("", n), c.total) << c.label;
    }
    // The directory prefix is put in front of the file name as given.
    EXPECT_EQ(TotalFileName("out/", ParseNucleusLabel("Tc-99m:")), "out/capt_Tc99m_tot.ov");
    // "_myEstep" goes in before the ".ov" ending.
    EXPECT_EQ(FixedStepFileName("out/capt_Tc99m_tot.ov"), "out/capt_Tc99m_tot_myEstep.ov");
}

// Each fatal input error ends with exit code 255 and appends to exit.log, keeping earlier content.
// A blank inpf value, a missing file and a directory all give the same "no input" message.
TEST(Program, FatalInputErrors) {
    TempDir dir;
    WriteFile(dir.file("exit.log"), "earlier run\n");
    EXPECT_EQ(RunProgram(dir.path(), ""), 255);
    EXPECT_EQ(ReadFile(dir.file("exit.log")), "earlier run\n" + kExitNoInput);
    EXPECT_EQ(RunProgram(dir.path(), "'inpf=   '"), 255);
    EXPECT_EQ(RunProgram(dir.path(), "inpf=absent.txt -check"), 255);
    EXPECT_EQ(RunProgram(dir.path(), "inpf=."), 255);  // a folder
    EXPECT_EQ(ReadFile(dir.file("exit.log")), "earlier run\n" + kExitNoInput + kExitNoInput + kExitNoInput + kExitNoInput);
    fs::remove(dir.file("exit.log"));

    // Third-line forms the run rejects as not 'ec': upper case, a trailing dot, a missing type
    // line, an empty file and an extra token after "ec". Other runs accept "type ec" and a plain
    // "ec".
    for (const std::string& text : {std::string("title\nNRN 1\ntype EC\n"), std::string("title\nNRN 1\ntype ec.\n"),
                                    std::string("title\nNRN 1\n"), std::string(""),
                                    std::string("title\nNRN 1\nec extra\n")}) {
        WriteFile(dir.file("in.txt"), text);
        std::string out;
        EXPECT_EQ(RunProgram(dir.path(), "inpf=in.txt -check", &out), 255) << text;
        // Nothing is printed to the console even with -check. exit.log is removed after each case,
        // so it must hold exactly one message.
        EXPECT_EQ(out, "");
        EXPECT_EQ(ReadFile(dir.file("exit.log")), kExitNotEc) << text;
        fs::remove(dir.file("exit.log"));
    }
    // Fatal errors never write mult.log.
    EXPECT_FALSE(fs::exists(dir.file("mult.log")));
}

// Four blocks, each a nucleus label followed by transition lines. The number after the label is
// the declared count. The Tc block finds t1.ov in the working directory and t2.ov in sub/, so the
// later dir= on a line wins. A line with no outf= is excluded. Co60 and Xe-131 end with no valid
// transition and get no total file. Ar-37 declares two but lists one, and the missing one is
// neither printed nor logged.
TEST(Program, BlocksTransitionsLogsAndCheckMode) {
    TempDir dir;
    fs::create_directories(dir.path() / "sub");
    WriteFile(dir.file("t1.ov"), "Iec = 60.0 (5)\n");
    WriteFile(dir.file("sub/t2.ov"), "Iec = 40.0 (4)\n");
    WriteFile(dir.file("a1.ov"), "Iec = 100 (1)\n");
    const std::string input =
        "title line\n"
        "number of nuclei 5\n"
        "type ec\n"
        "\n"
        "Tc-99m: 3 extra tokens\n"
        "orvane level=0 outf=t1.ov\n"
        "\n"
        "orvane dir=other/ outf=t2.ov dir=sub/\n"
        "   orvane dir=sub/\n"
        "Co60 1\n"
        "orvane level=5\n"
        "Xe-131:\n"
        "Ar-37: 2\n"
        "orvane outf=a1.ov\n";
    WriteFile(dir.file("in.txt"), input);
    std::string out;
    // An unknown argument does not stop the run.
    ASSERT_EQ(RunProgram(dir.path(), "ignored=1 inpf=in.txt -check", &out), 0);
    EXPECT_EQ(out,
              "\necsum -check : Tc-99m (2/3 valid transition(s))\n"
              "  excluded:  -- " + kNoOutf + "\n"
              "\necsum -check : Co60-0 (0/1 valid transition(s))\n"
              "  excluded:  -- " + kNoOutf + "\n"
              "\necsum -check : Xe-131 (0/0 valid transition(s))\n"
              "\necsum -check : Ar-37 (1/2 valid transition(s))\n");
    // The excluded entries come from Tc-99m (dir sub/) and Co60 (no dir). Each is logged with an
    // empty file name.
    EXPECT_EQ(ReadFile(dir.file("mult.log")), MultLine("sub/", kNoOutf) + MultLine("", kNoOutf));
    EXPECT_FALSE(fs::exists(dir.file("exit.log")));
    // The total file follows the first "dir=" of the block.
    EXPECT_EQ(TotalFiles(dir.path()), (std::set<std::string>{"sub/capt_Tc99m_tot.ov", "capt_Ar37_tot.ov"}));
    const std::string tc = ReadFile(dir.file("sub/capt_Tc99m_tot.ov"));
    // An excluded transition with no outf= gives an empty name, hence the two spaces after "file".
    EXPECT_NE(tc.find("\nWarning: transition file  not accounted for in the total spectra (" + kNoOutf + ").\n"),
              std::string::npos);
    // Empty level and energy cells keep their header widths.
    EXPECT_NE(tc.find("\n   t1.ov" + std::string(31, ' ') + "60.0 (5)\n"), std::string::npos) << tc;
    // The total Iec is 60.0 (5) + 40.0 (4): 100.0 with uncertainty sqrt(0.5^2 + 0.4^2) = 0.64,
    // printed as (6).
    EXPECT_NE(tc.find("\n   Total" + std::string(30, ' ') + "100.0 (6)\n"), std::string::npos) << tc;

    // Without check mode nothing is printed; logs are appended to.
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt", &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(ReadFile(dir.file("mult.log")), MultLine("sub/", kNoOutf) + MultLine("", kNoOutf) +
                                                  MultLine("sub/", kNoOutf) + MultLine("", kNoOutf));
}

TEST(Program, LinesOfFormFeedsAndVerticalTabsAreBlank) {
    TempDir dir;
    WriteFile(dir.file("a1.ov"), "Iec = 100 (1)\n");
    // Lines holding only form feeds, vertical tabs and blanks count as empty. A transition line
    // needs no leading program word, only outf=.
    WriteFile(dir.file("in.txt"), "x\nNRN 2\ntype ec\n\f\nAr-37: 1\n\v \f\noutf=a1.ov\n\v\n");
    std::string out;
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt -check", &out), 0);
    EXPECT_EQ(out, "\necsum -check : Ar-37 (1/1 valid transition(s))\n");
    EXPECT_EQ(TotalFiles(dir.path()), (std::set<std::string>{"capt_Ar37_tot.ov"}));
}

// The CRLF input is read like LF input. A directory in the place of the total file is logged as
// "cannot be created", the block is still counted, and later blocks go on with exit code 0.
// Kr-81's missing transition in nowhere/ is excluded, yet its total file is still aimed at
// nowhere/, which does not exist.
TEST(Program, MissingFilesCrlfInputAndUncreatableTotal) {
    TempDir dir;
    WriteFile(dir.file("a1.ov"), "Iec = 100 (1)\n");
    WriteFile(dir.file("b1.ov"), "Iec = 10.00 (34)\n");
    fs::create_directories(dir.path() / "capt_Ar37_tot.ov");  // cannot be created as a file
    WriteFile(dir.file("in.txt"), ToCrlf("t\nNRN 3\nec\nAr-37: 1\noutf=a1.ov\n"
                                         "Kr-81: 2\noutf=b1.ov\noutf=gone.ov dir=nowhere/\n"
                                         "I-125: 1\noutf=b1.ov\n"));
    std::string out;
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt -check", &out), 0);
    EXPECT_EQ(out,
              "\necsum -check : Ar-37 (1/1 valid transition(s))\n"
              "\necsum -check : Kr-81 (1/2 valid transition(s))\n"
              "  excluded: gone.ov -- file not found\n"
              "\necsum -check : I-125 (1/1 valid transition(s))\n");
    EXPECT_EQ(ReadFile(dir.file("mult.log")),
              "In ecsum\nTotal file capt_Ar37_tot.ov cannot be created.\n" +
                  MultLine("nowhere/gone.ov", "file not found") +
                  "In ecsum\nTotal file nowhere/capt_Kr81_tot.ov cannot be created.\n");
    // capt_Ar37_tot.ov shows up only as the pre-made directory, since TotalFiles also lists
    // directories.
    EXPECT_EQ(TotalFiles(dir.path()), (std::set<std::string>{"capt_Ar37_tot.ov", "capt_I125_tot.ov"}));
    EXPECT_TRUE(fs::is_directory(dir.file("capt_Ar37_tot.ov")));
}

TEST(Program, PrecisionAndUncertaintyDigitSettings) {
    TempDir dir;
    WriteFile(dir.file("t.ov"), "Iec = 10.00 (34)\n\n" + IBSection());
    WriteFile(dir.file("in.txt"), "t\n1\nec\nKr-81: 1\noutf=t.ov\n");
    auto run = [&](const std::string& args) {
        EXPECT_EQ(RunProgram(dir.path(), "inpf=in.txt " + args), 0);
        return ReadFile(dir.file("capt_Kr81_tot.ov"));
    };
    // Finds the first line equal to the file's last line and returns its second token, the first
    // value of the final table row.
    auto firstValue = [](const std::string& text) {
        std::vector<double> E, S;
        std::vector<std::string> L = Lines(text);
        auto it = std::find(L.begin(), L.end(), L.back());
        return Split(*it)[1];
    };
    // outprec=0 and a non-numeric outprec both fall back to the default of 5 decimals.
    EXPECT_EQ(firstValue(run("")), "0.00000e+00");
    EXPECT_EQ(firstValue(run("outprec=0")), "0.00000e+00");
    EXPECT_EQ(firstValue(run("outprec=abc")), "0.00000e+00");
    EXPECT_EQ(firstValue(run("outprec=2")), "0.00e+00");
    // A huge precision is capped at 17 decimals: "0." plus 17 zeros plus "e+00" is 23 characters.
    EXPECT_EQ(firstValue(run("outprec=2000000000")).size(), 23u);  // capped at 17 decimals
    // 0.34 keeps two digits under the built-in threshold, one under unc_digit=25.
    auto totalIec = [](const std::string& text) {
        for (const std::string& l : Lines(text))
            if (l.rfind("   Total", 0) == 0) return Split(l)[1] + " " + Split(l)[2];
        return std::string();
    };
    EXPECT_EQ(totalIec(run("")), "10.00 (34)");
    // unc_digit=0 acts like the built-in threshold.
    EXPECT_EQ(totalIec(run("unc_digit=0")), "10.00 (34)");
    EXPECT_EQ(totalIec(run("unc_digit=25")), "10.0 (3)");
}

TEST(Program, VersionFileFromInstallationDirectory) {
    TempDir dir;
    fs::create_directories(dir.path() / "inst" / "sub" / "resources");
    WriteFile(dir.file("inst/sub/resources/version.txt"), "x\nVersion: 7.7\nCite as: The Citation\n");
    WriteFile(dir.file("t.ov"), "Iec = 1.0 (1)\n");
    WriteFile(dir.file("in.txt"), "t\n1\nec\nKr-81: 1\noutf=t.ov\n");
    // The single-backslash path inst\sub is turned into inst/sub, so the version file under
    // inst/sub/resources is found.
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt", nullptr, "OVINSTALL='inst\\sub'"), 0);
    std::vector<std::string> L = Lines(ReadFile(dir.file("capt_Kr81_tot.ov")));
    ASSERT_GT(L.size(), 7u);
    EXPECT_EQ(L[3], "Version: 7.7");
    EXPECT_EQ(L[6], "Please cite: The Citation");
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt", nullptr, "OVINSTALL=elsewhere"), 0);
    L = Lines(ReadFile(dir.file("capt_Kr81_tot.ov")));
    EXPECT_EQ(L[3], "The file ./resources/version.txt was not found -- default: Version: 3.0 (10/2026)");
}

TEST(Program, AnalyticSpectraTotals) {
    TempDir dir;
    // The second and fourth arguments are the continuum and photon intensities in percent: (0.8 +
    // 0.3) / 100 = 0.011 and (0.05 + 0.02) / 100 = 0.0007 are the integrals checked below.
    WriteFile(dir.file("a.ov"), AnalyticTransition(70, 0.8, 900, 0.05, 880, 181));
    WriteFile(dir.file("b.ov"), ToCrlf(AnalyticTransition(30, 0.3, 412.5, 0.02, 400, 83)));
    WriteFile(dir.file("in.txt"), "t\n1\nec\nSm-145: 2\noutf=a.ov\noutf=b.ov\n");
    std::string out;
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt myEstep=20 -check", &out), 0);
    EXPECT_EQ(TotalFiles(dir.path()),
              (std::set<std::string>{"capt_Sm145_tot.ov", "capt_Sm145_tot_myEstep.ov"}));
    const std::string total = ReadFile(dir.file("capt_Sm145_tot.ov"));
    const std::string fixed = ReadFile(dir.file("capt_Sm145_tot_myEstep.ov"));
    for (const std::string& t : {total, fixed, out}) {
        EXPECT_EQ(t.find("nan"), std::string::npos);
        EXPECT_EQ(t.find("inf"), std::string::npos);
    }
    // The totals integrate to the summed intensities / 100. The tables are
    // printed with 6 significant digits, so each value carries a relative
    // rounding of at most 5e-6: 1e-5 covers it.
    Tools tools;
    std::vector<double> E, S;
    ReadSpecTable(total, "Continuum (radiative capture)", E, S);
    // The common grid ends at the larger of the two continuum ends (900 and 412.5) and keeps the
    // smaller one as a point.
    EXPECT_EQ(E.back(), 900);
    EXPECT_NE(std::find(E.begin(), E.end(), 412.5), E.end());
    EXPECT_NEAR(tools.Integ(E, S), 0.011, 1e-5 * 0.011);
    E.clear();
    S.clear();
    ReadSpecTable(total, "Photon intensity: ", E, S);
    EXPECT_EQ(E.back(), 880);
    EXPECT_NEAR(tools.Integ(E, S), 0.0007, 1e-5 * 0.0007);
    E.clear();
    S.clear();
    ReadSpecTable(fixed, "Neutrino: continuum (radiative capture)", E, S);
    // A step of 20 over 0 to 900 gives 900 / 20 + 1 = 46 points.
    EXPECT_EQ(E.size(), 46u);  // 0, 20, ..., 900
    EXPECT_NEAR(tools.Integ(E, S), 0.011, 1e-5 * 0.011);
    // Table and check mode.
    EXPECT_NE(total.find("\n   Total" + std::string(31, ' ') + "100.0000 (7)   98.9000 (7)     1.1000 (7)    0.070000 (7)\n"),
              std::string::npos)
        << total;
    // The output starts with a newline, so L[0] is empty and the block header is L[1].
    const std::vector<std::string> L = Lines(out);
    ASSERT_GE(L.size(), 10u);
    EXPECT_EQ(L[1], "ecsum -check : Sm-145 (2/2 valid transition(s))");
    EXPECT_EQ(L[2].rfind("  neutrino: Sum Iec = 100 %", 0), 0u);
    EXPECT_EQ(L[4].rfind("  a.ov  continuum: header = 0.8 %", 0), 0u);
    EXPECT_EQ(L[6].rfind("  total continuum: Integ = 1.1 %   vs Sum continuum = 1.1 %", 0), 0u);
    EXPECT_EQ(L[9].rfind("  total IB: Integ = 0.07 %   vs Sum photon intensities = 0.07 %", 0), 0u);
    EXPECT_EQ(L[10], "  myEstep: Integ(nu continuum) = 1.1 %");
    EXPECT_EQ(L[11], "  myEstep: Integ(IB)           = 0.07 %");
}

TEST(Program, BundledExamplesGiveTheirKnownTotals) {
    // EXAMPLES_DIR is set at build time. Without the examples the test is skipped, not failed.
    const fs::path ex = fs::path(EXAMPLES_DIR) / "ecsum";
    if (!fs::exists(ex / "input.txt")) GTEST_SKIP() << "no examples in " << ex;
    TempDir dir;
    fs::copy(ex, dir.path(), fs::copy_options::recursive);
    std::string out;
    // plot=svg and json=1 add a .svg and a .json file next to each total. OVINSTALL=. makes the
    // run read the version file from the copied examples.
    ASSERT_EQ(RunProgram(dir.path(), "inpf=input.txt myEstep=50 plot=svg json=1", &out, "OVINSTALL=."), 0);
    std::set<std::string> expected;
    for (const char* total : {"results/capt_Ar37_tot", "results/capt_Cr51_tot", "capt_I125_tot"})
        for (const char* suffix : {".ov", "_myEstep.ov", ".ov.svg", ".ov.json"})
            expected.insert(std::string(total) + suffix);
    EXPECT_EQ(TotalFiles(dir.path()), expected);
    // The examples name one transition file, i125_gs.ov, that is not present, and it is logged as
    // not found.
    EXPECT_EQ(ReadFile(dir.file("mult.log")),
              MultLine("i125_gs.ov", "file not found"));
    // Continuum and photon intensities of the example files (each spectrum is
    // a cubic of that integral); 1e-5 covers the 6 printed digits.
    Tools tools;
    const std::vector<std::tuple<std::string, double, double>> totals = {
        {"results/capt_Ar37_tot.ov", 0.10, 0.10},
        {"results/capt_Cr51_tot.ov", 0.080, 0.080},
        {"capt_I125_tot.ov", 0.020, 0.020}};
    for (const auto& [file, cont, ib] : totals) {
        const std::string text = ReadFile(dir.file(file));
        std::vector<double> E, S;
        ReadSpecTable(text, "Continuum (radiative capture)", E, S);
        // Integ gives a fraction, so it is multiplied by 100 to compare with the percentages.
        EXPECT_NEAR(100 * tools.Integ(E, S), cont, 1e-5 * cont) << file;
        E.clear();
        S.clear();
        ReadSpecTable(text, "Photon intensity: ", E, S);
        EXPECT_NEAR(100 * tools.Integ(E, S), ib, 1e-5 * ib) << file;
        EXPECT_NE(text.find("\nPlease cite: ecsum, total neutrino"), std::string::npos) << file;
    }
}

// The example spectra have the shapes of a 1s radiative capture: the photon
// spectrum k (k0 - k)^2 has its mean at 0.4 k0, the neutrino continuum, its
// mirror image E^2 (k0 - E), at 0.6 k0 (k0 = 811.0 keV for Ar-37, 118.4 keV for
// I-125, each a single transition), so the two totals never coincide.
TEST(Program, BundledExamplesShowNeutrinoAndPhotonSpectraOfTheirOwnShapes) {
    const fs::path ex = fs::path(EXAMPLES_DIR) / "ecsum";
    if (!fs::exists(ex / "input.txt")) GTEST_SKIP() << "no examples in " << ex;
    TempDir dir;
    fs::copy(ex, dir.path(), fs::copy_options::recursive);
    // Only the total files are read, so console output is not captured.
    ASSERT_EQ(RunProgram(dir.path(), "inpf=input.txt -q", nullptr, "OVINSTALL=."), 0);
    Tools tools;
    for (const auto& [file, k0] : {std::pair{"results/capt_Ar37_tot.ov", 811.0}, std::pair{"capt_I125_tot.ov", 118.4}}) {
        const std::string text = ReadFile(dir.file(file));
        double mean[2];
        int k = 0;
        for (const char* anchor : {"Continuum (radiative capture)", "Photon intensity: "}) {
            std::vector<double> E, S, ES;
            ReadSpecTable(text, anchor, E, S);
            ASSERT_GT(E.size(), 10u) << file << " " << anchor;
            // The mean energy is the integral of E S over the integral of S.
            for (std::size_t i = 0; i < E.size(); ++i) ES.push_back(E[i] * S[i]);
            mean[k++] = tools.Integ(E, ES) / tools.Integ(E, S);
        }
        // Worked: over x = E / k0 from 0 to 1, x^2 (1 - x) has mean (1/20) / (1/12) = 0.6. x (1 -
        // x)^2 has mean (1/30) / (1/12) = 0.4.
        EXPECT_NEAR(mean[0] / k0, 0.6, 1e-3) << file;
        EXPECT_NEAR(mean[1] / k0, 0.4, 1e-3) << file;
    }
}
