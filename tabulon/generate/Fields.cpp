// Rendering of quantities, numbers, spins and fields into card columns or
// continuation items, and the emission of a finished record.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "generate/Converter.h"
#include "schema/Quantity.h"
#include "markup/Markup.h"
#include "schema/Dialect.h"
#include "schema/RecordFields.h"
#include "json/Utf8.h"

namespace ensdf {

namespace {

// Prints x in fixed notation with exactly `decimals` digits after the point; snprintf rounds the
// last digit.
std::string printFixed(int decimals, double x) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    return buffer;
}

// The decimal integer nearest to x, halves away from zero.
std::string roundedInteger(double x) {
    // Rounds on the magnitude so halves go away from zero: 2.5 gives 3 and -2.5 gives -3, where a
    // plain floor(x + 0.5) would give -2.
    double r = x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5);
    return printFixed(0, r);
}

// The exponent's sign is always written: decimals 2, mantissa 1.234, exponent 7 give "1.23E+7";
// exponent -5 gives "1.23E-5".
std::string exponentForm(int decimals, double mantissa, int exponent) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*fE%s%d", decimals, mantissa, exponent < 0 ? "-" : "+",
                  std::abs(exponent));
    return buffer;
}

// Zero and magnitudes from 1e-4 up to, but not including, 1e7 take fixed notation; all other
// numbers take the exponent form.
bool plainRange(double x) {
    double a = std::fabs(x);
    return x == 0 || (a >= 1e-4 && a < 1e7);
}

// The mantissa and decimal exponent of x (x finite and not 0).
bool decompose(double x, double& mantissa, int& exponent) {
    // floor(log10|x|) is the exponent that puts the mantissa in [1, 10): 123456789 gives exponent
    // 8 and mantissa 1.23456789. For x = 0, log10 is -infinity and the check fails; for the
    // smallest subnormals 10^exponent underflows to 0 and the mantissa is not finite.
    double e = std::floor(std::log10(std::fabs(x)));
    if (!std::isfinite(e)) return false;
    exponent = static_cast<int>(e);
    mantissa = x / std::pow(10.0, exponent);
    return std::isfinite(mantissa);
}

// The text of a number the decimal forms cannot take: printf's own form for a finite one (the
// smallest subnormals), none for a number beyond the range of a double (1e400 in a document),
// since INF would be read back as a text, not as the number; the export warns of it by its path.
std::string nonFinite(double x) {
    if (!std::isfinite(x)) return {};
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%G", x);
    return buffer;
}

}  // namespace

std::string shortNumber(double x) {
    if (!std::isfinite(x)) return nonFinite(x);
    if (plainRange(x)) return printFixed(decimalsNeeded(x), x);
    double m = 0;
    int e = 0;
    if (!decompose(x, m, e)) return nonFinite(x);
    int p = decimalsNeeded(m);
    // log10 can land just below an integer, leaving a mantissa at or just under 10; dividing by 10
    // and raising the exponent keeps the printed mantissa below 10.
    if (std::fabs(m) >= 9.9999999999) {
        m /= 10;
        e += 1;
    }
    return exponentForm(p, m, e);
}

// The loop finds the first power kk in -12..15 at which u·10^kk is, within a relative 1e-6, a
// positive integer; that kk is the number of decimals the uncertainty needs. For u = 0.03 it stops
// at kk = 2 (3), and for u = 20 at kk = -1 (2). If no power fits, k stays 16.
std::pair<std::string, std::string> ensdfValueUnc(double v, double u) {
    // A zero, negative, NaN or infinite uncertainty, or a non-finite value, gives the value alone
    // with an empty uncertainty.
    if (!(u > 0) || !std::isfinite(u) || !std::isfinite(v)) return {shortNumber(v), ""};
    int k = 16;
    for (int kk = -12; kk <= 15; ++kk) {
        double s = u * std::pow(10.0, kk);
        double n = std::floor(s + 0.5);
        if (n > 0 && std::fabs(s - n) <= std::max(s, 1.0) * 1e-6) {
            k = kk;
            break;
        }
    }
    // The decimals cover both the value's own digits and the uncertainty's, and never go below 0.
    // The uncertainty is then an integer in units of the last printed digit: v = 1.2 and u = 0.03
    // print with at least 2 decimals as "1.20" and "3".
    if (plainRange(v)) {
        int d = std::max({decimalsNeeded(v), k, 0});
        return {printFixed(d, v), roundedInteger(u * std::pow(10.0, d))};
    }
    double m = 0;
    int e = 0;
    if (!decompose(v, m, e)) return {shortNumber(v), ""};
    // In exponent form the mantissa needs k + e decimals to reach the uncertainty's digit. For v =
    // 12345678 and u = 200, k = -2 and e = 7 give at least 5 decimals, "1.23457E+7", with
    // uncertainty round(200·10^(5-7)) = 2.
    int p = std::max({decimalsNeeded(m), k + e, 0});
    int printed = e;
    if (std::fabs(m) >= 9.9999999999) {
        m /= 10;
        printed = e + 1;
    }
    return {exponentForm(p, m, printed), roundedInteger(u * std::pow(10.0, p - e))};
}

