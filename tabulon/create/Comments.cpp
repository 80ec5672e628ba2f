// Where each ENSDF comment goes: a quantity, a record, a normalisation, a table or the document.

#include <algorithm>

#include "create/Builder.h"
#include "ensdf/Continuation.h"
#include "schema/CommentText.h"
#include "schema/Dialect.h"
#include "schema/KeptFields.h"
#include "schema/RecordFields.h"
#include "schema/Rules.h"
#include "schema/Verbatim.h"

namespace ensdf {

namespace {

// Gives null when the object is null or is not a JSON object, so lookups can be chained:
// member(member(&record, kKeptFields), field) is null if either level is absent.
Json* member(Json* object, std::string_view name) {
    return object != nullptr && object->isObject() ? object->get(name) : nullptr;
}

}  // namespace

// Renders the comment with its label; each markup problem that commentToJsonText reports becomes a
// CommentMarkup warning, and the text is returned even when there were problems.
std::string Builder::commentText(const EnsdfComment& comment, const std::string& label) {
    std::vector<std::string> problems;
    std::string text = commentToJsonText(comment, label, problems);
    for (std::string& problem : problems) warn(WarningKind::CommentMarkup, std::move(problem));
    return text;
}

// Renders the comment and pushes it onto the array that arrayMember gives for the target's
// "comments" member.
void Builder::appendText(Json& target, const EnsdfComment& comment, const std::string& label) {
    std::string text = commentText(comment, label);
    arrayMember(target, "comments").items().push_back(Json::string(std::move(text), alloc_));
}

// A comment whose field list, with flags stripped, names exactly one top-level field goes onto
// that field's object when commentTarget finds one. Any other comment stays on the record,
// labelled by commentLabel: one with no fields, one with several (for example "E,T"), or one whose
// field has no object.
void Builder::attachComments(const EnsdfRecord& record, Json& target, std::string_view recordType,
                             const std::string& label) {
    for (const EnsdfComment& comment : record.comments) {
        const std::string fields = stripFlags(comment.fields);
        const std::vector<std::string> pieces = splitTop(fields, ',');
        if (!fields.empty() && pieces.size() == 1) {
            if (Json* found = commentTarget(target, recordType, pieces.front()); found != nullptr && found->isObject()) {
                appendText(*found, comment, "");
                continue;
            }
            // Only a single-field comment that found no object warns; comments with several fields
            // fall through to the labelled record comment without a warning.
            warn(WarningKind::FieldCommentWithoutValue,
                 label + ": comment on field " + fields + " without value: kept in the record comments with a label");
        }
        appendText(target, comment, commentLabel(fields));
    }
}

// commentPlace gives a path and a make flag; an empty path means the field has no place, and the
// null result sends the comment back to the record.
Json* Builder::commentTarget(Json& record, std::string_view recordType, std::string_view field) {
    const CommentPlace place = commentPlace(record, kCreatedDialect, recordType, field, decayMode_);
    if (place.path.empty()) return nullptr;
    // A two-step path under kKeptFields, for a field the record does not already keep, goes
    // through keptFieldSlot instead of the generic walk below.
    if (place.make && place.path.size() == 2 && place.path.front() == kKeptFields &&
        member(member(&record, kKeptFields), field) == nullptr)
        return &keptFieldSlot(record, field);  // a comment on such a field the record does not give
    Json* found = &record;
    for (const std::string& name : place.path) {
        Json* next = member(found, name);
        // A missing step is created only when make is set and the current value is an object;
        // otherwise the walk stops and returns null.
        if (next == nullptr && place.make && found->isObject()) next = &found->set(name, Json::object(alloc_));
        if (next == nullptr) return nullptr;
        found = next;
    }
    return found;
}

// The first field of the list selects the normalisation value. When that value is an object, the
// comment goes there, labelled only when the list names more than one field.
void Builder::normalizationComment(const EnsdfComment& comment) {
    const std::string fields = stripFlags(comment.fields);
    const std::vector<std::string> pieces = splitTop(fields, ',');
    if (!fields.empty() && !pieces.empty()) {
        const std::string& first = pieces.front();
        Json* selected = normalizationValue(first);
        if (selected != nullptr && selected->isObject()) {
            appendText(*selected, comment, pieces.size() == 1 ? std::string() : commentLabel(fields));
            return;
        }
    }
    if (!comment.fields.empty())
        warn(WarningKind::NormalizationComment,
             "normalisation comment on '" + comment.fields + "' kept in the parent comments");
    // Without a parent, parentComment warns and puts the text in the general comments.
    if (!hasParent_) {
        parentComment(comment, commentLabel(fields));
        return;
    }
    // Kept apart from the parent's own comments, so that it is written back on the N record.
    Json& kept = memberBeforeKeptRecords(parent_, kNormalizationComments, Json::array(alloc_));
    Json text = Json::string(commentText(comment, commentLabel(fields)), alloc_);
    // For a table comment the entry becomes an object holding both the rendered text and the raw
    // lines; an empty line is written as one space, so no line in the array is an empty string.
    if (comment.kind == 'T' || comment.kind == 't') {
        // A table's layout is in its lines, as a table comment of a table keeps them.
        Json table = Json::object(alloc_);
        table.set("text", std::move(text));
        Json lines = Json::array(alloc_);
        for (const std::string& line : comment.lines)
            lines.items().push_back(Json::string(line.empty() ? std::string(" ") : line, alloc_));
        table.set(kTableLines, std::move(lines));
        text = std::move(table);
    }
    kept.items().push_back(std::move(text));
}

// The fallback keeps a parent comment in the document even when no P record was converted.
void Builder::parentComment(const EnsdfComment& comment, const std::string& label) {
    if (!hasParent_) {
        // The parent object is only written for a P record: keep the text where it is seen.
        warn(WarningKind::ParentCommentWithoutParent,
             "comment on the parent without parent record (P): kept in the general comments");
        comments_.items().push_back(Json::string(commentText(comment, label), alloc_));
        return;
    }
    appendText(parent_, comment, label);
}

void Builder::generalComment(const EnsdfComment& comment) {
    const char letter = comment.recordType;
    // Particle comments are tested first, so they never reach the letter dispatch below.
    if (isParticleComment(comment)) {
        // Delayed particles have no table, and a general comment no particle letter: kept apart,
        // with the letter, column 9 and field list the data set gave.
        particleComments_.items().push_back(particleCommentValue(comment, commentText(comment, ""), alloc_));
        return;
    }
    if (letter == ' ') {
        // A table comment with a blank letter keeps only its lines, with no rendered text, as one
        // array in tables_.
        if (comment.kind == 'T' || comment.kind == 't') {
            Json table = Json::array(alloc_);
            for (const std::string& line : comment.lines)
                table.items().push_back(Json::string(line.empty() ? std::string(" ") : line, alloc_));
            tables_.items().push_back(std::move(table));
            return;
        }
        const std::string fields = stripFlags(comment.fields);
        if (!fields.empty())
            warn(WarningKind::GeneralCommentFields,
                 "general comment with field list '" + comment.fields + "': field list kept as a label");
        comments_.items().push_back(Json::string(commentText(comment, fields), alloc_));
        return;
    }
    if (letter == 'P') {
        if (!hasParent_) {
            const std::string fields = stripFlags(comment.fields);
            parentComment(comment, commentLabel(fields));
            return;
        }
        // The comment is wrapped in a one-comment P record, so attachComments routes it to a
        // parent field exactly as it would a comment on the P card itself.
        EnsdfRecord record;
        record.type = "P";
        record.comments.push_back(comment);
        attachComments(record, parent_, "P", "$.parent");
        return;
    }
    if (letter == 'N') {
        normalizationComment(comment);
        return;
    }
    tableComment(comment);
}

// A data-set comment about the records of a table, with the rows its flags name.
void Builder::tableComment(const EnsdfComment& comment) {
    const char letter = comment.recordType;
    std::string tableName;
    const std::vector<std::string>* flags = nullptr;
    // B and E comments look up columns under betaLetter_, which is "B" only in a B- data set; an E
    // comment in a B- data set therefore uses the B columns.
    char columnLetter = letter;
    switch (letter) {
        case 'L': tableName = "levelsTable"; flags = &levelFlags_; break;
        case 'G': tableName = "gammasTable"; flags = &gammaFlags_; break;
        case 'B':
        case 'E':
            tableName = "betasTable";
            flags = &betaFlags_;
            columnLetter = betaLetter_[0];
            break;
        case 'A': tableName = "alphasTable"; flags = &alphaFlags_; break;
        default:
            // Record letters with no table here are kept as general comments.
            warn(WarningKind::CommentOnRecordType,
                 std::string("comment on record type '") + letter + "' kept in the general comments");
            comments_.items().push_back(Json::string(commentText(comment, ""), alloc_));
            return;
    }

    Json entry = Json::object(alloc_);
    entry.set("text", Json::string(commentText(comment, ""), alloc_));
    Json columns = Json::object(alloc_);
    for (const std::string& piece : splitTop(comment.fields, ',')) {
        if (piece.empty()) continue;
        std::string field = piece;
        std::string flagChars;
        // Everything after '(' except ')' counts as a flag: "RI(AB)" gives field "RI" and flags
        // "AB", while "E" gives no flags.
        if (const std::size_t open = piece.find('('); open != std::string::npos) {
            field = piece.substr(0, open);
            for (char c : piece.substr(open + 1))
                if (c != ')') flagChars += c;
        }
        // Every flag a comment names is appended to its table's string, repeats included.
        namedFlags_[tableName] += flagChars;
        std::string column = columnForField(kCreatedDialect, columnLetter, field);
        if (column.empty()) {
            warn(WarningKind::TableCommentColumn,
                 tableName + " comment: field '" + field + "' has no column in the schema, kept as column name");
            column = field;
        }
        // The rows are the indices into the flag list whose flag string holds any of the named
        // flags. With flags "*" and gamma flags {"", "*", "&*"}, the rows are [1, 2]. A field with
        // no flags keeps an empty array.
        Json rows = Json::array(alloc_);
        if (!flagChars.empty()) {
            for (std::size_t r = 0; r < flags->size(); ++r) {
                const std::string& rowFlags = (*flags)[r];
                const bool hit = std::any_of(flagChars.begin(), flagChars.end(), [&rowFlags](char c) {
                    return rowFlags.find(c) != std::string::npos;
                });
                if (hit) rows.items().push_back(Json::number(static_cast<double>(r), alloc_));
            }
        }
        columns.set(column, std::move(rows));
    }
    // The "columns" member is written only when at least one non-empty field was named.
    if (columns.size() > 0) entry.set("columns", std::move(columns));
    if ((comment.kind == 'T' || comment.kind == 't') && comment.fields.find('(') == std::string::npos) {
        // A table's layout is in its lines, which the text alone loses. (Flags in its field list
        // are renamed by the rendering, so such a table is written from its text.)
        Json lines = Json::array(alloc_);
        for (const std::string& line : comment.lines)
            lines.items().push_back(Json::string(line.empty() ? std::string(" ") : line, alloc_));
        entry.set(kTableLines, std::move(lines));
    }
    // try_emplace creates a table's list on its first comment; later comments are appended in card
    // order.
    tableComments_.try_emplace(tableName, alloc_).first->second.push_back(std::move(entry));
}

}  // namespace ensdf
