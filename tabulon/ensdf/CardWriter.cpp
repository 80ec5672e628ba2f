#include "ensdf/CardWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "json/Utf8.h"

namespace ensdf {

namespace {

constexpr std::string_view kContinuationSequence =
    "234567890ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The bytes of a hard cut of at most `width` bytes from pos that does not split a character of
// several bytes (a whole character when not even one fits).
std::size_t hardCut(std::string_view text, std::size_t pos, std::size_t width) {
    const std::size_t cut = utf8Boundary(text, pos + width) - pos;
    if (cut > 0 || width == 0) return cut;
    const std::size_t whole = utf8SequenceAt(text, pos);
    return whole > 0 ? whole : 1;
}

std::string textCard(std::string_view nucid, char col6, char col7, char col8, std::string_view text) {
    Card card(nucid, col6, col7, col8, ' ');
    card.put(10, 80, text);
    return card.text();
}

}  // namespace

std::string makeNucid(std::int32_t mass, std::string_view symbol) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3ld", static_cast<long>(mass));
    std::string element = toUpper(std::string(symbol.substr(0, std::min<std::size_t>(2, symbol.size()))));
    element.resize(2, ' ');
    return buf + element;
}

char continuationChar(std::uint64_t n) {
    if (n == 0) n = 1;  // the first continuation card is the smallest meaningful n
    return kContinuationSequence[(n - 1) % kContinuationSequence.size()];
}

Card::Card(std::string_view nucid, char col6, char col7, char col8, char col9) : columns_(kCardWidth, ' ') {
    columns_.replace(0, std::min<std::size_t>(5, nucid.size()), nucid.substr(0, 5));
    columns_[5] = col6;
    columns_[6] = col7;
    columns_[7] = col8;
    columns_[8] = col9;
}

bool Card::put(int first, int last, std::string_view value) {
    if (first < 1 || last < first || last > static_cast<int>(kCardWidth)) return false;
    const std::size_t span = static_cast<std::size_t>(last - first + 1);
    if (value.size() > span) return false;
    if (value.empty()) return true;
    std::size_t start = static_cast<std::size_t>(first - 1);
    // Keep a value apart from a field that already ends right before it.
    if (first > 10 && value.size() < span && columns_[start - 1] != ' ') ++start;
    columns_.replace(start, value.size(), value);
    return true;
}

std::string Card::text() const {
    const std::size_t end = columns_.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : columns_.substr(0, end + 1);
}

namespace {

// Which "{" of the text a later "}" closes (groups nest), found in one pass.
std::vector<bool> closedBraces(std::string_view text) {
    std::vector<bool> closed(text.size(), false);
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '{') {
            open.push_back(k);
        } else if (text[k] == '}' && !open.empty()) {
            closed[open.back()] = true;
            open.pop_back();
        }
    }
    return closed;
}

}  // namespace

std::vector<std::string> wrapText(std::string_view text, std::size_t firstWidth, std::size_t otherWidth) {
    std::vector<std::string> lines;
    if (text.empty()) {
        lines.emplace_back();
        return lines;
    }
    // A zero width on every line after the first would never use the text up.
    if (otherWidth == 0) otherWidth = 1;
    const std::vector<bool> closed =
        text.find('{') != std::string_view::npos ? closedBraces(text) : std::vector<bool>();
    std::size_t pos = 0;
    std::size_t width = firstWidth;
    while (pos < text.size()) {
        if (text.size() - pos <= width) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        int depth = 0;
        std::size_t candidate = std::string_view::npos;
        for (std::size_t k = pos; k <= pos + width; ++k) {
            const char c = text[k];
            if (c == '{') {
                // A brace no "}" closes ("Q(|b{++) value") opens no group: its blanks still break.
                if (closed[k]) ++depth;
            } else if (c == '}') {
                if (depth > 0) --depth;
            } else if (c == ' ' && depth == 0 && k != pos && text[k - 1] != '|' && text[k - 1] != ' ') {
                candidate = k;
            }
        }
        if (candidate != std::string_view::npos) {
            lines.emplace_back(text.substr(pos, candidate - pos));
            pos = candidate + 1;
        } else {
            const std::size_t cut = hardCut(text, pos, width);
            lines.emplace_back(text.substr(pos, cut));
            pos += cut;
        }
        width = otherWidth;
    }
    return lines;
}

