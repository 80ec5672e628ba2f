// Comment keys, table comments (columns and rows), table lines, and the texts
// used in modification lines for rows and spectral shapes.

#include <cctype>
#include <set>

#include "ensdf/Text.h"
#include "update/Updater.h"

namespace ensdf {

namespace {

// Blanks are dropped at both ends and each inner run becomes one blank: "  a   b " gives "a b". A
// leading run never sets pendingBlank because out is still empty, and a trailing run is never
// written. Only ' ' counts; tabs are kept.
std::string normalizeBlanks(std::string_view text) {
    std::string out;
    bool pendingBlank = false;
    for (char c : text) {
        if (c == ' ') {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

// B and E comments match records of either type. Any other comment type needs a one-character
// record type equal to it.
bool sameRecordType(const std::string& recordType, char commentType) {
    if (commentType == 'B' || commentType == 'E') return recordType == "B" || recordType == "E";
    return recordType.size() == 1 && recordType[0] == commentType;
}

}  // namespace

// Two comments differing only in the case of their kind or in blank runs of their text get the
// same key. For example, kind 'C', record type L, column 9 blank, fields "E" and text "A  B" give
// "cL|E|A B".
std::string commentKey(const EnsdfComment& comment) {
    std::string key(1, static_cast<char>(std::tolower(static_cast<unsigned char>(comment.kind))));
    key += comment.recordType;
    if (comment.column9 != ' ') key += comment.column9;
    key += '|';
    key += comment.fields;
    key += '|';
    key += normalizeBlanks(comment.text);
    // A table's layout is part of what it says.
    if (comment.kind == 'T' || comment.kind == 't')
        for (const std::string& line : comment.lines) key += '\n' + line;
    return key;
}

// This key is coarser than commentKey. It ignores text and column 9, and keeps only table versus
// other kinds. Fields are compared after stripFlags, so comments with the same record type and
// fields collide here.
std::string looseCommentKey(const EnsdfComment& comment) {
    std::string key = comment.kind == 'T' || comment.kind == 't' ? "t" : "";
    key += comment.recordType;
    key += '|';
    key += stripFlags(comment.fields);
    return key;
}

Json tableLines(const EnsdfComment& comment) {
    Json lines = Json::array();
    // An empty table line is stored as a single blank string.
    for (const std::string& line : comment.lines) lines.items().push_back(Json::string(line.empty() ? " " : line));
    return lines;
}

// The std::set sorts and removes duplicates: [3,1,3] gives "[1,3]". Each element is read with
// asInt(0). A null or non-array value gives "[]".
std::string rowList(const Json* value) {
    if (value == nullptr || !value->isArray()) return "[]";
    std::set<int> rows;
    for (const Json& element : value->items()) rows.insert(element.asInt(0));
    std::string out = "[";
    bool first = true;
    for (int row : rows) {
        if (!first) out += ',';
        first = false;
        out += std::to_string(row);
    }
    return out + "]";
}

// Columns held as an object give "name[rows];" for each column, as in {"E":[2,1]}, which gives
// "E[1,2];". Columns held as an array give "name;" for each. Any "rows" member is appended.
// updateTableRows compares these strings to decide whether anything changed.
std::string rowSummary(const Json& object) {
    std::string out;
    if (const Json* columns = object.get("columns")) {
        if (columns->isObject()) {
            for (const auto& [key, value] : columns->members()) out += std::string(key) + rowList(&value) + ";";
        } else if (columns->isArray()) {
            for (const Json& name : columns->items()) out += name.str() + ";";
        }
    }
    if (const Json* rows = object.get("rows")) out += "rows" + rowList(rows);
    return out;
}

// Items are joined with " $". For example, A=1 with uncertainty 2 followed by B=3 gives "A=1 2
// $B=3".
std::string shapeText(const ItemList& items) {
    if (items.empty()) return "(absent)";
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& [name, item] = items[i];
        if (i > 0) out += " $";
        out += name + "=" + item.value;
        if (!item.uncertainty.empty()) out += " " + item.uncertainty;
        if (!item.nsrKeys.empty()) out += " (" + item.nsrKeys + ")";
    }
    return out;
}

// Each field piece "name(letters)" becomes a column. Every edited record of the comment's type
// that carries one of the letters as a flag adds its row, which is the last index of its base
// origin path. The dialect decides the form: RowsPerColumn writes a column-to-rows object and
// drops "rows". Otherwise a name array is written with one "rows" union.
void Updater::tableColumnsRows(const EnsdfComment& comment, Json& object) {
    Json columnObject = Json::object();
    Json names = Json::array();
    std::set<std::size_t> allRows;
    bool lettersSeen = false;
    // A column name the comment already holds was reported when it came in.
    const Json* heldColumns = object.isObject() ? object.get("columns") : nullptr;
    const auto held = [heldColumns](const std::string& name) {
        if (heldColumns == nullptr) return false;
        if (heldColumns->isObject()) return heldColumns->get(name) != nullptr;
        if (!heldColumns->isArray()) return false;
        for (const Json& item : heldColumns->items())
            if (item.isString() && item.str() == name) return true;
        return false;
    };
    // For example, "E(AB)" gives name "E" and letters {A,B}. A piece without '(' keeps its whole
    // text as the name and has no rows.
    for (const std::string& rawPiece : splitTop(comment.fields, ',')) {
        const std::string piece = trim(rawPiece, kBlanksAndTabs);
        if (piece.empty()) continue;
        const std::size_t open = piece.find('(');
        const std::string name = trim(piece.substr(0, open), kBlanksAndTabs);
        std::set<char> letters;
        if (open != std::string::npos)
            for (char c : piece.substr(open + 1))
                if (std::isalnum(static_cast<unsigned char>(c))) letters.insert(c);
        // An empty result means the field is unknown for this dialect and record type, so the name
        // is kept as written.
        std::string column = columnForField(dialect->id, comment.recordType, name);
        if (column.empty()) {
            if (!held(name)) warning("unknown field '" + name + "' in table comment, kept as column name");
            column = name;
        }
        std::set<std::size_t> rows;
        for (char letter : letters) {
            for (std::size_t r = 0; r < modified.records.size(); ++r) {
                const EnsdfRecord& record = modified.records[r];
                if (!sameRecordType(record.type, comment.recordType)) continue;
                if (record.flags.find(letter) == std::string::npos) continue;
                JsonPath path;
                // Origin paths exist only for rendered base records, so an edited record is mapped
                // through modifiedMatch. A -1 or missing match, or a path not ending in an index,
                // gets the warning instead of a row.
                const std::ptrdiff_t b = r < modifiedMatch.size() ? modifiedMatch[r] : -1;
                if (b >= 0 && originPath(base.records[static_cast<std::size_t>(b)].cardIndex, path) &&
                    !path.empty() && path.back().isIndex)
                    rows.insert(path.back().index);
                else
                    warning("flag on a record without JSON counterpart: " + record.card);
            }
        }
        // lettersSeen is set even when no record carries the letters. In that case "rows" is
        // written as an empty array rather than erased.
        if (!letters.empty()) {
            lettersSeen = true;
            allRows.insert(rows.begin(), rows.end());
        }
        names.items().push_back(Json::string(column));
        Json rowArray = Json::array();
        for (std::size_t row : rows) rowArray.items().push_back(Json::number(static_cast<double>(row)));
        columnObject.set(column, std::move(rowArray));
    }
    if (dialect->tableColumns == TableColumnsForm::RowsPerColumn) {
        object.erase("rows");
        if (columnObject.size() > 0)
            object.set("columns", std::move(columnObject));
        else
            object.erase("columns");
    } else {
        if (names.size() > 0)
            object.set("columns", std::move(names));
        else
            object.erase("columns");
        if (lettersSeen) {
            Json rowArray = Json::array();
            for (std::size_t row : allRows) rowArray.items().push_back(Json::number(static_cast<double>(row)));
            object.set("rows", std::move(rowArray));
        } else {
            object.erase("rows");
        }
    }
}

// The source's comments are appended to the target's comments, each labelled with
// fieldsLabel(field). A "Document: " prefix stays in front of the label.
void Updater::rescueComments(const JsonPath& targetPath, const Json* source, const JsonPath& sourcePath,
                             std::string_view field) {
    if (source == nullptr || !source->isObject()) return;
    const Json* comments = source->get("comments");
    if (comments == nullptr || !comments->isArray() || comments->size() == 0) return;
    const Json copy = *comments;  // source may live inside the target, which is about to grow
    Json* target = resolve(doc, targetPath);
    if (target == nullptr || !target->isObject()) return;
    Json& array = ensureArray(*target, "comments");
    // n is taken before appending, so the copies start at index n.
    const std::size_t n = array.size();
    const std::string label = fieldsLabel(field);
    static constexpr std::string_view document = "Document: ";
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const std::string text = copy[i].str("");  // one element: items() would mark them all each time
        if (text.compare(0, document.size(), document) == 0)
            array.items().push_back(Json::string(std::string(document) + label + ": " + text.substr(document.size())));
        else
            array.items().push_back(Json::string(label + ": " + text));
        // Each old comment path is renamed to its new place for remap. If the target held 2
        // comments, source comments 0..2 map to target comments 2..4.
        renames.emplace_back(childIndex(child(sourcePath, "comments"), i),
                             childIndex(child(targetPath, "comments"), n + i));
    }
    warning(pathStr(sourcePath) + ": removed, its comments are kept in " + pathStr(child(targetPath, "comments")));
}

}  // namespace ensdf
