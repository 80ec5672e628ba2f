// Update with a fuzzed edited file against a fixed base document: the update
// never throws for a base that has a header, names every change by a path, and
// leaves a document that is written stably and can be rendered again.
// With FUZZ_UPDATE_SEED_DIR set, the rendering of the base is written there
// as a seed (the natural starting point of an edit).

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Checks.h"
#include "UpdateChecks.h"
#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "generate/Generate.h"
#include "update/Update.h"

namespace {

// The document the creation makes of the example data set: it carries every kind of
// quantity, uncertainty and comment that the update can change.
const ensdf::Json& base() {
    static const ensdf::Json doc = [] {
        ensdf::CreateOptions options;
        options.historyDate = "2026-01-01";
        ensdf::CreateReport report;
        return ensdf::createJsonFromEnsdf(fuzz::firstDataSet(ROOT_DIR "/examples/tabulon/example.ens"), options,
                                          report);
    }();
    return doc;
}

ensdf::UpdateOptions updateOptions() {
    ensdf::UpdateOptions o;
    o.historyAuthor = "fuzz";
    o.historyComment = "fuzzed edit";
    o.historyDate = "2026-01-01";
    return o;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("FUZZ_UPDATE_SEED_DIR")) {
        ensdf::Json copy = base();
        const auto rendered = ensdf::jsonToEnsdf(copy, ensdf::JsonToEnsdfOptions{});
        std::ofstream out(std::string(dir) + "/base_rendering.ens", std::ios::binary);
        for (const auto& card : rendered.cards) out << card << '\n';
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = fuzz::splitLines(fuzz::bytes(data, size));
    ensdf::Json doc = base();
    ensdf::UpdateOptions options = updateOptions();
    options.ensdfRounding = size % 2 == 1;
    ensdf::UpdateReport report;
    try {
        report = ensdf::updateJsonFromEnsdf(doc, lines, options);
    } catch (const std::exception& e) {
        fuzz::fail(std::string("update threw: ") + e.what());
    }
    fuzz::checkUpdatedDocument(doc, report);
    return 0;
}
