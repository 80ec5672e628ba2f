// Level records, and the field rules shared by every row record.

#include "create/Builder.h"
#include "ensdf/CardReader.h"
#include "schema/Rules.h"
#include "schema/Dialect.h"
#include "schema/Spin.h"

namespace ensdf {

// The J text is always kept under the dialect's spin-text name. values is added only when
// parseSpinParity succeeds; otherwise the object lacks the required values and a warning says so.
Json Builder::spinParity(const EnsdfItem& item, const std::string& label) {
    Json object = Json::object(alloc_);
    object.set(describe(kCreatedDialect).spinText, Json::string(item.value, alloc_));
    Json values = Json::array(alloc_);
    if (parseSpinParity(item.value, values, kCreatedDialect)) object.set("values", std::move(values));
    else warn(WarningKind::SpinParityNotDecoded,
              label + ": J '" + item.value + "' not decoded ('values' is required by the schema)");
    return object;
}

void Builder::existence(const EnsdfRecord& record, Json& row) {
    const EnsdfItem* flag = record.item("Q");
    if (flag == nullptr) return;
    // A recognised flag sets existence on the row. An unknown flag sets nothing and is reported
    // with the record's card.
    if (const std::string existence = existenceForFlag(flag->value); !existence.empty())
        row.set("existence", Json::string(existence, alloc_));
    else
        warn(WarningKind::FlagUnknown, record.card + ": unknown column-80 flag '" + flag->value + "'");
}

void Builder::notRepresented(const std::string& fieldLabel, const EnsdfItem& item, bool withUncertainty) {
    std::string value = item.value;
    // For example, value "1.2" with uncertainty "3" is reported as '1.2 3' when withUncertainty is
    // true; an empty uncertainty adds nothing.
    if (withUncertainty && !item.uncertainty.empty()) value += " " + item.uncertainty;
    warn(WarningKind::FieldNotRepresented,
         fieldLabel + ": field not represented in the " + dialectName(kCreatedDialect) + " schema: '" + value + "'");
}

bool Builder::commonField(std::string_view recordType, const std::string& name, const EnsdfItem& item, Json& row,
                          const std::string& fieldLabel) {
    FieldLoc loc;
    // Returns false for a field with no quantity location, one anchored outside the record, or one
    // with an empty path. The callers then keep such a field as text.
    if (!quantityLocation(kCreatedDialect, recordType, name, decayMode_, loc) ||
        loc.anchor != FieldLoc::Anchor::Record || loc.path.empty())
        return false;
    putPath(row, loc.path, quantity(item, loc.unit, loc.unitText, fieldLabel));
    return true;
}

// Each level becomes currentLevel_ when it is stored, so every later gamma and alpha record
// belongs to it until the next level record.
void Builder::level(const EnsdfRecord& record) {
    const std::size_t r = levels_.size();
    const std::string rowLabel = where("levelsTable.levels", r);
    Json row = Json::object(alloc_);
    row.members().reserve(record.items.size() + 2);  // a member per field, and the links

    std::string labelBuffer;
    for (const auto& [name, item] : record.items) {
        if (name == "Q") continue;  // column 80 feeds the existence flag
        const std::string& label = fieldLabel(labelBuffer, rowLabel, "L", name);
        if (name == "J") {
            row.set("spinParity", spinParity(item, label));
        } else if (name == "T") {
            // A stable level gets isStable true and no halfLife; continue skips the rest of the
            // field's handling.
            if (isStableText(item.value)) {
                row.set("isStable", Json::boolean(true, alloc_));
                continue;
            }
            Json q = quantity(item, Unit::Time, "", label);
            const Json* unit = q.get("unit");
            const std::string u = unit != nullptr ? unit->str() : std::string();
            // A T given in an energy unit is a width, so it goes under decayWidths.totalWidth
            // instead of halfLife.
            if (u == "eV" || u == "keV" || u == "MeV") {
                Json widths = Json::object(alloc_);
                widths.set("totalWidth", std::move(q));
                row.set("decayWidths", std::move(widths));
            } else {
                row.set("halfLife", std::move(q));
            }
        } else if (!name.empty() && name[0] == '%') {
            Json* ratios = row.get("decayBranchingRatios");
            // Created at the first % field; a member of that name that is not an object is
            // replaced.
            if (ratios == nullptr || !ratios->isObject()) ratios = &row.set("decayBranchingRatios", Json::object(alloc_));
            if (item.value == kUnobservedBranch) {
                // The branch exists but was not observed.
                ratios->set(decayModeKey(name), unobservedBranch(describe(kCreatedDialect)));
            } else {
                ratios->set(decayModeKey(name), quantity(item, Unit::None, "", label));
            }
        } else if (!commonField("L", name, item, row, label)) {
            if (name != kUnreadText) notRepresented(label, item, true);
            keepField(row, name, item);
        }
    }
    // A missing energy only raises a warning: the row is still stored.
    if (row.get("energy") == nullptr) warn(WarningKind::EnergyMissing, rowLabel + ": energy missing (required)");

    keepRepeatedFields(record, row, rowLabel);
    existence(record, row);
    attachComments(record, row, "L", rowLabel);
    // Ordering happens after every member has been set, including comments and the existence flag.
    reorder(row, kLevelMembers);
    levels_.push_back(std::move(row));
    levelFlags_.push_back(record.flags);
    currentLevel_ = static_cast<long>(r);
}

// An alpha record is placed under the current level. It sets finalLevel on the row and gives that
// level an alpha back-link.
void Builder::alpha(const EnsdfRecord& record) {
    const std::size_t a = alphas_.size();
    const std::string rowLabel = where("alphasTable.alphas", a);
    Json row = Json::object(alloc_);
    row.members().reserve(record.items.size() + 2);  // a member per field, and the links
    std::string labelBuffer;
    for (const auto& [name, item] : record.items) {
        if (name == "Q") continue;
        const std::string& label = fieldLabel(labelBuffer, rowLabel, "A", name);
        if (!commonField("A", name, item, row, label)) {
            if (name != kUnreadText) notRepresented(label, item, false);
            keepField(row, name, item);
        }
    }
    keepRepeatedFields(record, row, rowLabel);
    existence(record, row);
    if (currentLevel_ >= 0) {
        row.set("finalLevel", Json::number(static_cast<double>(currentLevel_), alloc_));
        Json& fed = levels_[static_cast<std::size_t>(currentLevel_)];
        // A level holds one alpha index, so every later alpha feeding it gets only a warning,
        // although each such alpha still records finalLevel.
        if (fed.get("alpha") != nullptr)
            warn(WarningKind::SeveralAlphasFeed,
                 rowLabel + ": several alphas feed level " + std::to_string(currentLevel_) + " (only one index kept)");
        else
            fed.set("alpha", Json::number(static_cast<double>(a), alloc_));
    }
    attachComments(record, row, "A", rowLabel);
    reorder(row, kAlphaMembers);
    alphas_.push_back(std::move(row));
    alphaFlags_.push_back(record.flags);
}

}  // namespace ensdf
