// Final levels of the gammas, feeding lists, and the energy order of gammas and alphas.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "create/Builder.h"
#include "schema/Rules.h"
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
        const std::string_view text = input->asString();
        key.text = text.substr(0, text.find(' '));
    }
    return key;
}

void renumber(Json* indexes, const std::vector<std::size_t>& newIndex) {
    if (indexes == nullptr || !indexes->isArray()) return;
    for (Json& entry : indexes->items()) {
        const double old = entry.asNumber(-1);
        if (old >= 0 && old < static_cast<double>(newIndex.size()))
            entry = Json::number(static_cast<double>(newIndex[static_cast<std::size_t>(old)]), entry.allocator());
    }
}

// Level lookups for the final levels: a level by its ENSDF energy text or numeric value, and the
// level closest below an initial level's energy minus a gamma's energy. Both answer in log time
// and give the same level a scan in table order would: the lowest index among equal candidates.
class LevelIndex {
public:
    explicit LevelIndex(const std::vector<std::optional<LevelKey>>& keys) : keys_(keys) {
        for (std::size_t j = 0; j < keys.size(); ++j) {
            if (!keys[j]) continue;
            byText_.emplace(keys[j]->text, j);  // keeps the first level of a text
            if (std::isnan(keys[j]->value)) continue;  // never matches, never closest
            byOffset_[keys[j]->offset].push_back({keys[j]->value, j});
        }
        for (auto& [offset, entries] : byOffset_) std::sort(entries.begin(), entries.end());
    }

    // First level whose text is `fl`, or, for a number, whose value without offset equals it.
    std::optional<std::size_t> byFinalLevelText(const std::string& fl) const {
        std::optional<std::size_t> found;
        if (auto it = byText_.find(fl); it != byText_.end()) found = it->second;
        double flValue = 0;
        if (!isNumber(fl, &flValue)) return found;
        auto plain = byOffset_.find(std::string());
        if (plain == byOffset_.end()) return found;
        const auto& entries = plain->second;
        auto it = std::lower_bound(entries.begin(), entries.end(), Entry{flValue - 2e-6, 0});
        for (; it != entries.end() && it->value < flValue + 2e-6; ++it)
            if (std::fabs(it->value - flValue) < 1e-6 && (!found || it->index < *found)) found = it->index;
        return found;
    }

    // Level other than `initial`, with its offset and an energy below it, whose energy is closest
    // to E(initial) - `eg`; `distance` receives how far it is.
    std::optional<std::size_t> closestBelow(std::size_t initial, double eg, double& distance) const {
        const LevelKey& key = *keys_[initial];
        const double ei = key.value;
        const double target = ei - eg;
        if (!std::isfinite(target)) return scanClosestBelow(initial, eg, distance);
        auto group = byOffset_.find(key.offset);
        if (group == byOffset_.end()) return std::nullopt;
        const auto& entries = group->second;
        // Candidates are the levels below E(initial); the distance falls towards the target from
        // either side, so the closest sit next to it, with equal distances only in runs there.
        const auto end = std::lower_bound(entries.begin(), entries.end(), Entry{ei, 0});
        if (end == entries.begin()) return std::nullopt;
        const auto split = std::lower_bound(entries.begin(), end, Entry{target, 0});
        double best = std::numeric_limits<double>::infinity();
        if (split != end) best = std::fabs(split->value - target);
        if (split != entries.begin()) best = std::min(best, std::fabs(std::prev(split)->value - target));
        std::optional<std::size_t> found;
        for (auto it = split; it != end && std::fabs(it->value - target) == best; ++it)
            if (!found || it->index < *found) found = it->index;
        for (auto it = split; it != entries.begin() && std::fabs(std::prev(it)->value - target) == best; --it)
            if (!found || std::prev(it)->index < *found) found = std::prev(it)->index;
        distance = best;
        return found;
    }

private:
    struct Entry {
        double value;
        std::size_t index;
        bool operator<(const Entry& other) const {
            return value < other.value || (value == other.value && index < other.index);
        }
    };

