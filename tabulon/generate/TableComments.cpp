// Table comments: the flag letters they give to the rows they name, the
// record flags on the cards, and the flagged comment cards.

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "generate/Converter.h"
#include "schema/KeptFields.h"
#include "schema/Dialect.h"

namespace ensdf {

namespace {

// Flag letters in the order they are given: after "z" the capitals and the digits, as evaluators
// write them; the character codes after "z" ("{", "|", "}", "~", DEL) are markup or not printable
// and do not read back as flags.
constexpr std::string_view kFlagLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

struct TableInfo {
    const char* name;
    const char* member;
    char type;
};

std::vector<long long> rowsOf(const Json* rows) { return Converter::indexList(rows); }

}  // namespace

void Converter::prepareFlags() {
    const TableInfo tables[] = {{"levels", "levelsTable", 'L'},
                                {"gammas", "gammasTable", 'G'},
                                {"betas", "betasTable", captureDecay ? 'E' : 'B'},
                                {"alphas", "alphasTable", 'A'}};
    for (const TableInfo& t : tables) {
        const std::string name = t.name;
        const Json* array = tableArray(t.member, t.name);
        std::size_t n = array != nullptr && array->isArray() ? array->size() : 0;
        flags[name] = std::vector<std::string>(n);
        tableComments[name] = {};
        std::size_t counter = 0;  // the next of kFlagLetters
        // Letters a row keeps as flags no comment names are not given to a comment.
        std::string reserved;
        for (std::size_t r = 0; r < n; ++r) {
            const Json* kept = (*array)[r].isObject() ? (*array)[r].get(kKeptFields) : nullptr;
            const Json* value = kept != nullptr && kept->isObject() ? kept->get(kKeptFlags) : nullptr;
            if (value != nullptr) reserved += keptFieldItem(*value).value;
        }
        const auto nextLetter = [&counter, &reserved] {
            while (counter < kFlagLetters.size() && reserved.find(kFlagLetters[counter]) != std::string::npos)
                ++counter;
        };
        const Json* comments = member(member(&root, t.member), "comments");
        if (comments == nullptr) continue;
        if (!comments->isArray()) {
            warn(std::string("unexpected comment ") + (comments->isObject() ? "object" : "value"));
            continue;
        }
        for (const Json& c : comments->items()) {
            if (!c.isObject()) {
                warn("unexpected comment value");
                continue;
            }
            std::string text = str(&c, "text");
            std::vector<std::pair<std::string, std::vector<long long>>> columns;
            const Json* cols = c.find("columns");
            if (cols != nullptr && cols->isObject()) {
                for (const auto& [column, rows] : cols->members()) columns.emplace_back(column, rowsOf(&rows));
            } else if (cols != nullptr && cols->isArray()) {
                std::vector<long long> shared = rowsOf(c.find("rows"));
                for (const Json& column : cols->items()) columns.emplace_back(column.str(), shared);
            } else if (c.find("rows") != nullptr) {
                warn("table comment with rows but no columns in " + name);
            }
            const Json* apart = c.find(kGeneralTextApart);
            if (columns.empty() && !(apart != nullptr && apart->asBool())) ++tableCommentTexts[text];

            std::string labels;
            std::vector<std::pair<std::set<long long>, char>> letters;  // row sets met in this comment
            for (const auto& [column, rows] : columns) {
                std::string field = fieldForColumn(dialect->id, t.type, column);
                if (field.empty()) {
                    warn("unknown column '" + column + "' in " + name + " comment");
                    field = column;
                }
                std::string piece = field;
                if (!rows.empty()) {
                    std::set<long long> rowSet(rows.begin(), rows.end());
                    auto met = std::find_if(letters.begin(), letters.end(),
                                            [&](const auto& entry) { return entry.first == rowSet; });
                    char letter = 0;
                    if (met != letters.end()) {
                        letter = met->second;
                    } else if (nextLetter(), counter == kFlagLetters.size()) {
                        warn("more flagged row sets in " + name + " comments than flag letters (" +
                             std::to_string(kFlagLetters.size()) + "): column '" + column + "' written without rows");
                    } else {
                        letter = kFlagLetters[counter++];
                        letters.emplace_back(rowSet, letter);
                        for (long long row : rowSet) {
                            if (row < 0 || static_cast<std::size_t>(row) >= n) {
                                warn("table comment row out of range in " + name);
                                continue;
                            }
                            flags[name][static_cast<std::size_t>(row)] += letter;
                        }
                    }
                    if (letter != 0) piece += std::string("(") + letter + ")";
                }
                if (!labels.empty()) labels += ",";
                labels += piece;
            }
            tableComments[name].push_back(TableComment{labels, text, &c});
        }
    }
}

const std::string& Converter::flagsOf(const std::string& table, long long index) const {
    static const std::string none;
    auto found = flags.find(table);
    if (found == flags.end() || index < 0 || static_cast<std::size_t>(index) >= found->second.size())
        return none;
    return found->second[static_cast<std::size_t>(index)];
}

void Converter::applyFlags(Card& card, const std::string& letters, char recordType, CardList& cards) {
    if (letters.empty()) return;
    if (letters.size() == 1) {
        card.put(77, 77, letters);
        return;
    }
    cards.append(continuationCards(nucid, recordType, 'F', {"FLAG=" + letters}), CardOrigin{});
}

void Converter::writeTableComments() {
    const std::size_t begin = out.cards.size();
    const std::pair<const char*, char> tables[] = {
        {"levels", 'L'}, {"betas", captureDecay ? 'E' : 'B'}, {"alphas", 'A'}, {"gammas", 'G'}};
    for (const auto& [name, type] : tables) {
        for (const TableComment& tc : tableComments[name]) {
            const Json* merged = nullptr;
            if (tc.labels.empty()) {
                auto found = mergedComments.find(tc.text);
                if (found != mergedComments.end() && !found->second.empty()) {
                    merged = found->second.front();
                    found->second.erase(found->second.begin());
                }
            }
            // The lines hold the field list as given; one that names rows by flags is rewritten.
            const Json* tableLines =
                tc.labels.find('(') == std::string::npos ? member(tc.source, kTableLines) : nullptr;
            std::vector<std::string> lines = tableLines != nullptr && tableLines->isArray()
                                                 ? tableCards(type, *tableLines)
                                                 : commentCardsFor(nucid, type, tc.labels, false, tc.text, false);
            out.append(lines, CardOrigin{CardOrigin::TableComment, tc.source, merged});
        }
    }
    moveKeptRecordsPast(begin);
}

// The t cards of a table comment kept as its lines, in their layout.
std::vector<std::string> Converter::tableCards(char recordType, const Json& lines) {
    std::vector<std::string> cards;
    for (const Json& line : lines.items()) {
        std::string text = line.str();
        // Columns count characters: a line of 71 characters may be longer in bytes.
        std::size_t characters = 0, cut = text.size();
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
            if (++characters == 72) cut = i;
        }
        if (cut < text.size()) {
            warn("table line longer than 71 characters, truncated: " + text);
            text.resize(cut);
        }
        std::string head = Card(nucid, cards.empty() ? ' ' : continuationChar(cards.size()), 't', recordType, ' ').text();
        head.resize(9, ' ');
        head += text;
        head.erase(head.find_last_not_of(' ') + 1);
        cards.push_back(std::move(head));
    }
    return cards;
}

