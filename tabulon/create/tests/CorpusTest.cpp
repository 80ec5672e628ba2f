// Every real data set of the corpus through the built program, and cut at fixed lines in-process.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "TestSupport.h"
#include "testsupport/Cards.h"
#include "testsupport/Corpus.h"
#include "testsupport/Program.h"
#include "ensdf/Text.h"

namespace ensdf::testing {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpusFiles() { return dataSetFiles(ENSDF_CORPUS_DIR); }

std::vector<std::string> fileLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Expected {
    std::uint64_t levels = 0, gammas = 0, betas = 0, alphas = 0;
    std::size_t comments = 0;  // comment texts that must reach the document
};

// What the conversion rules promise for a data set, counted from its records.
Expected expectedFor(const EnsdfDataset& data) {
    Expected e;
    std::string mode;
    if (!data.records.empty())
        if (const EnsdfItem* dsid = data.records.front().item("DSID")) {
            const std::string name = toUpper(dsid->value);
            const std::size_t at = name.find(" DECAY");
            if (at != std::string::npos) {
                const std::string head = trim(name.substr(0, at));
                mode = head.substr(head.rfind(' ') == std::string::npos ? 0 : head.rfind(' ') + 1);
            }
        }
    const bool betaMode = mode == "B-" || mode == "B+" || mode == "EC" || mode == "EC+B+";
    bool levelSeen = false;
    std::size_t comments = data.comments.size();
    for (std::size_t i = 1; i < data.records.size(); ++i) {
        const EnsdfRecord& r = data.records[i];
        if (r.type == "L") {
            levelSeen = true;
            ++e.levels;
        } else if (r.type == "G") {
            ++e.gammas;
        } else if (r.type == "A") {
            ++e.alphas;
        } else if ((r.type == "B" || r.type == "E") && betaMode && levelSeen) {
            ++e.betas;
        }
        // A record the document does not hold keeps its comments with its cards.
        comments += r.comments.size();
    }
    // Table comments of a table without rows are dropped with a warning.
    for (const EnsdfComment& c : data.comments) {
        const bool empty = (c.recordType == 'L' && e.levels == 0) || (c.recordType == 'G' && e.gammas == 0) ||
                           ((c.recordType == 'B' || c.recordType == 'E') && e.betas == 0) ||
                           (c.recordType == 'A' && e.alphas == 0);
        if (empty) --comments;
    }
    e.comments = comments;
    return e;
}

// Comment cards that start a comment among the cards of records kept verbatim.
std::size_t countVerbatimComments(const Json& records) {
    std::size_t n = 0;
    for (const Json& record : records.items())
        for (const Json& card : record.items()) {
            const std::string text = card.str() + "        ";
            if (text[5] == ' ' && std::string("CDTcdt").find(text[6]) != std::string::npos) ++n;
        }
    return n;
}

// Comment texts in the document: strings of every "comments" array, table comments, tabular
// comments, and the comments of records kept verbatim.
std::size_t countComments(const Json& node) {
    std::size_t n = 0;
    if (node.isObject()) {
        for (const auto& [key, value] : node.members()) {
            if ((key == "comments" || key == "tables" || key == "particleComments" || key == "normalizationComments") &&
                value.isArray())
                n += value.size();
            if (key == "verbatimRecords" && value.isArray()) n += countVerbatimComments(value);
            n += countComments(value);
        }
    } else if (node.isArray()) {
        for (const Json& item : node.items()) n += countComments(item);
    }
    return n;
}

TEST(CreateCorpus, EveryDataSetThroughTheProgram) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << ENSDF_CORPUS_DIR;
    // A folder of its own: two builds testing at once must not share their files.
    const ScratchDir scratch("tabulon-create-corpus");
    const fs::path& work = scratch.path();
    const std::string report = (work / "report.txt").string();
    std::string pythonCheck =
        "python3 -c 'import json,sys\nfor p in sys.argv[1:]:\n    try: json.load(open(p))\n"
        "    except Exception as e: print(p, e); sys.exit(1)'";

    std::ostringstream table;
    table << std::left << std::setw(40) << "data set" << std::right << std::setw(9) << "warnings"
          << "  most frequent\n";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string json = (work / (file.stem().string() + ".json")).string();
        fs::remove(json);
        const std::string args = shellWord(file.string()) + " -o " + shellWord(json) + " --report " +
                                 shellWord(report) + " --history-date 2024-01-02";
        const Result run = runIn(work, args);
        ASSERT_EQ(run.code, 0) << args << "\n" << run.err;
        pythonCheck += " " + shellWord(json);  // one interpreter for all outputs keeps the run short

