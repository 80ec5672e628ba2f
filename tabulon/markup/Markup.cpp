/*
 * Converts text between ENSDF markup and LaTeX in both directions. ensdfToLatex turns a "|x" pair
 * into a Greek letter or symbol in math mode, "{+...}" and "{-...}" into a superscript or
 * subscript, and "{I...}" into \textit. It opens and closes "$" spans only as needed, so
 * neighbouring math items share one span. latexToEnsdf runs "$...$" spans through convertMath and
 * maps command names through commandTable. That table is built from the same kBarEntries as
 * barTable, so both directions use one mapping. Each function appends problems such as unknown
 * commands to an optional vector.
 */
#include "markup/Markup.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

namespace ensdf {

namespace {

// Pairs the character that follows "|" in ENSDF with its LaTeX command.
struct BarEntry {
    char c;
    std::string_view latex;  // with its trailing blank
};

// Each latex string starts with a backslash and ends with one blank. commandTable relies on this
// when it strips both to get the command name.
constexpr std::array<BarEntry, 47> kBarEntries{{
    {'a', "\\alpha "},   {'b', "\\beta "},    {'g', "\\gamma "},   {'d', "\\delta "},
    {'e', "\\epsilon "}, {'z', "\\zeta "},    {'h', "\\eta "},     {'q', "\\theta "},
    {'i', "\\iota "},    {'k', "\\kappa "},   {'l', "\\lambda "},  {'m', "\\mu "},
    {'n', "\\nu "},      {'x', "\\xi "},      {'p', "\\pi "},      {'r', "\\rho "},
    {'s', "\\sigma "},   {'t', "\\tau "},     {'u', "\\upsilon "}, {'f', "\\phi "},
    {'c', "\\chi "},     {'y', "\\psi "},     {'w', "\\omega "},   {'G', "\\Gamma "},
    {'D', "\\Delta "},   {'Q', "\\Theta "},   {'L', "\\Lambda "},  {'X', "\\Xi "},
    {'P', "\\Pi "},      {'S', "\\Sigma "},   {'U', "\\Upsilon "}, {'F', "\\Phi "},
    {'Y', "\\Psi "},     {'W', "\\Omega "},   {'*', "\\times "},   {'+', "\\pm "},
    {'-', "\\mp "},      {'<', "\\leq "},     {'>', "\\geq "},     {'?', "\\approx "},
    {'=', "\\neq "},     {'~', "\\sim "},     {'%', "\\propto "},  {'@', "\\infty "},
    {'}', "\\rightarrow "}, {'{', "\\leftarrow "}, {'.', "\\cdot "},
}};

// Character after "|" -> LaTeX command with trailing blank; empty when none.
const std::array<std::string_view, 256>& barTable() {
    // The table is built once, on first use. A function-local static is initialised in a
    // thread-safe way in C++11 and later.
    static const std::array<std::string_view, 256> table = [] {
        std::array<std::string_view, 256> t{};
        for (const BarEntry& e : kBarEntries) t[static_cast<unsigned char>(e.c)] = e.latex;
        return t;
    }();
    return table;
}

// The cast to unsigned char makes bytes above 127 index entries 128 to 255 instead of a negative
// position. A character with no mapping gives an empty view.
std::string_view barCommand(char c) { return barTable()[static_cast<unsigned char>(c)]; }

// LaTeX command name (no backslash) -> ENSDF text.
const std::map<std::string, std::string, std::less<>>& commandTable() {
    // std::less<> lets find() take a string_view without first building a std::string.
    static const std::map<std::string, std::string, std::less<>> table = [] {
        std::map<std::string, std::string, std::less<>> t;
        for (const BarEntry& e : kBarEntries) {
            // Strips the leading backslash and the trailing blank: "\\alpha " becomes the key
            // "alpha", and its value is "|a".
            std::string_view name = e.latex.substr(1, e.latex.size() - 2);
            t.emplace(std::string(name), std::string{'|', e.c});
        }
        const std::pair<std::string_view, std::string_view> synonyms[] = {
            {"varepsilon", "|e"}, {"vartheta", "|q"}, {"varphi", "|f"}, {"le", "|<"},
            {"ge", "|>"},         {"ne", "|="},       {"to", "|}"},     {"circ", "|@"},
            {"backslash", "\\"},
        };
        // emplace does not overwrite an existing key, so a synonym is added only when its name is
        // not already in the table. "backslash" maps to a single backslash character of text.
        for (const auto& [name, text] : synonyms) t.emplace(std::string(name), std::string(text));
        return t;
    }();
    return table;
}

// Returns a pointer into the static map, or nullptr when the name is unknown.
const std::string* commandText(std::string_view name) {
    const auto& table = commandTable();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// These are the characters that LaTeX writes with a leading backslash. For example, "\\%" is read
// back as "%".
bool isEscapable(char c) {
    return c == '#' || c == '$' || c == '%' || c == '&' || c == '_' || c == '{' || c == '}';
}

// When problems is null, the message is discarded.
void report(std::vector<std::string>* problems, std::string text) {
    if (problems) problems->push_back(std::move(text));
}

std::size_t letterRunEnd(std::string_view text, std::size_t from) {
    while (from < text.size() && isLetter(text[from])) ++from;
    return from;
}

// Position of the brace closing the group opened at `open`, or npos.
std::size_t matchingBrace(std::string_view text, std::size_t open) {
    // Expects text[open] to be '{'. It counts nesting but does not skip escaped braces. For
    // example, "{+2{a}}" with open = 0 returns 6.
    int depth = 0;
    for (std::size_t k = open; k < text.size(); ++k) {
        if (text[k] == '{') {
            ++depth;
        } else if (text[k] == '}') {
            if (--depth == 0) return k;
        }
    }
    return std::string_view::npos;
}

// For every "{" the position of the brace that closes its group, npos when none does;
// one pass, so that texts full of unclosed braces stay linear.
std::vector<std::size_t> closingBraces(std::string_view text) {
    // Uses a stack of open positions, so each '{' is paired with the nearest unpaired '}' after
    // it. A '}' is ignored when the stack is empty. For "{a{b}", close[2] becomes 4 and close[0]
    // stays npos.
    std::vector<std::size_t> close(text.size(), std::string_view::npos);
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '{') {
            open.push_back(k);
        } else if (text[k] == '}' && !open.empty()) {
            close[open.back()] = k;
            open.pop_back();
        }
    }
    return close;
}

// Raised or lowered group content, already inside math mode.
std::string mathContent(std::string_view text) {
    // In "3|m{-b}", "|m" becomes "\\mu " and "{-b}" becomes "_{b}", which gives "3\\mu _{b}".
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '|') {
            if (i + 1 < text.size()) {
                if (const std::string_view cmd = barCommand(text[i + 1]); !cmd.empty()) {
                    out += cmd;
                    i += 2;
                    continue;
                }
            }
            out += '|';
            ++i;
        } else if (c == ' ') {
            // Math mode ignores blanks: a blank of the text is a text blank there.
            out += "\\text{ }";
            ++i;
        } else if (c == '\\') {
            out += "\\backslash ";
            ++i;
        } else if ((c == '{' && !(i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-'))) || c == '}') {
            // A brace of the text ({Ii}, an unmatched one): math mode would take it for a group.
            out += '\\';
            out += c;
            ++i;
        } else if (c == '{' && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            // A nested group with no closing brace runs to the end of the text.
            const std::size_t close = matchingBrace(text, i);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            out += text[i + 1] == '+' ? "^{" : "_{";
            out += mathContent(text.substr(i + 2, end - (i + 2)));
            out += '}';
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Content of the brace group opening at pos; pos moves past its closing brace.
std::string readGroup(std::string_view text, std::size_t& pos) {
    // Expects text[pos] to be '{'. A backslash skips the character after it, so "\\}" does not
    // close the group. For "{a{b}c}d" with pos = 0, it returns "a{b}c" and sets pos to 7.
    const std::size_t open = pos;
    int depth = 0;
    std::size_t k = open;
    while (k < text.size()) {
        const char c = text[k];
        if (c == '\\') {
            // This step may pass the end of the text after a trailing backslash. The loop
            // condition stops there, and the group is then treated as unclosed.
            k += 2;
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 1) {
                pos = k + 1;
                return std::string(text.substr(open + 1, k - open - 1));
            }
            --depth;
        }
        ++k;
    }
    pos = text.size();
    // For an unclosed group, everything after the opening brace is returned and pos moves to the
    // end.
    return open + 1 < text.size() ? std::string(text.substr(open + 1)) : std::string();
}

std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    return pos;
}

// Blanks are dropped. A known command becomes its ENSDF text, and an unknown one is kept and
// reported. "^" and "_" become "{+" and "{-" around their argument. For example, "\\alpha^{3}"
// becomes "|a{+3}".
std::string convertMath(std::string_view text, std::vector<std::string>* problems) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            ++i;
        } else if (c == '\\') {
            if (i + 1 < text.size() && isLetter(text[i + 1])) {
                const std::size_t end = letterRunEnd(text, i + 1);
                const std::string_view name = text.substr(i + 1, end - i - 1);
                std::size_t k = end;
                // If one of these font commands has no brace group after it, it produces no
                // output.
                if (name == "mathrm" || name == "textrm" || name == "mathit" || name == "text") {
                    k = skipBlanks(text, k);
                    if (k < text.size() && text[k] == '{') {
                        const std::string group = readGroup(text, k);
                        // A group of blanks alone is the text's blanks (math mode drops the others).
                        if (!group.empty() && group.find_first_not_of(' ') == std::string::npos)
                            out += group;
                        else
                            out += convertMath(group, problems);
                    }
                } else if (const std::string* ensdf = commandText(name)) {
                    out += *ensdf;
                } else {
                    out += '\\';
                    out += name;
                    report(problems, "unknown LaTeX command in math mode: \\" + std::string(name));
                }
                // Drops the blanks after a command name, which ends the name in LaTeX.
                i = skipBlanks(text, k);
            } else if (i + 1 < text.size()) {
                if (isEscapable(text[i + 1])) out += text[i + 1];
                // For a non-letter escape, an escapable character is kept without its backslash.
                // Anything else, such as "\\," for spacing, is dropped.
                i += 2;  // spacing commands and the like have no ENSDF form
            } else {
                out += '\\';
                report(problems, "unknown LaTeX command in math mode: \\");
                ++i;
            }
        } else if (c == '^' || c == '_') {
            // The argument is a brace group, a command name, or a single character. A "^" at the
            // very end produces "{+}".
            std::size_t k = skipBlanks(text, i + 1);
            std::string argument;
            if (k < text.size() && text[k] == '{') {
                argument = readGroup(text, k);
            } else if (k < text.size() && text[k] == '\\') {
                // The command keeps its backslash, so the recursive convertMath call can map it.
                // For example, "_\\beta" becomes "{-|b}".
                const std::size_t end = letterRunEnd(text, k + 1);
                argument = std::string(text.substr(k, end - k));
                k = end;
            } else if (k < text.size()) {
                argument = std::string(1, text[k]);
                ++k;
            }
            out += c == '^' ? "{+" : "{-";
            out += convertMath(argument, problems);
            out += '}';
            i = k;
        } else if (c == '{') {
            std::size_t k = i;
            // A bare group is unwrapped and its content converted in place.
            out += convertMath(readGroup(text, k), problems);
            i = k;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Gives the sequence length from the UTF-8 lead byte. Continuation bytes and invalid leads count
// as one byte.
std::size_t utf8Length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string ensdfToLatex(std::string_view text, std::vector<std::string>* problems) {
    std::string out;
    bool inMath = false;
    auto mathItem = [&](std::string_view s) {
        if (!inMath) {
            out += '$';
            inMath = true;
        }
        out += s;
    };
    auto textItem = [&](std::string_view s) {
        if (inMath) {
            out += '$';
            inMath = false;
        }
        out += s;
    };

    // Every brace partner is computed up front, in one pass, so the main loop does not rescan for
    // each group.
    const std::vector<std::size_t> closeOf = closingBraces(text);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A "|" as the last character falls through and is copied as plain text. "| " is kept
        // without a problem report.
        if (c == '|' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (const std::string_view cmd = barCommand(next); !cmd.empty()) {
                mathItem(cmd);
                i += 2;
                continue;
            }
            if (next != ' ') report(problems, std::string("unknown ENSDF special character |") + next);
            textItem("|");
            ++i;
            continue;
        }
        if (c == '{' && i + 1 < text.size()) {
            const std::size_t close = closeOf[i];
            const char kind = text[i + 1];
            // Only a closed group whose kind is '+', '-' or 'I' is converted. Any other brace is
            // copied character by character. For example, "10{+3}" gives "10$^{3}$".
            if (close != std::string_view::npos && (kind == '+' || kind == '-' || kind == 'I')) {
                const std::string_view content = text.substr(i + 2, close - (i + 2));
                if (kind == 'I') {
                    // The italic content is converted by a recursive call, which computes its own
                    // brace table.
                    textItem("\\textit{" + ensdfToLatex(content, problems) + "}");
                } else {
                    mathItem(kind == '+' ? "^{" : "_{");
                    mathItem(mathContent(content));
                    mathItem("}");
                }
                i = close + 1;
                continue;
            }
        }
        if (c == '\\') {
            // A backslash becomes two backslashes, which latexToEnsdf reads back as one.
            textItem("\\\\");
        } else if (c == '$') {
            // a bare "$" would open a math span on the way back and be lost
            textItem("\\$");
        } else {
            // Bytes of 128 and above are copied one at a time, so multibyte UTF-8 passes through
            // unchanged.
            textItem(std::string_view(&text[i], 1));
        }
        ++i;
    }
    // Closes a math span that is still open at the end of the text.
    if (inMath) out += '$';
    return out;
}

