// The evaluator's loop over a whole library: create, export (--render), update with the
// unchanged export. Each data set must come back with no record added or removed, no
// modification and the same document, byte for byte. And batch creation of the library writes
// for each data set the document its creation alone writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "ensdf/CardStream.h"
#include "json/Json.h"
#include "main/BatchNames.h"
#include "main/Render.h"
#include "testsupport/Cards.h"
#include "testsupport/Program.h"
#include "testsupport/Corpus.h"
#include "update/Update.h"

namespace {

namespace fs = std::filesystem;

// The lines of a text as the reader splits a file.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) end = text.size();
        while (end > start && text[end - 1] == '\r') --end;
        lines.emplace_back(text, start, end - start);
        start = next;
    }
    return lines;
}

// What keeps one data set from being a fixpoint; empty when it is one. `master` gets the
// created document.
std::string roundTrip(const std::vector<std::string>& cards, std::string& master) {
    ensdf::CreateOptions createOptions;
    createOptions.historyDate = "2026-01-01";
    ensdf::CreateReport created;
    try {
        master = ensdf::createJsonFromEnsdf(cards, createOptions, created).dump(4);
    } catch (const std::exception& e) {
        return std::string("creation: ") + e.what();
    }
    try {
        std::ostringstream exported;
        ensdf::writeCardText(exported, ensdf::renderForEditing(ensdf::Json::parse(master)).cards);
        ensdf::Json document = ensdf::Json::parse(master);
        const ensdf::UpdateReport updated =
            ensdf::updateJsonFromEnsdf(document, splitLines(exported.str()), ensdf::UpdateOptions{});
        if (updated.recordsAddedOrRemoved != 0) {
            return std::to_string(updated.recordsAddedOrRemoved) + " record(s) added or removed";
        }
        if (!updated.modifications.empty()) {
            return std::to_string(updated.modifications.size()) + " modification(s), first " +
                   updated.modifications.front();
        }
        if (document.dump(4) != master) return "document changed";
    } catch (const std::exception& e) {
        return std::string("render or update: ") + e.what();
    }
    return {};
}

TEST(LibraryRoundTrip, RenderThenUpdateChangesNothing) {
    if (!WHOLE_LIBRARY_TESTS) GTEST_SKIP() << "whole-library tests run only in a Release build without sanitizers";
    const fs::path library(ENSDF_LIBRARY_DIR);
    if (!fs::is_directory(library)) GTEST_SKIP() << "no library at " << library;
    const std::vector<fs::path> files = ensdf::testing::dataSetFiles(library);
    ASSERT_FALSE(files.empty());

    ensdf::testing::ScratchDir scratch("tabulon-library");
    const ensdf::testing::Result batch = ensdf::testing::runIn(
        scratch.path(), "--all '" + library.string() + "' --out-dir out -j 2 --history-date 2026-01-01 -q");
    EXPECT_EQ(batch.code, 0) << batch.err;

    std::size_t fixpoints = 0;
    std::size_t sameAsBatch = 0;
    std::vector<std::string> failures;
    ensdf::OutputNames names({});
    for (const fs::path& file : files) {
        const std::vector<std::string> cards = ensdf::readCards(file.string());
        std::string master;
        const std::string problem = roundTrip(cards, master);
        if (problem.empty()) ++fixpoints;
        else failures.push_back(file.filename().string() + ": " + problem);
        // Each library file holds one decay data set.
        const std::optional<std::string> id = ensdf::identificationCard(cards);
        if (id && ensdf::testing::readFile(scratch.path() / "out" / names.next(*id)) == master) ++sameAsBatch;
    }
    EXPECT_EQ(sameAsBatch, files.size());
    std::string listed;
    for (std::size_t i = 0; i < failures.size() && i < 30; ++i) listed += "  " + failures[i] + "\n";
    std::cout << "render round trip: " << fixpoints << " of " << files.size() << " data sets are fixpoints; batch: "
              << sameAsBatch << " documents as created alone\n";
    EXPECT_EQ(fixpoints, files.size()) << failures.size() << " data set(s) change, the first ones:\n" << listed;
}

}  // namespace
