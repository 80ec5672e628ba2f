#pragma once
// Values with uncertainties and units: one ENSDF item to a JSON quantity,
// quantities back to plain numbers, and comparison of items by meaning.

#include <string>
#include <string_view>
#include <vector>

#include "ensdf/EnsdfTypes.h"
#include "json/Json.h"
#include "schema/Dialect.h"
#include "schema/Unit.h"

namespace ensdf {

// The pieces of a quantity built from one ENSDF item.
struct Built {
    bool numeric = false;        // the value text (or its number after an offset) is a number
    double value = 0.0;          // 0 when not numeric
    std::string text;            // the value text when not numeric
    std::string unit;            // JSON unit; empty for Unit::None
    std::string offset;          // offset symbol split off the value (X, SN, ...), or empty
    Json uncertainty;            // the uncertainty object ("type" first)
    std::string evaluatorInput;  // the ENSDF text of the quantity

    Built() = default;
    // The uncertainty object is built with that allocator.
    explicit Built(const Json::allocator_type& alloc) : uncertainty(alloc) {}
};

// A quantity read back for arithmetic: value with upper and lower standard uncertainties.
struct ValUnc {
    double value = 0.0;
    double plus = 0.0;
    double minus = 0.0;
};

// Builds a quantity from one item. `unitText` is used only with Unit::Explicit.
// Warnings begin with `context` + ": " and are appended to `warnings`.
// The uncertainty object is made with `alloc`.
Built buildQuantity(const EnsdfItem& item, Unit unit, std::string_view unitText, Dialect dialect,
                    std::vector<Warning>& warnings, std::string_view context,
                    const Json::allocator_type& alloc = std::pmr::new_delete_resource());
// The same, for a caller that keeps the texts only.
Built buildQuantity(const EnsdfItem& item, Unit unit, std::string_view unitText, Dialect dialect,
                    std::vector<std::string>& warnings, std::string_view context,
                    const Json::allocator_type& alloc = std::pmr::new_delete_resource());

// The JSON quantity object of a built quantity: "unit", "value", "uncertainty",
// "evaluatorInput", "offset", "nsrKeys" (keys split with keyArray), each as present.
// The object is made with `alloc`.
Json quantityObject(Built built, std::string_view nsrKeys, const Json::allocator_type& alloc = std::pmr::new_delete_resource());

// Absolute uncertainty that the ENSDF digits `unc` stand for, applied to the last digit of `valueText`.
double scaleUncertainty(std::string_view valueText, std::string_view unc);

// Splits X+123.4 or 123.4+X into offset symbol and number text; outputs untouched on failure.
bool splitOffset(std::string_view text, std::string& offset, std::string& numberText);

// JSON unit of an ENSDF time (or width) unit: MS -> ms, micro sign + s -> us, others lower-cased.
std::string jsonTimeUnit(std::string_view ensdfUnit);

// True when the word is a unit of the time-unit table (any case) or a micro sign with s.
bool isTimeUnitWord(std::string_view word);

// The item quoted for modification and warning lines, "(absent)" for none.
std::string itemText(const EnsdfItem* item);

// True when the two items (or absences) mean the same quantity.
bool sameItem(const EnsdfItem* a, const EnsdfItem* b, Unit unit);

// True when the whole text converts to a finite decimal number; stores it in *out when given.
bool isNumber(std::string_view text, double* out = nullptr);

// True when the text is not empty and made of decimal digits only.
bool allDigits(std::string_view text);

// The "value" of a quantity when it is a JSON number (ok = true), else 0 (ok = false).
double number(const Json* quantity, bool& ok);

// Reads a quantity for the end-point calculation; `what` names it in problem texts.
// False (with a problem appended) when the calculation must not go on.
bool readValUnc(const Json* quantity, std::string_view what, ValUnc& out,
                std::vector<std::string>& problems);

}  // namespace ensdf
