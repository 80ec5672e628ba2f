// The fields of each record kind, written once.

#include "schema/RecordFields.h"

#include "schema/KeptFields.h"
#include "schema/Rules.h"
#include "schema/Spin.h"

namespace ensdf {
namespace {

using D = DialectDescription;
using C = CommentTarget;

// The table is searched in order and the first match wins. Row order therefore decides cases such
// as J on an L record, where the L row comes before the any-record row. Location members given as
// pointers into DialectDescription vary by dialect. Rows with an empty location have no quantity
// path.
constexpr FieldRule kRules[] = {
    // B and E records
    {"BE", "E", {&D::endpointEnergy}, Unit::Energy, &D::endpointEnergy},
    {"B", "IB", {&D::betaIntensity}, Unit::None, &D::betaIntensity},
    {"E", "IB", {"betaIntensity"}, Unit::None, "betaIntensity"},
    {"BE", "IE", {MemberName(&D::captureIntensity, 0), MemberName(&D::captureIntensity, 1)}, Unit::None,
     "electronCaptureIntensity"},
    {"B", "TI", {}, Unit::None, "transitionIntensity"},
    {"E", "TI", {&D::captureTransitionIntensity}, Unit::None, "transitionIntensity"},
    {"BE", "LOGFT", {"logft"}, Unit::None, "logft"},
    {"BE", "EAV", {"averageEnergy"}, Unit::Energy, "averageEnergy"},
    {"BE", kShapeFlag, {}, Unit::None, "spectralShape", C::Shape},
    // A records
    {"A", "E", {"energy"}, Unit::Energy, "energy"},
    {"A", "IA", {"intensity"}, Unit::None, "intensity"},
    {"A", "HF", {"hindranceFactor"}, Unit::None, "hindranceFactor"},
    // G records
    {"G", "E", {"energy"}, Unit::Energy, "energy"},
    {"G", "M", {}, Unit::None, "multipolarity", C::FirstMultipolarity},
    {"G", "RI", {&D::gammaIntensity}, Unit::None, "gammaIntensity"},
    {"G", "MR", {}, Unit::None, "mixingRatio", C::MixingRatio},
    {"G", "CC", {"internalConversion", "coefficients", "total"}, Unit::None, "internalConversion"},
    {"G", "IPC", {"internalConversion", "coefficients", "pairCreation"}},
    {"G", "TI", {"transitionIntensity"}, Unit::None, "transitionIntensity"},
    // L records
    {"L", "E", {"energy"}, Unit::Energy, "energy"},
    {"L", "J", {}, Unit::None, "spinParity", C::SpinParity},
    {"L", "T", {"halfLife"}, Unit::Time, "halfLife", C::HalfLifeOrWidth},
    // P records
    {"P", "E", {&D::parentLevelEnergy}, Unit::Energy},
    {"P", "T", {"halfLife"}, Unit::Time},
    {"P", "QP", {"qValue"}, Unit::Energy},
    // Any record: a comment label on the shape names its column; a comment on J is the spin's.
    {"*", kShapeFlag, {}, Unit::None, "spectralShape"},
    {"*", "J", {}, Unit::None, {}, C::SpinParity},
};

// "*" matches every record. Otherwise the record type must be exactly one letter listed in the
// rule's kinds, so an empty or longer type matches only "*" rules.
bool ofKind(const FieldRule& rule, std::string_view recordType) {
    if (rule.kinds == "*") return true;
    return recordType.size() == 1 && rule.kinds.find(recordType[0]) != std::string_view::npos;
}

// A null pointer or a non-object gives null, so lookups can be nested as member(member(...))
// without checks in between.
const Json* member(const Json* object, std::string_view name) {
    return object != nullptr && object->isObject() ? object->find(name) : nullptr;
}

// The record-anchored quantity path of a field, with the key a reduced strength is stored under.
std::vector<std::string> quantityPath(const Json& record, Dialect dialect, std::string_view recordType,
                                      std::string_view field, std::string_view mode) {
    // The path is empty when no location is found or the location is not anchored at the record.
    FieldLoc loc;
    if (!quantityLocation(dialect, recordType, field, mode, loc) || loc.anchor != FieldLoc::Anchor::Record)
        return {};
    // For G-record reduced strengths, the last key is chosen by reducedStrengthKey from what the
    // record already holds. When it reports the Weisskopf value moved, no path is given.
    if (recordType == "G" && loc.path.size() == 2 && loc.path.front() == "reducedTransitionStrengths") {
        bool moveWeisskopf = false;
        const std::string key =
            reducedStrengthKey(member(&record, loc.path.front()), loc.path.back(), loc.unitText, moveWeisskopf);
        if (moveWeisskopf) return {};  // the multipole key holds the other unit's value
        loc.path.back() = key;
    }
    return std::move(loc.path);
}

}  // namespace

// The span views the static table, so it stays valid for the program's lifetime.
std::span<const FieldRule> fieldRules() { return kRules; }

const FieldRule* fieldRule(std::string_view recordType, std::string_view field) {
    for (const FieldRule& rule : kRules)
        if (rule.field == field && ofKind(rule, recordType)) return &rule;
    return nullptr;
}

// Returns the first table whose kinds include the letter, or null when none does.
const TableKind* tableOfRecord(char kind) {
    for (const TableKind& table : kTables)
        if (table.kinds.find(kind) != std::string_view::npos) return &table;
    return nullptr;
}

bool isDocumentMember(std::string_view name) {
    for (std::string_view known : kDocumentMembers)
        if (name == known) return true;
    for (const TableKind& table : kTables)
        if (name == table.member) return true;
    return false;
}

// `name` selects which type-name member of the descriptions to compare. The result is true when
// any dialect uses `type` under that member, and an empty type never matches.
bool isUncertaintyType(std::string_view type, std::string_view DialectDescription::*name) {
    if (type.empty()) return false;
    for (const DialectDescription* d : allDialects())
        if ((*d).*name == type) return true;
    return false;
}

// A field without a rule is treated as a plain quantity. The flag in the result is true only for
// the shape and for kept fields. An empty path means nowhere to attach the comment.
CommentPlace commentPlace(const Json& record, Dialect dialect, std::string_view recordType, std::string_view field,
                          std::string_view mode) {
    const bool betaLike = recordType == "B" || recordType == "E";
    const FieldRule* rule = fieldRule(recordType, field);
    switch (rule != nullptr ? rule->comment : C::Quantity) {
    case C::Shape:
        return {{"spectralShape"}, true};
    case C::SpinParity:
        return {{"spinParity"}, false};
    case C::FirstMultipolarity: {
        const Json* multipolarity = member(&record, "multipolarity");
        // With no multipolarity there is nothing to attach to; otherwise the comment goes to the
        // first multipolarity key.
        if (multipolarity == nullptr || multipolarity->size() == 0) return {};
        return {{"multipolarity", std::string(multipolarity->members().front().first)}, false};
    }
    case C::MixingRatio: {
        const Json* multipolarity = member(&record, "multipolarity");
        if (multipolarity == nullptr || multipolarity->size() == 0) return {};
        // The mixing-ratio comment follows the entry mixingPlace chooses, and goes to that entry's
        // first ratio key.
        const auto& entry = multipolarity->members()[mixingPlace(*multipolarity).entry];
        const Json* ratios = member(&entry.second, "mixingRatios");
        if (ratios == nullptr || ratios->size() == 0) return {};
        return {{"multipolarity", std::string(entry.first), "mixingRatios",
                 std::string(ratios->members().front().first)},
                false};
    }
    case C::HalfLifeOrWidth:
        // A level given by widths instead of a half-life puts the comment on totalWidth; otherwise
        // it falls through to the general rules below.
        if (member(&record, "halfLife") == nullptr && member(&record, "decayWidths") != nullptr)
            return {{"decayWidths", "totalWidth"}, false};
        break;
    case C::Quantity:
        break;
    }
    if (betaLike && isShapeCoefficient(field) && member(&record, "spectralShape") != nullptr)
        return {{"spectralShape", "coefficients", std::string(field)}, false};
    // A field kept as text keeps its comments too, also when the record does not give it.
    if (member(member(&record, kKeptFields), field) != nullptr || isKeptFieldName(recordType, field, mode))
        return {{std::string(kKeptFields), std::string(field)}, true};
    return {quantityPath(record, dialect, recordType, field, mode), false};
}

// The entry is chosen as the first one already holding mixingRatios; failing that, the first key
// containing '+'. With no members the default place is returned before any key is read.
MixingPlace mixingPlace(const Json& multipolarity) {
    MixingPlace place;
    const Json::Members& keys = multipolarity.members();
    bool chosen = false;
    for (std::size_t k = 0; k < keys.size() && !chosen; ++k)
        if (keys[k].second.isObject() && keys[k].second.find("mixingRatios") != nullptr) {
            place.entry = k;
            chosen = true;
        }
    for (std::size_t k = 0; k < keys.size() && !chosen; ++k)
        if (keys[k].first.find('+') != std::string::npos) {
            place.entry = k;
            chosen = true;
        }
    if (keys.empty()) return place;
    const std::string_view key = keys[place.entry].first;
    place.name = mixingName(key);
    // A key with no mixing name is stored under "E2/M1". It is marked pure unless the key is
    // kNoMultipolarity.
    if (place.name.empty()) {
        place.name = "E2/M1";
        place.pure = key != kNoMultipolarity;
    }
    return place;
}

std::string pureMultipolarityWarning(std::string_view key) {
    return "mixing ratio for the pure multipolarity '" + std::string(key) + "': stored as \"E2/M1\"";
}

}  // namespace ensdf
