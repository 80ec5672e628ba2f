// Recalculation of the end-point energies whose inputs (Q value, parent level,
// level fed) were edited.

#include <cstdio>

#include "update/Updater.h"

namespace ensdf {

namespace {

std::string format(const char* pattern, double a, double b, double c) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, c);
    return buffer;
}

}  // namespace

void Updater::recomputeEndpoints() {
    if (!qValueChanged && changedLevels.empty()) return;
    const std::vector<const Json*> parents = parentObjects(dialect, static_cast<const Json&>(doc));
    Json* betasTable = doc.get("betasTable");
    const Json* levelsTable = doc.get("levelsTable");
    Json* betas = betasTable == nullptr ? nullptr : betasTable->get("betas");
    const Json* levels = levelsTable == nullptr ? nullptr : levelsTable->get("levels");
    if (parents.empty() || betas == nullptr || !betas->isArray() || levels == nullptr || !levels->isArray())
        return;
    if (parents.size() > 1) warning("several parents: endpoint energies recalculated with the first one");
    const Json* parent = parents.front();
    if (parent == nullptr || !parent->isObject()) return;

    const bool positron = decayMode == "B+";
    ValUnc q, parentLevel, level;
    if (!readValUnc(parent->get("qValue"), "Q value", q, warnings)) return;
    if (const Json* energy = parent->get(isV1 ? "energy" : "levelEnergy")) {
        if (!readValUnc(energy, "parent level energy", parentLevel, warnings)) return;
    }

    const std::string member = isV1 ? "energy" : "endpointEnergy";
    const std::size_t count = betas->size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i >= calculatedEndpointFlags.size() || !calculatedEndpointFlags[i]) continue;
        if (fixedEndpoints.count(i) != 0) continue;
        Json& beta = betas->items()[i];
        if (!beta.isObject()) continue;
        Json* endpoint = beta.get(member);
        if (endpoint == nullptr) continue;
        const Json* finalLevel = beta.get("finalLevel");
        const int m = finalLevel == nullptr ? -1 : finalLevel->asInt(-1);
        if (m < 0 || static_cast<std::size_t>(m) >= levels->size()) continue;
        if (!qValueChanged && changedLevels.count(static_cast<std::size_t>(m)) == 0) continue;

        const std::string name = "$.betasTable.betas[" + std::to_string(i) + "]." + member;
        const Json& levelObject = levels->items()[static_cast<std::size_t>(m)];
        if (!readValUnc(levelObject.isObject() ? levelObject.get("energy") : nullptr, "level energy", level,
                        warnings)) {
            warning(name + ": not recalculated");
            continue;
        }
        const EndpointResult r = computeEndpoint(q, parentLevel, level, positron, ensdfRounding, dialect);
        if (!(r.energy > 0)) {
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, "%f", r.energy);
            warning(name + ": recalculated value is not positive (" + buffer + " keV)");
        }
        std::string oldInput;
        if (endpoint->isObject())
            if (const Json* input = endpoint->get("evaluatorInput")) oldInput = input->str();
        if (!endpoint->isObject()) *endpoint = Json::object();
        endpoint->set("value", r.value);
        endpoint->set("uncertainty", r.uncertainty);
        endpoint->set("evaluatorInput", Json::string(r.evaluatorInput));
        modification(name + ": '" + oldInput + "' -> '" + r.evaluatorInput + "'" +
                     format(" (calculated: %.6f +%.6f -%.6f keV)", r.energy, r.plus, r.minus));
    }
}

}  // namespace ensdf
