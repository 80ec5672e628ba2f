#pragma once
// Everything that tells one JSON dialect from another, written once per dialect: its version
// text, the names and places of the members that differ, and the few rules that differ in more
// than a name. Creation, rendering and update read this instead of asking which dialect they
// work on; a new dialect is one more description (and only the rules that are truly new).

#include <array>
#include <span>
#include <string_view>

#include "schema/Dialect.h"

namespace ensdf {

// A member path of one or two steps; an empty second step ends it.
using MemberPath = std::array<std::string_view, 2>;

// Where the quantity of a normalization field lives.
struct NormalizationPlace {
    std::string_view key;  // NR, NT, NB, NP, BR
    FieldLoc::Anchor anchor = FieldLoc::Anchor::Record;
    MemberPath path{};
    MemberPath alphaPath{};  // in alpha decay, when it differs from path
};

// How a beta's forbiddenness (UN) is held.
enum class ForbiddennessForm {
    Text,             // one text member, lower case ("1u")
    DegreeAndUnique,  // a number member and a boolean member ("1U" gives 1 and true)
};

// How an unobserved decay branch (%IT=?) is held.
enum class UnobservedForm {
    LowerLimitZero,  // a flag that the branch is unobserved, with the value 0 as inclusive lower limit
    ObservedFlag,    // a flag that the branch is observed, false for this one
};

// How a table comment names the columns and rows it applies to.
enum class TableColumnsForm {
    RowsPerColumn,     // "columns": {column: [rows]}, no "rows"
    NamesAndAllRows,   // "columns": [names], "rows": [all rows]
};

struct DialectDescription {
    Dialect id;
    std::string_view version;  // header.schemaVersion
    // A top-level member that marks the dialect in a document without a version; empty for none.
    std::string_view telltaleMember;

    // --- member names and places
    std::string_view elementSymbol;               // header and parent
    std::string_view levelGammas;                 // the gammas a level emits
    std::string_view parentLevelEnergy;           // P E
    std::string_view endpointEnergy;              // B and E: E
    std::string_view betaIntensity;               // B: IB (E records always "betaIntensity")
    std::string_view captureTransitionIntensity;  // E: TI
    std::string_view gammaIntensity;              // G: RI
    MemberPath captureIntensity;                  // B and E: IE
    std::string_view captureFractions;            // object holding the capture fractions by shell
    // Parents: one object, or an array of them.
    std::string_view parentMember;
    bool parentsInArray = false;
    // The normalization fields, in the order NR, NT, NB, NP, BR (BR of N records only).
    std::array<NormalizationPlace, 5> normalizations;
    // The object of a parent that holds its normalizations; empty when they live elsewhere.
    std::string_view parentNormalization;
    std::string_view spinText;  // member of "spinParity" that holds the ENSDF text
    bool spinTextBeforeValues = false;  // it comes before "values" (else after)
    ForbiddennessForm forbiddenness = ForbiddennessForm::Text;
    std::string_view forbiddenDegree;  // the text member (Text) or the number member
    std::string_view forbiddenUnique;  // the boolean member (DegreeAndUnique only)
    UnobservedForm unobserved = UnobservedForm::LowerLimitZero;
    std::string_view unobservedFlag;  // isUnobserved or isObserved
    TableColumnsForm tableColumns = TableColumnsForm::RowsPerColumn;

    // --- uncertainty objects
    std::string_view noUncertainty;  // type of an item without uncertainty
    std::string_view approximate;    // type of AP
    // Types of CA and SY; empty when the dialect has none (written as `approximate`, the code
    // kept in evaluatorInput, with a warning).
    std::string_view calculated, systematics;
    // The names of these types are not confirmed by published files: using one warns.
    bool unconfirmedTypeNames = false;
    // A limit object names its type before whether it is inclusive.
    bool limitTypeFirst = false;

    // --- conventions and rules
    // A boolean that is false is written as false rather than left out.
    bool writesFalseFlags = false;
    // A symmetric uncertainty of 0 stays symmetric (else it is "no uncertainty").
    bool keepsZeroUncertainty = false;
    // "values" of a spin-parity are required: a text that does not decode keeps the previous ones.
    bool requiresSpinValues = false;
    // The capture-intensity object requires its IE member ("total") once it holds fractions.
    bool captureTotalRequired = false;
    // A beta holding "betaIntensity" is an electron capture (the B records hold IB under another name).
    bool betaIntensityMeansCapture = false;
    // An end point equal to Q + parent level - level counts as calculated without "isCalculated".
    bool endpointsFoundByBalance = false;
    // Multipolarity entries carry the parity of their multipole.
    bool multipolarityParity = false;
    // Table comments of the data set live in a top-level "tables" array (else general comments).
    bool tablesOfDataset = false;
    // Normalizations held by the parent: an NB under the other transition kind is read too.
    bool normalizationUnderEitherKind = false;
};

// Creation always writes the current schema.
inline constexpr Dialect kCreatedDialect = Dialect::V1;
// Two items are compared as quantities of the dialect that tells the most apart (it keeps a zero
// uncertainty and has types of its own for CA and SY).
inline constexpr Dialect kComparisonDialect = Dialect::Beta;

// The description of a dialect.
const DialectDescription& describe(Dialect dialect);
// Every dialect, the current schema first.
std::span<const DialectDescription* const> allDialects();

// True when the dialect keeps a normalization in the tables rather than in a parent, so the
// N card needs no parent to be read back.
bool normalizationsInTables(const DialectDescription& dialect);

// The quantity object of an unobserved decay branch.
Json unobservedBranch(const DialectDescription& dialect);
// A branch quantity that got a value is observed.
void markObserved(Json& quantity, const DialectDescription& dialect);
// True when a branch quantity is marked unobserved in the way of any dialect (marks what it reads).
bool isUnobservedBranch(const Json& quantity);

}  // namespace ensdf
