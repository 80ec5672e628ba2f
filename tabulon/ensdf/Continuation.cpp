/*
 * Splits the items of ENSDF continuation cards. parseContinuationItem separates one item into
 * name, value, uncertainty and a trailing reference-key list, which isNsrKeyList validates.
 * shapeFlagAt and isShapeFlag find the EXP.SHAPE flag in any letter case.
 */
#include "ensdf/Continuation.h"

#include <array>

#include "ensdf/Text.h"

namespace ensdf {

namespace {

// Eight characters: four digits, two letters, then two digits or two letters, as in "1999AB12".
bool isNsrKey(std::string_view key) {
    if (key.size() != 8) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!isDigit(key[i])) return false;
    }
    if (!isLetter(key[4]) || !isLetter(key[5])) return false;
    return (isDigit(key[6]) && isDigit(key[7])) || (isLetter(key[6]) && isLetter(key[7]));
}

// Symbols that stand in place of an uncertainty; the first one in an item splits it.
constexpr std::array<std::string_view, 7> kSymbols{" AP ", " CA ", " SY ", " LT ", " GT ", " LE ", " GE "};

}  // namespace

// Each comma-separated piece, trimmed, must be a key, so an empty piece, as after a trailing
// comma, fails the whole list.
bool isNsrKeyList(std::string_view text) {
    if (text.empty()) return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (!isNsrKey(trimView(text.substr(start, end - start)))) return false;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

// Returns false for blank text. It also returns false, with the trimmed text as name, when no
// symbol or operator follows the first character.
bool parseContinuationItem(std::string_view text, std::string& name, EnsdfItem& item) {
    name.clear();
    item.value.clear();
    item.uncertainty.clear();
    item.nsrKeys.clear();
    std::string_view s = trimView(text);
    if (s.empty()) return false;

    // Reference keys in parentheses after a blank, e.g. "T=2.5 NS 3 (1999AB12,2001CD34)".
    if (s.back() == ')') {
        const std::size_t open = s.rfind('(');
        // The parentheses count only after a blank and only when every key inside is valid;
        // otherwise they stay part of the item.
        if (open != std::string_view::npos && open > 0 && s[open - 1] == ' ') {
            const std::string_view inner = s.substr(open + 1, s.size() - open - 2);
            if (isNsrKeyList(inner)) {
                item.nsrKeys = trimView(inner);
                s = trimView(s.substr(0, open));
            }
        }
    }

    // The first symbol of the item ends its name: in "MR GT -1.8 LT 0.0" the name is MR and the
    // value a range.
    std::size_t first = std::string_view::npos;
    std::string_view firstSymbol;
    // Every symbol has a blank on each side, so it matches only as a separate word. The earliest
    // match wins, whatever its place in kSymbols.
    for (std::string_view symbol : kSymbols) {
        const std::size_t at = s.find(symbol);
        if (at != std::string_view::npos && at > 0 && (first == std::string_view::npos || at < first)) {
            first = at;
            firstSymbol = symbol;
        }
    }
    if (first != std::string_view::npos) {
        name = trimView(s.substr(0, first));
        item.uncertainty = firstSymbol.substr(1, 2);
        item.value = trimView(s.substr(first + firstSymbol.size()));
        return true;
    }

    // Symbols are searched first, so an item holding both a symbol and an operator splits at the
    // symbol.
    const std::size_t op = s.find_first_of("<>=");
    if (op == std::string_view::npos || op == 0) {
        name = s;
        return false;
    }
    name = trimView(s.substr(0, op));
    std::size_t restStart = op + 1;
    const bool equals = s[op] == '=';
    // "E<=100" gives name "E", uncertainty "LE" and value "100".
    if (!equals) {
        const bool orEqual = restStart < s.size() && s[restStart] == '=';
        if (orEqual) ++restStart;
        if (s[op] == '<') {
            item.uncertainty = orEqual ? "LE" : "LT";
        } else {
            item.uncertainty = orEqual ? "GE" : "GT";
        }
    }
    const std::string_view rest = trimView(s.substr(restStart));
    // After "=", the first word is the value and the rest is the uncertainty. "T=2.5 NS 3" gives
    // value "2.5" and uncertainty "NS 3".
    if (equals) {
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            item.value = rest;
        } else {
            item.value = rest.substr(0, blank);
            item.uncertainty = trimView(rest.substr(blank + 1));
        }
    } else {
        item.value = rest;
    }
    return true;
}

// Returns 9 only when the flag is a whole word at the start, so "EXP.SHAPES" gives 0.
std::size_t shapeFlagAt(std::string_view text) {
    if (text.size() < 9 || !isShapeFlag(text.substr(0, 9))) return 0;
    if (text.size() == 9 || text[9] == ' ' || text[9] == '$') return 9;
    return 0;
}

bool isShapeFlag(std::string_view text) {
    constexpr std::string_view kFlag = "EXP.SHAPE";
    if (text.size() != kFlag.size()) return false;
    for (std::size_t i = 0; i < kFlag.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != kFlag[i]) return false;
    }
    return true;
}

}  // namespace ensdf
