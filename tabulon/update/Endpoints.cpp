// Recalculation of the end-point energies whose inputs (Q value, parent level,
// level fed) were edited.

#include <cstdio>

#include "update/Updater.h"

namespace ensdf {

namespace {

// Formats three doubles into a printf-style pattern through a 256-byte buffer, so any output
// longer than 255 characters is cut off.
std::string format(const char* pattern, double a, double b, double c) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

}  // namespace

// Works out which stored end-point energies came from the balance calculation. It recomputes each
// one from Q, parent level and final level, and compares the result with the stored evaluator
// input; a match sets roundedEndpoints so that recomputeEndpoints later treats that entry as
// calculated.
void Updater::markRecomputableEndpoints() {
    if (!dialect->endpointsFoundByBalance) return;
    const std::vector<const Json*> parents = parentObjects(dialect->id, doc);
    const Json* betasTable = doc.get("betasTable");
    const Json* levelsTable = doc.get("levelsTable");
    const Json* betas = betasTable == nullptr ? nullptr : betasTable->get("betas");
    const Json* levels = levelsTable == nullptr ? nullptr : levelsTable->get("levels");
    if (parents.empty() || parents.front() == nullptr || betas == nullptr || !betas->isArray() ||
        levels == nullptr || !levels->isArray())
        return;
    // Read failures go into this discarded list, so a bad input here stops the marking silently
    // without producing warnings.
    std::vector<std::string> scratch;
    ValUnc q, parentLevel;
    if (!readValUnc(parents.front()->get("qValue"), "Q value", q, scratch)) return;
    if (const Json* energy = parents.front()->get(dialect->parentLevelEnergy))
        if (!readValUnc(energy, "parent level energy", parentLevel, scratch)) return;
    const bool positron = decayMode == "B+";
    // Sized to the current betas array and cleared on every call, so no flag survives from an
    // earlier document state.
    roundedEndpoints.assign(betas->size(), false);
    for (std::size_t i = 0; i < betas->size(); ++i) {
        // Entries already flagged as calculated need no match test; their roundedEndpoints slot
        // stays false.
        if (i < calculatedEndpointFlags.size() && calculatedEndpointFlags[i]) continue;
        const Json& beta = (*betas)[i];  // one element: items() of a const array marks them all
        const Json* energy = beta.isObject() ? beta.get(dialect->endpointEnergy) : nullptr;
        // An energy that already carries isCalculated is skipped here.
        if (energy == nullptr || !energy->isObject() || energy->get("isCalculated") != nullptr) continue;
        const Json* input = energy->get("evaluatorInput");
        const Json* finalLevel = beta.get("finalLevel");
        if (input == nullptr || finalLevel == nullptr || !finalLevel->isNumber()) continue;
        const int m = finalLevel->asInt(-1);
        if (m < 0 || static_cast<std::size_t>(m) >= levels->size()) continue;
        const Json& level = (*levels)[static_cast<std::size_t>(m)];
        ValUnc levelEnergy;
        if (!level.isObject() || !readValUnc(level.get("energy"), "level energy", levelEnergy, scratch)) continue;
        // Tries both rounding modes; a stored input that equals either result counts as
        // calculated.
        for (bool rounding : {false, true}) {
            const EndpointResult r = computeEndpoint(q, parentLevel, levelEnergy, positron, rounding, dialect->id);
            if (r.valid && r.evaluatorInput == input->str()) roundedEndpoints[i] = true;
        }
    }
}

// Rewrites the calculated end-point energies after a Q value or level edit. Entries must be
// flagged by calculatedEndpointFlags or by markRecomputableEndpoints, and must not be listed in
// fixedEndpoints.
void Updater::recomputeEndpoints() {
    if (!qValueChanged && changedLevels.empty()) return;
    const std::vector<const Json*> parents = parentObjects(dialect->id, doc);
    Json* betasTable = doc.get("betasTable");
    const Json* levelsTable = doc.get("levelsTable");
    Json* betas = betasTable == nullptr ? nullptr : betasTable->get("betas");
    const Json* levels = levelsTable == nullptr ? nullptr : levelsTable->get("levels");
    if (parents.empty() || betas == nullptr || !betas->isArray() || levels == nullptr || !levels->isArray())
        return;
    // Only the first parent enters the balance; the warning records that any others were ignored.
    if (parents.size() > 1) warning("several parents: endpoint energies recalculated with the first one");
    const Json* parent = parents.front();
    if (parent == nullptr || !parent->isObject()) return;

    const bool positron = decayMode == "B+";
    ValUnc q, parentLevel, level;
    // Unlike the marking pass, read failures here are reported through warnings.
    if (!readValUnc(parent->get("qValue"), "Q value", q, warnings)) return;
    if (const Json* energy = parent->get(dialect->parentLevelEnergy)) {
        if (!readValUnc(energy, "parent level energy", parentLevel, warnings)) return;
    }

    const std::string member(dialect->endpointEnergy);
    const std::size_t count = betas->size();
    for (std::size_t i = 0; i < count; ++i) {
        const bool calculated = (i < calculatedEndpointFlags.size() && calculatedEndpointFlags[i]) ||
                                (i < roundedEndpoints.size() && roundedEndpoints[i]);
        if (!calculated) continue;
        if (fixedEndpoints.count(i) != 0) continue;
        Json& beta = betas->items()[i];
        if (!beta.isObject()) continue;
        Json* endpoint = beta.get(member);
        if (endpoint == nullptr) continue;
        const Json* finalLevel = beta.get("finalLevel");
        const int m = finalLevel == nullptr ? -1 : finalLevel->asInt(-1);
        if (m < 0 || static_cast<std::size_t>(m) >= levels->size()) continue;
        // With Q unchanged, only betas that feed an edited level are redone. For example, if
        // changedLevels is {2}, a beta with finalLevel 2 is recalculated and one with finalLevel 3
        // is left as it is.
        if (!qValueChanged && changedLevels.count(static_cast<std::size_t>(m)) == 0) continue;

        // JSON path of the entry, used in every warning and modification message, for example
        // $.betasTable.betas[4] followed by the member name.
        const std::string name = "$.betasTable.betas[" + std::to_string(i) + "]." + member;
        const Json& levelObject = (*levels)[static_cast<std::size_t>(m)];  // one element, not all marked
        if (!readValUnc(levelObject.isObject() ? levelObject.get("energy") : nullptr, "level energy", level,
                        warnings)) {
            warning(name + ": not recalculated");
            continue;
        }
        // Uses the configured ensdfRounding mode, whereas the marking pass accepted either mode.
        const EndpointResult r = computeEndpoint(q, parentLevel, level, positron, ensdfRounding, dialect->id);
        if (!r.valid) {  // inputs so large that the energy is not finite: nothing to write
            warning(name + ": not recalculated");
            continue;
        }
        // A non-positive result is still written and only warned about; the negated test also
        // fires for NaN.
        if (!(r.energy > 0)) {
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, "%f", r.energy);
            warning(name + ": recalculated value is not positive (" + buffer + " keV)");
        }
        // Captured before the overwrite so the message can show old and new input; it stays empty
        // when there was none.
        std::string oldInput;
        if (endpoint->isObject())
            if (const Json* input = endpoint->get("evaluatorInput")) oldInput = input->str();
        // A non-object endpoint is replaced by an empty object, so its old content is lost.
        if (!endpoint->isObject()) *endpoint = Json::object();
        const Json before = *endpoint;
        endpoint->set("value", r.value);
        endpoint->set("uncertainty", r.uncertainty);
        endpoint->set("evaluatorInput", Json::string(r.evaluatorInput));
        if (sameJson(before, *endpoint)) continue;  // the same energy again is no change
        // Logs the input change together with the computed energy and its upper and lower
        // uncertainties, each to six decimals.
        modification(name + ": '" + oldInput + "' -> '" + r.evaluatorInput + "'" +
                     format(" (calculated: %.6f +%.6f -%.6f keV)", r.energy, r.plus, r.minus));
    }
}

}  // namespace ensdf
