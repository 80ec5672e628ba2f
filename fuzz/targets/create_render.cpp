// Creation followed by rendering: the cards rendered from any created document
// are 80-column cards without trailing blanks or control characters, valid UTF-8
// whatever bytes came in, one origin per card, and they read back as a decay data
// set that creation accepts.

#include <stdexcept>
#include <string>

#include "Checks.h"
#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "generate/Generate.h"
#include "json/Utf8.h"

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
    if (!ensdf::isValidUtf8(doc.dump(4))) fuzz::fail("created document is not valid UTF-8", doc.dump(4));
    for (const auto& card : rendered.cards) {
        // Columns are characters: a card may hold more bytes than columns.
        if (ensdf::utf8Length(card) > 80) fuzz::fail("rendered card longer than 80 columns", card);
        if (!card.empty() && card.back() == ' ') fuzz::fail("rendered card with trailing blanks", card);
        if (!ensdf::isValidUtf8(card)) fuzz::fail("rendered card is not valid UTF-8", card);
        // A line feed would split the card in a file; no control character is card text.
        for (char c : card) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) fuzz::fail("rendered card holds a control character", card);
        }
    }
    for (const auto& w : rendered.warnings)
        if (!ensdf::isValidUtf8(w)) fuzz::fail("rendering warning is not valid UTF-8", w);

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
