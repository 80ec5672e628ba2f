// Gamma records: multipolarity and mixing ratio, conversion coefficients,
// reduced strengths, measured coefficients and the final level.

#include <algorithm>
#include <cmath>

#include "generate/Converter.h"
#include "schema/Dialect.h"
#include "schema/RepeatedFields.h"

namespace ensdf {

namespace {

// Shells in the order the conversion coefficients are written.
constexpr std::string_view kConversionOrder[] = {"K", "L", "M", "M+", "N+", "N", "O", "P", "Q"};

// This is true when every key has more than one character and starts with open and ends with
// close. On an empty list, all_of gives true, but multipolarityText returns before calling it.
bool bracketed(const std::vector<std::string>& keys, char open, char close) {
    return std::all_of(keys.begin(), keys.end(), [&](const std::string& k) {
        return k.size() > 1 && k.front() == open && k.back() == close;
    });
}

// The keys are joined with commas. When all keys share one bracket pair, the pair is written once
// around the inner texts. For example, {"[E2]","[M1]"} gives "[E2,M1]", while {"E2","(M1)"} gives
// "E2,(M1)". A single key is returned as it is.
std::string multipolarityText(const std::vector<std::string>& keys) {
    if (keys.empty()) return {};
    if (keys.size() == 1) return keys.front();
    // Square brackets are tried first. A list that mixes [] and () keys matches neither pair and
    // is joined plainly.
    for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'(', ')'}}) {
        if (!bracketed(keys, open, close)) continue;
        std::string text(1, open);
        for (std::size_t i = 0; i < keys.size(); ++i)
            text += (i ? "," : "") + keys[i].substr(1, keys[i].size() - 2);
        return text + close;
    }
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) text += (i ? "," : "") + keys[i];
    return text;
}

}  // namespace

// Each gamma becomes one record card, and its fields that do not fit go on continuation cards. The
// cards are appended in a fixed order: record, FL=, flags, 'S' items, measured '2' items, repeated
// fields, then quantity and other comments. A bad index, or a row that is not an object, is warned
// about and writes nothing.
void Converter::writeGamma(long long index, long long levelIndex) {
    if (index < 0 || gammas == nullptr || !gammas->isArray() ||
        static_cast<std::size_t>(index) >= gammas->size()) {
        warn("gamma index out of range");
        return;
    }
    const Json& g = (*gammas)[static_cast<std::size_t>(index)];
    if (!g.isObject()) {
        warn("gamma " + std::to_string(index) + " is not an object, not written");
        return;
    }
    Card card(nucid, ' ', ' ', 'G', ' ');
    std::vector<std::string> items;
    QuantityObjects quantities;
    CardList flagCards, comments;

    // The energy is kept so that finalLevelCard can judge whether the final level is already plain
    // from the energies.
    const Json* energy = mainField(card, &g, "G", "E", nullptr, items, quantities);
    mainField(card, &g, "G", "RI", nullptr, items, quantities);
    std::vector<const Json*> multipolarityComments;
    // The first mixing ratio comes back so that its comments are written under the MR label
    // further down.
    const Json* mixing = putMultipolarity(card, g, items, multipolarityComments);
    mainField(card, &g, "G", "CC", nullptr, items, quantities);
    mainField(card, &g, "G", "TI", nullptr, items, quantities);
    existence(card, &g);
    putKeptFields(card, g, "G", items, quantities);
    // Flags are applied after all fields are placed, so the flag letters go onto the finished
    // card.
    applyFlags(card, withKeptFlags(flagsOf("gammas", index), g), 'G', flagCards);

    const Json* conversion = g.find("internalConversion");
    conversionItems(member(conversion, "coefficients"), items, quantities);
    strengthItems(g.find("reducedTransitionStrengths"), items, quantities);
    const std::vector<std::string> measured = measuredConversionItems(member(conversion, "measurements"));
    const CardList finalLevelCards = finalLevelCard(g, energy, levelIndex);

    // The absolute intensity writes no card; the whole subtree is marked used so it is not listed
    // among unused paths.
    if (const Json* absolute = g.find("absoluteIntensity")) absolute->markSubtreeUsed();

    for (const Json* c : multipolarityComments) writeComments(nucid, 'G', "M", c, false, &comments);
    quantityComments(nucid, 'G', "MR", mixing, comments);
    writeComments(nucid, 'G', "", g.find("comments"), true, &comments);

    // Only the record card points back to the gamma object. The continuation cards appended below
    // carry an empty origin.
    out.append(card.text(), CardOrigin{CardOrigin::Record, &g, nullptr});
    out.append(finalLevelCards);
    out.append(flagCards);
    if (!items.empty()) out.append(continuationCards(nucid, 'G', 'S', items), CardOrigin{});
    if (!measured.empty()) out.append(continuationCards(nucid, 'G', '2', measured), CardOrigin{});
    out.append(repeatedFieldCards(&g, 'G'));
    CardList quantityCards;
    // Quantities whose value is not an object have no comments to write and are skipped.
    for (const auto& [label, q] : quantities)
        if (q != nullptr && q->isObject())
            writeComments(nucid, 'G', label, q->find("comments"), false, &quantityCards);
    out.append(quantityCards);
    out.append(comments);
}