namespace {

// A text that begins with a blank was read from an empty first card (a "cL" card alone, then a ruler
// of 71 dashes): when its first word fits beside the first card's head only if cut, but on a whole
// card, the first card stays empty again rather than cut the word.
bool emptyFirstCard(std::string_view text, std::size_t firstWidth) {
    if (text.size() < 2 || text[0] != ' ' || text[1] == ' ') return false;
    const std::size_t word = std::min(text.find(' ', 1), text.size()) - 1;
    return word + 1 > firstWidth && word <= kTextColumns;
}

std::vector<std::string> commentCardsAs(std::string_view nucid, char marker, char recordType,
                                        std::string_view labels, bool indent, std::string_view text) {
    std::string prefix;
    if (!labels.empty()) {
        prefix = std::string(labels) + "$";
    } else if (indent) {
        prefix = std::string(10, ' ');
    }
    // Ten blanks before a first word that would not fit beside them would cut the word: none then.
    const std::size_t firstWord = std::min(text.find(' '), text.size());
    if (labels.empty() && indent && firstWord > kTextColumns - prefix.size() && firstWord < kTextColumns)
        prefix.clear();
    std::vector<std::string> lines;
    if (prefix.size() > kTextColumns) {
        // Labels too long for one card: wrap them with the text rather than lose them.
        lines = wrapText(prefix + std::string(text), kTextColumns, kTextColumns);
        prefix.clear();
    } else if (emptyFirstCard(text, kTextColumns - prefix.size())) {
        lines = wrapText(text.substr(1), kTextColumns, kTextColumns);
        lines.insert(lines.begin(), std::string());
    } else {
        lines = wrapText(text, kTextColumns - prefix.size(), kTextColumns);
    }
    std::vector<std::string> cards;
    cards.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const char col6 = i == 0 ? ' ' : continuationChar(i);
        cards.push_back(textCard(nucid, col6, marker, recordType, i == 0 ? prefix + lines[i] : lines[i]));
    }
    return cards;
}

}  // namespace

std::vector<std::string> commentCards(std::string_view nucid, char marker, char recordType,
                                      std::string_view labels, bool indent, std::string_view text) {
    std::vector<std::string> cards = commentCardsAs(nucid, marker, recordType, labels, indent, text);
    if (labels.empty() && !cards.empty()) {
        // A text whose first words look like a field list ("EG ...", "MR$...", "-----") would come
        // back as fields and another text: an empty field list before it keeps it text.
        std::string fields, read;
        commentHead(cards.front(), fields, read);
        if (!fields.empty() || trim(text).rfind(trim(read), 0) != 0)
            cards = commentCardsAs(nucid, marker, recordType, "", false, "$" + std::string(text));
    }
    return cards;
}


std::vector<std::string> continuationCards(std::string_view nucid, char recordType, char contChar,
                                           const std::vector<std::string>& items) {
    std::vector<std::string> cards;
    std::string acc;
    auto emit = [&](std::string_view text) { cards.push_back(textCard(nucid, contChar, ' ', recordType, text)); };
    for (const std::string& item : items) {
        if (acc.empty()) {
            acc = item;
        } else if (acc.size() + item.size() + 1 > kTextColumns) {
            emit(acc);
            acc = item;
        } else {
            acc += '$';
            acc += item;
        }
        while (acc.size() > kTextColumns) {
            // Cut between characters: a character of several bytes is never split over two cards.
            const std::size_t cut = hardCut(acc, 0, kTextColumns);
            emit(std::string_view(acc).substr(0, cut));
            acc.erase(0, cut);
        }
    }
    if (!acc.empty()) emit(acc);
    return cards;
}

int decimalsNeeded(double x) {
    const double tolerance = std::max(std::fabs(x), 1.0) * 1e-9;
    std::string buf;
    for (int p = 0; p <= 12; ++p) {
        const int n = std::snprintf(nullptr, 0, "%.*f", p, x);
        if (n < 0) break;
        buf.assign(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(buf.data(), buf.size(), "%.*f", p, x);
        const double back = std::strtod(buf.c_str(), nullptr);
        if (std::fabs(back - x) <= tolerance) return p;
    }
    return 12;
}

}  // namespace ensdf
