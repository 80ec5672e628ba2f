// Every real data set comes back unchanged: creating a document from it and updating that
// document with the unchanged file exits 0, reports "0 modification(s)", gives no warning and
// leaves the document byte for byte as it was. No data set is exempt.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "json/Json.h"
#include "testsupport/Cards.h"
#include "testsupport/Corpus.h"
#include "update/Update.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;

struct Failure {
    std::string name;
    std::string what;
};

// The exit code, modification count, warnings and identity the command line would give for one data set:
// creation, the document written at an indentation of 4, then the update with the same file.
std::string unchangedFileProblem(const fs::path& file) {
    try {
        const std::vector<std::string> cards = readCards(file.string());
        CreateReport created;
        const std::string before =
            createJsonFromEnsdf(cards, CreateOptions{"", "", "2026-01-01", false}, created).dump(4);
        Json doc = Json::parse(before);
        const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
        std::string problem;
        if (report.recordsAddedOrRemoved != 0)
            problem += "exit 3 (" + std::to_string(report.recordsAddedOrRemoved) + " record(s) added or removed) ";
        if (!report.modifications.empty())
            problem += std::to_string(report.modifications.size()) + " modification(s), first: " +
                       report.modifications.front() + " ";
        if (doc.dump(4) != before) problem += "document changed ";
        // Creation may warn of what the schema cannot say; the unchanged file is no news.
        if (!report.warnings.empty())
            problem += std::to_string(report.warnings.size()) + " warning(s), first: " + report.warnings.front();
        return problem;
    } catch (const std::exception& e) {
        return std::string("exit 1: ") + e.what();
    }
}

void checkFolder(const fs::path& dir) {
    if (!WHOLE_LIBRARY_TESTS) GTEST_SKIP() << "whole-library pass runs in Release builds without sanitizers only";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no data sets at " << dir.string();
    const std::vector<fs::path> files = testing::dataSetFiles(dir);
    if (files.empty()) GTEST_SKIP() << "no .ens file in " << dir.string();

    std::vector<Failure> failures;
    std::string slowest;
    double slowestSeconds = 0;
    for (const fs::path& file : files) {
        const auto start = std::chrono::steady_clock::now();
        std::string problem = unchangedFileProblem(file);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowestSeconds) {
            slowestSeconds = seconds;
            slowest = file.filename().string();
        }
        if (!problem.empty()) failures.push_back({file.filename().string(), std::move(problem)});
    }
    std::cout << files.size() << " data sets, " << files.size() - failures.size() << " unchanged; slowest "
              << slowest << " (" << slowestSeconds << " s)\n";
    for (const Failure& f : failures) ADD_FAILURE() << f.name << ": " << f.what;
}

TEST(WholeLibrary, EveryCorpusDataSetComesBackUnchanged) { checkFolder(ENSDF_CORPUS_DIR); }

TEST(WholeLibrary, EveryLibraryDataSetComesBackUnchanged) { checkFolder(ENSDF_LIBRARY_DIR); }

}  // namespace
}  // namespace ensdf
