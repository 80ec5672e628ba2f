// Writing Json trees as text, and the shortest round-trip text of a number.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "json/Json.h"

namespace ensdf {

namespace {

// Bytes that dumpString writes as an escape.
bool needsEscape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void appendPad(std::string& out, std::size_t count) { out.append(count, ' '); }

// Mantissa digits and decimal exponent of the "%.*e" text with `precision` digits after the point.
struct SciDigits {
    char digits[32];
    int count = 0;
    int exponent = 0;
    bool roundTrips = false;
};

SciDigits sciDigits(double m, int precision) {
    char buf[64];
    SciDigits d;
    auto res = precision < 0 ? std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific)
                             : std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, precision);
    char* end = res.ptr;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    double back = 0.0;
    if (std::from_chars(buf, end, back).ec != std::errc()) {
        *end = '\0';
        back = std::strtod(buf, nullptr);  // subnormals, which from_chars may call out of range
    }
    d.roundTrips = back == m;
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, d.exponent);
    return d;
}

}  // namespace

std::string Json::formatNumber(double x) {
    if (std::isnan(x) || std::isinf(x)) return "null";
    if (x == 0.0) return "0";
    std::string out;
    out.reserve(32);
    if (x < 0) out += '-';
    const double m = std::fabs(x);

    // The shortest digits that read back bound the search from below: no shorter "%.*e" text
    // can read back. The first precision from there whose correctly rounded text reads back wins.
    SciDigits shortest = sciDigits(m, -1);
    SciDigits d;
    for (int p = shortest.count - 1; p <= 16; ++p) {
        d = sciDigits(m, p);
        if (d.roundTrips) break;
    }
    int k = d.count;
    while (k > 1 && d.digits[k - 1] == '0') --k;
    const int n = d.exponent + 1;
    const char* digits = d.digits;

    if (k <= n && n <= 21) {
        out.append(digits, static_cast<std::size_t>(k));
        out.append(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out.append(digits, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits + n, static_cast<std::size_t>(k - n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out.append(digits, static_cast<std::size_t>(k));
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(k - 1));
        }
        int e = n - 1;
        out += 'e';
        out += e >= 0 ? '+' : '-';
        out += std::to_string(e >= 0 ? e : -e);
    }
    return out;
}

void dumpString(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    const char* data = text.data();
    const std::size_t size = text.size();
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (!needsEscape(c)) continue;
        out.append(data + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default: {
                const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                out.append(esc, 6);
            }
        }
    }
    out.append(data + runStart, size - runStart);
    out += '"';
}

void Json::dumpTo(std::string& out, int indent, int depth) const {
    if (indent < 0) indent = 0;
    if (depth < 0) depth = 0;
    switch (kind_) {
        case Kind::Null: out += "null"; return;
        case Kind::Bool: out += boolean_ ? "true" : "false"; return;
        case Kind::Number:
            if (!text_.empty()) out += text_;
            else out += formatNumber(number_);
            return;
        case Kind::String: dumpString(out, text_); return;
        case Kind::Object: {
            const Members* found = memberContent();
            if (!found || found->empty()) {
                out += "{}";
                return;
            }
            const Members& ms = *found;
            const std::size_t pad = static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth + 1);
            out += "{\n";
            for (std::size_t i = 0; i < ms.size(); ++i) {
                appendPad(out, pad);
                dumpString(out, ms[i].first);
                out += ": ";
                ms[i].second.dumpTo(out, indent, depth + 1);
                out += i + 1 < ms.size() ? ",\n" : "\n";
            }
            appendPad(out, pad - static_cast<std::size_t>(indent));
            out += '}';
            return;
        }
        case Kind::Array: {
            const Items* found = content();
            if (!found || found->empty()) {
                out += "[]";
                return;
            }
            const Items& is = *found;
            const std::size_t pad = static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth + 1);
            out += "[\n";
            for (std::size_t i = 0; i < is.size(); ++i) {
                appendPad(out, pad);
                is[i].dumpTo(out, indent, depth + 1);
                out += i + 1 < is.size() ? ",\n" : "\n";
            }
            appendPad(out, pad - static_cast<std::size_t>(indent));
            out += ']';
            return;
        }
    }
}

std::string Json::dump(int indent) const {
    std::string out;
    out.reserve(4096);
    dumpTo(out, indent, 0);
    return out;
}

}  // namespace ensdf
