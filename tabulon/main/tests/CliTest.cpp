// The built program end to end: arguments, exit codes, document and report files.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "testsupport/Program.h"

namespace {

using namespace ensdf::testing;

// The whole text the program prints on standard error for --help or a bad command line; the tests
// compare entire outputs with it, so a change to the program's usage text must be copied here
// verbatim.
const std::string usage =
    "usage: tabulon modified.ens --base original.json [-o updated.json] [--report FILE]\n"
    "                  [--history-author NAME] [--history-comment TEXT] [--history-date YYYY-MM-DD]\n"
    "                  [--endpoint-rounding nndc|ensdf] [--strict] [-q]\n"
    "       tabulon file.ens [-o new.json] [--report FILE] [--history-...] [--endpoint-rounding ...] [-q]\n"
    "                  (creation of a JSON file, schema 1.0.0, without --base)\n"
    "       tabulon --render master.json [-o master.ens] [--report FILE] [-q]\n"
    "                  (the ENSDF cards of a JSON document, as an update compares them)\n"
    "       tabulon --draw master.json [-o scheme.svg] [--report FILE] [-q]\n"
    "                  (the level scheme of a JSON document as one SVG picture; a large scheme grows wider)\n"
    "       tabulon --all INPUT... --out-dir DIR [-j N] [--report FILE] [-q] [--history-...] [--endpoint-rounding ...]\n"
    "                  (every decay data set of ENSDF files and folders, one JSON file each)\n"
    "       tabulon --help | -h | --version\n";

// The report of an update whose edited file matches its base: only the schema line, without the
// spectralShape remark that a creation report carries, and a count of zero.
const std::string unchangedReport = "JSON schema version: 1.0.0\n0 modification(s)\n";

// Each test runs the program in a folder of its own, which holds the example data set as
// edited.ens and its creation as base.json: an update of that base with it changes nothing.
class Cli : public ::testing::Test {
protected:
    // The base is made by the program's own creation mode with a fixed history date, so it is the
    // same on every run and base_ can be compared byte for byte with later outputs.
    void SetUp() override {
        const std::string example = readFile(fs::path(EXAMPLES_DIR) / "tabulon" / "example.ens");
        ASSERT_FALSE(example.empty());
        writeFile(dir_ / "edited.ens", example);
        const Result created = run("edited.ens --history-date 2025-01-01 -q -o base.json");
        ASSERT_EQ(created.code, 0) << created.err;
        base_ = readFile(dir_ / "base.json");
        ASSERT_FALSE(base_.empty());
    }

    // The second argument names a file that receives standard output, as the /dev/full test uses
    // it.
    Result run(const std::string& args, const std::string& stdoutTo = {}) const { return runIn(dir_, args, stdoutTo); }

