// Paths into the document, and the lookup of the JSON value a rendered card came from.

#include <algorithm>
#include <functional>

#include "schema/RecordFields.h"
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

namespace {

constexpr std::uint32_t kKeyStep = 0x80000000u;

}  // namespace

// Fibonacci hashing: the top bits of the product spread neighbouring addresses. The filter has
// eight bits per slot, indexed by the three hash bits below the slot's.
std::size_t ValuePaths::filterBitOf(const Json* value) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (shift_ - 3));
}

std::size_t ValuePaths::slotOf(const Json* value) const { return filterBitOf(value) >> 3; }

std::size_t ValuePaths::lookup(const Json* value) const {
    if (keys_.empty() || value == nullptr) return std::string::npos;
    std::size_t slot = slotOf(value);
    const std::size_t bit = filterBitOf(value);
    if ((filter_[bit >> 6] & (std::uint64_t{1} << (bit & 63))) == 0) return std::string::npos;
    while (keys_[slot] != nullptr) {
        if (keys_[slot] == value) return slot;
        slot = (slot + 1) & (keys_.size() - 1);
    }
    return std::string::npos;
}

void ValuePaths::reserve(std::size_t count) {
    std::size_t size = std::max<std::size_t>(keys_.size(), 64);
    while (size < 2 * count) size *= 2;  // at most half full
    if (size > keys_.size()) grow(size);
}

void ValuePaths::grow(std::size_t size) {
    std::vector<const Json*> old = std::move(keys_);
    const std::vector<Entry> oldEntries = std::move(entries_);
    keys_.assign(size, nullptr);
    entries_.assign(size, Entry{});
    filter_.assign(size * 8 / 64, 0);
    shift_ = 64;
    for (std::size_t n = size; n > 1; n >>= 1) --shift_;
    used_ = 0;
    for (std::size_t i = 0; i < old.size(); ++i)
        if (old[i] != nullptr) want(old[i], !oldEntries[i].leaf);
}

void ValuePaths::want(const Json* value, bool holdsOthers) {
    if (value == nullptr) return;
    if (2 * (used_ + 1) > keys_.size()) grow(keys_.empty() ? 64 : keys_.size() * 2);  // at most half full
    std::size_t slot = slotOf(value);
    while (keys_[slot] != nullptr) {
        if (keys_[slot] == value) {
            entries_[slot].leaf = entries_[slot].leaf && !holdsOthers;  // one ask that holds others wins
            return;
        }
        slot = (slot + 1) & (keys_.size() - 1);
    }
    keys_[slot] = value;
    entries_[slot].leaf = !holdsOthers;
    const std::size_t bit = filterBitOf(value);
    filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    ++used_;
}

std::uint32_t ValuePaths::keyId(std::string_view key) {
    auto [it, added] = keyIds_.try_emplace(std::string(key), static_cast<std::uint32_t>(keyNames_.size()));
    if (added) keyNames_.push_back(it->first);
    return it->second;
}

void ValuePaths::record(std::size_t slot, std::vector<Step>& stack) {
    // A value met twice (it cannot be, in a tree) keeps its last path, as a map would.
    Entry& e = entries_[slot];
    if (!e.met) ++met_;
    e.first = static_cast<std::uint32_t>(steps_.size());
    e.count = static_cast<std::uint32_t>(stack.size());
    e.met = true;
    for (Step& step : stack) {
        if (step.key == nullptr) {
            steps_.push_back(static_cast<std::uint32_t>(step.index));
            continue;
        }
        // The steps above the rows of a table are recorded once per row: their keys are interned once.
        if (step.id == kNoId) step.id = keyId(*step.key);
        steps_.push_back(kKeyStep | step.id);
    }
}

// The parent looks up each child and descends into containers only: leaves, most of a
// document, cost one filter test and no call. With trustLeaves, neither does a value asked for
// as holding no other.
void ValuePaths::walk(Json& value, std::vector<Step>& stack, bool trustLeaves) {
    auto visit = [&](Json& child) {
        const std::size_t slot = lookup(&child);
        if (slot != std::string::npos) record(slot, stack);
        if (!child.isObject() && !child.isArray()) return;
        if (trustLeaves && slot != std::string::npos && entries_[slot].leaf) return;
        walk(child, stack, trustLeaves);
    };
    if (value.isObject()) {
        auto& members = value.members();
        for (std::size_t i = 0; i < members.size(); ++i) {
            stack.push_back(Step{&members[i].first, 0});
            visit(members[i].second);
            stack.pop_back();
        }
    } else if (value.isArray()) {
        auto& items = value.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            stack.push_back(Step{nullptr, i});
            visit(items[i]);
            stack.pop_back();
        }
    }
}

