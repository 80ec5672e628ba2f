// Pairing the comments of the base and edited records and carrying edits,
// removals and additions into the document.

#include <deque>
#include <map>

#include "update/Updater.h"

namespace ensdf {

namespace {

std::string quoted(const EnsdfComment& comment) { return "\"" + shorten(comment.text) + "\""; }

std::string trimmed(std::string_view text) {
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const std::size_t e = text.find_last_not_of(" \t");
    return std::string(text.substr(b, e - b + 1));
}

// Appends text to object."comments"; false when object cannot hold comments.
bool appendComment(Json& object, std::string text) {
    if (!object.isObject()) return false;
    ensureArray(object, "comments").items().push_back(Json::string(std::move(text)));
    return true;
}

}  // namespace

std::string Updater::commentText(const EnsdfComment& comment, std::string_view label) {
    return commentToJsonText(comment, label, warnings);
}

void Updater::applyComments(const std::vector<EnsdfComment>& baseComments,
                            const std::vector<EnsdfComment>& modComments, const EnsdfRecord* record,
                            const JsonPath* recordPath) {
    std::vector<bool> basePaired(baseComments.size(), false);
    std::vector<bool> modPaired(modComments.size(), false);

    // 1. Exact pairs change nothing.
    {
        std::map<std::string, std::deque<std::size_t>> byKey;
        for (std::size_t b = 0; b < baseComments.size(); ++b) byKey[commentKey(baseComments[b])].push_back(b);
        for (std::size_t m = 0; m < modComments.size(); ++m) {
            auto found = byKey.find(commentKey(modComments[m]));
            if (found == byKey.end() || found->second.empty()) continue;
            basePaired[found->second.front()] = true;
            modPaired[m] = true;
            found->second.pop_front();
        }
    }

    // 2. Edited comments: same kind class, record type and fields.
    for (std::size_t m = 0; m < modComments.size(); ++m) {
        if (modPaired[m]) continue;
        const EnsdfComment& mc = modComments[m];
        const std::string loose = looseCommentKey(mc);
        for (std::size_t b = 0; b < baseComments.size(); ++b) {
            if (basePaired[b]) continue;
            const EnsdfComment& bc = baseComments[b];
            if (looseCommentKey(bc) != loose) continue;
            JsonPath p;
            if (!originPath(bc.cardIndex, p)) continue;
            Json* v = resolve(doc, p);
            if (v == nullptr) continue;
            basePaired[b] = true;
            modPaired[m] = true;
            const CardOrigin& origin = origins[bc.cardIndex];
            const Json before = *v;
            bool changed = false;
            if (origin.kind == CardOrigin::TableComment) {
                if (!v->isObject()) *v = Json::object();
                v->set("text", Json::string(commentText(mc, "")));
                tableColumnsRows(mc, *v);
                pendingTables.emplace_back(p, mc);
                changed = !sameJson(before, *v);
                JsonPath mp;
                if (pathOf(origin.mergedComment, mp)) {
                    if (Json* merged = resolve(doc, mp)) {
                        Json text = Json::string(commentText(mc, ""));
                        if (!sameJson(*merged, text)) {
                            *merged = std::move(text);
                            modification(pathStr(mp) + ": comment modified (copy of the table comment)");
                        }
                    }
                }
            } else if (origin.kind == CardOrigin::Table) {
                *v = tableLines(mc);
                changed = !sameJson(before, *v);
            } else {
                if (v->isObject() && v->get("comments") != nullptr) {
                    Json* comments = v->get("comments");
                    if (comments->isArray() && comments->size() > 0)
                        comments->items()[0] = Json::string(commentText(mc, ""));
                } else {
                    std::string label;
                    if (record != nullptr && splitTop(mc.fields, ',').size() >= 2) label = fieldsLabel(mc.fields);
                    *v = Json::string(commentText(mc, label));
                }
                changed = !sameJson(before, *v);
            }
            if (changed) modification(pathStr(p) + ": comment modified -> " + quoted(mc));
            break;
        }
    }

    // 3. Base comments: table comments queued for their rows, unpaired ones removed.
    for (std::size_t b = 0; b < baseComments.size(); ++b) {
        const EnsdfComment& bc = baseComments[b];
        const CardOrigin* origin = bc.cardIndex < origins.size() ? &origins[bc.cardIndex] : nullptr;
        if (basePaired[b]) {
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
        deletions.push_back(p);
        modification(pathStr(p) + ": comment removed " + quoted(bc));
        JsonPath mp;
        if (origin != nullptr && pathOf(origin->mergedComment, mp)) {
            deletions.push_back(mp);
            modification(pathStr(mp) + ": comment removed (copy of the table comment)");
        }
    }

    // 4. and 5. Added comments.
    for (std::size_t m = 0; m < modComments.size(); ++m) {
        if (modPaired[m]) continue;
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
        const std::string first = trimmed(stripFlags(pieces.front()));
        if (fieldTarget(record, rp, first, false, t)) {
            Json* member = t.target->get(t.key);
            if (member != nullptr && member->isObject()) {
                appendComment(*member, commentText(c, fieldsLabel(c.fields)));
                modification(pathStr(child(child(t.targetPath, t.key), "comments")) + ": added " + quoted(c));
                return;
            }
        }
    }
    if (c.fields.empty() || pieces.size() >= 2) {
        if (record.type == "N")
            warning("normalization comment without single field: added to the parent comments");
        o = resolve(doc, rp);
        if (o == nullptr) return;
        appendComment(*o, commentText(c, c.fields.empty() ? std::string() : fieldsLabel(c.fields)));
        modification(pathStr(child(rp, "comments")) + ": added " + quoted(c));
        return;
    }
    const std::string f = trimmed(c.fields);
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
        t = &ensureObject(*o, "spectralShape");
        tp = child(rp, "spectralShape");
    } else if (record.type == "G" && f == "M") {
        Json* mp = o->get("multipolarity");
        if (mp != nullptr && mp->isObject() && mp->size() > 0) {
            t = &mp->members().front().second;
            tp = child(child(rp, "multipolarity"), mp->members().front().first);
        }
    } else if (record.type == "G" && f == "MR") {
        std::string mixingKey, mpKey;
        t = mixingObject(*o, false, mixingKey, mpKey);
        if (t != nullptr)
            tp = child(child(child(child(rp, "multipolarity"), mpKey), "mixingRatios"), mixingKey);
    } else {
        FieldTargetResult ft;
        if (fieldTarget(record, rp, f, false, ft)) {
            t = ft.target->get(ft.key);
            tp = child(ft.targetPath, ft.key);
        }
    }
    if (t != nullptr && t->isObject()) {
        appendComment(*t, commentText(c, ""));
        modification(pathStr(child(tp, "comments")) + ": added " + quoted(c));
        return;
    }
    warning("comment on field " + f + " without JSON quantity: added to the record comments with a label");
    o = resolve(doc, rp);
    if (o == nullptr) return;
    appendComment(*o, commentText(c, fieldsLabel(f)));
    modification(pathStr(child(rp, "comments")) + ": added " + quoted(c));
}

void Updater::addDatasetComment(const EnsdfComment& c) {
    const char type = c.recordType;
    if (type == ' ') {
        if (isV1 && (c.kind == 'T' || c.kind == 't')) {
            ensureArray(doc, "tables").items().push_back(tableLines(c));
            modification("$.tables: added " + quoted(c));
            return;
        }
        if (!c.fields.empty())
            warning("general comment with field list '" + c.fields + "': field list kept as a label");
        ensureArray(doc, "comments").items().push_back(Json::string(commentText(c, c.fields)));
        modification("$.comments: added " + quoted(c));
        return;
    }
    std::string table;
    if (type == 'L') table = "levelsTable";
    if (type == 'G') table = "gammasTable";
    if (type == 'B' || type == 'E') table = "betasTable";
    if (type == 'A') table = "alphasTable";
    if (table.empty()) {
        warning("comment on record type '" + std::string(1, type) + "' not handled: " + shorten(c.text));
        return;
    }
    Json object = Json::object();
    object.set("text", Json::string(commentText(c, "")));
    tableColumnsRows(c, object);
    ensureArray(ensureObject(doc, table), "comments").items().push_back(std::move(object));
    modification("$." + table + ".comments: added " + quoted(c));
}

}  // namespace ensdf
