// Level records.

#include "generate/Converter.h"
#include "schema/Dialect.h"

namespace ensdf {

// Fills the L card's E, J and T columns from the level and turns each decay branching ratio into a
// continuation item; kept fields and flags follow, and emitRecord receives the card, items, flag
// cards, comments and the label/value pairs gathered in quantities.
void Converter::writeLevel(const Json& level, long long index) {
    Card card(nucid, ' ', ' ', 'L', ' ');
    std::vector<std::string> items;
    QuantityObjects quantities;
    CardList flagCards, recordComments;

    mainField(card, &level, "L", "E", nullptr, items, quantities);

    const Json* spinParity = level.find("spinParity");
    std::string spinText = spin(spinParity);
    // A spin text that putText does not take into the J columns is kept as a J= continuation item.
    if (!putText(card, "L", "J", spinText)) items.push_back("J=" + spinText);
    quantities.emplace_back("J", spinParity);

    const Json* stable = level.find("isStable");
    // The T field takes halfLife first, then decayWidths.totalWidth, then STABLE, so a level with
    // a half-life writes neither its width nor its stability here.
    if (level.find("halfLife") != nullptr) {
        mainField(card, &level, "L", "T", nullptr, items, quantities);
    } else if (const Json* width = member(level.find("decayWidths"), "totalWidth")) {
        // A width stands in the T field with its energy unit, as the creation reads it back.
        putField(card, column("L", "T"), quantity(width, true), items);
        quantities.emplace_back("T", width);
    } else if (stable != nullptr && stable->asBool(false)) {
        putText(card, "L", "T", "STABLE");
    }

    if (const Json* branches = level.find("decayBranchingRatios"); branches != nullptr && branches->isObject()) {
        for (const auto& [key, o] : branches->members()) {
            std::string field = decayModeField(key);
            if (isUnobservedBranch(o)) {
                // The whole unobserved branch object counts as read, so none of its members appear
                // among the unused paths.
                o.markSubtreeUsed();
                items.push_back(field + "=" + std::string(kUnobservedBranch));
            } else {
                items.push_back(contItem(field, quantity(&o, false)));
            }
            quantities.emplace_back(field, &o);
        }
    }

    existence(card, &level);
    putKeptFields(card, level, "L", items, quantities);
    applyFlags(card, withKeptFlags(flagsOf("levels", index), level), 'L', flagCards);
    writeComments(nucid, 'L', "", level.find("comments"), true, &recordComments);
    emitRecord(card.text(), &level, 'L', items, '2', CardList{}, flagCards, quantities, recordComments);
}

}  // namespace ensdf
