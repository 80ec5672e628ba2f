// Batch creation (--all): every decay data set of files and folders, each written as its own
// creation writes it, several at a time, with a summary and an exit code for the whole run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "main/BatchNames.h"
#include "testsupport/Program.h"

namespace {

using namespace ensdf::testing;

const std::string reportHead = "JSON schema version: 1.0.0 (+ spectralShape extension), files created in out\n";

std::map<std::string, std::string> folderContents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

// The data sets of a text, split at blank lines.
std::vector<std::string> datasets(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string current;
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(' ') == std::string::npos) {
            if (!current.empty()) result.push_back(current);
            current.clear();
        } else {
            current += line + "\n";
        }
    }
    if (!current.empty()) result.push_back(current);
    return result;
}

std::string dsid(const std::string& dataset) { return dataset.substr(9, dataset.find('\n') - 9); }

class Batch : public ::testing::Test {
protected:
    void SetUp() override {
        several_ = readFile(fs::path(TEST_DATA_DIR) / "several.ens");
        ASSERT_FALSE(several_.empty());
        writeFile(dir() / "several.ens", several_);
        const std::vector<std::string> sets = datasets(several_);
        ASSERT_EQ(sets.size(), 5u);
        // Two data sets of one decay, in two files of a folder, and files that are not read.
        fs::create_directories(dir() / "lib" / "sub.ens");
        writeFile(dir() / "lib" / "b.ens", sets[4]);
        writeFile(dir() / "lib" / "a.ens", " 20NE    20NA EC DECAY (447.9 MS)\n 20NE  L 0.0         0+\n");
        writeFile(dir() / "lib" / "notes.txt", sets[0]);
    }
    const fs::path& dir() const { return scratch_.path(); }

    ScratchDir scratch_{"tabulon-batch"};
    std::string several_;
};

TEST_F(Batch, FileOfSeveralDataSets) {
    const Result r = runIn(dir(), "--all several.ens --out-dir out --history-date 2025-01-01");
    EXPECT_EQ(r.code, 1);  // one data set failed
    EXPECT_EQ(r.out, "");
    // The broken data set (its first card is a level) fails alone, with its file and line.
    EXPECT_TRUE(startsWith(r.err, reportHead +
                                      "error: several.ens:11: no identification record\n"
                                      "3 data set(s) converted, 1 skipped (not decay data sets), 1 failed; "
                                      "1 file(s) read\n"))
        << r.err;
    EXPECT_EQ(r.err.find('\r'), std::string::npos);  // no progress: standard error is no terminal
    EXPECT_NE(r.err.find("\nslowest data set: several.ens:"), std::string::npos) << r.err;

    // Named by nucleus, parent and decay mode; the second decay of the same kind gets a suffix;
    // each document is what creation of its data set alone writes.
    const std::vector<std::string> sets = datasets(several_);
    const std::map<std::string, std::string> expected = {
        {"24MG_24NA_B-.json", sets[0]}, {"24MG_24NA_B-_2.json", sets[3]}, {"20NE_20NA_EC.json", sets[4]}};
    const std::map<std::string, std::string> written = folderContents(dir() / "out");
    ASSERT_EQ(written.size(), expected.size());
    for (const auto& [name, dataset] : expected) {
        writeFile(dir() / "alone.ens", dataset);
        const Result alone = runIn(dir(), "alone.ens --history-date 2025-01-01 -q");
        ASSERT_EQ(alone.code, 0) << alone.err;
        ASSERT_EQ(written.count(name), 1u) << name;
        EXPECT_EQ(written.at(name), alone.out) << name;
        EXPECT_NE(alone.out.find("\"datasetName\": \"" + dsid(dataset) + "\""), std::string::npos) << name;
    }

    // One thread or several: the same documents.
    for (const char* threads : {"1", "3"}) {
        const Result again = runIn(dir(), std::string("--all several.ens --out-dir out") + threads +
                                              " -j " + threads + " --history-date 2025-01-01 -q");
        EXPECT_EQ(again.code, 1);
        EXPECT_EQ(again.err, "error: several.ens:11: no identification record\n");  // quiet keeps the failures
        EXPECT_EQ(folderContents(dir() / (std::string("out") + threads)), written) << threads;
    }
}

