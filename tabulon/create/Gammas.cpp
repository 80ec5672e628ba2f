// Gamma records: multipolarities, mixing ratios, conversion coefficients and placement.

#include "create/Builder.h"
#include "ensdf/CardReader.h"
#include "schema/Rules.h"
#include "schema/Dialect.h"
#include "schema/RecordFields.h"
#include "schema/Spin.h"

namespace ensdf {

namespace {

// A measured conversion coefficient such as EKC or EL1C: the shell path of the name without its E.
bool measuredShell(std::string_view name, std::string_view mode, FieldLoc& loc) {
    // Takes names of three or more characters that start with E, and looks up the rest, so "EKC"
    // is looked up as "KC". It accepts only a record-anchored path of four parts whose third part
    // is shells or subshells; the fourth part is the shell key used by the caller.
    if (name.size() <= 2 || name[0] != 'E') return false;
    if (!quantityLocation(kCreatedDialect, "G", name.substr(1), mode, loc)) return false;
    return loc.anchor == FieldLoc::Anchor::Record && loc.path.size() == 4 &&
           (loc.path[2] == "shells" || loc.path[2] == "subshells");
}

// Gives the member back when it is already an object; otherwise an empty object is set under the
// name and that new object is returned.
Json& objectMember(Json& object, const std::string& name) {
    Json* member = object.get(name);
    if (member != nullptr && member->isObject()) return *member;
    return object.set(name, Json::object(object.allocator()));
}

}  // namespace

// g is the row's index before the push at the end. The same index links the row from the level's
// emittedGammas and from the pending final level, and it matches the entries pushed to
// gammaEnergies_ and gammaFlags_.
void Builder::gamma(const EnsdfRecord& record) {
    const std::size_t g = gammas_.size();
    const std::string rowLabel = where("gammasTable.gammas", g);
    Json row = Json::object(alloc_);
    row.members().reserve(record.items.size() + 3);  // a member per field, and the links
    const EnsdfItem* mixing = nullptr;
    std::string fl;

    std::string labelBuffer;
    for (const auto& [name, item] : record.items) {
        // Column 80 is read by existence() after the loop.
        if (name == "Q") continue;
        const std::string& label = fieldLabel(labelBuffer, rowLabel, "G", name);
        if (name == "M") {
            Json multipolarity = Json::object(alloc_);
            // A key becomes an empty object that a mixing ratio can later fill. The member is set
            // only when at least one key was decoded, so a missing member below means no usable
            // multipolarity.
            for (const std::string& key : multipolarityKeys(item.value)) multipolarity.set(key, Json::object(alloc_));
            if (multipolarity.size() > 0) row.set("multipolarity", std::move(multipolarity));
        } else if (name == "MR") {
            // Kept for after the loop, because the ratio goes under a multipolarity entry that M
            // may set after MR.
            mixing = &item;
        } else if (name == "FL") {
            // The FL text is used only after the loop, either for final-level matching or as
            // finalLevelText.
            fl = item.value;
        } else if (FieldLoc loc; quantityLocation(kCreatedDialect, "G", name, decayMode_, loc) &&
                                 loc.path.front() == "reducedTransitionStrengths") {
            // Both units of one multipole on one gamma: the Weisskopf value takes the second key.
            const std::string& multipole = loc.path.back();
            std::string key = multipole;
            // For example, a W.u. value of multipole E2 goes under "E2W" when the record also has
            // BE2, so it does not overwrite the other unit's value under "E2".
            if (loc.unitText == "W.u." && record.item("B" + multipole) != nullptr) key += "W";
            objectMember(row, "reducedTransitionStrengths").set(key, quantity(item, loc.unit, loc.unitText, label));
        } else if (name == "COIN") {
            warn(WarningKind::CoincidenceFlag,
                 label + ": coincidence flag not represented in the " + dialectName(kCreatedDialect) + " schema");
            keepField(row, name, item);
        } else if (!commonField("G", name, item, row, label)) {
            FieldLoc loc;
            // A measured coefficient is appended to its shell's values list; keepRepeatedFields
            // appends further given values of the same field to that list.
            if (measuredShell(name, decayMode_, loc)) {
                Json& measurements = objectMember(objectMember(row, "internalConversion"), "measurements");
                Json& shell = objectMember(objectMember(measurements, loc.path[2]), loc.path[3]);
                Json& values = arrayMember(objectMember(shell, "coefficients"), "values");
                values.items().push_back(quantity(item, Unit::None, "", label));
            } else {
                // Unread text is kept without a warning.
                if (name != kUnreadText) notRepresented(label, item, false);
                keepField(row, name, item);
            }
        }
    }

    if (mixing != nullptr) {
        Json* multipolarity = row.get("multipolarity");
        if (multipolarity == nullptr || multipolarity->size() == 0) {
            // The ratio is kept under an empty multipolarity, where the update stores one too.
            warn(WarningKind::MixingWithoutMultipolarity, rowLabel + ": " + std::string(kMixingWithoutMultipolarity));
            multipolarity = &objectMember(row, "multipolarity");
            multipolarity->set(kNoMultipolarity, Json::object(alloc_));
        }
        // place.entry indexes the multipolarity's members, and place.name is the key of the ratio
        // inside mixingRatios.
        const MixingPlace place = mixingPlace(*multipolarity);
        if (place.pure) warn(WarningKind::PureMultipolarity,
                             rowLabel + ": " + pureMultipolarityWarning(multipolarity->members()[place.entry].first));
        Json q = quantity(*mixing, Unit::None, "", rowLabel + " [G MR]");
        if (isUnsignedValue(mixing->value)) markAbsoluteValue(q);  // only the magnitude is known
        Json ratios = Json::object(alloc_);
        ratios.set(place.name, std::move(q));
        // Any mixingRatios already on the chosen entry is replaced by this single ratio.
        multipolarity->members()[place.entry].second.set("mixingRatios", std::move(ratios));
    }

    // Runs after the loop because it checks whether the first value of a field already sits in
    // keptFields.
    keepRepeatedFields(record, row, rowLabel);
    existence(record, row);
    const std::optional<double> energy = energyValue(row);  // for the final level and the sorting
    // A negative currentLevel_ means no level record has come yet, so the gamma stays unplaced.
    if (currentLevel_ >= 0) {
        const auto i = static_cast<std::size_t>(currentLevel_);
        row.set("initialLevel", Json::number(static_cast<double>(i), alloc_));
        arrayMember(levels_[i], "emittedGammas").items().push_back(Json::number(static_cast<double>(g), alloc_));
        // The final level is matched only in resolveFinalLevels, once every level has been read.
        pendingFinalLevels_.push_back({g, i, fl, energy});
    } else if (!fl.empty()) {
        row.set("finalLevelText", Json::string(fl, alloc_));  // an unplaced gamma's FL, kept as given
    }
    attachComments(record, row, "G", rowLabel);
    orderGammaRow(row);
    // kNoEnergy stands in when the row has no energy, so that this list stays index-aligned with
    // gammas_ and gammaFlags_ for sorting.
    gammaEnergies_.push_back(energy.value_or(kNoEnergy));
    gammas_.push_back(std::move(row));
    gammaFlags_.push_back(record.flags);
}

}  // namespace ensdf
