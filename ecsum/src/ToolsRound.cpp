// Rounding and formatting of values with uncertainties.
#include "Tools.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// printf-style formatting into a string of any length (precisions can run to
// several hundred digits for extreme value/uncertainty ratios).
template <typename... Args>
std::string Format(const char* fmt, Args... args)
{
    const int len = std::snprintf(nullptr, 0, fmt, args...);
    if (len <= 0) return {};
    std::string out(static_cast<std::size_t>(len) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt, args...);
    out.resize(static_cast<std::size_t>(len));
    return out;
}

// 10^p for an integral p (exact up to 10^22).
double Pow10(double p) { return std::pow(10.0, p); }

// Drops trailing zeros after a decimal point, then a point left at the end.
void StripTrailingZeros(std::string& s)
{
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

// Same on the mantissa of a text that may carry an "E" exponent part.
std::string CleanNumber(const std::string& text)
{
    const std::size_t e = text.find('E');
    if (e != std::string::npos && e >= 1) {
        std::string m = text.substr(0, e);
        StripTrailingZeros(m);
        return m + text.substr(e);
    }
    std::string s = text;
    StripTrailingZeros(s);
    return s;
}

// Removes one trailing zero shared by the value digits and the uncertainty
// digits: "12.30 (20)" -> "12.3 (2)", "120.0 (10)" -> "120 (1)".
void CompactZeros(std::string& s)
{
    const std::size_t open = s.find('(');
    const std::size_t close = s.find(')');
    const std::size_t dot = s.find('.');
    if (open == std::string::npos || open == 0 || close == std::string::npos || close == 0 ||
        dot == std::string::npos || dot == 0)
        return;
    const std::size_t e = s.find('E');
    const bool hasE = e != std::string::npos && e >= 1;
    if (!hasE && open < 2) return;
    const std::size_t vpos = hasE ? e - 1 : open - 2;
    if (s[vpos] != '0' || s[close - 1] != '0') return;
    s.erase(close - 1, 1);  // lies after vpos, so vpos stays valid
    s.erase(vpos, 1);
    // A point left just before the value's end goes too ("120. (1)" -> "120 (1)");
    // an exponent mantissa such as "1.E3" keeps its point.
    const std::size_t open2 = s.find('(');
    if (open2 >= 2 && s[open2 - 2] == '.') s.erase(open2 - 2, 1);
}

}  // namespace

void Tools::Set_Unc_Digit(double d) { mydigit = d / 10.0 - 0.05; }

std::vector<double> Tools::mant(double X) const
{
    // Zero, and non-finite values that have no exponent, are their own mantissa.
    if (X == 0.0 || !std::isfinite(X)) return {X == 0.0 ? 0.0 : X, 0.0};
    const double a = std::fabs(X);
    double p = std::trunc(std::log10(a));
    if (p < 0)
        p = p - 1;
    else if (p == 0 && a < 1)
        p = -1;
    // Subnormal inputs: 10^p itself would underflow to 0.
    double m = p < -300 ? (a * 1e300) / Pow10(p + 300) : a / Pow10(p);
    if (m >= 10) {
        m /= 10;
        p += 1;
    } else if (m < 1) {
        // log10 rounded up to an integer just below a power of ten.
        m *= 10;
        p -= 1;
    }
    return {X < 0 ? -m : m, p};
}

std::vector<double> Tools::SigUnc(double U) const
{
    const std::vector<double> mn = mant(U);
    const double m = std::fabs(mn[0]);
    const double n = mn[1];
    double sigU = 0;
    double nU = 0;
    if (m < mydigit) {
        sigU = std::round(10 * m);
        nU = n - 1;
    } else {
        sigU = std::round(m);
        nU = n;
    }
    return {sigU, m, nU, sigU * Pow10(nU)};
}

std::string Tools::ResRondTxt(double val, double unc) const { return ResRondTxt(val, unc, false); }

