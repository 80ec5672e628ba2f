#include "ensdf/CardReader.h"

#include <algorithm>
#include <optional>

#include "ensdf/CardStream.h"
#include "ensdf/Continuation.h"
#include "ensdf/Text.h"
#include "json/Utf8.h"

namespace ensdf {

namespace {

// Columns 10-80, the card's text: at most 71 characters, so that a text read from a card fits a
// card again when characters of several bytes stand in columns 1-9 (columns are read as bytes).
std::string_view textColumns(std::string_view padded) {
    const std::string_view rest = padded.substr(9);
    return rest.substr(0, utf8PrefixBytes(rest, kTextColumns));
}

bool isFieldHeadChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '(' || c == ')' || c == '+' ||
           c == ',' || c == '%' || c == '-';
}

// A continuation item that does not replace the record's field of its name: a second value of a
// field the record gives already, or a gamma's M= holding a number (an M-shell value, never the
// multipolarity). Only the records of the tables keep such items aside.
bool givenAgain(const EnsdfRecord& rec, const std::string& name, const EnsdfItem& item) {
    const std::string& t = rec.type;
    if (t != "L" && t != "G" && t != "B" && t != "E" && t != "A") return false;
    if (t == "G" && name == "M" && !item.value.empty() &&
        ((item.value[0] >= '0' && item.value[0] <= '9') || item.value[0] == '.'))
        return true;
    const EnsdfItem* held = rec.item(name);
    return held != nullptr && !(*held == item);
}

// What stands between the text of a history record and the text of its next card: a card that
// begins a new item (three or four capitals and "=") after an item left open begins it after a
// "$", a word that ends one card and a word that begins the next are two words, as an evaluator
// reads them.
std::string_view historyJoint(std::string_view text, std::string_view more) {
    if (text.empty() || more.empty() || text.back() == '$' || text.back() == ' ' || more.front() == ' ' ||
        more.front() == '$')
        return {};
    std::size_t capitals = 0;
    while (capitals < more.size() && capitals < 5 && more[capitals] >= 'A' && more[capitals] <= 'Z') ++capitals;
    if ((capitals == 3 || capitals == 4) && capitals < more.size() && more[capitals] == '=') return "$";
    return " ";
}

// Column n (1-based) of a card padded to 80 columns.
char col(const std::string& card, int n) { return card[static_cast<std::size_t>(n - 1)]; }

// The field list and text the reader takes from the first card of a comment: a head without
// blanks before the first "$", else columns 10-19 of field-name characters before a blank column 19.
void splitCommentHead(const std::string& padded, const std::string& cardText, std::string& fields,
                             std::string& text) {
    const std::size_t dollar = cardText.find('$');
    if (dollar != std::string::npos) {
        std::string head = trim(std::string_view(cardText).substr(0, dollar));
        if (head.find(' ') == std::string::npos && head.size() <= 40) {
            fields = std::move(head);
            const std::size_t start = cardText.find_first_not_of(' ', dollar + 1);
            text = start == std::string::npos ? std::string() : cardText.substr(start);
            return;
        }
    }
    bool headed = false;
    if (col(padded, 8) != ' ' && cardText.size() > 10 && col(padded, 19) == ' ') {
        const std::string head = cols(padded, 10, 19);
        headed = true;
        for (char ch : head) {
            if (!isFieldHeadChar(ch)) {
                headed = false;
                break;
            }
        }
        if (headed) {
            fields = head;
            // cardText starts at column 10; column 20 is its 11th character.
            const std::size_t start = cardText.find_first_not_of(' ', 10);
            text = start == std::string::npos ? std::string() : cardText.substr(start);
        }
    }
    if (!headed) {
        fields.clear();
        text = cardText;
    }
}

// True when the text holds only blanks, tabs, CR or LF (trim would leave nothing), without a copy.
bool isBlankText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// trim without a copy.
std::string_view trimmedView(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin])) ++begin;
    while (end > begin && space(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// cols of a card padded to 80 columns, without a copy.
std::string_view colsView(const std::string& padded, int first, int last) {
    return trimmedView(std::string_view(padded).substr(static_cast<std::size_t>(first - 1),
                                                        static_cast<std::size_t>(last - first + 1)));
}

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool hasControlCharacter(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

// A card with a tab or another control character (a NUL): columns are what a card is read by, so
// a tab is expanded to the next multiple of 8 columns as an editor shows it, and any other
// control character becomes a blank instead of being taken as data; each with a warning naming
// the card. Gives the card, held in `out`.
std::string_view expandControlCharacters(std::string_view line, std::string& out, std::vector<Warning>& warnings) {
    out.clear();
    bool tab = false;
    bool other = false;
    std::size_t column = 0;  // characters so far: the bytes that start one
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            tab = true;
            do {
                out += ' ';
                ++column;
            } while (column % 8 != 0);
        } else if (byte < 0x20 || byte == 0x7F) {
            other = true;
            out += ' ';
            ++column;
        } else {
            out += c;
            if ((byte & 0xC0) != 0x80) ++column;
        }
    }
    const std::string card = rtrim(std::string_view(out).substr(0, utf8PrefixBytes(out, kCardWidth)));
    if (tab) warnings.push_back({WarningKind::TabsExpanded,
                                 "tabs expanded to the next multiple of 8 columns: " + card});
    if (other) warnings.push_back({WarningKind::ControlCharacters, "control characters read as blanks: " + card});
    return out;
}

// A line that continues a record (not a comment): column 6 not blank, column 7 no comment letter.
bool isRecordContinuation(std::string_view line) {
    return line.size() > 5 && line[5] != ' ' && !(line.size() > 6 && isCommentLetter(line[6]));
}

// Where the current comment lives, so that continuation cards can extend it.
struct CommentRef {
    std::optional<std::size_t> record;  // none: the data set's own comments
    std::size_t index = 0;
};

class DatasetReader {
public:
    explicit DatasetReader(EnsdfDataset& ds) : ds_(ds) {}

    // extraItems: at most how many items the continuation cards after this card add to it.
    // multiByte: the card holds characters of several bytes, which fixed columns may cut apart.
    void card(const std::string& padded, std::size_t index, std::size_t extraItems, bool multiByte) {
        const bool comment = isCommentLetter(col(padded, 7));
        const bool continuation = col(padded, 6) != ' ';
        if (comment) {
            if (!continuation) {
                startComment(padded, index);
            } else if (current_) {
                continueComment(padded);
            } else {
                ds_.warnings.push_back({WarningKind::CommentContinuationAlone,
                                        "comment continuation without comment: " + rtrim(padded)});
                startComment(padded, index);
            }
        } else if (continuation) {
            continueRecord(padded);
            current_.reset();
        } else {
            startRecord(padded, index, extraItems);
            current_.reset();
        }
        if (multiByte) repairCutCharacters();
    }

private:
    // Columns are counted in bytes within a card: a character of several bytes that a field's
    // columns cut apart leaves pieces that are not UTF-8, which become U+FFFD.
    void repairCutCharacters() {
        if (current_) {
            EnsdfComment& c = commentAt(*current_);
            makeValidUtf8(c.fields);
            makeValidUtf8(c.text);
            if (!c.lines.empty()) makeValidUtf8(c.lines.back());
        }
        if (ds_.records.empty()) return;
        EnsdfRecord& rec = ds_.records.back();
        for (auto& [name, item] : rec.items) {
            makeValidUtf8(item.value);
            makeValidUtf8(item.uncertainty);
            makeValidUtf8(item.nsrKeys);
        }
        makeValidUtf8(rec.flags);
    }

    EnsdfComment& commentAt(const CommentRef& ref) {
        return ref.record ? ds_.records[*ref.record].comments[ref.index] : ds_.comments[ref.index];
    }

    static void splitCommentText(const std::string& padded, EnsdfComment& c, const std::string& cardText) {
        splitCommentHead(padded, cardText, c.fields, c.text);
    }

    void startComment(const std::string& padded, std::size_t index) {
        EnsdfComment c;
        c.kind = col(padded, 7);
        c.recordType = col(padded, 8);
        c.column9 = col(padded, 9);
        c.cardIndex = index;
        std::string cardText = rtrim(textColumns(padded));
        splitCommentText(padded, c, cardText);
        if (isShapeFlag(c.fields)) {
            c.fields = "Exp.shape";
        } else if (c.fields.empty()) {
            if (const std::size_t n = shapeFlagAt(c.text); n > 0) {
                std::string rest = trim(std::string_view(c.text).substr(n));
                if (!rest.empty() && rest.front() == '$') {
                    const std::size_t start = rest.find_first_not_of(' ', 1);
                    rest = start == std::string::npos ? std::string() : rest.substr(start);
                }
                c.text = std::move(rest);
                c.fields = "Exp.shape";
            }
        }
        c.lines.push_back(std::move(cardText));

        CommentRef ref;
        const char about = c.recordType;
        if (!ds_.records.empty() && about != ' ') {
            const std::size_t last = ds_.records.size() - 1;
            const std::string& lastType = ds_.records[last].type;
            if (lastType.size() == 1 && lastType[0] == about) {
                ref.record = last;
            } else if (about == 'N' && lastType == "PN") {
                ref.record = lastNormalization_;  // stays none when there is no N record
            }
        }
        auto& target = ref.record ? ds_.records[*ref.record].comments : ds_.comments;
        ref.index = target.size();
        target.push_back(std::move(c));
        current_ = ref;
    }

    void continueComment(const std::string& padded) {
        EnsdfComment& c = commentAt(*current_);
        std::string cardText = rtrim(textColumns(padded));
        c.text += ' ';
        c.text += cardText;
        c.lines.push_back(std::move(cardText));
    }

    // Calls f with each trimmed '$'-separated piece of a continuation card's body, empty ones too;
    // f returns false to stop.
    template <typename F>
    static void forEachPiece(std::string_view body, F&& f) {
        for (std::size_t start = 0; start <= body.size();) {
            std::size_t end = body.find('$', start);
            if (end == std::string_view::npos) end = body.size();
            const std::string_view piece = trimmedView(body.substr(start, end - start));
            start = end + 1;
            if (!f(piece)) return;
        }
    }

    // A continuation card of a PN record that is not a list of the record's own fields.
    static bool isCaptionCard(std::string_view body) {
        const auto layout = recordLayout("PN");
        std::string name;
        EnsdfItem item;
        bool caption = false;
        forEachPiece(body, [&](std::string_view piece) {
            if (piece.empty()) return true;
            caption = !parseContinuationItem(piece, name, item) ||
                      std::none_of(layout.begin(), layout.end(), [&](const FieldColumns& f) { return f.name == name; });
            return !caption;
        });
        return caption;
    }

    void continueRecord(const std::string& padded) {
        if (ds_.records.empty()) {
            ds_.warnings.push_back({WarningKind::ContinuationAlone,
                                    "continuation card before any record: " + rtrim(padded)});
            return;
        }
        EnsdfRecord& rec = ds_.records.back();
        const std::string_view body = textColumns(padded);
        if (rec.type == "H") {
            const std::string more = rtrim(body);
            if (EnsdfItem* text = rec.item("TEXT")) {
                text->value += historyJoint(text->value, more);
                text->value += more;
            } else {
                rec.setItem("TEXT", EnsdfItem{more, {}, {}});
            }
            return;
        }
        if (rec.type == "PN" && isCaptionCard(body)) {
            // A caption of the normalisation ("TI per 100 parent decays"), held as the card gave it.
            appendText(rec, kCaptionText, '\n', rtrim(body));
            return;
        }
        if (rec.type == "ID") {
            continueName(rec, body);
            return;
        }
        std::string name;
        EnsdfItem item;
        const bool row = rec.type == "L" || rec.type == "G" || rec.type == "B" || rec.type == "E" || rec.type == "A";
        forEachPiece(body, [&](std::string_view piece) {
            if (const std::size_t n = shapeFlagAt(piece); n > 0) piece = trimmedView(piece.substr(n));
            if (piece.empty()) return true;
            if (!parseContinuationItem(piece, name, item)) {
                ds_.warnings.push_back({WarningKind::ContinuationItem,
                                        "continuation item not understood: '" + std::string(piece) + "'"});
                // Kept as written, so that nothing the card says is lost.
                if (row) appendText(rec, kUnreadText, '$', piece);
            } else if (name == "FLAG") {
                rec.flags += item.value;
            } else if (givenAgain(rec, name, item)) {
                rec.repeated.emplace_back(name, item);
            } else {
                rec.setItem(name, item);
            }
            return true;
        });
    }

    // Adds a text to the record's item of that name, after a separator when it holds one already.
    static void appendText(EnsdfRecord& rec, std::string_view name, char separator, std::string_view text) {
        if (EnsdfItem* held = rec.item(name)) {
            held->value += separator;
            held->value += text;
        } else {
            rec.setItem(name, EnsdfItem{std::string(text), {}, {}});
        }
    }

    // A card that continues the identification record carries the rest of the data set name: the
    // name is the texts of its cards joined, and the continuation's own text is kept to write the
    // cards again as given.
    static void continueName(EnsdfRecord& rec, std::string_view body) {
        const std::string_view more = trimmedView(body);
        if (more.empty()) return;
        if (EnsdfItem* name = rec.item("DSID")) name->value += more;
        else rec.setItem("DSID", EnsdfItem{std::string(more), {}, {}});
        appendText(rec, kNameContinuation, '\n', more);
    }

    void startRecord(const std::string& padded, std::size_t index, std::size_t extraItems) {
        EnsdfRecord rec;
        rec.nucid.assign(padded, 0, 5);
        rec.column9 = col(padded, 9);
        rec.cardIndex = index;
        rec.card = rtrim(padded);
        const char c7 = col(padded, 7);
        const char c8 = col(padded, 8);
        if (ds_.records.empty() && c7 == ' ' && c8 == ' ') {
            rec.type = "ID";
        } else if (c7 == 'P' && c8 == 'N') {
            rec.type = "PN";
        } else if (c7 == ' ' && c8 != ' ') {
            rec.type = std::string(1, c8);
        } else {
            rec.type = std::string{c7, c8};
            ds_.warnings.push_back({WarningKind::RecordTypeUnknown, "record type not recognised: " + rec.card});
        }

        if (rec.type == "H") {
            rec.items.emplace_back("TEXT", EnsdfItem{rtrim(textColumns(padded)), {}, {}});
        } else {
            const auto layout = recordLayout(rec.type);
            // Items are large and records many: reserve what this record will hold (its non-blank
            // fields, column 80, the pieces of its continuation cards), no more and without regrowth.
            // The fields' texts, seen once: views into the card (layouts have at most seven fields).
            std::vector<std::pair<std::string_view, std::string_view>>& texts = fieldTexts_;
            texts.clear();
            std::size_t count = 1 + extraItems;
            for (const FieldColumns& f : layout) {
                const std::string_view value = colsView(padded, f.first, f.last);
                const std::string_view uncertainty = f.uncFirst > 0 ? colsView(padded, f.uncFirst, f.uncLast) : std::string_view();
                texts.emplace_back(value, uncertainty);
                if (!value.empty() || !uncertainty.empty()) ++count;
            }
            rec.items.reserve(count);
            for (std::size_t i = 0; i < layout.size(); ++i) {
                const auto& [value, uncertainty] = texts[i];
                if (value.empty() && uncertainty.empty()) continue;
                auto& [name, item] = rec.items.emplace_back();
                name = layout[i].name;
                item.value = value;
                item.uncertainty = uncertainty;
            }
            const std::string& t = rec.type;
            if (t == "L" || t == "B" || t == "E" || t == "A" || t == "G") {
                if (col(padded, 77) != ' ') rec.flags += col(padded, 77);
                if (col(padded, 80) != ' ') rec.setItem("Q", EnsdfItem{std::string(1, col(padded, 80)), {}, {}});
            }
            if (layout.empty() && rec.type != "ID") {
                ds_.warnings.push_back({WarningKind::RecordTypeNotHandled,
                                        "record type '" + rec.type + "' is not handled"});
            }
        }
        if (rec.type == "N") lastNormalization_ = ds_.records.size();
        ds_.records.push_back(std::move(rec));
    }

    EnsdfDataset& ds_;
    std::vector<std::pair<std::string_view, std::string_view>> fieldTexts_;  // reused per record
    std::optional<CommentRef> current_;
    std::optional<std::size_t> lastNormalization_;
};

}  // namespace

