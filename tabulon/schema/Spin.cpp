// Spin-parity texts of level and parent records.

#include "ensdf/Text.h"
#include "schema/CommentText.h"
#include "schema/DialectDescription.h"
#include "schema/Quantity.h"
#include "schema/Spin.h"

namespace ensdf {

bool parseSpinValue(std::string_view text, int& twoJ) {
    // Spins beyond this are not physical; the bound keeps 2J inside an int.
    constexpr long long kMax = 1000000;
    auto readDigits = [](std::string_view digits, long long& n) {
        if (!allDigits(digits)) return false;
        n = 0;
        for (char c : digits) {
            n = n * 10 + (c - '0');
            if (n > kMax) return false;
        }
        return true;
    };
    long long n = 0;
    const std::size_t slash = text.find('/');
    if (slash != std::string_view::npos) {
        // "N/2" gives twoJ = N ("5/2" gives 5), and any other denominator, such as "3/4", fails; a
        // plain "N" gives 2N ("2" gives 4).
        if (text.substr(slash + 1) != "2" || !readDigits(text.substr(0, slash), n)) return false;
        twoJ = static_cast<int>(n);
        return true;
    }
    if (!readDigits(text, n)) return false;
    // readDigits caps n at 1000000, so 2n is at most 2000000 and fits an int.
    twoJ = static_cast<int>(2 * n);
    return true;
}

Json spinEntry(int twoJ, bool tentativeSpin, std::string_view parity, bool tentativeParity, Dialect dialect,
               const Json::allocator_type& alloc) {
    // A false flag is written only when the dialect asks for it; a true flag is always written.
    const bool falseFlags = describe(dialect).writesFalseFlags;
    Json entry = Json::object(alloc);
    // The spin members appear only for twoJ >= 0 and the parity members only for a non-empty
    // parity, so twoJ -1 with no parity gives an empty object.
    if (twoJ >= 0) {
        entry.add("twoTimesSpin", Json::number(twoJ, alloc));
        if (falseFlags || tentativeSpin) entry.add("isTentativeSpin", Json::boolean(tentativeSpin, alloc));
    }
    if (!parity.empty()) {
        entry.add("parity", Json::string(parity, alloc));
        if (falseFlags || tentativeParity) entry.add("isTentativeParity", Json::boolean(tentativeParity, alloc));
    }
    return entry;
}

namespace {

bool endsWithSign(std::string_view s) { return !s.empty() && (s.back() == '+' || s.back() == '-'); }

// One part in parentheses: (3/2)-, (1,2)+, (1-,2+).
bool parseTentativePart(std::string_view part, Json& out, Dialect dialect) {
    const std::size_t close = part.find(')');
    if (close == std::string_view::npos) return false;
    const std::string_view after = part.substr(close + 1);
    // After the closing parenthesis only nothing or one sign may follow: "(3/2)-" is accepted,
    // "(3/2)-x" is not.
    if (!after.empty() && after != "+" && after != "-") return false;
    // The elements are gathered here first, so a bad element adds nothing from this part; entries
    // from earlier parts stay in out.
    Json::Items entries(out.allocator());  // appended only when the whole part reads
    for (const std::string& piece : splitTop(part.substr(1, close - 1), ',')) {
        std::string element = trim(piece);
        std::string own;
        if (endsWithSign(element)) {
            own = element.substr(element.size() - 1);
            element.pop_back();
        }
        int twoJ = -1;
        if (!element.empty()) {
            // A lone sign such as "+" gives no spin (twoJ stays -1) with that parity.
            if (!parseSpinValue(element, twoJ)) return false;
        } else if (own.empty()) {
            return false;  // an empty element says nothing
        }
        // With a shared sign, "(1,2)+" gives twoJ 2 and 4, each with a tentative spin and a firm
        // "+". Without one, "(1-,2+)" gives each element its own sign as a tentative parity.
        if (!after.empty())
            entries.push_back(spinEntry(twoJ, true, after, false, dialect, out.allocator()));
        else
            entries.push_back(spinEntry(twoJ, true, own, true, dialect, out.allocator()));
    }
    for (Json& e : entries) out.items().push_back(std::move(e));
    return true;
}

// One part without leading parenthesis: 3/2+, 5/2(+), 2, +.
bool parseFirmPart(std::string_view part, Json& out, Dialect dialect) {
    std::string parity;
    bool tentativeParity = false;
    std::string_view rest = part;
    // "5/2(+)" gives a tentative "+" and leaves "5/2" as twoJ 5; "3/2+" gives a firm "+"; "+"
    // alone gives a parity with no spin; "2" gives twoJ 4 with no parity.
    if (rest.size() >= 3 && (rest.substr(rest.size() - 3) == "(+)" || rest.substr(rest.size() - 3) == "(-)")) {
        parity = std::string(1, rest[rest.size() - 2]);
        tentativeParity = true;
        rest.remove_suffix(3);
    } else if (endsWithSign(rest)) {
        parity = std::string(1, rest.back());
        rest.remove_suffix(1);
    }
    int twoJ = -1;
    if (!rest.empty() && !parseSpinValue(rest, twoJ)) return false;
    out.items().push_back(spinEntry(twoJ, false, parity, tentativeParity, dialect, out.allocator()));
    return true;
}

}  // namespace

bool parseSpinParity(std::string_view text, Json& out, Dialect dialect) {
    // out is reset to an empty array with its own allocator, so entries from an earlier call never
    // remain.
    out = Json::array(out.allocator());
    // The split is made at top level, so the comma inside "(1,2)+" stays within its part;
    // "3/2+,(5/2)-" gives two parts and two entries.
    for (const std::string& piece : splitTop(trim(text), ',')) {
        const std::string part = trim(piece);
        // An empty piece, as in "1,,2", fails the whole text; entries from the parts before it
        // remain in out.
        if (part.empty()) return false;
        // A leading parenthesis selects the tentative reading, which relies on part[0] being '(';
        // anything else is read as a firm part.
        const bool ok = part[0] == '(' ? parseTentativePart(part, out, dialect) : parseFirmPart(part, out, dialect);
        if (!ok) return false;
    }
    return true;
}

}  // namespace ensdf