namespace {

// A value that holds a limit symbol of its own (1.26 18 GE 0.48 9): after "<" the reader would
// take that symbol for the item's.
bool holdsSymbol(const std::string& value) {
    // The symbols are matched with a blank on each side, so only a symbol standing as a separate
    // word counts.
    for (const char* symbol : {" AP ", " CA ", " SY ", " LT ", " GT ", " LE ", " GE "})
        if (value.find(symbol) != std::string::npos) return true;
    return false;
}

}  // namespace

std::string contItem(std::string_view name, const Field& f) {
    std::string item(name);
    const std::string& u = f.uncertainty;
    const bool limit = u == "LT" || u == "LE" || u == "GT" || u == "GE";
    // A name read by its symbol (XX=4 LT 5) holds a sign the reader would find before "<".
    const bool signInName = name.find_first_of("<>=") != std::string_view::npos;
    // In these cases the limit is written as a word: value "1.26 18 GE 0.48 9" with LT under name
    // RI gives "RI LT 1.26 18 GE 0.48 9", and not "RI<1.26 ...".
    if (limit && (holdsSymbol(f.value) || signInName)) item += " " + u + " " + f.value;
    else if (u == "LT") item += "<" + f.value;
    else if (u == "LE") item += "<=" + f.value;
    else if (u == "GT") item += ">" + f.value;
    else if (u == "GE") item += ">=" + f.value;
    else if (u == "AP" || u == "CA" || u == "SY") item += " " + u + " " + f.value;
    else {
        // A plain value gives "name=value", followed by the uncertainty after a blank when there
        // is one, as in "E=100.0 2".
        item += "=" + f.value;
        if (!u.empty()) item += " " + u;
    }
    // Reference keys follow in parentheses after everything else in the item.
    if (!f.nsrKeys.empty()) item += " (" + f.nsrKeys + ")";
    return item;
}

// A null pointer or a non-array gives an empty string; the separator goes only between elements,
// so one key yields that key alone.
std::string joinKeys(const Json* keys) {
    if (keys == nullptr || !keys->isArray()) return {};
    std::string joined;
    bool first = true;
    for (const Json& key : keys->items()) {
        if (!first) joined += ",";
        joined += key.str();
        first = false;
    }
    return joined;
}

