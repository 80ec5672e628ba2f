#pragma once
// Decimal rounding of doubles for the end-point texts (module-internal).
// A double is taken as its 15-significant-digit decimal, so that sums and
// differences of decimal inputs round as they would by hand, and halves
// round away from zero.

#include <string>

namespace ensdf::decimal {

// x rounded to 15 significant digits (the decimal it stands for).
double round15(double x);
// Decimal exponent of the leading digit of x written with 15 significant digits.
int leadingExponent(double x);
// |x| x 10^decimals rounded to a whole number, halves away from zero, as a digit string.
std::string roundedDigits(double x, int decimals);
// The digit string (a whole number n) written as n x 10^-decimals with max(decimals, 0) decimals.
std::string placeDecimals(const std::string& digits, int decimals);

}  // namespace ensdf::decimal
