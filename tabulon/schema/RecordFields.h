#pragma once
// The description of each record kind and field: where the quantity of a field lives in each
// dialect, what a comment on that one field is attached to, its table-column name, and the
// tables and top-level members of a document. Creation, rendering and update read these
// entries; `quantityLocation`, `columnForField` and `fieldForColumn` are views of them.
// Fields named by a pattern (decay modes %B-, shells KC and CK, strengths BE2, coefficients C1,
// normalizations NR ...) are placed by the rules in schema/Locations.cpp and by the dialect's
// normalization places.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/Json.h"
#include "schema/Dialect.h"
#include "schema/DialectDescription.h"
#include "schema/Unit.h"

namespace ensdf {

// A member name: the same in every dialect, or read from the dialect's description (a name, or
// one step of a two-step member path; an empty step is no step).
struct MemberName {
    std::string_view text{};
    std::string_view DialectDescription::*name = nullptr;
    const MemberPath DialectDescription::*path = nullptr;
    std::size_t step = 0;

    constexpr MemberName() = default;
    constexpr MemberName(const char* fixed) : text(fixed) {}
    constexpr MemberName(std::string_view DialectDescription::*of) : name(of) {}
    constexpr MemberName(const MemberPath DialectDescription::*of, std::size_t index) : path(of), step(index) {}

    std::string_view in(const DialectDescription& dialect) const {
        if (name != nullptr) return dialect.*name;
        if (path != nullptr) return (dialect.*path)[step];
        return text;
    }
};

// What a comment on the field alone is attached to.
enum class CommentTarget {
    Quantity,            // the field's quantity (or its kept text, see commentPlace)
    SpinParity,          // the record's "spinParity"
    FirstMultipolarity,  // the first entry of "multipolarity"
    MixingRatio,         // the mixing ratio, where mixingPlace puts it
    Shape,               // "spectralShape", made when missing
    HalfLifeOrWidth,     // the half-life, or the total width of a level given by its width
};

struct FieldRule {
    std::string_view kinds;  // the record kinds it belongs to ("BE": B and E records; "*": any)
    std::string_view field;  // the ENSDF name
    std::array<MemberName, 3> location{};  // member path of the quantity from the record; empty: none
    Unit unit = Unit::None;
    MemberName column{};  // the table-column name in comment labels; empty: none
    CommentTarget comment = CommentTarget::Quantity;
};

// Every field with a fixed name.
std::span<const FieldRule> fieldRules();
// The row of a field of a record kind ("A", "B", "E", "G", "L", "P"), or nullptr.
const FieldRule* fieldRule(std::string_view recordType, std::string_view field);

// A table of a document: its top-level member, the member of its rows and the record kinds
// whose rows it holds.
struct TableKind {
    std::string_view member;
    std::string_view rows;
    std::string_view kinds;
};
inline constexpr TableKind kTables[] = {{"levelsTable", "levels", "L"},
                                        {"gammasTable", "gammas", "G"},
                                        {"betasTable", "betas", "BE"},
                                        {"alphasTable", "alphas", "A"},
                                        {"delayedParticlesTable", "particles", ""}};
// The table that holds the rows of a record kind (a letter), or nullptr.
const TableKind* tableOfRecord(char kind);

// The top-level members of a document other than the tables, in either dialect.
inline constexpr std::string_view kDocumentMembers[] = {"header",   "comments",  "references", "parents",
                                                        "parent",   "decayMode", "tables",
                                                        "particleComments"};
// True for a member of kDocumentMembers or a table.
bool isDocumentMember(std::string_view name);

// True when `type` is the name some dialect gives the uncertainty type held in `name` of its
// description (noUncertainty, approximate, calculated, systematics): a document of either
// dialect reads the same.
bool isUncertaintyType(std::string_view type, std::string_view DialectDescription::*name);

// Where a comment on one field of a record goes: a member path from the record's object. An
// empty path: the field has no object of its own in the record (its comment keeps a label in
// the record's comments, or the field lives outside the record). With `make`, the objects on
// the path are made when missing.
struct CommentPlace {
    std::vector<std::string> path;
    bool make = false;
};
CommentPlace commentPlace(const Json& record, Dialect dialect, std::string_view recordType, std::string_view field,
                          std::string_view mode);

// Where the mixing ratio of a gamma goes in its "multipolarity" object (not empty): the entry
// that already holds mixing ratios, else the first key with "+", else the first key; the ratio is
// named after that key (M1+E2 gives E2/M1), "E2/M1" for a pure multipolarity.
struct MixingPlace {
    std::size_t entry = 0;
    std::string name;
    bool pure = false;  // the key names one multipolarity (not the empty key): warn
};
MixingPlace mixingPlace(const Json& multipolarity);
// The warning for a ratio given without a multipolarity (it is kept under kNoMultipolarity).
inline constexpr std::string_view kMixingWithoutMultipolarity =
    "mixing ratio without multipolarity: stored under the key \"\"";
// The warning for a ratio given for a pure multipolarity.
std::string pureMultipolarityWarning(std::string_view key);

}  // namespace ensdf
