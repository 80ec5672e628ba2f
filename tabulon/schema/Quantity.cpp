// One ENSDF item to a JSON quantity, quantities back to numbers, and the
// comparison of two items by what they mean.

#include <algorithm>
#include <cmath>

#include "ensdf/Text.h"
#include "schema/DialectDescription.h"
#include "schema/Quantity.h"
#include "schema/RecordFields.h"
#include "schema/Spin.h"

namespace ensdf {
namespace {

// An uncertainty object of that type, with room for the members it is to hold.
Json typed(std::string_view type, const Json::allocator_type& alloc, std::size_t members = 1) {
    // The uncertainty object is created with "type" as its first member, so every uncertainty
    // written starts with its type. Reserving `members` slots up front lets callers append their
    // other members without regrowing; the default of 1 holds the type alone.
    Json u = Json::object(alloc);
    u.members().reserve(members);
    u.add("type", Json::string(type, alloc));
    return u;
}

// The name of the "no uncertainty" type differs between dialects, so it is taken from the dialect
// description rather than written here.
Json noUncertainty(Dialect dialect, const Json::allocator_type& alloc) {
    return typed(describe(dialect).noUncertainty, alloc);
}

// Splits an asymmetric uncertainty (+a-b or -b+a) into its upper and lower digits.
bool asymmetricParts(std::string_view u, std::string_view& upper, std::string_view& lower) {
    // The text needs a leading sign and at least one more character. For example, "+5-3" splits at
    // index 2 into upper "5" and lower "3", while "-3+5" gives the same pair. An empty side, as in
    // "+-3", fails allDigits.
    if (u.size() < 2 || (u[0] != '+' && u[0] != '-')) return false;
    const std::size_t p = u.find_first_of("+-", 1);
    if (p == std::string_view::npos) return false;
    // +5+3 or -5-3 names one side twice: not an asymmetric uncertainty.
    if (u[p] == u[0]) return false;
    const std::string_view first = u.substr(1, p - 1);
    const std::string_view second = u.substr(p + 1);
    if (!allDigits(first) || !allDigits(second)) return false;
    upper = u[0] == '+' ? first : second;
    lower = u[0] == '+' ? second : first;
    return true;
}

// Digits whose absolute size lies beyond the range of a double have no number to stand for:
// such an uncertainty is kept as text, like any other unreadable one, instead of becoming 0.
bool representable(std::string_view valueText, std::string_view digits) {
    // Scaling returns 0 both for digits that overflow and for digits that underflow. For example,
    // "5" on "1.0E-400" scales below the smallest double. Only a run of zeros may honestly come
    // out as 0.
    return scaleUncertainty(valueText, digits) != 0.0 || digits.find_first_not_of('0') == std::string_view::npos;
}

Json limitUncertainty(std::string_view u, Dialect dialect, const Json::allocator_type& alloc) {
    // LT and LE give an upper limit, GT and GE a lower one, and only LE and GE are inclusive. The
    // dialect decides whether limitType comes before or after isInclusive, and whether a false
    // isInclusive is written at all.
    const bool inclusive = u == "LE" || u == "GE";
    const char* limitType = (u == "LT" || u == "LE") ? "upper" : "lower";
    const DialectDescription& d = describe(dialect);
    Json obj = typed("limit", alloc);
    if (d.limitTypeFirst) obj.set("limitType", Json::string(limitType));
    if (inclusive || d.writesFalseFlags) obj.set("isInclusive", Json::boolean(inclusive));
    if (!d.limitTypeFirst) obj.set("limitType", Json::string(limitType));
    return obj;
}

}  // namespace

Built buildQuantity(const EnsdfItem& item, Unit unit, std::string_view unitText, Dialect dialect,
                    std::vector<Warning>& warnings, std::string_view context,
                    const Json::allocator_type& alloc) {
    const DialectDescription& d = describe(dialect);
    Built b(alloc);
    // The value and uncertainty texts are copied because the time case may cut the unit off either
    // one.
    std::string v = item.value;
    std::string u = item.uncertainty;
    auto warn = [&](WarningKind kind, std::string what) {
        warnings.push_back({kind, std::string(context) + ": " + std::move(what)});
    };

    switch (unit) {
    case Unit::Time: {
        // The last blank in the value splits a unit off its end. For example, "2.5 NS" becomes
        // value "2.5" with unit "ns", and the uncertainty is not checked for a unit.
        const std::size_t blank = v.find_last_of(" \t");
        if (blank != std::string::npos) {
            b.unit = jsonTimeUnit(trim(std::string_view(v).substr(blank + 1)));
            v = trim(std::string_view(v).substr(0, blank));
            break;
        }
        // T=2.5 NS 3 is read as value 2.5 and uncertainty "NS 3": the unit leads the uncertainty.
        const std::size_t end = std::min(u.find_first_of(" \t"), u.size());
        // `end` is the first blank in the uncertainty, or its whole length when there is none. For
        // example, "NS 3" gives end 2, so the unit is "ns" and the uncertainty becomes "3".
        if (!u.empty() && isTimeUnitWord(std::string_view(u).substr(0, end))) {
            b.unit = jsonTimeUnit(std::string_view(u).substr(0, end));
            u = trim(std::string_view(u).substr(end));
            break;
        }
        // When neither the value nor the uncertainty carries a unit, the unit stays empty and only
        // a warning records it.
        warn(WarningKind::TimeWithoutUnit, "time without unit '" + v + "'");
        break;
    }
    case Unit::Energy: b.unit = "keV"; break;
    case Unit::Explicit: b.unit = std::string(unitText); break;
    case Unit::None: break;
    }

    // `n` is the text whose last digit the uncertainty digits scale against. For an offset value
    // such as "X+123.4", that is "123.4", not the whole text.
    std::string n = v;
    double x = 0.0;
    if (isNumber(v, &x)) {
        b.numeric = true;
        b.value = x;
    } else if (std::string offset, numberText; splitOffset(v, offset, numberText)) {
        b.numeric = isNumber(numberText, &x);
        b.value = x;
        b.offset = offset;
        n = numberText;
    } else {
        // A value that is neither a number nor an offset form keeps value 0 and is written as
        // text.
        b.text = v;
        warn(WarningKind::NonNumericValue, "non-numeric value '" + v + "' written as a string");
    }

    // evaluatorInput starts as the value alone. Each branch that consumes the uncertainty text
    // appends " " + u so the original entry can be written back. The limit and AP branches leave
    // it as the value alone.
    b.evaluatorInput = v;
    std::string_view upper;
    std::string_view lower;
    if (u.empty()) {
        b.uncertainty = noUncertainty(dialect, alloc);
    } else if (allDigits(u) && representable(n, u)) {
        const double s = scaleUncertainty(n, u);
        if (s != 0.0 || d.keepsZeroUncertainty) {
            b.uncertainty = typed("symmetric", alloc, 2);
            b.uncertainty.add("value", Json::number(s, alloc));
            b.evaluatorInput = v + " " + u;
        } else {
            b.uncertainty = noUncertainty(dialect, alloc);
            b.evaluatorInput = v + " " + u;  // the zero the evaluator wrote, which "none" cannot say
        }
    } else if (asymmetricParts(u, upper, lower) && representable(n, upper) && representable(n, lower)) {
        b.uncertainty = typed("asymmetric", alloc, 3);
        b.uncertainty.add("upperLimit", Json::number(scaleUncertainty(n, upper), alloc));
        b.uncertainty.add("lowerLimit", Json::number(scaleUncertainty(n, lower), alloc));
        b.evaluatorInput = v + " " + u;
    } else if (u == "LT" || u == "LE" || u == "GT" || u == "GE") {
        b.uncertainty = limitUncertainty(u, dialect, alloc);
    } else if (u == "AP") {
        // The approximate type name comes from the dialect, and a warning is added only when that
        // dialect marks its type names as unconfirmed.
        b.uncertainty = typed(d.approximate, alloc);
        if (d.unconfirmedTypeNames)
            warn(WarningKind::UncertaintyApproximate,
                 "uncertainty 'AP' written as type '" + std::string(d.approximate) + "' (name not confirmed by the NNDC files)");
    } else if (u == "CA" || u == "SY") {
        // A dialect with an empty name for CA or SY has no such type, so the quantity is written
        // as an approximation.
        const std::string_view type = u == "CA" ? d.calculated : d.systematics;
        if (type.empty()) {
            // The code stays in the evaluator's text, so that the rendering writes it back.
            b.uncertainty = typed(d.approximate, alloc);
            b.evaluatorInput = v + " " + u;
            warn(WarningKind::UncertaintyWithoutEquivalent,
                 "'" + u + "' has no equivalent in the " + std::string(d.version) +
                     " schema: written as an approximation, the code kept in evaluatorInput");
        } else {
            b.uncertainty = typed(type, alloc);
            warn(WarningKind::UncertaintyTypeUnconfirmed,
                 "uncertainty '" + u + "' written as type '" + std::string(type) + "' (name not confirmed by the NNDC files)");
        }
    } else {
        // Any other uncertainty text gets "none" as its type and survives only in evaluatorInput.
        b.uncertainty = noUncertainty(dialect, alloc);
        b.evaluatorInput = v + " " + u;
        warn(WarningKind::UncertaintyNotUnderstood, "uncertainty '" + u + "' not understood (kept in evaluatorInput)");
    }
    return b;
}

// The structured warnings are collected first and then appended as texts only, in the order they
// were found.
Built buildQuantity(const EnsdfItem& item, Unit unit, std::string_view unitText, Dialect dialect,
                    std::vector<std::string>& warnings, std::string_view context,
                    const Json::allocator_type& alloc) {
    std::vector<Warning> found;
    Built b = buildQuantity(item, unit, unitText, dialect, found, context, alloc);
    for (Warning& w : found) warnings.push_back(std::move(w.text));
    return b;
}

// `built` is taken by value so that its uncertainty object can be moved into the quantity rather
// than rebuilt.
Json quantityObject(Built built, std::string_view nsrKeys, const Json::allocator_type& alloc) {
    Json keys = keyArray(nsrKeys, alloc);
    Json q = Json::object(alloc);
    // Sized once: quantities are most of a document's objects.
    q.members().reserve(3 + !built.unit.empty() + !built.offset.empty() + (keys.size() > 0));
    // A fresh object with distinct keys: appended without lookups.
    if (!built.unit.empty()) q.add("unit", Json::string(built.unit, alloc));
    // Member order is unit, value, uncertainty, evaluatorInput, offset, nsrKeys. The reserve above
    // counts the three fixed members after value plus each optional one.
    q.add("value", built.numeric ? Json::number(built.value, alloc) : Json::string(built.text, alloc));
    q.add("uncertainty", std::move(built.uncertainty));
    q.add("evaluatorInput", Json::string(built.evaluatorInput, alloc));
    if (!built.offset.empty()) q.add("offset", Json::string(built.offset, alloc));
    if (keys.size() > 0) q.add("nsrKeys", std::move(keys));
    return q;
}

// For example, value "2.5" with uncertainty "3" and no keys is quoted as '2.5 3'.
std::string itemText(const EnsdfItem* item) {
    if (item == nullptr) return "(absent)";
    std::string text = "'" + item->value;
    if (!item->uncertainty.empty()) text += " " + item->uncertainty;
    if (!item->nsrKeys.empty()) text += " (" + item->nsrKeys + ")";
    return text + "'";
}

namespace {

// The tolerance is relative: 1e-12 of the larger magnitude. For example, 1.0 and 1.0+1e-13 are
// close because 1e-12 >= 1e-13. Two zeros are close, but 0 and any nonzero number never are.
bool close(double x, double y) { return std::max(std::fabs(x), std::fabs(y)) * 1e-12 >= std::fabs(x - y); }

// Same members in the same order with the same values.
bool identical(const Json& a, const Json& b) {
    // The comparison is exact: numbers compare with ==, and object members must match in order as
    // well as in name.
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Json::Kind::Null: return true;
    case Json::Kind::Bool: return a.asBool() == b.asBool();
    case Json::Kind::Number: return a.asNumber() == b.asNumber();
    case Json::Kind::String: return a.asString() == b.asString();
    case Json::Kind::Array: {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!identical(a[i], b[i])) return false;
        return true;
    }
    case Json::Kind::Object: {
        const Json::Members& ma = a.members();
        const Json::Members& mb = b.members();
        if (ma.size() != mb.size()) return false;
        for (std::size_t i = 0; i < ma.size(); ++i)
            if (ma[i].first != mb[i].first || !identical(ma[i].second, mb[i].second)) return false;
        return true;
    }
    }
    return false;
}

