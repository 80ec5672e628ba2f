/*
 * Converts between a row's "repeatedFields" elements and the name and item of a continuation item,
 * and decides which fields send their later values there. repeatedFieldValue builds one element
 * and repeatedFieldItem reads one back into the same name and item. keepsFieldAgain scans a row's
 * array for a name. holdsFirstValue and isMeasuredCoefficient decide, from the record type and the
 * field's quantity location in the created dialect, whether the document keeps one value of a
 * field or a list of all of them.
 */
#include "schema/RepeatedFields.h"

#include "schema/Dialect.h"
#include "schema/DialectDescription.h"

namespace ensdf {

// "name" and "value" are always written; uncertainty and nsrKeys are written only when non-empty,
// so repeatedFieldItem reads a left-out one back as an empty string.
Json repeatedFieldValue(std::string_view name, const EnsdfItem& item, const Json::allocator_type& alloc) {
    Json value = Json::object(alloc);
    value.set("name", Json::string(name, alloc));
    value.set("value", Json::string(item.value, alloc));
    if (!item.uncertainty.empty()) value.set("uncertainty", Json::string(item.uncertainty, alloc));
    if (!item.nsrKeys.empty()) value.set("nsrKeys", Json::string(item.nsrKeys, alloc));
    return value;
}

bool repeatedFieldItem(const Json& value, std::string& name, EnsdfItem& item) {
    name.clear();
    // Both outputs are reset before any check, so on false they hold an empty name and an empty
    // item.
    item = EnsdfItem{};
    if (!value.isObject()) return false;
    const auto text = [&value](std::string_view key) {
        const Json* member = value.find(key);
        // A missing member, or one that is not a string, reads as empty text.
        return member != nullptr && member->isString() ? member->str() : std::string();
    };
    name = text("name");
    item.value = text("value");
    item.uncertainty = text("uncertainty");
    item.nsrKeys = text("nsrKeys");
    // An element with a value but no name is rejected.
    return !name.empty();
}

bool keepsFieldAgain(const Json& row, std::string_view name) {
    // A row that is not an object, or whose "repeatedFields" is missing or not an array, keeps
    // nothing again.
    const Json* kept = row.isObject() ? row.find(kRepeatedFields) : nullptr;
    if (kept == nullptr || !kept->isArray()) return false;
    for (const Json& element : kept->items()) {
        const Json* field = element.isObject() ? element.find("name") : nullptr;
        // Elements that are not objects or lack a string "name" are skipped; the first match is
        // enough, so a name kept twice still gives true.
        if (field != nullptr && field->isString() && field->str() == name) return true;
    }
    return false;
}

bool holdsFirstValue(std::string_view recordType, std::string_view name, std::string_view decayMode) {
    if (name.empty()) return false;
    // Level J and every %-field (decay branches such as %B-), gamma M, MR and FL, and B/E UN and
    // shape coefficients keep one value by rule, whatever their location.
    if (recordType == "L" && (name == "J" || name[0] == '%')) return true;
    if (recordType == "G" && (name == "M" || name == "MR" || name == "FL")) return true;
    if ((recordType == "B" || recordType == "E") && (name == "UN" || isShapeCoefficient(name))) return true;
    FieldLoc loc;
    // Otherwise the field must sit on a non-empty path under the record in the created dialect, so
    // the answer is the same for documents of either dialect.
    return quantityLocation(kCreatedDialect, recordType, name, decayMode, loc) &&
           loc.anchor == FieldLoc::Anchor::Record && !loc.path.empty();
}

bool isMeasuredCoefficient(std::string_view recordType, std::string_view name, std::string_view decayMode) {
    // The name must be longer than two characters: "EK" fails here, while "EKC" goes on with "KC".
    if (recordType != "G" || name.size() <= 2 || name[0] != 'E') return false;
    FieldLoc loc;
    // The measured coefficient is looked up by the name without its leading E, for example "EKC"
    // as "KC".
    if (!quantityLocation(kCreatedDialect, "G", name.substr(1), decayMode, loc)) return false;
    return loc.anchor == FieldLoc::Anchor::Record && loc.path.size() == 4 &&
           (loc.path[2] == "shells" || loc.path[2] == "subshells");
}

}  // namespace ensdf