void commentHead(std::string_view card, std::string& fields, std::string& text) {
    std::string padded(card);
    if (padded.size() < 80) padded.resize(80, ' ');
    splitCommentHead(padded, rtrim(textColumns(padded)), fields, text);
}

std::string cardAsRead(std::string_view line) {
    std::string repaired;
    if (!isAscii(line) && !isValidUtf8(line)) line = repaired = toValidUtf8(line);
    std::string controlled;
    std::vector<Warning> ignored;  // the reader warns of them once, when it reads the card
    if (hasControlCharacter(line)) line = expandControlCharacters(line, controlled, ignored);
    return rtrim(line.substr(0, utf8PrefixBytes(line, kCardWidth)));
}

std::string_view cardView(std::string_view line, std::string& buffer) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (!isAscii(line) || hasControlCharacter(line)) return buffer = cardAsRead(line);
    line = line.substr(0, kCardWidth);
    const std::size_t end = line.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

EnsdfDataset parseEnsdf(const std::vector<std::string>& lines) {
    EnsdfDataset ds;
    {
        // One allocation for the records: count the record cards of the data set first.
        std::size_t records = 0;
        bool seen = false;
        for (const std::string& line : lines) {
            if (isBlankText(line)) {
                if (seen) break;
                continue;
            }
            seen = true;
            if (!(line.size() > 5 && line[5] != ' ') && !(line.size() > 6 && isCommentLetter(line[6]))) ++records;
        }
        ds.records.reserve(records);
    }
    DatasetReader reader(ds);
    bool started = false;
    std::string padded;
    std::string repaired;
    std::string controlled;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line ends left on by a caller that split the text itself are not card columns.
        std::string_view line = lines[i];
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (isBlankText(line)) {
            if (!started) continue;
            // A blank line ends the data set; anything after it belongs to another one.
            for (std::size_t k = i + 1; k < lines.size(); ++k) {
                if (!isBlankText(lines[k])) {
                    ds.warnings.push_back({WarningKind::SeveralDatasets,
                                           "the file contains several data sets: only the first one is read"});
                    break;
                }
            }
            break;
        }
        started = true;
        // Both repairs come before a warning quotes the card: a report is valid UTF-8 text.
        const bool notUtf8 = !isAscii(line) && !isValidUtf8(line);
        if (notUtf8) {
            repaired = toValidUtf8(line);
            line = repaired;
        }
        if (hasControlCharacter(line)) {
            line = expandControlCharacters(line, controlled, ds.warnings);
        }
        if (notUtf8) {
            ds.warnings.push_back({WarningKind::NotUtf8, "bytes that are not UTF-8 replaced by U+FFFD: " +
                                  rtrim(line.substr(0, utf8PrefixBytes(line, kCardWidth)))});
        }
        // Columns count characters: a card with characters of several bytes is wider in bytes.
        const bool ascii = isAscii(line);
        const std::size_t width = ascii ? line.size() : utf8Length(line);
        if (width > kCardWidth) {
            const std::size_t cut = ascii ? kCardWidth : utf8PrefixBytes(line, kCardWidth);
            // Only the columns that were read are quoted: a runaway line must not make a runaway report.
            ds.warnings.push_back({WarningKind::LongCard,
                                   "card longer than 80 characters (truncated): " + std::string(line.substr(0, cut)) +
                                  " ... (" + std::to_string(width) + " characters)"});
            padded.assign(line.substr(0, cut));
        } else {
            padded = line;
            padded.append(kCardWidth - width, ' ');
        }
        // Text beyond column 80 or control characters alone are no card: it is left out, so that
        // the cards after it read as they do once it is gone (a rendering never writes it).
        if (isBlankText(padded)) {
            ds.warnings.push_back({WarningKind::BlankCard, "card blank within its 80 columns ignored"});
            continue;
        }
        std::size_t extraItems = 0;
        for (std::size_t k = i + 1; k < lines.size() && isRecordContinuation(lines[k]); ++k) {
            const std::string_view next = std::string_view(lines[k]).substr(0, kCardWidth);
            extraItems += 1 + static_cast<std::size_t>(std::count(next.begin(), next.end(), '$'));
        }
        reader.card(padded, i, extraItems, !ascii);
    }
    return ds;
}

std::string cols(std::string_view card, int first, int last) {
    if (first < 1) first = 1;
    if (last < first || static_cast<std::size_t>(first) > card.size()) return {};
    const std::size_t begin = static_cast<std::size_t>(first - 1);
    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    return trim(card.substr(begin, count));
}

}  // namespace ensdf
