// The generation driver: the order in which a document is walked, and the
// identification, history, general comment, table and parent cards.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "ensdf/Text.h"
#include "generate/Converter.h"
#include "ensdf/CardReader.h"
#include "json/Error.h"
#include "json/Utf8.h"
#include "schema/KeptFields.h"
#include "schema/Dialect.h"
#include "schema/Endpoint.h"
#include "schema/RecordFields.h"

namespace ensdf {

void CardList::append(const std::vector<std::string>& texts, const CardOrigin& origin) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        cards.push_back(texts[i]);
        origins.push_back(i == 0 ? origin : CardOrigin{});
    }
}

void CardList::append(const std::string& text, const CardOrigin& origin) {
    cards.push_back(text);
    origins.push_back(origin);
}

void CardList::append(const CardList& other) {
    cards.insert(cards.end(), other.cards.begin(), other.cards.end());
    origins.insert(origins.end(), other.origins.begin(), other.origins.end());
}

namespace {

// A card is one line of text: a control character or line break of a document's text becomes a
// blank (a line feed would start a card of its own), and a byte that is not UTF-8 U+FFFD. The
// update renders its base the same way, so the unchanged export still changes nothing.
void cleanCard(std::string& card) {
    bool control = false;
    bool high = false;
    for (char c : card) {
        const auto byte = static_cast<unsigned char>(c);
        control = control || byte < 0x20 || byte == 0x7F;
        high = high || byte >= 0x80;
    }
    if (!control && !high) return;
    for (char& c : card) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = ' ';
    }
    if (high) makeValidUtf8(card);
    card.erase(card.find_last_not_of(' ') + 1);
}

// The document's values that the cards could not take as they are, with their paths.
void valueWarnings(const Json& document, std::vector<std::string>& warnings) {
    const Json::Faults faults = document.faults();
    for (const std::string& path : faults.repeatedKeys)
        warnings.push_back(path + ": repeated key (the first member of that name is read)");
    for (const std::string& path : faults.controlCharacters)
        warnings.push_back(path + ": control characters or line breaks in the text, written as blanks");
    for (const std::string& path : faults.notUtf8)
        warnings.push_back(path + ": bytes that are not UTF-8 in the text, written as U+FFFD");
    for (const std::string& path : faults.outOfRange)
        warnings.push_back(path + ": number beyond the range of a double, not written");
}

}  // namespace

JsonToEnsdfResult jsonToEnsdf(const Json& document, const JsonToEnsdfOptions& options) {
    Converter converter(document, options);
    converter.run();
    JsonToEnsdfResult result = converter.takeResult();
    for (std::string& card : result.cards) cleanCard(card);
    if (options.listUnusedPaths) {
        result.unusedPaths = document.unusedPaths();
        valueWarnings(document, result.warnings);
    }
    // Warnings quote texts of the document cut at card columns, which can split a character.
    for (std::string& warning : result.warnings) makeValidUtf8(warning);
    return result;
}

JsonToEnsdfResult Converter::takeResult() {
    JsonToEnsdfResult result;
    result.dialect = dialect->id;
    result.cards = std::move(out.cards);
    result.origins = std::move(out.origins);
    result.warnings = std::move(warnings);
    result.calculatedEndpoints = std::move(calculatedEndpoints);
    return result;
}

Converter::Converter(const Json& document, const JsonToEnsdfOptions& options)
    : root(document),
      writeFinalLevels(options.writeFinalLevels),
      identificationDate(options.identificationDate) {}

std::string Converter::str(const Json* object, std::string_view name) {
    const Json* m = member(object, name);
    return m != nullptr ? m->str() : std::string();
}

bool Converter::flag(const Json* object, std::string_view name) {
    const Json* m = member(object, name);
    return m != nullptr && m->asBool(false);
}

const Json* Converter::member(const Json* object, std::string_view name) {
    return object != nullptr ? object->find(name) : nullptr;
}

const Json* Converter::tableArray(std::string_view table, std::string_view array) const {
    return member(member(&root, table), array);
}

