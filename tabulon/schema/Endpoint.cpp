// End-point energies of beta and electron-capture rows, and which rows of a
// document hold calculated ones.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "schema/Decimal.h"
#include "schema/DialectDescription.h"
#include "schema/Endpoint.h"

namespace ensdf {
namespace {

// Squared uncertainty of 2 m_e c^2 (0.00000032 keV).
constexpr double kTwoElectronMassesVariance = 1.0240000000000001e-13;

// Parses rounded text back to a double so the number stored in the document matches the printed
// digits; text strtod cannot parse gives 0.
double readBack(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Combines three uncertainties as the root of the sum of their squares. For a positron the
// variance of 2 m_e c^2 is added, because that constant is subtracted from the energy. NaN inputs
// still give NaN, which computeEndpoint treats as invalid.
double quadrature(double a, double b, double c, bool positron) {
    double sum = a * a + b * b + c * c;
    if (positron) sum += kTwoElectronMassesVariance;
    if (std::isfinite(sum)) return std::sqrt(sum);
    // Squares overflowed: hypot keeps the finite ones finite.
    return std::hypot(std::hypot(a, b), std::hypot(c, positron ? std::sqrt(kTwoElectronMassesVariance) : 0.0));
}

// An uncertainty object that holds only its "type"; callers add "value" or the limits after it.
Json typed(std::string_view type) {
    Json u = Json::object();
    u.set("type", Json::string(std::string(type)));
    return u;
}

}  // namespace

// Starts at the decimals that keep one significant digit of u. If rounding there carries into two
// digits (c > 9, for example 0.96 giving 10), it uses one decimal fewer, so c is 1. In "ensdf"
// rounding, u = 0.23 gives {23, 2}, while u = 0.4 gives 40 at two decimals, which is 26 or more,
// so it keeps {4, 1}.
RoundedUnc roundUnc(double u, bool ensdfRounding) {
    // Zero, negative, NaN and infinite u all give {0, 0}; the negated comparison is what catches
    // NaN.
    if (!(u > 0.0) || !std::isfinite(u)) return {};
    const int b = decimal::leadingExponent(u);
    int p = -b;
    int c = std::atoi(decimal::roundedDigits(u, p).c_str());
    if (c > 9) {
        p = -b - 1;
        c = std::atoi(decimal::roundedDigits(u, p).c_str());
    }
    if (ensdfRounding) {
        const int d = std::atoi(decimal::roundedDigits(u, p + 1).c_str());
        if (d < 26) return {d, p + 1};
    }
    return {c, p};
}

// Non-finite x gives an empty string. The clamp keeps extreme decimal counts away from
// roundedDigits.
std::string fixed(double x, int decimals) {
    if (!std::isfinite(x)) return {};
    decimals = std::clamp(decimals, -400, 400);
    const std::string digits = decimal::roundedDigits(x, decimals);
    const std::string text = decimal::placeDecimals(digits, decimals);
    // The minus sign is added only when the rounded digits are not "0", so a small negative value
    // such as -0.04 at one decimal prints without a sign.
    return (x < 0 && digits != "0") ? "-" + text : text;
}

EndpointResult computeEndpoint(const ValUnc& q, const ValUnc& parentLevel, const ValUnc& level, bool positron,
                               bool ensdfRounding, Dialect dialect) {
    EndpointResult r;
    // Energy balance: Q plus parent level minus final level, and 2 m_e c^2 less for a positron.
    r.energy = q.value + parentLevel.value - level.value;
    if (positron) r.energy -= kTwoElectronMasses;
    // A higher level lowers E, so its lower uncertainty raises E's upper one.
    r.plus = quadrature(q.plus, parentLevel.plus, level.minus, positron);
    // The lower uncertainty mirrors the upper one: the level's upper uncertainty lowers E.
    r.minus = quadrature(q.minus, parentLevel.minus, level.plus, positron);

    // A non-finite energy or uncertainty marks the result invalid, leaves value null and uses the
    // dialect's no-uncertainty type.
    if (!std::isfinite(r.energy) || !std::isfinite(r.plus) || !std::isfinite(r.minus)) {
        r.valid = false;
        r.value = Json();
        r.uncertainty = typed(describe(dialect).noUncertainty);
        return r;
    }

    // The two sides count as equal when they differ by at most 1e-12 of the larger. If plus is 0
    // here, minus is 0 too, because a nonzero minus would differ by its whole size.
    const double larger = std::max(r.plus, r.minus);
    if (larger * 1e-12 >= std::fabs(r.plus - r.minus)) {
        if (r.plus == 0.0) {
            // Without uncertainty the difference of the decimal inputs, free of binary noise.
            const double e = decimal::round15(r.energy);
            r.value = Json::number(e);
            r.evaluatorInput = Json::formatNumber(e);
            // The dialect decides whether an exact value is written with an explicit symmetric 0
            // or with its no-uncertainty type.
            if (describe(dialect).keepsZeroUncertainty) {
                r.uncertainty = typed("symmetric");
                r.uncertainty.set("value", Json::number(0));
            } else {
                r.uncertainty = typed(describe(dialect).noUncertainty);
            }
            return r;
        }
        // The energy is printed at the decimals of the rounded uncertainty. For E = 1234.567 and u
        // = 0.23, "nndc" gives "1234.6 2" and "ensdf" gives "1234.57 23". For u = 230 the decimals
        // are -2, so the value is rounded to hundreds and the uncertainty is written whole as 200.
        const RoundedUnc ru = roundUnc(r.plus, ensdfRounding);
        const std::string text = fixed(r.energy, ru.decimals);
        const std::string whole = decimal::placeDecimals(std::to_string(ru.digits), ru.decimals);
        r.value = Json::number(readBack(text));
        r.uncertainty = typed("symmetric");
        r.uncertainty.set("value", Json::number(readBack(whole)));
        r.evaluatorInput = text + " " + (ru.decimals >= 0 ? std::to_string(ru.digits) : whole);
        return r;
    }

    // Each side that is nonzero picks its own decimals, and the finer of the two is used for both.
    // For plus 0.3 and minus 0.05, p = 2, so the upper digits read 30 and the lower 5.
    const int pu = r.plus > 0.0 ? roundUnc(r.plus, ensdfRounding).decimals : 0;
    const int pm = r.minus > 0.0 ? roundUnc(r.minus, ensdfRounding).decimals : 0;
    const int p = std::max(pu, pm);
    const std::string text = fixed(r.energy, p);
    const std::string upper = decimal::roundedDigits(r.plus, p);
    const std::string lower = decimal::roundedDigits(r.minus, p);
    const std::string upperWhole = decimal::placeDecimals(upper, p);
    const std::string lowerWhole = decimal::placeDecimals(lower, p);
    r.value = Json::number(readBack(text));
    r.uncertainty = typed("asymmetric");
    r.uncertainty.set("upperLimit", Json::number(readBack(upperWhole)));
    r.uncertainty.set("lowerLimit", Json::number(readBack(lowerWhole)));
    // ENSDF digits apply to the last digit of the value; with the value rounded to
    // tens or more that digit is a units place, so the whole uncertainties are written.
    r.evaluatorInput = text + " +" + (p >= 0 ? upper : upperWhole) + "-" + (p >= 0 ? lower : lowerWhole);
    return r;
}

namespace {

// Number "value" of a quantity member of obj, when there is one.
bool memberValue(const Json* obj, std::string_view key, double& x, const Json** valueOut = nullptr) {
    // Leaves x unchanged and returns false when obj, the member, or a finite numeric "value" is
    // missing. valueOut receives the value node so its text can be inspected.
    if (obj == nullptr) return false;
    const Json* q = obj->find(key);
    if (q == nullptr) return false;
    const Json* v = q->find("value");
    if (v == nullptr || !v->isNumber() || !std::isfinite(v->asNumber())) return false;
    x = v->asNumber();
    if (valueOut != nullptr) *valueOut = v;
    return true;
}

}  // namespace

// The result is empty when there is no betas array; otherwise it has one flag per row, false by
// default.
std::vector<bool> calculatedEndpoints(Dialect dialect, const Json& document) {
    const Json* table = document.find("betasTable");
    const Json* betas = table != nullptr ? table->find("betas") : nullptr;
    if (betas == nullptr || !betas->isArray()) return {};
    std::vector<bool> flags(betas->size(), false);

    const DialectDescription& d = describe(dialect);
    const std::string_view energyKey = d.endpointEnergy;
    const Json* parent = document.find("parent");
    const Json* levelsTable = document.find("levelsTable");
    const Json* levels = levelsTable != nullptr ? levelsTable->find("levels") : nullptr;
    const Json* mode = document.find("decayMode");
    // Only a decay mode of exactly "B+" allows the flag to be matched against the balance minus 2
    // m_e c^2.
    const bool positron = mode != nullptr && mode->asString() == "B+";

    for (std::size_t i = 0; i < betas->size(); ++i) {
        const Json& beta = (*betas)[i];
        const Json* energy = beta.find(energyKey);
        if (energy == nullptr) continue;
        // A stored isCalculated member decides the flag outright, even when it is false; the
        // balance is not checked.
        if (const Json* calculated = energy->find("isCalculated")) {
            flags[i] = calculated->asBool();
            continue;
        }
        // Without balance finding in the dialect, or without a parent or a levels array, the flag
        // stays false.
        if (!d.endpointsFoundByBalance || parent == nullptr || levels == nullptr || !levels->isArray()) continue;
        double g = 0.0;
        const Json* gValue = nullptr;
        double q = 0.0;
        if (!memberValue(&beta, energyKey, g, &gValue) || !memberValue(parent, "qValue", q)) continue;
        const Json* finalLevel = beta.find("finalLevel");
        if (finalLevel == nullptr || !finalLevel->isNumber()) continue;
        const double index = finalLevel->asNumber();
        // finalLevel must be a whole number from 0 up to the number of levels minus 1; NaN fails
        // the first test.
        if (!(index >= 0) || index != std::floor(index) || index >= static_cast<double>(levels->size())) continue;
        double el = 0.0;
        if (!memberValue(&(*levels)[static_cast<std::size_t>(index)], "energy", el)) continue;
        double ep = 0.0;
        // A parent without a level energy counts as level 0.
        if (!memberValue(parent, d.parentLevelEnergy, ep)) ep = 0.0;
        const double h = q + ep - el;
        const double halfUnit = 0.5 * scaleUncertainty(gValue->asString(), "1");
        // The tolerance is the larger of a relative 1e-7 (absolute 1e-7 when |g| is below 1) and
        // half the unit scaleUncertainty derives from the stored value.
        const double tolerance = std::max(std::max(std::fabs(g), 1.0) * 1e-7, halfUnit);
        flags[i] = std::fabs(g - h) <= tolerance || (positron && std::fabs(g - (h - kTwoElectronMasses)) <= tolerance);
    }
    return flags;
}

}  // namespace ensdf
