// Field rules shared by creation, rendering and update.

#include "schema/Rules.h"

#include <cstdio>
#include <ctime>

#include "ensdf/Continuation.h"
#include "ensdf/Text.h"
#include "schema/CommentText.h"

namespace ensdf {

std::string existenceForFlag(std::string_view flag) {
    if (flag == "?") return "uncertain";
    if (flag == "S") return "inferred";
    // Any other flag, including a blank one, gives no existence; flagForExistence below is its
    // inverse, so "?" and "S" survive a round trip.
    return {};
}

std::string flagForExistence(std::string_view existence) {
    if (existence == "uncertain") return "?";
    if (existence == "inferred") return "S";
    return {};
}

bool isStableText(std::string_view text) {
    static constexpr std::string_view stable = "STABLE";
    // The length is checked first, so "STABLE " with a trailing blank is false, while "Stable"
    // matches because each character is upper-cased before comparing.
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
    // Insertion goes just after "value", or at the front when there is no "value": {"value",
    // "uncertainty"} becomes {"value", "isAbsoluteValue", "uncertainty"}.
    at = at < members.size() ? at + 1 : 0;
    members.insert(members.begin() + static_cast<std::ptrdiff_t>(at),
                   Json::Member("isAbsoluteValue", Json::boolean(true)));
}

bool isUnsignedValue(std::string_view value) {
    return !value.empty() && value.front() != '+' && value.front() != '-';
}

// Only '1' becomes a blank; every other column-9 character, such as '2', is returned unchanged.
char parentNumber(char column9) { return column9 == '1' ? ' ' : column9; }

std::string reducedStrengthField(std::string_view key, std::string_view unit) {
    std::string multipole(key);
    // A trailing W is dropped only from keys longer than two characters, so "E2W" becomes "E2",
    // then "BE2W" again when the unit is "W.u."; an "E2" key in another unit gives "BE2".
    if (multipole.size() > 2 && multipole.back() == 'W') multipole.pop_back();
    return "B" + multipole + (unit == "W.u." ? "W" : "");
}

std::string reducedStrengthKey(const Json* strengths, std::string_view multipole, std::string_view unitText,
                               bool& moveWeisskopf) {
    moveWeisskopf = false;
    const std::string plain(multipole);
    const std::string weisskopf = plain + "W";
    // The unit of a member is its "unit" when it is an object that has one, otherwise the member
    // itself; it is null when strengths is not an object or lacks the key.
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
    // The checks run in this order: the plain key with a matching unit, the W key with a matching
    // unit, a free plain key, a Weisskopf value going to the W key, and finally an absolute value
    // taking the plain key.
    if (holds(plain)) return plain;
    if (holds(weisskopf)) return weisskopf;
    if (unitOf(plain) == nullptr) return plain;
    if (unitText == "W.u.") return weisskopf;
    const Json* unit = unitOf(plain);
    // Example: strengths {"E2": {"unit": "W.u."}} with no "E2W" and a unit other than "W.u.": no
    // key matches, "E2" is taken and the unit is not "W.u.", so moveWeisskopf is true and "E2" is
    // returned.
    moveWeisskopf = unit->isString() && unit->str() == "W.u." && unitOf(weisskopf) == nullptr;
    return plain;
}

Json citedReferences(std::string_view dsref, std::vector<Warning>& warnings) {
    Json cited = Json::array();
    for (const std::string& piece : splitTop(dsref, ',')) {
        const std::string key = trim(piece);
        // Pieces are trimmed; empty pieces, as in "A,,B", are skipped without a warning.
        if (key.empty()) continue;
        if (!isNsrKeyList(key)) {
            warnings.push_back({WarningKind::NotNsrKey, "DSREF: '" + key + "' is not an NSR key (not written)"});
            continue;
        }
        Json keys = Json::array();
        keys.items().push_back(Json::string(key));
        Json entry = Json::object();
        entry.set("nsrKeys", std::move(keys));
        // Each key gets its own entry holding a one-element nsrKeys array.
        cited.items().push_back(std::move(entry));
    }
    return cited;
}

std::string todayIso() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r gives the date in the process's local time zone.
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

namespace {

bool plausible(int year, int month, int day) {
    // A date with a month or day out of range would be written as an impossible ISO date.
    return year >= 0 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string formatDate(int year, int month, int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

}  // namespace

bool isoDate(std::string_view text, std::string& out) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::string s(text);
    // Keeps the conversions below within the range of int.
    std::size_t run = 0;
    for (char c : s) {
        run = isDigit(c) ? run + 1 : 0;
        // Runs of up to nine digits stay below 2147483647, so no %d below can exceed the range of
        // a 32-bit int.
        if (run > 9) return false;
    }
    int day = 0;
    int year = 0;
    char letters[4] = {0, 0, 0, 0};
    // Day-first form: "12-MAR-2005" reads day 12, "MAR" and 2005, giving 2005-03-12; the four-byte
    // buffer holds the three letters and the terminator, and the month matches in any letter case.
    if (std::sscanf(s.c_str(), "%d-%3[A-Za-z]-%d", &day, letters, &year) == 3) {
        const std::string month = toUpper(letters);
        for (int m = 0; m < 12; ++m) {
            if (month == kMonths[m] && plausible(year, m + 1, day)) {
                out = formatDate(year, m + 1, day);
                return true;
            }
        }
    }
    int month = 0;
    // Year-first form: "2005-03-12" fails the first scan at the letters and is read here.
    // Requiring year > 1000 rejects "12-03-2005", and text after the third number is not checked.
    if (std::sscanf(s.c_str(), "%d-%d-%d", &year, &month, &day) == 3 && year > 1000 &&
        plausible(year, month, day)) {
        out = formatDate(year, month, day);
        return true;
    }
    return false;
}

Json citedReferences(std::string_view dsref, std::vector<std::string>& warnings) {
    std::vector<Warning> found;
    Json cited = citedReferences(dsref, found);
    // Forwards to the Warning overload and keeps only each warning's text.
    for (Warning& w : found) warnings.push_back(std::move(w.text));
    return cited;
}

}  // namespace ensdf
