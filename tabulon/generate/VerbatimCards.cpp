// Records kept as card images (the verbatimRecords extension), written back where they were.

#include "ensdf/CardReader.h"
#include "ensdf/CardWriter.h"
#include "generate/Converter.h"
#include "schema/Verbatim.h"

namespace ensdf {

void Converter::writeVerbatim(const Json* owner) {
    if (owner == nullptr || !owner->isObject()) return;
    const Json* records = owner->find(kVerbatimRecords);
    if (records == nullptr) return;
    if (!records->isArray()) {
        warn(std::string(kVerbatimRecords) + " is not an array of records, not written");
        return;
    }
    for (const Json& record : records->items()) {
        if (!record.isArray()) {
            warn(std::string(kVerbatimRecords) + ": a record is not an array of cards, not written");
            continue;
        }
        std::vector<std::string> cards;
        for (const Json& line : record.items()) {
            if (!line.isString()) {
                warn(std::string(kVerbatimRecords) + ": a card is not a string, not written");
                continue;
            }
            std::string text = line.str();
            if (text.size() > 80) {
                warn("verbatim card longer than 80 characters, truncated: " + text);
                text.resize(80);
            }
            // A blank card would end the data set.
            if (trim(text).empty()) {
                warn("blank verbatim card not written");
                continue;
            }
            cards.push_back(rtrim(text));
        }
        if (!cards.empty()) out.append(cards, CardOrigin{CardOrigin::Record, &record, nullptr});
    }
}

}  // namespace ensdf
