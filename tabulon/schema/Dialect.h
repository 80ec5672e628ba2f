#pragma once
// The two JSON dialects and where the quantity of each ENSDF field lives in a
// document; the ENSDF and JSON names of decay modes, shells and table columns.

#include <string>
#include <string_view>
#include <vector>

#include "json/Json.h"
#include "schema/Unit.h"

namespace ensdf {

enum class Dialect {
    Beta,  // the older dialect, "beta"
    V1,    // schema "1.0.0"
};

// Where the quantity of one ENSDF field lives.
struct FieldLoc {
    enum class Anchor {
        Record,    // the JSON object of the record being converted
        Parent,    // the parent object the record belongs to
        Document,  // the document root
    };
    Anchor anchor = Anchor::Record;
    std::vector<std::string> path;  // member names; the last one names the quantity object
    Unit unit = Unit::None;
    std::string unitText;  // only for Unit::Explicit
};

// The dialect of a document (marks header.schemaVersion used when present).
Dialect detectDialect(const Json& document);
// "beta" or "1.0.0".
std::string dialectName(Dialect dialect);

// Location of the quantity of field `field` of an ENSDF record of type `recordType`
// ("A", "B", "E", "G", "L", "N", "P", "PN"); `mode` is effectiveDecayMode of the data set.
// `loc` is reset first; false when the field has no location.
bool quantityLocation(Dialect dialect, std::string_view recordType, std::string_view field,
                      std::string_view mode, FieldLoc& loc);

// The parent objects of a document in document order (V1: "parent"; Beta: elements of "parents").
std::vector<const Json*> parentObjects(Dialect dialect, const Json& document);

// "decayMode" of the document, else "a" for an alphaDecay document, else empty.
std::string effectiveDecayMode(const Json& document);

// ENSDF decay-mode field name (%B-) to its key under "decayBranchingRatios" (B-).
std::string decayModeKey(std::string_view field);
// Key under "decayBranchingRatios" (B-) back to the ENSDF field name (%B-).
std::string decayModeField(std::string_view key);

// Conversion-coefficient field of a shell: K -> KC, L1 -> L1C, M+ -> MC+.
std::string conversionShellField(std::string_view shell);
// Capture-fraction field of a shell: K -> CK, L+ -> CL+.
std::string captureShellField(std::string_view shell);

// Table-column name of a field in comment labels, or empty.
std::string columnForField(Dialect dialect, char recordLetter, std::string_view field);
// Field name of a table-column name, or empty.
std::string fieldForColumn(Dialect dialect, char recordLetter, std::string_view column);

// True for C1 ... C9 exactly. (isShapeFlag lives in ensdf/Continuation.h.)
bool isShapeCoefficient(std::string_view name);

}  // namespace ensdf
