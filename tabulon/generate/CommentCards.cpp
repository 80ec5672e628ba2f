// Comment cards: string comments of the document, of records and of
// quantities, field labels read from a comment's head, and shape comments.

#include <algorithm>
#include <map>

#include "ensdf/Text.h"
#include "generate/Converter.h"
#include "schema/Dialect.h"

namespace ensdf {

namespace {

const std::map<std::string, std::string, std::less<>>& labelTable() {
    static const std::map<std::string, std::string, std::less<>> table = [] {
        std::map<std::string, std::string, std::less<>> t{
            {"J$^{\\pi }$", "J"}, {"J$^{\\pi}$", "J"}, {"J$\\pi $", "J"}, {"T$_{1/2}$", "T"}};
        for (const char* name : {"E", "J", "T", "QP", "RI", "TI", "M", "MR", "CC", "IB", "IE", "IA",
                                 "HF", "LOGFT", "NR", "NT", "BR", "NB"})
            t.emplace(name, name);
        return t;
    }();
    return table;
}

std::vector<std::string> splitAt(const std::string& text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t p = text.find(separator, start);
        if (p == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, p - start));
        start = p + separator.size();
    }
}

// Labels the reader takes back as a field list: no blank, at most 40 characters.
constexpr std::size_t kMaxLabels = 40;

// A cursor over a name for the field-name patterns below (hand-written: the patterns are few and
// short; std::regex is slow and draws false warnings from g++ at -O1).
struct NameCursor {
    std::string_view text;
    std::size_t at = 0;
    bool eat(char c) {
        if (at >= text.size() || text[at] != c) return false;
        ++at;
        return true;
    }
    bool eatIn(char low, char high) {
        if (at >= text.size() || text[at] < low || text[at] > high) return false;
        ++at;
        return true;
    }
    void digits() {
        while (eatIn('0', '9')) {
        }
    }
    // [K-Q][0-9]*: an atomic shell with its subshell digits.
    bool shell() {
        if (!eatIn('K', 'Q')) return false;
        digits();
        return true;
    }
    bool plus() {  // an optional "+"
        eat('+');
        return true;
    }
    bool done() const { return at == text.size(); }
};

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isGammaField(std::string_view name) {
    const auto whole = [name](auto pattern) {
        NameCursor c{name};
        return pattern(c) && c.done();
    };
    return isOneOf(name, {"ECC", "IPC", "COIN", "RI", "TI", "CC", "MR", "%IG", "I"}) ||
           whole([](NameCursor& c) { return c.eat('E') && c.shell() && c.eat('C') && c.plus(); }) ||  // EKC
           whole([](NameCursor& c) { return c.eat('C') && c.eat('E') && c.shell() && c.plus(); }) ||  // CEK
           whole([](NameCursor& c) {                                                                  // K/T, L1/K
               return c.shell() && c.plus() && c.eat('/') && (c.eat('T') || (c.shell() && c.plus()));
           }) ||
           whole([](NameCursor& c) { return c.shell() && (c.eat('C'), true) && c.plus(); }) ||  // K, L1C+
           whole([](NameCursor& c) {                                                            // BE2W, EM1
               return (c.eat('B') || c.eat('E')) && (c.eat('E') || c.eat('M')) && c.eatIn('0', '9') &&
                      (c.eat('W'), true);
           });
}

bool isLevelField(std::string_view name) {
    if (isOneOf(name, {"ISPIN", "CONF", "G", "S", "L", "MS", "XREF", "BAND"})) return true;
    if (name.size() == 5 && name.substr(0, 3) == "MOM" && (name[3] == 'E' || name[3] == 'M') && isDigit(name[4]))
        return true;
    // %IT, %B-, %EC+%B+, ...
    return name.size() > 1 && name[0] == '%' && std::all_of(name.begin() + 1, name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || isDigit(c) || c == '+' || c == '-';
           });
}

bool isBetaField(std::string_view name) {
    NameCursor c{name};
    return isOneOf(name, {"EAV", "IB", "IE", "LOGFT", "UN"}) || (c.eat('C') && c.shell() && c.plus() && c.done());
}

// True when name is the name of an ENSDF field of such a record that the schema has no quantity
// for: creation folds a comment's field list that names one into the text as a label, and the
// rendering gives it back as the field list. A word of a text
// that only looks like a label ("ICE: CEK=44 8") is no such name and stays in the text.
bool isFieldOfRecord(char recordType, std::string_view name) {
    if (name.empty() || name.size() > 10) return false;
    switch (recordType) {
        case 'G': return isGammaField(name);
        case 'L': return isLevelField(name);
        case 'B':
        case 'E': return isBetaField(name);
        case 'A': return isOneOf(name, {"IA", "HF", "A"});
        case 'P': return isOneOf(name, {"QP", "JPI", "Q", "ION"});
        case 'N': return isOneOf(name, {"NR", "NT", "BR", "NB", "NP"});
        // A general comment's field list may name a field of a record. (Not a reference key: a
        // text that begins "2009Ki04: measurement of ..." is no field list.)
        case ' ': return isOneOf(name, {"IP", "DICT", "L"});
        default: return false;
    }
}

std::string trimmedName(const std::string& name) {
    const std::size_t b = name.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
}

}  // namespace

char commentType(std::string& text) {
    if (text.rfind("Document:", 0) == 0) {
        text.erase(0, 9);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        return 'd';
    }
    return 'c';
}

