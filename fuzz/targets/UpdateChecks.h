#pragma once
// What every update promises about the document it leaves, whatever base and cards it was given.

#include <exception>
#include <string>

#include "Checks.h"
#include "generate/Generate.h"
#include "update/Update.h"

namespace fuzz {

inline void checkUpdatedDocument(ensdf::Json& doc, const ensdf::UpdateReport& report) {
    for (const auto& m : report.modifications)
        if (!m.starts_with("$")) fail("modification line without a path", m);
    if (!doc.isObject() || doc.get("header") == nullptr) fail("updated document lost its header");
    checkStableText(doc, "update");
    try {
        const auto rendered = ensdf::jsonToEnsdf(doc, ensdf::JsonToEnsdfOptions{});
        for (const auto& card : rendered.cards)
            if (ensdf::utf8Length(card) > 80) fail("card of the updated document longer than 80 columns", card);
    } catch (const std::exception& e) {
        fail(std::string("rendering the updated document threw: ") + e.what());
    }
}

}  // namespace fuzz
