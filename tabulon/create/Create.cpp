// The creation driver and the header records: identification, history, parent and normalisations.

#include "create/Create.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "create/Builder.h"
#include "json/Error.h"
#include "schema/KeptFields.h"
#include "schema/Rules.h"
#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "ensdf/Continuation.h"
#include "json/Utf8.h"
#include "markup/Elements.h"
#include "schema/CommentText.h"
#include "schema/Dialect.h"
#include "schema/Spin.h"

namespace ensdf {

// Parses the cards, forwards the reader's warnings prefixed "ENSDF: ", converts the records in
// card order, and only then places comments. Pending normalisation comments and orphans are
// handled after resolveFinalLevels and sortTables, so the row numbers that tableComment takes from
// the flag lists are read from the finished tables.
Json createJsonFromEnsdf(const std::vector<std::string>& cards, const CreateOptions& options,
                         CreateReport& report) {
    Builder builder(options, report);
    const EnsdfDataset dataset = parseEnsdf(cards);
    for (const Warning& warning : dataset.warnings) report.warnings.push_back({warning.kind, "ENSDF: " + warning.text});
    // An empty data set, or one whose first record is not ID, throws BadCards before anything is
    // built.
    if (dataset.records.empty() || dataset.records.front().type != "ID")
        throw Error(ErrorKind::BadCards, "no identification record");
    builder.identification(dataset.records.front());
    // This must come before the loop: parentRecord and normalization accept only the card indices
    // chosen here.
    builder.chooseParent(dataset.records);
    builder.reserveRows(dataset.records);

    // Comments of history records and of records that are not converted are about nothing the
    // document holds; they join the data-set comments, unless their record is kept as its cards
    // (then they stay among those cards).
    std::vector<EnsdfComment> orphans = dataset.comments;
    // Each record gets a place: the ID record is the header, and the others come from placeOf,
    // which compares the builder's progress before and after the conversion.
    std::vector<RecordPlace> places(dataset.records.size());
    places.front().kind = RecordPlace::Kind::Header;
    for (std::size_t i = 1; i < dataset.records.size(); ++i) {
        const EnsdfRecord& record = dataset.records[i];
        const std::string& type = record.type;
        const Builder::Progress before = builder.progress();
        if (type == "H") {
            builder.history(record);
            orphans.insert(orphans.end(), record.comments.begin(), record.comments.end());
        } else if (type == "P") builder.parentRecord(record);
        else if (type == "N") builder.normalization(record);
        else if (type == "PN") {
            // The document's one parent is rendered without a number; a PN record numbered
            // for another parent is kept as it is.
            if (record.column9 == ' ' || record.column9 == '1') builder.pnRecord(record);
        }
        else if (type == "L") builder.level(record);
        else if (type == "B" || type == "E") builder.beta(record);
        else if (type == "A") builder.alpha(record);
        else if (type == "G") builder.gamma(record);
        else {
            builder.warn(WarningKind::RecordNotConverted, "record type '" + type + "' not converted: " + record.card);
            orphans.insert(orphans.end(), record.comments.begin(), record.comments.end());
        }
        places[i] = builder.placeOf(record, before);
    }
    // The set holds the card indices of comments that stay with records kept as cards; those
    // comments are skipped below, so no comment is written twice.
    const std::set<std::size_t> keptComments = builder.keepUnheldRecords(dataset, cards, std::move(places));

    builder.resolveFinalLevels();
    builder.sortTables();

    // Comments of the N and PN records were deferred by normalization and pnRecord, and are placed
    // here.
    for (const EnsdfComment& comment : builder.pendingNormalizationComments())
        if (keptComments.count(comment.cardIndex) == 0) builder.normalizationComment(comment);
    // History and unconverted comments were appended after dataset.comments. Sorting by card index
    // restores card order, and the stable sort keeps comments that share an index in the order
    // they were gathered.
    std::stable_sort(orphans.begin(), orphans.end(), [](const EnsdfComment& a, const EnsdfComment& b) {
        return a.cardIndex < b.cardIndex;
    });
    for (const EnsdfComment& comment : orphans)
        if (keptComments.count(comment.cardIndex) == 0) builder.generalComment(comment);
    builder.keepUnnamedFlags();
    Json document = builder.assemble();
    markGivenEndpoints(document);
    // A warning quotes columns of a card, and a column cut can split a character the reader
    // repaired; the report is text for the user, so it is whole UTF-8 too.
    for (Warning& warning : report.warnings) makeValidUtf8(warning.text);
    return document;
}

Builder::Builder(const CreateOptions& options, CreateReport& report) : options_(options), report_(report) {}

// Builds the quantity with its warnings going straight to the report, then wraps it together with
// the item's NSR keys.
Json Builder::quantity(const EnsdfItem& item, Unit unit, const std::string& unitText, const std::string& context) {
    return quantityObject(buildQuantity(item, unit, unitText, kCreatedDialect, report_.warnings, context, alloc_),
                          item.nsrKeys, alloc_);
}

// The leading digits are the mass number and the rest is the symbol: "60CO" gives a = 60 and the
// symbol "CO" for elementBySymbol. With no digits, or an unknown symbol, the target is left
// unchanged and only a warning is given.
void Builder::nuclide(std::string_view nucid, Json& target) {
    const std::string text = trim(nucid);
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const Element* element = digits > 0 ? elementBySymbol(std::string_view(text).substr(digits)) : nullptr;
    if (element == nullptr) {
        warn(WarningKind::NuclideUnknown, "nuclide '" + text + "' not recognised");
        return;
    }
    target.set("z", Json::number(element->z, alloc_));
    target.set("a", Json::number(std::strtod(text.substr(0, digits).c_str(), nullptr), alloc_));
    target.set("symbol", Json::string(std::string(element->symbol), alloc_));
    target.set("element", Json::string(std::string(element->name), alloc_));
}

void Builder::identification(const EnsdfRecord& record) {
    const EnsdfItem* dsid = record.item("DSID");
    const std::string name = dsid != nullptr ? dsid->value : std::string();
    // The search runs on an upper-case copy, so " decay" is found as well; a name without it
    // throws.
    const std::size_t at = toUpper(name).find(" DECAY");
    if (at == std::string::npos) throw Error(ErrorKind::BadCards, "'" + name + "' is not a decay data set");

    const std::string head = trim(std::string_view(name).substr(0, at));
    const std::size_t blank = head.rfind(' ');
    // The decay mode is the last word before " DECAY": "60CO B- DECAY" gives the head "60CO B-"
    // and the mode "B-".
    const std::string mode = toUpper(blank == std::string::npos ? head : head.substr(blank + 1));
    if (mode == "B-" || mode == "B+" || mode == "EC" || mode == "EC+B+") decayMode_ = mode;
    else if (mode == "A") decayMode_ = "a";
    else if (mode == "IT") decayMode_ = "IT";
    else if (mode == "SF") decayMode_ = "f";
    else decayMode_ = decayModeKey("%" + mode);

    std::string documentType;
    // Only the four beta modes and "a" get their own document types; IT, SF and every other mode
    // give a general decay, with a warning.
    if (decayMode_ == "B-" || decayMode_ == "B+" || decayMode_ == "EC" || decayMode_ == "EC+B+") {
        documentType = "betaDecay";
    } else if (decayMode_ == "a") {
        documentType = "alphaDecay";
    } else {
        documentType = "generalDecay";
        warn(WarningKind::GeneralDecayMode,
             "decay mode '" + decayMode_ + "': general decay data set (levels and gammas only)");
    }
    // Every mode other than B-, including non-beta ones, gives "E".
    betaLetter_ = decayMode_ == "B-" ? "B" : "E";

    header_ = Json::object(alloc_);
    header_.set("documentType", Json::string(documentType, alloc_));
    header_.set("schemaVersion", Json::string(dialectName(kCreatedDialect), alloc_));
    header_.set("datasetName", Json::string(name, alloc_));
    header_.set("database", Json::string("ENSDF", alloc_));
    nuclide(record.nucid, header_);
    datasetNucid_ = record.nucid;
    // PUB, DATE and the name continuation are kept only when the record has them.
    for (const std::string_view kept : {std::string_view("PUB"), std::string_view("DATE"), kNameContinuation})
        if (const EnsdfItem* item = record.item(kept)) keepField(header_, kept, *item);

    if (const EnsdfItem* dsref = record.item("DSREF")) {
        Json cited = citedReferences(dsref->value, report_.warnings);
        // A references object is made only when DSREF yields at least one citation.
        if (cited.size() > 0) {
            references_ = Json::object(alloc_);
            references_.set("cited", std::move(cited));
        }
    }
}

void Builder::history(const EnsdfRecord& record) {
    const EnsdfItem* textItem = record.item("TEXT");
    const std::string text = textItem != nullptr ? textItem->value : std::string();
    std::string typ, aut, cit, cut, dat, com;
    // The text is split on '$' into KEY=VALUE parts. A part without '=' is skipped, an unknown key
    // is warned about, and a repeated key keeps its last value.
    for (const std::string& part : splitTop(text, '$')) {
        const std::size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(std::string_view(part).substr(0, eq));
        const std::string value = trim(std::string_view(part).substr(eq + 1));
        if (key == "TYP") typ = value;
        else if (key == "AUT") aut = value;
        else if (key == "CIT") cit = value;
        else if (key == "CUT") cut = value;
        else if (key == "DAT") dat = value;
        else if (key == "COM") com = value;
        else warn(WarningKind::HistoryField, "history field '" + key + "' not converted");
    }

    // A FUL record replaces any earlier full evaluation and adds no update entry.
    if (typ == "FUL") {
        fullEvaluation_ = Json::object(alloc_);
        fullEvaluation_.set("authors", authors(aut));
        fullEvaluation_.set("publication", Json::string(cit, alloc_));
        std::string iso;
        if (isoDate(cut, iso)) fullEvaluation_.set("cutoffDate", Json::string(iso, alloc_));
        else warn(WarningKind::HistoryCutoffDate, "history: cut-off date '" + cut + "' not understood");
        keepHistoryFields(fullEvaluation_, record, true);
        return;
    }

    Json entry = Json::object(alloc_);
    std::string iso;
    if (isoDate(dat, iso)) entry.set("date", Json::string(iso, alloc_));
    else warn(WarningKind::HistoryDate, "history: date '" + dat + "' not understood");
    entry.set("authors", authors(aut));
    if (typ == "UPD") {
        if (!com.empty()) entry.set("comment", Json::string(com, alloc_));
    } else {
        entry.set("comment", Json::string("TYP=" + typ + (com.empty() ? std::string() : ": " + com), alloc_));
    }
    if (!cit.empty()) entry.set("publication", Json::string(cit, alloc_));
    keepHistoryFields(entry, record, false);
    updates_.items().push_back(std::move(entry));
}

// Counts rows with the same type mapping as the conversion loop, so each table is reserved at its
// final size.
void Builder::reserveRows(const std::vector<EnsdfRecord>& records) {
    std::size_t levels = 0, gammas = 0, betas = 0, alphas = 0;
    for (const EnsdfRecord& record : records) {
        const std::string& type = record.type;
        if (type == "L") ++levels;
        else if (type == "G") ++gammas;
        else if (type == "B" || type == "E") ++betas;
        else if (type == "A") ++alphas;
    }
    levels_.reserve(levels);
    gammas_.reserve(gammas);
    betas_.reserve(betas);
    alphas_.reserve(alphas);
}

void Builder::chooseParent(const std::vector<EnsdfRecord>& records) {
    // The document holds one parent: the first one (a blank or 1 in column 9) when the data set
    // numbers it, whatever the card order, so that its rendering pairs with that very card; its
    // normalisation is the N record of the same number.
    const EnsdfRecord* parent = nullptr;
    // The first P card whose parentNumber is blank wins; if there is none, the first P card does.
    // The N record is matched the same way against that number, falling back to the first N.
    for (const EnsdfRecord& record : records) {
        if (record.type != "P") continue;
        if (parent == nullptr) parent = &record;
        if (parentNumber(record.column9) == ' ') {
            parent = &record;
            break;
        }
    }
    const char number = parent != nullptr ? parentNumber(parent->column9) : ' ';
    const EnsdfRecord* normalization = nullptr;
    for (const EnsdfRecord& record : records) {
        if (record.type != "N") continue;
        if (normalization == nullptr) normalization = &record;
        if (parentNumber(record.column9) == number) {
            normalization = &record;
            break;
        }
    }
    // kNoCard when the data set has no P or N record; then no P or N card can match in
    // parentRecord or normalization.
    chosenParentCard_ = parent != nullptr ? parent->cardIndex : kNoCard;
    chosenNormalizationCard_ = normalization != nullptr ? normalization->cardIndex : kNoCard;
}

void Builder::parentRecord(const EnsdfRecord& record) {
    // Only the chosen card is converted, and only once; every other P card is warned about and
    // dropped.
    if (hasParent_ || record.cardIndex != chosenParentCard_) {
        warn(WarningKind::SeveralParents,
             "several parents: only the first one is written (the " + dialectName(kCreatedDialect) +
             " schema has one parent)");
        return;
    }
    hasParent_ = true;
    parentColumn9_ = record.column9;
    parent_ = Json::object(alloc_);
    nuclide(record.nucid, parent_);
    // A NUCID the element table cannot read (26710: the number of an element without a symbol)
    // is still the parent's name: kept as written.
    if (parent_.get("a") == nullptr) keepField(parent_, kKeptNucid, EnsdfItem{record.nucid, {}, {}});

    // J goes to the spin and parity, and E, T and QP go to their schema paths. Any other field, or
    // one of these without a location, is warned about and kept as written.
    for (const auto& [name, item] : record.items) {
        const std::string label = "$.parent [P " + name + "]";
        if (name == "J") {
            parent_.set("spinParity", spinParity(item, label));
            continue;
        }
        FieldLoc loc;
        if ((name == "E" || name == "T" || name == "QP") &&
            quantityLocation(kCreatedDialect, "P", name, decayMode_, loc)) {
            Json q = quantity(item, loc.unit, loc.unitText, label);
            // A T given in an energy unit is a width; it is still written at the half-life path,
            // with a warning.
            if (name == "T") {
                const Json* unit = q.get("unit");
                const std::string u = unit != nullptr ? unit->str() : std::string();
                if (u == "eV" || u == "keV" || u == "MeV")
                    warn(WarningKind::ParentWidth,
                         label + ": width of the parent level not representable (written as half-life)");
            }
            putPath(parent_, loc.path, std::move(q));
            continue;
        }
        warn(WarningKind::FieldNotRepresented,
             label + ": field not represented in the " + dialectName(kCreatedDialect) + " schema: '" + item.value +
             "'");
        keepField(parent_, name, item);
    }
    // The parent's number: the rendering numbers one parent only when the data set did.
    if (record.column9 != ' ') keepField(parent_, kKeptParentNumber, EnsdfItem{std::string(1, record.column9), {}, {}});
    if (parent_.get("energy") == nullptr) warn(WarningKind::EnergyMissing, "$.parent: energy missing (required)");
    // Comments are attached after the fields are set, so commentTarget finds the field objects
    // already made.
    attachComments(record, parent_, "P", "$.parent");
}

void Builder::normalization(const EnsdfRecord& record) {
    // As for the parent, only the chosen N card is converted.
    if (hasNormalization_ || record.cardIndex != chosenNormalizationCard_) {
        warn(WarningKind::SeveralNormalizations, "several N records: only the first one is written");
        return;
    }
    hasNormalization_ = true;
    if (hasParent_ && parentNumber(record.column9) != parentNumber(parentColumn9_))
        warn(WarningKind::NormalizationOtherParent, "N record for another parent: written anyway");
    // An N card numbered otherwise than the parent's P card (a blank N under P1) keeps its number.
    if (hasParent_ && record.column9 != parentColumn9_)
        keepField(parent_, kKeptNormalizationNumber, EnsdfItem{std::string(1, record.column9), {}, {}});
    for (const auto& [name, item] : record.items) {
        const std::string label = "[N " + name + "]";
        // Each named normalisation slot is overwritten with the quantity; BR is reported under the
        // path "$.parent.branchingRatio".
        if (Json* value = normalizationValue(name))
            *value = quantity(item, Unit::None, "", name == "BR" ? "$.parent.branchingRatio" : label);
        else if (name == kNormalizationStray && hasParent_)
            keepField(parent_, name, item);  // text beyond the last field, written back there
        else
            warn(WarningKind::NormalizationNotConverted, label + ": normalisation not converted: '" + item.value + "'");
    }
    // Comments are deferred until after keepUnheldRecords, which may keep them with the cards
    // instead.
    pendingNormalizationComments_.insert(pendingNormalizationComments_.end(), record.comments.begin(),
                                         record.comments.end());
}

void Builder::pnRecord(const EnsdfRecord& record) {
    // pnValuesTaken_ is cumulative; the snapshot tells whether this record itself took any value.
    const std::size_t taken = pnValuesTaken_;
    std::vector<const std::pair<std::string, EnsdfItem>*> besideN;
    for (const auto& field : record.items) {
        const auto& [name, item] = field;
        if (name == "OPT") {
            drawingOptions_ = Json::object(alloc_);
            char* end = nullptr;
            double x = std::strtod(item.value.c_str(), &end);
            // An OPT value that does not parse, or is not finite, is written as 0.
            if (end == item.value.c_str() || !std::isfinite(x)) x = 0;
            drawingOptions_.set("intensityDisplay", Json::number(x, alloc_));
            ++pnValuesTaken_;
            continue;
        }
        if (name == kCaptionText || name == kCaptionMark || name == kProductionStray) {
            // The schema has no place for the caption: kept beside the values the PN card is
            // written for (a PN record of a caption alone is kept as its cards).
            besideN.push_back(&field);
            continue;
        }
        // Only the first two characters select the slot, and BR is refused because a PN record
        // gives no branching ratio.
        const std::string key = name.substr(0, 2);
        Json* target = key == "BR" ? nullptr : normalizationValue(key);  // a PN record gives no BR
        if (target == nullptr) {
            warn(WarningKind::PnNotConverted, "[PN " + name + "]: not converted");
            continue;
        }
        // A slot already filled, by the N record or an earlier PN, keeps its value; the PN field
        // is then kept beside it.
        if (!target->isNull()) {
            warn(WarningKind::PnBesideN,
                 "[PN " + name + "]: the N value of this normalisation is kept, the PN value '" + item.value +
                 "' is not written (one value per normalisation in the JSON)");
            besideN.push_back(&field);
            continue;
        }
        // A value taken from the PN record is marked as including the branching ratio, with the
        // quantity's members copied after that flag.
        Json value = Json::object(alloc_);
        value.set("includesBranchingRatio", Json::boolean(true, alloc_));
        Json q = quantity(item, Unit::None, "", "[PN " + name + "]");
        for (auto& member : q.members()) value.set(member.first, std::move(member.second));
        *target = std::move(value);
        ++pnValuesTaken_;
    }
    // Kept beside the values the PN card is written for; a PN record of such values alone is
    // kept as its cards.
    if (pnValuesTaken_ > taken) {
        for (const auto* field : besideN) keepField(header_, field->first, field->second);
        // The PN card's own number (a blank one beside a numbered N card is the common case).
        if (record.column9 != ' ') keepField(header_, kKeptParentNumber, EnsdfItem{std::string(1, record.column9), {}, {}});
    }
    pendingNormalizationComments_.insert(pendingNormalizationComments_.end(), record.comments.begin(),
                                         record.comments.end());
}

}  // namespace ensdf