double Converter::levelEnergy(long long index) const {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (index < 0 || levels == nullptr || !levels->isArray() ||
        static_cast<std::size_t>(index) >= levels->size())
        return nan;
    const Json* value = member(member(&(*levels)[static_cast<std::size_t>(index)], "energy"), "value");
    if (value == nullptr || !value->isNumber()) return nan;
    return value->asNumber();
}

double Converter::nearestOtherLevel(double e, long long except) {
    if (!levelEnergiesSorted) {
        levelEnergiesSorted = true;
        const std::size_t count = levels != nullptr && levels->isArray() ? levels->size() : 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double energy = levelEnergy(static_cast<long long>(i));
            if (!std::isnan(energy)) sortedLevelEnergies.emplace_back(energy, static_cast<long long>(i));
        }
        std::sort(sortedLevelEnergies.begin(), sortedLevelEnergies.end());
    }
    // The nearest energy lies next to the insertion point; skipping one level needs at
    // most one more neighbour on each side.
    const auto& v = sortedLevelEnergies;
    const std::size_t at = static_cast<std::size_t>(
        std::lower_bound(v.begin(), v.end(), std::make_pair(e, std::numeric_limits<long long>::min())) - v.begin());
    double best = 1e30;
    const std::size_t from = at >= 2 ? at - 2 : 0;
    const std::size_t to = std::min(v.size(), at + 2);
    for (std::size_t k = from; k < to; ++k)
        if (v[k].second != except) best = std::min(best, std::fabs(v[k].first - e));
    return best;
}

std::vector<long long> Converter::indexList(const Json* value) {
    std::vector<long long> indexes;
    auto one = [](const Json& j) -> long long {
        if (!j.isNumber()) {
            j.markUsed();
            return -1;
        }
        double d = j.asNumber();
        if (!(d >= 0)) return -1;  // negative or NaN
        if (d >= 9e15) return std::numeric_limits<long long>::max();
        return static_cast<long long>(std::floor(d + 0.5));
    };
    if (value == nullptr) return indexes;
    if (value->isArray()) {
        for (const Json& element : value->items()) indexes.push_back(one(element));
    } else {
        indexes.push_back(one(*value));
    }
    return indexes;
}

void Converter::run() {
    dialect = &describe(detectDialect(root));
    const Json* header = root.find("header");
    if (header == nullptr || !header->isObject())
        throw Error(ErrorKind::BadDocument, "no 'header' object: not an ENSDF-JSON file?", ErrorPlace::ofValue("$.header"));
    for (const char* name : {"documentType", "schemaVersion", "database", "z", "n", "elementName", "element"})
        header->find(name);
    const Json* mass = header->find("a");
    nucid = makeNucid(mass != nullptr ? mass->asInt(0) : 0, str(header, dialect->elementSymbol));
    decayMode = effectiveDecayMode(root);
    root.find("decayMode");
    captureDecay = decayMode.find("EC") != std::string::npos || decayMode.find("B+") != std::string::npos;
    levels = tableArray("levelsTable", "levels");
    gammas = tableArray("gammasTable", "gammas");
    betas = tableArray("betasTable", "betas");
    alphas = tableArray("alphasTable", "alphas");
    parents = parentObjects(dialect->id, root);
    calculatedEndpoints = ensdf::calculatedEndpoints(dialect->id, root);
    prepareFlags();
    writeIdentification(*header);
    const std::size_t afterIdentification = out.size();
    writeVerbatim(header);
    writeHistory(*header);
    writeGeneralComments();
    writeParticleComments(afterIdentification);
    writeTables();
    writeTableComments();
    writeParents(*header);
    markTransitionUse();

    // Each transition is followed by the records it keeps as cards.
    auto rowAt = [](const Json* rows, long long index) -> const Json* {
        if (rows == nullptr || !rows->isArray() || index < 0 || static_cast<std::size_t>(index) >= rows->size())
            return nullptr;
        return &(*rows)[static_cast<std::size_t>(index)];
    };
    auto beta = [&](long long b) {
        writeBeta(b);
        writeVerbatim(rowAt(betas, b));
    };
    auto alpha = [&](long long a) {
        writeAlpha(a);
        writeVerbatim(rowAt(alphas, a));
    };
    auto gamma = [&](long long g, long long level) {
        writeGamma(g, level);
        writeVerbatim(rowAt(gammas, g));
    };

    for (std::size_t i = 0; i < betaUsed.size(); ++i)
        if (!betaUsed[i]) beta(static_cast<long long>(i));
    for (std::size_t i = 0; i < alphaUsed.size(); ++i)
        if (!alphaUsed[i]) alpha(static_cast<long long>(i));
    for (std::size_t i = 0; i < gammaUsed.size(); ++i)
        if (!gammaUsed[i]) gamma(static_cast<long long>(i), -1);

    if (levels != nullptr && levels->isArray()) {
        long long m = 0;
        for (const Json& level : levels->items()) {
            if (!level.isObject()) {
                warn("level " + std::to_string(m) + " is not an object, not written");
                ++m;
                continue;
            }
            writeLevel(level, m);
            writeVerbatim(&level);
            for (long long b : indexList(level.find("beta")))
                if (b >= 0) beta(b);
            for (long long a : indexList(level.find("alpha")))
                if (a >= 0) alpha(a);
            // Looked up, not indexed: most levels have no such transitions and get no entry.
            if (auto held = betasByFinalLevel.find(m); held != betasByFinalLevel.end())
                for (long long b : held->second) beta(b);
            if (auto held = alphasByFinalLevel.find(m); held != alphasByFinalLevel.end())
                for (long long a : held->second) alpha(a);
            for (long long g : indexList(level.find(dialect->levelGammas))) gamma(g, m);
            ++m;
        }
    }
    checkOtherTables();
}

