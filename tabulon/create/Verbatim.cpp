// Records the document does not hold, kept as their card images next to the record before them.

#include <optional>

#include "create/Builder.h"
#include "ensdf/RecordCards.h"
#include "schema/Verbatim.h"

namespace ensdf {

namespace {

// A normalization given by an N record (false) or a PN record (true), when set.
bool givenBy(const Json& quantity, bool production) {
    if (!quantity.isObject()) return false;
    const Json* flag = quantity.get("includesBranchingRatio");
    const bool fromPN = flag != nullptr && flag->isBool() && flag->asBool();
    return fromPN == production;
}

}  // namespace

Builder::Progress Builder::progress() const {
    Progress p;
    p.levels = levels_.size();
    p.gammas = gammas_.size();
    p.betas = betas_.size();
    p.alphas = alphas_.size();
    p.updates = updates_.size();
    p.pnValues = pnValuesTaken_;
    p.parent = hasParent_;
    p.normalization = hasNormalization_;
    return p;
}

RecordPlace Builder::placeOf(const EnsdfRecord& record, const Progress& before) const {
    using Kind = RecordPlace::Kind;
    const Progress after = progress();
    const std::string& type = record.type;
    auto row = [](Kind kind, std::size_t was, std::size_t now) {
        return now > was ? RecordPlace{kind, now - 1} : RecordPlace{};
    };
    if (type == "H") {
        // Every history record but a full evaluation becomes an update entry.
        return after.updates > before.updates ? RecordPlace{Kind::Update, after.updates - 1}
                                              : RecordPlace{Kind::FullEvaluation, 0};
    }
    if (type == "P") return !before.parent && after.parent ? RecordPlace{Kind::Parent, 0} : RecordPlace{};
    if (type == "N")
        return !before.normalization && after.normalization ? RecordPlace{Kind::Normalization, 0} : RecordPlace{};
    if (type == "PN") return after.pnValues > before.pnValues ? RecordPlace{Kind::Production, 0} : RecordPlace{};
    if (type == "L") return row(Kind::Level, before.levels, after.levels);
    if (type == "G") return row(Kind::Gamma, before.gammas, after.gammas);
    if (type == "B" || type == "E") return row(Kind::Beta, before.betas, after.betas);
    if (type == "A") return row(Kind::Alpha, before.alphas, after.alphas);
    return {};
}

// The same conditions under which the rendering writes these cards: a normalization of the card's
// own record (every table keeps its normalization, with or without rows), or the parent's
// branching ratio; for the production card also the drawing option.
bool Builder::normalizationCardDue() const {
    const auto& places = describe(kCreatedDialect).normalizations;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const bool given = places[i].anchor == FieldLoc::Anchor::Parent ? hasParent_ && normalizations_[i].isObject()
                                                                         : givenBy(normalizations_[i], false);
        if (given) return true;
    }
    return false;
}

bool Builder::productionCardDue() const {
    if (drawingOptions_.isObject()) return true;
    const auto& places = describe(kCreatedDialect).normalizations;
    for (std::size_t i = 0; i < places.size(); ++i)
        if (places[i].anchor != FieldLoc::Anchor::Parent && givenBy(normalizations_[i], true)) return true;
    return false;
}

Json& Builder::verbatimOwner(const RecordPlace& place) {
    using Kind = RecordPlace::Kind;
    switch (place.kind) {
        case Kind::FullEvaluation: return fullEvaluation_;
        case Kind::Update: return updates_.items()[place.index];
        case Kind::Parent: return parent_;
        case Kind::Level: return levels_[place.index];
        case Kind::Gamma: return gammas_[place.index];
        case Kind::Beta: return betas_[place.index];
        case Kind::Alpha: return alphas_[place.index];
        default: return headerVerbatim_;
    }
}

std::set<std::size_t> Builder::keepUnheldRecords(const EnsdfDataset& dataset, const std::vector<std::string>& lines,
                                                 std::vector<RecordPlace> places) {
    using Kind = RecordPlace::Kind;
    // Only the last full evaluation is written, and a normalization or production card is held
    // only when the rendering writes it back.
    bool lastFullSeen = false;
    for (std::size_t i = places.size(); i-- > 0;) {
        RecordPlace& place = places[i];
        if (place.kind == Kind::FullEvaluation) {
            if (lastFullSeen) place = RecordPlace{};
            lastFullSeen = true;
        }
    }
    const bool normalization = normalizationCardDue();
    const bool production = productionCardDue();
    bool productionHeld = false;
    for (RecordPlace& place : places) {
        if (place.kind == Kind::Normalization && !normalization) place = RecordPlace{};
        if (place.kind == Kind::Production) {
            if (!production || productionHeld) place = RecordPlace{};
            productionHeld = productionHeld || place.kind == Kind::Production;
        }
    }

    std::set<std::size_t> keptComments;
    // Which card belongs to which record is worked out over the whole data set, so only when a
    // record is kept: most data sets have none, and a large one would pay a pass over every card.
    std::optional<RecordCards> cards;
    // The rendering writes a parent's kept records in three places: further parents after the
    // parent's card, further normalizations after its normalization card, the others after the
    // production-normalization card. They are kept in that order.
    Json::Items parentKept[3] = {Json::Items(alloc_), Json::Items(alloc_), Json::Items(alloc_)};
    RecordPlace anchor{Kind::Header, 0};
    for (std::size_t i = 0; i < places.size() && i < dataset.records.size(); ++i) {
        const RecordPlace& place = places[i];
        if (place.kind == Kind::Parent || place.kind == Kind::Normalization || place.kind == Kind::Production) {
            // The parent's records are followed by its normalizations; without a parent
            // object the records after them go with the record before.
            if (hasParent_) anchor = RecordPlace{Kind::Parent, 0};
            continue;
        }
        if (place.kind != Kind::None) {
            anchor = place;
            continue;
        }
        if (!cards) cards.emplace(dataset, lines);
        Json block = Json::array(alloc_);
        for (std::string& card : cards->of(i)) block.items().push_back(Json::string(std::move(card), alloc_));
        if (block.size() == 0) continue;
        const std::string& type = dataset.records[i].type;
        if (anchor.kind == Kind::Parent)
            parentKept[type == "P" ? 0 : type == "N" ? 1 : 2].push_back(std::move(block));
        else
            arrayMember(verbatimOwner(anchor), kVerbatimRecords).items().push_back(std::move(block));
        for (const EnsdfComment& comment : dataset.records[i].comments) keptComments.insert(comment.cardIndex);
    }
    for (Json::Items& kept : parentKept)
        for (Json& block : kept) arrayMember(parent_, kVerbatimRecords).items().push_back(std::move(block));
    return keptComments;
}

}  // namespace ensdf
