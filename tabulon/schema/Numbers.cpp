// Number texts: recognising numbers, scaling ENSDF uncertainty digits,
// offsets of unplaced levels, and time units.

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "ensdf/Text.h"
#include "schema/Quantity.h"

namespace ensdf {

namespace {

// Reads all of `text` as strtod reads a decimal number (a leading '+' allowed); false when
// something is left over. from_chars is the fast path; strtod decides what it calls out of range.
bool readDecimal(std::string_view text, double& x) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '+') body.remove_prefix(1);  // from_chars takes no '+'
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), x);
    if (ec == std::errc()) return ptr == body.data() + body.size();
    if (ec != std::errc::result_out_of_range) return false;
    const std::string copy(text);
    char* end = nullptr;
    x = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

}  // namespace

bool isNumber(std::string_view text, double* out) {
    if (text.empty()) return false;
    // Only decimal numbers: strtod would also take hexadecimal, inf and nan, none of which
    // may reach a document.
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || !(isDigit(text[i]) || text[i] == '.')) return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    double x = 0.0;
    if (!readDecimal(text.substr(start), x) || !std::isfinite(x)) return false;
    if (out != nullptr) *out = x;
    return true;
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

namespace {

// Decimal integer as atoi reads it (blanks, sign, digits), clamped so that a long
// digit string cannot overflow.
long long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (n < 100000) n = n * 10 + (text[i] - '0');
    return negative ? -n : n;
}

long long decimalsAfterPoint(std::string_view mantissa) {
    const std::size_t dot = mantissa.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<long long>(mantissa.size() - dot - 1);
}

}  // namespace

double scaleUncertainty(std::string_view valueText, std::string_view unc) {
    long long exponent = 0;
    const std::size_t e = valueText.find_first_of("eE");
    if (e == std::string_view::npos) {
        exponent = -decimalsAfterPoint(valueText);
    } else {
        exponent = leadingInteger(valueText.substr(e + 1)) - decimalsAfterPoint(valueText.substr(0, e));
    }
    double x = 0.0;
    char buffer[64];
    if (allDigits(unc) && unc.size() < 40) {
        // Plain digits, the usual case, without building a string for strtod.
        std::memcpy(buffer, unc.data(), unc.size());
        char* end = buffer + unc.size();
        *end++ = 'e';
        end = std::to_chars(end, buffer + sizeof buffer, exponent).ptr;
        readDecimal(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), x);
    } else {
        const std::string text = std::string(unc) + "e" + std::to_string(exponent);
        x = std::strtod(text.c_str(), nullptr);
    }
    // Digits that overflow stand for no usable uncertainty.
    return std::isfinite(x) ? x : 0.0;
}

namespace {

bool isOffsetSymbol(std::string_view s) {
    return (s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z') || s == "SN" || s == "SP";
}

}  // namespace

bool splitOffset(std::string_view text, std::string& offset, std::string& numberText) {
    const std::size_t p = text.find('+');
    if (p == std::string_view::npos || p == 0 || p + 1 == text.size()) return false;
    const std::string_view left = text.substr(0, p);
    const std::string_view right = text.substr(p + 1);
    if (isOffsetSymbol(left) && isNumber(right)) {
        offset = std::string(left);
        numberText = std::string(right);
        return true;
    }
    if (isOffsetSymbol(right) && isNumber(left)) {
        offset = std::string(right);
        numberText = std::string(left);
        return true;
    }
    return false;
}

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 23> kTimeUnits{{
    {"Y", "y"},   {"D", "d"},   {"H", "h"},   {"M", "m"},   {"S", "s"},   {"MS", "ms"},
    {"US", "us"}, {"NS", "ns"}, {"PS", "ps"}, {"FS", "fs"}, {"AS", "as"}, {"ZS", "zs"},
    {"KY", "ky"}, {"MY", "My"}, {"GY", "Gy"}, {"TY", "Ty"}, {"PY", "Py"}, {"EY", "Ey"},
    {"ZY", "Zy"}, {"YY", "Yy"}, {"EV", "eV"}, {"KEV", "keV"}, {"MEV", "MeV"},
}};

bool isMicroSeconds(std::string_view text) {
    return text == "\xC2\xB5s" || text == "\xCE\xBCs";
}

}  // namespace

std::string jsonTimeUnit(std::string_view ensdfUnit) {
    const std::string up = toUpper(std::string(ensdfUnit));
    for (const auto& [ensdf, json] : kTimeUnits)
        if (up == ensdf) return std::string(json);
    if (isMicroSeconds(ensdfUnit)) return "us";
    return toLower(std::string(ensdfUnit));
}

bool isTimeUnitWord(std::string_view word) {
    const std::string up = toUpper(std::string(word));
    for (const auto& entry : kTimeUnits)
        if (up == entry.first) return true;
    return isMicroSeconds(word);
}

double number(const Json* quantity, bool& ok) {
    ok = false;
    if (quantity == nullptr) return 0.0;
    const Json* value = quantity->find("value");
    if (value == nullptr || !value->isNumber()) return 0.0;
    const double x = value->asNumber();
    if (!std::isfinite(x)) return 0.0;
    ok = true;
    return x;
}

}  // namespace ensdf
