// Pairing the records of the rendered base data set with those of the edited file.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "update/Updater.h"

namespace ensdf {

namespace {

bool isLevelScheme(const std::string& type) {
    if (type.size() != 1) return false;
    const char c = type[0];
    return c == 'L' || c == 'G' || c == 'B' || c == 'E' || c == 'A';
}

struct Group {
    std::string key;
    std::vector<std::size_t> members;
    bool unplaced = false;
};

std::vector<Group> groupsOf(const EnsdfDataset& data, const std::vector<std::string>& keys) {
    std::vector<Group> groups;
    groups.push_back(Group{"unplaced", {}, true});
    for (std::size_t r = 0; r < data.records.size(); ++r) {
        const EnsdfRecord& record = data.records[r];
        if (!isLevelScheme(record.type)) continue;
        if (record.type == "L") groups.push_back(Group{keys[r], {}, false});
        groups.back().members.push_back(r);
    }
    return groups;
}

// An H record rendered from an update entry of the history (every H record but the full
// evaluation).
bool isHistoryUpdate(const EnsdfRecord& record) {
    if (record.type != "H") return false;
    const EnsdfItem* text = record.item("TEXT");
    return text != nullptr && text->value.find("TYP=FUL") == std::string::npos;
}

// The records of both data sets with their keys, and which record each one is paired with (-1: none).
struct Matching {
    const EnsdfDataset& base;
    const EnsdfDataset& modified;
    std::vector<std::string> baseKeys;
    std::vector<std::string> modKeys;
    std::vector<std::ptrdiff_t>& baseMatch;
    std::vector<std::ptrdiff_t>& modifiedMatch;

