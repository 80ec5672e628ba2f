// The update mode of the program, end to end: report, exit codes, safe output.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "generate/Generate.h"
#include "testsupport/Cards.h"
#include "testsupport/Program.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;
using namespace ensdf::testing;

// Each test gets a directory named by process id and test name, so parallel or repeated runs do
// not share files. SetUp writes small.ens and a base.json created from it.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tabulon-update-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run left under the same name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        cards = readCards(std::string(TEST_DATA_DIR) + "/small.ens");
        write("small.ens", cards);
        writeText("base.json", createdDocument(cards).dump(4));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::vector<std::string>& lines) const {
        std::ofstream out(path(name), std::ios::binary);
        for (const std::string& line : lines) out << line << '\n';
    }
    void writeText(const std::string& name, const std::string& text) const {
        std::ofstream out(path(name), std::ios::binary);
        out << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the program with the arguments; its standard output and error are kept in `last`.
    int run(const std::string& arguments) {
        last = runIn(dir, arguments);
        return last.code;
    }

    fs::path dir;
    std::vector<std::string> cards;
    Result last;
};

// Without -o, the JSON goes to standard output, byte for byte the base. Standard error carries the
// report.
TEST_F(Cli, UnchangedFileGivesNoModification) {
    EXPECT_EQ(run(path("small.ens") + " --base " + path("base.json")), 0);
    EXPECT_EQ(last.out, read("base.json"));
    EXPECT_EQ(last.err, "JSON schema version: 1.0.0\n0 modification(s)\n");
}

// With --report, the report goes to the file and standard error stays empty. Modifications come
// before warnings. The unknown column-80 flag is only a warning, while the intensity in columns 22
// to 29 is a modification.
TEST_F(Cli, ReportListsModificationsThenWarnings) {
    std::vector<std::string> edited = cards;
    setColumns(edited[lineStarting(edited, " 60NI  L 1332.5")], 80, 80, "X");
    setColumns(edited[lineStarting(edited, " 60NI  G")], 22, 29, "90");
    write("edited.ens", edited);
    EXPECT_EQ(run(path("edited.ens") + " --base " + path("base.json") + " -o " + path("new.json") + " --report " +
                  path("report.txt")),
              0);
    EXPECT_EQ(last.err, "");
    EXPECT_EQ(read("report.txt"),
              "JSON schema version: 1.0.0\n1 modification(s)\n"
              "  $.gammasTable.gammas[0].intensity: '100' -> '90'\n"
              "warning: $.levelsTable.levels[1] [L Q]: unknown column-80 flag 'X'\n");
    EXPECT_NE(read("new.json").find("\"evaluatorInput\": \"90\""), std::string::npos);
}

TEST_F(Cli, AddedRecordsGiveExitCodeThree) {
    std::vector<std::string> edited = cards;
    edited.push_back(card(" 60NI  L", "2000"));
    write("edited.ens", edited);
    const std::string warning = "warning: record added to the ENSDF file (not applied to the JSON):  60NI  L 2000\n";

    // Exit code 3 for an added record. The addition is not applied, so the written JSON equals the
    // base.
    EXPECT_EQ(run(path("edited.ens") + " --base " + path("base.json") + " -o " + path("new.json")), 3);
    EXPECT_EQ(read("new.json"), read("base.json"));
    EXPECT_EQ(last.err, "JSON schema version: 1.0.0\n0 modification(s)\n" + warning);

    // -q silences the report but keeps exit code 3.
    EXPECT_EQ(run(path("edited.ens") + " --base " + path("base.json") + " -q"), 3);
    EXPECT_EQ(last.err, "");

    // --strict writes no file and nothing to standard output; the warning is followed by the
    // error.
    EXPECT_EQ(run(path("edited.ens") + " --base " + path("base.json") + " --strict -o " + path("strict.json")), 3);
    EXPECT_FALSE(fs::exists(path("strict.json")));
    EXPECT_EQ(last.out, "");
    EXPECT_EQ(last.err, warning + "error: records added or removed in " + path("edited.ens") +
                                   " (--strict): JSON not written\n");
}

// Each failure exits with 1 and leaves the existing output file untouched.
TEST_F(Cli, FailedRunLeavesTheOutputFileAsItWas) {
    writeText("good.json", "{\"keep\": true}");
    writeText("noheader.json", "{\"levelsTable\": {}}");
    EXPECT_EQ(run(path("small.ens") + " --base " + path("noheader.json") + " -o " + path("good.json")), 1);
    EXPECT_EQ(last.err, "error: no 'header' object: not an ENSDF-JSON file?\n");
    EXPECT_EQ(read("good.json"), "{\"keep\": true}");

    // Truncated JSON; only the "error: " prefix of the message is checked.
    writeText("broken.json", "{\n\"header\": ");
    EXPECT_EQ(run(path("small.ens") + " --base " + path("broken.json") + " -o " + path("good.json")), 1);
    EXPECT_EQ(last.err.rfind("error: ", 0), 0u);
    EXPECT_EQ(read("good.json"), "{\"keep\": true}");
    // Only the document itself is in the folder afterwards: no temporary file is left behind.
    std::size_t files = 0;
    // Counts names beginning with '.', so any such file left behind fails the test.
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0u);
}

// The document is rendered unchanged, so the only modification is the history entry from the
// author and date options. The report names the schema version "beta".
TEST_F(Cli, HistoryEntryAndDialectOfABetaDocument) {
    fs::copy_file(std::string(TEST_DATA_DIR) + "/beta-dialect.json", path("beta.json"));
    JsonToEnsdfOptions options;
    options.writeFinalLevels = true;
    write("beta.ens", jsonToEnsdf(Json::parseFile(path("beta.json")), options).cards);
    EXPECT_EQ(run(path("beta.ens") + " --base " + path("beta.json") + " -o " + path("new.json") +
                  " --history-author \"A. Name\" --history-date 2024-02-03"),
              0);
    EXPECT_EQ(last.err, "JSON schema version: beta\n1 modification(s)\n  $.header.history.updates: entry added\n");
    const Json doc = Json::parse(read("new.json"));
    EXPECT_EQ(doc.get("header")->get("history")->get("updates")->dump(0),
              Json::parse(R"([{"date":"2024-02-03","authors":[{"name":"A. Name"}]}])").dump(0));
}

}  // namespace
}  // namespace ensdf
