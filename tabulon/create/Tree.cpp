// Small tree operations of the builder: member order, paths, arrays, row sorting, dates.

#include <algorithm>
#include <numeric>
#include <string>

#include "create/Builder.h"
#include "ensdf/Text.h"
#include "schema/CommentText.h"
#include "schema/Rules.h"

namespace ensdf {

// The list form only wraps its names in a span, so both forms share one ordering.
void reorder(Json& object, std::initializer_list<std::string_view> names) {
    reorder(object, std::span<const std::string_view>(names.begin(), names.size()));
}

namespace {

// The place of a key in a member order; keys not named come after all named ones.
std::size_t rankOf(std::span<const std::string_view> names, std::string_view key) {
    // Counts the names before the first match, so a key that is not named gets names.size(): with
    // names {"a","b"}, "b" ranks 1 and "x" ranks 2.
    std::size_t r = 0;
    for (std::string_view name : names) {
        if (name == key) break;
        ++r;
    }
    return r;
}

// True when the members already stand in the order reorder() would give them.
bool inNameOrder(const Json::Members& members, std::span<const std::string_view> names) {
    // Ranks may never fall, and a named rank may never repeat, because a repeat means the same key
    // twice. With names {"a","b"}, members a, x, y (ranks 0, 2, 2) pass, while b, a (ranks 1, 0)
    // fail.
    std::size_t last = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::size_t r = rankOf(names, members[i].first);
        if (r < last || (i > 0 && r == last && r < names.size())) return false;  // moved, or a repeated name
        // Keys that are not named all share the rank names.size(), so a repeat among them shows
        // only by comparing keys.
        for (std::size_t j = 0; j < i && r == names.size(); ++j)
            if (members[j].first == members[i].first) return false;  // a repeated other key
        last = r;
    }
    return true;
}

}  // namespace

void reorder(Json& object, std::span<const std::string_view> names) {
    if (!object.isObject()) return;
    Json::Members& old = object.members();
    // Rows are mostly built in this order already: leave those alone, without a copy.
    if (inNameOrder(old, names)) return;

    Json::Members fresh(old.get_allocator());  // the same resource: the members move, not copy
    fresh.reserve(old.size());
    // taken marks the members already moved into fresh, so the second pass skips them and never
    // reads a moved-from member.
    std::vector<bool> taken(old.size(), false);
    auto seen = [&fresh](std::string_view key) {
        return std::any_of(fresh.begin(), fresh.end(), [key](const Json::Member& m) { return m.first == key; });
    };
    // Each name takes only its first untaken match. A later member with the same key stays untaken
    // and is then dropped by seen(), so duplicate keys collapse to their first occurrence.
    for (std::string_view name : names) {
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (!taken[i] && old[i].first == name) {
                taken[i] = true;
                if (!seen(name)) fresh.push_back(std::move(old[i]));
                break;
            }
        }
    }
    // Keys that are not named follow in their old relative order, again keeping only the first of
    // each key.
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (taken[i]) continue;
        if (!seen(old[i].first)) fresh.push_back(std::move(old[i]));
    }
    old = std::move(fresh);
}

Json& setInOrder(Json& object, std::string_view key, Json&& value, std::span<const std::string_view> names) {
    const std::size_t rank = rankOf(names, key);
    // Four cases take the general path: a non-object, a key that is not named, a key already
    // present (replaced by set), and an object out of order. reorder then restores the order.
    if (!object.isObject() || rank == names.size() || object.get(key) != nullptr ||
        !inNameOrder(object.members(), names)) {
        object.set(key, std::move(value));
        reorder(object, names);
        // The key is looked up again after reorder, because reorder moves members into a new
        // sequence.
        return *object.get(key);
    }
    // An ordered object and a new named key: inserting it where it belongs is what the reorder
    // would give, without moving every member into a new sequence.
    Json::Members& members = object.members();
    // at stops at the first member ranked after the key: with names {"a","b","c"}, members a, c
    // and key b, it stops at c, and b goes in at position 1.
    std::size_t at = 0;
    while (at < members.size() && rankOf(names, members[at].first) <= rank) ++at;
    const auto it = members.emplace(members.begin() + static_cast<std::ptrdiff_t>(at), std::piecewise_construct,
                                    std::forward_as_tuple(key), std::forward_as_tuple(std::move(value)));
    return it->second;
}

void putPath(Json& object, const std::vector<std::string>& path, Json&& value) {
    if (path.empty()) return;
    if (!object.isObject()) object.makeObject();
    Json* node = &object;
    // Every step but the last must be an object. A step that is missing, or that holds a
    // non-object, is replaced by an empty object: with path {"a","b"}, a becomes {} if needed and
    // a.b takes the value.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        Json* next = node->get(path[i]);
        if (next == nullptr || !next->isObject()) next = &node->set(path[i], Json::object(node->allocator()));
        node = next;
    }
    node->set(path.back(), std::move(value));
}

