// The values of a document that a text written from it must not copy as they are.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "json/Json.h"
#include "json/Utf8.h"

namespace ensdf {

namespace {

bool hasControlCharacter(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// A text can fail both tests, and then its path goes into both lists.
void checkText(std::string_view text, const std::string& path, Json::Faults& out) {
    if (hasControlCharacter(text)) out.controlCharacters.push_back(path);
    if (!isValidUtf8(text)) out.notUtf8.push_back(path);
}

// The indexes of the members whose key an earlier member of the object has.
std::vector<std::size_t> repeatedMembers(const Json::Members& members) {
    std::vector<std::size_t> repeated;
    // An object with fewer than two members cannot repeat a key.
    if (members.size() < 2) return repeated;
    std::vector<std::pair<std::string_view, std::size_t>> keys;
    keys.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) keys.emplace_back(members[i].first.view(), i);
    // Pairs sort by key and then by index, so the first member with a key leads its run and only
    // the later ones are recorded. For keys a, b, a the order is (a,0), (a,2), (b,1), which gives
    // {2}.
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 1; k < keys.size(); ++k)
        if (keys[k].first == keys[k - 1].first) repeated.push_back(keys[k].second);
    // Index order lets collectFaults walk this list with a single cursor while it visits members
    // in order.
    std::sort(repeated.begin(), repeated.end());
    return repeated;
}

// A key as a path names it: a line of a report stays one line and valid UTF-8 whatever the key holds.
void appendKey(std::string& path, std::string_view key) {
    if (!hasControlCharacter(key) && isValidUtf8(key)) {
        path += key;
        return;
    }
    // Control bytes become '?', and toValidUtf8 then handles the bytes that are not UTF-8.
    std::string shown(key);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    path += toValidUtf8(shown);
}

}  // namespace

Json::Faults Json::faults() const {
    Faults out;
    std::string path = "$";
    collectFaults(path, out);
    return out;
}

void Json::collectFaults(std::string& path, Faults& out) const {
    if (kind_ == Kind::String) {
        checkText(text_.view(), path, out);
    } else if (kind_ == Kind::Number) {
        if (!std::isfinite(number_)) out.outOfRange.push_back(path);
    }
    // All levels share one path buffer: each child appends its own suffix and is cut back to this
    // length afterwards.
    const std::size_t length = path.size();
    if (const Members* ms = memberContent()) {
        const std::vector<std::size_t> repeated = repeatedMembers(*ms);
        std::size_t next = 0;
        for (std::size_t i = 0; i < ms->size(); ++i) {
            const Member& m = (*ms)[i];
            path += '.';
            appendKey(path, m.first.view());
            // The cursor moves only on a match, which works because repeated is in ascending
            // order.
            if (next < repeated.size() && repeated[next] == i) {
                out.repeatedKeys.push_back(path);
                ++next;
            }
            // A key is checked at the path of its own member, such as "$.name".
            checkText(m.first.view(), path, out);
            m.second.collectFaults(path, out);
            path.resize(length);
        }
    } else if (const Items* is = content()) {
        for (std::size_t i = 0; i < is->size(); ++i) {
            path += '[';
            // The second item of member a gets the path "$.a[1]".
            path += std::to_string(i);
            path += ']';
            (*is)[i].collectFaults(path, out);
            path.resize(length);
        }
    }
}

}  // namespace ensdf