namespace {

// The evaluator's input of a quantity object, split into its value and uncertainty texts.
struct InputTexts {
    std::string input;
    std::string value;
    std::string uncertainty;
    bool blankValue = false;
};

// The trimmed input splits at its first blank: "12.5 3" gives value "12.5" and uncertainty "3";
// "1.26 18 GE 0.48 9" gives value "1.26" and uncertainty "18 GE 0.48 9". An input with no blank is
// all value.
InputTexts inputTexts(const Json& q) {
    InputTexts texts;
    const Json* raw = q.find("evaluatorInput");
    const std::string rawInput = raw != nullptr ? raw->str() : std::string();
    texts.input = trim(rawInput);
    const Json* given = q.find("value");
    // The test uses the untrimmed input: a leading blank together with an empty string "value"
    // means the card's value columns were blank, so "   3" becomes uncertainty "3" with blankValue
    // set.
    if (!texts.input.empty() && rawInput.front() == ' ' && given != nullptr && given->isString() && given->str().empty()) {
        // Blank value columns beside an uncertainty: the input is the uncertainty alone.
        texts.uncertainty = texts.input;
        texts.blankValue = true;
    } else if (!texts.input.empty()) {
        std::size_t blank = texts.input.find(' ');
        texts.value = texts.input.substr(0, blank);
        if (blank != std::string::npos) texts.uncertainty = trim(texts.input.substr(blank + 1));
    }
    return texts;
}

// The value and uncertainty texts of a value with an asymmetric uncertainty object.
void asymmetricTexts(Field& f, const Json& u, double value, const std::string& prefix) {
    const Json* upper = u.find("upperLimit");
    const Json* lower = u.find("lowerLimit");
    // A missing limit counts as 0, and ensdfValueUnc then returns an empty uncertainty text for
    // it. In that case both texts are not rescaled and the "+a-b" form carries an empty part.
    const double up = upper ? upper->asNumber(0) : 0;
    const double down = lower ? lower->asNumber(0) : 0;
    auto [vu, a] = ensdfValueUnc(value, up);
    auto [vl, b] = ensdfValueUnc(value, down);
    // Both limits count in units of the value's last digit: the finer of the two texts
    // (1.2 +0.3 -0.05 is 1.20 +30-5, not 1.2 +3-5).
    const std::string& v = scaleUncertainty(vl, "1") < scaleUncertainty(vu, "1") ? vl : vu;
    const double digit = scaleUncertainty(v, "1");
    // Both limits are rounded again against the chosen text's last digit, so they share one unit;
    // when either is empty, or the digit is not positive, ensdfValueUnc's own texts stand.
    if (!a.empty() && !b.empty() && digit > 0) {
        a = roundedInteger(up / digit);
        b = roundedInteger(down / digit);
    }
    f.value = prefix + v;
    f.uncertainty = "+" + a + "-" + b;
}

}  // namespace