Json& arrayMember(Json& object, std::string_view name) {
    Json* member = object.get(name);
    // A member of another type under this name is replaced by an empty array, so the caller can
    // always append.
    if (member != nullptr && member->isArray()) return *member;
    return object.set(name, Json::array(object.allocator()));
}

std::optional<double> energyValue(const Json& row) {
    const Json* energy = row.get("energy");
    const Json* value = energy != nullptr ? energy->get("value") : nullptr;
    // A missing energy, a missing value or a value that is not a number all give no value, not
    // zero.
    if (value == nullptr || !value->isNumber()) return std::nullopt;
    return value->asNumber();
}

// Rows without a numeric energy all get the key kNoEnergy, so they keep their input order among
// themselves.
double sortEnergy(const Json& row) { return energyValue(row).value_or(kNoEnergy); }

std::vector<std::size_t> sortBy(Json::Items& rows, std::vector<std::string>& flags) {
    std::vector<double> keys;
    keys.reserve(rows.size());
    for (const Json& row : rows) keys.push_back(sortEnergy(row));
    return sortBy(rows, flags, keys);
}

std::vector<std::size_t> sortBy(Json::Items& rows, std::vector<std::string>& flags,
                                const std::vector<double>& keys) {
    // The two-argument form builds one key per row and calls back here with matching sizes, so
    // this recursion goes only one level deep.
    if (keys.size() != rows.size()) return sortBy(rows, flags);  // not taken row by row: take them now
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting indices keeps keys and flags tied to their rows, and stable_sort keeps rows with
    // equal keys in input order.
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    Json::Items sortedRows(rows.get_allocator());
    std::vector<std::string> sortedFlags;
    sortedRows.reserve(rows.size());
    sortedFlags.reserve(rows.size());
    std::vector<std::size_t> newIndex(rows.size());
    for (std::size_t n = 0; n < order.size(); ++n) {
        // newIndex maps an old row index to its new position: keys {3, 1, 2} give order {1, 2, 0}
        // and newIndex {2, 0, 1}.
        newIndex[order[n]] = n;
        sortedRows.push_back(std::move(rows[order[n]]));
        // Missing flags become empty strings, so flags ends with exactly one entry per row, and
        // any extra flags are dropped.
        sortedFlags.push_back(order[n] < flags.size() ? std::move(flags[order[n]]) : std::string());
    }
    rows = std::move(sortedRows);
    flags = std::move(sortedFlags);
    return newIndex;
}

const std::string& fieldLabel(std::string& buffer, std::string_view rowLabel, std::string_view type,
                              std::string_view name) {
    // The result lives in the caller's buffer and holds only until that buffer changes: "L 100",
    // "G", "E" give "L 100 [G E]".
    buffer.assign(rowLabel).append(" [").append(type).append(" ").append(name).append("]");
    return buffer;
}

std::string where(std::string_view tablePath, std::size_t row) {
    // Table path "betasTable.betas" and row 0 give "$.betasTable.betas[0]", the form the warnings
    // use.
    return "$." + std::string(tablePath) + "[" + std::to_string(row) + "]";
}

Json authors(std::string_view text) {
    Json list = Json::array();
    // Parts are trimmed and blank ones skipped, so "A, , B" gives two objects, each with only a
    // "name".
    for (const std::string& part : splitTop(text, ',')) {
        std::string name = trim(part);
        if (name.empty()) continue;
        Json entry = Json::object();
        entry.set("name", Json::string(name));
        list.items().push_back(std::move(entry));
    }
    return list;
}

void orderGammaRow(Json& gamma) {
    // Nested objects are ordered before the row itself; a member that is present but is not an
    // object is left untouched.
    if (Json* conversion = gamma.get("internalConversion"); conversion != nullptr && conversion->isObject()) {
        reorder(*conversion, {"coefficients", "measurements"});
        if (Json* coefficients = conversion->get("coefficients"); coefficients != nullptr && coefficients->isObject()) {
            reorder(*coefficients, {"total", "pairCreation", "shells", "subshells"});
            if (Json* shells = coefficients->get("shells")) canonicalShells(*shells);
            if (Json* subshells = coefficients->get("subshells")) canonicalShells(*subshells);
        }
        if (Json* measurements = conversion->get("measurements"); measurements != nullptr && measurements->isObject())
            if (Json* shells = measurements->get("shells")) canonicalShells(*shells);
    }
    reorder(gamma, kGammaMembers);
}

void orderBetaRow(Json& beta) {
    if (Json* capture = beta.get("electronCaptureIntensity")) canonicalShells(*capture);
    reorder(beta, kBetaMembers);
}

void canonicalShells(Json& object) {
    if (!object.isObject()) return;
    // Totals come first, then whole shells, then subshells; any other key follows them in its old
    // order.
    reorder(object, {"total", "K", "L", "M", "M+", "N", "N+", "O", "P", "Q", "L1", "L2", "L3", "M1", "M2", "M3",
                     "M4", "M5"});
}

}  // namespace ensdf