TEST_F(Batch, FoldersGiveTheirEnsdfFilesSortedByName) {
    Result r = runIn(dir(), "--all lib --out-dir out --report out/20NE_20NA_EC.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string report = readFile(dir() / "out" / "20NE_20NA_EC.json");
    EXPECT_TRUE(startsWith(report, reportHead + "2 data set(s) converted, 0 skipped (not decay data sets), 0 failed; "
                                                "2 file(s) read\n"))
        << report;
    // The report keeps its name; a.ens comes before b.ens.
    EXPECT_NE(readFile(dir() / "out" / "20NE_20NA_EC_2.json").find("\"datasetName\": \"20NA EC DECAY (447.9 MS)\""),
              std::string::npos);
    EXPECT_NE(readFile(dir() / "out" / "20NE_20NA_EC_3.json").find("\"datasetName\": \"20NA EC DECAY\""),
              std::string::npos);
    EXPECT_EQ(folderContents(dir() / "out").size(), 3u);

    // A file that cannot be read fails alone; the others are converted.
    r = runIn(dir(), "--all missing.ens lib/a.ens --out-dir out2");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(startsWith(r.err, reportHead.substr(0, reportHead.size() - 4) + "out2\nerror: cannot open missing.ens\n"
                                  "1 data set(s) converted, 0 skipped (not decay data sets), 0 failed; 2 file(s) read, "
                                  "1 could not be read\n"))
        << r.err;
    EXPECT_TRUE(fs::exists(dir() / "out2" / "20NE_20NA_EC.json"));

    writeFile(dir() / "file", "");
    r = runIn(dir(), "--all lib --out-dir file");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: cannot create folder file\n");
}

// The summary counts the warnings of every data set by kind, the most frequent first and kinds
// of one count in the order of the kind table, each named by the table's words.
TEST_F(Batch, SummaryCountsTheKindsOfTheWarnings) {
    fs::create_directories(dir() / "kinds");
    // No parent and no history in either; an isomeric transition is a general decay data set;
    // the tab after the spin is expanded to blanks.
    writeFile(dir() / "kinds" / "a.ens", " 20NE    20NA EC DECAY (447.9 MS)\n 20NE  L 0.0         0+\t\n");
    writeFile(dir() / "kinds" / "b.ens", " 20NE    20NE IT DECAY\n 20NE  L 0.0         0+\n 20NE  L 1633.7      2+\n");
    const Result r = runIn(dir(), "--all kinds --out-dir out --history-date 2025-01-01");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::size_t at = r.err.find(" warning(s) by kind:");
    ASSERT_NE(at, std::string::npos) << r.err;
    const std::size_t end = r.err.find("slowest data set:", at);
    EXPECT_EQ(r.err.substr(r.err.rfind('\n', at) + 1, end - r.err.rfind('\n', at) - 1),
              "6 warning(s) by kind:\n"
              "       2  no history record TYP=FUL: header.history.fullEvaluation is required by the schema\n"
              "       2  no parent record (P): '...' is required by the schema\n"
              "       1  ENSDF: tabs expanded to the next multiple of 8 columns: ...\n"
              "       1  decay mode '...': general decay data set (levels and gammas only)\n")
        << r.err;
}

TEST_F(Batch, BadCommandLines) {
    const std::string usage = runIn(dir(), "--help").err;
    struct Case {
        std::string args;
        std::string err;
    };
    const Case cases[] = {
        {"--all lib", "--all needs --out-dir DIR\n" + usage},
        {"--all --out-dir out", usage},
        {"--all lib --out-dir out --base x.json", "--all and --base cannot be combined\n" + usage},
        {"--all lib --out-dir out --render x.json", "--all and --render cannot be combined\n" + usage},
        {"--all lib --out-dir out -o x.json", "--all and -o (use --out-dir) cannot be combined\n" + usage},
        {"--all lib --out-dir out -j 0", "-j: a number of threads from 1 to 256\n"},
        {"--all lib --out-dir out -j two", "-j: a number of threads from 1 to 256\n"},
        {"--all lib --out-dir out -j 257", "-j: a number of threads from 1 to 256\n"},
        {"--all lib --out-dir out -j", "-j: a number of threads from 1 to 256\n"},
        {"lib/a.ens --out-dir out", "--out-dir and -j need --all\n" + usage},
        {"lib/a.ens -j 2", "--out-dir and -j need --all\n" + usage},
        {"--all lib --out-dir out --report lib/a.ens", "--report and the input file name the same file: lib/a.ens\n"},
    };
    for (const Case& c : cases) {
        const Result r = runIn(dir(), c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_FALSE(fs::exists(dir() / "out")) << c.args;
    }
}

TEST_F(Batch, ProgressOnlyOnATerminal) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminal";
    const std::string terminal = ::ptsname(master);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int slave = ::open(terminal.c_str(), O_RDWR);
        if (slave < 0 || ::chdir(dir().c_str()) != 0) ::_exit(120);
        ::dup2(slave, 2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execl(TABULON_EXE, TABULON_EXE, "--all", "lib", "several.ens", "--out-dir", "out", "--report", "report.txt",
                static_cast<char*>(nullptr));
        ::_exit(121);
    }
    std::string shown;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 30000) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // the terminal closed with the program
        shown.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Done of total on a line rewritten in place, then wiped; the summary went to the report.
    EXPECT_NE(shown.find("/6 data sets"), std::string::npos) << shown;
    EXPECT_EQ(shown.front(), '\r') << shown;
    EXPECT_EQ(shown.back(), '\r') << shown;
    EXPECT_TRUE(startsWith(readFile(dir() / "report.txt"), reportHead));
}

