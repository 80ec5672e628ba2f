// Beta, electron-capture and alpha records, with capture fractions and the
// spectral-shape factor cards.

#include <algorithm>

#include "ensdf/Text.h"
#include "generate/Converter.h"
#include "schema/Dialect.h"

namespace ensdf {

namespace {

// Shells in the order the capture fractions are written.
constexpr std::string_view kCaptureOrder[] = {"K", "L", "M", "M+", "N", "N+", "O", "P"};

// A beta holding the capture members of any dialect is an electron capture.
bool holdsCapture(const Json& b, const DialectDescription& dialect) {
    // Every dialect's capture members are tried, not only those of the current dialect, so a beta
    // written with another dialect's member names still becomes an electron capture.
    for (const DialectDescription* d : allDialects())
        if (b.find(d->captureFractions) != nullptr || b.find(d->captureIntensity[0]) != nullptr) return true;
    // Without such members, a betaIntensity counts as capture only where the dialect says so.
    return dialect.betaIntensityMeansCapture && b.find("betaIntensity") != nullptr;
}

}  // namespace

void Converter::writeBeta(long long index) {
    if (index < 0 || betas == nullptr || !betas->isArray() || static_cast<std::size_t>(index) >= betas->size()) {
        warn("beta index out of range");
        return;
    }
    const Json& b = (*betas)[static_cast<std::size_t>(index)];
    if (!b.isObject()) {
        warn("beta " + std::to_string(index) + " is not an object, not written");
        return;
    }
    // A decay that is a capture throughout makes every beta an E record; otherwise each beta is
    // judged by its own members.
    const char type = captureDecay || holdsCapture(b, *dialect) ? 'E' : 'B';
    const std::string typeText(1, type);
    Card card(nucid, ' ', ' ', type, ' ');
    std::vector<std::string> items;
    QuantityObjects quantities;
    CardList flagCards, shapeCards, shapeComments, recordComments;

    // calculatedEndpoints may be shorter than the beta list, and a beta past its end counts as not
    // calculated.
    bool calculated = static_cast<std::size_t>(index) < calculatedEndpoints.size() &&
                      calculatedEndpoints[static_cast<std::size_t>(index)];
    if (calculated)
        skipCalculatedEndpoint(b, typeText, quantities);
    else
        mainField(card, &b, typeText, "E", nullptr, items, quantities);
    mainField(card, &b, typeText, "IB", nullptr, items, quantities);
    // IE and TI are fields of E records only, so a B record gets E, IB and LOGFT.
    if (type == 'E') mainField(card, &b, typeText, "IE", nullptr, items, quantities);
    mainField(card, &b, typeText, "LOGFT", nullptr, items, quantities);
    if (type == 'E') mainField(card, &b, typeText, "TI", nullptr, items, quantities);

    const std::string forbiddenness = forbiddennessText(b);
    // a text wider than its two columns goes to a continuation item rather than being cut
    if (!putText(card, typeText, "UN", forbiddenness)) items.push_back("UN=" + forbiddenness);

    existence(card, &b);
    putKeptFields(card, b, typeText, items, quantities);
    applyFlags(card, withKeptFlags(flagsOf("betas", index), b), type, flagCards);

    FieldLoc average;
    // Where the dialect has no location for EAV with this type and decay mode, no EAV item is
    // written.
    if (quantityLocation(dialect->id, typeText, "EAV", decayMode, average)) {
        const Json* q = &b;
        // The result is checked for null below, so a path that leads to nothing adds no item.
        for (const std::string& step : average.path) q = member(q, step);
        if (q != nullptr) {
            items.push_back(contItem("EAV", quantity(q, false)));
            quantities.emplace_back("EAV", q);
        }
    }
    captureFractionItems(b.find(dialect->captureFractions), items, quantities);
    if (const Json* shape = b.find("spectralShape")) writeShape(*shape, type, shapeCards, shapeComments);

    writeComments(nucid, type, "", b.find("comments"), true, &recordComments);
    b.find("finalLevel");
    // Flag cards come first and the shape comments after them, in the one comment list given to
    // emitRecord; the record's own comments are passed separately.
    CardList flagsAndShapeComments = flagCards;
    flagsAndShapeComments.append(shapeComments);
    emitRecord(card.text(), &b, type, items, 'S', shapeCards, flagsAndShapeComments, quantities, recordComments);
}

// A calculated end point is not written; its comments are the evaluator's and stay with the record.
void Converter::skipCalculatedEndpoint(const Json& b, const std::string& typeText, QuantityObjects& quantities) {
    FieldLoc loc;
    // Nothing is registered when the dialect gives no E location or the path finds no object.
    if (!quantityLocation(dialect->id, typeText, "E", decayMode, loc)) return;
    const Json* q = &b;
    for (const std::string& step : loc.path) q = member(q, step);
    if (q == nullptr) return;
    // The end point is marked used and listed as E in quantities, though no E field is put on the
    // card.
    q->markSubtreeUsed();
    quantities.emplace_back("E", q);
}

std::string Converter::forbiddennessText(const Json& b) {
    // In the text form, the dialect's degree member is written upper-cased as it stands.
    if (dialect->forbiddenness == ForbiddennessForm::Text) return toUpper(str(&b, dialect->forbiddenDegree));
    const Json* n = b.find(dialect->forbiddenDegree);
    int degree = n != nullptr ? n->asInt(0) : 0;
    bool unique = flag(&b, dialect->forbiddenUnique);
    // A degree of 1 with unique gives "1U", and 0 with unique gives "0U"; 0 or a missing degree
    // without unique gives an empty text, so the UN field stays blank.
    if (degree >= 1 || unique) return std::to_string(degree) + (unique ? "U" : "");
    return {};
}

// Capture fractions in the usual shell order, then any other shell; the total is the IE field.
void Converter::captureFractionItems(const Json* fractions, std::vector<std::string>& items,
                                     QuantityObjects& quantities) {
    if (fractions == nullptr || !fractions->isObject()) return;
    std::vector<std::pair<std::string, const Json*>> ordered;
    // Known shells come first in kCaptureOrder order, whatever order the object holds them in.
    for (std::string_view shell : kCaptureOrder)
        if (const Json* v = fractions->get(shell)) ordered.emplace_back(std::string(shell), v);
    for (const auto& [shell, v] : fractions->members()) {
        bool inOrder = std::find(std::begin(kCaptureOrder), std::end(kCaptureOrder), shell) != std::end(kCaptureOrder);
        // Other shells follow in the object's own order; "total" is left out because it is the IE
        // field.
        if (!inOrder && shell != "total") ordered.emplace_back(shell, &v);
    }
    for (const auto& [shell, v] : ordered) {
        std::string field = captureShellField(shell);
        items.push_back(contItem(field, quantity(v, false)));
        quantities.emplace_back(field, v);
    }
}

void Converter::writeShape(const Json& shape, char type, CardList& shapeCards, CardList& shapeComments) {
    // A plain string is not a set of coefficients: it becomes comment cards, with the marker found
    // by commentType, and a warning is given.
    if (shape.isString()) {
        std::string text = shape.str();
        char marker = commentType(text);
        shapeComments.append(shapeCommentCards(nucid, marker, type, toEnsdfText(text)),
                             CardOrigin{CardOrigin::Comment, &shape, nullptr});
        warn("spectralShape given as a string: written as an Exp.shape comment");
    } else if (shape.isObject()) {
        writeShapeFactors(shape, type, shapeCards, shapeComments);
    } else {
        warn("spectralShape of an unexpected kind, not written");
    }
}

// The shape-factor coefficients, joined by " $", on continuation cards of their own.
void Converter::writeShapeFactors(const Json& shape, char type, CardList& shapeCards, CardList& shapeComments) {
    std::vector<std::string> shapeItems;
    QuantityObjects shapeQuantities;
    // Coefficients that are absent or not an object add no items and no warning.
    if (const Json* coefficients = shape.find("coefficients"); coefficients != nullptr && coefficients->isObject()) {
        for (const auto& [key, value] : coefficients->members()) {
            // A key outside C1 to C9 is warned of but still written.
            if (!isShapeCoefficient(key)) warn("spectralShape coefficient '" + std::string(key) + "' is not C1...C9");
            shapeItems.push_back(contItem(key, quantity(&value, false)));
            shapeQuantities.emplace_back(key, &value);
        }
    }
    std::string keys = joinKeys(shape.find("nsrKeys"));
    if (!keys.empty()) {
        // The NSR keys go in parentheses after the last coefficient item; without any items they
        // are dropped with a warning.
        if (!shapeItems.empty()) shapeItems.back() += " (" + keys + ")";
        else warn("spectralShape.nsrKeys without coefficients: not written");
    }
    std::vector<std::string> lines;
    for (const std::string& item : shapeItems) {
        // Items are packed greedily with " $" between them while the line stays within
        // kTextColumns. If that is 71, as the warning below says, a 30-character line and a
        // 39-character item join, since 30 + 2 + 39 = 71.
        if (!lines.empty() && lines.back().size() + 2 + item.size() <= kTextColumns) lines.back() += " $" + item;
        else lines.push_back(item);
    }
    std::vector<std::string> cards;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        Card shapeCard(nucid, continuationChar(n + 1), ' ', type, ' ');
        std::string line = lines[n];
        // Only a line holding one item, longer than the text columns on its own, can get here, and
        // it is cut with a warning.
        if (line.size() > kTextColumns) {
            warn("shape-factor item longer than 71 characters, truncated: " + line);
            line = line.substr(0, kTextColumns);
        }
        shapeCard.put(10, 80, line);
        cards.push_back(shapeCard.text());
    }
    shapeCards.append(cards, CardOrigin{});
    // Comments of the shape itself are written under kShapeFlag, then those inside each
    // coefficient object under its own key.
    writeComments(nucid, type, kShapeFlag, shape.find("comments"), false, &shapeComments);
    for (const auto& [key, value] : shapeQuantities)
        if (value->isObject()) writeComments(nucid, type, key, value->find("comments"), false, &shapeComments);
    for (const auto& [key, value] : shape.members()) {
        if (key != "coefficients" && key != "nsrKeys" && key != "comments")
            warn("unknown spectralShape member '" + std::string(key) + "'");
    }
}

