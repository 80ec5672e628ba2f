// The two dialects, each described once.

#include "schema/DialectDescription.h"

namespace ensdf {
namespace {

using Anchor = FieldLoc::Anchor;

// Schema "1.0.0": normalizations live in the tables, one parent object.
constexpr DialectDescription kV1{
    .id = Dialect::V1,
    .version = "1.0.0",
    .telltaleMember = "",
    .elementSymbol = "symbol",
    .levelGammas = "emittedGammas",
    .parentLevelEnergy = "energy",
    .endpointEnergy = "energy",
    .betaIntensity = "intensity",
    .captureTransitionIntensity = "intensity",
    .gammaIntensity = "intensity",
    .captureIntensity = {"electronCaptureIntensity", "total"},
    .captureFractions = "electronCaptureIntensity",
    .parentMember = "parent",
    .parentsInArray = false,
    .normalizations = {{
        {"NR", Anchor::Document, {"gammasTable", "normalization"}, {}},
        {"NT", Anchor::Document, {"gammasTable", "transitionNormalization"}, {}},
        {"NB", Anchor::Document, {"betasTable", "normalization"}, {"alphasTable", "normalization"}},
        {"NP", Anchor::Document, {"delayedParticlesTable", "normalization"}, {}},
        {"BR", Anchor::Parent, {"branchingRatio", ""}, {}},
    }},
    .parentNormalization = "",
    .spinText = "stringRepresentation",
    .spinTextBeforeValues = true,
    .forbiddenness = ForbiddennessForm::Text,
    .forbiddenDegree = "forbidden",
    .forbiddenUnique = "",
    .unobserved = UnobservedForm::LowerLimitZero,
    .unobservedFlag = "isUnobserved",
    .tableColumns = TableColumnsForm::RowsPerColumn,
    .noUncertainty = "none",
    .approximate = "approximation",
    .calculated = "",
    .systematics = "",
    .unconfirmedTypeNames = false,
    .limitTypeFirst = false,
    .writesFalseFlags = false,
    .keepsZeroUncertainty = false,
    .requiresSpinValues = true,
    .captureTotalRequired = true,
    .betaIntensityMeansCapture = true,
    .endpointsFoundByBalance = true,
    .multipolarityParity = false,
    .tablesOfDataset = true,
    .normalizationUnderEitherKind = false,
};

// The older dialect "beta": several parents, each holding its normalizations.
constexpr DialectDescription kBeta{
    .id = Dialect::Beta,
    .version = "beta",
    .telltaleMember = "parents",
    .elementSymbol = "elementSymbol",
    .levelGammas = "gammas",
    .parentLevelEnergy = "levelEnergy",
    .endpointEnergy = "endpointEnergy",
    .betaIntensity = "betaIntensity",
    .captureTransitionIntensity = "transitionIntensity",
    .gammaIntensity = "gammaIntensity",
    .captureIntensity = {"electronCaptureIntensity", ""},
    .captureFractions = "shellFractions",
    .parentMember = "parents",
    .parentsInArray = true,
    .normalizations = {{
        {"NR", Anchor::Parent, {"normalization", "gamma"}, {}},
        {"NT", Anchor::Parent, {"normalization", "transition"}, {}},
        {"NB", Anchor::Parent, {"normalization", "beta"}, {"normalization", "alpha"}},
        {"NP", Anchor::Parent, {"normalization", "particle"}, {}},
        {"BR", Anchor::Parent, {"normalization", "branchingRatio"}, {}},
    }},
    .parentNormalization = "normalization",
    .spinText = "evaluatorInput",
    .spinTextBeforeValues = false,
    .forbiddenness = ForbiddennessForm::DegreeAndUnique,
    .forbiddenDegree = "forbiddenness",
    .forbiddenUnique = "unique",
    .unobserved = UnobservedForm::ObservedFlag,
    .unobservedFlag = "isObserved",
    .tableColumns = TableColumnsForm::NamesAndAllRows,
    .noUncertainty = "unreported",
    .approximate = "approximate",
    .calculated = "calculated",
    .systematics = "systematics",
    .unconfirmedTypeNames = true,
    .limitTypeFirst = true,
    .writesFalseFlags = true,
    .keepsZeroUncertainty = true,
    .requiresSpinValues = false,
    .captureTotalRequired = false,
    .betaIntensityMeansCapture = false,
    .endpointsFoundByBalance = false,
    .multipolarityParity = true,
    .tablesOfDataset = false,
    .normalizationUnderEitherKind = true,
};

// The order matters: allDialects hands out this array, so detection by version or telltale member
// tries V1 first, and isUnobservedBranch checks the V1 flag before the Beta one.
constexpr const DialectDescription* kDialects[] = {&kV1, &kBeta};

}  // namespace

// A linear search of the two descriptions; an id that matches neither falls back to V1, the schema
// that creation writes.
const DialectDescription& describe(Dialect dialect) {
    for (const DialectDescription* d : kDialects)
        if (d->id == dialect) return *d;
    return kV1;
}

std::span<const DialectDescription* const> allDialects() { return kDialects; }

// True when any of the five normalization places is anchored at the document root. V1 puts NR, NT,
// NB and NP in the tables, so it gives true, while Beta anchors every one at a parent and gives
// false.
bool normalizationsInTables(const DialectDescription& dialect) {
    for (const NormalizationPlace& place : dialect.normalizations)
        if (place.anchor == FieldLoc::Anchor::Document) return true;
    return false;
}

// Beta writes only its observed flag, set to false. V1 instead writes its unobserved flag set to
// true, plus a value of 0 whose uncertainty is an inclusive lower limit, and keeps the ENSDF text
// 0 GE as evaluatorInput.
Json unobservedBranch(const DialectDescription& dialect) {
    Json entry = Json::object();
    if (dialect.unobserved == UnobservedForm::ObservedFlag) {
        entry.set(dialect.unobservedFlag, Json::boolean(false));
        return entry;
    }
    entry.set(dialect.unobservedFlag, Json::boolean(true));
    entry.set("value", Json::number(0));
    Json limit = Json::object();
    limit.set("type", Json::string("limit"));
    limit.set("isInclusive", Json::boolean(true));
    limit.set("limitType", Json::string("lower"));
    entry.set("uncertainty", std::move(limit));
    entry.set("evaluatorInput", Json::string("0 GE"));
    return entry;
}

// Undoes the flag that unobservedBranch set, for a branch that now has a value: Beta sets
// isObserved to true, while V1 removes isUnobserved altogether rather than writing false. The
// value and limit members are not touched here.
void markObserved(Json& quantity, const DialectDescription& dialect) {
    if (dialect.unobserved == UnobservedForm::ObservedFlag)
        quantity.set(dialect.unobservedFlag, Json::boolean(true));
    else
        quantity.erase(dialect.unobservedFlag);
}

// Reads the flag of each dialect in turn and skips one that is absent or not a boolean. A flag
// marks the branch unobserved when its value equals whether that dialect uses LowerLimitZero:
// isUnobserved true under V1, or isObserved false under Beta. This lets a branch be recognized
// whichever dialect wrote it.
bool isUnobservedBranch(const Json& quantity) {
    for (const DialectDescription* d : allDialects()) {
        const Json* flag = quantity.find(d->unobservedFlag);
        if (flag == nullptr || !flag->isBool()) continue;
        if (flag->asBool(false) == (d->unobserved == UnobservedForm::LowerLimitZero)) return true;
    }
    return false;
}

}  // namespace ensdf
