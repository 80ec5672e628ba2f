// The update driver: render, align, apply, then the deferred steps and the report.

#include <algorithm>
#include <optional>
#include <set>

#include "ensdf/CardReader.h"
#include "ensdf/RecordCards.h"
#include "ensdf/Text.h"
#include "update/Updater.h"

namespace ensdf {

namespace {

// Once `base` is read from the rendered cards and the reader's warnings are sorted, no later step
// reads the cards (the records keep what they need of them): letting them go before the
// alignment lowers the update's peak memory by about their size, 2.7 % (BENCHMARKS.md).
void releaseRenderedCards(std::vector<std::string>& rendered) { std::vector<std::string>().swap(rendered); }

}  // namespace

UpdateReport updateJsonFromEnsdf(Json& doc, const std::vector<std::string>& cards,
                                 const UpdateOptions& options) {
    Updater updater(doc, options);
    return updater.run(cards);
}

Updater::Updater(Json& document, const UpdateOptions& options)
    : doc(document),
      historyAuthor(options.historyAuthor),
      historyComment(options.historyComment),
      historyDate(options.historyDate),
      ensdfRounding(options.ensdfRounding),
      refuseUnrelated(options.refuseUnrelatedFile) {}

void Updater::pairMovedNormalizationComments() {
    // The parent's P and N records are rendered from the parent object. The creation keeps a
    // normalisation comment without a normalisation value in the parent's comments (rendered
    // after the P record), and a normalisation comment that stands before the N record with the
    // value it names (rendered after the N record). Such a comment, unchanged, is paired here
    // with the place the rendering gave it; every other comment is paired where it stands.
    // (comment, where it stands: the record type, or "" for the data set)
    // The comments of a record kept as cards are among its cards and stay with it.
    auto keptAsCards = [this](std::size_t b) {
        JsonPath path;
        return originPath(base.records[b].cardIndex, path) && isVerbatimPath(path);
    };
    std::vector<std::pair<const EnsdfComment*, std::string>> baseCandidates, modCandidates;
    for (std::size_t b = 0; b < base.records.size(); ++b) {
        const EnsdfRecord& record = base.records[b];
        if ((record.type == "P" || record.type == "N") && !keptAsCards(b))
            for (const EnsdfComment& c : record.comments) baseCandidates.emplace_back(&c, record.type);
    }
    for (const EnsdfComment& c : base.comments)
        if (c.recordType == 'N') baseCandidates.emplace_back(&c, "");
    for (std::size_t m = 0; m < modified.records.size(); ++m) {
        const EnsdfRecord& record = modified.records[m];
        if (record.type == "N" && !(modifiedMatch[m] >= 0 && keptAsCards(static_cast<std::size_t>(modifiedMatch[m]))))
            for (const EnsdfComment& c : record.comments) modCandidates.emplace_back(&c, record.type);
    }
    for (const EnsdfComment& c : modified.comments)
        if (c.recordType == 'N') modCandidates.emplace_back(&c, "");
    if (baseCandidates.empty() || modCandidates.empty()) return;

    for (const auto& [m, modPlace] : modCandidates) {
        for (const auto& [b, basePlace] : baseCandidates) {
            if (basePlace == modPlace || movedBaseComments.count(b->cardIndex) != 0) continue;
            EnsdfComment same = *m;
            same.recordType = b->recordType;
            if (commentKey(same) != commentKey(*b) && !holdsJsonText(*b, same, jsonTextCandidates(same)))
                continue;
            movedBaseComments.insert(b->cardIndex);
            movedModComments.insert(m->cardIndex);
            break;
        }
    }
}

// The reader's warnings on the edited file, less those the rendering of the document meets as
// well (records kept as cards) and long cards whose first 80 columns the document holds: what the
// creation said of the file already is no news about the edit.
void Updater::readerWarnings(const std::vector<std::string>& rendered, const std::vector<std::string>& cards) {
    std::multiset<std::string> seen;
    for (const Warning& w : base.warnings) seen.insert(w.text);
    std::set<std::string> blankTails;  // the warnings of long cards with nothing after column 80
    for (std::string_view line : cards) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.size() > kCardWidth && line.find_first_not_of(' ', kCardWidth) == std::string_view::npos)
            blankTails.insert("card longer than 80 characters (truncated): " + std::string(line.substr(0, kCardWidth)) +
                              " ... (" + std::to_string(line.size()) + " characters)");
    }
    std::set<std::string_view> renderedCards;
    static constexpr std::string_view kLong = "card longer than 80 characters (truncated): ";
    for (const Warning& read : modified.warnings) {
        const std::string& w = read.text;
        if (const auto it = seen.find(w); it != seen.end()) {
            seen.erase(it);
            continue;
        }
        if (blankTails.count(w) != 0) continue;
        if (read.kind == WarningKind::LongCard) {
            if (renderedCards.empty()) renderedCards.insert(rendered.begin(), rendered.end());
            std::string card = w.substr(kLong.size(), kCardWidth);
            card.erase(card.find_last_not_of(' ') + 1);
            if (renderedCards.count(card) != 0) continue;
        }
        warning("ENSDF: " + w);
    }
}

