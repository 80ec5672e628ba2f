// Updating a document with the very ENSDF file it was created from changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "update/Update.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ensFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".ens") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Records of a data set that creation does not convert come back as added
// records; these are the only ones expected, per data set (first card, trimmed).
const std::map<std::string, std::vector<std::string>>& expectedAdded() {
    static const std::map<std::string, std::vector<std::string>> table = {};
    return table;
}

struct Outcome {
    std::string name;
    bool created = false;
    std::string error;
    UpdateReport report;
    bool identical = false;
};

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
    out.identical = reread.dump(4) == before;
    return out;
}

void checkFixpoint(const fs::path& file) {
    SCOPED_TRACE(file.filename().string());
    const Outcome o = runFixpoint(file);
    if (!o.created) GTEST_SKIP() << "creation refuses " << o.name << ": " << o.error;
    EXPECT_TRUE(o.report.modifications.empty()) << o.report.modifications.size() << " modification(s), first: "
                                                 << o.report.modifications.front();
    EXPECT_TRUE(o.identical);
    std::vector<std::string> added;
    for (const std::string& w : o.report.warnings) {
        static const std::string removed = "record removed from the ENSDF file";
        EXPECT_NE(w.rfind(removed, 0), 0u) << w;
        static const std::string prefix = "record added to the ENSDF file (not applied to the JSON): ";
        if (w.rfind(prefix, 0) == 0) added.push_back(w.substr(prefix.size()));
    }
    const auto found = expectedAdded().find(o.name);
    const std::vector<std::string> expected = found == expectedAdded().end() ? std::vector<std::string>{} : found->second;
    EXPECT_EQ(added, expected);
    EXPECT_EQ(o.report.recordsAddedOrRemoved, added.size());
    for (const std::string& m : o.report.modifications) ADD_FAILURE() << m;
}

TEST(Fixpoint, EveryCorpusDataSet) {
    const std::vector<fs::path> files = ensFiles(ENSDF_CORPUS_DIR);
    if (files.empty()) GTEST_SKIP() << "no ENSDF corpus at " << ENSDF_CORPUS_DIR;
    for (const fs::path& file : files) checkFixpoint(file);
}

TEST(Fixpoint, EveryCreationFixture) {
    const std::vector<fs::path> files = ensFiles(fs::path(TEST_DATA_DIR) / ".." / ".." / ".." / "create" / "tests" / "data");
    if (files.empty()) GTEST_SKIP() << "no creation fixtures";
    for (const fs::path& file : files) checkFixpoint(file);
}

}  // namespace
}  // namespace ensdf