void Converter::markTransitionUse() {
    auto sized = [](const Json* array) {
        return std::vector<bool>(array != nullptr && array->isArray() ? array->size() : 0, false);
    };
    gammaUsed = sized(gammas);
    betaUsed = sized(betas);
    alphaUsed = sized(alphas);
    if (levels == nullptr || !levels->isArray()) return;
    auto mark = [](std::vector<bool>& used, const std::vector<long long>& indexes) {
        for (long long i : indexes)
            if (i >= 0 && static_cast<std::size_t>(i) < used.size()) used[static_cast<std::size_t>(i)] = true;
    };
    for (const Json& level : levels->items()) {
        if (!level.isObject()) continue;
        mark(gammaUsed, indexList(level.find(dialect->levelGammas)));
        if (const Json* feeding = level.find("feedingGammas")) feeding->markSubtreeUsed();
        mark(betaUsed, indexList(level.find("beta")));
        mark(alphaUsed, indexList(level.find("alpha")));
    }
    auto placeByFinalLevel = [&](const Json* array, std::vector<bool>& used,
                                 std::map<long long, std::vector<long long>>& placed) {
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (used[i]) continue;
            std::vector<long long> f = indexList(member(&(*array)[i], "finalLevel"));
            if (f.size() == 1 && f.front() >= 0 && static_cast<std::size_t>(f.front()) < levels->size()) {
                placed[f.front()].push_back(static_cast<long long>(i));
                used[i] = true;
            }
        }
    };
    placeByFinalLevel(betas, betaUsed, betasByFinalLevel);
    placeByFinalLevel(alphas, alphaUsed, alphasByFinalLevel);
}