std::string latexToEnsdf(std::string_view text, std::vector<std::string>* problems) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '$') {
            std::size_t close = i + 1;
            while (close < text.size() && !(text[close] == '$' && text[close - 1] != '\\')) ++close;
            out += convertMath(text.substr(i + 1, close - i - 1), problems);
            i = close < text.size() ? close + 1 : text.size();
        } else if (c == '\\' && i + 1 < text.size() && isLetter(text[i + 1])) {
            const std::size_t end = letterRunEnd(text, i + 1);
            const std::string_view name = text.substr(i + 1, end - i - 1);
            std::size_t k = end;
            if (name == "textit" || name == "emph") {
                // "\\textit{x}" becomes "{Ix}". Without a following brace the command is dropped
                // silently, and so is \textbf.
                if (k < text.size() && text[k] == '{') out += "{I" + latexToEnsdf(readGroup(text, k), problems) + "}";
            } else if (name == "textbf" || name == "textrm" || name == "text") {
                if (k < text.size() && text[k] == '{') out += latexToEnsdf(readGroup(text, k), problems);
            } else if (const std::string* ensdf = commandText(name)) {
                out += *ensdf;
                // Consumes one blank after a symbol command, which is what ends the name in LaTeX.
                // For example, "\\alpha x" becomes "|ax".
                if (k < text.size() && text[k] == ' ') ++k;
            } else {
                out += '\\';
                out += name;
                report(problems, "unknown LaTeX command in text: \\" + std::string(name));
            }
            i = k;
        } else if (c == '\\') {
            if (i + 1 >= text.size()) {
                out += '\\';
                report(problems, "unknown LaTeX command in text: \\");
                ++i;
                continue;
            }
            const char next = text[i + 1];
            if (next == ' ' || next == '\\' || isEscapable(next)) {
                out += next;
            } else {
                out += '\\';
                out += next;
            }
            i += 2;
        } else if (static_cast<unsigned char>(c) >= 128) {
            // std::min keeps a sequence cut off at the end of the text from reading past it.
            const std::size_t length = std::min(utf8Length(static_cast<unsigned char>(c)), text.size() - i);
            const std::string_view bytes = text.substr(i, length);
            out += bytes;
            report(problems, "non-ASCII character kept as is: " + std::string(bytes));
            i += length;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace ensdf
