// Records kept as card images (the verbatimRecords extension): an edit is applied as text.

#include <algorithm>

#include "schema/Verbatim.h"
#include "update/Updater.h"

namespace ensdf {

bool isVerbatimPath(const JsonPath& path) {
    return path.size() >= 2 && path.back().isIndex && !path[path.size() - 2].isIndex &&
           path[path.size() - 2].key == kVerbatimRecords;
}

// The edited cards replace the stored ones. The report names the cards between those common
// to the start and to the end, one by one, and the surplus of either side as added or removed.
void Updater::applyVerbatim(const JsonPath& path, const std::vector<std::string>& cards) {
    Json* record = resolve(doc, path);
    if (record == nullptr || !record->isArray()) {
        warning("JSON object not found: " + pathStr(path));
        return;
    }
    // Compared as the rendering wrote them, so that a card the rendering cut or left out is no edit.
    const std::vector<std::string> stored = verbatimCards(*record, nullptr);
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

    Json replaced = Json::array();
    for (const std::string& card : cards) replaced.items().push_back(Json::string(card));
    *record = std::move(replaced);
}

}  // namespace ensdf
