// Records kept as card images (the verbatimRecords extension): an edit is applied as text.

#include <algorithm>

#include "schema/Verbatim.h"
#include "update/Updater.h"

namespace ensdf {

bool isVerbatimPath(const JsonPath& path) {
    return path.size() >= 2 && path.back().isIndex && !path[path.size() - 2].isIndex &&
           path[path.size() - 2].key == kVerbatimRecords;
}

// The cards common to the start and to the end stay; between them the stored cards are
// replaced one by one, and the surplus of either side is added or removed.
void Updater::applyVerbatim(const JsonPath& path, const std::vector<std::string>& cards) {
    Json* record = resolve(doc, path);
    if (record == nullptr || !record->isArray()) {
        warning("JSON object not found: " + pathStr(path));
        return;
    }
    std::vector<std::string> stored;
    for (const Json& card : record->items()) stored.push_back(card.str());
    if (stored == cards) return;

    std::size_t head = 0;
    while (head < stored.size() && head < cards.size() && stored[head] == cards[head]) ++head;
    std::size_t tail = 0;
    while (tail < stored.size() - head && tail < cards.size() - head &&
           stored[stored.size() - 1 - tail] == cards[cards.size() - 1 - tail])
        ++tail;
    const std::size_t oldCount = stored.size() - head - tail;
    const std::size_t newCount = cards.size() - head - tail;
    auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    for (std::size_t k = 0; k < std::max(oldCount, newCount); ++k) {
        const std::string at = pathStr(childIndex(path, head + k));
        if (k < oldCount && k < newCount)
            modification(at + ": " + quoted(stored[head + k]) + " -> " + quoted(cards[head + k]));
        else if (k < newCount)
            modification(at + ": (absent) -> " + quoted(cards[head + k]));
        else
            modification(at + ": removed (was " + quoted(stored[head + k]) + ")");
    }

    Json::Items& items = record->items();
    Json::Items replaced;
    for (std::size_t i = 0; i < head; ++i) replaced.push_back(std::move(items[i]));
    for (std::size_t k = 0; k < newCount; ++k) replaced.push_back(Json::string(cards[head + k]));
    for (std::size_t i = stored.size() - tail; i < stored.size(); ++i) replaced.push_back(std::move(items[i]));
    items = std::move(replaced);
}

}  // namespace ensdf