// A null q gives a Field that is not present, so callers write nothing. A non-object gives a
// present Field holding only its value text.
Field Converter::quantity(const Json* q, bool withUnit) {
    Field f;
    if (q == nullptr) return f;
    f.present = true;
    if (!q->isObject()) {
        // A bare number or text where a quantity object belongs: its value alone.
        f.value = q->isNumber() ? shortNumber(q->asNumber()) : q->str();
        return f;
    }
    const InputTexts texts = inputTexts(*q);
    const std::string& input = texts.input;
    const std::string& inputValue = texts.value;
    const std::string& inputUnc = texts.uncertainty;
    f.blankValue = texts.blankValue;
    const Json* value = q->find("value");
    const Json* offset = q->find("offset");
    // An offset is written in front of the number it shifts, joined by "+": offset "X" with value
    // 100 gives "X+100".
    std::string prefix = offset != nullptr ? offset->str() + "+" : std::string();
    // The evaluator's own value text takes precedence over the stored value, so the written digits
    // match what was entered.
    if (!inputValue.empty()) {
        f.value = inputValue;
    } else if (value != nullptr) {
        f.value = prefix + (value->isNumber() ? shortNumber(value->asNumber()) : value->str());
    }
    // Only a JSON number can have its digits recomputed from the uncertainty below; a text value
    // keeps its text.
    bool numeric = value != nullptr && value->isNumber();

    const Json* u = q->find("uncertainty");
    std::string type = u != nullptr ? str(u, "type") : std::string();
    if (u != nullptr) u->markSubtreeUsed();
    if (type == "symmetric") {
        const Json* uv = member(u, "value");
        double width = uv != nullptr ? uv->asNumber(0) : 0;
        // A symmetric uncertainty with no value, or a width of 0, is written as none. Otherwise
        // the input text wins over a recomputed one.
        if (uv == nullptr || width == 0) {
            f.uncertainty.clear();
        } else if (!inputUnc.empty()) {
            f.uncertainty = inputUnc;
        } else if (numeric) {
            // The recomputed value text replaces the first one, so the value's decimals follow the
            // uncertainty's.
            auto [v, un] = ensdfValueUnc(value->asNumber(), width);
            // an offset stays in front of the number it shifts
            f.value = prefix + v;
            f.uncertainty = un;
        }
    } else if (type == "asymmetric") {
        if (!inputUnc.empty()) {
            f.uncertainty = inputUnc;
        } else if (numeric) {
            asymmetricTexts(f, *u, value->asNumber(), prefix);
        }
    } else if (type == "limit") {
        // "upper" gives LT or LE and "lower" gives GT or GE, depending on isInclusive; any other
        // limitType is warned about and leaves the symbol empty.
        std::string limitType = str(u, "limitType");
        bool inclusive = flag(u, "isInclusive");
        if (limitType == "upper") f.uncertainty = inclusive ? "LE" : "LT";
        else if (limitType == "lower") f.uncertainty = inclusive ? "GE" : "GT";
        else warn("unknown limitType '" + limitType + "'");
        const bool otherSymbol = inputUnc == "LT" || inputUnc == "LE" || inputUnc == "GT" || inputUnc == "GE";
        // The input names a different limit symbol than the object's type: the warning is given
        // and the type's symbol is kept.
        if (!inputUnc.empty() && inputUnc != f.uncertainty && otherSymbol) {
            warn("limit with extra evaluatorInput text: '" + input + "'");
        } else if (!inputUnc.empty() && inputUnc != f.uncertainty) {
            // A limit with an uncertainty or a second bound (IB LT 1.26 18 GE 0.48 9): the
            // columns have no room for it, the item form carries it whole.
            f.value = input;
            f.itemOnly = true;
        }
    } else if (isUncertaintyType(type, &DialectDescription::noUncertainty)) {
        // an uncertainty text the creation could not read is kept in the input text only
        f.uncertainty = inputUnc;
    } else if (isUncertaintyType(type, &DialectDescription::approximate)) {
        // SY and CA from the input are kept as written; every other approximate value is written
        // AP.
        f.uncertainty = (inputUnc == "SY" || inputUnc == "CA") ? inputUnc : "AP";
        if (!inputUnc.empty() && inputUnc != "SY" && inputUnc != "CA" && inputUnc != "AP") {
            // An approximate value with an uncertainty (EKC AP 4 2): the item form carries it whole.
            f.value = input;
            f.itemOnly = true;
        }
    } else if (isUncertaintyType(type, &DialectDescription::calculated)) {
        f.uncertainty = "CA";
    } else if (isUncertaintyType(type, &DialectDescription::systematics)) {
        f.uncertainty = "SY";
    } else if (type == "range") {
        // A range has no column form, so its uncertainty comes from the input text, with a
        // warning.
        warn("uncertainty of type 'range' written from evaluatorInput: '" + input + "'");
        f.uncertainty = inputUnc;
    } else if (!type.empty()) {
        warn("unknown uncertainty type '" + type + "' (evaluatorInput '" + input + "')");
        f.uncertainty = inputUnc;
    }

    // The unit is consumed either way: without a written unit the layout implies it.
    if (const Json* unit = q->find("unit"); unit != nullptr && withUnit) {
        std::string text = unit->str();
        if (text == "\xC2\xB5s" || text == "\xCE\xBCs" || text == "us") text = "US";
        else text = toUpper(text);
        if (!text.empty()) f.value += " " + text;
    }
    if (const Json* keys = q->find("nsrKeys")) f.nsrKeys = joinKeys(keys);
    return f;
}

namespace {

// Only commas outside parentheses split, and the result always has at least one piece: "(1,2)+,3-"
// gives "(1,2)+" and "3-".
std::vector<std::string> splitOutsideParentheses(const std::string& text) {
    std::vector<std::string> pieces(1);
    int depth = 0;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')' && depth > 0) --depth;
        if (c == ',' && depth == 0) {
            pieces.emplace_back();
            continue;
        }
        pieces.back() += c;
    }
    return pieces;
}

