// Items a record gives again for a field it has, kept as text in the row's repeatedFields.

#include <algorithm>

#include "schema/RepeatedFields.h"
#include "update/Updater.h"

namespace ensdf {

namespace {

std::string repeatedText(const std::pair<std::string, EnsdfItem>& entry) {
    const EnsdfItem& item = entry.second;
    const std::string& u = item.uncertainty;
    const bool symbol = u == "LT" || u == "LE" || u == "GT" || u == "GE" || u == "AP" || u == "CA" || u == "SY";
    std::string text = "'" + entry.first + (symbol ? " " + u + " " : "=") + item.value;
    if (!symbol && !u.empty()) text += " " + u;
    if (!item.nsrKeys.empty()) text += " (" + item.nsrKeys + ")";
    return text + "'";
}

}  // namespace

void Updater::applyRepeated(const EnsdfRecord& baseRecord, const EnsdfRecord& modRecord, const JsonPath& path) {
    ItemList oldKept, newKept, oldMeasured, newMeasured;
    // As the creation keeps them: a field without a place holds its first value only in a
    // document that keeps such fields (keptFields), and its further values then in repeatedFields.
    ItemList oldOther, newOther;
    const auto sort = [this](const EnsdfRecord& record, ItemList& kept, ItemList& measured, ItemList& other) {
        for (const auto& entry : record.repeated) {
            if (isMeasuredCoefficient(record.type, entry.first, effectiveMode))
                measured.push_back(entry);
            else if (holdsKept || holdsFirstValue(record.type, entry.first, effectiveMode))
                kept.push_back(entry);
            else
                other.push_back(entry);
        }
    };
    sort(baseRecord, oldKept, oldMeasured, oldOther);
    sort(modRecord, newKept, newMeasured, newOther);
    for (const auto& entry : newOther)
        if (std::find(oldOther.begin(), oldOther.end(), entry) == oldOther.end())
            warning(fieldPrefix(baseRecord, path, entry.first) + ": field not handled (not applied): (absent) -> " +
                    repeatedText(entry));
    // The rendering writes a shell's values together: only the order within one name counts.
    const auto byName = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(oldMeasured.begin(), oldMeasured.end(), byName);
    std::stable_sort(newMeasured.begin(), newMeasured.end(), byName);
    if (oldMeasured != newMeasured)
        warning(pathStr(path) + " [" + baseRecord.type + "]: measured conversion coefficient given again modified (not applied)");
    if (oldKept == newKept) return;
    Json* object = resolve(doc, path);
    if (object == nullptr || !object->isObject()) return;
    const JsonPath listPath = child(path, std::string(kRepeatedFields));
    Json list = Json::array();
    for (const auto& [name, item] : newKept) list.items().push_back(repeatedFieldValue(name, item));
    for (std::size_t i = 0; i < std::max(oldKept.size(), newKept.size()); ++i) {
        const std::string at = pathStr(childIndex(listPath, i));
        if (i >= oldKept.size())
            modification(at + ": (absent) -> " + repeatedText(newKept[i]));
        else if (i >= newKept.size())
            modification(at + ": removed (was " + repeatedText(oldKept[i]) + ")");
        else if (oldKept[i] != newKept[i])
            modification(at + ": " + repeatedText(oldKept[i]) + " -> " + repeatedText(newKept[i]));
    }
    if (newKept.empty())
        object->erase(kRepeatedFields);
    else
        object->set(kRepeatedFields, std::move(list));
}

}  // namespace ensdf
