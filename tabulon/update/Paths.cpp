// Paths into the document, and the lookup of the JSON value a rendered card came from.

#include "update/Updater.h"

namespace ensdf {

std::string pathStr(const JsonPath& path) {
    std::string out = "$";
    for (const PathElem& step : path) {
        if (step.isIndex) {
            out += '[';
            out += std::to_string(step.index);
            out += ']';
        } else {
            out += '.';
            out += step.key;
        }
    }
    return out;
}

Json* resolve(Json& doc, const JsonPath& path) {
    Json* value = &doc;
    for (const PathElem& step : path) {
        if (step.isIndex) {
            if (!value->isArray() || step.index >= value->size()) return nullptr;
            value = &value->items()[step.index];
        } else {
            if (!value->isObject()) return nullptr;
            value = value->get(step.key);
            if (value == nullptr) return nullptr;
        }
    }
    return value;
}

JsonPath child(JsonPath path, std::string_view key) {
    path.push_back(PathElem{false, std::string(key), 0});
    return path;
}

JsonPath childIndex(JsonPath path, std::size_t index) {
    path.push_back(PathElem{true, {}, index});
    return path;
}

std::string shorten(std::string_view text) {
    if (text.size() <= 100) return std::string(text);
    return std::string(text.substr(0, 100)) + "...";
}

void buildPaths(const Json& value, const JsonPath& path,
                std::unordered_map<const Json*, JsonPath>& map) {
    map[&value] = path;
    if (value.isObject()) {
        for (const auto& [key, member] : value.members()) buildPaths(member, child(path, key), map);
    } else if (value.isArray()) {
        const auto& items = value.items();
        for (std::size_t i = 0; i < items.size(); ++i) buildPaths(items[i], childIndex(path, i), map);
    }
}

Json& ensureArray(Json& object, std::string_view key) {
    if (Json* member = object.get(key); member != nullptr && member->isArray()) return *member;
    return object.set(key, Json::array());
}

Json& ensureObject(Json& object, std::string_view key) {
    if (Json* member = object.get(key); member != nullptr && member->isObject()) return *member;
    return object.set(key, Json::object());
}

bool sameJson(const Json& a, const Json& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Json::Kind::Null:
        return true;
    case Json::Kind::Bool:
        return a.asBool() == b.asBool();
    case Json::Kind::Number:
    case Json::Kind::String:
        return a.asString() == b.asString();
    case Json::Kind::Array: {
        const auto& x = a.items();
        const auto& y = b.items();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!sameJson(x[i], y[i])) return false;
        return true;
    }
    case Json::Kind::Object: {
        const auto& x = a.members();
        const auto& y = b.members();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i].first != y[i].first || !sameJson(x[i].second, y[i].second)) return false;
        return true;
    }
    }
    return false;
}

bool Updater::pathOf(const Json* value, JsonPath& path) const {
    if (value == nullptr) return false;
    auto found = paths.find(value);
    if (found == paths.end()) return false;
    path = remap(found->second);
    return true;
}

bool Updater::originPath(std::size_t cardIndex, JsonPath& path) const {
    if (cardIndex >= origins.size()) return false;
    return pathOf(origins[cardIndex].source, path);
}

JsonPath Updater::remap(JsonPath path) const {
    for (const auto& [from, to] : renames) {
        if (from.size() > path.size()) continue;
        bool prefix = true;
        for (std::size_t i = 0; i < from.size() && prefix; ++i) {
            const PathElem& a = from[i];
            const PathElem& b = path[i];
            prefix = a.isIndex == b.isIndex && (a.isIndex ? a.index == b.index : a.key == b.key);
        }
        if (!prefix) continue;
        JsonPath next = to;
        next.insert(next.end(), path.begin() + static_cast<std::ptrdiff_t>(from.size()), path.end());
        path = std::move(next);
    }
    return path;
}

void Updater::recordRename(JsonPath from, JsonPath to) { renames.emplace_back(std::move(from), std::move(to)); }

void Updater::scheduleDeletion(JsonPath path) { deletions.push_back(std::move(path)); }

}  // namespace ensdf
