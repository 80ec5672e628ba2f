// Create, render, then update with the unchanged rendering: for cards that
// creation accepts, the update must find nothing to change (no modification, no
// record added or removed, the document text unchanged). A failure is a finding;
// FUZZ_ROUNDTRIP_REPORT_ONLY=1 prints each kind of change once on standard error
// ("ROUNDTRIP CHANGED", with the rendering) and goes on, to survey many at once.
// Crashes and exceptions are findings in both modes.

#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Checks.h"
#include "create/Create.h"
#include "generate/Generate.h"
#include "update/Update.h"

namespace {

bool strict() {
    static const bool s = [] {
        const char* v = std::getenv("FUZZ_ROUNDTRIP_REPORT_ONLY");
        return v == nullptr || std::string_view(v) != "1";
    }();
    return s;
}

// Report-only mode: each kind of change is printed once (its path without indices).
void report(std::string_view what, const std::string& detail, const std::vector<std::string>& cards) {
    if (strict()) {
        std::string all = detail + "\nthe rendering:\n";
        for (const auto& c : cards) all += c + "\n";
        fuzz::fail(what, all);
    }
    static std::set<std::string> seen;
    std::string kind = std::string(what) + ": ";
    for (std::size_t i = 0; i < detail.size() && detail[i] != ':' && detail[i] != '\n'; ++i) {
        if (detail[i] == '[') {
            while (i < detail.size() && detail[i] != ']') ++i;
            kind += "[]";
        } else {
            kind += detail[i];
        }
    }
    if (seen.insert(kind).second && seen.size() <= 200) {
        std::string all;
        for (std::size_t i = 0; i < cards.size() && i < 40; ++i) all += "    " + cards[i] + "\n";
        std::fprintf(stderr, "ROUNDTRIP CHANGED: %s\n  %s\n  the rendering:\n%s", kind.c_str(),
                     detail.substr(0, 300).c_str(), all.c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = fuzz::splitLines(fuzz::bytes(data, size));
    ensdf::CreateOptions createOptions;
    createOptions.historyDate = "2026-01-01";
    createOptions.ensdfRounding = size % 2 == 1;
    ensdf::CreateReport createReport;
    ensdf::Json doc;
    try {
        doc = ensdf::createJsonFromEnsdf(lines, createOptions, createReport);
    } catch (const std::exception&) {
        return 0;  // the property is about documents that creation made
    }

    std::vector<std::string> cards;
    try {
        ensdf::Json copy = doc;
        cards = ensdf::jsonToEnsdf(copy, ensdf::JsonToEnsdfOptions{}).cards;
    } catch (const std::exception& e) {
        fuzz::fail(std::string("rendering a created document threw: ") + e.what());
    }

    const std::string before = doc.dump(4);
    ensdf::UpdateOptions options;  // no history entry: nothing is asked to change
    options.historyDate = "2026-01-01";
    options.ensdfRounding = createOptions.ensdfRounding;
    ensdf::UpdateReport updateReport;
    try {
        updateReport = ensdf::updateJsonFromEnsdf(doc, cards, options);
    } catch (const std::exception& e) {
        fuzz::fail(std::string("update with the unchanged rendering threw: ") + e.what());
    }
    if (updateReport.recordsAddedOrRemoved != 0) {
        std::string all;
        for (const auto& w : updateReport.warnings) all += w + "\n";
        report("records added or removed", all, cards);
    }
    for (const auto& m : updateReport.modifications) report("modification", m, cards);
    if (updateReport.modifications.empty() && doc.dump(4) != before)
        report("document changed without a modification", "$", cards);
    return 0;
}
