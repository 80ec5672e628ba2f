// Parent, normalization and production-normalization cards.

#include <array>
#include <optional>

#include "ensdf/CardReader.h"
#include "generate/Converter.h"
#include "schema/KeptFields.h"
#include "schema/Dialect.h"

namespace ensdf {
namespace {

// True when key names a normalization the dialect keeps in a parent's normalization object.
bool isNormalizationMember(const DialectDescription& dialect, std::string_view key) {
    // Checks both the beta and the alpha path of every place; a match needs the first step to be
    // the dialect's parent normalization member and the second step to be key, so each path must
    // have at least two steps.
    for (const NormalizationPlace& place : dialect.normalizations)
        for (const MemberPath& path : {place.path, place.alphaPath})
            if (path[0] == dialect.parentNormalization && path[1] == key) return true;
    return false;
}

// The one letter a kept field of the row holds (a number of column 9), if it holds one.
std::optional<char> keptLetter(const Json* row, std::string_view name) {
    // Yields a letter only when the kept text is exactly one character: a kept "1" gives '1',
    // while "" or "12" give nothing; a null row also gives nothing.
    const Json* kept = Converter::member(row != nullptr ? row->find(kKeptFields) : nullptr, name);
    if (kept == nullptr) return std::nullopt;
    const std::string text = keptFieldItem(*kept).value;
    if (text.size() != 1) return std::nullopt;
    return text[0];
}

}  // namespace

// The parent's own normalization object, in a dialect whose parents hold their normalizations.
const Json* Converter::heldNormalizations(const Json* parent) const {
    // An empty member name marks a dialect whose parents hold no normalization object.
    if (dialect->parentNormalization.empty()) return nullptr;
    return member(parent, dialect->parentNormalization);
}

// NB stored under the transition kind of the other decay (beta in alpha decay, alpha otherwise).
const Json* Converter::normalizationOfOtherKind(const Json* held) const {
    // Only the first NB place counts: alpha decay ("a") reads its beta path, any other mode its
    // alpha path, and the second step of that path is looked up inside held; with no NB place the
    // result is null.
    for (const NormalizationPlace& place : dialect->normalizations) {
        if (place.key != "NB") continue;
        const MemberPath& other = decayMode == "a" ? place.path : place.alphaPath;
        return member(held, other[1]);
    }
    return nullptr;
}

bool Converter::isParentNormalizationMember(std::string_view key) const {
    return isNormalizationMember(*dialect, key);
}

// For each parent the output order is P card, its kept parent records, N card, then its kept
// normalization records; PN comes after every N because pn gathers held factors from each
// writeNormalization call, and the kept other records of all parents come last.
void Converter::writeParents(const Json& header) {
    ProductionNormalization pn;
    const std::size_t count = parents.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Json* parent = parents[i];
        if (parent == nullptr || !parent->isObject()) {
            warn("parent " + std::to_string(i) + " is not an object, not written");
            continue;
        }
        // A kept parent number is honoured only for a single parent; otherwise one parent gets a
        // blank and several get '1', '2', '3' in order.
        const std::optional<char> keptNumber = count == 1 ? keptLetter(parent, kKeptParentNumber) : std::nullopt;
        const bool numberKept = keptNumber.has_value();
        const char number = keptNumber.value_or(count == 1 ? ' ' : static_cast<char>('1' + i));
        // The number the data set gave its one parent stands on the comments of its records too.
        const auto numberComments = [this, number, numberKept](std::size_t begin, char recordType) {
            for (std::size_t c = begin; numberKept && c < out.cards.size(); ++c) {
                std::string& line = out.cards[c];
                if (line.size() >= 9 && line[7] == recordType && line[8] == ' ' &&
                    std::string_view("cdtCDT").find(line[6]) != std::string_view::npos)
                    line[8] = number;
            }
        };
        // The card count before writing limits the renumbering to the cards of this parent.
        const std::size_t parentCards = out.cards.size();
        writeParent(*parent, number);
        numberComments(parentCards, 'P');
        writeVerbatim(parent, KeptRecords::Parents);
        const std::size_t normalizationCards = out.cards.size();
        // The N card may carry its own kept number; its comments are renumbered only when it
        // matches the parent's.
        const char normalizationNumber = keptLetter(parent, kKeptNormalizationNumber).value_or(number);
        writeNormalization(parent, normalizationNumber, parent, pn);
        if (normalizationNumber == number) numberComments(normalizationCards, 'N');
        writeVerbatim(parent, KeptRecords::Normalizations);
    }
    // With no parents the N card is built from the header with a blank number; parent is null, so
    // no held normalization object or stray text is read.
    if (count == 0 && normalizationsInTables(*dialect)) {
        // Normalizations of the tables do not need a parent to be read back.
        writeNormalization(nullptr, ' ', &header, pn);
    }
    writeProductionNormalization(header, pn);
    for (const Json* parent : parents) writeVerbatim(parent, KeptRecords::Others);
}

