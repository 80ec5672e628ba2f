// Base documents of the wrong shape end with an error or with warnings, never a crash.

#include <gtest/gtest.h>

#include <stdexcept>

#include "testsupport/Cards.h"
#include "update/Updater.h"
#include "update/tests/PathOracle.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

// An object without a header, an array, a string and a document holding only a table each throw
// runtime_error with this exact text. ADD_FAILURE marks the case where nothing was thrown.
TEST(BadInput, DocumentWithoutHeaderIsAnError) {
    for (const char* text : {"{}", "[]", "\"text\"", "{\"levelsTable\": {\"levels\": []}}"}) {
        SCOPED_TRACE(text);
        Json doc = Json::parse(text);
        try {
            updateJsonFromEnsdf(doc, {" 60NI    60CO B- DECAY"}, UpdateOptions{});
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "no 'header' object: not an ENSDF-JSON file?");
        }
    }
}

TEST(BadInput, IndexesOutOfRangeAndWrongKinds) {
    // Hand-made oddities: index lists past the arrays, negative and huge indexes,
    // tables of the wrong kind, comments that are not strings.
    const char* documents[] = {
        R"({"header": {"a": 60, "symbol": "NI", "datasetName": "60CO B- DECAY"},
            "levelsTable": {"levels": [{"energy": {"value": 0, "evaluatorInput": "0"}, "beta": 99,
                                        "emittedGammas": [-1, 500, "x"], "comments": [1, {}, "c"]}]},
            "gammasTable": {"gammas": "none"}, "betasTable": {"betas": [{"finalLevel": 1e12}]}})",
        R"({"header": {"history": [], "a": "x"}, "parent": [], "levelsTable": [], "gammasTable": {"gammas": {}},
            "comments": "text", "tables": [[1, 2], "line"]})",
        R"({"header": {}, "parent": {"qValue": "Q"}, "levelsTable": {"levels": [1, "two", null]},
            "betasTable": {"betas": [{"energy": {"value": 10, "isCalculated": true}, "finalLevel": 2}, 3]}})",
    };
    // The cards cover an identification card, a parent with a Q-value, levels, a flagged level
    // comment, a beta, a gamma, a general comment and a flagged gamma table comment. These reach
    // the mis-shaped members above.
    const std::vector<std::string> cards = {
        " 60NI    60CO B- DECAY", " 60CO  P 0.0                                           2822.8    2",
        " 60NI  L 0.0", " 60NI cL E$new note", " 60NI  L 100", " 60NI  B 500", " 60NI  G 100       5",
        " 60NI c  general", " 60NI cG E(a)$table note"};
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        Json doc = Json::parse(text);
        // The update must not throw, and its result must still dump to text that parses as JSON.
        EXPECT_NO_THROW(updateJsonFromEnsdf(doc, cards, UpdateOptions{"A", "B", "2024-01-01", false}));
        EXPECT_NO_THROW(Json::parse(doc.dump(4)));
    }
}

// Skipped when the corpus file is absent.
TEST(BadInput, EveryMemberReplacedByAnotherKind) {
    const std::string file = "137BA_137CS_B-_1.ens";
    if (!haveCorpusFile(file)) GTEST_SKIP() << "no " << file;
    std::vector<std::string> cards = readCards(corpusFile(file));
    // An edited level energy, so that end points are recalculated as well.
    setColumns(cards[lineStarting(cards, "137BA  L 283.50")], 10, 19, "283.60");
    const Json base = createdDocument(cards);
    std::unordered_map<const Json*, JsonPath> paths;
    // buildPaths maps each value of the base to its path. Non-root paths of at most four steps
    // become targets.
    buildPaths(base, {}, paths);
    std::vector<JsonPath> targets;
    for (const auto& [value, path] : paths)
        if (!path.empty() && path.size() <= 4) targets.push_back(path);
    // Sorted by their text because the map's order is unspecified. This makes the rotation of
    // replacements repeatable.
    std::sort(targets.begin(), targets.end(),
              [](const JsonPath& a, const JsonPath& b) { return pathStr(a) < pathStr(b); });
    const Json replacements[] = {Json::string("x"), Json::array(), Json::number(-7)};
    std::size_t n = 0;
    for (const JsonPath& target : targets) {
        Json doc = base;
        *resolve(doc, target) = replacements[n++ % 3];
        SCOPED_TRACE(pathStr(target));
        try {
            // The report is not checked; only whether the update throws matters.
            const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
            (void)report;
        } catch (const std::exception& e) {
            // Only a document without a usable header is refused.
            EXPECT_EQ(pathStr(target), "$.header") << e.what();
        }
    }
}

}  // namespace
}  // namespace ensdf