void Converter::writeIdentification(const Json& header) {
    Card card(nucid);
    std::string name = str(&header, "datasetName");
    const std::vector<std::string> nameCards = nameContinuation(name, member(header.find(kKeptFields), kNameContinuation));
    if (utf8Length(name) > 30) {
        warn("dataset name longer than 30 characters, truncated: " + name);
        name.resize(utf8PrefixBytes(name, 30));
    }
    putText(card, "ID", "DSID", name);

    std::string dsref;
    const Json* cited = member(member(&root, "references"), "cited");
    if (cited != nullptr && cited->isArray()) {
        for (const Json& reference : cited->items()) {
            std::string keys = joinKeys(member(&reference, "nsrKeys"));
            if (keys.empty()) continue;
            if (!dsref.empty()) dsref += ",";
            dsref += keys;
        }
    }
    if (dsref.size() > 26) {
        warn("DSREF longer than 26 characters, truncated: " + dsref);
        dsref = dsref.substr(0, 26);
        std::size_t comma = dsref.rfind(',');
        if (comma != std::string::npos) dsref = dsref.substr(0, comma);
    }
    putText(card, "ID", "DSREF", dsref);

    // The publication and date the identification card gave, when the document keeps them, stand
    // for the ones rebuilt from the history and the options; a header that keeps the card's fields
    // and no PUB had none.
    const Json* kept = header.find(kKeptFields);
    const auto keptText = [kept](std::string_view name) -> std::optional<std::string> {
        const Json* value = member(kept, name);
        if (value == nullptr) return std::nullopt;
        return keptFieldItem(*value).value;
    };
    const std::optional<std::string> keptPublication = keptText("PUB");
    const std::optional<std::string> keptDate = keptText("DATE");
    std::string publication = str(member(member(&header, "history"), "fullEvaluation"), "publication");
    if (kept != nullptr) publication.clear();
    putText(card, "ID", "PUB", keptPublication.value_or(std::string()).substr(0, 9));
    std::size_t blank = publication.find(' ');
    std::size_t paren = publication.rfind('(');
    if (blank != std::string::npos && paren != std::string::npos && publication.size() >= paren + 5) {
        std::string pub = publication.substr(paren + 3, 2) + publication.substr(0, blank);
        putText(card, "ID", "PUB", pub.substr(0, 9));
    }
    putText(card, "ID", "DATE", keptDate.value_or(identificationDate).substr(0, 6));
    out.append(card.text(), CardOrigin{CardOrigin::Record, &header, nullptr});
    char next = '2';
    for (const std::string& text : nameCards) {
        std::string head = Card(nucid, next).text();
        head.resize(9, ' ');
        out.append(head + text, CardOrigin{});
        next = next == '9' ? 'A' : next == 'Z' ? '2' : static_cast<char>(next + 1);
    }
}

// A name that the identification card continued on cards of its own keeps the texts of those
// cards: the name is written as it was cut, the rest on continuation cards. An edited name is cut
// where no blank meets the cut, as the reading joins the texts of the cards without one. Gives the
// continuation texts and leaves the first card's part in name; nothing when the document keeps
// no continuation and the name has more than 30 characters (it is then cut short with a warning).
std::vector<std::string> Converter::nameContinuation(std::string& name, const Json* kept) {
    static constexpr std::size_t kFirst = 30, kOther = kTextColumns;  // columns 10-39; 10-80
    if (name.size() <= kFirst) return {};
    // Columns are read as bytes: a name of 30 characters or fewer whose characters of several
    // bytes overflow columns 10-39 goes on as the file's own continued names do, not cut.
    const bool wide = utf8Length(name) <= kFirst;
    if (kept == nullptr && !wide) return {};
    std::vector<std::string> cards;
    const std::string text = kept != nullptr ? keptFieldItem(*kept).value : std::string();
    std::string joined;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        cards.push_back(text.substr(start, end - start));
        joined += cards.back();
        start = end + 1;
    }
    if (!joined.empty() && name.size() > joined.size() && name.size() - joined.size() <= kFirst &&
        name.compare(name.size() - joined.size(), std::string::npos, joined) == 0) {
        name.resize(name.size() - joined.size());
        return cards;
    }
    cards.clear();
    std::string rest = std::move(name);
    name.clear();
    for (bool first = true; !rest.empty(); first = false) {
        const std::size_t most = std::min(rest.size(), first ? kFirst : kOther);
        std::size_t cut = most;
        while (cut > 1 && cut < rest.size() && (rest[cut] == ' ' || rest[cut - 1] == ' ')) --cut;
        if (cut <= 1) cut = most;
        if (const std::size_t whole = utf8Boundary(rest, cut); whole > 0) cut = whole;
        (first ? name : cards.emplace_back()) = rest.substr(0, cut);
        rest.erase(0, cut);
    }
    return cards;
}

namespace {

std::string authors(const Json* object) {
    const Json* list = Converter::member(object, "authors");
    if (list == nullptr || !list->isArray()) return {};
    std::string joined;
    bool first = true;
    for (const Json& author : list->items()) {
        if (!first) joined += ", ";
        joined += Converter::str(&author, "name");
        first = false;
    }
    return joined;
}

}  // namespace

