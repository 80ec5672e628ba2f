// Field rules shared by creation, rendering and update.

#include "schema/Rules.h"

#include <cctype>
#include <ctime>

#include "ensdf/Text.h"
#include "ensdf/Continuation.h"
#include "schema/CommentText.h"

namespace ensdf {

std::string existenceForFlag(std::string_view flag) {
    if (flag == "?") return "uncertain";
    if (flag == "S") return "inferred";
    return {};
}

std::string flagForExistence(std::string_view existence) {
    if (existence == "uncertain") return "?";
    if (existence == "inferred") return "S";
    return {};
}

bool isStableText(std::string_view text) {
    static constexpr std::string_view stable = "STABLE";
    if (text.size() != stable.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (upper(text[i]) != stable[i]) return false;
    return true;
}

void markAbsoluteValue(Json& ratio) {
    if (Json* flag = ratio.get("isAbsoluteValue")) {
        *flag = Json::boolean(true);
        return;
    }
    Json::Members& members = ratio.members();
    std::size_t at = 0;
    while (at < members.size() && members[at].first != "value") ++at;
    at = at < members.size() ? at + 1 : 0;
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(at),
                   Json::Member("isAbsoluteValue", Json::boolean(true)));
}

bool isUnsignedValue(std::string_view value) {
    return !value.empty() && value.front() != '+' && value.front() != '-';
}

char parentNumber(char column9) { return column9 == '1' ? ' ' : column9; }

std::string reducedStrengthField(std::string_view key, std::string_view unit) {
    std::string multipole(key);
    if (multipole.size() > 2 && multipole.back() == 'W') multipole.pop_back();
    return "B" + multipole + (unit == "W.u." ? "W" : "");
}

std::string reducedStrengthKey(const Json* strengths, std::string_view multipole, std::string_view unitText,
                               bool& moveWeisskopf) {
    moveWeisskopf = false;
    const std::string plain(multipole);
    const std::string weisskopf = plain + "W";
    auto unitOf = [&](const std::string& key) -> const Json* {
        if (strengths == nullptr || !strengths->isObject()) return nullptr;
        const Json* q = strengths->get(key);
        if (q == nullptr) return nullptr;
        const Json* unit = q->isObject() ? q->get("unit") : nullptr;
        return unit != nullptr ? unit : q;
    };
    auto holds = [&](const std::string& key) {
        const Json* unit = unitOf(key);
        return unit != nullptr && unit->isString() && unit->str() == unitText;
    };
    if (holds(plain)) return plain;
    if (holds(weisskopf)) return weisskopf;
    if (unitOf(plain) == nullptr) return plain;
    if (unitText == "W.u.") return weisskopf;
    const Json* unit = unitOf(plain);
    moveWeisskopf = unit->isString() && unit->str() == "W.u." && unitOf(weisskopf) == nullptr;
    return plain;
}

Json citedReferences(std::string_view dsref, std::vector<std::string>& warnings) {
    Json cited = Json::array();
    for (const std::string& piece : splitTop(dsref, ',')) {
        const std::string key = trim(piece);
        if (key.empty()) continue;
        if (!isNsrKeyList(key)) {
            warnings.push_back("DSREF: '" + key + "' is not an NSR key (not written)");
            continue;
        }
        Json keys = Json::array();
        keys.items().push_back(Json::string(key));
        Json entry = Json::object();
        entry.set("nsrKeys", std::move(keys));
        cited.items().push_back(std::move(entry));
    }
    return cited;
}

std::string todayIso() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

}  // namespace ensdf