// Two uncertainty objects of the same type: numbers within the tolerance, everything else equal.
bool sameUncertainty(const Json& a, const Json& b) {
    // `a` must hold a "type" member, which is dereferenced unchecked; sameItem only calls this
    // after checking that both types exist and are equal. A missing symmetric value counts as 0.
    if (a.find("type")->asString() == "symmetric") {
        const Json* x = a.find("value");
        const Json* y = b.find("value");
        return close(x != nullptr ? x->asNumber() : 0.0, y != nullptr ? y->asNumber() : 0.0);
    }
    auto covered = [](const Json& from, const Json& other) {
        for (const auto& [key, value] : from.members()) {
            if (key == "type") continue;
            const Json* twin = other.find(key);
            if (twin == nullptr) return false;
            if (value.isNumber() && twin->isNumber()) {
                if (!close(value.asNumber(), twin->asNumber())) return false;
            } else if (!identical(value, *twin)) {
                return false;
            }
        }
        return true;
    };
    // The check is made in both directions, so a member present on only one side makes the two
    // unequal.
    return covered(a, b) && covered(b, a);
}

}  // namespace

bool sameItem(const EnsdfItem* a, const EnsdfItem* b, Unit unit) {
    // Two absences are the same, but one absence never matches a present item. The NSR keys must
    // match as text. Identical value and uncertainty texts match without building anything.
    if (a == nullptr || b == nullptr) return a == nullptr && b == nullptr;
    if (a->nsrKeys != b->nsrKeys) return false;
    if (a->value == b->value && a->uncertainty == b->uncertainty) return true;
    std::vector<std::string> scratch;
    // Both items are built in the comparison dialect, and their warnings go into a discarded
    // scratch list. For example, "2.50 30" and "2.5 3" both give 2.5 with a symmetric 0.3, so they
    // match. A non-numeric value only ever matches through the identical texts above.
    const Built x = buildQuantity(*a, unit, {}, kComparisonDialect, scratch, {});
    const Built y = buildQuantity(*b, unit, {}, kComparisonDialect, scratch, {});
    if (!x.numeric || !y.numeric || x.unit != y.unit || x.offset != y.offset || !close(x.value, y.value))
        return false;
    // Exact equality is tried first; after that, uncertainties of the same type are compared with
    // the numeric tolerance.
    if (identical(x.uncertainty, y.uncertainty)) return true;
    const Json* tx = x.uncertainty.find("type");
    const Json* ty = y.uncertainty.find("type");
    if (tx == nullptr || ty == nullptr || tx->asString() != ty->asString()) return false;
    return sameUncertainty(x.uncertainty, y.uncertainty);
}

