/*
 * Converts between a card item and the JSON object kept for a field the schema has no place for.
 * It also decides, per record type, which field names are kept this way, and builds the
 * particleComments element of a data-set comment. keptFieldValue and keptFieldItem round-trip the
 * three texts: an empty uncertainty or nsrKeys is omitted and reads back as empty. isKeptFieldName
 * defers to quantityLocation, so a field with a place on the record itself is not kept.
 */
#include "schema/KeptFields.h"

#include "ensdf/CardReader.h"
#include "schema/Dialect.h"
#include "schema/DialectDescription.h"

namespace ensdf {

// "value" is always written, even when empty, so every kept field has at least that member.
Json keptFieldValue(const EnsdfItem& item, const Json::allocator_type& alloc) {
    Json value = Json::object(alloc);
    value.set("value", Json::string(item.value, alloc));
    if (!item.uncertainty.empty()) value.set("uncertainty", Json::string(item.uncertainty, alloc));
    if (!item.nsrKeys.empty()) value.set("nsrKeys", Json::string(item.nsrKeys, alloc));
    return value;
}

// A non-object gives an empty item, and a member that is missing or not a string reads as empty
// text.
EnsdfItem keptFieldItem(const Json& value) {
    EnsdfItem item;
    if (!value.isObject()) return item;
    const auto text = [&value](std::string_view key) {
        const Json* member = value.find(key);
        return member != nullptr && member->isString() ? member->str() : std::string();
    };
    item.value = text("value");
    item.uncertainty = text("uncertainty");
    item.nsrKeys = text("nsrKeys");
    return item;
}

// Empty names, Q and FL are never kept. ID, P, PN and N records keep only their listed names. G,
// L, B and E apply their exclusions and then the location test, A goes straight to that test, and
// any other record type keeps nothing.
bool isKeptFieldName(std::string_view recordType, std::string_view name, std::string_view decayMode) {
    if (name.empty() || name == "Q" || name == "FL") return false;
    if (recordType == "ID") return name == "PUB" || name == "DATE" || name == kNameContinuation;
    if (recordType == "P") return name == "ION";
    if (recordType == "PN") return name == kCaptionText || name == kCaptionMark || name == kProductionStray;
    if (recordType == "N") return name == kNormalizationStray;
    if (recordType == "G") {
        if (name == "COIN") return true;
        if (name == "M" || name == "MR") return false;
        // A measured coefficient (EKC, EL1C) lives beside the coefficient of its shell.
        FieldLoc loc;
        // For example, "EKC" is tested as "KC", which resolves to the four-name path of the K
        // shell, so it is not kept.
        if (name.size() > 2 && name[0] == 'E' && quantityLocation(kCreatedDialect, "G", name.substr(1), decayMode, loc) &&
            loc.path.size() == 4)
            return false;
    } else if (recordType == "L") {
        // name is non-empty here, so indexing its first character is in range.
        if (name == "J" || name == "T" || name[0] == '%') return false;
    } else if (recordType == "B" || recordType == "E") {
        if (name == "UN" || isShapeCoefficient(name)) return false;
    } else if (recordType != "A") {
        return false;
    }
    // A field is kept when it has no location, is anchored somewhere other than the record, or has
    // an empty path.
    FieldLoc loc;
    return !quantityLocation(kCreatedDialect, recordType, name, decayMode, loc) ||
           loc.anchor != FieldLoc::Anchor::Record || loc.path.empty();
}

// A blank record type or column 9 and an empty field list are left out. For a tabular comment each
// empty line becomes one blank, so no element is an empty string.
Json particleCommentValue(const EnsdfComment& comment, std::string_view text, const Json::allocator_type& alloc) {
    Json value = Json::object(alloc);
    if (comment.recordType != ' ') value.set("recordType", Json::string(std::string(1, comment.recordType), alloc));
    if (comment.column9 != ' ') value.set("column9", Json::string(std::string(1, comment.column9), alloc));
    if (!comment.fields.empty()) value.set("fields", Json::string(comment.fields, alloc));
    value.set("text", Json::string(text, alloc));  // a documentation comment's begins "Document: "
    if (comment.kind == 'T' || comment.kind == 't') {
        Json lines = Json::array(alloc);
        for (const std::string& line : comment.lines)
            lines.items().push_back(Json::string(line.empty() ? std::string(" ") : line, alloc));
        value.set(kTableLines, std::move(lines));
    }
    return value;
}

}  // namespace ensdf
