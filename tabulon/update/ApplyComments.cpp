// Pairing the comments of the base and edited records and carrying edits,
// removals and additions into the document.

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "ensdf/Text.h"
#include "schema/KeptFields.h"
#include "schema/RecordFields.h"
#include "schema/Verbatim.h"
#include "update/Updater.h"

namespace ensdf {

namespace {

std::string quoted(const EnsdfComment& comment) {
    std::string out(1, '"');
    out += shorten(comment.text);
    out += '"';
    return out;
}

// The table a comment letter names ('B' for both B and E), or 0 for none.
char tableLetter(char recordType) {
    if (recordType == 'E') return 'B';
    if (recordType == 'L' || recordType == 'G' || recordType == 'B' || recordType == 'A') return recordType;
    return 0;
}

// A data-set comment about a record type without a table or place of its own (cD, cQ ...) is
// kept, as the creation keeps it, with the general comments and without its field list.
bool keptAsGeneral(const EnsdfComment& comment) {
    return std::string_view(" LGBEAPN").find(comment.recordType) == std::string_view::npos;
}

std::string datasetLooseKey(const EnsdfComment& comment) {
    if (!keptAsGeneral(comment)) return looseCommentKey(comment);
    EnsdfComment general = comment;
    general.recordType = ' ';
    general.fields.clear();
    return looseCommentKey(general);
}

}  // namespace

bool Updater::addComment(const JsonPath& objectPath, std::string text, const std::string& line) {
    Json* object = resolve(doc, objectPath);
    if (object == nullptr || !object->isObject()) return false;
    Json& array = ensureArray(*object, "comments");
    addedComments.push_back(AddedComment{child(objectPath, "comments"), array.size(), modifications.size(), false, {}});
    array.items().push_back(Json::string(std::move(text)));
    modification(line);
    return true;
}

std::string Updater::commentText(const EnsdfComment& comment, std::string_view label) {
    return commentToJsonText(comment, label, warnings);
}

std::vector<std::string> Updater::jsonTextCandidates(const EnsdfComment& comment) {
    std::vector<std::string> scratch;  // conversion problems are reported when a text is written
    std::vector<std::string> texts{commentToJsonText(comment, "", scratch)};
    if (!comment.fields.empty()) {
        texts.push_back(commentToJsonText(comment, commentLabel(comment.fields), scratch));
        texts.push_back(commentToJsonText(comment, stripFlags(comment.fields), scratch));
    }
    return texts;
}

bool Updater::holdsJsonText(const EnsdfComment& baseComment, const EnsdfComment& comment,
                            const std::vector<std::string>& texts, bool anyFields) {
    const std::size_t card = baseComment.cardIndex;
    if (card >= origins.size()) return false;
    const std::int32_t kind = origins[card].kind;
    if (kind != CardOrigin::Comment && kind != CardOrigin::TableComment) return false;
    JsonPath p;
    if (!originPath(card, p)) return false;
    const Json* v = resolve(doc, p);
    if (v == nullptr) return false;
    // A comment moved to another table, or from the general comments into a table,
    // is a removal and an addition even when its text stays the same.
    if (kind == CardOrigin::TableComment && tableLetter(baseComment.recordType) != tableLetter(comment.recordType))
        return false;
    if (kind == CardOrigin::Comment && comment.recordType != baseComment.recordType &&
        tableLetter(comment.recordType) != 0)
        return false;
    if (kind == CardOrigin::TableComment) {
        // A table comment keeps its columns: the same text about the same fields.
        if (!v->isObject() || stripFlags(baseComment.fields) != stripFlags(comment.fields)) return false;
        const Json* text = v->get("text");
        // A table kept as its lines is the same only in the same layout.
        if (const Json* lines = v->get(kTableLines); lines != nullptr && !sameJson(*lines, tableLines(comment)))
            return false;
        return text != nullptr && text->isString() && text->asString() == texts.front();
    }
    if (const Json* lines = v->isObject() ? v->get(kTableLines) : nullptr; lines != nullptr) {
        // A normalization table kept as its lines: the same only in the same layout.
        const Json* text = v->get("text");
        return sameJson(*lines, tableLines(comment)) && text != nullptr && text->isString() &&
               std::find(texts.begin(), texts.end(), text->asString()) != texts.end();
    }
    if (!v->isString()) return false;
    // The text without label stands for a comment about the same fields; a text with
    // the label in it for a comment whose label the rendering kept in the text.
    const bool sameFields = anyFields || stripFlags(baseComment.fields) == stripFlags(comment.fields);
    if (sameFields && v->asString() == texts.front()) return true;
    // (The rendering takes a label in the text back out as the field list: same fields.)
    if (!baseComment.fields.empty() && !anyFields && !sameFields) return false;
    for (std::size_t i = 1; i < texts.size(); ++i)
        if (v->asString() == texts[i]) return true;
    return false;
}

void Updater::applyComments(const std::vector<EnsdfComment>& baseComments,
                            const std::vector<EnsdfComment>& modComments, const EnsdfRecord* record,
                            const JsonPath* recordPath, const std::vector<const EnsdfComment*>* orphans) {
    CommentPairing pairing;
    pairing.base.assign(baseComments.size(), false);
    pairing.modified.assign(modComments.size(), false);
    pairIdenticalComments(baseComments, modComments, pairing);
    pairCommentsHeldAsJsonText(baseComments, modComments, record == nullptr, pairing);
    if (orphans != nullptr) pairCommentsKeptAsGeneral(baseComments, *orphans, pairing);
    if (record == nullptr) pairGeneralCopiesOfTableComments(baseComments, modComments, pairing);
    pairEditedComments(baseComments, modComments, record != nullptr, pairing);
    settleBaseComments(baseComments, modComments, pairing);
    addUnpairedComments(modComments, record, recordPath, pairing);
}

// Exact pairs change nothing.
void Updater::pairIdenticalComments(const std::vector<EnsdfComment>& baseComments,
                                    const std::vector<EnsdfComment>& modComments, CommentPairing& pairing) {
    // Each edited comment takes the first base comment of its key not yet taken. A record has a
    // few comments: a scan finds that one without the map (the cost of most records' pairing).
    constexpr std::size_t kFew = 8;
    if (baseComments.size() <= kFew) {
        std::string keys[kFew];
        bool taken[kFew] = {};
        for (std::size_t b = 0; b < baseComments.size(); ++b) keys[b] = commentKey(baseComments[b]);
        for (std::size_t m = 0; m < modComments.size(); ++m) {
            const std::string key = commentKey(modComments[m]);
            for (std::size_t b = 0; b < baseComments.size(); ++b) {
                if (taken[b] || keys[b] != key) continue;
                taken[b] = true;
                pairing.base[b] = true;
                pairing.modified[m] = true;
                break;
            }
        }
        return;
    }
    std::map<std::string, std::deque<std::size_t>> byKey;
    for (std::size_t b = 0; b < baseComments.size(); ++b) byKey[commentKey(baseComments[b])].push_back(b);
    for (std::size_t m = 0; m < modComments.size(); ++m) {
        auto found = byKey.find(commentKey(modComments[m]));
        if (found == byKey.end() || found->second.empty()) continue;
        pairing.base[found->second.front()] = true;
        pairing.modified[m] = true;
        found->second.pop_front();
    }
}

// A comment whose JSON text is what the document already holds is the same
// comment, even when the rendering wrote it differently (a field label the
// rendering does not recognise stays in the text, for instance). Comments of the
// data set about records without a table were kept as general comments.
void Updater::pairCommentsHeldAsJsonText(const std::vector<EnsdfComment>& baseComments,
                                         const std::vector<EnsdfComment>& modComments, bool ofDataset,
                                         CommentPairing& pairing) {
    for (std::size_t m = 0; m < modComments.size(); ++m) {
        if (pairing.modified[m]) continue;
        const std::vector<std::string> candidates = jsonTextCandidates(modComments[m]);
        for (std::size_t b = 0; b < baseComments.size(); ++b) {
            if (pairing.base[b] || !holdsJsonText(baseComments[b], modComments[m], candidates, ofDataset)) continue;
            pairing.base[b] = true;
            pairing.modified[m] = true;
            break;
        }
    }
}

// Comments of records the document does not hold (delayed-particle records,
// for instance) were kept as general comments: they are not removed.
void Updater::pairCommentsKeptAsGeneral(const std::vector<EnsdfComment>& baseComments,
                                        const std::vector<const EnsdfComment*>& orphans, CommentPairing& pairing) {
    std::vector<bool> used(orphans.size(), false);
    for (std::size_t b = 0; b < baseComments.size(); ++b) {
        if (pairing.base[b]) continue;
        for (std::size_t o = 0; o < orphans.size() && !pairing.base[b]; ++o) {
            const EnsdfComment& orphan = *orphans[o];
            if (used[o] || !holdsJsonText(baseComments[b], orphan, jsonTextCandidates(orphan), true)) continue;
            used[o] = true;
            pairing.base[b] = true;
        }
    }
}

// A general comment with the text of a table comment was written once, as the
// table comment; the file may give it twice. The general comment it names is then
// still there, unchanged: it is neither added again nor rewritten nor removed.
void Updater::pairGeneralCopiesOfTableComments(const std::vector<EnsdfComment>& baseComments,
                                               const std::vector<EnsdfComment>& modComments,
                                               CommentPairing& pairing) {
    for (std::size_t m = 0; m < modComments.size(); ++m) {
        const EnsdfComment& mc = modComments[m];
        if (pairing.modified[m] || mc.recordType != ' ' || mc.kind == 'T' || mc.kind == 't') continue;
        const std::vector<std::string> candidates = jsonTextCandidates(mc);
        for (const EnsdfComment& bc : baseComments) {
            if (bc.cardIndex >= origins.size()) continue;
            const Json* copy = origins[bc.cardIndex].mergedComment;
            if (copy == nullptr || pairing.keptCopies.count(copy) != 0) continue;
            JsonPath cp;
            const Json* value = pathOf(copy, cp) ? resolve(doc, cp) : nullptr;
            if (value == nullptr || !value->isString() ||
                std::find(candidates.begin(), candidates.end(), value->asString()) == candidates.end())
                continue;
            pairing.keptCopies.insert(copy);
            pairing.modified[m] = true;
            break;
        }
    }
}

// Edited comments: same kind class, record type and fields.
void Updater::pairEditedComments(const std::vector<EnsdfComment>& baseComments,
                                 const std::vector<EnsdfComment>& modComments, bool ofRecord,
                                 CommentPairing& pairing) {
    for (std::size_t m = 0; m < modComments.size(); ++m) {
        if (pairing.modified[m]) continue;
        const EnsdfComment& mc = modComments[m];
        const std::string loose = ofRecord ? looseCommentKey(mc) : datasetLooseKey(mc);
        for (std::size_t b = 0; b < baseComments.size(); ++b) {
            if (pairing.base[b]) continue;
            const EnsdfComment& bc = baseComments[b];
            if ((ofRecord ? looseCommentKey(bc) : datasetLooseKey(bc)) != loose) continue;
            JsonPath p;
            if (!originPath(bc.cardIndex, p)) continue;
            Json* v = resolve(doc, p);
            if (v == nullptr) continue;
            pairing.base[b] = true;
            pairing.modified[m] = true;
            const CardOrigin& origin = origins[bc.cardIndex];
            const Json before = *v;
            if (origin.kind == CardOrigin::TableComment)
                rewriteTableComment(mc, origin, p, *v, pairing);
            else if (origin.kind == CardOrigin::Table)
                *v = tableLines(mc);
            else if (p.size() == 2 && !p[0].isIndex && p[0].key == kParticleComments)
                *v = particleCommentValue(mc, commentText(mc, ""));
            else if (heldAsNormalizationComment(p))
                *v = normalizationCommentValue(mc, v->isObject() && v->get(kTableLines) != nullptr);
            else
                rewriteComment(mc, ofRecord, *v);
            if (!sameJson(before, *v)) modification(pathStr(p) + ": comment modified -> " + quoted(mc));
            break;
        }
    }
}

void Updater::rewriteTableComment(const EnsdfComment& mc, const CardOrigin& origin, const JsonPath& p, Json& v,
                                  const CommentPairing& pairing) {
    if (!v.isObject()) v = Json::object();
    const std::string text = commentText(mc, "");  // converted once: its problems are reported once
    v.set("text", Json::string(text));
    if (v.get(kTableLines) != nullptr) v.set(kTableLines, tableLines(mc));
    tableColumnsRows(mc, v);
    pendingTables.emplace_back(p, mc);
    JsonPath mp;
    if (pairing.keptCopies.count(origin.mergedComment) == 0 && pathOf(origin.mergedComment, mp)) {
        if (Json* merged = resolve(doc, mp)) {
            Json copy = Json::string(text);
            if (!sameJson(*merged, copy)) {
                *merged = std::move(copy);
                modification(pathStr(mp) + ": comment modified (copy of the table comment)");
            }
        }
    }
}

// An element of a parent's kept normalization comments: its field list stays its label.
bool Updater::heldAsNormalizationComment(const JsonPath& path) {
    return path.size() >= 2 && path.back().isIndex && !path[path.size() - 2].isIndex &&
           path[path.size() - 2].key == kNormalizationComments;
}

void Updater::rewriteComment(const EnsdfComment& mc, bool ofRecord, Json& v) {
    if (v.isObject() && v.get("comments") != nullptr) {
        Json* comments = v.get("comments");
        if (comments->isArray() && comments->size() > 0) comments->items()[0] = Json::string(commentText(mc, ""));
    } else {
        std::string label;
        if (ofRecord && splitTop(mc.fields, ',').size() >= 2) label = commentLabel(mc.fields);
        // A comment held with its field list as a label (a field without a quantity) keeps it.
        for (const std::string& held : {commentLabel(mc.fields), stripFlags(mc.fields)})
            if (label.empty() && !held.empty() && v.isString() && v.asString().starts_with(held + ": ")) label = held;
        v = Json::string(commentText(mc, label));
    }
}

// Base comments: table comments queued for their rows, unpaired ones removed.
void Updater::settleBaseComments(const std::vector<EnsdfComment>& baseComments,
                                 const std::vector<EnsdfComment>& modComments, const CommentPairing& pairing) {
    for (std::size_t b = 0; b < baseComments.size(); ++b) {
        const EnsdfComment& bc = baseComments[b];
        const CardOrigin* origin = bc.cardIndex < origins.size() ? &origins[bc.cardIndex] : nullptr;
        if (pairing.base[b]) {
            if (origin == nullptr || origin->kind != CardOrigin::TableComment) continue;
            JsonPath p;
            if (!originPath(bc.cardIndex, p)) continue;
            const std::string key = commentKey(bc);
            for (const EnsdfComment& mc : modComments)
                if (commentKey(mc) == key) {
                    pendingTables.emplace_back(p, mc);
                    break;
                }
            continue;
        }
        JsonPath p;
        if (!originPath(bc.cardIndex, p)) {
            warning("comment removed but not found in the JSON: " + shorten(bc.text));
            continue;
        }
        PendingRemoval removal;
        removal.path = p;
        removal.line = modifications.size();
        modification(pathStr(p) + ": comment removed " + quoted(bc));
        if (origin != nullptr && pairing.keptCopies.count(origin->mergedComment) == 0 &&
            pathOf(origin->mergedComment, removal.mergedPath)) {
            removal.hasMerged = true;
            modification(pathStr(removal.mergedPath) + ": comment removed (copy of the table comment)");
        }
        pendingRemovals.push_back(std::move(removal));
    }
}

// Edited comments left without a pair are new.
void Updater::addUnpairedComments(const std::vector<EnsdfComment>& modComments, const EnsdfRecord* record,
                                  const JsonPath* recordPath, const CommentPairing& pairing) {
    for (std::size_t m = 0; m < modComments.size(); ++m) {
        if (pairing.modified[m]) continue;
        const EnsdfComment& c = modComments[m];
        if (record != nullptr && recordPath != nullptr)
            addRecordComment(c, *record, *recordPath);
        else
            addDatasetComment(c);
    }
}

void Updater::addRecordComment(const EnsdfComment& c, const EnsdfRecord& record, const JsonPath& rp) {
    Json* o = resolve(doc, rp);
    if (o == nullptr || !o->isObject()) return;
    const std::vector<std::string> pieces = splitTop(c.fields, ',');
    if (record.type == "N" && pieces.size() >= 2) {
        FieldTargetResult t;
        const std::string first = trim(stripFlags(pieces.front()), kBlanksAndTabs);
        if (fieldTarget(record, rp, first, false, t)) {
            const JsonPath qPath = child(t.targetPath, t.key);
            if (addComment(qPath, commentText(c, commentLabel(c.fields)),
                           pathStr(child(qPath, "comments")) + ": added " + quoted(c)))
                return;
        }
    }
    if (c.fields.empty() || pieces.size() >= 2) {
        if (record.type == "N" && keepsNormalizationComments(rp)) {
            addNormalizationComment(c, rp, "normalization comment without single field: added to the parent comments");
            return;
        }
        if (addComment(rp, commentText(c, commentLabel(c.fields)),
                       pathStr(child(rp, "comments")) + ": added " + quoted(c)) &&
            record.type == "N")
            addedComments.back().note = "normalization comment without single field: added to the parent comments";
        return;
    }
    const std::string f = trim(c.fields, kBlanksAndTabs);
    Json* t = nullptr;
    JsonPath tp;
    const bool transition = record.type == "B" || record.type == "E";
    if (transition && f == kShapeFlag) {
        if (const Json* shape = o->get("spectralShape"); shape != nullptr && shape->isString()) {
            Json comments = Json::array();
            comments.items().push_back(*shape);
            Json object = Json::object();
            object.set("comments", std::move(comments));
            o->set("spectralShape", std::move(object));
            warning(pathStr(child(rp, "spectralShape")) + ": string converted to an object to hold several comments");
        }
    }
    // The place creation gives such a comment; a field held outside the record (a normalization)
    // is found from its location.
    CommentPlace place = commentPlace(*o, dialect->id, record.type, trim(stripFlags(f), kBlanksAndTabs), effectiveMode);
    // A document that keeps no fields as text gets no kept field for a comment either.
    if (!holdsKept && !place.path.empty() && place.path.front() == kKeptFields) place.path.clear();
    if (!place.path.empty()) {
        t = o;
        tp = rp;
        for (const std::string& name : place.path) {
            Json* next = t->isObject() ? t->get(name) : nullptr;
            if (next == nullptr && place.make && t->isObject()) next = &t->set(name, Json::object());
            t = next;
            if (t == nullptr) break;
            tp = child(std::move(tp), name);
        }
    } else if (FieldTargetResult ft; fieldTarget(record, rp, f, false, ft) && ft.loc.anchor != FieldLoc::Anchor::Record) {
        t = ft.target->get(ft.key);
        tp = child(ft.targetPath, ft.key);
    }
    if (t != nullptr && t->isObject()) {
        addComment(tp, commentText(c, ""), pathStr(child(tp, "comments")) + ": added " + quoted(c));
        return;
    }
    if (record.type == "N" && keepsNormalizationComments(rp)) {
        addNormalizationComment(c, rp, "comment on field " + f + " without JSON quantity: added to the record comments with a label");
        return;
    }
    warning("comment on field " + f + " without JSON quantity: added to the record comments with a label");
    addComment(rp, commentText(c, commentLabel(f)), pathStr(child(rp, "comments")) + ": added " + quoted(c));
}

// A document that keeps what the schema cannot say keeps a new comment of the normalization record
// that no value takes beside the parent's comments, so that it is written back on the N record.
bool Updater::keepsNormalizationComments(const JsonPath& parentPath) {
    if (parentPath.empty() || (parentPath[0].key != "parent" && parentPath[0].key != "parents")) return false;
    const Json* parent = resolve(doc, parentPath);
    return parent != nullptr && parent->isObject() && (holdsKept || parent->get(kNormalizationComments) != nullptr);
}

void Updater::addNormalizationComment(const EnsdfComment& c, const JsonPath& parentPath, std::string note) {
    Json* parent = resolve(doc, parentPath);
    const JsonPath arrayPath = child(parentPath, kNormalizationComments);
    Json* kept = &memberBeforeKeptRecords(*parent, kNormalizationComments, Json::array());
    if (!kept->isArray()) *kept = Json::array();
    addedComments.push_back(AddedComment{arrayPath, kept->size(), modifications.size(), false, std::move(note)});
    kept->items().push_back(normalizationCommentValue(c, c.kind == 'T' || c.kind == 't'));
    modification(pathStr(arrayPath) + ": added " + quoted(c));
}

// An element of a parent's kept normalization comments: its text with the field list as label, and
// for a table the object of that text and its lines.
Json Updater::normalizationCommentValue(const EnsdfComment& c, bool table) {
    Json text = Json::string(commentText(c, commentLabel(stripFlags(c.fields))));
    if (!table) return text;
    Json object = Json::object();
    object.set("text", std::move(text));
    object.set(kTableLines, tableLines(c));
    return object;
}

void Updater::addDatasetComment(const EnsdfComment& c) {
    const char type = c.recordType;
    // A document that keeps what the schema cannot say keeps a new comment's particle letter too.
    if (holdsKept && isParticleComment(c)) {
        ensureArray(doc, kParticleComments).items().push_back(particleCommentValue(c, commentText(c, "")));
        modification("$." + std::string(kParticleComments) + ": added " + quoted(c));
        return;
    }
    if (type == ' ') {
        if (dialect->tablesOfDataset && (c.kind == 'T' || c.kind == 't')) {
            ensureArray(doc, "tables").items().push_back(tableLines(c));
            modification("$.tables: added " + quoted(c));
            return;
        }
        if (!c.fields.empty())
            warning("general comment with field list '" + c.fields + "': field list kept as a label");
        addComment({}, commentText(c, stripFlags(c.fields)), "$.comments: added " + quoted(c));
        return;
    }
    const TableKind* kind = tableOfRecord(type);
    if (kind == nullptr) {
        warning("comment on record type '" + std::string(1, type) + "' kept in the general comments");
        addComment({}, commentText(c, ""), "$.comments: added " + quoted(c));
        return;
    }
    Json object = Json::object();
    object.set("text", Json::string(commentText(c, "")));
    tableColumnsRows(c, object);
    // A document that keeps what the schema cannot say keeps a new table's layout too.
    if (holdsKept && (c.kind == 'T' || c.kind == 't') && c.fields.find('(') == std::string::npos)
        object.set(kTableLines, tableLines(c));
    ensureArray(ensureObject(doc, kind->member), "comments").items().push_back(std::move(object));
    modification("$." + std::string(kind->member) + ".comments: added " + quoted(c));
}

}  // namespace ensdf