std::string ensdfDate(const std::string& text) {
    static const char* const mon[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Three integers separated by "-", read as scanf "%d-%d-%d" would, without its overflow.
    std::size_t at = 0;
    auto integer = [&](long long& value) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        bool negative = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
        std::size_t digits = 0;
        value = 0;
        while (at < text.size() && isDigit(text[at])) {
            if (value < 1000000000000LL) value = value * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        if (negative) value = -value;
        return digits > 0;
    };
    long long year = 0, month = 0, day = 0;
    bool read = integer(year) && at < text.size() && text[at++] == '-' && integer(month) && at < text.size() &&
                text[at++] == '-' && integer(day);
    if (read && month >= 1 && month <= 12)
        return std::to_string(day) + "-" + mon[month - 1] + "-" + std::to_string(year);
    return text;
}

void Converter::writeHistory(const Json& header) {
    historyOwner = &header;
    const Json* history = header.find("history");
    if (history == nullptr) return;
    if (const Json* full = history->find("fullEvaluation"); full != nullptr && full->isObject()) {
        std::vector<std::string> items{"TYP=FUL", "AUT=" + authors(full)};
        std::string publication = str(full, "publication");
        if (!publication.empty()) items.push_back("CIT=" + publication);
        std::string cutoff = str(full, "cutoffDate");
        if (!cutoff.empty()) items.push_back("CUT=" + ensdfDate(cutoff));
        writeHRecord(withKeptHistoryFields(items, *full), keptHistoryNucid(*full));
        writeVerbatim(full);
    }
    const Json* updates = history->find("updates");
    if (updates == nullptr || !updates->isArray()) return;
    for (const Json& update : updates->items()) {
        std::string comment = str(&update, "comment");
        if (comment.find("Automatically parsed") != std::string::npos) {
            update.markSubtreeUsed();
            writeVerbatim(&update);
            continue;
        }
        std::vector<std::string> items{"TYP=UPD", "AUT=" + authors(&update)};
        std::string date = str(&update, "date");
        if (!date.empty()) items.push_back("DAT=" + ensdfDate(date));
        // the creation keeps CIT of an update as its publication
        std::string publication = str(&update, "publication");
        if (!publication.empty()) items.push_back("CIT=" + publication);
        if (!comment.empty()) items.push_back("COM=" + comment);
        warn("history update written as TYP=UPD (format to be checked)");
        writeHRecord(withKeptHistoryFields(items, update), keptHistoryNucid(update));
        writeVerbatim(&update);
    }
}

void Converter::writeHRecord(const std::vector<std::string>& items, const std::string& recordNucid) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& item : items) {
        std::string piece = item + "$";
        if (!line.empty() && line.size() + piece.size() > kTextColumns) {
            lines.push_back(line);
            line.clear();
        }
        line += piece;
        // The reader reads the end of a card in a history text as a blank unless a blank or a "$"
        // meets it: a longer item is cut after its last "$" that fits, else before a blank, so
        // that the next card begins with it; only a word longer than a card is cut inside.
        while (line.size() > kTextColumns) {
            const std::size_t dollar = line.rfind('$', kTextColumns - 1);
            std::size_t cut = dollar != std::string::npos && dollar > 0 ? dollar + 1 : kTextColumns;
            if (cut == kTextColumns && line[kTextColumns] != ' ') {
                const std::size_t blank = line.rfind(' ', kTextColumns - 1);
                if (blank != std::string::npos && blank > 0) cut = blank;
            }
            while (cut > 1 && line[cut - 1] == ' ') --cut;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::vector<std::string> cards;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Card card(recordNucid.empty() ? nucid : recordNucid, i == 0 ? ' ' : continuationChar(i), ' ', 'H', ' ');
        card.put(10, 80, lines[i].substr(0, kTextColumns));
        cards.push_back(card.text());
    }
    out.append(cards, CardOrigin{CardOrigin::Record, historyOwner, nullptr});
}

void Converter::writeGeneralComments() {
    const Json* comments = root.find("comments");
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
        std::string text = c.str();
        // Each table comment writes one general comment of its text; any further one is written
        // here, or it would not be written at all.
        if (auto found = tableCommentTexts.find(text); found != tableCommentTexts.end() && found->second > 0) {
            --found->second;
            mergedComments[text].push_back(&c);
            warn("general comment duplicated in a table comment, written once: " + text.substr(0, utf8Boundary(text, 50)));
            continue;
        }
        writeOneComment(nucid, ' ', "", false, text, true, nullptr, CardOrigin{CardOrigin::Comment, &c, nullptr});
    }
}