    // The plain scan, for energies whose difference is not a finite number.
    std::optional<std::size_t> scanClosestBelow(std::size_t initial, double eg, double& distance) const {
        const LevelKey& key = *keys_[initial];
        std::optional<std::size_t> found;
        for (std::size_t j = 0; j < keys_.size(); ++j) {
            if (j == initial || !keys_[j] || keys_[j]->offset != key.offset || !(keys_[j]->value < key.value))
                continue;
            const double d = std::fabs(keys_[j]->value - (key.value - eg));
            if (!found || d < distance) {
                found = j;
                distance = d;
            }
        }
        return found;
    }

    const std::vector<std::optional<LevelKey>>& keys_;
    std::unordered_map<std::string, std::size_t> byText_;
    std::map<std::string, std::vector<Entry>> byOffset_;
};

}  // namespace

void Builder::resolveFinalLevels() {
    std::vector<std::optional<LevelKey>> keys;
    keys.reserve(levels_.size());
    for (const Json& level : levels_) keys.push_back(levelKey(level));
    const LevelIndex index(keys);
    // The gammas feeding each level, by level index: a tree keyed by level would cost a chain of
    // cold nodes per gamma, more of them the larger the data set.
    std::vector<std::vector<std::size_t>> feeding(levels_.size());

    for (const PendingFinalLevel& pending : pendingFinalLevels_) {
        const auto rowLabel = [&pending] { return where("gammasTable.gammas", pending.gamma); };
        std::optional<std::size_t> found;

        if (!pending.fl.empty()) {
            found = index.byFinalLevelText(pending.fl);
            if (!found) {
                // FL=? or an energy of no level: the final level is not known, the text is kept.
                warn(WarningKind::FinalLevelNoMatch, rowLabel() + ": FL=" + pending.fl + " matches no level");
                setInOrder(gammas_[pending.gamma], "finalLevelText", Json::string(pending.fl, alloc_), kGammaMembers);
                continue;
            }
        }

        const std::size_t i = pending.initial;
        if (!found && keys[i] && pending.energy) {
            const double eg = *pending.energy;
            double best = 0;
            found = index.closestBelow(i, eg, best);
            if (found && best > std::max(0.01 * eg, 2.0)) {
                char buffer[400];  // "%f" of any finite double fits
                std::snprintf(buffer, sizeof buffer, "%f", best);
                warn(WarningKind::FinalLevelUncertain,
                     rowLabel() + ": final level uncertain (closest level " + std::to_string(*found) + " at " +
                     buffer + " keV from E(initial) - E(gamma))");
            }
        }

        if (!found) {
            // The level the gamma leaves is known: it stays there, without a final level.
            warn(WarningKind::FinalLevelNotFound,
                 rowLabel() + ": final level not found, the gamma is written without final level");
            continue;
        }
        setInOrder(gammas_[pending.gamma], "finalLevel", Json::number(static_cast<double>(*found), alloc_), kGammaMembers);
        feeding[*found].push_back(pending.gamma);
    }

    for (std::size_t level = 0; level < feeding.size(); ++level) {
        const std::vector<std::size_t>& feeders = feeding[level];
        if (feeders.empty()) continue;
        Json list = Json::array(alloc_);
        for (std::size_t g : feeders) list.items().push_back(Json::number(static_cast<double>(g), alloc_));
        levels_[level].set("feedingGammas", std::move(list));
    }
}

void Builder::sortTables() {
    const std::vector<std::size_t> gammaOrder = sortBy(gammas_, gammaFlags_, gammaEnergies_);
    const std::vector<std::size_t> alphaOrder = sortBy(alphas_, alphaFlags_);
    // Rows mostly come in energy order already; then no index changes and the levels, long cold
    // by now, are left unvisited.
    const auto unchanged = [](const std::vector<std::size_t>& order) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] != i) return false;
        return true;
    };
    if (unchanged(gammaOrder) && unchanged(alphaOrder)) return;
    for (Json& level : levels_) {
        renumber(level.get("emittedGammas"), gammaOrder);
        renumber(level.get("feedingGammas"), gammaOrder);
        if (Json* alpha = level.get("alpha"); alpha != nullptr && alpha->isNumber()) {
            const double old = alpha->asNumber();
            if (old >= 0 && old < static_cast<double>(alphaOrder.size()))
                *alpha = Json::number(static_cast<double>(alphaOrder[static_cast<std::size_t>(old)]), alloc_);
        }
    }
}

}  // namespace ensdf
