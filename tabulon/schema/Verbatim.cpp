#include "schema/Verbatim.h"

#include "ensdf/CardReader.h"
#include "ensdf/CardWriter.h"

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
        if (text.size() > 80) {
            problem("verbatim card longer than 80 characters, truncated: " + text);
            text.resize(80);
        }
        if (trim(text).empty()) {
            problem("blank verbatim card not written");
            continue;
        }
        cards.push_back(rtrim(text));
    }
    return cards;
}

}  // namespace ensdf
