// Continuation items a record gave again for a field it has (repeatedFields).

#include "ensdf/CardWriter.h"
#include "generate/Converter.h"
#include "schema/RepeatedFields.h"

namespace ensdf {

// Builds continuation cards with '2' in column 7 for the named elements of the row's
// repeated-fields array. A missing member gives no cards; a member that is not an array gives a
// warning and no cards.
CardList Converter::repeatedFieldCards(const Json* row, char recordType) {
    CardList cards;
    const Json* kept = row == nullptr ? nullptr : row->find(kRepeatedFields);
    if (kept == nullptr) return cards;
    if (!kept->isArray()) {
        warn(std::string(kRepeatedFields) + " is not an array, not written");
        return cards;
    }
    std::vector<std::string> items;
    std::string name;
    EnsdfItem item;
    for (const Json& element : kept->items()) {
        // An element that repeatedFieldItem rejects gets a warning and is skipped, and its subtree
        // is not marked as used.
        if (!repeatedFieldItem(element, name, item)) {
            warn(std::string(kRepeatedFields) + " element without a name, not written");
            continue;
        }
        element.markSubtreeUsed();
        items.push_back(contItem(name, Field{true, item.value, item.uncertainty, item.nsrKeys}));
    }
    // All items go into one continuationCards call, so nothing is appended when no element had a
    // name.
    if (!items.empty()) cards.append(continuationCards(nucid, recordType, '2', items), CardOrigin{});
    return cards;
}

}  // namespace ensdf
