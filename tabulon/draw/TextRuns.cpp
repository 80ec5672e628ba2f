// ENSDF and LaTeX text markup as runs of SVG text.

#include "draw/TextRuns.h"

#include <array>
#include <cstdio>

#include "markup/Markup.h"

namespace ensdf::draw {

namespace {

// The character after "|" in ENSDF markup and the symbol it stands for (the bar table of the
// markup module, as printed characters).
struct Symbol {
    char c;
    std::string_view utf8;
};
constexpr std::array<Symbol, 47> kSymbols{{
    {'a', "α"}, {'b', "β"}, {'g', "γ"}, {'d', "δ"}, {'e', "ε"}, {'z', "ζ"}, {'h', "η"}, {'q', "θ"},
    {'i', "ι"}, {'k', "κ"}, {'l', "λ"}, {'m', "μ"}, {'n', "ν"}, {'x', "ξ"}, {'p', "π"}, {'r', "ρ"},
    {'s', "σ"}, {'t', "τ"}, {'u', "υ"}, {'f', "φ"}, {'c', "χ"}, {'y', "ψ"}, {'w', "ω"}, {'G', "Γ"},
    {'D', "Δ"}, {'Q', "Θ"}, {'L', "Λ"}, {'X', "Ξ"}, {'P', "Π"}, {'S', "Σ"}, {'U', "Υ"}, {'F', "Φ"},
    {'Y', "Ψ"}, {'W', "Ω"}, {'*', "×"}, {'+', "±"}, {'-', "∓"}, {'<', "≤"}, {'>', "≥"}, {'?', "≈"},
    {'=', "≠"}, {'~', "∼"}, {'%', "∝"}, {'@', "∞"}, {'}', "→"}, {'{', "←"}, {'.', "·"},
}};

std::string_view symbolOf(char c) {
    for (const Symbol& s : kSymbols)
        if (s.c == c) return s.utf8;
    return {};
}

// Appends text to the last run when it is set the same way, else starts a run.
void put(RichText& out, std::string_view text, Shift shift, bool italic) {
    if (text.empty()) return;
    if (!out.empty() && out.back().shift == shift && out.back().italic == italic) {
        out.back().text += text;
        return;
    }
    out.push_back(TextRun{std::string(text), shift, italic});
}

// The position of the "}" closing the group that opens at `open`, or npos.
std::size_t groupEnd(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        else if (text[i] == '}' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

void scan(std::string_view text, Shift shift, bool italic, RichText& out) {
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '|' && i + 1 < text.size()) {
            if (const std::string_view symbol = symbolOf(text[i + 1]); !symbol.empty()) {
                put(out, symbol, shift, italic);
                i += 2;
                continue;
            }
        }
        if (c == '{' && i + 1 < text.size()) {
            const char kind = text[i + 1];
            const std::size_t end = groupEnd(text, i);
            if (end != std::string_view::npos && (kind == '+' || kind == '-' || kind == 'I')) {
                const std::string_view content = text.substr(i + 2, end - i - 2);
                // A group inside a raised or lowered one stays at that height: one level is drawn.
                const Shift inner = kind == '+' ? (shift == Shift::None ? Shift::Super : shift)
                                    : kind == '-' ? (shift == Shift::None ? Shift::Sub : shift)
                                                  : shift;
                scan(content, inner, italic || kind == 'I', out);
                i = end + 1;
                continue;
            }
        }
        put(out, text.substr(i, 1), shift, italic);
        ++i;
    }
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// True when text[at..at+n) is one well-formed UTF-8 sequence of n bytes.
bool wellFormed(std::string_view text, std::size_t at, std::size_t n) {
    if (n == 0 || at + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return false;
    return true;
}

std::string number(double x) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", x);
    std::string s = buffer;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Sizes relative to the font size: raised and lowered runs, and where they sit.
constexpr double kSmall = 0.7;
constexpr double kRaise = 0.35;
constexpr double kLower = 0.25;

}  // namespace

RichText ensdfRuns(std::string_view text) {
    RichText out;
    scan(text, Shift::None, false, out);
    return out;
}

RichText latexRuns(std::string_view text) { return ensdfRuns(latexToEnsdf(text)); }

std::string plainText(const RichText& text) {
    std::string s;
    for (const TextRun& run : text) s += run.text;
    return s;
}

TextExtent measure(const RichText& text, double fontSize) {
    // The advance of the monospaced fonts named in the drawing is 0.6 em; a character the font
    // lacks may come from a wider one.
    constexpr double kAscii = 0.62, kOther = 0.8;
    TextExtent e;
    e.ascent = 0.95 * fontSize;
    e.descent = 0.3 * fontSize;
    for (const TextRun& run : text) {
        const double scale = run.shift == Shift::None ? 1.0 : kSmall;
        for (std::size_t i = 0; i < run.text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(run.text[i]);
            if ((byte & 0xC0) == 0x80) continue;  // continuation byte
            e.width += (byte < 0x80 ? kAscii : kOther) * scale * fontSize;
        }
        if (run.shift == Shift::Super) e.ascent = std::max(e.ascent, (kRaise + kSmall * 0.95 + 0.05) * fontSize);
        if (run.shift == Shift::Sub) e.descent = std::max(e.descent, (kLower + kSmall * 0.3 + 0.05) * fontSize);
    }
    return e;
}

std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t n = sequenceLength(c);
            if (wellFormed(text, i, n)) {
                out.append(text.substr(i, n));
                i += n;
            } else {
                out += "\xEF\xBF\xBD";  // U+FFFD for a broken sequence
                ++i;
            }
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control characters other than tab, line feed and carriage return are not XML.
                out += (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F ? '?' : static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

void appendRuns(std::string& out, const RichText& text, double fontSize) {
    for (const TextRun& run : text) {
        if (run.shift == Shift::None && !run.italic) {
            out += xmlEscape(run.text);
            continue;
        }
        out += "<tspan";
        if (run.shift != Shift::None) {
            out += " font-size=\"" + number(kSmall * fontSize) + "\" baseline-shift=\"";
            out += run.shift == Shift::Super ? number(kRaise * fontSize) : "-" + number(kLower * fontSize);
            out += '"';
        }
        if (run.italic) out += " font-style=\"italic\"";
        out += '>';
        out += xmlEscape(run.text);
        out += "</tspan>";
    }
}

}  // namespace ensdf::draw