// The multipolarity and the first mixing ratio; returns that ratio (nullptr when there is none).
const Json* Converter::putMultipolarity(Card& card, const Json& g, std::vector<std::string>& items,
                                        std::vector<const Json*>& multipolarityComments) {
    std::vector<std::string> keys;
    const Json* mixing = nullptr;
    // Each member key of the multipolarity object is one multipolarity, taken in member order.
    if (const Json* mp = g.find("multipolarity"); mp != nullptr && mp->isObject()) {
        for (const auto& [key, value] : mp->members()) {
            keys.emplace_back(key);
            value.find("parity");
            if (const Json* ratios = value.find("mixingRatios"); ratios != nullptr && ratios->isObject()) {
                for (const auto& [name, ratio] : ratios->members()) {
                    // The first ratio in member order is kept across all multipolarities; each
                    // later one only adds a warning.
                    if (mixing == nullptr) mixing = &ratio;
                    else warn("several mixing ratios for one gamma: only the first is written");
                }
            }
            if (const Json* c = value.find("comments")) multipolarityComments.push_back(c);
            if (value.find("reducedTransitionStrengths") != nullptr)
                warn("reduced transition strengths under multipolarity '" + std::string(key) + "' not written");
        }
    }
    std::string mText = multipolarityText(keys);
    // When putText does not place the text on the card, the multipolarity is written as an M=
    // continuation item instead.
    if (!putText(card, "G", "M", mText)) items.push_back("M=" + mText);

    if (mixing != nullptr) {
        Field f = quantity(mixing, false);
        // A ratio that is not an absolute value gets an explicit sign. For example, "0.5" becomes
        // "+0.5", "-0.5" stays as it is, and an empty value stays empty.
        if (!flag(mixing, "isAbsoluteValue") && !f.value.empty() && f.value[0] != '+' && f.value[0] != '-')
            f.value = "+" + f.value;
        putField(card, column("G", "MR"), f, items);
    }
    return mixing;
}

// Shell and subshell coefficients in the usual shell order, then the pair-creation coefficient.
void Converter::conversionItems(const Json* c, std::vector<std::string>& items, QuantityObjects& quantities) {
    // A null or non-object argument writes nothing. Both "shells" and "subshells" are handled, in
    // that order.
    if (c == nullptr || !c->isObject()) return;
    for (const char* group : {"shells", "subshells"}) {
        const Json* shells = c->find(group);
        if (shells == nullptr || !shells->isObject()) continue;
        std::vector<std::pair<std::string, const Json*>> ordered;
        // Known shells come first in kConversionOrder. Other shells follow in document order, so
        // {"L","K","X"} is written as K, L, X.
        for (std::string_view shell : kConversionOrder)
            if (const Json* v = shells->get(shell)) ordered.emplace_back(std::string(shell), v);
        for (const auto& [shell, v] : shells->members()) {
            bool inOrder = std::find(std::begin(kConversionOrder), std::end(kConversionOrder), shell) !=
                           std::end(kConversionOrder);
            if (!inOrder) ordered.emplace_back(shell, &v);
        }
        for (const auto& [shell, v] : ordered) {
            std::string field = conversionShellField(shell);
            items.push_back(contItem(field, quantity(v, false)));
            // Each item is paired with its quantity under the same label, so that its comments are
            // written later under that label.
            quantities.emplace_back(field, v);
        }
    }
    // The total (CC, written on the record card) and the pair coefficient sit where the record
    // description places them.
    FieldLoc total, pairCreation;
    // The keys of CC and IPC are the last steps of their dialect paths. An empty path gives an
    // empty key, and then no pair coefficient is written.
    quantityLocation(dialect->id, "G", "CC", decayMode, total);
    quantityLocation(dialect->id, "G", "IPC", decayMode, pairCreation);
    const std::string_view totalKey = total.path.empty() ? std::string_view() : total.path.back();
    const std::string_view pairKey = pairCreation.path.empty() ? std::string_view() : pairCreation.path.back();
    if (const Json* pair = pairKey.empty() ? nullptr : c->find(pairKey)) {
        items.push_back(contItem("IPC", quantity(pair, false)));
        quantities.emplace_back("IPC", pair);
    }
    // Every member other than the total, shells, subshells and the pair key is reported as not
    // written.
    for (const auto& [key, value] : c->members()) {
        if (key != totalKey && key != "shells" && key != "subshells" && key != pairKey)
            warn("internalConversion.coefficients member '" + std::string(key) + "' not written");
    }
}

