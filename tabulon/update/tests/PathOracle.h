#pragma once
// The path of every value of a document, walked the plain way: what the update's path index
// must agree with.

#include <unordered_map>

#include "json/Json.h"
#include "update/Updater.h"

namespace ensdf {

// Records the path of every value below and including value.
inline void buildPaths(const Json& value, const JsonPath& path, std::unordered_map<const Json*, JsonPath>& map) {
    map[&value] = path;
    if (value.isObject()) {
        for (const auto& [key, member] : value.members()) buildPaths(member, child(path, key), map);
    } else if (value.isArray()) {
        const auto& items = value.items();
        for (std::size_t i = 0; i < items.size(); ++i) buildPaths(items[i], childIndex(path, i), map);
    }
}

}  // namespace ensdf