        const std::vector<std::string> lines = fileLines(report);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "JSON schema version: 1.0.0 (+ spectralShape extension), file created from " +
                                file.string());
        unsigned long long levels = 0, gammas = 0, betas = 0, alphas = 0, endpoints = 0;
        ASSERT_EQ(std::sscanf(lines[1].c_str(),
                              "%llu level(s), %llu gamma(s), %llu beta(s), %llu alpha(s); %llu calculated endpoint",
                              &levels, &gammas, &betas, &alphas, &endpoints),
                  5)
            << lines[1];
        const EnsdfDataset data = parseEnsdf(readCards(file.string()));
        const Expected expected = expectedFor(data);
        EXPECT_EQ(levels, expected.levels);
        EXPECT_EQ(gammas, expected.gammas);
        EXPECT_EQ(betas, expected.betas);
        EXPECT_EQ(alphas, expected.alphas);
        EXPECT_LE(endpoints, betas);

        std::map<std::string, int> kinds;
        std::size_t warnings = 0;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            const std::string& w = lines[i];
            ASSERT_EQ(w.rfind("warning: ", 0), 0u) << w;
            ++warnings;
            // Records of the converted types are never dropped as unknown.
            for (const char* type : {"'L'", "'G'", "'B'", "'E'", "'A'", "'P'", "'N'", "'PN'", "'H'"})
                EXPECT_EQ(w.find(std::string("record type ") + type + " not converted"), std::string::npos) << w;
            EXPECT_EQ(w.find("lost"), std::string::npos) << w;
            const std::size_t colon = w.find(": ", 9);
            std::string kind = w.substr(colon == std::string::npos ? 9 : colon + 2, 30);
            ++kinds[kind];
        }
        auto most = std::max_element(kinds.begin(), kinds.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
        table << std::left << std::setw(40) << file.filename().string() << std::right << std::setw(9) << warnings
              << "  " << (most == kinds.end() ? std::string() : std::to_string(most->second) + " x " + most->first)
              << "\n";

        // Every comment reaches the document, except those the rules drop with a warning.
        const Json document = Json::parseFile(json);
        EXPECT_EQ(countComments(document), expected.comments);
    }
    std::cout << table.str();
    // An independent parser reads every output.
    if (!haveTool("python3")) GTEST_SKIP() << "python3 is not installed: the outputs were not read by its json module";
    EXPECT_EQ(std::system(pythonCheck.c_str()), 0) << "an output is not valid JSON";
}

TEST(CreateCorpus, CutDataSetsNeverFail) {
    const std::vector<fs::path> files = corpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus at " << ENSDF_CORPUS_DIR;
    for (const fs::path& file : files) {
        const std::vector<std::string> all = readCards(file.string());
        const std::size_t n = all.size();
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{7}, n / 3, 2 * n / 3,
                                n > 0 ? n - 1 : 0}) {
            if (cut > n) continue;
            for (bool halfLine : {false, true}) {
                SCOPED_TRACE(file.filename().string() + " cut at " + std::to_string(cut) +
                             (halfLine ? " and a half" : ""));
                std::vector<std::string> lines(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(cut));
                if (halfLine && cut < n) lines.push_back(all[cut].substr(0, all[cut].size() / 2));
                CreateReport report;
                try {
                    const Json document = createJsonFromEnsdf(lines, fixedDate(), report);
                    const std::string text = document.dump(4);
                    EXPECT_EQ(Json::parse(text).dump(4), text);
                } catch (const std::runtime_error& e) {
                    // Only the two fatal conditions may stop a cut data set (a half identification
                    // card may lose the word DECAY).
                    const std::string what = e.what();
                    EXPECT_TRUE(what == "no identification record" ||
                                what.find("' is not a decay data set") != std::string::npos)
                        << what;
                }
            }
        }
    }
}

}  // namespace
}  // namespace ensdf::testing

namespace ensdf::testing {
namespace {

TEST(CreateProgram, ExampleDataSetConvertsWithoutWarnings) {
    // A folder of its own: two builds testing at once must not share their files.
    const ScratchDir scratch("tabulon-create-example");
    const fs::path& work = scratch.path();
    const std::string input = std::string(EXAMPLES_DIR) + "/tabulon/example.ens";
    const std::string json = (work / "example.json").string();
    const std::string report = (work / "report.txt").string();
    const Result run = runIn(work, shellWord(input) + " -o " + shellWord(json) + " --report " + shellWord(report) +
                                       " --history-date 2025-01-01");
    ASSERT_EQ(run.code, 0) << run.err;
    // 5 levels; 7 gammas; 4 betas, two of them without E, so two end points are calculated.
    EXPECT_EQ(fileLines(report),
              (std::vector<std::string>{
                  "JSON schema version: 1.0.0 (+ spectralShape extension), file created from " + input,
                  "5 level(s), 7 gamma(s), 4 beta(s), 0 alpha(s); 2 calculated endpoint energy(ies)"}));
    const Json document = Json::parseFile(json);
    // 5515.45(8) - 4122.889(12): the uncertainty 0.081 rounds to 0.08.
    EXPECT_EQ(flat(at(document, {"betasTable", "betas", "1", "energy"})),
              flat(R"({"unit": "keV", "value": 1392.56, "uncertainty": {"type": "symmetric", "value": 0.08},
                       "evaluatorInput": "1392.56 8", "isCalculated": true,
                       "comments": ["calculated from the Q value and the level energy"]})"));
    // The created document is identical in memory and on disk.
    CreateReport inProcess;
    CreateOptions options;
    options.historyDate = "2025-01-01";
    EXPECT_EQ(createJsonFromEnsdf(readCards(input), options, inProcess).dump(4), document.dump(4));
}

}  // namespace
}  // namespace ensdf::testing