void Converter::strengthItems(const Json* strengths, std::vector<std::string>& items, QuantityObjects& quantities) {
    if (strengths == nullptr || !strengths->isObject()) return;
    for (const auto& [key, q] : strengths->members()) {
        // The label comes from the strength's key together with its unit. Items are written in
        // member order.
        std::string label = reducedStrengthField(key, str(&q, "unit"));
        items.push_back(contItem(label, quantity(&q, false)));
        quantities.emplace_back(label, &q);
    }
}

// Each element of a shell's coefficients.values array gives one item labelled "E" plus the shell
// field. These items go on the '2' continuation cards.
std::vector<std::string> Converter::measuredConversionItems(const Json* ms) {
    std::vector<std::string> measured;
    if (ms == nullptr || !ms->isObject()) return measured;
    for (const char* group : {"shells", "subshells"}) {
        const Json* shells = ms->find(group);
        if (shells == nullptr || !shells->isObject()) continue;
        for (const auto& [shell, entry] : shells->members()) {
            const Json* values = member(member(&entry, "coefficients"), "values");
            // A shell entry that has no values array is warned about and skipped; the other shells
            // are still written.
            if (values == nullptr || !values->isArray()) {
                warn("unhandled measurement structure for shell " + std::string(shell));
                continue;
            }
            for (const Json& element : values->items())
                measured.push_back(contItem("E" + conversionShellField(shell), quantity(&element, false)));
        }
    }
    // Members other than shells and subshells are only warned about.
    for (const auto& [key, value] : ms->members()) {
        if (key != "shells" && key != "subshells")
            warn("internalConversion.measurements member '" + std::string(key) + "' not written");
    }
    return measured;
}

// The FL= card, written when asked for and the energies leave the final level in doubt.
CardList Converter::finalLevelCard(const Json& g, const Json* energy, long long levelIndex) {
    CardList cards;
    const Json* finalLevel = g.find("finalLevel");
    const Json* initialLevel = g.find("initialLevel");
    // Without a final level index, only a finalLevelText writes an FL= card, and it copies that
    // text as it is.
    if (finalLevel == nullptr) {
        // An FL that names no level (FL=?) is kept as its text.
        if (const Json* text = g.find("finalLevelText"))
            cards.append(continuationCards(nucid, 'G', 'L', {"FL=" + text->str()}), CardOrigin{});
        return cards;
    }
    std::vector<long long> f = indexList(finalLevel);
    long long fl = f.empty() ? -1 : f.front();
    if (initialLevel != nullptr) {
        std::vector<long long> i = indexList(initialLevel);
        // A mismatch is only warned about; the card is still decided as below.
        if ((i.empty() ? -1 : i.front()) != levelIndex) warn("gamma initialLevel differs from the level listing it");
    }
    std::size_t levelCount = levels != nullptr && levels->isArray() ? levels->size() : 0;
    // A further FL= the row keeps would read back as the first one if the first were left out.
    const bool givenTwice = keepsFieldAgain(g, "FL");
    // Nothing is written when neither the option nor a repeated FL asks for it, when the gamma is
    // unplaced (level -1), or when the final index is unusable.
    if ((!writeFinalLevels && !givenTwice) || levelIndex < 0 || fl < 0) return cards;
    bool write = true;
    const Json* ev = member(energy, "value");
    // Energies above different unplaced levels (X+..., a plain one) cannot be compared.
    const auto offsetAt = [this, levelCount](long long m) {
        // An index out of range, or a level without an offset, gives an empty string. Two plain
        // levels therefore compare equal and fall through to the energy test.
        if (m < 0 || static_cast<std::size_t>(m) >= levelCount) return std::string();
        return str(member(&(*levels)[static_cast<std::size_t>(m)], "energy"), "offset");
    };
    if (givenTwice) {
        // written
    } else if (offsetAt(levelIndex) != offsetAt(fl)) {
        // written: the energies say nothing of the final level
    } else if (ev != nullptr && ev->isNumber()) {
        double ei = levelEnergy(levelIndex);
        double ef = levelEnergy(fl);
        double expected = ei - ev->asNumber();
        // When either level energy is missing or not a number, the NaN check skips the test, and
        // write stays true.
        if (!std::isnan(ei) && !std::isnan(ef)) {
            double u = std::fabs(ef - expected);
            double v = nearestOtherLevel(expected, fl);
            // Take levels at 1000 and 401 and a 600 gamma: the expected energy is 400, so u is 1
            // and the threshold is max(2,2)+1, which is 3. With another level at 403, v is 3, so
            // no card is written. With another level at 402, v is 2, so the card is written. Any u
            // above 10 always writes it.
            write = u > 10 || v < std::max(2 * u, 2.0) + u;
        }
    }
    // The card carries the final level's energy text. An index that is not below the level count
    // is warned about instead.
    if (write && static_cast<std::size_t>(fl) < levelCount) {
        const Json* target = member(&(*levels)[static_cast<std::size_t>(fl)], "energy");
        cards.append(continuationCards(nucid, 'G', 'L', {"FL=" + quantity(target, false).value}), CardOrigin{});
    } else if (write) {
        warn("gamma finalLevel out of range");
    }
    return cards;
}

}  // namespace ensdf
