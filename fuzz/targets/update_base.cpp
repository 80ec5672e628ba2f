// Update of an arbitrary base document: the input is the text of the base
// document, optionally followed by a line "@@@" and the edited cards; without
// such a line the edited cards are the base's own rendering.
// With FUZZ_SEED_CARDS and FUZZ_SEED_DIR set, the documents created from the card
// files of the first folder are written to the second as seeds, each alone and
// followed by its rendering. For every base that
// reads as JSON, the update either refuses a document without header (the one
// error of the rendering) or names every change by a path and leaves a document
// that is written stably and can be rendered again.

#include <cstdlib>
#include <filesystem>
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

bool isHeaderRefusal(const std::exception& e) {
    return std::string_view(e.what()).starts_with("no 'header' object");
}

void writeSeeds(const char* cardDir, const char* seedDir) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(cardDir, ec)) {
        try {
            ensdf::CreateOptions options;
            options.historyDate = "2026-01-01";
            ensdf::CreateReport report;
            ensdf::Json doc = ensdf::createJsonFromEnsdf(fuzz::firstDataSet(e.path().string()), options, report);
            const std::string text = doc.dump(4);
            const auto rendered = ensdf::jsonToEnsdf(doc, ensdf::JsonToEnsdfOptions{});
            const std::string name = std::string(seedDir) + "/" + e.path().stem().string();
            std::ofstream(name + ".json", std::ios::binary) << text;
            std::ofstream edit(name + "_edit.json", std::ios::binary);
            edit << text << "\n@@@\n";
            for (const auto& card : rendered.cards) edit << card << '\n';
        } catch (const std::exception&) {
            // not a decay data set: no seed
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* cards = std::getenv("FUZZ_SEED_CARDS");
    const char* dir = std::getenv("FUZZ_SEED_DIR");
    if (cards && dir) writeSeeds(cards, dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::bytes(data, size);
    std::size_t sep = input.starts_with("@@@\n") ? 0 : input.find("\n@@@\n");
    const bool edited = sep != std::string_view::npos;
    const std::string_view baseText = edited ? input.substr(0, sep) : input;

    ensdf::Json doc;
    try {
        doc = ensdf::Json::parse(baseText);
    } catch (const std::exception&) {
        return 0;  // the JSON target covers the reader
    }

    std::vector<std::string> cards;
    if (edited) {
        cards = fuzz::splitLines(input.substr(sep + (sep == 0 ? 4 : 5)));
    } else {
        ensdf::Json copy = doc;
        try {
            cards = ensdf::jsonToEnsdf(copy, ensdf::JsonToEnsdfOptions{}).cards;
        } catch (const std::runtime_error& e) {
            if (isHeaderRefusal(e)) return 0;
            fuzz::fail(std::string("rendering the base threw: ") + e.what());
        } catch (const std::exception& e) {
            fuzz::fail(std::string("rendering the base threw: ") + e.what());
        }
    }

    ensdf::UpdateOptions options;
    options.historyAuthor = size % 3 == 0 ? "" : "fuzz";
    options.historyDate = "2026-01-01";
    options.ensdfRounding = size % 2 == 1;
    ensdf::UpdateReport report;
    try {
        report = ensdf::updateJsonFromEnsdf(doc, cards, options);
    } catch (const std::runtime_error& e) {
        if (isHeaderRefusal(e)) return 0;
        fuzz::fail(std::string("update threw: ") + e.what());
    } catch (const std::exception& e) {
        fuzz::fail(std::string("update threw: ") + e.what());
    }
    fuzz::checkUpdatedDocument(doc, report);
    return 0;
}
