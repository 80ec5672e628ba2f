// What the person running ecsum sees: usage, version, messages and warnings
// on standard error, the summary per nucleus, and -q.
#include <gtest/gtest.h>

#include "EcsumRun.h"
#include "TestSupport.h"

using namespace ectest;

namespace {

// The short message that exit.log is expected to hold when no input file is given, when it cannot
// be opened, or when it is a directory, whatever standard error says and even with -q.
const std::string kExitNoInput = "In ecsum\nAn input file must be given!\n";

}  // namespace

TEST(UserMessages, HelpListsEveryArgumentAndVersionPrintsTheVersionLine) {
    TempDir dir;
    // Help wins over every other argument, including a misspelled one (outpec=1) and -q: the usage
    // text goes to standard output, the status is 0, and no warning appears on standard error.
    for (const char* arg : {"--help", "-h", "inpf=x.txt --help", "outpec=1 -h -q"}) {
        std::string out, err;
        EXPECT_EQ(RunProgram(dir.path(), arg, &out, "", &err), 0) << arg;
        EXPECT_EQ(out, UsageText()) << arg;
        EXPECT_EQ(err, "") << arg;
    }
    const std::string usage = UsageText();
    // Each entry must appear somewhere in the usage text; plot=svg and json=1 are checked in their
    // exact form because those are the only values the program accepts.
    for (const char* a : {"inpf=", "outprec=", "myEstep=", "unc_digit=", "plot=svg", "json=1", "-check", "-q",
                          "-h, --help", "--version", "OVINSTALL", "mult.log", "exit.log"})
        EXPECT_NE(usage.find(a), std::string::npos) << a;
    // An rfind starting at position 0 can only match at the start, so this checks that the usage
    // text begins with this line.
    EXPECT_EQ(usage.rfind("Usage: ecsum inpf=<input file>", 0), 0u);

    std::string out, err;
    // OVINSTALL names a folder without resources/version.txt, so the built-in version line is
    // printed.
    EXPECT_EQ(RunProgram(dir.path(), "--version", &out, "OVINSTALL=elsewhere", &err), 0);
    EXPECT_EQ(out, "ecsum Version: 3.0 (10/2026)\n");
    EXPECT_EQ(err, "");
    fs::create_directories(dir.path() / "resources");
    // The version is taken from the line holding " Version:": its leading blank and trailing
    // carriage return are dropped and "ecsum" is put in front, while the lines before and after it
    // are ignored.
    WriteFile(dir.file("resources/version.txt"), "x\n Version: 7.7 (01/2027)\r\nCite as: Z\n");
    EXPECT_EQ(RunProgram(dir.path(), "--version", &out, "OVINSTALL=.", &err), 0);
    EXPECT_EQ(out, "ecsum Version: 7.7 (01/2027)\n");
    // Neither writes a log.
    EXPECT_FALSE(fs::exists(dir.file("exit.log")));
    EXPECT_FALSE(fs::exists(dir.file("mult.log")));
}

