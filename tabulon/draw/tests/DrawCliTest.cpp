// The drawing mode of the command line: output, report, errors and refusals as in the other modes.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/Program.h"

namespace {

using namespace ensdf::testing;

// Each test gets its own scratch directory holding a copy of the scheme-v1 fixture as master.json.
class DrawCli : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir() / "master.json", readFile(fs::path(TEST_DATA_DIR) / "scheme-v1.json"));
    }
    const fs::path& dir() const { return scratch_.path(); }
    ScratchDir scratch_{"tabulon-draw"};
};

TEST_F(DrawCli, WritesTheSvgToTheFileOrStandardOutputAndReports) {
    // The same report goes to standard error, or to the --report file. It gives the schema version
    // and the counts, then one warning each for the stub gamma and the gamma with no initial
    // level.
    const std::string report =
        "JSON schema version: 1.0.0\n"
        "4 level(s), 6 gamma(s) (1 without final level), 3 feeding(s) drawn from master.json\n"
        "warning: $.gammasTable.gammas[5]: no final level, drawn as a stub\n"
        "warning: $.gammasTable.gammas[6]: no initial level, listed under the scheme\n";
    Result r = runIn(dir(), "--draw master.json -o scheme.svg");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, report);
    const std::string svg = readFile(dir() / "scheme.svg");
    EXPECT_TRUE(startsWith(svg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");

    // With -q and no -o, the SVG goes to standard output byte for byte as written to the file, and
    // the report is suppressed.
    r = runIn(dir(), "--draw master.json -q");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, svg);
    EXPECT_EQ(r.err, "");
    // Naming a report file moves the report there, leaving standard error empty.
    r = runIn(dir(), "--draw master.json --report report.txt -o scheme.svg");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir() / "report.txt"), report);
    // Written through a temporary file that does not stay behind.
    for (const auto& entry : fs::directory_iterator(dir()))
        EXPECT_EQ(entry.path().filename().string().find(".tabulon."), std::string::npos) << entry.path();
}

TEST_F(DrawCli, ADocumentWithoutLevelsIsDrawnAndTheReportSaysSo) {
    // A document with a header and a parent but no level table.
    writeFile(dir() / "bare.json", R"({"header": {"a": 60, "symbol": "Ni"}, "parent": {"a": 60, "symbol": "Co"}})");
    Result r = runIn(dir(), "--draw bare.json -o bare.svg");
    EXPECT_EQ(r.code, 0);
    // The leading newline requires that the no-levels warning is not the report's first line.
    EXPECT_NE(r.err.find("\nwarning: no levels: only the parent and the lists are drawn\n"), std::string::npos) << r.err;
    EXPECT_NE(readFile(dir() / "bare.svg").find("</svg>"), std::string::npos);
    // -q silences warnings too.
    r = runIn(dir(), "--draw bare.json -o bare.svg -q");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(DrawCli, UnreadableMastersAreErrorsNamingThem) {
    writeFile(dir() / "bad.json", "{\"header\": ");
    writeFile(dir() / "list.json", "[1, 2]");
    // A failed run must leave the existing output file untouched, and this content is checked
    // after every case.
    writeFile(dir() / "scheme.svg", "kept");
    struct Case {
        std::string args, err;
    };
    // Messages are matched by prefix, since the parse position and the open failure carry further
    // details.
    const Case cases[] = {
        {"--draw bad.json -o scheme.svg", "error: bad.json: JSON parse error at line 1, column 12: "},
        {"--draw list.json -o scheme.svg", "error: list.json: not a JSON object\n"},
        {"--draw missing.json -o scheme.svg", "error: cannot open "},
    };
    for (const Case& c : cases) {
        const Result r = runIn(dir(), c.args);
        EXPECT_EQ(r.code, 1) << c.args;
        EXPECT_TRUE(startsWith(r.err, c.err)) << c.args << ": " << r.err;
        EXPECT_EQ(readFile(dir() / "scheme.svg"), "kept") << c.args;
    }
}

TEST_F(DrawCli, OptionsOfOtherModesAndOverwritesAreRefused) {
    // Options of other modes and outputs that would overwrite the master are usage refusals with
    // exit code 2, distinct from code 1 for unreadable input.
    const std::string cases[] = {
        "--draw master.json --base master.json", "--draw master.json --render master.json",
        "--draw master.json input.ens",          "--all x --out-dir d --draw master.json",
        "--draw master.json -o master.json",     "--draw master.json --report master.json",
    };
    for (const std::string& args : cases) {
        const Result r = runIn(dir(), args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.err, "") << args;
    }
    // The help text, written to standard error, lists the drawing mode's usage.
    const Result help = runIn(dir(), "--help");
    EXPECT_NE(help.err.find("tabulon --draw master.json [-o scheme.svg]"), std::string::npos);
}

}  // namespace
