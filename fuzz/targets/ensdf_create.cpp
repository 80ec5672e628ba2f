// ENSDF reader and creation: any card lines give a data set that keeps the
// reader's promises, and creation either refuses with one of its two fatal
// errors or produces a document whose text reads back unchanged and is valid UTF-8, whatever
// bytes came in.

#include <stdexcept>
#include <string>

#include "Checks.h"
#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "json/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lines = fuzz::splitLines(fuzz::bytes(data, size));
    const ensdf::EnsdfDataset ds = ensdf::parseEnsdf(lines);
    fuzz::checkDataset(ds, lines.size());

    ensdf::CreateOptions options;
    options.historyDate = "2026-01-01";  // keeps runs independent of the calendar
    options.ensdfRounding = size % 2 == 1;
    ensdf::CreateReport report;
    ensdf::Json doc;
    try {
        doc = ensdf::createJsonFromEnsdf(lines, options, report);
    } catch (const std::runtime_error& e) {
        if (fuzz::isCreationRefusal(e, fuzz::bytes(data, size))) return 0;
        fuzz::fail(std::string("creation threw an unexpected runtime_error: ") + e.what());
    } catch (const std::exception& e) {
        fuzz::fail(std::string("creation threw: ") + e.what());
    }
    if (!doc.isObject()) fuzz::fail("created document is not an object");
    fuzz::checkStableText(doc, "creation");
    const std::string text = doc.dump(4);
    if (!ensdf::isValidUtf8(text)) fuzz::fail("created document is not valid UTF-8", text);
    for (const auto& w : report.warnings)
        if (!ensdf::isValidUtf8(w.text)) fuzz::fail("creation warning is not valid UTF-8", w.text);
    return 0;
}
