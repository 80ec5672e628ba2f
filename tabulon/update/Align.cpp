// Pairing the records of the rendered base data set with those of the edited file.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "update/Updater.h"

namespace ensdf {

namespace {

bool isLevelScheme(const std::string& type) {
    return type == "L" || type == "G" || type == "B" || type == "E" || type == "A";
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

}  // namespace

std::string Updater::recordKey(const EnsdfRecord& record) const {
    // A document with one parent renders its P and N records without a parent
    // number, where the data set may have numbered its first parent 1.
    char column9 = record.column9;
    if (record.type == "P" || record.type == "N" || record.type == "PN") column9 = parentNumber(column9);
    std::string key = record.type + "|" + std::string(1, column9);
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
    auto pair = [&](std::size_t b, std::size_t m) {
        baseMatch[b] = static_cast<std::ptrdiff_t>(m);
        modifiedMatch[m] = static_cast<std::ptrdiff_t>(b);
    };

    std::vector<std::string> baseKeys, modKeys;
    for (const EnsdfRecord& record : base.records) baseKeys.push_back(recordKey(record));
    for (const EnsdfRecord& record : modified.records) modKeys.push_back(recordKey(record));

    // Records outside the level scheme pair by order of occurrence of type and column 9.
    {
        std::map<std::string, std::deque<std::size_t>> waiting;
        for (std::size_t m = 0; m < modified.records.size(); ++m) {
            const EnsdfRecord& record = modified.records[m];
            if (!isLevelScheme(record.type)) waiting[modKeys[m]].push_back(m);
        }
        for (std::size_t b = 0; b < base.records.size(); ++b) {
            const EnsdfRecord& record = base.records[b];
            if (isLevelScheme(record.type)) continue;
            auto found = waiting.find(baseKeys[b]);
            if (found == waiting.end() || found->second.empty()) continue;
            pair(b, found->second.front());
            found->second.pop_front();
        }
    }

    std::vector<Group> baseGroups = groupsOf(base, baseKeys);
    std::vector<Group> modGroups = groupsOf(modified, modKeys);
    std::vector<std::string> baseGroupKeys, modGroupKeys;
    for (const Group& g : baseGroups) baseGroupKeys.push_back(g.key);
    for (const Group& g : modGroups) modGroupKeys.push_back(g.key);
    std::vector<std::pair<std::size_t, std::size_t>> lcs = lcsPairs(baseGroupKeys, modGroupKeys);

    // Gap filling: equally many unpaired groups of the same sort on both sides of a gap pair up.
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
    for (const auto& [gb, gm] : lcs) {
        fillGap(gb, gm);
        groupPairs.emplace_back(gb, gm);
        prevB = gb + 1;
        prevM = gm + 1;
    }
    fillGap(baseGroups.size(), modGroups.size());

    // Within a pair of groups: equal keys first, then the same record type, both in order.
    for (const auto& [gb, gm] : groupPairs) {
        const Group& bg = baseGroups[gb];
        const Group& mg = modGroups[gm];
        std::map<std::string, std::deque<std::size_t>> byKey;
        for (std::size_t m : mg.members) byKey[modKeys[m]].push_back(m);
        for (std::size_t b : bg.members) {
            auto found = byKey.find(baseKeys[b]);
            if (found == byKey.end()) continue;
            auto& queue = found->second;
            while (!queue.empty() && modifiedMatch[queue.front()] != -1) queue.pop_front();
            if (queue.empty()) continue;
            // Among records of one key (a doublet, or a record added with the key of another),
            // the unchanged card, else the one with the same flags, is this record: a record
            // added beside it must not take its place (and its table-comment rows).
            auto chosen = queue.begin();
            const EnsdfRecord& record = base.records[b];
            auto same = [&](auto test) {
                for (auto it = queue.begin(); it != queue.end(); ++it)
                    if (modifiedMatch[*it] == -1 && test(modified.records[*it])) return it;
                return queue.end();
            };
            if (auto it = same([&](const EnsdfRecord& m) { return m.card == record.card; }); it != queue.end())
                chosen = it;
            else if (auto it2 = same([&](const EnsdfRecord& m) { return m.flags == record.flags; }); it2 != queue.end())
                chosen = it2;
            pair(b, *chosen);
            queue.erase(chosen);
        }
        std::map<std::string, std::deque<std::size_t>> byType;
        for (std::size_t m : mg.members)
            if (modifiedMatch[m] == -1) byType[modified.records[m].type].push_back(m);
        for (std::size_t b : bg.members) {
            if (baseMatch[b] != -1) continue;
            auto found = byType.find(base.records[b].type);
            if (found == byType.end() || found->second.empty()) continue;
            pair(b, found->second.front());
            found->second.pop_front();
        }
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

}  // namespace ensdf
