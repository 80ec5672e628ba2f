// The mapping over every field of the real data sets: nothing throws, every
// number that reaches a quantity is finite, and every uncertainty has a known type.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "schema/Schema.h"
#include "testsupport/Cards.h"
#include "testsupport/Corpus.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;

// Every file of the folder, the manifest included: reading must not fail on any text.
std::vector<fs::path> corpusFiles() { return testing::dataSetFiles(ENSDF_CORPUS_DIR, ""); }

// Walks array items and object members recursively and returns false at the first number that is
// infinite or NaN; strings, booleans and null pass.
bool finiteNumbers(const Json& j) {
    if (j.isNumber()) return std::isfinite(j.asNumber());
    if (j.isArray()) {
        for (const Json& e : j.items())
            if (!finiteNumbers(e)) return false;
    }
    if (j.isObject()) {
        for (const auto& m : j.members())
            if (!finiteNumbers(m.second)) return false;
    }
    return true;
}

TEST(Corpus, EveryFieldMapsWithoutFault) {
    const std::vector<fs::path> files = corpusFiles();
    // The corpus folder may be absent, so an empty file list skips the test instead of failing it.
    if (files.empty()) GTEST_SKIP() << "no ENSDF corpus at " << ENSDF_CORPUS_DIR;
    const std::set<std::string> types{"none", "unreported", "symmetric", "asymmetric", "limit",
                                      "approximation", "approximate", "calculated", "systematics"};
    std::size_t quantities = 0;
    std::size_t spins = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const EnsdfDataset ds = parseEnsdf(readCards(file.string()));
        for (const EnsdfRecord& rec : ds.records) {
            for (const auto& [name, item] : rec.items) {
                // Each field is tried in both dialects, and a field with no quantity location in a
                // dialect is passed over.
                for (Dialect d : {Dialect::V1, Dialect::Beta}) {
                    FieldLoc loc;
                    if (!quantityLocation(d, rec.type, name, "", loc)) continue;
                    std::vector<std::string> warnings;
                    const Built b = buildQuantity(item, loc.unit, loc.unitText, d, warnings, "[" + rec.type + "]");
                    const Json q = quantityObject(b, item.nsrKeys);
                    ASSERT_TRUE(finiteNumbers(q)) << rec.card << " " << name;
                    ASSERT_TRUE(types.count(std::string(b.uncertainty.find("type")->asString()))) << rec.card << " " << name;
                    // rfind at position 0 is a prefix test: every warning must begin with the
                    // record-type tag given to buildQuantity, followed by ": ".
                    for (const std::string& w : warnings) ASSERT_EQ(w.rfind("[" + rec.type + "]: ", 0), 0u) << w;
                    ASSERT_TRUE(sameItem(&item, &item, loc.unit));
                    ++quantities;
                }
                // Spin-parity text is parsed only for non-empty J fields of level and parent
                // records, and it must give an array of finite numbers.
                if ((rec.type == "L" || rec.type == "P") && name == "J" && !item.value.empty()) {
                    Json out;
                    parseSpinParity(item.value, out, Dialect::V1);
                    ASSERT_TRUE(out.isArray());
                    ASSERT_TRUE(finiteNumbers(out));
                    ++spins;
                }
                if (rec.type == "G" && name == "M") {
                    // The results of mixingName and multipolarityParity are discarded; the calls
                    // only have to finish without throwing for each key.
                    for (const std::string& key : multipolarityKeys(item.value)) {
                        ASSERT_FALSE(key.empty()) << rec.card;
                        (void)mixingName(key);
                        (void)multipolarityParity(key);
                    }
                }
            }
            // Each comment's field list is stripped of flags and made into a label before
            // conversion; the problems are not checked.
            for (const EnsdfComment& c : rec.comments) {
                std::vector<std::string> problems;
                (void)commentToJsonText(c, fieldsLabel(stripFlags(c.fields)), problems);
            }
        }
    }
    // The lower bounds ensure the corpus actually reached the quantity and spin mapping, rather
    // than only being read without error.
    EXPECT_GT(quantities, 100u);
    EXPECT_GT(spins, 10u);
}

}  // namespace
}  // namespace ensdf
