// A gamma's FL field. The rendering writes it where the energies leave the final level in doubt,
// a data set where its evaluator chose to: an FL that names the final level the document holds,
// or an FL left out where the energies give that level, says nothing new.

#include <cmath>
#include <optional>

#include "update/Updater.h"

namespace ensdf {

namespace {

const Json* levelAt(const Json* levels, const Json* index) {
    if (levels == nullptr || !levels->isArray() || index == nullptr || !index->isNumber()) return nullptr;
    const double i = index->asNumber();
    if (!(i >= 0) || i >= static_cast<double>(levels->size()) || i != std::floor(i)) return nullptr;
    return &(*levels)[static_cast<std::size_t>(i)];
}

std::string offsetOf(const Json* row) {
    const Json* energy = row == nullptr ? nullptr : row->get("energy");
    const Json* offset = energy == nullptr ? nullptr : energy->get("offset");
    return offset == nullptr ? std::string() : offset->str();
}

std::optional<double> energyOf(const Json* row) {
    bool ok = false;
    const double e = number(row == nullptr ? nullptr : row->get("energy"), ok);
    return ok ? std::optional<double>(e) : std::nullopt;
}

// The FL text names this level: its energy text, or its value.
bool namesLevel(const std::string& fl, const Json& level) {
    const Json* energy = level.get("energy");
    if (energy == nullptr || !energy->isObject()) return false;
    if (const Json* input = energy->get("evaluatorInput")) {
        const std::string text = input->str();
        if (text.substr(0, text.find(' ')) == fl) return true;
    }
    double x = 0;
    const std::optional<double> e = energyOf(&level);
    return energy->get("offset") == nullptr && isNumber(fl, &x) && e && std::fabs(*e - x) < 1e-6;
}

// The level the energies give: the closest below the initial one to E(initial) - E(gamma).
bool energiesGive(const Json& gamma, const Json* levels, const Json* finalLevel) {
    const Json* initial = levelAt(levels, gamma.get("initialLevel"));
    const std::optional<double> ei = energyOf(initial);
    const std::optional<double> eg = energyOf(&gamma);
    if (!ei || !eg || finalLevel == nullptr) return false;
    const Json* best = nullptr;
    double distance = 0;
    for (const Json& level : levels->items()) {
        const std::optional<double> e = energyOf(&level);
        // Levels above another unplaced level (X+...) are compared among themselves only.
        if (&level == initial || !e || !(*e < *ei) || offsetOf(&level) != offsetOf(initial)) continue;
        const double d = std::fabs(*e - (*ei - *eg));
        if (best == nullptr || d < distance) {
            best = &level;
            distance = d;
        }
    }
    return best == finalLevel;
}

}  // namespace

void Updater::applyFinalLevel(const EnsdfRecord& record, const JsonPath& path, const EnsdfItem* oldItem,
                              const EnsdfItem* newItem) {
    const Json* gamma = resolve(doc, path);
    if (gamma == nullptr || !gamma->isObject()) return;
    const Json* levelsTable = doc.get("levelsTable");
    const Json* levels = levelsTable == nullptr ? nullptr : levelsTable->get("levels");
    const Json* finalLevel = levelAt(levels, gamma->get("finalLevel"));
    const Json* text = gamma->get("finalLevelText");
    if (finalLevel != nullptr) {
        if (newItem != nullptr && namesLevel(newItem->value, *finalLevel)) return;
        if (newItem == nullptr && energiesGive(*gamma, levels, finalLevel)) return;
    } else if (text != nullptr && newItem != nullptr) {
        // An FL that names no level of the document is kept as its text.
        Json* object = resolve(doc, path);
        object->set("finalLevelText", Json::string(newItem->value));
        changeLine(child(path, "finalLevelText"), oldItem, newItem);
        return;
    }
    warning(fieldPrefix(record, path, "FL") + ": FL= changed, final level not modified in the JSON: " +
            itemText(oldItem) + " -> " + itemText(newItem));
}

}  // namespace ensdf
