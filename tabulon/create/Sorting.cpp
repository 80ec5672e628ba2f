// Final levels of the gammas, feeding lists, and the energy order of gammas and alphas.

#include <cmath>
#include <cstdio>
#include <optional>

#include "create/Builder.h"
#include "schema/Quantity.h"

namespace ensdf {

namespace {

// What identifies a level energy: its number, offset symbol and ENSDF value text.
struct LevelKey {
    double value = 0.0;
    std::string offset;
    std::string text;
};

std::optional<LevelKey> levelKey(const Json& level) {
    const Json* energy = level.get("energy");
    if (energy == nullptr) return std::nullopt;
    const Json* value = energy->get("value");
    if (value == nullptr || !value->isNumber()) return std::nullopt;
    LevelKey key;
    key.value = value->asNumber();
    if (const Json* offset = energy->get("offset")) key.offset = offset->str();
    if (const Json* input = energy->get("evaluatorInput")) {
        const std::string& text = input->asString();
        key.text = text.substr(0, text.find(' '));
    }
    return key;
}

void renumber(Json* indexes, const std::vector<std::size_t>& newIndex) {
    if (indexes == nullptr || !indexes->isArray()) return;
    for (Json& entry : indexes->items()) {
        const double old = entry.asNumber(-1);
        if (old >= 0 && old < static_cast<double>(newIndex.size()))
            entry = Json::number(static_cast<double>(newIndex[static_cast<std::size_t>(old)]));
    }
}

void eraseIndex(Json* indexes, std::size_t value) {
    if (indexes == nullptr || !indexes->isArray()) return;
    auto& items = indexes->items();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->isNumber() && it->asNumber() == static_cast<double>(value)) {
            items.erase(it);
            return;
        }
    }
}

}  // namespace

void Builder::resolveFinalLevels() {
    std::vector<std::optional<LevelKey>> keys;
    keys.reserve(levels_.size());
    for (const Json& level : levels_) keys.push_back(levelKey(level));

    for (const PendingFinalLevel& pending : pendingFinalLevels_) {
        Json& gamma = gammas_[pending.gamma];
        const std::string rowLabel = where("gammasTable.gammas", pending.gamma);
        std::optional<std::size_t> found;

        if (!pending.fl.empty()) {
            double flValue = 0;
            const bool flNumeric = isNumber(pending.fl, &flValue);
            for (std::size_t j = 0; j < keys.size() && !found; ++j) {
                if (!keys[j]) continue;
                if (keys[j]->text == pending.fl ||
                    (flNumeric && keys[j]->offset.empty() && std::fabs(keys[j]->value - flValue) < 1e-6))
                    found = j;
            }
            if (!found) warn(rowLabel + ": FL=" + pending.fl + " matches no level");
        }

        const Json* gammaEnergy = gamma.get("energy");
        const Json* egValue = gammaEnergy != nullptr ? gammaEnergy->get("value") : nullptr;
        const std::size_t i = pending.initial;
        if (!found && keys[i] && egValue != nullptr && egValue->isNumber()) {
            const double eg = egValue->asNumber();
            const double ei = keys[i]->value;
            double best = 0;
            for (std::size_t j = 0; j < keys.size(); ++j) {
                if (j == i || !keys[j] || keys[j]->offset != keys[i]->offset || !(keys[j]->value < ei)) continue;
                const double distance = std::fabs(keys[j]->value - (ei - eg));
                if (!found || distance < best) {
                    found = j;
                    best = distance;
                }
            }
            if (found && best > std::max(0.01 * eg, 2.0)) {
                char buffer[400];  // "%f" of any finite double fits
                std::snprintf(buffer, sizeof buffer, "%f", best);
                warn(rowLabel + ": final level uncertain (closest level " + std::to_string(*found) + " at " +
                     buffer + " keV from E(initial) - E(gamma))");
            }
        }

        if (!found) {
            warn(rowLabel + ": final level not found, the gamma is written unplaced");
            gamma.erase("initialLevel");
            eraseIndex(levels_[i].get("emittedGammas"), pending.gamma);
            continue;
        }
        gamma.set("finalLevel", Json::number(static_cast<double>(*found)));
        reorder(gamma, {"energy", "intensity", "multipolarity", "internalConversion", "transitionIntensity",
                        "reducedTransitionStrengths", "existence", "initialLevel", "finalLevel"});
        feeding_[*found].push_back(pending.gamma);
    }

    for (const auto& [level, feeders] : feeding_) {
        Json list = Json::array();
        for (std::size_t g : feeders) list.items().push_back(Json::number(static_cast<double>(g)));
        levels_[level].set("feedingGammas", std::move(list));
    }
}

void Builder::sortTables() {
    const std::vector<std::size_t> gammaOrder = sortBy(gammas_, gammaFlags_);
    const std::vector<std::size_t> alphaOrder = sortBy(alphas_, alphaFlags_);
    for (Json& level : levels_) {
        renumber(level.get("emittedGammas"), gammaOrder);
        renumber(level.get("feedingGammas"), gammaOrder);
        if (Json* alpha = level.get("alpha"); alpha != nullptr && alpha->isNumber()) {
            const double old = alpha->asNumber();
            if (old >= 0 && old < static_cast<double>(alphaOrder.size()))
                *alpha = Json::number(static_cast<double>(alphaOrder[static_cast<std::size_t>(old)]));
        }
    }
}

}  // namespace ensdf
