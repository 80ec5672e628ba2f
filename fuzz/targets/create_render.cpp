// Creation followed by rendering: the cards rendered from any created document
// are 80-column cards without trailing blanks, one origin per card, and they
// read back as a decay data set that creation accepts.

#include <stdexcept>
#include <string>

#include "Checks.h"
#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "generate/Generate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = fuzz::splitLines(fuzz::bytes(data, size));
    ensdf::CreateOptions options;
    options.historyDate = "2026-01-01";
    ensdf::CreateReport report;
    ensdf::Json doc;
    try {
        doc = ensdf::createJsonFromEnsdf(lines, options, report);
    } catch (const std::exception&) {
        return 0;  // the creation target checks which exceptions are allowed
    }

    ensdf::JsonToEnsdfOptions renderOptions;
    renderOptions.writeFinalLevels = size % 2 == 1;
    ensdf::JsonToEnsdfResult rendered;
    try {
        rendered = ensdf::jsonToEnsdf(doc, renderOptions);
    } catch (const std::exception& e) {
        fuzz::fail(std::string("rendering a created document threw: ") + e.what());
    }
    if (rendered.cards.size() != rendered.origins.size()) fuzz::fail("cards and origins differ in number");
    for (const auto& card : rendered.cards) {
        if (card.size() > 80) fuzz::fail("rendered card longer than 80 columns", card);
        if (!card.empty() && card.back() == ' ') fuzz::fail("rendered card with trailing blanks", card);
        // A line feed would split the card in a file. A carriage return inside a line of
        // the input is kept as text and comes back as it came; none may appear otherwise.
        if (card.find('\n') != std::string::npos) fuzz::fail("rendered card holds a line feed", card);
        if (card.find('\r') != std::string::npos && fuzz::bytes(data, size).find('\r') == std::string_view::npos)
            fuzz::fail("rendered card holds a carriage return that the input did not", card);
    }

    // The rendering is itself a data set of one decay, readable by creation.
    const ensdf::EnsdfDataset ds = ensdf::parseEnsdf(rendered.cards);
    fuzz::checkDataset(ds, rendered.cards.size());
    ensdf::CreateReport again;
    try {
        ensdf::Json twice = ensdf::createJsonFromEnsdf(rendered.cards, options, again);
        fuzz::checkStableText(twice, "creation from the rendering");
    } catch (const std::exception& e) {
        std::string all;
        for (const auto& c : rendered.cards) all += c + "\n";
        fuzz::fail(std::string("creation refused the rendering of a created document: ") + e.what(), all);
    }
    return 0;
}
