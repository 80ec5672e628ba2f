// Parsing of values with uncertainties written as "value (digits)", with the
// uncertainty codes of evaluated nuclear data and asymmetric uncertainties.
#include "Tools.h"

#include <cmath>
#include <cstdlib>

namespace {

// Only spaces count as blanks here, so a text of tabs counts as non-blank.
bool HasNonBlank(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

std::string TrimRight(const std::string& s)
{
    const std::size_t k = s.find_last_not_of(' ');
    return k == std::string::npos ? std::string() : s.substr(0, k + 1);
}

// Leading number of a text, 0 when it does not begin with one (atof rules,
// but without undefined behaviour on overflow).
double ReadDouble(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// Number of decimals after the first "." of a mantissa text (up to its last
// non-blank character); 0 without a point.
int DecimalsOf(const std::string& s)
{
    const std::size_t p = s.find('.');
    if (p == std::string::npos) return 0;
    // Trailing blanks are not counted as decimals: "1.25 " gives 3 - 1 = 2.
    const std::size_t k = s.find_last_not_of(' ');
    return k > p ? static_cast<int>(k - p) : 0;
}

// v * 10^k, dividing for negative k so that 3 digits at 10^-1 give exactly 0.3.
double Scale10(double v, double k) { return k >= 0 ? v * std::pow(10.0, k) : v / std::pow(10.0, -k); }

}  // namespace

std::vector<double> Tools::InvResRondTxt(const std::string& line) const
{
    std::string s = line;
    const bool hasOpen = s.find('(') != std::string::npos;
    const bool hasClose = s.find(')') != std::string::npos;
    // Without parentheses the uncertainty is zero digits. With ")" alone, the first blank opens
    // the bracket: "95.2 3)" becomes "95.2 (3)".
    if (!hasOpen && !hasClose) {
        s += " (0)";
    } else if (hasClose && !hasOpen) {
        const std::size_t b = s.find(' ');
        if (b != std::string::npos) s.replace(b, 1, " (");
    } else if (hasOpen && !hasClose) {
        s += ")";
    }
    // Only the first "(" and ")" are removed, so "95.2 (3)" becomes "95.2 3". It is then split at
    // its first blank into lineV "95.2" and lineU "3".
    if (const std::size_t o = s.find('('); o != std::string::npos) s.erase(o, 1);
    if (const std::size_t c = s.find(')'); c != std::string::npos) s.erase(c, 1);

    const std::size_t b = s.find(' ');
    const std::string lineV = b == std::string::npos ? s : s.substr(0, b);
    const std::string lineU = b == std::string::npos ? std::string() : s.substr(b + 1);

    const std::vector<double> r = UncStr(lineV, lineU, -1, -1);
    // UncStr returns {value, dU, U, flag}; this reorders it. For "95.2 (3)" that gives {95.2, 0.3,
    // 3}.
    return {r[0], r[2], r[1]};
}

std::vector<double> Tools::UncStr(std::string lineV, std::string lineU, double dfltV,
                                  double dfltU) const
{
    double value = dfltV;
    double dU = 0;
    double U = dfltU;
    double flag = 1;
    // The length is taken before any code is blanked, and it selects the branch below. A lineU
    // longer than 6 leaves value and U at their defaults.
    const std::size_t lenU = lineU.size();

    static const char* const codes[] = {"AP", "LE", "GE", "SY", "LT", "GT", "CA",
                                        "~",  "|?", "<",  ">"};
    // Only the first occurrence of each code is blanked. Spaces of equal length keep the positions
    // of the rest of lineU.
    for (const char* code : codes) {
        const std::string c(code);
        const std::size_t p = lineU.find(c);
        if (p != std::string::npos) {
            lineU.replace(p, c.size(), std::string(c.size(), ' '));
            flag = 0;
        }
    }

    // Plain (symmetric) uncertainty digits of lineU.
    const auto readPlain = [&]() {
        dU = HasNonBlank(lineU) ? ReadDouble(lineU) : 0;
        U = GetUnc(TrimRight(lineV), dU);
    };

    // Two-character uncertainties also have brackets in lineV blanked. A blank lineV keeps dfltV
    // and dfltU.
    if (lenU == 2) {
        for (const char br : {'(', ')'}) {
            const std::size_t p = lineV.find(br);
            if (p != std::string::npos) {
                lineV[p] = ' ';
                flag = 0;
            }
        }
        if (HasNonBlank(lineV)) {
            value = ReadDouble(lineV);
            readPlain();
        }
    } else if (lenU <= 6) {
        if (HasNonBlank(lineV)) value = ReadDouble(lineV);
        const std::size_t plus = lineU.find('+');
        const std::size_t minus = lineU.find('-');
        // Only a "+" and a "-" together make the uncertainty asymmetric.
        if (plus == std::string::npos || minus == std::string::npos) {
            readPlain();
        } else {
            lineU[plus] = ' ';
            lineU[minus] = ' ';
            const char* p = lineU.c_str();
            char* end = nullptr;
            const long first = std::strtol(p, &end, 10);
            const long second = std::strtol(end, nullptr, 10);
            // The number after "+" is the upper uncertainty. For "95.2" with "+3-1": UP = 0.3, UM
            // = 0.1, value = 95.328, U = sqrt(0.36338 * 0.04 + 0.03) = 0.211. Reformatting gives
            // "95.33 (21)", so dU = 21.
            const double upper = static_cast<double>(plus < minus ? first : second);
            const double lower = static_cast<double>(plus < minus ? second : first);
            const std::string v = TrimRight(lineV);
            const double UP = GetUnc(v, upper);
            const double UM = GetUnc(v, lower);
            const double diff = UP - UM;
            value = value + 0.64 * diff;
            U = std::sqrt(0.3633802276324186 * diff * diff + UP * UM);
            dU = InvResRondTxt(ResRondTxt(value, U))[2];
            // A code that was met keeps flag 0 over -2.
            if (flag != 0) flag = -2;
        }
    }
    return {value, dU, U, flag};
}

double Tools::GetUnc(const std::string& cpline, double dU) const
{
    // When both "E" and "e" occur, the later one marks the exponent.
    const std::size_t pE = cpline.find('E');
    const std::size_t pe = cpline.find('e');
    std::size_t e = std::string::npos;
    if (pE != std::string::npos && pe != std::string::npos)
        e = pE > pe ? pE : pe;
    else if (pE != std::string::npos)
        e = pE;
    else if (pe != std::string::npos)
        e = pe;

    if (e == std::string::npos) return Scale10(dU, -DecimalsOf(cpline));

    const std::string mantissa = cpline.substr(0, e);
    const long x = std::strtol(cpline.c_str() + e + 1, nullptr, 10);
    // Digits scale to the last decimal of the mantissa. For "1.5E3" with dU 2: 2 * 10^(3 - 1) =
    // 200.
    return Scale10(dU, static_cast<double>(x) - DecimalsOf(mantissa));
}