    void pair(std::size_t b, std::size_t m) {
        baseMatch[b] = static_cast<std::ptrdiff_t>(m);
        modifiedMatch[m] = static_cast<std::ptrdiff_t>(b);
    }
};

// Records outside the level scheme pair by order of occurrence of type and column 9.
void pairOutsideLevelScheme(Matching& matching) {
    std::map<std::string, std::deque<std::size_t>> waiting;
    for (std::size_t m = 0; m < matching.modified.records.size(); ++m)
        if (!isLevelScheme(matching.modified.records[m].type)) waiting[matching.modKeys[m]].push_back(m);
    for (std::size_t b = 0; b < matching.base.records.size(); ++b) {
        if (isLevelScheme(matching.base.records[b].type)) continue;
        auto found = waiting.find(matching.baseKeys[b]);
        if (found == waiting.end() || found->second.empty()) continue;
        matching.pair(b, found->second.front());
        found->second.pop_front();
    }
}

// Groups paired by their longest common sequence of keys; in a gap between two such pairs,
// equally many unpaired groups of the same sort on both sides pair up.
std::vector<std::pair<std::size_t, std::size_t>> pairGroups(const std::vector<Group>& baseGroups,
                                                            const std::vector<Group>& modGroups) {
    std::vector<std::string> baseGroupKeys, modGroupKeys;
    for (const Group& g : baseGroups) baseGroupKeys.push_back(g.key);
    for (const Group& g : modGroups) modGroupKeys.push_back(g.key);
    std::vector<std::pair<std::size_t, std::size_t>> groupPairs;
    std::size_t prevB = 0, prevM = 0;
    auto fillGap = [&](std::size_t endB, std::size_t endM) {
        const std::size_t nb = endB - prevB;
        const std::size_t nm = endM - prevM;
        if (nb == 0 || nb != nm) return;
        for (std::size_t k = 0; k < nb; ++k)
            if (baseGroups[prevB + k].unplaced != modGroups[prevM + k].unplaced) return;
        for (std::size_t k = 0; k < nb; ++k) groupPairs.emplace_back(prevB + k, prevM + k);
    };
    for (const auto& [gb, gm] : lcsPairs(baseGroupKeys, modGroupKeys)) {
        fillGap(gb, gm);
        groupPairs.emplace_back(gb, gm);
        prevB = gb + 1;
        prevM = gm + 1;
    }
    fillGap(baseGroups.size(), modGroups.size());
    return groupPairs;
}

// Groups up to this size pair by scanning their members; larger ones through maps of queues.
constexpr std::size_t kSmallGroup = 32;

// pairByKey for small groups, without maps: the queue of a key holds the edited members of
// that key in order that are not yet paired, which a scan of the group finds directly.
void pairByKeySmall(const Group& bg, const Group& mg, Matching& matching) {
    auto candidates = [&](const std::string& key) {  // the first one, and whether there are more
        std::ptrdiff_t first = -1;
        for (std::size_t m : mg.members) {
            if (matching.modifiedMatch[m] != -1 || matching.modKeys[m] != key) continue;
            if (first >= 0) return std::pair{first, true};
            first = static_cast<std::ptrdiff_t>(m);
        }
        return std::pair{first, false};
    };
    for (std::size_t b : bg.members) {
        const std::string& key = matching.baseKeys[b];
        const EnsdfRecord& record = matching.base.records[b];
        // A key of one edited record (the rule) pairs without reading the cards.
        if (const auto [only, several] = candidates(key); !several) {
            if (only >= 0) matching.pair(b, static_cast<std::size_t>(only));
            continue;
        }
        std::ptrdiff_t first = -1, sameFlags = -1, sameCard = -1;
        for (std::size_t m : mg.members) {
            if (matching.modifiedMatch[m] != -1 || matching.modKeys[m] != key) continue;
            const auto index = static_cast<std::ptrdiff_t>(m);
            if (first < 0) first = index;
            const EnsdfRecord& candidate = matching.modified.records[m];
            if (candidate.card == record.card) {
                sameCard = index;
                break;
            }
            if (sameFlags < 0 && candidate.flags == record.flags) sameFlags = index;
        }
        if (first < 0) continue;
        const std::ptrdiff_t chosen = sameCard >= 0 ? sameCard : sameFlags >= 0 ? sameFlags : first;
        matching.pair(b, static_cast<std::size_t>(chosen));
    }
}

// Within a pair of groups, records of equal keys pair first, in order.
void pairByKey(const Group& bg, const Group& mg, Matching& matching) {
    if (mg.members.size() <= kSmallGroup) return pairByKeySmall(bg, mg, matching);
    std::map<std::string, std::deque<std::size_t>> byKey;
    for (std::size_t m : mg.members) byKey[matching.modKeys[m]].push_back(m);
    for (std::size_t b : bg.members) {
        auto found = byKey.find(matching.baseKeys[b]);
        if (found == byKey.end()) continue;
        auto& queue = found->second;
        while (!queue.empty() && matching.modifiedMatch[queue.front()] != -1) queue.pop_front();
        if (queue.empty()) continue;
        // Among records of one key (a doublet, or a record added with the key of another),
        // the unchanged card, else the one with the same flags, is this record: a record
        // added beside it must not take its place (and its table-comment rows).
        auto chosen = queue.begin();
        const EnsdfRecord& record = matching.base.records[b];
        auto same = [&](auto test) {
            for (auto it = queue.begin(); it != queue.end(); ++it)
                if (matching.modifiedMatch[*it] == -1 && test(matching.modified.records[*it])) return it;
            return queue.end();
        };
        if (auto it = same([&](const EnsdfRecord& m) { return m.card == record.card; }); it != queue.end())
            chosen = it;
        else if (auto it2 = same([&](const EnsdfRecord& m) { return m.flags == record.flags; }); it2 != queue.end())
            chosen = it2;
        matching.pair(b, *chosen);
        queue.erase(chosen);
    }
}

// Then the records left pair by record type, in order.
void pairByType(const Group& bg, const Group& mg, Matching& matching) {
    if (mg.members.size() <= kSmallGroup) {
        // The first edited member of the same type not yet paired, as the queues below give it.
        for (std::size_t b : bg.members) {
            if (matching.baseMatch[b] != -1) continue;
            const std::string& type = matching.base.records[b].type;
            for (std::size_t m : mg.members) {
                if (matching.modifiedMatch[m] == -1 && matching.modified.records[m].type == type) {
                    matching.pair(b, m);
                    break;
                }
            }
        }
        return;
    }
    std::map<std::string, std::deque<std::size_t>> byType;
    for (std::size_t m : mg.members)
        if (matching.modifiedMatch[m] == -1) byType[matching.modified.records[m].type].push_back(m);
    for (std::size_t b : bg.members) {
        if (matching.baseMatch[b] != -1) continue;
        auto found = byType.find(matching.base.records[b].type);
        if (found == byType.end() || found->second.empty()) continue;
        matching.pair(b, found->second.front());
        found->second.pop_front();
    }
}

}  // namespace

std::string Updater::recordKey(const EnsdfRecord& record) const {
    // A document with one parent renders its P and N records without a parent
    // number, where the data set may have numbered its first parent 1.
    char column9 = record.column9;
    if (record.type == "P" || record.type == "N" || record.type == "PN") column9 = parentNumber(column9);
    std::string key;
    key.reserve(record.type.size() + 16);
    key += record.type;
    key += '|';
    key += column9;
    if (isLevelScheme(record.type)) {
        key += '|';
        if (const EnsdfItem* energy = record.item("E")) {
            double x = 0;
            if (isNumber(energy->value, &x))
                key += Json::formatNumber(x);
            else
                key += energy->value;
        }
    }
    return key;
}

void Updater::align() {
    baseMatch.assign(base.records.size(), -1);
    modifiedMatch.assign(modified.records.size(), -1);
    Matching matching{base, modified, {}, {}, baseMatch, modifiedMatch};
    matching.baseKeys.reserve(base.records.size());
    matching.modKeys.reserve(modified.records.size());
    for (const EnsdfRecord& record : base.records) matching.baseKeys.push_back(recordKey(record));
    for (const EnsdfRecord& record : modified.records) matching.modKeys.push_back(recordKey(record));

    pairOutsideLevelScheme(matching);
    const std::vector<Group> baseGroups = groupsOf(base, matching.baseKeys);
    const std::vector<Group> modGroups = groupsOf(modified, matching.modKeys);
    for (const auto& [gb, gm] : pairGroups(baseGroups, modGroups)) {
        pairByKey(baseGroups[gb], modGroups[gm], matching);
        pairByType(baseGroups[gb], modGroups[gm], matching);
    }

    for (std::size_t b = 0; b < base.records.size(); ++b) {
        if (baseMatch[b] != -1) continue;
        if (isHistoryUpdate(base.records[b])) {
            // Update entries of the history are never taken from the ENSDF file, and the ones
            // this program wrote itself (--history-author) are in no file: the entry stays, and
            // its absence is no removed record.
            warning("history entry not in the ENSDF file (kept in the JSON): " + base.records[b].card);
            continue;
        }
        ++recordsAddedOrRemoved;
        warning("record removed from the ENSDF file (not applied to the JSON): " + base.records[b].card);
    }
    for (std::size_t m = 0; m < modified.records.size(); ++m) {
        if (modifiedMatch[m] != -1) continue;
        ++recordsAddedOrRemoved;
        warning("record added to the ENSDF file (not applied to the JSON): " + modified.records[m].card);
    }
}

Alignment Updater::alignRecords(EnsdfDataset baseSet, EnsdfDataset modifiedSet) {
    base = std::move(baseSet);
    modified = std::move(modifiedSet);
    align();
    return {baseMatch, modifiedMatch, warnings, recordsAddedOrRemoved};
}

}  // namespace ensdf
