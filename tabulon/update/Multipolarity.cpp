// Multipolarity and mixing-ratio fields of gamma records.

#include "schema/RecordFields.h"
#include "update/Updater.h"

namespace ensdf {

// Returns the first ratio object of the multipolarity entry chosen by mixingPlace, and sets mpKey
// and mixingKey to the keys on its path. When create is false, a missing multipolarity or missing
// ratios give null. When create is true, a missing multipolarity gets a warning and a
// kNoMultipolarity placeholder entry, and a missing ratio is created under the place's name.
Json* Updater::mixingObject(Json& gamma, bool create, std::string& mixingKey, std::string& mpKey) {
    Json* mp = gamma.get("multipolarity");
    // An empty multipolarity object counts as none.
    if (mp == nullptr || !mp->isObject() || mp->size() == 0) {
        if (!create) return nullptr;
        warning(std::string(kMixingWithoutMultipolarity));
        mp = &ensureObject(gamma, "multipolarity");
        ensureObject(*mp, kNoMultipolarity);
    }
    const MixingPlace place = mixingPlace(*mp);
    mpKey = mp->members()[place.entry].first;
    Json& entry = mp->members()[place.entry].second;
    // Only the first ratio member is used.
    if (Json* ratios = entry.get("mixingRatios"); ratios != nullptr && ratios->isObject() && ratios->size() > 0) {
        mixingKey = ratios->members().front().first;
        return &ratios->members().front().second;
    }
    if (!create) return nullptr;
    if (place.pure) warning(pureMultipolarityWarning(mpKey));
    // A non-object entry is replaced so that mixingRatios can be added to it.
    if (!entry.isObject()) entry = Json::object();
    mixingKey = place.name;
    return &ensureObject(ensureObject(entry, "mixingRatios"), place.name);
}

// A new item overwrites value, uncertainty, evaluatorInput and the absolute-value flag of one
// ratio. A removal keeps the comments of every ratio and then drops mixingRatios from every entry.
// In both cases a change is reported only when the gamma differs from the copy taken at the start.
void Updater::applyMixing(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    Json* gamma = resolve(doc, path);
    if (gamma == nullptr || !gamma->isObject()) return;
    const Json before = *gamma;
    if (newItem != nullptr) {
        std::string mixingKey, mpKey;
        Json* ratio = mixingObject(*gamma, true, mixingKey, mpKey);
        if (ratio == nullptr) return;
        const JsonPath mixPath =
            child(child(child(child(path, "multipolarity"), mpKey), "mixingRatios"), mixingKey);
        const Built b = buildQuantity(*newItem, Unit::None, {}, dialect->id, warnings, pathStr(mixPath));
        // The value is a number when buildQuantity reads one, and text otherwise.
        ratio->set("value", b.numeric ? Json::number(b.value) : Json::string(b.text));
        // An unsigned value marks the ratio absolute. Otherwise the flag is written as false or
        // erased, as the dialect asks.
        if (isUnsignedValue(newItem->value))
            markAbsoluteValue(*ratio);
        else if (dialect->writesFalseFlags)
            ratio->set("isAbsoluteValue", Json::boolean(false));
        else
            ratio->erase("isAbsoluteValue");
        ratio->set("uncertainty", b.uncertainty);
        ratio->set("evaluatorInput", Json::string(b.evaluatorInput));
        gamma = resolve(doc, path);
        if (gamma != nullptr && !sameJson(before, *gamma)) {
            modification(pathStr(mixPath) + ": " + itemText(oldItem) + " -> " + itemText(newItem));
        }
        return;
    }
    const Json* mp = gamma->get("multipolarity");
    if (mp == nullptr || !mp->isObject()) return;
    // The loop reads from a copy, so the pointers handed to rescueComments stay valid whatever the
    // calls do to the document.
    const Json mpCopy = *mp;
    for (const auto& [k, entry] : mpCopy.members()) {
        const Json* ratios = entry.get("mixingRatios");
        if (ratios == nullptr || !ratios->isObject()) continue;
        for (const auto& [r, ratio] : ratios->members())
            rescueComments(path, &ratio,
                           child(child(child(child(path, "multipolarity"), k), "mixingRatios"), r), "MR");
    }
    // A gamma that is gone after the rescue calls ends the removal without a report.
    gamma = resolve(doc, path);
    if (gamma == nullptr) return;
    if (Json* current = gamma->get("multipolarity"); current != nullptr && current->isObject())
        for (auto& member : current->members()) member.second.erase("mixingRatios");
    if (!sameJson(before, *gamma))
        modification(pathStr(path) + " mixing ratio: removed (was " + itemText(oldItem) + ")");
}

// Rebuilds multipolarity with one entry per key from multipolarityKeys, in that order. Entries
// whose keys survive are copied whole. Comments of dropped entries move to the first key, and
// their ratios move to the mixing key; each move is recorded in renames. An empty key list removes
// the field.
void Updater::applyMultipolarity(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    Json* gamma = resolve(doc, path);
    if (gamma == nullptr || !gamma->isObject()) return;
    const Json before = *gamma;
    const JsonPath mpPath = child(path, "multipolarity");
    Json oldMp = Json::object();
    if (const Json* mp = gamma->get("multipolarity"); mp != nullptr && mp->isObject()) oldMp = *mp;
    // A null item is read as an empty value, which gives no keys.
    const std::vector<std::string> keys = multipolarityKeys(newItem == nullptr ? "" : newItem->value);

    if (keys.empty()) {
        for (const auto& [k, entry] : oldMp.members()) {
            rescueComments(path, &entry, child(mpPath, k), "M");
            const Json* ratios = entry.get("mixingRatios");
            if (ratios == nullptr || !ratios->isObject()) continue;
            for (const auto& [r, ratio] : ratios->members())
                rescueComments(path, &ratio, child(child(child(mpPath, k), "mixingRatios"), r), "MR");
        }
        gamma = resolve(doc, path);
        if (gamma == nullptr) return;
        // The removal is reported only when a multipolarity member was actually erased.
        if (gamma->erase("multipolarity"))
            modification(pathStr(mpPath) + ": removed (was " + itemText(oldItem) + ")");
        return;
    }

    Json next = Json::object();
    for (const std::string& key : keys) {
        if (const Json* old = oldMp.get(key)) {
            next.set(key, *old);
            continue;
        }
        Json entry = Json::object();
        // A new entry gets a parity only when the dialect asks for one and multipolarityParity
        // returns text.
        if (dialect->multipolarityParity) {
            const std::string parity = multipolarityParity(key);
            if (!parity.empty()) entry.set("parity", Json::string(parity));
        }
        next.set(key, std::move(entry));
    }
    // The mixing key is the first key containing '+', or else the first key. For keys "E2",
    // "M1+E2" it is "M1+E2".
    std::string mixingKey = keys.front();
    for (const std::string& key : keys)
        if (key.find('+') != std::string::npos) {
            mixingKey = key;
            break;
        }
    const std::string& firstKey = keys.front();
    for (const auto& [k, entry] : oldMp.members()) {
        bool kept = false;
        for (const std::string& key : keys) kept = kept || std::string_view(key) == k;
        if (kept) continue;
        if (const Json* comments = entry.get("comments"); comments != nullptr && comments->isArray()) {
            Json* first = next.get(firstKey);
            if (!first->isObject()) *first = Json::object();
            Json& target = ensureArray(*first, "comments");
            for (std::size_t i = 0; i < comments->size(); ++i) {
                // Appended comments follow those already present. If the first entry holds 2
                // comments, old comments 0 and 1 are renamed to 2 and 3.
                const std::size_t at = target.size();
                target.items().push_back((*comments)[i]);
                renames.emplace_back(childIndex(child(child(mpPath, k), "comments"), i),
                                     childIndex(child(child(mpPath, firstKey), "comments"), at));
            }
        }
        const Json* ratios = entry.get("mixingRatios");
        Json* mixing = next.get(mixingKey);
        if (ratios == nullptr || !ratios->isObject()) continue;
        if (!mixing->isObject()) *mixing = Json::object();
        // Ratios move only while the mixing entry has none, so ratios it already holds, or those
        // moved from an earlier dropped entry, are kept.
        if (mixing->get("mixingRatios") != nullptr) continue;
        // Moved ratios take mixingName's name when it is non-empty, and keep their own names
        // otherwise.
        const std::string name = mixingName(mixingKey);
        Json moved = Json::object();
        for (const auto& [r, ratio] : ratios->members()) {
            const std::string newName = name.empty() ? std::string(r) : name;
            moved.set(newName, ratio);
            renames.emplace_back(child(child(child(mpPath, k), "mixingRatios"), r),
                                 child(child(child(mpPath, mixingKey), "mixingRatios"), newName));
        }
        mixing->set("mixingRatios", std::move(moved));
    }
    gamma->set("multipolarity", std::move(next));
    // A line change is recorded only when the gamma differs from its state before the edit.
    if (!sameJson(before, *gamma)) changeLine(mpPath, oldItem, newItem);
}

}  // namespace ensdf