void ValuePaths::forgetMet() {
    for (Entry& e : entries_) e.met = false;
    steps_.clear();
    met_ = 0;
}

void ValuePaths::collect(Json& root) {
    walkedTwice_ = false;
    if (used_ == 0) return;
    auto walkFrom = [&](bool trustLeaves) {
        std::vector<Step> stack;
        const std::size_t slot = lookup(&root);
        if (slot != std::string::npos) record(slot, stack);
        if (!(trustLeaves && slot != std::string::npos && entries_[slot].leaf)) walk(root, stack, trustLeaves);
    };
    const bool anyLeaf = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.leaf; });
    walkFrom(anyLeaf);
    if (!anyLeaf || met_ == used_) return;
    // A guess was wrong (or a value asked for is not in the document): the whole walk settles it.
    walkedTwice_ = true;
    forgetMet();
    walkFrom(false);
}


bool ValuePaths::find(const Json* value, JsonPath& path) const {
    const std::size_t slot = lookup(value);
    if (slot == std::string::npos || !entries_[slot].met) return false;
    const Entry& e = entries_[slot];
    path.clear();
    path.reserve(e.count);
    for (std::uint32_t i = e.first; i < e.first + e.count; ++i) {
        const std::uint32_t step = steps_[i];
        if ((step & kKeyStep) != 0)
            path.push_back(PathElem{false, keyNames_[step & ~kKeyStep], 0});
        else
            path.push_back(PathElem{true, {}, step});
    }
    return true;
}

namespace {

// For each card, whether the value it was rendered from is a row of the level, gamma, beta or
// alpha table followed directly by the card of another such row. The cards of values below a
// row (its comments, its kept records) follow its own cards, so such a row holds no other value
// cards came from: a guess the walk for paths may trust, since a wrong one only costs a walk.
std::vector<bool> leafGuesses(Json& doc, const std::vector<CardOrigin>& origins) {
    std::vector<std::pair<const Json*, const Json*>> rows;  // [first, last) of each table's rows
    for (const TableKind& table : kTables) {
        if (table.kinds.empty()) continue;  // no record gives its rows
        Json* holder = doc.get(table.member);
        Json* list = holder != nullptr ? holder->get(table.rows) : nullptr;
        if (list == nullptr || !list->isArray()) continue;
        Json::Items& items = list->items();  // the writable access sets no read marks on the rows
        rows.emplace_back(items.data(), items.data() + items.size());
    }
    auto isRow = [&rows](const CardOrigin& origin) {
        const std::less<const Json*> before;
        if (origin.kind != CardOrigin::Record || origin.source == nullptr) return false;
        for (const auto& [first, last] : rows)
            if (!before(origin.source, first) && before(origin.source, last)) return true;
        return false;
    };
    std::vector<bool> leaves(origins.size(), false);
    std::size_t next = origins.size();  // the next card that starts something
    for (std::size_t i = origins.size(); i-- > 0;) {
        if (origins[i].kind == CardOrigin::None) continue;
        leaves[i] = isRow(origins[i]) && (next == origins.size() || isRow(origins[next]));
        next = i;
    }
    return leaves;
}

}  // namespace

// Paths are needed only for the values that cards were rendered from and for the parent
// objects; recording just those keeps large documents cheap.
void Updater::collectPaths() {
    const std::vector<const Json*> parents = parentObjects(dialect->id, doc);
    const std::vector<bool> leaves = leafGuesses(doc, origins);
    std::size_t asked = parents.size();
    for (const CardOrigin& origin : origins)
        asked += (origin.source != nullptr ? 1 : 0) + (origin.mergedComment != nullptr ? 1 : 0);
    paths.reserve(asked);
    for (std::size_t i = 0; i < origins.size(); ++i) {
        paths.want(origins[i].source, !leaves[i]);
        paths.want(origins[i].mergedComment);
    }
    for (const Json* parent : parents) paths.want(parent);
    paths.collect(doc);
    for (const Json* parent : parents) {
        JsonPath path;
        if (!paths.find(parent, path)) path.clear();
        parentPaths.push_back(std::move(path));
    }
}

bool Updater::pathOf(const Json* value, JsonPath& path) const {
    if (!paths.find(value, path)) return false;
    if (!renames.empty()) path = remap(std::move(path));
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
