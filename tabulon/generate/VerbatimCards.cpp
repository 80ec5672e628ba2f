// Records kept as card images (the verbatimRecords extension), written back where they were.

#include <string_view>

#include "ensdf/Text.h"
#include "generate/Converter.h"
#include "schema/Verbatim.h"

namespace ensdf {

namespace {

char cardColumn(std::string_view card, std::size_t n) { return n <= card.size() ? card[n - 1] : ' '; }

}  // namespace

bool startsRecordCard(std::string_view card) {
    return cardColumn(card, 6) == ' ' && !isCommentLetter(cardColumn(card, 7));
}

char keptRecordType(std::string_view card) {
    return cardColumn(card, 6) == ' ' && cardColumn(card, 7) == ' ' ? cardColumn(card, 8) : ' ';
}

namespace {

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
        if (!wanted(which, readable ? keptRecordType(record[0].asString()) : ' ')) continue;
        const std::vector<std::string> cards = verbatimCards(record, &warnings);
        if (cards.empty()) continue;
        // Only a card that starts a record may stand for the kept record: the update must not
        // take a comment or continuation card for it.
        const bool startsRecord = startsRecordCard(cards.front());
        if (!startsRecord)
            warn(std::string(kVerbatimRecords) + ": a record does not begin with a record card: " + cards.front());
        out.append(cards, startsRecord ? CardOrigin{CardOrigin::Record, &record, nullptr} : CardOrigin{});
    }
}

}  // namespace ensdf