bool Converter::parseLabels(const std::string& text, char recordType, std::string& labels,
                            std::string& rest) const {
    // A label is longer than the field list it stands for ("J$^{\pi }$" for J, ", " between names):
    // the field list is held to the reader's 40 characters when it is written.
    std::size_t p = text.find(": ");
    if (p == std::string::npos || p > 2 * kMaxLabels) return false;
    std::string accepted;
    // Creation joins the names of a record comment's label with ", " and keeps a general comment's
    // field list as written, without blanks.
    for (const std::string& piece : splitAt(text.substr(0, p), recordType == ' ' ? "," : ", ")) {
        const std::string trimmed = trimmedName(piece);
        auto found = labelTable().find(trimmed);
        const std::string name = found != labelTable().end() ? trimmed : piece;
        std::string field;
        if (found != labelTable().end()) {
            field = found->second;
        } else {
            const auto known = [this, recordType](const std::string& n) {
                FieldLoc loc;
                // No field name has a blank: "%IT from 2002Re30. Others: of 22.2 %" is text, not
                // a decay mode.
                if (n.find(' ') != std::string::npos) return false;
                return isFieldOfRecord(recordType, n) ||
                       (recordType != ' ' && !n.empty() &&
                        quantityLocation(dialect->id, std::string(1, recordType), n, decayMode, loc));
            };
            // DE, DRI, DNR: the uncertainty of a field, named as the field with a D before it.
            const bool uncertainty = recordType != ' ' && name.size() > 1 && name[0] == 'D' &&
                                     (labelTable().count(name.substr(1)) != 0 || known(name.substr(1)));
            if (!uncertainty && !known(name)) return false;
            field = name;
        }
        if (!accepted.empty()) accepted += ",";
        accepted += field;
    }
    labels = accepted;
    rest = text.substr(p + 2);
    return true;
}

std::vector<std::string> Converter::commentCardsFor(std::string_view nucidText, char recordType,
                                                    std::string labels, bool indent,
                                                    std::string text, bool parse) {
    char marker = commentType(text);
    std::string newLabels, rest;
    if (labels.empty()) {
        if (parse && parseLabels(text, recordType, newLabels, rest)) {
            labels = newLabels;
            text = rest;
        }
    } else if (labels.find(',') == std::string::npos && labels != kShapeFlag) {
        if (parseLabels(text, recordType, newLabels, rest) &&
            newLabels.find(',') != std::string::npos &&
            ("," + newLabels + ",").find("," + labels + ",") != std::string::npos) {
            labels = newLabels;
            text = rest;
        }
    }
    if (labels.size() > kMaxLabels && labels != kShapeFlag) {
        // The reader would not take such a head as labels: keep them in the text.
        warn("comment labels longer than 40 characters, written into the text: " + labels);
        text = labels + ": " + text;
        labels.clear();
    }
    std::string converted = toEnsdfText(text);
    if (labels == kShapeFlag) return shapeCommentCards(nucidText, marker, recordType, converted);
    return commentCards(nucidText, marker, recordType, labels, indent, converted);
}

void Converter::writeOneComment(std::string_view nucidText, char recordType, std::string labels,
                                bool indent, std::string text, bool parse, CardList* cards,
                                const CardOrigin& origin) {
    std::vector<std::string> lines =
        commentCardsFor(nucidText, recordType, std::move(labels), indent, std::move(text), parse);
    (cards != nullptr ? *cards : out).append(lines, origin);
}

void Converter::writeComments(std::string_view nucidText, char recordType, std::string_view labels,
                              const Json* comments, bool parse, CardList* cards) {
    if (comments == nullptr) return;
    if (!comments->isArray()) {
        warn(std::string("unexpected comment ") + (comments->isObject() ? "object" : "value"));
        return;
    }
    for (const Json& c : comments->items()) {
        if (!c.isString()) {
            warn(std::string("unexpected comment ") + (c.isObject() ? "object" : "value"));
            continue;
        }
        writeOneComment(nucidText, recordType, std::string(labels), true, c.str(), parse, cards,
                        CardOrigin{CardOrigin::Comment, &c, nullptr});
    }
}

void Converter::quantityComments(std::string_view nucidText, char recordType, std::string_view label,
                                 const Json* q, CardList& cards) {
    if (q != nullptr && q->isObject())
        writeComments(nucidText, recordType, label, q->find("comments"), false, &cards);
}

std::vector<std::string> shapeCommentCards(std::string_view nucid, char marker, char recordType,
                                           std::string_view text) {
    const std::string prefix = "$" + std::string(kShapeFlag) + " ";
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t width = kTextColumns - prefix.size();
    while (text.size() - start > width) {
        int depth = 0;
        std::size_t blank = 0, bar = 0, plus = 0;
        std::size_t end = start + width;
        for (std::size_t i = start; i <= end && i < text.size(); ++i) {
            char c = text[i];
            if (c == '{') ++depth;
            else if (c == '}' && depth > 0) --depth;
            if (i == start || depth != 0) continue;
            char previous = text[i - 1];
            if (c == ' ' && previous != '|' && previous != ' ') blank = i;
            else if (c == '|' && i + 1 < text.size() && text[i + 1] == '*') bar = i;
            else if (c == '+' && previous != '{') plus = i;
        }
        if (blank != 0) {
            lines.emplace_back(text.substr(start, blank - start));
            start = blank + 1;
        } else if (bar != 0 || plus != 0) {
            std::size_t cut = bar != 0 ? bar : plus;
            lines.emplace_back(text.substr(start, cut - start));
            start = cut;
        } else {
            lines.emplace_back(text.substr(start, width));
            start += width;
        }
        width = kTextColumns;
    }
    lines.emplace_back(text.substr(start));
    std::vector<std::string> cards;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Card card(nucid, i == 0 ? ' ' : continuationChar(i), marker, recordType, ' ');
        card.put(10, 80, i == 0 ? prefix + lines[i] : lines[i]);
        cards.push_back(card.text());
    }
    return cards;
}

}  // namespace ensdf
