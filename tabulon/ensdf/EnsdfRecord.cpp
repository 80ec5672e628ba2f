/*
 * Looks up a record's named items by a linear scan in stored order, and sets an item by
 * overwriting the first item with that name in place or else appending a new one at the end.
 */
#include "ensdf/EnsdfTypes.h"

namespace ensdf {

const EnsdfItem* EnsdfRecord::item(std::string_view name) const {
    for (const auto& [itemName, value] : items) {
        if (itemName == name) return &value;
    }
    return nullptr;
}

EnsdfItem* EnsdfRecord::item(std::string_view name) {
    for (auto& [itemName, value] : items) {
        if (itemName == name) return &value;
    }
    return nullptr;
}

void EnsdfRecord::setItem(std::string_view name, const EnsdfItem& value) {
    if (EnsdfItem* existing = item(name)) {
        *existing = value;
        return;
    }
    items.emplace_back(std::string(name), value);
}

}  // namespace ensdf
