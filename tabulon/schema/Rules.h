#pragma once
// Field rules that creation, rendering and update must apply alike: each is written once here
// so that a document created from a file renders back to the same cards and an unchanged file
// changes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ensdf/Warning.h"
#include "json/Json.h"

namespace ensdf {

// Label of experimental spectral-shape comments and items.
inline constexpr std::string_view kShapeFlag = "Exp.shape";

// Member order of the rows and of the parent in a created document; members not named follow in
// their own order.
inline constexpr std::string_view kLevelMembers[] = {
    "energy", "spinParity", "halfLife", "isStable", "decayWidths", "decayBranchingRatios",
    "existence", "beta", "alpha", "emittedGammas", "feedingGammas", "comments"};
inline constexpr std::string_view kGammaMembers[] = {
    "energy", "intensity", "multipolarity", "internalConversion", "transitionIntensity",
    "reducedTransitionStrengths", "existence", "initialLevel", "finalLevel", "comments"};
inline constexpr std::string_view kBetaMembers[] = {
    "energy", "intensity", "betaIntensity", "electronCaptureIntensity", "logft", "averageEnergy",
    "forbidden", "spectralShape", "existence", "finalLevel", "comments"};
inline constexpr std::string_view kAlphaMembers[] = {"energy", "intensity", "hindranceFactor", "existence",
                                                     "finalLevel", "comments"};
inline constexpr std::string_view kParentMembers[] = {"z", "a", "symbol", "element", "energy", "spinParity",
                                                      "halfLife", "qValue", "branchingRatio", "comments"};

// Column-80 flag of a record <-> the row's "existence" member: "?" uncertain, "S" inferred.
// Empty for an unknown flag or value.
std::string existenceForFlag(std::string_view flag);
std::string flagForExistence(std::string_view existence);

// The half-life text of a stable level, in any letter case.
bool isStableText(std::string_view text);

// A history date as an ISO date (YYYY-MM-DD): day-month-year with a three-letter month, or
// year-month-day; false for anything else.
bool isoDate(std::string_view text, std::string& out);

// The value text of an unobserved decay branch (%IT=?); its quantity object is the dialect's
// (unobservedBranch in schema/DialectDescription.h).
inline constexpr std::string_view kUnobservedBranch = "?";

// Key of the multipolarity entry that holds a mixing ratio given without a multipolarity.
inline constexpr std::string_view kNoMultipolarity = "";

// A mixing ratio given without a sign holds "isAbsoluteValue": true right after its "value"
// (or first when it has no value yet).
void markAbsoluteValue(Json& ratio);
// A mixing-ratio value text without a sign gives only the magnitude.
bool isUnsignedValue(std::string_view value);

// Parent number of a P, N or PN record from its column 9: a blank and "1" both name the first
// parent (a data set with one parent may number it either way).
char parentNumber(char column9);

// Reduced transition strength (BE2, BE2W, BM1W ...). The multipole key is the multipole (E2);
// a gamma that holds both a Weisskopf-unit value and a value in absolute units keeps the
// Weisskopf one under the multipole followed by "W" (E2W) so that neither overwrites the other.
// The field of a stored member: B + multipole, W when its unit is W.u.
std::string reducedStrengthField(std::string_view key, std::string_view unit);
// The member of `strengths` (an object or null) that holds the field of this multipole and unit:
// the member keyed by the multipole or the multipole + "W" whose "unit" is `unitText`. For a value
// the object does not hold yet: the multipole when that key is free; a Weisskopf value whose
// multipole key is taken goes under multipole + "W"; a value in absolute units whose multipole key
// holds a Weisskopf value takes the multipole key, and `moveWeisskopf` tells the caller to move the
// Weisskopf value to multipole + "W" first.
std::string reducedStrengthKey(const Json* strengths, std::string_view multipole, std::string_view unitText,
                               bool& moveWeisskopf);

// The "cited" array of the data set's references (DSREF of the identification record): one
// {"nsrKeys": [key]} per top-level comma-separated piece; a piece that is not an NSR key is left
// out with the warning "DSREF: '<piece>' is not an NSR key (not written)".
Json citedReferences(std::string_view dsref, std::vector<Warning>& warnings);
// The same, for a caller that keeps the texts only.
Json citedReferences(std::string_view dsref, std::vector<std::string>& warnings);

// Today's local date as YYYY-MM-DD, for history entries without an explicit date.
std::string todayIso();

}  // namespace ensdf