std::string Tools::ResRondTxt(double val, double unc, bool keepZeros) const
{
    if (!std::isfinite(val)) return Format("%g", val);
    if (!std::isfinite(unc)) return CleanNumber(Format("%.15G", val)) + " (" + Format("%g", unc) + ")";

    const bool noUnc = unc == 0.0;
    const double u = noUnc ? val * 0.0005 : unc;

    const std::vector<double> su = SigUnc(u);
    const double sigU = su[0];
    const double mU = su[1];
    const int nU = static_cast<int>(su[2]);
    const bool two = mU < mydigit;

    const std::vector<double> mv = mant(val);
    const double mV = mv[0];
    const int nV = static_cast<int>(mv[1]);
    const int d = nV - nU;

    // Digits of the value down to the last digit of the uncertainty, as an
    // integer. When they do not fit in 64 bits (an uncertainty far below the
    // resolution of the value) the text is taken from the double's own
    // decimal expansion at the same precision instead.
    const double scaled = mV * Pow10(d);
    const bool fits = std::fabs(scaled) < 9.0e18;
    const std::int64_t sigV = fits ? static_cast<std::int64_t>(std::round(scaled)) : 0;
    const double sigVd = static_cast<double>(sigV);

    const auto fix = [&]() {
        const int prec = std::abs(nU);
        // nU <= 0 in every FIX row; dividing by the exact power of ten rounds once.
        return fits ? Format("%.*f", prec, sigVd / Pow10(prec)) : Format("%.*f", prec, val);
    };
    // EXP with the mantissa sigV / 10^dd printed with |dd| decimals.
    const auto expD = [&](int dd, int e) {
        const int prec = std::abs(dd);
        const std::string m =
            fits ? Format("%.*f", prec, sigVd / Pow10(dd)) : Format("%.*f", prec, mV);
        return m + "E" + std::to_string(e);
    };
    // EXP(1, sigV / 10, e); only used where d <= 0, so sigV always fits.
    const auto exp1 = [&](int e) { return Format("%.*f", 1, sigVd / 10) + "E" + std::to_string(e); };

    const double av = std::fabs(val);
    const bool inRange = av >= 0.001 && av < 10000;

    std::string text;
    if (!two && 0 < nU && nU <= nV) {                       // 1
        text = expD(d, nV);
    } else if (two && 0 < nU && nU < nV) {                  // 2
        text = expD(d, nV);
    } else if (two && 0 < nU && nU == nV) {                 // 3
        text = exp1(nV + 1);
    } else if (two && nU == nV && nU <= 0) {                // 4
        text = (nU == -1 || (inRange && nV <= 1)) ? fix() : exp1(nU + 1);
    } else if (two && nU > nV) {                            // 5
        text = (-4 <= nU && nU <= -1) ? fix() : exp1(nU + 1);
    } else if (!two && nU > nV) {                           // 6
        const int c = (mU < 10 && sigU == 10) ? 1 : 0;
        if (-3 <= nU + c && nU + c <= 0)
            text = fix();
        else
            text = Format("%.0f", sigVd) + "E" + std::to_string(nU);
    } else if (two) {                                       // 7: nU < nV, nU <= 0
        if (inRange && (nU + 1 < nV || (nU + 1 == nV && nV <= 1)))
            text = fix();
        else if (nV == 0)
            text = fix();
        else
            text = expD(d, nV);
    } else {                                                // 8: one digit, nU <= 0, nU <= nV
        if (inRange &&
            (nU + 1 < nV || (nU + 1 == nV && nV <= 1) || (nU == nV && nV <= 1)))
            text = fix();
        else if (nV == 0)
            text = fix();
        else
            text = expD(d, nV);
    }

    if (noUnc) return CleanNumber(text);

    text += " (" + Format("%.0f", sigU) + ")";
    if (!keepZeros) CompactZeros(text);
    return text;
}

std::string Tools::Double2String(double x) const { return CleanNumber(Format("%.15G", x)); }

std::string Tools::ReplaceStr(std::string input, const char* search, const char* replace,
                              int N) const
{
    if (search == nullptr || *search == '\0') return input;
    const std::size_t pos = input.find(search);
    if (pos == std::string::npos) return input;
    const std::size_t count = N > 0 ? static_cast<std::size_t>(N) : 0;
    input.replace(pos, count, replace != nullptr ? replace : "");
    return input;
}

int NDecimals(double x)
{
    double scale = 1;
    for (int d = 0; d <= 5; ++d) {
        const double y = scale * x;
        if (std::fabs(y - std::floor(y + 0.5)) < 1e-6) return d;
        scale *= 10;
    }
    return 6;
}
