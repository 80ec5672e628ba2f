#include "schema/Verbatim.h"

#include <algorithm>

#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "json/Utf8.h"

namespace ensdf {

std::vector<std::string> verbatimCards(const Json& record, std::vector<std::string>* problems) {
    std::vector<std::string> cards;
    auto problem = [&](std::string text) {
        if (problems != nullptr) problems->push_back(std::move(text));
    };
    if (!record.isArray()) {
        problem(std::string(kVerbatimRecords) + ": a record is not an array of cards, not written");
        return cards;
    }
    for (const Json& line : record.items()) {
        if (!line.isString()) {
            problem(std::string(kVerbatimRecords) + ": a card is not a string, not written");
            continue;
        }
        std::string text = line.str();
        // Columns are characters: a kept card with characters of several bytes is wider in bytes.
        if (utf8Length(text) > kCardWidth) {
            problem("verbatim card longer than 80 characters, truncated: " + text);
            text.resize(utf8PrefixBytes(text, kCardWidth));
        }
        // A card is read back without its line-end characters and then without trailing blanks,
        // so a card ending in blanks and carriage returns is written as what it reads back as.
        const std::size_t end = text.find_last_not_of(" \r\n");
        if (end == std::string::npos || trim(std::string_view(text).substr(0, end + 1)).empty()) {
            problem("blank verbatim card not written");
            continue;
        }
        cards.push_back(text.substr(0, end + 1));
    }
    return cards;
}

Json& memberBeforeKeptRecords(Json& object, std::string_view name, Json value) {
    if (Json* found = object.get(name)) return *found;
    object.set(name, std::move(value));
    Json::Members& members = object.members();
    const auto verbatim = std::find_if(members.begin(), members.end(),
                                       [](const Json::Member& m) { return m.first == kVerbatimRecords; });
    if (verbatim != members.end()) std::rotate(verbatim, verbatim + 1, members.end());
    return *object.get(name);
}

}  // namespace ensdf