TEST(UserMessages, FatalInputErrorsAreExplainedOnStandardError) {
    TempDir dir;
    fs::create_directories(dir.path() / "folder");
    WriteFile(dir.file("upper.txt"), "t\n1\ntype EC\n");
    WriteFile(dir.file("short.txt"), "t\n1\n");
    struct Case {
        std::string args;
        std::string err;
        std::string log;
    };
    const std::string notEc = "In ecsum\nThe input file must be of transition type 'ec'.\n";
    for (const Case& c : std::vector<Case>{
             {"", "ecsum: An input file must be given!\n"
                  "ecsum: Name it with inpf=<input file>; ecsum --help lists every argument.\n", kExitNoInput},
             {"inpf=nosuch.txt", "ecsum: cannot open the input file nosuch.txt: No such file or directory\n",
              kExitNoInput},
             {"inpf=folder", "ecsum: cannot open the input file folder: Is a directory\n", kExitNoInput},
             {"inpf=upper.txt",
              "ecsum: The input file must be of transition type 'ec'. Line 3 of upper.txt ends with \"EC\".\n", notEc},
             {"inpf=short.txt",
              "ecsum: The input file must be of transition type 'ec'. Line 3 of short.txt is blank or missing.\n",
              notEc},
             {"inpf=nosuch.txt -q", "", kExitNoInput},
         }) {
        std::string out, err;
        // Every fatal case ends with status 255 and prints nothing on standard output.
        EXPECT_EQ(RunProgram(dir.path(), c.args, &out, "", &err), 255) << c.args;
        EXPECT_EQ(out, "") << c.args;
        EXPECT_EQ(err, c.err) << c.args;
        EXPECT_EQ(ReadFile(dir.file("exit.log")), c.log) << c.args;
        // exit.log is removed after each case so that the next comparison reads only the file
        // written by its own run.
        fs::remove(dir.file("exit.log"));
    }
}

TEST(UserMessages, UnknownArgumentsAreNamedWithTheClosestKnownOne) {
    struct Case {
        const char* arg;
        const char* closest;
    };
    // The pairs cover a misspelled key, a doubled or missing dash, a wrong letter case, a hyphen
    // in place of an underscore and a missing letter.
    for (const Case& c : std::vector<Case>{{"outpec=3", "outprec="}, {"--check", "-check"}, {"check", "-check"},
                                           {"Inpf=x", "inpf="}, {"-Q", "-q"}, {"--verison", "--version"},
                                           {"myestep=5", "myEstep="}, {"unc-digit=2", "unc_digit="},
                                           {"jsn=1", "json="}, {"-help", "--help"}})
        EXPECT_EQ(ClosestArgument(c.arg), c.closest) << c.arg;

    TempDir dir;
    WriteFile(dir.file("t.ov"), "Iec = 100 (1)\n");
    WriteFile(dir.file("in.txt"), "t\n1\nec\nKr-81: 1\noutf=t.ov\n");
    std::string out, err;
    // plot=png and json=yes use known keys with values that are not accepted, so they get their
    // own warning. Warnings follow the order of the command line and come before the summary line.
    ASSERT_EQ(RunProgram(dir.path(), "outpec=3 inpf=in.txt plot=png json=yes check", &out, "", &err), 0);
    EXPECT_EQ(err,
              "ecsum: warning: unknown argument \"outpec=3\" ignored; the closest known argument is outprec=\n"
              "ecsum: warning: \"plot=png\" ignored; plots are written with plot=svg\n"
              "ecsum: warning: \"json=yes\" ignored; the JSON twin is written with json=1\n"
              "ecsum: warning: unknown argument \"check\" ignored; the closest known argument is -check\n"
              "ecsum: Kr-81: total file capt_Kr81_tot.ov written; 1 of 1 transition(s) used, none left out.\n");
    // check without its dash does not turn on check mode, so no check lines reach standard output.
    EXPECT_EQ(out, "");
    // Ignored as before: the default precision, no check mode, no companions.
    EXPECT_TRUE(fs::exists(dir.file("capt_Kr81_tot.ov")));
    EXPECT_FALSE(fs::exists(dir.file("capt_Kr81_tot.ov.svg")));
    EXPECT_FALSE(fs::exists(dir.file("capt_Kr81_tot.ov.json")));
}

