// Where the quantity of each ENSDF field lives in a document of either dialect.

#include <initializer_list>

#include "ensdf/Text.h"
#include "schema/Dialect.h"
#include "schema/DialectDescription.h"
#include "schema/RecordFields.h"

namespace ensdf {
namespace {

// Replaces the whole path, so earlier names do not remain; the unit defaults to None.
void place(FieldLoc& loc, std::initializer_list<std::string_view> path, Unit unit = Unit::None) {
    loc.path.assign(path.begin(), path.end());
    loc.unit = unit;
}

// When the second name is empty, the path is only the first name.
void placePath(FieldLoc& loc, const MemberPath& path, Unit unit = Unit::None) {
    loc.path.assign(path.begin(), path[1].empty() ? path.begin() + 1 : path.end());
    loc.unit = unit;
}

// Shell letters run from K to Q inclusive.
bool isShellLetter(char c) { return c >= 'K' && c <= 'Q'; }

// Capture fraction: "C", a shell letter K to Q, then nothing, "+" or one digit.
bool captureShell(std::string_view field, std::string& shell) {
    if (field.size() < 2 || field.size() > 3 || field[0] != 'C' || !isShellLetter(field[1])) return false;
    if (field.size() == 3 && field[2] != '+' && !isDigit(field[2])) return false;
    shell = std::string(field.substr(1));
    return true;
}

// Conversion shell: KC, MC+ (under "shells"), L1C, L12C (under "subshells").
bool conversionShell(std::string_view field, std::string& shell, bool& subshell) {
    const bool plus = !field.empty() && field.back() == '+';
    const std::string_view rest = plus ? field.substr(0, field.size() - 1) : field;
    if (rest.size() < 2 || rest.back() != 'C' || !isShellLetter(rest[0])) return false;
    const std::string_view digits = rest.substr(1, rest.size() - 2);
    if (digits.size() > 2) return false;
    for (char c : digits)
        if (!isDigit(c)) return false;
    if (digits.empty()) {
        shell = std::string(1, rest[0]) + (plus ? "+" : "");
        subshell = false;
        return true;
    }
    if (plus) return false;
    shell = std::string(rest.substr(0, 1 + digits.size()));
    subshell = true;
    return true;
}

// Reduced strength: B, E or M, a digit 1 to 9, then nothing or W.
bool reducedStrength(std::string_view field, std::string& multipole, std::string& unitText) {
    if (field.size() < 3 || field.size() > 4 || field[0] != 'B') return false;
    const char kind = field[1];
    if ((kind != 'E' && kind != 'M') || field[2] < '1' || field[2] > '9') return false;
    if (field.size() == 4 && field[3] != 'W') return false;
    multipole = std::string(field.substr(1, 2));
    const int order = field[2] - '0';
    if (field.size() == 4) {
        unitText = "W.u.";
    } else if (kind == 'E') {
        unitText = order == 1 ? "e^2b" : "e^2b^" + std::to_string(order);
    } else if (order == 1) {
        unitText = "u^2_N";
    } else if (order == 2) {
        unitText = "u^2_Nb";
    } else {
        unitText = "u^2_Nb^" + std::to_string(order - 1);
    }
    return true;
}

// The first matching entry wins. In alpha mode its alternative path is used only when that path's
// first name is set.
bool normalizationLocation(const DialectDescription& dialect, std::string_view key, bool nRecord,
                           std::string_view mode, FieldLoc& loc) {
    if (key == "BR" && !nRecord) return false;  // PN records have no BRBR
    for (const NormalizationPlace& p : dialect.normalizations) {
        if (p.key != key) continue;
        loc.anchor = p.anchor;
        placePath(loc, mode == "a" && !p.alphaPath[0].empty() ? p.alphaPath : p.path);
        return true;
    }
    return false;
}

bool betaLocation(const DialectDescription& dialect, std::string_view f, FieldLoc& loc) {
    std::string shell;
    if (isShapeCoefficient(f)) {
        place(loc, {"spectralShape", "coefficients", f});
    } else if (captureShell(f, shell)) {
        place(loc, {dialect.captureFractions, shell});
    } else {
        return false;
    }
    return true;
}

// The multipole from reducedStrength is returned in the shell string, which is reused as the key.
bool gammaLocation(std::string_view f, FieldLoc& loc) {
    std::string shell;
    std::string unitText;
    bool subshell = false;
    if (conversionShell(f, shell, subshell)) {
        place(loc, {"internalConversion", "coefficients", subshell ? "subshells" : "shells", shell});
    } else if (reducedStrength(f, shell, unitText)) {
        place(loc, {"reducedTransitionStrengths", shell}, Unit::Explicit);
        loc.unitText = unitText;
    } else {
        return false;
    }
    return true;
}

// A field of the fixed names: its row in the description.
bool fixedLocation(const DialectDescription& dialect, std::string_view recordType, std::string_view f,
                   FieldLoc& loc) {
    const FieldRule* rule = fieldRule(recordType, f);
    if (rule == nullptr) return false;
    for (const MemberName& step : rule->location) {
        const std::string_view name = step.in(dialect);
        if (name.empty()) break;
        loc.path.emplace_back(name);
    }
    loc.unit = rule->unit;
    if (!loc.path.empty()) return true;
    loc = FieldLoc{};
    return false;
}

// A field named by a pattern: decay modes, shells, strengths, shape coefficients, normalizations.
bool patternLocation(const DialectDescription& d, std::string_view recordType, std::string_view f,
                     std::string_view mode, FieldLoc& loc) {
    if (recordType == "B" || recordType == "E") return betaLocation(d, f, loc);
    if (recordType == "G") return gammaLocation(f, loc);
    if (recordType == "L") {
        const std::string key = f.size() > 1 && f[0] == '%' ? decayModeKey(f) : std::string();
        if (key.empty()) return false;  // a field made only of "%" signs names no mode
        place(loc, {"decayBranchingRatios", key});
        return true;
    }
    if (recordType == "N") return f.size() == 2 && normalizationLocation(d, f, true, mode, loc);
    if (recordType == "PN")
        return f.size() == 4 && f.substr(2) == "BR" && f != "BRBR" &&
               normalizationLocation(d, f.substr(0, 2), false, mode, loc);
    return false;
}

}  // namespace

// Fixed names are tried first, so a field with a rule never reaches the patterns. On failure loc
// is left empty.
bool quantityLocation(Dialect dialect, std::string_view recordType, std::string_view field,
                      std::string_view mode, FieldLoc& loc) {
    loc = FieldLoc{};
    const DialectDescription& d = describe(dialect);
    const bool found = fixedLocation(d, recordType, field, loc) || patternLocation(d, recordType, field, mode, loc);
    if (!found) loc = FieldLoc{};
    return found;
}

// Only C1 to C9 match; C0 and longer names do not.
bool isShapeCoefficient(std::string_view name) {
    return name.size() == 2 && name[0] == 'C' && name[1] >= '1' && name[1] <= '9';
}

}  // namespace ensdf