void Converter::writeParent(const Json& parent, char number) {
    const Json* mass = parent.find("a");
    std::string parentNucid =
        makeNucid(mass != nullptr ? mass->asInt(0) : 0, str(&parent, dialect->elementSymbol));
    if (const Json* kept = member(parent.find(kKeptFields), kKeptNucid); kept != nullptr && mass == nullptr)
        parentNucid = keptFieldItem(*kept).value;
    // Looked up without using the result, so both count as read and stay off the unused-paths
    // list.
    parent.find("z");
    parent.find("element");
    Card card(parentNucid, ' ', ' ', 'P', number);
    std::vector<std::string> items;
    QuantityObjects quantities;
    // Fields go in the order E, J, T, QP; each is paired in quantities with its label so that its
    // comments can be written after the record.
    mainField(card, &parent, "P", "E", &parent, items, quantities);
    const Json* spinParity = parent.find("spinParity");
    std::string spinText = spin(spinParity);
    if (!putText(card, "P", "J", spinText)) items.push_back("J=" + spinText);
    quantities.emplace_back("J", spinParity);
    mainField(card, &parent, "P", "T", &parent, items, quantities);
    mainField(card, &parent, "P", "QP", &parent, items, quantities);
    // Only the first four characters of the ionization text reach the card.
    if (const Json* ionization = parent.find("ionization")) putText(card, "P", "ION", ionization->str().substr(0, 4));
    putKeptFields(card, parent, "P", items, quantities);

    out.append(card.text(), CardOrigin{CardOrigin::Record, &parent, nullptr});
    if (!items.empty()) out.append(continuationCards(parentNucid, 'P', '2', items), CardOrigin{});
    writeComments(parentNucid, 'P', "", parent.find("comments"), true, nullptr);
    // Comments of each quantity are written under its field label, and only for quantities that
    // are objects.
    for (const auto& [label, q] : quantities)
        if (q != nullptr && q->isObject()) writeComments(parentNucid, 'P', label, q->find("comments"), false, nullptr);
}

// The N card of a parent (or of the document without parents); factors that include the
// branching ratio are held for the PN card instead.
void Converter::writeNormalization(const Json* parent, char number, const Json* origin, ProductionNormalization& pn) {
    // Slots held for PN: NR 0, NT 1, NB 2, NP 3; BR has no slot, so it always goes on the N card.
    static const char* const normalizationFields[] = {"NR", "NT", "BR", "NB", "NP"};
    Card card(nucid, ' ', ' ', 'N', number);
    std::vector<std::string> items;
    CardList comments;
    const Json* held = heldNormalizations(parent);
    // A parent that holds a normalization object gets an N card even when every value moves to PN.
    bool due = held != nullptr;
    for (const char* name : normalizationFields) {
        const std::string field = name;
        const Json* q = nullptr;
        FieldLoc loc;
        // The place depends on dialect and decay mode; a document anchor walks from root, any
        // other anchor from parent, and a missing step leaves q null.
        if (quantityLocation(dialect->id, "N", field, decayMode, loc)) {
            q = loc.anchor == FieldLoc::Anchor::Document ? &root : parent;
            for (const std::string& step : loc.path) q = member(q, step);
        }
        if (q == nullptr && dialect->normalizationUnderEitherKind && field == "NB")
            q = normalizationOfOtherKind(held);
        if (q == nullptr) continue;
        Field f = quantity(q, false);
        bool includesBranching = flag(q, "includesBranchingRatio");
        int slot = field == "NR" ? 0 : field == "NT" ? 1 : field == "NB" ? 2 : field == "NP" ? 3 : -1;
        // Example: an NR flagged includesBranchingRatio is stored in pn.held[0] and appears as
        // NRBR on the PN card rather than on the N card.
        if (includesBranching && slot >= 0) {
            pn.held[static_cast<std::size_t>(slot)] = f;
            pn.due = true;
        } else {
            putField(card, column("N", field), f, items);
            due = true;
        }
        // Comments of every value found, held for PN or not, are gathered and appended after the N
        // card.
        if (q->isObject()) writeComments(nucid, 'N', field, q->find("comments"), false, &comments);
    }
    if (const Json* stray = parent != nullptr ? member(parent->find(kKeptFields), kNormalizationStray) : nullptr) {
        putText(card, "N", kNormalizationStray, keptFieldItem(*stray).value);
        due = true;
    }
    if (!dialect->parentNormalization.empty() && parent != nullptr) {
        if (const Json* normalization = parent->find(dialect->parentNormalization);
            normalization != nullptr && normalization->isObject()) {
            // Members that no normalization place names are not written, only reported.
            for (const auto& [key, value] : normalization->members()) {
                if (!isParentNormalizationMember(key)) warn("unknown normalization member '" + std::string(key) + "'");
            }
        }
    }
    if (due) {
        out.append(card.text(), CardOrigin{CardOrigin::Record, origin, nullptr});
        if (!items.empty()) out.append(continuationCards(nucid, 'N', '2', items), CardOrigin{});
    }
    const std::size_t commentsBegin = out.cards.size();
    out.append(comments);
    // The comments are appended even without an N card; moveKeptRecordsPast then receives the
    // index where they begin.
    if (!due) moveKeptRecordsPast(commentsBegin);
    // Comments of the N record that no normalization value takes, written back on it.
    if (parent != nullptr) writeNormalizationComments(parent->find(kNormalizationComments));
}