TEST(UserMessages, OneSummaryLinePerNucleusAtTheEndUnlessQuiet) {
    TempDir dir;
    fs::create_directories(dir.path() / "sub");
    // A directory with the total file's name makes the creation of Ar-37's total fail.
    fs::create_directories(dir.path() / "capt_Ar37_tot.ov");  // cannot be created as a file
    WriteFile(dir.file("t1.ov"), "Iec = 60.0 (5)\n");
    WriteFile(dir.file("sub/t2.ov"), "Iec = 40.0 (4)\n");
    WriteFile(dir.file("a1.ov"), "Iec = 100 (1)\n");
    // Tc-99m's third transition has no outf and is left out, giving 2 of 3. Co60 without a colon
    // is reported as Co60-0. Xe-131 announces no transitions. Kr-81 announces 2, but only 1 is
    // read, and its file gone.ov does not exist.
    WriteFile(dir.file("in.txt"),
              "t\n5\nec\n"
              "Tc-99m: 3\noutf=t1.ov\ndir=sub/ outf=t2.ov\ndir=sub/\n"
              "Co60 1\norvane level=5\n"
              "Xe-131:\n"
              "Ar-37: 1\noutf=a1.ov\n"
              "Kr-81: 2\noutf=gone.ov\n");  // the file ends before the second transition
    const std::string summary =
        "ecsum: Tc-99m: total file sub/capt_Tc99m_tot.ov written; 2 of 3 transition(s) used, 1 left out (see mult.log).\n"
        "ecsum: Co60-0: no total file; 0 of 1 transition(s) used, 1 left out (see mult.log).\n"
        "ecsum: Xe-131: no total file; 0 of 0 transition(s) used, none left out.\n"
        "ecsum: Ar-37: total file capt_Ar37_tot.ov not written (it cannot be created); 1 of 1 transition(s) used, "
        "none left out.\n"
        "ecsum: Kr-81: no total file; 0 of 1 transition(s) used, 1 left out (see mult.log).\n";
    std::string out, err;
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt", &out, "", &err), 0);
    EXPECT_EQ(out, "");
    // The creation failure is reported when it happens, ahead of the summary block printed at the
    // end.
    EXPECT_EQ(err, "ecsum: Total file capt_Ar37_tot.ov cannot be created.\n" + summary);
    // Kept so the -q run can be shown to write the same mult.log.
    const std::string mult = ReadFile(dir.file("mult.log"));

    // -q: nothing on standard error; files, logs and check lines as without it.
    fs::remove(dir.file("sub/capt_Tc99m_tot.ov"));
    // The total and the log are removed so the quiet run has to write them again.
    fs::remove(dir.file("mult.log"));
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt -q -check", &out, "", &err), 0);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(fs::exists(dir.file("sub/capt_Tc99m_tot.ov")));
    EXPECT_EQ(ReadFile(dir.file("mult.log")), mult);
    // Check lines go to standard output and give valid and total counts per nucleus.
    EXPECT_NE(out.find("ecsum -check : Tc-99m (2/3 valid transition(s))"), std::string::npos) << out;
}

TEST(UserMessages, BalanceItemWithoutUncertaintyPrintsNoRoundingNoise) {
    TempDir dir;
    // One transition whose weight is not 1: the mean is 6.466 * w / w.
    WriteFile(dir.file("t.ov"),
              "Iec = 3.3 (18)\n\nEnergy balance\nAvailable energy: 6.466 keV\nAverage neutrino energy: 3.1 (2) keV\n"
              "Average recoil energy: 0.5 eV\nAverage atomic energy: 3.366 keV\n--> Sum: 6.466 keV\n");
    // The balance lines without an uncertainty must come out exactly as given. The recoil and
    // atomic lines are padded with extra blanks, and the atomic line gains "(available for
    // relaxation)".
    WriteFile(dir.file("in.txt"), "t\n1\nec\nAr-37: 1\noutf=t.ov\n");
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt -q"), 0);
    const std::string total = ReadFile(dir.file("capt_Ar37_tot.ov"));
    for (const char* line : {"\nAvailable energy: 6.466 keV\n", "\nAverage neutrino energy: 3.1 (2) keV\n",
                             "\nAverage recoil energy:   0.5 eV\n",
                             "\nAverage atomic energy:   3.366 keV (available for relaxation)\n",
                             "\n--> Sum: 6.466 keV\n"})
        EXPECT_NE(total.find(line), std::string::npos) << line << total;
}