    // scratch_ is declared before dir_, and members are initialised in declaration order; swapping
    // the two lines would bind dir_ to the path of a folder not yet created.
    ScratchDir scratch_{"tabulon-cli"};
    const fs::path& dir_ = scratch_.path();
    std::string base_;
};

// --help wins over a missing input and earlier options with exit code 0, but an unknown option on
// either side of it still gives 2; a bad --endpoint-rounding value prints its own line without the
// usage, even when --help follows.
TEST_F(Cli, UsageAndBadCommandLines) {
    struct Case {
        std::string args;
        int code;
        std::string err;
    };
    const Case cases[] = {
        {"", 2, usage},
        {"-q --strict", 2, usage},
        {"-o out.json", 2, usage},
        {"--base base.json", 2, usage},
        {"-q missing.ens --help", 0, usage},
        {"-h missing.ens", 0, usage},
        {"--endpoint-rounding ensdf --strict --help", 0, usage},
        {"edited.ens --bogus", 2, "unknown option --bogus\n" + usage},
        {"edited.ens --bogus --help", 2, "unknown option --bogus\n" + usage},
        {"- edited.ens", 2, "unknown option -\n" + usage},
        {"edited.ens -Q", 2, "unknown option -Q\n" + usage},
        {"edited.ens --output=x", 2, "unknown option --output=x\n" + usage},
        {"edited.ens --endpoint-rounding", 2, "--endpoint-rounding: nndc or ensdf\n"},
        {"edited.ens --endpoint-rounding NNDC --help", 2, "--endpoint-rounding: nndc or ensdf\n"},
        {"edited.ens --endpoint-rounding ''", 2, "--endpoint-rounding: nndc or ensdf\n"},
    };
    // No case may write a document, so standard output stays empty each time, and out.json is
    // never created although one case names it.
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out.json"));
}

// --version prints the program's name and its version line as ecsum does
// ("ecsum Version: 3.0 (10/2026)"), on standard output, and stops at once.
TEST_F(Cli, VersionLineInTheFormOfEcsum) {
    // "tabulon Version: N.N (MM/YYYY)" and a line end: each character a digit where the form has '9'.
    const auto inForm = [](const std::string& out) {
        const std::string head = "tabulon Version: ";
        if (out.compare(0, head.size(), head) != 0) return false;
        const std::string rest = out.substr(head.size());
        const std::size_t dot = rest.find('.');
        const std::size_t open = rest.find(" (");
        if (dot == std::string::npos || open == std::string::npos || dot == 0 || open <= dot + 1) return false;
        const std::string form = std::string(dot, '9') + "." + std::string(open - dot - 1, '9') + " (99/9999)\n";
        if (rest.size() != form.size()) return false;
        for (std::size_t i = 0; i < form.size(); ++i)
            if (form[i] == '9' ? !std::isdigit(static_cast<unsigned char>(rest[i])) : rest[i] != form[i]) return false;
        return true;
    };
    // --version stops the run before anything else is looked at: an input, -q and even an unknown
    // option are ignored, and no document is created.
    for (const std::string args : {"--version", "-q edited.ens --version", "--version --bogus"}) {
        const Result r = run(args);
        EXPECT_EQ(r.code, 0) << args;
        EXPECT_TRUE(inForm(r.out)) << args << ": " << r.out;
        EXPECT_EQ(r.err, "") << args;
    }
    EXPECT_FALSE(fs::exists(dir_ / "edited.json"));
}

// Every write to /dev/full fails as on a full disk. As a device it is written directly rather than
// through a temporary file, so the failure reaches the exit code; no summary follows the lost
// document.
TEST_F(Cli, DocumentThatCannotBeWrittenIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    // Standard output on a full device: the document is lost, so no summary and exit code 1.
    const Result full = run("edited.ens", "/dev/full");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.err, "cannot write standard output\n");
    // The same device named as the output file.
    const Result r = run("edited.ens -o /dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "cannot write /dev/full\n");
}

// An edited file identical to the base is written back unchanged, to standard output without -o
// and to the file with it; the report goes to standard error in both cases.
TEST_F(Cli, UpdateWritesUnchangedBaseBackByteForByte) {
    Result r = run("edited.ens --base base.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, base_);
    EXPECT_EQ(r.err, unchangedReport);

    r = run("edited.ens --base base.json -o out.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, unchangedReport);
    EXPECT_EQ(readFile(dir_ / "out.json"), base_);
}

// Repeated options are accepted, and the history comment given here appears in the document.
TEST_F(Cli, UpdateAcceptsEveryOption) {
    const Result r = run(
        "--history-author 'A. Author' --history-comment 'a comment' --history-date 2025-02-03 "
        "--endpoint-rounding nndc --endpoint-rounding ensdf --strict edited.ens --base base.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("\"comment\": \"a comment\""), std::string::npos);
    EXPECT_TRUE(startsWith(r.err, "JSON schema version: 1.0.0\n")) << r.err;
}

// A creation report begins with the schema line, the extension and the source file, then counts
// levels and calculated endpoint energies; with --report, standard error stays empty while the
// document still goes to standard output.
TEST_F(Cli, CreationSummary) {
    const std::string first =
        "JSON schema version: 1.0.0 (+ spectralShape extension), file created from edited.ens\n";
    Result r = run("edited.ens --history-date 2025-01-01 -o new.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readFile(dir_ / "new.json"), base_);
    EXPECT_TRUE(startsWith(r.err, first)) << r.err;
    EXPECT_NE(r.err.find(" level(s), "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" calculated endpoint energy(ies)\n"), std::string::npos) << r.err;

    r = run("edited.ens --history-date 2025-01-01 --report summary.txt");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, base_);
    EXPECT_TRUE(startsWith(readFile(dir_ / "summary.txt"), first));
}

// Removing a record gives exit code 3 in all three runs: --strict refuses to write and ends its
// warnings with the refusal line, a plain run writes the file, and -q only silences the report.
TEST_F(Cli, RecordsRemovedGiveExitCodeThree) {
    // The edited data set lacks one gamma of the base document.
    std::string edited = readFile(dir_ / "edited.ens");
    const std::string gamma = " 24MG  G 4238.0    3 0.0008  3 E2\n";
    const std::size_t at = edited.find(gamma);
    ASSERT_NE(at, std::string::npos);
    edited.erase(at, gamma.size());
    writeFile(dir_ / "removed.ens", edited);

    Result r = run("removed.ens --base base.json -o strict.json --strict");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(dir_ / "strict.json"));
    const std::string refusal = "error: records added or removed in removed.ens (--strict): JSON not written\n";
    ASSERT_GE(r.err.size(), refusal.size());
    EXPECT_EQ(r.err.substr(r.err.size() - refusal.size()), refusal);
    std::istringstream lines(r.err.substr(0, r.err.size() - refusal.size()));
    int warnings = 0;
    for (std::string line; std::getline(lines, line); ++warnings) EXPECT_TRUE(startsWith(line, "warning: ")) << line;
    EXPECT_GE(warnings, 1);

    r = run("removed.ens --base base.json -o written.json");
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(fs::exists(dir_ / "written.json"));
    EXPECT_TRUE(startsWith(r.err, "JSON schema version: 1.0.0\n")) << r.err;
    EXPECT_NE(r.err.find("\nwarning: "), std::string::npos) << r.err;

    r = run("removed.ens --base base.json -o quiet.json -q");
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(dir_ / "quiet.json"));
}