TEST(BatchNames, NucleusParentAndModeWithASuffixOnAClash) {
    ensdf::OutputNames names({"24MG_24NA_B-.json"});
    struct Case {
        std::string card;
        std::string name;
    };
    const Case cases[] = {
        {" 24MG    24NA B- DECAY (14.997 H)", "24MG_24NA_B-_2.json"},  // the reserved name is taken
        {" 24MG    24NA B- DECAY (20.2 MS)", "24MG_24NA_B-_3.json"},
        {"100AG    100CD EC DECAY (49.1 S)       1989RY02", "100AG_100CD_EC.json"},
        {" 20NE    20na ec decay", "20NE_20NA_EC.json"},
        {"  9C     9C B+A DECAY", "9C_9C_B+A.json"},
        {"238U     242PU SF DECAY", "238U_242PU_SF.json"},
        {" 24MG    B- DECAY", "24MG_B-.json"},  // no parent named
        {"24/MG    24NA B-/N DECAY", "24_MG_24NA_B-_N.json"},  // no folder separators in names
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ensdf::isDecayDataset(c.card)) << c.card;
        EXPECT_EQ(names.next(c.card), c.name) << c.card;
    }
    EXPECT_FALSE(ensdf::isDecayDataset(" 24MG    24MG ADOPTED LEVELS"));
    EXPECT_FALSE(ensdf::isDecayDataset(" 24MG    24NA B-DECAY"));
}

TEST(BatchNames, SummaryListsTheMostFrequentKindsFirst) {
    EXPECT_EQ(ensdf::warningSummary(std::map<std::string, std::size_t>{}), "");
    EXPECT_EQ(ensdf::warningSummary({{"a", 2}, {"b", 30}, {"c", 2}}),
              "34 warning(s) by kind:\n"
              "      30  b\n"
              "       2  a\n"
              "       2  c\n");
    std::map<std::string, std::size_t> many;
    for (int i = 0; i < 30; ++i) many["kind " + std::to_string(100 + i)] = static_cast<std::size_t>(100 + i);
    const std::string summary = ensdf::warningSummary(many);
    EXPECT_TRUE(startsWith(summary, "3435 warning(s) by kind:\n     129  kind 129\n")) << summary;
    // 25 lines for the most frequent kinds (129 down to 105), one for the five others.
    EXPECT_NE(summary.find("     105  kind 105\n     510  (5 other kind(s))\n"), std::string::npos) << summary;
}

}  // namespace
