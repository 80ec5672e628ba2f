// The names ENSDF and JSON give to decay modes, shells and table columns.

#include <array>

#include "ensdf/Continuation.h"
#include "ensdf/Text.h"
#include "schema/Dialect.h"
#include "schema/DialectDescription.h"
#include "schema/RecordFields.h"
#include "schema/Rules.h"

namespace ensdf {
namespace {

// Characters of a decay mode made only of nucleons and light particles (2N, P, D, T, A, 3HE).
bool lightParticles(std::string_view r) {
    for (char c : r)
        if (!isDigit(c) && std::string_view("NPDTAH").find(c) == std::string_view::npos) return false;
    return true;
}

}  // namespace

std::string decayModeKey(std::string_view field) {
    std::string s;
    for (char c : field)
        if (c != '%') s += upper(c);
    if (s == "SF") return "f";
    if (s == "IT") return "IT";

    static constexpr std::array<std::string_view, 7> prefixes{"2B-", "2B+", "2EC", "EC+B+", "B-", "B+", "EC"};
    std::string_view prefix;
    for (std::string_view p : prefixes) {
        if (std::string_view(s).substr(0, p.size()) == p) {
            prefix = p;
            break;
        }
    }
    const std::string_view r = std::string_view(s).substr(prefix.size());
    std::string key(prefix);
    if (r.empty()) return key;
    if (r == "SF") return key + "f";
    if (!prefix.empty() || lightParticles(r)) {
        for (std::size_t i = 0; i < r.size();) {
            if (r.substr(i, 3) == "3HE") {
                key += 'h';
                i += 3;
            } else {
                key += lower(r[i++]);
            }
        }
        return key;
    }
    // An emitted nucleus: 24NE -> 24Ne, 14C -> 14C.
    std::size_t i = 0;
    while (i < r.size() && isDigit(r[i])) key += r[i++];
    bool first = true;
    for (; i < r.size(); ++i) {
        if (isLetter(r[i])) {
            key += first ? r[i] : lower(r[i]);
            first = false;
        } else {
            key += r[i];
        }
    }
    return key;
}

std::string decayModeField(std::string_view key) {
    if (key == "f") return "%SF";
    if (key == "EC+B+") return "%EC+%B+";
    std::string field = "%";
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] == 'f' && i + 1 == key.size())
            field += "SF";
        else if (key[i] == 'h')
            field += "3HE";
        else
            field += upper(key[i]);
    }
    return field;
}

std::string conversionShellField(std::string_view shell) {
    if (!shell.empty() && shell.back() == '+')
        return std::string(shell.substr(0, shell.size() - 1)) + "C+";
    return std::string(shell) + "C";
}

std::string captureShellField(std::string_view shell) { return "C" + std::string(shell); }

std::string columnForField(Dialect dialect, char recordLetter, std::string_view field) {
    const FieldRule* rule = fieldRule(std::string_view(&recordLetter, 1), isShapeFlag(field) ? kShapeFlag : field);
    return rule != nullptr ? std::string(rule->column.in(describe(dialect))) : std::string();
}

// The inverse view of the column names: the field whose column this is; else the field whose
// quantity is held under this name in any dialect, in a row of this record kind, then in a row of
// B and E records (a bare "energy" or "intensity" in a table of another kind is an E or an IB).
std::string fieldForColumn(Dialect dialect, char recordLetter, std::string_view column) {
    if (column.empty()) return {};  // no field stands for an empty column name
    const auto ofKind = [](const FieldRule& rule, std::string_view kinds) {
        return rule.kinds == "*" || rule.kinds.find_first_of(kinds) != std::string_view::npos;
    };
    const std::string_view kind(&recordLetter, 1);
    for (const FieldRule& rule : fieldRules())
        if (ofKind(rule, kind) && rule.column.in(describe(dialect)) == column) return std::string(rule.field);
    for (const std::string_view kinds : {kind, std::string_view("BE")})
        for (const DialectDescription* d : allDialects())
            for (const FieldRule& rule : fieldRules())
                if (ofKind(rule, kinds) && rule.location[0].in(*d) == column) return std::string(rule.field);
    return {};
}

}  // namespace ensdf
