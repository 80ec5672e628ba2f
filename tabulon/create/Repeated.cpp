// Fields a record gives twice: the first value is the field's, the others are kept as text.

#include "create/Builder.h"
#include "schema/KeptFields.h"
#include "schema/RepeatedFields.h"

namespace ensdf {

namespace {

Json& objectMember(Json& object, std::string_view name) {
    Json* member = object.get(name);
    if (member != nullptr && member->isObject()) return *member;
    return object.set(name, Json::object(object.allocator()));
}

}  // namespace

void Builder::keepRepeatedFields(const EnsdfRecord& record, Json& row, const std::string& rowLabel) {
    for (const auto& [name, item] : record.repeated) {
        const std::string label = rowLabel + " [" + record.type + " " + name + "]";
        if (isMeasuredCoefficient(record.type, name, decayMode_)) {
            // A measured coefficient has a list of values: every one given is in it.
            FieldLoc loc;
            quantityLocation(kCreatedDialect, "G", std::string_view(name).substr(1), decayMode_, loc);
            Json& measurements = objectMember(objectMember(row, "internalConversion"), "measurements");
            Json& shell = objectMember(objectMember(measurements, loc.path[2]), loc.path[3]);
            Json& values = arrayMember(objectMember(shell, "coefficients"), "values");
            values.items().push_back(quantity(item, Unit::None, "", label));
            continue;
        }
        // A field without a place holds its first value in keptFields when it has one.
        const Json* kept = row.get(kKeptFields);
        const bool keptFirst = kept != nullptr && kept->isObject() && kept->get(name) != nullptr;
        if (!keptFirst && !holdsFirstValue(record.type, name, decayMode_)) {
            notRepresented(label, item, record.type == "L");
            continue;
        }
        warn(WarningKind::RepeatedField,
             label + ": given again as '" + item.value + (item.uncertainty.empty() ? "" : " " + item.uncertainty) +
             "': the field keeps its first value, this one is kept as text in " + std::string(kRepeatedFields));
        arrayMember(row, kRepeatedFields).items().push_back(repeatedFieldValue(name, item, alloc_));
    }
}

}  // namespace ensdf
