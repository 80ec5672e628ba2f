// Pairing the records of the rendered base data set with those of the edited file.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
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

// The walk over one remaining stretch where the remaining base keys end the remaining modified
// keys (or the other way round): a key equal to the next of the shorter side pairs, any other key
// of the longer side is skipped. The table would decide the same: the shorter side stays whole
// inside the longer side's rest by skipping, and one fewer when its own key is skipped instead.
void walkToSuffix(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b, std::size_t i, std::size_t j,
                  std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
    const bool baseIsShorter = a.size() - i <= b.size() - j;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            pairs.emplace_back(i, j);
            ++i;
            ++j;
        } else if (baseIsShorter) {
            ++j;
        } else {
            ++i;
        }
    }
}

// An H record rendered from an update entry of the history (every H record but the full
// evaluation).
bool isHistoryUpdate(const EnsdfRecord& record) {
    if (record.type != "H") return false;
    const EnsdfItem* text = record.item("TEXT");
    return text != nullptr && text->value.find("TYP=FUL") == std::string::npos;
}

}  // namespace

// The table is kept as one bit per cell (L(i,j) - L(i,j+1) is 0 or 1), so large files stay small
// in memory.
std::vector<std::pair<std::size_t, std::size_t>> lcsPairs(const std::vector<std::string>& keysA,
                                                          const std::vector<std::string>& keysB) {
    // Keys become small integers so that the table is filled without string comparisons.
    std::map<std::string, std::uint32_t> ids;
    auto intern = [&ids](const std::vector<std::string>& keys) {
        std::vector<std::uint32_t> out;
        out.reserve(keys.size());
        for (const std::string& key : keys)
            out.push_back(ids.emplace(key, static_cast<std::uint32_t>(ids.size())).first->second);
        return out;
    };
    const std::vector<std::uint32_t> a = intern(keysA);
    const std::vector<std::uint32_t> b = intern(keysB);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;

    // The walk pairs a common beginning key by key before it consults the table. After a common
    // end of s keys, every table value is the value of the sequences without it plus s, so the
    // table is only needed between the two: an edit that keeps the keys needs no table at all,
    // and one that changes a few keys a table of those few.
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first]) {
        pairs.emplace_back(first, first);
        ++first;
    }
    std::size_t common = 0;
    while (common < a.size() - first && common < b.size() - first &&
           a[a.size() - 1 - common] == b[b.size() - 1 - common])
        ++common;
    const std::size_t n = a.size() - first - common;  // the table's rows and columns
    const std::size_t m = b.size() - first - common;
    auto keyA = [&](std::size_t i) { return a[first + i]; };
    auto keyB = [&](std::size_t j) { return b[first + j]; };

    std::size_t i = 0, j = 0;
    if (n > 0 && m > 0) {
        const std::size_t words = m / 64 + 1;
        std::vector<std::uint64_t> bits((n + 1) * words, 0);  // row n is all zero
        std::vector<std::uint32_t> next(m + 1, 0), cur(m + 1, 0);
        for (std::size_t r = n; r-- > 0;) {
            cur[m] = 0;
            for (std::size_t c = m; c-- > 0;) {
                cur[c] = keyA(r) == keyB(c) ? next[c + 1] + 1 : std::max(next[c], cur[c + 1]);
                if (cur[c] != cur[c + 1]) bits[r * words + c / 64] |= std::uint64_t{1} << (c % 64);
            }
            std::swap(cur, next);
        }
        // L(i,j) is the number of set bits of row i from column j on.
        auto value = [&](std::size_t row, std::size_t column) {
            std::size_t total = 0;
            const std::uint64_t* bitsOfRow = &bits[row * words];
            std::size_t w = column / 64;
            total += static_cast<std::size_t>(std::popcount(bitsOfRow[w] >> (column % 64)));
            for (++w; w < words; ++w) total += static_cast<std::size_t>(std::popcount(bitsOfRow[w]));
            return total;
        };
        while (i < n && j < m) {
            if (keyA(i) == keyB(j)) {
                pairs.emplace_back(first + i, first + j);
                ++i;
                ++j;
            } else if (value(i + 1, j) < value(i, j + 1)) {
                ++j;
            } else {
                ++i;
            }
        }
    }
    // One side's stretch before the common end is used up: what is left of it is that common end,
    // which ends what is left of the other side.
    walkToSuffix(a, b, first + i, first + j, pairs);
    return pairs;
}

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