// A comment card names the record type it is about, and the reader gives it to the record before
// it when that record is of the same type. Table comments (and the normalization comments of a data
// set without parents) are written after the header's and the history's records; when the last of
// those is a record kept as cards (an E record before the first level, an N record of the history)
// and a comment written since is about its type, the comment would read back as a card of the kept
// record. Such kept records move behind the comments: comments are no records, so the kept record
// still follows the same record of the document and reads back into the same place.
void Converter::moveKeptRecordsPast(std::size_t begin) {
    std::size_t end = out.cards.size();
    const auto isComment = [](const CardOrigin& origin) {
        return origin.kind == CardOrigin::TableComment || origin.kind == CardOrigin::Comment;
    };
    while (begin > 0 && begin < end) {
        std::size_t record = begin - 1;
        while (record > 0 && !startsRecordCard(out.cards[record])) --record;
        // Every comment between that record and the end follows it once the kept records are moved.
        std::string aboutTypes;  // column 8 of each of those comments
        for (std::size_t i = record + 1; i < end; ++i)
            if (isComment(out.origins[i]) && out.cards[i].size() >= 8) aboutTypes += out.cards[i][7];
        const CardOrigin& origin = out.origins[record];
        const bool kept = origin.kind == CardOrigin::Record && origin.source != nullptr && origin.source->isArray();
        const char type = keptRecordType(out.cards[record]);
        if (!kept || type == ' ' || aboutTypes.find(type) == std::string::npos) return;
        std::size_t recordEnd = record + 1;
        while (recordEnd < begin && out.origins[recordEnd].kind == CardOrigin::None) ++recordEnd;
        const auto at = [](auto& v, std::size_t k) { return v.begin() + static_cast<std::ptrdiff_t>(k); };
        std::rotate(at(out.cards, record), at(out.cards, recordEnd), at(out.cards, end));
        std::rotate(at(out.origins, record), at(out.origins, recordEnd), at(out.origins, end));
        const std::size_t moved = recordEnd - record;
        begin -= moved;
        end -= moved;
    }
}

}  // namespace ensdf