UpdateReport Updater::run(const std::vector<std::string>& cards) {
    dialect = &describe(detectDialect(doc));

    std::vector<std::string> rendered;
    {
        JsonToEnsdfOptions renderOptions;
        renderOptions.writeFinalLevels = true;
        renderOptions.identificationDate.clear();
        renderOptions.listUnusedPaths = false;
        JsonToEnsdfResult result = jsonToEnsdf(doc, renderOptions);
        rendered = std::move(result.cards);
        origins = std::move(result.origins);
        // The rendering read the document as it stands now: its flags are this document's.
        calculatedEndpointFlags = std::move(result.calculatedEndpoints);
    }

    // The rendering reads the first member of a repeated key: the others are never updated.
    for (const std::string& path : doc.faults().repeatedKeys)
        warning(path + ": repeated key (the first member of that name is read)");
    collectPaths();
    if (const Json* mode = doc.get("decayMode")) decayMode = mode->str();
    effectiveMode = effectiveDecayMode(doc);
    holdsKept = holdsKeptFields(doc);
    markRecomputableEndpoints();

    base = parseEnsdf(rendered);
    modified = parseEnsdf(cards);
    readerWarnings(rendered, cards);
    releaseRenderedCards(rendered);

    emptyShapesBefore = emptyShapes();
    align();
    if (refuseUnrelated) refuseUnrelatedFile();
    pairMovedNormalizationComments();
    auto kept = [](const std::vector<EnsdfComment>& comments, const std::set<std::size_t>& consumed) {
        std::vector<EnsdfComment> out;
        for (const EnsdfComment& c : comments)
            if (consumed.count(c.cardIndex) == 0) out.push_back(c);
        return out;
    };

    // The cards of each edited record are needed for records kept as cards only: found when the
    // first of those is met.
    std::optional<RecordCards> modifiedCards;
    for (std::size_t b = 0; b < base.records.size(); ++b) {
        if (baseMatch[b] < 0) continue;
        const EnsdfRecord& baseRecord = base.records[b];
        const EnsdfRecord& modRecord = modified.records[static_cast<std::size_t>(baseMatch[b])];
        JsonPath path;
        if (!originPath(baseRecord.cardIndex, path)) {
            warning("no JSON origin for record " + baseRecord.card);
            continue;
        }
        if (isVerbatimPath(path)) {
            if (!modifiedCards) modifiedCards.emplace(modified, cards);
            applyVerbatim(path, modifiedCards->of(static_cast<std::size_t>(baseMatch[b])));
            continue;
        }
        applyRecord(baseRecord, modRecord, path);
        if (movedBaseComments.empty() && movedModComments.empty())
            applyComments(baseRecord.comments, modRecord.comments, &baseRecord, &path);
        else
            applyComments(kept(baseRecord.comments, movedBaseComments), kept(modRecord.comments, movedModComments),
                          &baseRecord, &path);
    }
    std::vector<const EnsdfComment*> orphans;
    for (std::size_t m = 0; m < modified.records.size(); ++m)
        if (modifiedMatch[m] < 0)
            for (const EnsdfComment& comment : modified.records[m].comments)
                if (movedModComments.count(comment.cardIndex) == 0) orphans.push_back(&comment);
    applyComments(kept(base.comments, movedBaseComments), kept(modified.comments, movedModComments), nullptr,
                  nullptr, &orphans);
    settleRemovedComments();

    updateTableRows();
    recomputeEndpoints();
    performDeletions();
    dropEmptyShapes();
    addHistory();

    UpdateReport report;
    report.dialect = dialect->id;
    for (std::size_t i = 0; i < modifications.size(); ++i)
        if (cancelledLines.count(i) == 0) report.modifications.push_back(std::move(modifications[i]));
    report.warnings = std::move(warnings);
    report.recordsAddedOrRemoved = recordsAddedOrRemoved;
    return report;
}

// Records removed from the file are not applied, but the comments of records that seem removed
// are: a file in which most of the master's records are missing was read wrongly (its line ends
// lost) or is another data set, and applying it would empty the master of its comments.
void Updater::refuseUnrelatedFile() const {
    std::size_t missing = 0;
    for (const int match : baseMatch) missing += match < 0 ? 1 : 0;
    constexpr std::size_t kFewest = 4;  // a master of a few records may lose half of them in an edit
    if (base.records.size() < kFewest || 2 * missing <= base.records.size()) return;
    throw UpdateRefused(std::to_string(missing) + " of " + std::to_string(base.records.size()) +
                        " records of the master are missing: not an edit of its rendering; nothing updated");
}

