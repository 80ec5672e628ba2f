// The document in its fixed member order: header with history, parent, decay mode, comments and tables.

#include "create/Builder.h"
#include "schema/DialectDescription.h"
#include "schema/KeptFields.h"
#include "schema/RecordFields.h"
#include "schema/Rules.h"
#include "schema/Verbatim.h"

namespace ensdf {

void Builder::buildTable(Json& document, const std::string& tableName, const std::string& rowsName,
                         Json::Items& rows, const std::vector<std::pair<std::string, Json*>>& extras) {
    Json table = Json::object(alloc_);
    if (!rows.empty()) {
        Json list = Json::array(alloc_);
        // the writable sequence: append in one go after reserving room for every row
        Json::Items& items = list.items();
        items.reserve(rows.size());
        for (Json& row : rows) items.push_back(std::move(row));
        table.set(rowsName, std::move(list));
    }
    if (auto it = tableComments_.find(tableName); it != tableComments_.end() && !it->second.empty()) {
        Json list = Json::array(alloc_);
        Json::Items& items = list.items();
        items.reserve(it->second.size());
        for (Json& comment : it->second) {
            markGeneralTextApart(comment, document.get("comments"));
            items.push_back(std::move(comment));
        }
        table.set("comments", std::move(list));
    }
    for (const auto& [name, value] : extras)
        if (value != nullptr && value->isObject()) table.set(name, *value);

    // A normalisation or comments about a table without rows are still the evaluator's data: the
    // table keeps them, as the update keeps one it is given.
    if (!rows.empty() || table.size() > 0) document.set(tableName, std::move(table));
}

// A general comment with the text of a table comment is the data set's own, not a copy of it.
void Builder::markGeneralTextApart(Json& comment, const Json* generalComments) {
    if (generalComments == nullptr || !generalComments->isArray()) return;
    if (!comment.isObject() || comment.get("columns") != nullptr) return;
    const Json* text = comment.get("text");
    if (text == nullptr || !text->isString()) return;
    for (const Json& general : generalComments->items())
        if (general.isString() && general.str() == text->str()) {
            comment.set(kGeneralTextApart, Json::boolean(true, alloc_));
            return;
        }
}

Json* Builder::normalizationValue(std::string_view key) {
    const auto& places = describe(kCreatedDialect).normalizations;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].key == key) return &normalizations_[i];
    return nullptr;
}

std::vector<std::pair<std::string, Json*>> Builder::tableNormalizations(std::string_view table) {
    // In alpha decay the beta normalization (NB) is the alphas' (the place's alpha path).
    const bool alphaMode = decayMode_ == "a";
    const auto& places = describe(kCreatedDialect).normalizations;
    std::vector<std::pair<std::string, Json*>> held;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const MemberPath& path = alphaMode && !places[i].alphaPath[0].empty() ? places[i].alphaPath : places[i].path;
        if (places[i].anchor == FieldLoc::Anchor::Document && path[0] == table)
            held.emplace_back(std::string(path[1]), &normalizations_[i]);
    }
    return held;
}

Json Builder::assemble() {
    // Gamma, beta and alpha rows are put in order as they are built, and whatever is added to
    // them later keeps that order; levels gain members from the rows that follow them.
    for (Json& level : levels_)
        reorder(level, kLevelMembers);

    const auto& places = describe(kCreatedDialect).normalizations;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].anchor == FieldLoc::Anchor::Parent && normalizations_[i].isObject())
            parent_.set(places[i].path[0], normalizations_[i]);
    reorder(parent_, kParentMembers);

    Json history = Json::object(alloc_);
    if (fullEvaluation_.isObject()) history.set("fullEvaluation", fullEvaluation_);
    else warn(WarningKind::NoFullEvaluation,
              "no history record TYP=FUL: header.history.fullEvaluation is required by the schema");
    const std::string date = options_.historyDate.empty() ? todayIso() : options_.historyDate;
    {
        Json entry = Json::object(alloc_);
        entry.set("date", Json::string(date, alloc_));
        entry.set("authors", authors("tabulon"));
        entry.set("comment", Json::string("Automatically parsed w/ tabulon on " + date, alloc_));
        updates_.items().push_back(std::move(entry));
    }
    if (!options_.historyAuthor.empty() || !options_.historyComment.empty()) {
        Json entry = Json::object(alloc_);
        entry.set("date", Json::string(date, alloc_));
        entry.set("authors", authors(options_.historyAuthor.empty() ? "unknown" : options_.historyAuthor));
        if (!options_.historyComment.empty()) entry.set("comment", Json::string(options_.historyComment, alloc_));
        updates_.items().push_back(std::move(entry));
    }
    history.set("updates", std::move(updates_));
    if (!header_.isObject()) header_ = Json::object(alloc_);
    header_.set("history", std::move(history));
    if (drawingOptions_.isObject()) header_.set("drawingOptions", drawingOptions_);
    if (Json* kept = headerVerbatim_.get(kVerbatimRecords)) header_.set(kVerbatimRecords, std::move(*kept));

    Json& document = document_;
    document.set("header", std::move(header_));
    if (hasParent_) document.set("parent", std::move(parent_));
    else warn(WarningKind::NoParent, "no parent record (P): 'parent' is required by the schema");
    document.set("decayMode", Json::string(decayMode_, alloc_));
    if (comments_.size() > 0) document.set("comments", std::move(comments_));
    if (particleComments_.size() > 0) document.set(kParticleComments, std::move(particleComments_));
    if (tables_.size() > 0) document.set("tables", std::move(tables_));
    if (references_.isObject()) document.set("references", std::move(references_));

    report_.levelCount = levels_.size();
    report_.gammaCount = gammas_.size();
    report_.betaCount = betas_.size();
    report_.alphaCount = alphas_.size();

    Json::Items noParticles(alloc_);
    Json::Items* const rows[] = {&levels_, &gammas_, &betas_, &alphas_, &noParticles};
    static_assert(std::size(rows) == std::size(kTables), "one row list per table");
    for (std::size_t t = 0; t < std::size(kTables); ++t)
        buildTable(document, std::string(kTables[t].member), std::string(kTables[t].rows), *rows[t],
                   tableNormalizations(kTables[t].member));
    return std::move(document_);
}

}  // namespace ensdf
