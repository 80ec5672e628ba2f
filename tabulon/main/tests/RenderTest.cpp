// Export of a master document as ENSDF (--render): the cards an update compares with, so that
// rendering and updating with the unchanged export is a fixpoint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "testsupport/Program.h"

namespace {

using namespace ensdf::testing;

// What an update prints on standard error when the cards it reads leave its base document
// unchanged: the schema line, then a count of zero modifications.
const std::string unchangedReport = "JSON schema version: 1.0.0\n0 modification(s)\n";

// Counts newline characters, so a text whose every line ends with '\n' gives its number of lines;
// "a\nb\n" gives 2. The render report's card count is compared with this number.
std::size_t lineCount(const std::string& text) {
    std::size_t n = 0;
    for (char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

class Render : public ::testing::Test {
protected:
    // Each test gets its own scratch folder holding a master.json created from the example data
    // set. The fixed history date makes the created document the same on every run, so the tests
    // can compare whole files with master_.
    void SetUp() override {
        const std::string example = readFile(fs::path(EXAMPLES_DIR) / "tabulon" / "example.ens");
        ASSERT_FALSE(example.empty());
        writeFile(dir() / "example.ens", example);
        const Result created = runIn(dir(), "example.ens --history-date 2025-01-01 -q -o master.json");
        ASSERT_EQ(created.code, 0) << created.err;
        master_ = readFile(dir() / "master.json");
    }
    const fs::path& dir() const { return scratch_.path(); }

    ScratchDir scratch_{"tabulon-render"};
    std::string master_;
};

TEST_F(Render, UpdateWithTheUnchangedExportChangesNothing) {
    Result r = runIn(dir(), "--render master.json -o master.ens");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string cards = readFile(dir() / "master.ens");
    ASSERT_FALSE(cards.empty());
    // The cards must end with a newline; otherwise lineCount would come out one short of the card
    // count in the report.
    EXPECT_EQ(cards.back(), '\n');
    // The example's update history is one the rendering warns about.
    EXPECT_EQ(r.err, "JSON schema version: 1.0.0\n" + std::to_string(lineCount(cards)) +
                         " card(s) rendered from master.json\n"
                         "warning: history update written as TYP=UPD (format to be checked)\n");

    // The round trip: reading the rendered cards against the same master must report no
    // modification and write a document byte for byte equal to the master from SetUp.
    r = runIn(dir(), "master.ens --base master.json -o updated.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, unchangedReport);
    EXPECT_EQ(readFile(dir() / "updated.json"), master_);

    // The same cards on standard output, the report in a file or nowhere.
    r = runIn(dir(), "--render master.json --report report.txt");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, cards);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(startsWith(readFile(dir() / "report.txt"), "JSON schema version: 1.0.0\n"));
    // With -q there is no report at all, while the cards still go to standard output.
    r = runIn(dir(), "--render master.json -q");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, cards);
    EXPECT_EQ(r.err, "");
}

TEST_F(Render, WhatTheCardsCannotHoldIsReported) {
    // A member the rendering does not know, at the top and inside a level.
    std::string master = master_;
    // The last '}' closes the top-level object, so "extra" becomes its last member; the leading
    // comma follows the member that was last before.
    master.insert(master.rfind('}'), ",\n    \"extra\": {\"x\": 1}\n");
    // Depends on the master's exact indentation. The text is found only where the levels array
    // opens with this spacing, and inserting after it makes "mystery" the first member of
    // levels[0].
    const std::string level = "\"levels\": [\n            {\n";
    const std::size_t at = master.find(level);
    ASSERT_NE(at, std::string::npos);
    master.insert(at + level.size(), "                \"mystery\": 2,\n");
    writeFile(dir() / "extra.json", master);

    const Result r = runIn(dir(), "--render extra.json -o extra.ens");
    EXPECT_EQ(r.code, 0) << r.err;
    // An unknown top-level member gives two warnings: one that it is not converted, and one for
    // each member inside it, named by its JSON path.
    EXPECT_NE(r.err.find("\nwarning: top-level member 'extra' is not converted\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\nwarning: $.levelsTable.levels[0].mystery: not rendered (kept in the JSON document only)\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("\nwarning: $.extra.x: not rendered (kept in the JSON document only)\n"), std::string::npos)
        << r.err;
    // The members the cards cannot hold do not change the cards.
    EXPECT_EQ(readFile(dir() / "extra.ens"), runIn(dir(), "--render master.json -q").out);
}

TEST_F(Render, MastersThatCannotBeRenderedAndOutputsThatCannotBeWritten) {
    writeFile(dir() / "nohead.json", "{\"a\": 1}");
    writeFile(dir() / "out.ens", "previous");
    struct Case {
        std::string args;
        std::string err;
    };
    // Every case must exit with 1, print only its message and write nothing to standard output.
    // The write failure prints no "error:" prefix, even with a report file.
    const Case cases[] = {
        {"--render missing.json -o out.ens", "error: cannot open missing.json\n"},
        {"--render . -o out.ens", "error: cannot open .\n"},
        {"--render example.ens -o out.ens", "error: example.ens: JSON parse error at line 1, column 4: trailing characters\n"},
        {"--render nohead.json -o out.ens", "error: nohead.json: no 'header' object: not an ENSDF-JSON file?\n"},
        {"--render master.json -o no-such-folder/out.ens --report report.txt", "cannot write no-such-folder/out.ens\n"},
    };
    for (const Case& c : cases) {
        const Result r = runIn(dir(), c.args);
        EXPECT_EQ(r.code, 1) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
    // After all five failures, out.ens still holds "previous", and the last case created no
    // report. A failed render neither replaces an existing output nor leaves a report behind.
    EXPECT_EQ(readFile(dir() / "out.ens"), "previous");
    EXPECT_FALSE(fs::exists(dir() / "report.txt"));
    // Opening /dev/full succeeds, but every write to it fails with ENOSPC, so the cards cannot
    // reach standard output. runIn cannot be used here, because it sends standard output to a file
    // of its own.
    if (fs::exists("/dev/full")) {
        const std::string command = "cd '" + dir().string() + "' && '" + std::string(TABULON_EXE) +
                                    "' --render master.json >/dev/full 2>stderr.txt";
        const int status = std::system(command.c_str());
        // The status is that of the shell, which is the status of the program because the program
        // is the last command in the line.
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(readFile(dir() / "stderr.txt"), "cannot write standard output\n");
    }
}

TEST_F(Render, CommandLinesThatMixModes) {
    // Every refusal below ends with the full usage text, the same text that --help prints on
    // standard error.
    const std::string usage = runIn(dir(), "--help").err;
    struct Case {
        std::string args;
        std::string err;
    };
    const Case cases[] = {
        {"--render master.json example.ens", "--render and an ENSDF input file cannot be combined\n" + usage},
        {"--render master.json --base master.json", "--render and --base cannot be combined\n" + usage},
        {"--render master.json --out-dir out", "--out-dir and -j need --all\n" + usage},
        {"--render", usage},  // the empty value names no document
    };
    for (const Case& c : cases) {
        const Result r = runIn(dir(), c.args);
        // Conflicting command lines exit with 2, unlike the 1 of a failed run, and print nothing
        // on standard output.
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

}  // namespace
