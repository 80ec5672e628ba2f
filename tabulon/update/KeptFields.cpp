// Fields and flags a document keeps as text (keptFields): an edit of one replaces its texts.

#include <algorithm>

#include "ensdf/Text.h"
#include "schema/CommentText.h"
#include "schema/KeptFields.h"
#include "schema/Rules.h"
#include "update/Updater.h"

namespace ensdf {

namespace {

// True when at least one object row in the table's named array carries a keptFields member. A
// missing or non-object table, or a rows member that is not an array, gives false.
bool holdsKeptRows(const Json* table, std::string_view rows) {
    const Json* array = table != nullptr && table->isObject() ? table->get(rows) : nullptr;
    if (array == nullptr || !array->isArray()) return false;
    for (std::size_t i = 0; i < array->size(); ++i)
        if ((*array)[i].isObject() && (*array)[i].get(kKeptFields) != nullptr) return true;
    return false;
}

// The items of a history text as (key, value) pairs in key order, written the one way: blanks
// and a trailing comma of the authors do not count, a date is read as a date.
std::vector<std::pair<std::string, std::string>> historyItems(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> items;
    // Each '$'-separated part becomes one item. A part without '=' gets an empty key and its whole
    // trimmed text as value.
    for (const std::string& part : splitTop(text, '$')) {
        const std::size_t eq = part.find('=');
        std::string key = eq == std::string::npos ? std::string() : trim(std::string_view(part).substr(0, eq));
        std::string value = trim(eq == std::string::npos ? std::string_view(part) : std::string_view(part).substr(eq + 1));
        // A part that is blank on both sides adds no item, so "A=1$ $" and "A=1" give the same
        // list.
        if (key.empty() && value.empty()) continue;
        // A DAT or CUT value that isoDate can read is replaced by isoDate's output, so two
        // spellings of one date compare equal.
        if (std::string iso; (key == "DAT" || key == "CUT") && isoDate(value, iso)) value = iso;
        std::erase(value, ' ');
        // An author list read into names loses an empty name after its last comma.
        while (key == "AUT" && !value.empty() && value.back() == ',') value.pop_back();
        items.emplace_back(std::move(key), std::move(value));
    }
    // Only keys are compared and the sort is stable, so items with a repeated key keep their text
    // order. "AUT=X$DAT=Y" and "DAT=Y$AUT=X" give the same list.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return items;
}

}  // namespace

// Two history texts match when their normalised item lists are equal, item by item, in sorted
// order.
bool sameHistoryText(std::string_view a, std::string_view b) { return historyItems(a) == historyItems(b); }

// True when the header, or any row of the four tables, carries keptFields. A non-object document
// gives false.
bool holdsKeptFields(const Json& doc) {
    if (!doc.isObject()) return false;
    if (const Json* header = doc.get("header"); header != nullptr && header->isObject() &&
                                                header->get(kKeptFields) != nullptr)
        return true;
    return holdsKeptRows(doc.get("levelsTable"), "levels") || holdsKeptRows(doc.get("gammasTable"), "gammas") ||
           holdsKeptRows(doc.get("betasTable"), "betas") || holdsKeptRows(doc.get("alphasTable"), "alphas");
}

// Collects each character that appears inside parentheses in the fields of comments about this
// record type, each one once. B and E comments count for either type. For example, fields "X(AB)"
// give "AB"; the X outside the parentheses is ignored.
std::string namedFlagLetters(const EnsdfDataset& dataset, char recordType) {
    std::string letters;
    for (const EnsdfComment& comment : dataset.comments) {
        const bool beta = recordType == 'B' || recordType == 'E';
        const bool about = comment.recordType == recordType ||
                           (beta && (comment.recordType == 'B' || comment.recordType == 'E'));
        if (!about) continue;
        bool inside = false;
        for (char c : comment.fields) {
            if (c == '(') inside = true;
            else if (c == ')') inside = false;
            else if (inside && letters.find(c) == std::string::npos) letters += c;
        }
    }
    return letters;
}

// A name already present in this object's keptFields always applies. Otherwise only a document
// that holds kept fields applies it: flags apply for L, G, B, E and A records, and other names are
// decided by isKeptFieldName under the effective mode.
bool Updater::keptFieldApplies(const std::string& recordType, const JsonPath& path, std::string_view name) {
    const Json* object = resolve(doc, path);
    if (object == nullptr || !object->isObject()) return false;
    if (const Json* kept = object->get(kKeptFields); kept != nullptr && kept->isObject() && kept->get(name) != nullptr)
        return true;
    if (!holdsKept) return false;
    if (name == kKeptFlags) return recordType == "L" || recordType == "G" || recordType == "B" ||
                                   recordType == "E" || recordType == "A";
    return isKeptFieldName(recordType, name, effectiveMode);
}

void Updater::applyKeptField(const JsonPath& path, std::string_view name, const EnsdfItem* oldItem,
                             const EnsdfItem* newItem) {
    Json* object = resolve(doc, path);
    if (object == nullptr || !object->isObject()) return;
    const JsonPath fieldPath = child(child(path, kKeptFields), name);
    // An item with no value, no uncertainty and no NSR keys counts as a removal.
    const bool empty = newItem == nullptr ||
                       (newItem->value.empty() && newItem->uncertainty.empty() && newItem->nsrKeys.empty());
    Json* kept = object->get(kKeptFields);
    if (empty) {
        // Nothing is reported when there was nothing to remove. An emptied keptFields object is
        // dropped as a whole.
        if (kept == nullptr || !kept->isObject() || !kept->erase(name)) return;
        if (kept->size() == 0) object->erase(kKeptFields);
        modification(pathStr(fieldPath) + ": removed (was " + itemText(oldItem) + ")");
        return;
    }
    if (kept == nullptr || !kept->isObject()) kept = &ensureObject(*object, kKeptFields);
    Json value = keptFieldValue(*newItem);
    // Because the old object's extra members are merged in first, an edit that only repeats the
    // old value, uncertainty and keys compares equal and records no change.
    if (const Json* old = kept->get(name); old != nullptr && old->isObject()) {
        // The field's comments and any other member stay.
        for (const auto& [key, member] : old->members())
            if (key != "value" && key != "uncertainty" && key != "nsrKeys") value.set(key, member);
        if (sameJson(*old, value)) return;
    }
    kept->set(name, std::move(value));
    changeLine(fieldPath, oldItem, newItem);
}

// The flags no table comment names, compared as text: an edit of them is an edit of the kept flags.
void Updater::applyKeptFlags(const EnsdfRecord& baseRecord, const EnsdfRecord& modRecord, const JsonPath& path) {
    if (baseRecord.flags.empty() && modRecord.flags.empty()) return;
    // An empty type string gives a blank type letter.
    const char type = baseRecord.type.empty() ? ' ' : baseRecord.type[0];
    // Keeps the record's flags that no comment names, each once and in record order; for example,
    // flags "AXA" with "X" named give "A". The named letters are cached per type in the given map,
    // so namedFlagLetters runs once per type and dataset.
    const auto unnamed = [type](const EnsdfRecord& record, std::map<char, std::string>& named,
                                const EnsdfDataset& dataset) {
        auto found = named.find(type);
        if (found == named.end()) found = named.emplace(type, namedFlagLetters(dataset, type)).first;
        EnsdfItem item;
        for (char c : record.flags)
            if (found->second.find(c) == std::string::npos && item.value.find(c) == std::string::npos)
                item.value += c;
        return item;
    };
    // Each side is measured against its own dataset's comments.
    const EnsdfItem oldFlags = unnamed(baseRecord, namedBaseFlags, base);
    const EnsdfItem newFlags = unnamed(modRecord, namedModFlags, modified);
    if (oldFlags == newFlags || !keptFieldApplies(baseRecord.type, path, kKeptFlags)) return;
    // An empty flag set is passed as null, so that applyKeptField removes the kept flags.
    applyKeptField(path, kKeptFlags, oldFlags.value.empty() ? nullptr : &oldFlags,
                   newFlags.value.empty() ? nullptr : &newFlags);
}

}  // namespace ensdf
