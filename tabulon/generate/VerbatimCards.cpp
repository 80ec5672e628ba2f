// Records kept as card images (the verbatimRecords extension), written back where they were.

#include <string_view>

#include "generate/Converter.h"
#include "schema/Verbatim.h"

namespace ensdf {

namespace {

// The record type a card starts with blank columns 6 and 7: the letter of column 8.
char keptType(const std::string& card) {
    const std::string padded = card + std::string(8, ' ');
    return padded[5] == ' ' && padded[6] == ' ' ? padded[7] : ' ';
}

bool wanted(Converter::KeptRecords which, char type) {
    switch (which) {
        case Converter::KeptRecords::Parents: return type == 'P';
        case Converter::KeptRecords::Normalizations: return type == 'N';
        case Converter::KeptRecords::Others: return type != 'P' && type != 'N';
        default: return true;
    }
}

}  // namespace

void Converter::writeVerbatim(const Json* owner, KeptRecords which) {
    if (owner == nullptr || !owner->isObject()) return;
    const Json* records = owner->find(kVerbatimRecords);
    if (records == nullptr) return;
    if (!records->isArray()) {
        warn(std::string(kVerbatimRecords) + " is not an array of records, not written");
        return;
    }
    for (const Json& record : records->items()) {
        const bool readable = record.isArray() && record.size() > 0 && record[0].isString();
        if (!wanted(which, readable ? keptType(std::string(record[0].asString())) : ' ')) continue;
        const std::vector<std::string> cards = verbatimCards(record, &warnings);
        if (cards.empty()) continue;
        // Only a card that starts a record may stand for the kept record: the update must not
        // take a comment or continuation card for it.
        const std::string first = cards.front() + std::string(8, ' ');
        const bool startsRecord =
            first[5] == ' ' && std::string_view("CDTcdt").find(first[6]) == std::string_view::npos;
        if (!startsRecord)
            warn(std::string(kVerbatimRecords) + ": a record does not begin with a record card: " + cards.front());
        out.append(cards, startsRecord ? CardOrigin{CardOrigin::Record, &record, nullptr} : CardOrigin{});
    }
}

}  // namespace ensdf