namespace {

// The record type letter of the last record card of the list, or a blank.
char lastRecordType(const CardList& list) {
    for (auto card = list.cards.rbegin(); card != list.cards.rend(); ++card)
        if (startsRecordCard(*card)) return keptRecordType(*card);
    return ' ';
}

}  // namespace

// Data-set comments about delayed particles and general comments with a particle letter, with the
// letter, column 9 and field list they were given.
void Converter::writeParticleComments(std::size_t afterIdentification) {
    CardList cards;
    std::string recordTypes;  // the record type letters the comments are about
    particleCommentCards(cards, recordTypes);
    // A comment about a record type reads back as a comment of the record before it when that
    // record is of its type: after kept records of the header of that type (a DP record before
    // the first level) the comments go before those records, right after the identification.
    const char last = lastRecordType(out);
    const std::size_t at = last != ' ' && recordTypes.find(last) != std::string::npos ? afterIdentification : out.size();
    out.cards.insert(out.cards.begin() + static_cast<std::ptrdiff_t>(at), cards.cards.begin(), cards.cards.end());
    out.origins.insert(out.origins.begin() + static_cast<std::ptrdiff_t>(at), cards.origins.begin(), cards.origins.end());
}

void Converter::particleCommentCards(CardList& list, std::string& recordTypes) {
    const Json* comments = root.find(kParticleComments);
    if (comments == nullptr) return;
    if (!comments->isArray()) {
        warn("'" + std::string(kParticleComments) + "' is not an array of comments, not written");
        return;
    }
    for (const Json& c : comments->items()) {
        if (!c.isObject()) {
            warn("unexpected comment value");
            continue;
        }
        const auto letter = [this, &c](std::string_view name, char absent) {
            const std::string text = str(&c, name);
            return text.size() == 1 ? text[0] : absent;
        };
        const char recordType = letter("recordType", ' ');
        const char column9 = letter("column9", ' ');
        const std::string fields = str(&c, "fields");
        std::string text = str(&c, "text");
        const char kind = commentType(text);
        const Json* lines = c.find(kTableLines);
        std::vector<std::string> cards =
            lines != nullptr && lines->isArray()
                ? tableCards(recordType, *lines)
                : commentCards(nucid, kind, recordType, fields, recordType != ' ' && fields.empty(), toEnsdfText(text));
        for (std::string& card : cards) {
            if (card.size() < 9) card.resize(9, ' ');
            card[8] = column9;
            card.erase(card.find_last_not_of(' ') + 1);  // a comment without text ends in column 8
        }
        recordTypes += recordType;
        list.append(cards, CardOrigin{CardOrigin::Comment, &c, nullptr});
    }
}

void Converter::writeTables() {
    const Json* tables = root.find("tables");
    if (tables == nullptr) return;
    if (!tables->isArray()) {
        warn("'tables' is not an array of tables, not written");
        return;
    }
    std::size_t t = 0;
    for (const Json& table : tables->items()) {
        if (!table.isArray()) {
            warn("table " + std::to_string(t++) + " is not an array of lines, not written");
            continue;
        }
        ++t;
        std::vector<std::string> cards;
        std::size_t i = 0;
        for (const Json& line : table.items()) {
            std::string text = line.str();
            if (text.size() > kTextColumns) {
                warn("table line longer than 71 characters, truncated: " + text);
                text = text.substr(0, kTextColumns);
            }
            Card card(nucid, i == 0 ? ' ' : continuationChar(i), 't', ' ', ' ');
            card.put(10, 80, text);
            cards.push_back(card.text());
            ++i;
        }
        out.append(cards, CardOrigin{CardOrigin::Table, &table, nullptr});
    }
}

void Converter::checkOtherTables() {
    if (!root.isObject()) return;
    for (const auto& [key, value] : root.members())
        if (!isDocumentMember(key)) warn("top-level member '" + std::string(key) + "' is not converted");
}

}  // namespace ensdf
