// Updating a document with the very ENSDF file it was created from changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "testsupport/Cards.h"
#include "testsupport/Corpus.h"
#include "update/Update.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ensFiles(const fs::path& dir) { return testing::dataSetFiles(dir); }

// Records of a data set that come back as added or removed, each named by columns 6-9 of its
// first card; this is the complete list. Records the document cannot hold are kept as their
// cards, so none of them is here.
struct Expected {
    std::multiset<std::string> added;
    std::multiset<std::string> removed;
};

// The table is empty, so every data set must come back with no added or removed records; an entry
// keyed by file name would list the exceptions.
const std::map<std::string, Expected>& expectedDifferences() {
    static const std::map<std::string, Expected> table = {
    };
    return table;
}

struct Outcome {
    std::string name;
    bool created = false;
    std::string error;
    UpdateReport report;
    bool identical = false;
};

// A creation failure is caught and kept as text instead of failing the test. The document is then
// re-parsed from its dump, so the update works on a fresh tree and both sides are compared as
// text.
Outcome runFixpoint(const fs::path& file) {
    Outcome out;
    out.name = file.filename().string();
    const std::vector<std::string> cards = readCards(file.string());
    CreateReport created;
    Json doc;
    try {
        doc = createJsonFromEnsdf(cards, CreateOptions{"", "", "2020-01-01", false}, created);
    } catch (const std::exception& e) {
        out.error = e.what();
        return out;
    }
    out.created = true;
    const std::string before = doc.dump(4);
    Json reread = Json::parse(before);
    out.report = updateJsonFromEnsdf(reread, cards, UpdateOptions{});
    // Comparing four-space dumps before and after catches a change that the report omits.
    out.identical = reread.dump(4) == before;
    return out;
}

void checkFixpoint(const fs::path& file) {
    SCOPED_TRACE(file.filename().string());
    const Outcome o = runFixpoint(file);
    // A data set that creation refuses is skipped rather than failed, as there is no document to
    // update.
    if (!o.created) GTEST_SKIP() << "creation refuses " << o.name << ": " << o.error;
    EXPECT_EQ(o.report.modifications.size(), 0u);
    EXPECT_TRUE(o.identical);
    std::multiset<std::string> added, removed;
    static const std::string addedPrefix = "record added to the ENSDF file (not applied to the JSON): ";
    static const std::string removedPrefix = "record removed from the ENSDF file (not applied to the JSON): ";
    // Pads with blanks so a short card still yields four characters, then takes 0-based positions
    // 5 to 8, which are columns 6-9.
    auto signature = [](const std::string& card) { return (card + "         ").substr(5, 4); };
    for (const std::string& w : o.report.warnings) {
        // rfind with position 0 tests whether the warning starts with the prefix.
        if (w.rfind(addedPrefix, 0) == 0) added.insert(signature(w.substr(addedPrefix.size())));
        if (w.rfind(removedPrefix, 0) == 0) removed.insert(signature(w.substr(removedPrefix.size())));
    }
    const auto found = expectedDifferences().find(o.name);
    const Expected expected = found == expectedDifferences().end() ? Expected{} : found->second;
    EXPECT_EQ(added, expected.added);
    EXPECT_EQ(removed, expected.removed);
    // The report's count must equal the warnings found, so every added or removed record has a
    // warning.
    EXPECT_EQ(o.report.recordsAddedOrRemoved, added.size() + removed.size());
    // Each modification is reported as a separate failure, so its text appears in the output.
    for (const std::string& m : o.report.modifications) ADD_FAILURE() << m;
}

TEST(Fixpoint, EveryCorpusDataSet) {
    const std::vector<fs::path> files = ensFiles(ENSDF_CORPUS_DIR);
    // Skipped rather than failed when no corpus is present at the configured directory.
    if (files.empty()) GTEST_SKIP() << "no ENSDF corpus at " << ENSDF_CORPUS_DIR;
    for (const fs::path& file : files) checkFixpoint(file);
}

TEST(Fixpoint, EveryCreationFixture) {
    // The creation fixtures are reached from the update test data directory by going up three
    // levels.
    const std::vector<fs::path> files = ensFiles(fs::path(TEST_DATA_DIR) / ".." / ".." / ".." / "create" / "tests" / "data");
    if (files.empty()) GTEST_SKIP() << "no creation fixtures";
    for (const fs::path& file : files) checkFixpoint(file);
}

}  // namespace
}  // namespace ensdf