// Drops the opening "(" and everything from the first ")": "(1)+" gives "1" and "(1+)" gives "1+".
std::string inside(const std::string& piece) {
    std::size_t close = piece.find(')');
    return piece.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

bool oneOpening(const std::string& piece) { return piece.find('(', 1) == std::string::npos; }

// The first form requires every piece to be "(x)s" with the same sign s; the second requires every
// piece to be "(xs)". Any other mix comes back unchanged: "(1)+,(2)-" fails both.
std::string mergeSpinPieces(const std::string& text) {
    std::vector<std::string> pieces = splitOutsideParentheses(text);
    if (pieces.size() < 2) return text;
    // (1)+,(2)+ -> (1,2)+
    bool common = true;
    char sign = 0;
    for (const std::string& p : pieces) {
        std::size_t n = p.size();
        if (n < 4 || p[0] != '(' || p[n - 2] != ')' || (p[n - 1] != '+' && p[n - 1] != '-') ||
            !oneOpening(p) || (sign != 0 && p[n - 1] != sign)) {
            common = false;
            break;
        }
        sign = p[n - 1];
    }
    if (common) {
        std::string joined;
        for (const std::string& p : pieces) joined += (joined.empty() ? "" : ",") + inside(p);
        return "(" + joined + ")" + sign;
    }
    // (1+),(2+) -> (1+,2+)
    bool own = true;
    for (const std::string& p : pieces) {
        std::size_t n = p.size();
        if (n < 4 || p[0] != '(' || p[n - 1] != ')' || (p[n - 2] != '+' && p[n - 2] != '-') ||
            !oneOpening(p)) {
            own = false;
            break;
        }
    }
    if (own) {
        std::string joined;
        for (const std::string& p : pieces) joined += (joined.empty() ? "" : ",") + inside(p);
        return "(" + joined + ")";
    }
    return text;
}

}  // namespace

std::string Converter::spin(const Json* s) {
    if (s == nullptr) return {};
    if (!s->isObject()) return s->str();
    // The evaluator's input comes first, then the string representation; either is returned with
    // its tentative pieces merged. The structured values are rebuilt only when neither text
    // exists.
    const Json* text = s->find("evaluatorInput");
    if (text == nullptr) text = s->find("stringRepresentation");
    if (text != nullptr) {
        if (const Json* values = s->find("values")) values->markSubtreeUsed();
        s->find("isFromSystematics");
        return mergeSpinPieces(text->str());
    }
    std::string rebuilt;
    const Json* values = s->find("values");
    if (values != nullptr && values->isArray()) {
        bool first = true;
        for (const Json& entry : values->items()) {
            std::string spinText;
            if (const Json* two = member(&entry, "twoTimesSpin")) {
                // An even 2J prints as an integer and an odd one as a half: 4 gives "2" and 3
                // gives "3/2". A negative or unreadable value leaves the spin text empty.
                int twoJ = two->asInt(-1);
                if (twoJ >= 0) spinText = twoJ % 2 == 0 ? std::to_string(twoJ / 2) : std::to_string(twoJ) + "/2";
            }
            std::string parity = str(&entry, "parity");
            bool tentativeSpin = flag(&entry, "isTentativeSpin");
            bool tentativeParity = flag(&entry, "isTentativeParity");
            std::string piece;
            // Tentative spin and parity give "(3/2+)", spin alone gives "(3/2)+", and parity alone
            // gives "3/2(+)".
            if (tentativeSpin && tentativeParity) piece = "(" + spinText + parity + ")";
            else if (tentativeSpin) piece = "(" + spinText + ")" + parity;
            else if (tentativeParity) piece = spinText + "(" + parity + ")";
            else piece = spinText + parity;
            if (!first) rebuilt += ",";
            rebuilt += piece;
            first = false;
        }
    }
    // The warning is given on every rebuild, including one with no values, which returns an empty
    // text.
    warn("spinParity without evaluatorInput/stringRepresentation rebuilt as '" + rebuilt + "'");
    return rebuilt;
}

void Converter::existence(Card& card, const Json* record) {
    const Json* e = member(record, "existence");
    if (e == nullptr) return;
    std::string value = e->str();
    // A known existence value writes its flag into column 80; an unknown one is only warned about.
    if (const std::string flag = flagForExistence(value); !flag.empty())
        card.put(80, 80, flag);
    else
        warn("unknown existence value '" + value + "'");
}

// The search is linear over the record's layout. Asking for a field the layout lacks is a
// programming error, not a data error, so the function throws.
FieldColumns Converter::column(std::string_view recordType, std::string_view field) {
    for (const FieldColumns& fc : recordLayout(recordType))
        if (fc.name == field) return fc;
    throw std::logic_error("no column " + std::string(field) + " in record " + std::string(recordType));
}

bool Converter::putText(Card& card, std::string_view recordType, std::string_view field, std::string_view text) {
    const FieldColumns fc = column(recordType, field);
    return card.put(fc.first, fc.last, text);
}

