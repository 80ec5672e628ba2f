#pragma once
// The extension member that keeps the continuation items a record gives again for a field it
// already has, with another value (two KC=, a fixed CC and a CC=), and a gamma's M= that is a
// number (an M-shell value, not the multipolarity): "repeatedFields", an array in the row, one
// object per item in card order, {"name": "KC", "value": "0.311", "uncertainty": "5",
// "nsrKeys": "1999AB01"} (empty texts left out). The field keeps its first value; the rendering
// writes each kept item back as a continuation item after the record's other items.

#include <string>
#include <string_view>

#include "ensdf/EnsdfTypes.h"
#include "json/Json.h"

namespace ensdf {

inline constexpr std::string_view kRepeatedFields = "repeatedFields";

Json repeatedFieldValue(std::string_view name, const EnsdfItem& item, const Json::allocator_type& alloc = {});
// The name and item an element stands for; false for an element of another form.
bool repeatedFieldItem(const Json& value, std::string& name, EnsdfItem& item);
// Whether the row keeps a further value of the field `name` in repeatedFields.
bool keepsFieldAgain(const Json& row, std::string_view name);
// A gamma's measured conversion coefficient (EKC, EL1C, ...): the schema has a list of values
// for it, which holds every value given.
bool isMeasuredCoefficient(std::string_view recordType, std::string_view name, std::string_view decayMode);
// The document holds the first value of this field of the record: its further values go to
// repeatedFields. (The values of a field without a place are not kept here.)
bool holdsFirstValue(std::string_view recordType, std::string_view name, std::string_view decayMode);

}  // namespace ensdf
