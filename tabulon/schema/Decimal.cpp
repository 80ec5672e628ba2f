// Decimal rounding on the 15-significant-digit text of a double.

#include "schema/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ensdf::decimal {
namespace {

// |x| as 15 digits d and an exponent e with |x| = d x 10^e (d may be all zeros).
void fifteenDigits(double x, std::string& digits, int& exponent) {
    // %.14e prints one digit, a point, 14 digits and an exponent: 123.45 gives
    // 1.23450000000000e+02, so the digits are 123450000000000 and the exponent is 2 - 14 = -12.
    // fabs drops the sign.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    const std::string text(buf);
    const std::size_t e = text.find('e');
    digits = text.substr(0, 1) + text.substr(2, e - 2);
    exponent = std::atoi(text.c_str() + e + 1) - 14;
}

std::string withoutLeadingZeros(std::string s) {
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? "0" : s.substr(first);
}

}  // namespace

double round15(double x) {
    if (!std::isfinite(x)) return x;
    char buf[64];
    // Printing and reparsing at 15 significant digits removes binary noise: 0.1 + 0.2 comes back
    // as 0.3.
    std::snprintf(buf, sizeof buf, "%.14e", x);
    return std::strtod(buf, nullptr);
}

int leadingExponent(double x) {
    if (!std::isfinite(x)) return 0;
    std::string digits;
    int exponent = 0;
    fifteenDigits(x, digits, exponent);
    return exponent + 14;
}

std::string roundedDigits(double x, int decimals) {
    if (!std::isfinite(x)) return "0";
    std::string digits;
    int exponent = 0;
    fifteenDigits(x, digits, exponent);
    // k is the number of zeros to add when k >= 0, or of digits to drop when k < 0. For example,
    // 123.45 with 1 decimal gives k = -11, keeps 0 followed by 1234, and the dropped 5 rounds it
    // up to 1235.
    const long long k = static_cast<long long>(exponent) + decimals;
    if (k >= 0) {
        std::string whole = withoutLeadingZeros(digits);
        if (whole != "0") whole.append(static_cast<std::size_t>(k), '0');
        return whole;
    }
    const long long drop = -k;
    // When more digits are dropped than exist, the value is under a tenth of the unit, so it
    // rounds to 0.
    if (drop > static_cast<long long>(digits.size())) return "0";
    const std::size_t keepCount = digits.size() - static_cast<std::size_t>(drop);
    // Carry example: 9.99 with 1 decimal keeps 099, and the dropped 9 carries it to 100, which
    // reads as 10.0.
    std::string keep = "0" + digits.substr(0, keepCount);  // room for a carry
    if (digits[keepCount] >= '5') {
        std::size_t i = keep.size();
        while (i-- > 0) {
            if (keep[i] == '9') {
                keep[i] = '0';
            } else {
                ++keep[i];
                break;
            }
        }
    }
    return withoutLeadingZeros(keep);
}

std::string placeDecimals(const std::string& digits, int decimals) {
    if (decimals <= 0) {
        if (digits == "0") return digits;
        return digits + std::string(static_cast<std::size_t>(-decimals), '0');
    }
    std::string s = digits;
    const std::size_t p = static_cast<std::size_t>(decimals);
    // Pads with zeros so that at least one digit stands before the point: 5 with 3 decimals
    // becomes 0005, then 0.005.
    if (s.size() <= p) s.insert(0, p + 1 - s.size(), '0');
    s.insert(s.size() - p, ".");
    return s;
}

}  // namespace ensdf::decimal