void Converter::writeNormalizationComments(const Json* comments) {
    // A value that is not an array goes whole to writeComments; only array elements are sorted
    // here.
    if (comments == nullptr || !comments->isArray()) {
        writeComments(nucid, 'N', "", comments, true, nullptr);
        return;
    }
    for (const Json& c : comments->items()) {
        const Json* lines = c.isObject() ? c.find(kTableLines) : nullptr;
        if (lines != nullptr && lines->isArray()) {
            // A table, written back in its lines; its text holds the same words.
            (void)c.find("text");
            out.append(tableCards('N', *lines), CardOrigin{CardOrigin::Comment, &c, nullptr});
        } else if (c.isObject()) {
            warn("unexpected comment object");
        } else if (c.isString()) {
            writeOneComment(nucid, 'N', "", true, c.str(), true, nullptr, CardOrigin{CardOrigin::Comment, &c, nullptr});
        } else {
            warn("unexpected comment value");
        }
    }
}

void Converter::writeProductionNormalization(const Json& header, const ProductionNormalization& pn) {
    std::string display = str(member(&header, "drawingOptions"), "intensityDisplay");
    const Json* caption = member(header.find(kKeptFields), kCaptionText);
    const Json* mark = member(header.find(kKeptFields), kCaptionMark);
    // Nothing is written unless a held factor, a display option, a caption or a caption mark
    // exists.
    if (!pn.due && display.empty() && caption == nullptr && mark == nullptr) return;
    Card card(nucid, ' ', 'P', 'N', keptLetter(&header, kKeptParentNumber).value_or(' '));
    static const char* const pnFields[] = {"NRBR", "NTBR", "NBBR", "NPBR"};
    bool warned = false;
    const Json* kept = header.find(kKeptFields);
    // Each slot takes the factor held from the N values, or, when none is present, the PN value
    // kept in the header; overflow lands in lost, and only the first overflow gives a warning.
    for (std::size_t s = 0; s < pn.held.size(); ++s) {
        std::vector<std::string> lost;
        Field field = pn.held[s];
        // A PN value beside the N value the document holds for the same normalisation.
        if (const Json* value = member(kept, pnFields[s]); value != nullptr && !field.present) {
            const EnsdfItem item = keptFieldItem(*value);
            field = Field{true, item.value, item.uncertainty, item.nsrKeys};
        }
        putField(card, column("PN", pnFields[s]), field, lost);
        if (!lost.empty() && !warned) {
            warn("PN value too long for its field, not written: " + lost.front());
            warned = true;
        }
    }
    // Only the first character of intensityDisplay is written as the option.
    if (!display.empty()) putText(card, "PN", "OPT", display.substr(0, 1));
    if (mark != nullptr) putText(card, "PN", kCaptionMark, keptFieldItem(*mark).value.substr(0, 1));
    if (const Json* stray = member(kept, kProductionStray)) putText(card, "PN", kProductionStray, keptFieldItem(*stray).value);
    out.append(card.text(), CardOrigin{CardOrigin::Record, &header, nullptr});
    if (caption == nullptr) return;
    // The caption's lines, each on a continuation card of its own as the file gave them.
    const std::string text = keptFieldItem(*caption).value;
    char next = '2';
    // Continuation letters run 2 to 9, then A to Z, then back to 2; each card starts with the
    // 9-column head. Example: "AB\nCD" gives cards '2' and '3'. Because the loop runs while start
    // is at most the length, an empty caption or a trailing newline still writes a card with no
    // text.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string head = Card(nucid, next, 'P', 'N', ' ').text();
        head.resize(9, ' ');
        out.append(head + text.substr(start, end - start), CardOrigin{});
        next = next == '9' ? 'A' : next == 'Z' ? '2' : static_cast<char>(next + 1);
        start = end + 1;
    }
}

}  // namespace ensdf