bool readValUnc(const Json* quantity, std::string_view what, ValUnc& out, std::vector<std::string>& problems) {
    const std::string name(what);
    // A missing or null quantity, or a value that is not a finite number, stops the calculation.
    if (quantity == nullptr || quantity->isNull()) {
        problems.push_back("endpoint energy: " + name + " missing");
        return false;
    }
    const Json* value = quantity->find("value");
    if (value == nullptr || !value->isNumber() || !std::isfinite(value->asNumber())) {
        problems.push_back("endpoint energy: " + name + " is not numeric");
        return false;
    }
    out = ValUnc{value->asNumber(), 0.0, 0.0};
    auto member = [](const Json& obj, std::string_view key) {
        const Json* m = obj.find(key);
        return m != nullptr ? m->asNumber(0.0) : 0.0;
    };
    // Symmetric sets plus and minus from its value, and asymmetric from upperLimit and lowerLimit;
    // a missing member counts as 0.
    if (const Json* unc = quantity->find("uncertainty"); unc != nullptr && unc->isObject()) {
        const Json* typeMember = unc->find("type");
        const std::string type = typeMember != nullptr ? typeMember->str() : std::string();
        if (type == "symmetric" || type == "asymmetric") {
            if (type == "symmetric") {
                out.plus = out.minus = member(*unc, "value");
            } else {
                out.plus = member(*unc, "upperLimit");
                out.minus = member(*unc, "lowerLimit");
            }
            if (!std::isfinite(out.plus) || !std::isfinite(out.minus)) {
                problems.push_back("endpoint energy: uncertainty of the " + name +
                                   " is not finite: endpoint energies not recalculated");
                return false;
            }
            return true;
        }
        // A type that no dialect uses for "none", such as a limit, is reported and counted as zero
        // uncertainty, and the calculation goes on.
        if (!type.empty() && !isUncertaintyType(type, &DialectDescription::noUncertainty)) {
            problems.push_back("endpoint energy: uncertainty of type '" + type + "' for " + name + ", taken as 0");
            return true;
        }
    }
    // A space left after trimming means uncertainty text was kept but not turned into numbers.
    // This includes a zero written under "none", which stops the calculation.
    if (const Json* input = quantity->find("evaluatorInput")) {
        const std::string text(input->asString());
        if (trim(text).find(' ') != std::string::npos) {
            problems.push_back("endpoint energy: uncertainty of the " + name + " not understood ('" + text +
                               "'): endpoint energies not recalculated");
            return false;
        }
    }
    return true;
}

}  // namespace ensdf
