// Multipolarity keys, mixing-ratio names, implied parities and key lists.

#include "ensdf/Text.h"
#include "schema/CommentText.h"
#include "schema/Spin.h"

namespace ensdf {
namespace {

// Both ends must be the same kind of bracket, so "[M1)" is not enclosed.
bool enclosed(std::string_view s) {
    return s.size() >= 2 && ((s.front() == '[' && s.back() == ']') || (s.front() == '(' && s.back() == ')'));
}

}  // namespace

// Only one outer pair is removed.
std::string stripBrackets(std::string_view text) {
    return std::string(enclosed(text) ? text.substr(1, text.size() - 2) : text);
}

// "[M1,E2]" gives "[M1]" and "[E2]", each wrapped in the outer brackets. "(M1+E2)" has one part
// and stays whole, and "M1,E2" gives "M1" and "E2". Empty pieces are dropped.
std::vector<std::string> multipolarityKeys(std::string_view text) {
    const std::string s = trim(text);
    std::vector<std::string> keys;
    if (s.empty()) return keys;
    if (s.size() > 1 && enclosed(s)) {
        const std::vector<std::string> parts = splitTop(std::string_view(s).substr(1, s.size() - 2), ',');
        if (parts.size() <= 1) {
            keys.push_back(s);
            return keys;
        }
        for (const std::string& part : parts) {
            const std::string key = trim(part);
            // An empty piece ([M1,]) names no multipolarity.
            if (!key.empty()) keys.push_back(s.front() + key + s.back());
        }
        return keys;
    }
    for (const std::string& part : splitTop(s, ',')) {
        std::string key = trim(part);
        if (!key.empty()) keys.push_back(std::move(key));
    }
    return keys;
}

// An admixture is often written in parentheses, as in E2(+M3): only the outer pair is a
// bracket of the whole key, so every bracket goes before the key is split at "+".
static std::string withoutBrackets(std::string_view text) {
    std::string out;
    for (char c : stripBrackets(text))
        if (c != '(' && c != ')' && c != '[' && c != ']') out += c;
    return out;
}

// For example, "E2(+M3)" becomes "E2+M3" and the name is "M3/E2". A key without "+" gives an empty
// name.
std::string mixingName(std::string_view key) {
    const std::string s = withoutBrackets(key);
    const std::size_t plus = s.find('+');
    if (plus == std::string::npos) return {};
    return s.substr(plus + 1) + "/" + s.substr(0, plus);
}

// Only the part before "+" counts, and only its last digit decides the result. E1 gives "-", E2
// gives "+", M1 gives "+" and M2 gives "-". Anything else gives an empty string.
std::string multipolarityParity(std::string_view multipolarity) {
    const std::string s = withoutBrackets(multipolarity);
    const std::string_view head = std::string_view(s).substr(0, s.find('+'));
    if (head.size() < 2 || (head[0] != 'E' && head[0] != 'M')) return {};
    for (char c : head.substr(1))
        if (c < '0' || c > '9') return {};
    const bool odd = (head.back() - '0') % 2 == 1;
    if (head[0] == 'E') return odd ? "-" : "+";
    return odd ? "+" : "-";
}

// Every comma splits, including leading and trailing ones. Pieces are trimmed and empty ones
// skipped, so "A, ,B," gives ["A","B"] and empty text gives an empty array.
Json keyArray(std::string_view text, const Json::allocator_type& alloc) {
    Json keys = Json::array(alloc);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string key = trim(text.substr(start, comma - start));
        if (!key.empty()) keys.items().push_back(Json::string(key, alloc));
        start = comma + 1;
    }
    return keys;
}

}  // namespace ensdf
