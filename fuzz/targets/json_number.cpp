// The writer's number text: formatNumber agrees with the plain rule (the first
// precision of "%.*e" whose text reads back, laid out like ECMAScript's
// Number.prototype.toString), and the text read back gives the same double.
// Input: a double (8 bytes).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "json/Json.h"

namespace {

// The plain rule: take the shortest "%.*e" precision whose text reads back as the same double,
// then lay out its digits by n, the decimal exponent with the value equal to 0.digits × 10^n. For
// 1234.5 the text "1.2345e+03" gives digits "12345", k = 5 and n = 4, so the second branch writes
// "1234.5".
std::string reference(double x) {
    if (std::isnan(x) || std::isinf(x)) return "null";
    if (x == 0) return "0";
    std::string out = x < 0 ? "-" : "";
    const double m = std::fabs(x);
    char buf[64];
    // Seventeen significant digits (p = 16) are enough to read back any finite double, so the loop
    // always breaks with buf holding a text that reads back.
    for (int p = 0; p <= 16; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p, m);
        if (std::strtod(buf, nullptr) == m) break;
    }
    std::string digits;
    const char* e = std::strchr(buf, 'e');
    for (const char* c = buf; c < e; ++c)
        if (*c != '.') digits += *c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int k = static_cast<int>(digits.size());
    const int n = std::atoi(e + 1) + 1;
    if (k <= n && n <= 21) {
        out += digits + std::string(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<std::size_t>(n)) + "." + digits.substr(static_cast<std::size_t>(n));
    } else if (-6 < n && n <= 0) {
        // For 0.00012, "1.2e-04" gives digits "12" and n = -3, so this branch writes "0.00012".
        out += "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
    } else {
        out += digits[0];
        if (k > 1) out += "." + digits.substr(1);
        out += n - 1 >= 0 ? "e+" : "e-";
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Fewer than 8 bytes cannot fill a double, and any bytes after the first 8 are ignored.
    if (size < 8) return 0;
    double x;
    std::memcpy(&x, data, 8);
    const std::string got = ensdf::Json::formatNumber(x);
    const std::string want = reference(x);
    if (got != want) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.17g", x);
        fuzz::fail("formatNumber differs from the plain rule", std::string(buf) + ": got " + got + ", want " + want);
    }
    // NaN and infinities are written as "null", so the read-back check applies only to finite
    // values.
    if (std::isfinite(x) && std::strtod(got.c_str(), nullptr) != x && x != 0)
        fuzz::fail("formatNumber text does not read back", got);
    return 0;
}