// The million-byte file is replaced whole. The count of three entries also covers hidden names, so
// it shows that the temporary ".out.json.tabulon.<pid>.tmp" was renamed away and not left behind.
TEST_F(Cli, OutputReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    writeFile(dir_ / "out.json", std::string(1000000, 'x'));
    const Result r = run("edited.ens --base base.json -o out.json -q");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir_ / "out.json"), base_);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 3);  // base.json, edited.ens, out.json
}

// Writing over the input itself: the temporary file takes the 0640 mode of the file it replaces
// before the rename, so the permissions survive the update.
TEST_F(Cli, UpdateInPlaceKeepsPermissions) {
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(dir_ / "base.json", mode);
    const Result r = run("edited.ens --base base.json -o base.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(readFile(dir_ / "base.json"), base_);
    EXPECT_EQ(fs::status(dir_ / "base.json").permissions(), mode);
}

// A later -o or --base replaces an earlier one, and the last positional argument is the input, so
// missing.ens and missing.json are never opened.
TEST_F(Cli, LaterOptionReplacesEarlierAndSecondPositionalIsTheInput) {
    const Result r = run("missing.ens -o first.json edited.ens --base missing.json --base base.json -o second.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(fs::exists(dir_ / "first.json"));
    EXPECT_EQ(readFile(dir_ / "second.json"), base_);
}

// -q suppresses the report file as well as standard error: report2.txt is never created. A report
// path in a missing folder cannot be opened, which loses the report but keeps exit code 0.
TEST_F(Cli, ReportToFileAndQuiet) {
    Result r = run("edited.ens --base base.json -o out.json --report report.txt");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir_ / "report.txt"), unchangedReport);

    r = run("edited.ens --base base.json -o out.json --report report2.txt -q");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(dir_ / "report2.txt"));

    // A report file that cannot be opened loses the report, nothing more.
    fs::remove(dir_ / "out.json");
    r = run("edited.ens --base base.json -o out.json --report no-such-folder/report.txt");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir_ / "out.json"), base_);
}

// A missing folder fails the directory check; an existing folder as -o is not a regular file, and
// opening it for writing fails. In both cases nothing is written, and the report file is not
// created either when the document fails.
TEST_F(Cli, OutputThatCannotBeWritten) {
    Result r = run("edited.ens --base base.json -o no-such-folder/out.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "cannot write no-such-folder/out.json\n");
    EXPECT_EQ(r.out, "");

    fs::create_directory(dir_ / "folder");
    r = run("edited.ens --base base.json -o folder --report report.txt");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "cannot write folder\n");
    EXPECT_FALSE(fs::exists(dir_ / "report.txt"));

    r = run("edited.ens -o no-such-folder/new.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "cannot write no-such-folder/new.json\n");
}

// Every error comes before any output is written, so out.json keeps "good". In bad.json the third
// line is four blanks, "b" in columns 5 to 7 and a blank, so the 2 where ':' belongs is at column
// 9.
TEST_F(Cli, ErrorsOfTheRun) {
    writeFile(dir_ / "bad.json", "{\n    \"a\": 1,\n    \"b\" 2\n}");
    writeFile(dir_ / "out.json", "good");
    struct Case {
        std::string args;
        std::string err;
    };
    const Case cases[] = {
        {"edited.ens --base bad.json -o out.json", "error: JSON parse error at line 3, column 9: ':' expected\n"},
        {"edited.ens --base missing.json -o out.json", "error: cannot open missing.json\n"},
        // A folder is no file, as for the cards (it used to end in a failed allocation).
        {"edited.ens --base . -o out.json", "error: cannot open .\n"},
        {"missing.ens --base base.json -o out.json", "error: cannot open missing.ens\n"},
        // --base as the last argument has the empty value: creation mode.
        {"missing.ens -o out.json --base", "error: cannot open missing.ens\n"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 1) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(readFile(dir_ / "out.json"), "good") << c.args;
    }
}

// Deep nesting must give a parse error, not a crash; the error names column 1001, the first
// bracket past a depth of 1000, although the input holds 200000.
TEST_F(Cli, DeeplyNestedBaseIsAnErrorNotACrash) {
    writeFile(dir_ / "deep.json", std::string(200000, '['));
    const Result r = run("edited.ens --base deep.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: JSON parse error at line 1, column 1001: nesting too deep\n");
}

}  // namespace
