// The built program end to end: arguments, exit codes, document and report files.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string usage =
    "usage: tabulon modified.ens --base original.json [-o updated.json] [--report FILE]\n"
    "                  [--history-author NAME] [--history-comment TEXT] [--history-date YYYY-MM-DD]\n"
    "                  [--endpoint-rounding nndc|ensdf] [--strict] [-q]\n"
    "       tabulon file.ens [-o new.json] [--report FILE] [--history-...] [--endpoint-rounding ...] [-q]\n"
    "                  (creation of a JSON file, schema 1.0.0, without --base)\n";

// A document in the layout the program writes: four blanks, no line feed at the end.
const std::string baseDocument =
    "{\n"
    "    \"header\": {\n"
    "        \"schemaVersion\": \"1.0.0\",\n"
    "        \"title\": \"caf\xc3\xa9 \\u0001\"\n"
    "    },\n"
    "    \"a\": 1.50,\n"
    "    \"a\": [\n"
    "        1E+3,\n"
    "        {}\n"
    "    ]\n"
    "}";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Each test runs the program in a folder of its own.
class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        dir_ = fs::temp_directory_path() /
               ("tabulon-cli-" + std::to_string(now) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
        writeFile(dir_ / "base.json", baseDocument);
        writeFile(dir_ / "edited.ens", "\n");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    Result run(const std::string& args) const {
        const std::string command = "cd '" + dir_.string() + "' && '" + std::string(TABULON_EXE) + "' " + args +
                                    " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readFile(dir_ / "stdout.txt");
        r.err = readFile(dir_ / "stderr.txt");
        fs::remove(dir_ / "stdout.txt");
        fs::remove(dir_ / "stderr.txt");
        return r;
    }

    fs::path dir_;
};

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
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST_F(Cli, UpdateWritesBaseBackUnchangedWithReport) {
    const Result r = run("edited.ens --base base.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, baseDocument);
    EXPECT_EQ(r.err, "JSON schema version: 1.0.0\n0 modification(s)\n");
}

TEST_F(Cli, UpdateAcceptsEveryOption) {
    const Result r = run(
        "--history-author 'A. Author' --history-comment 'a comment' --history-date 2024-01-02 "
        "--endpoint-rounding nndc --endpoint-rounding ensdf --strict edited.ens --base base.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, baseDocument);
}

TEST_F(Cli, ExampleDocumentRoundTripsToFile) {
    const std::string example = readFile(fs::path(EXAMPLES_DIR) / "tabulon" / "example.json");
    ASSERT_FALSE(example.empty());
    writeFile(dir_ / "example.json", example);
    const Result r = run("edited.ens --base example.json -o out.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "JSON schema version: 1.0.0\n0 modification(s)\n");
    EXPECT_EQ(readFile(dir_ / "out.json"), example);
}

TEST_F(Cli, OutputReplacesAnExistingFileAndLeavesNoTemporaryFile) {
    writeFile(dir_ / "out.json", std::string(100000, 'x'));
    const Result r = run("edited.ens --base base.json -o out.json -q");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir_ / "out.json"), baseDocument);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 3);  // base.json, edited.ens, out.json
}

TEST_F(Cli, UpdateInPlaceKeepsPermissions) {
    fs::permissions(dir_ / "base.json", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Result r = run("edited.ens --base base.json -o base.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(readFile(dir_ / "base.json"), baseDocument);
    EXPECT_EQ(fs::status(dir_ / "base.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Cli, LaterOptionReplacesEarlierAndSecondPositionalIsTheInput) {
    const Result r = run("missing.ens -o first.json edited.ens --base missing.json --base base.json -o second.json");
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(fs::exists(dir_ / "first.json"));
    EXPECT_EQ(readFile(dir_ / "second.json"), baseDocument);
}

TEST_F(Cli, DialectOfTheBaseDocument) {
    struct Case {
        std::string document;
        std::string dialect;
    };
    const Case cases[] = {
        {R"({"header": {"schemaVersion": "beta"}})", "beta"},
        {R"({"header": {}, "parents": []})", "beta"},
        {R"({"parents": []})", "beta"},
        {R"({"header": {"schemaVersion": "1.0.0"}, "parents": []})", "1.0.0"},
        {R"({"header": {"schemaVersion": "Beta"}})", "1.0.0"},
        {R"({"header": {}})", "1.0.0"},
    };
    for (const Case& c : cases) {
        writeFile(dir_ / "doc.json", c.document);
        const Result r = run("edited.ens --base doc.json");
        EXPECT_EQ(r.code, 0) << c.document;
        EXPECT_EQ(r.err, "JSON schema version: " + c.dialect + "\n0 modification(s)\n") << c.document;
    }
}

TEST_F(Cli, ReportToFileAndQuiet) {
    Result r = run("edited.ens --base base.json -o out.json --report report.txt");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir_ / "report.txt"), "JSON schema version: 1.0.0\n0 modification(s)\n");

    writeFile(dir_ / "report.txt", "old");
    r = run("edited.ens --base base.json -o out.json --report report2.txt -q");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(dir_ / "report2.txt"));

    // A report file that cannot be opened loses the report, nothing more.
    r = run("edited.ens --base base.json -o out.json --report no-such-folder/report.txt");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir_ / "out.json"), baseDocument);
}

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
}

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

TEST_F(Cli, DeeplyNestedBaseIsAnErrorNotACrash) {
    writeFile(dir_ / "deep.json", std::string(200000, '['));
    const Result r = run("edited.ens --base deep.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: JSON parse error at line 1, column 1001: nesting too deep\n");
}

}  // namespace