void Converter::writeAlpha(long long index) {
    if (index < 0 || alphas == nullptr || !alphas->isArray() || static_cast<std::size_t>(index) >= alphas->size()) {
        warn("alpha index out of range");
        return;
    }
    const Json& a = (*alphas)[static_cast<std::size_t>(index)];
    if (!a.isObject()) {
        warn("alpha " + std::to_string(index) + " is not an object, not written");
        return;
    }
    Card card(nucid, ' ', ' ', 'A', ' ');
    std::vector<std::string> items;
    QuantityObjects quantities;
    CardList flagCards, recordComments;
    // An alpha has no capture fractions or shape cards: E, IA and HF are its main fields, and an
    // empty card list stands in for the shape cards.
    for (const char* field : {"E", "IA", "HF"}) mainField(card, &a, "A", field, nullptr, items, quantities);
    existence(card, &a);
    putKeptFields(card, a, "A", items, quantities);
    applyFlags(card, withKeptFlags(flagsOf("alphas", index), a), 'A', flagCards);
    writeComments(nucid, 'A', "", a.find("comments"), true, &recordComments);
    a.find("finalLevel");
    emitRecord(card.text(), &a, 'A', items, 'S', CardList{}, flagCards, quantities, recordComments);
}

}  // namespace ensdf
