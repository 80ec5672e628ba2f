// A level's T field: a half-life, STABLE, or a width given in eV, keV or MeV. The three live in
// different members ("halfLife", "isStable", "decayWidths"."totalWidth"); an edit that moves
// the field from one kind to another moves the member too, so the level reads as the creation
// of the edited file writes it.

#include "ensdf/Text.h"
#include "update/Updater.h"

namespace ensdf {

namespace {

bool isWidthText(const std::string& value) {
    const std::size_t blank = value.find_last_of(' ');
    if (blank == std::string::npos) return false;
    const std::string unit = jsonTimeUnit(trim(value.substr(blank + 1)));
    return unit == "eV" || unit == "keV" || unit == "MeV";
}

// Renames a member in place, so it keeps its position; false when there is no such member.
bool renameMember(Json& object, std::string_view from, std::string_view to) {
    for (auto& member : object.members())
        if (member.first == from) {
            member.first.assign(to, object.allocator().resource());
            return true;
        }
    return false;
}

const Json* heldWidth(const Json& level) {
    if (level.get("halfLife") != nullptr) return nullptr;
    const Json* widths = level.get("decayWidths");
    if (widths == nullptr || !widths->isObject()) return nullptr;
    const Json* width = widths->get("totalWidth");
    return width != nullptr && width->isObject() ? width : nullptr;
}

}  // namespace

bool Updater::applyLevelTime(const JsonPath& path, const EnsdfItem* oldItem, const EnsdfItem* newItem) {
    Json* level = resolve(doc, path);
    if (level == nullptr || !level->isObject()) return false;
    const bool holdsWidth = heldWidth(*level) != nullptr;
    const bool newStable = newItem != nullptr && isStableText(newItem->value);
    const bool newWidth = newItem != nullptr && !newStable && isWidthText(newItem->value);
    if (!holdsWidth && !newWidth) return false;  // a half-life or STABLE: the usual rules

    const JsonPath widthsPath = child(path, "decayWidths");
    const JsonPath widthPath = child(widthsPath, "totalWidth");
    const JsonPath halfLifePath = child(path, "halfLife");
    RecordCtx ctx{path, "T"};
    if (newWidth) {
        if (Json* halfLife = level->get("halfLife")) {
            // The half-life becomes the width, its comments with it.
            Json width = *halfLife;
            if (Json* widths = level->get("decayWidths"); widths != nullptr && widths->isObject()) {
                widths->set("totalWidth", std::move(width));
                level->erase("halfLife");
            } else {
                Json fresh = Json::object();
                fresh.set("totalWidth", std::move(width));
                renameMember(*level, "halfLife", "decayWidths");
                level->set("decayWidths", std::move(fresh));
            }
            recordRename(halfLifePath, widthPath);
        } else if (level->get("decayWidths") == nullptr && renameMember(*level, "isStable", "decayWidths")) {
            level->set("decayWidths", Json::object());
        }
        level->erase("isStable");
        ensureObject(*level, "decayWidths");
        setQuantity(widthsPath, "totalWidth", newItem, Unit::Time, std::string(), oldItem, {}, &ctx);
        return true;
    }

    Json* widths = level->get("decayWidths");
    const bool onlyWidth = widths->size() == 1;
    if (newItem == nullptr) {
        setQuantity(widthsPath, "totalWidth", nullptr, Unit::Time, std::string(), oldItem, {}, &ctx);
        level = resolve(doc, path);
        if (level != nullptr && onlyWidth) level->erase("decayWidths");
        return true;
    }
    if (newStable) {
        rescueComments(path, heldWidth(*level), widthPath, "T");
        level = resolve(doc, path);
        if (level == nullptr) return true;
        if (onlyWidth && renameMember(*level, "decayWidths", "isStable"))
            level->set("isStable", Json::boolean(true));
        else {
            level->get("decayWidths")->erase("totalWidth");
            level->set("isStable", Json::boolean(true));
        }
        modification(pathStr(path) + ": " + itemText(oldItem) + " -> STABLE");
        return true;
    }
    // A width edited to a half-life.
    Json width = *heldWidth(*level);
    if (onlyWidth) {
        renameMember(*level, "decayWidths", "halfLife");
        level->set("halfLife", std::move(width));
    } else {
        widths->erase("totalWidth");
        level->set("halfLife", std::move(width));
    }
    recordRename(widthPath, halfLifePath);
    setQuantity(path, "halfLife", newItem, Unit::Time, std::string(), oldItem, {}, &ctx);
    return true;
}

}  // namespace ensdf
