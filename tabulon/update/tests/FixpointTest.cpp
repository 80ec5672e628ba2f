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

// Records of a data set that the created document does not hold come back as
// added records (and a record the document holds elsewhere as removed and added).
// Each is named by columns 6-9 of its first card; this is the complete list.
struct Expected {
    std::multiset<std::string> added;
    std::multiset<std::string> removed;
};

std::multiset<std::string> times(const std::string& signature, int n) {
    std::multiset<std::string> out;
    for (int i = 0; i < n; ++i) out.insert(signature);
    return out;
}

const std::map<std::string, Expected>& expectedDifferences() {
    static const std::map<std::string, Expected> table = {
        // The 1.0.0 schema has one parent: the second and third parents and their
        // normalisation records are not converted.
        {"105MO_252CF_254CF_248CM_SF_1.ens", {{"  P2", "  P3", "  N2", "  N3"}, {}}},
        {"108CD_108IN_EC_1.ens", {{"  P2", "  N2"}, {}}},
        // Same, and a PN record whose only content is a "C" in column 77 and a line of
        // text on its continuation card: nothing the document keeps.
        {"33SI_34AL_B-N_1.ens", {{"  P2", "  N2", " PN "}, {}}},
        // A card with blank columns 7-8 and a P in column 9 (no record type).
        {"112XE_113CS_P_1.ens", {{"   P"}, {}}},
        // A card typed "2H" (a history continuation written without its blank column 6).
        {"123TE_123I_EC_1.ens", {{" 2H "}, {}}},
        // Delayed-particle records (DN, DP, DA) are not converted.
        {"13C_17N_B-A_1.ens", {times("  DA", 3), {}}},
        {"31MG_32NA_B-N_1.ens", {times("  DN", 6), {}}},
        {"31S_32AR_ECP_1.ens", {times("  DP", 33), {}}},
        {"32S_36K_ECA_1.ens", {times("  DA", 20), {}}},
        {"33CL_35CA_EC2P_1.ens", {times("  DP", 1), {}}},
        {"86KR_87BR_B-N_1.ens", {times("  DN", 22), {}}},
        // A second full-evaluation history record: the document keeps one.
        {"35K_35CA_EC+B+_1.ens", {{"  H "}, {}}},
        {"60ZN_60GA_EC_1.ens", {{"  H "}, {}}},
        // Q-value records are not converted.
        {"46V_46CR_B+_1.ens", {{"  Q "}, {}}},
        // An IT decay keeps levels and gammas only: the B record and the Q record go.
        {"it.ens", {{"  B ", "  Q "}, {}}},
        // A B record in an alpha decay is not converted.
        {"alpha.ens", {{"  B "}, {}}},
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
    EXPECT_EQ(o.report.modifications.size(), 0u);
    EXPECT_TRUE(o.identical);
    std::multiset<std::string> added, removed;
    static const std::string addedPrefix = "record added to the ENSDF file (not applied to the JSON): ";
    static const std::string removedPrefix = "record removed from the ENSDF file (not applied to the JSON): ";
    auto signature = [](const std::string& card) { return (card + "         ").substr(5, 4); };
    for (const std::string& w : o.report.warnings) {
        if (w.rfind(addedPrefix, 0) == 0) added.insert(signature(w.substr(addedPrefix.size())));
        if (w.rfind(removedPrefix, 0) == 0) removed.insert(signature(w.substr(removedPrefix.size())));
    }
    const auto found = expectedDifferences().find(o.name);
    const Expected expected = found == expectedDifferences().end() ? Expected{} : found->second;
    EXPECT_EQ(added, expected.added);
    EXPECT_EQ(removed, expected.removed);
    EXPECT_EQ(o.report.recordsAddedOrRemoved, added.size() + removed.size());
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
