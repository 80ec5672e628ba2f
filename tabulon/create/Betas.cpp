// Beta and electron-capture records, with end-point energies calculated when missing.

#include <cctype>

#include "create/Builder.h"
#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "schema/Rules.h"
#include "schema/Endpoint.h"
#include "schema/Dialect.h"
#include "schema/Spin.h"

namespace ensdf {

namespace {

// Takes a digit from 1 to 9, optionally followed by 'u'. The caller lowers the text first, so "1U"
// passes as "1u", while "", "0" and "10" fail.
bool forbiddennessOk(std::string_view text) {
    if (text.empty() || text.size() > 2 || text[0] < '1' || text[0] > '9') return false;
    return text.size() == 1 || text[1] == 'u';
}

}  // namespace

// Gets the endpoint from the parent's Q value, the parent level energy and the energy of the level
// being fed. A missing parent energy is read as a default ValUnc; a missing Q or level energy
// stops the calculation.
void Builder::calculateEndpoint(Json& row, const std::string& rowLabel) {
    const Json* q = parent_.isObject() ? parent_.get("qValue") : nullptr;
    const Json* parentEnergy = parent_.isObject() ? parent_.get("energy") : nullptr;
    const Json* levelEnergy = levels_[static_cast<std::size_t>(currentLevel_)].get("energy");

    std::vector<std::string> problems;
    ValUnc qv, pv, lv;
    // Reading stops at the first failed input. Each problem gathered so far is still warned, with
    // the row label in front.
    bool ok = readValUnc(q, "Q value", qv, problems);
    if (ok) {
        if (parentEnergy != nullptr) ok = readValUnc(parentEnergy, "parent level energy", pv, problems);
        else pv = ValUnc{};
    }
    if (ok) ok = readValUnc(levelEnergy, "level energy", lv, problems);
    for (const std::string& problem : problems) warn(WarningKind::EndpointInput, rowLabel + ": " + problem);
    if (!ok) {
        warn(WarningKind::EndpointNotCalculated,
             rowLabel + ": endpoint energy not calculated (required by the schema)");
        return;
    }
    const EndpointResult result =
        computeEndpoint(qv, pv, lv, decayMode_ == "B+", options_.ensdfRounding, kCreatedDialect);
    // The result is checked before anything is set, so a row never receives a non-finite energy.
    if (!result.valid) {
        // Inputs so large that the energy or its uncertainty is not a finite number: a null
        // value would stand in the document for a number.
        warn(WarningKind::EndpointNotCalculated,
             rowLabel + ": endpoint energy not calculated (required by the schema)");
        return;
    }
    // A zero or negative endpoint is still written; it only gives a warning.
    if (!(result.value.asNumber() > 0)) warn(WarningKind::EndpointNotPositive,
                                             rowLabel + ": calculated endpoint energy is not positive");
    Json energy = Json::object(alloc_);
    energy.set("unit", Json::string("keV", alloc_));
    energy.set("value", result.value);
    energy.set("uncertainty", result.uncertainty);
    energy.set("evaluatorInput", Json::string(result.evaluatorInput, alloc_));
    // Marked, so the export leaves it out however it was rounded: the data set did not give it.
    energy.set("isCalculated", Json::boolean(true, alloc_));
    row.set("energy", std::move(energy));
    ++report_.calculatedEndpointCount;
}

void Builder::beta(const EnsdfRecord& record) {
    // Only the B-, B+, EC and EC+B+ modes take beta rows. In any other mode the record is warned
    // about and dropped.
    if (decayMode_ != "B-" && decayMode_ != "B+" && decayMode_ != "EC" && decayMode_ != "EC+B+") {
        warn(WarningKind::BetaInOtherMode,
             record.card + ": beta record in a '" + decayMode_ + "' data set, not written");
        return;
    }
    // currentLevel_ stays -1 until the first level record is read, and every beta row must name
    // the level it feeds.
    if (currentLevel_ < 0) {
        warn(WarningKind::BetaBeforeLevel,
             record.card + ": beta record before the first level, not written (unplaced betas are not allowed)");
        return;
    }
    const std::size_t b = betas_.size();
    const std::string rowLabel = where("betasTable.betas", b);
    const std::string& type = record.type;
    Json row = Json::object(alloc_);
    row.members().reserve(record.items.size() + 2);  // a member per field, and the links
    std::vector<const std::pair<std::string, EnsdfItem>*> coefficients;

    std::string labelBuffer;
    for (const auto& field : record.items) {
        const auto& [name, item] = field;
        if (name == "Q") continue;
        const std::string& label = fieldLabel(labelBuffer, rowLabel, type, name);
        if (name == "UN") {
            const std::string forbidden = toLower(item.value);
            if (!forbiddennessOk(forbidden))
                warn(WarningKind::Forbiddenness,
                     label + ": forbiddenness '" + item.value + "' does not match the schema");
            row.set("forbidden", Json::string(forbidden, alloc_));
        } else if (isShapeCoefficient(name)) {
            coefficients.push_back(&field);
        } else if (!commonField(type, name, item, row, label)) {
            // Unread text is kept without a not-represented warning. Every other field without a
            // place gets one and is kept as well.
            if (name != kUnreadText) notRepresented(label, item, false);
            keepField(row, name, item);
        }
    }

    // The endpoint is calculated only when the record gives no energy of its own.
    if (row.get("energy") == nullptr) calculateEndpoint(row, rowLabel);

    if (const Json* capture = row.get("electronCaptureIntensity"))
        if (capture->get("total") == nullptr)
            warn(WarningKind::CaptureWithoutTotal,
                 rowLabel + ": capture fractions without IE ('total' is required by the schema)");

    if (!coefficients.empty()) {
        Json values = Json::object(alloc_);
        for (const auto* field : coefficients)
            values.set(field->first,
                       quantity(field->second, Unit::None, "", rowLabel + ".spectralShape." + field->first));
        Json shape = Json::object(alloc_);
        // The NSR keys of the last coefficient are moved up to the shape object. They are erased
        // from that coefficient's quantity and set on the shape only if keyArray yields at least
        // one key.
        const std::string& lastName = coefficients.back()->first;
        const std::string& keys = coefficients.back()->second.nsrKeys;
        if (Json* last = values.get(lastName)) last->erase("nsrKeys");
        shape.set("coefficients", std::move(values));
        if (!keys.empty()) {
            Json list = keyArray(keys);
            if (list.size() > 0) shape.set("nsrKeys", std::move(list));
        }
        row.set("spectralShape", std::move(shape));
    }

    keepRepeatedFields(record, row, rowLabel);
    existence(record, row);
    // The link goes both ways: finalLevel is the index of the current level, and that level stores
    // b, which is this row's index once it is pushed below. When a second beta feeds the same
    // level, the level keeps the first beta's index.
    row.set("finalLevel", Json::number(static_cast<double>(currentLevel_), alloc_));
    Json& fed = levels_[static_cast<std::size_t>(currentLevel_)];
    if (fed.get("beta") != nullptr)
        warn(WarningKind::SeveralBetasFeed,
             rowLabel + ": several betas feed level " + std::to_string(currentLevel_) + " (only one index kept)");
    else
        fed.set("beta", Json::number(static_cast<double>(b), alloc_));

    attachComments(record, row, type, rowLabel);
    orderBetaRow(row);
    betas_.push_back(std::move(row));
    // betaFlags_ grows in step with betas_, so that index i in both belongs to the same row.
    betaFlags_.push_back(record.flags);
}

}  // namespace ensdf