// A comment that left one record and was added to the same comments array from
// another record (a normalisation comment kept with the parent, for instance) has
// not changed: the addition and the removal cancel out.
void Updater::settleRemovedComments() {
    for (const PendingRemoval& removal : pendingRemovals) {
        const Json* value = resolve(doc, removal.path);
        bool moved = false;
        if (value != nullptr && value->isString() && !removal.path.empty() && removal.path.back().isIndex) {
            const JsonPath array(removal.path.begin(), removal.path.end() - 1);
            for (AddedComment& added : addedComments) {
                if (added.cancelled || added.arrayPath != array) continue;
                const Json* text = resolve(doc, childIndex(array, added.index));
                if (text == nullptr || !text->isString() || text->asString() != value->asString()) continue;
                added.cancelled = true;
                moved = true;
                deletions.push_back(childIndex(array, added.index));
                cancelledLines.insert(added.line);
                cancelledLines.insert(removal.line);
                break;
            }
        }
        if (moved) continue;
        deletions.push_back(removal.path);
        if (removal.hasMerged) deletions.push_back(removal.mergedPath);
    }
    pendingRemovals.clear();
    for (const AddedComment& added : addedComments)
        if (!added.cancelled && !added.note.empty()) warning(added.note);
}

void Updater::updateTableRows() {
    for (const auto& [path, comment] : pendingTables) {
        if (comment.fields.find('(') == std::string::npos) continue;
        Json* table = resolve(doc, path);
        if (table == nullptr) continue;
        Json copy = *table;
        tableColumnsRows(comment, copy);
        table = resolve(doc, path);  // the row lookup may have added warnings only, but stay safe
        if (table == nullptr) continue;
        const std::string before = rowSummary(*table);
        const std::string after = rowSummary(copy);
        if (before == after) continue;
        for (const char* member : {"columns", "rows"}) {
            if (const Json* value = copy.get(member))
                table->set(member, *value);
            else
                table->erase(member);
        }
        modification(pathStr(path) + " rows: " + before + " -> " + after);
    }
}

void Updater::performDeletions() {
    std::vector<JsonPath> order = deletions;
    std::stable_sort(order.begin(), order.end(), [](const JsonPath& a, const JsonPath& b) {
        if (a.size() != b.size()) return a.size() > b.size();
        const std::size_t ia = a.empty() ? 0 : a.back().index;
        const std::size_t ib = b.empty() ? 0 : b.back().index;
        return ia > ib;
    });
    // A path scheduled twice is deleted once: a second removal would take the next element.
    std::set<std::string> seen;
    for (const JsonPath& path : order) {
        if (path.empty() || !seen.insert(pathStr(path)).second) continue;
        JsonPath owner(path.begin(), path.end() - 1);
        Json* container = resolve(doc, owner);
        if (container == nullptr) continue;
        const PathElem& last = path.back();
        if (last.isIndex) {
            if (!container->isArray() || last.index >= container->size()) continue;
            auto& items = container->items();
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(last.index));
            if (items.empty() && !owner.empty() && !owner.back().isIndex) {
                JsonPath holder(owner.begin(), owner.end() - 1);
                if (Json* object = resolve(doc, holder)) object->erase(owner.back().key);
            }
        } else {
            if (!container->isObject()) continue;
            Json* member = container->get(last.key);
            if (member == nullptr) continue;
            if (member->isString())
                container->erase(last.key);
            else if (member->isObject())
                member->erase("comments");
        }
    }
}

std::set<std::size_t> Updater::emptyShapes() {
    std::set<std::size_t> out;
    Json* table = doc.get("betasTable");
    Json* betas = table != nullptr && table->isObject() ? table->get("betas") : nullptr;
    if (betas == nullptr || !betas->isArray()) return out;
    for (std::size_t i = 0; i < betas->size(); ++i) {
        const Json& beta = betas->items()[i];
        const Json* shape = beta.isObject() ? beta.get("spectralShape") : nullptr;
        if (shape != nullptr && shape->isObject() && shape->size() == 0) out.insert(i);
    }
    return out;
}

void Updater::dropEmptyShapes() {
    // Only a shape this update emptied (its coefficients or comments removed, each reported)
    // goes; an empty one the document held before is left as it is.
    const std::set<std::size_t> empty = emptyShapes();
    if (empty.empty()) return;
    Json* betas = doc.get("betasTable")->get("betas");
    for (std::size_t i : empty)
        if (emptyShapesBefore.count(i) == 0) betas->items()[i].erase("spectralShape");
}

void Updater::addHistory() {
    if (historyAuthor.empty() && historyComment.empty()) return;
    std::string date = historyDate;
    if (date.empty()) date = todayIso();
    Json entry = Json::object();
    entry.set("date", Json::string(date));
    Json authors = Json::array();
    Json author = Json::object();
    author.set("name", Json::string(historyAuthor.empty() ? "unknown" : historyAuthor));
    authors.items().push_back(std::move(author));
    entry.set("authors", std::move(authors));
    if (!historyComment.empty()) entry.set("comment", Json::string(historyComment));
    Json& header = ensureObject(doc, "header");
    Json& history = ensureObject(header, "history");
    Json& updates = ensureArray(history, "updates");
    updates.items().push_back(std::move(entry));
    modification("$.header.history.updates: entry added");
}

}  // namespace ensdf
