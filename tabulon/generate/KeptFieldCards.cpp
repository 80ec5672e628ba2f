// The fields a row keeps as text (keptFields): back in their columns, or as continuation items.

#include "ensdf/CardReader.h"
#include "generate/Converter.h"
#include "schema/KeptFields.h"

namespace ensdf {

void Converter::putKeptFields(Card& card, const Json& row, std::string_view recordType,
                              std::vector<std::string>& items, QuantityObjects& quantities) {
    const Json* kept = row.find(kKeptFields);
    if (kept == nullptr) return;
    if (!kept->isObject()) {
        warn(std::string(kKeptFields) + " is not an object, not written");
        return;
    }
    for (const auto& [name, value] : kept->members()) {
        // Written elsewhere: the flags, the numbers of column 9, a NUCID in columns 1-5, the text
        // of the N card.
        if (name == kKeptFlags || name == kKeptParentNumber || name == kKeptNormalizationNumber ||
            name == kKeptNucid || name == kNormalizationStray)
            continue;
        quantities.emplace_back(std::string(name), &value);  // its comments follow the record
        const EnsdfItem item = keptFieldItem(value);
        if (name == kUnreadText) {
            // Pieces of the cards that are no item: as they were written.
            if (!item.value.empty()) items.push_back(item.value);
            continue;
        }
        Field f{true, item.value, item.uncertainty, item.nsrKeys};
        if (f.value.empty()) {
            // An uncertainty or keys alone can only stand in an item.
            if (!f.uncertainty.empty() || !f.nsrKeys.empty()) items.push_back(contItem(name, f));
            continue;
        }
        bool fixed = false;
        for (const FieldColumns& fc : recordLayout(recordType)) {
            if (fc.name != std::string_view(name)) continue;
            putField(card, fc, f, items);
            fixed = true;
        }
        if (!fixed) items.push_back(contItem(name, f));
    }
}

std::string Converter::withKeptFlags(const std::string& letters, const Json& row) {
    const Json* flagsValue = member(row.find(kKeptFields), kKeptFlags);
    if (flagsValue == nullptr) return letters;
    std::string all = letters;
    for (char c : keptFieldItem(*flagsValue).value)
        if (c != ' ' && all.find(c) == std::string::npos) all += c;
    return all;
}

std::vector<std::string> Converter::withKeptHistoryFields(std::vector<std::string> items, const Json& entry) {
    const Json* kept = entry.find(kKeptFields);
    if (kept == nullptr || !kept->isObject()) return items;
    if (const Json* whole = kept->find("TEXT")) {
        // The record's text as given: the items of the entry stand for it.
        std::string text = keptFieldItem(*whole).value;
        if (!text.empty() && text.back() == '$') text.pop_back();
        return {text};
    }
    for (const auto& [name, value] : kept->members()) {
        const std::string key(name);
        if (key == "NUCID") continue;
        const std::string text = keptFieldItem(value).value;
        if (key == "TYP" && !items.empty()) {
            // The entry's comment begins with the type the schema has no place for.
            items.front() = "TYP=" + text;
            const std::string prefix = "COM=TYP=" + text;
            for (auto it = items.begin(); it != items.end(); ++it) {
                if (it->rfind(prefix, 0) != 0) continue;
                std::string rest = it->substr(prefix.size());
                if (rest.empty()) items.erase(it);
                else if (rest.rfind(": ", 0) == 0) *it = "COM=" + rest.substr(2);
                break;
            }
            continue;
        }
        items.push_back(key + "=" + text);
    }
    return items;
}

std::string Converter::keptHistoryNucid(const Json& entry) {
    const Json* value = member(entry.find(kKeptFields), "NUCID");
    return value == nullptr ? std::string() : keptFieldItem(*value).value;
}

}  // namespace ensdf