void Converter::putField(Card& card, const FieldColumns& fc, const Field& f,
                         std::vector<std::string>& items) {
    // A blank value with an uncertainty that fits its columns is written as the uncertainty alone,
    // leaving the value columns blank as on the card it came from; no continuation item is made.
    if (f.present && f.blankValue && !f.uncertainty.empty() && fc.uncFirst > 0 &&
        f.uncertainty.size() <= static_cast<std::size_t>(fc.uncLast - fc.uncFirst + 1)) {
        card.put(fc.uncFirst, fc.uncLast, f.uncertainty);
        return;
    }
    if (!f.present || f.value.empty()) return;
    if (f.itemOnly) {
        items.push_back(contItem(fc.name, f));
        return;
    }
    // A field with no uncertainty columns has uw = 0, so any non-empty uncertainty moves the field
    // into an item.
    std::size_t w = static_cast<std::size_t>(fc.last - fc.first + 1);
    std::size_t uw = fc.uncFirst > 0 ? static_cast<std::size_t>(fc.uncLast - fc.uncFirst + 1) : 0;
    // Reference keys have no columns, so a field that has them always becomes an item. When the
    // uncertainty columns start right after the value columns and both texts fill their widths
    // exactly, the two would run together with no blank between them; that case also becomes an
    // item.
    bool fits = f.value.size() <= w && f.uncertainty.size() <= uw && f.nsrKeys.empty() &&
                !(f.value.size() == w && f.uncertainty.size() == uw && uw > 0 &&
                  fc.uncFirst == fc.last + 1);
    if (fits) {
        card.put(fc.first, fc.last, f.value);
        if (uw > 0) card.put(fc.uncFirst, fc.uncLast, f.uncertainty);
        return;
    }
    items.push_back(contItem(fc.name, f));
}

const Json* Converter::mainField(Card& card, const Json* record, std::string_view recordType,
                                 std::string_view field, const Json* owner,
                                 std::vector<std::string>& items, QuantityObjects& quantities) {
    FieldLoc loc;
    // quantityLocation picks where the field lives: its anchor chooses the record, the owner
    // object or the document root, and its path is walked one member at a time. A missing step
    // gives null and nothing is written.
    if (!quantityLocation(dialect->id, recordType, field, decayMode, loc)) return nullptr;
    const Json* at = loc.anchor == FieldLoc::Anchor::Record   ? record
                     : loc.anchor == FieldLoc::Anchor::Parent ? owner
                                                              : &root;
    for (const std::string& name : loc.path) {
        if (at == nullptr) break;
        at = at->find(name);
    }
    if (at == nullptr) return nullptr;
    // A unit is written only for time quantities; for the others, the layout implies the unit.
    Field f = quantity(at, loc.unit == Unit::Time);
    putField(card, column(recordType, field), f, items);
    // The (field, object) pair is recorded so that emitRecord can write the quantity's comments
    // after the record.
    quantities.emplace_back(std::string(field), at);
    return at;
}

std::string Converter::toEnsdfText(std::string_view text) {
    std::vector<std::string> problems;
    std::string converted = latexToEnsdf(text, &problems);
    for (const std::string& p : problems)
        warn(p + "  [in: " + std::string(text.substr(0, utf8Boundary(text, 60))) + "]");
    return converted;
}

void Converter::emitRecord(const std::string& mainCard, const Json* record, char recordType,
                           const std::vector<std::string>& items, char contChar,
                           const CardList& extra, const CardList& flagCards,
                           const QuantityObjects& quantities, const CardList& recordComments) {
    // The order is main card, continuation items, the extra cards, repeated-field cards, flag
    // cards, quantity comments in the order of `quantities`, then the record's own comments. Only
    // the main card is traced back to the record.
    out.append(mainCard, CardOrigin{CardOrigin::Record, record, nullptr});
    if (!items.empty()) out.append(continuationCards(nucid, recordType, contChar, items), CardOrigin{});
    out.append(extra);
    out.append(repeatedFieldCards(record, recordType));
    out.append(flagCards);
    CardList comments;
    for (const auto& [label, q] : quantities)
        if (q != nullptr && q->isObject())
            writeComments(nucid, recordType, label, q->find("comments"), false, &comments);
    out.append(comments);
    out.append(recordComments);
}

}  // namespace ensdf
