// Writing Json trees as text, and the shortest round-trip text of a number.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "json/Json.h"
#include "json/Utf8.h"

namespace ensdf {

namespace {

// Mantissa digits and decimal exponent of the "%.*e" text with `precision` digits after the point.
struct SciDigits {
    char digits[32];
    int count = 0;
    int exponent = 0;
    bool roundTrips = false;
};

SciDigits sciDigits(double m, int precision, bool checkRoundTrip) {
    char buf[64];
    SciDigits d;
    auto res = precision < 0 ? std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific)
                             : std::to_chars(buf, buf + sizeof buf, m, std::chars_format::scientific, precision);
    char* end = res.ptr;
    const char* p = buf;
    for (; p < end && *p != 'e'; ++p) {
        if (*p != '.') d.digits[d.count++] = *p;
    }
    if (checkRoundTrip) {
        double back = 0.0;
        if (std::from_chars(buf, end, back).ec != std::errc()) {
            *end = '\0';
            back = std::strtod(buf, nullptr);  // subnormals, which from_chars may call out of range
        }
        d.roundTrips = back == m;
    }
    if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, d.exponent);
    return d;
}

bool sameText(const SciDigits& a, const SciDigits& b) {
    return a.count == b.count && a.exponent == b.exponent &&
           std::memcmp(a.digits, b.digits, static_cast<std::size_t>(a.count)) == 0;
}

// Most numbers have a short decimal form. A normal double is read back from at most one
// decimal of 15 significant digits or fewer (two such decimals lie further apart than the doubles
// that round to one value), so when one is found it holds the digits of the first precision that
// reads back. It is searched for by scaling with exact powers of ten: a digit count below 2^53
// divided by an exact power of ten gives the correctly rounded value, just as reading it does.
// False, with d untouched, when there is none in reach.
bool shortDecimal(double m, SciDigits& d) {
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr double limit = 1e15;  // 15 digits at most
    if (!(m >= 1e-7 && m < limit)) return false;
    for (int j = 0; j < static_cast<int>(std::size(powers)); ++j) {
        const double power = powers[j];
        const double scaled = m * power;
        if (scaled >= limit) return false;
        const double n = std::nearbyint(scaled);
        if (n / power != m) continue;
        char buf[24];
        const char* end = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(n)).ptr;
        d.count = static_cast<int>(end - buf);
        std::memcpy(d.digits, buf, static_cast<std::size_t>(d.count));
        d.exponent = d.count - 1 - j;
        return true;
    }
    return false;
}

}  // namespace

std::string Json::formatNumber(double x) {
    char buffer[32];
    return std::string(buffer, formatNumberTo(x, buffer));
}

std::size_t Json::formatNumberTo(double x, char* const begin) {
    char* out = begin;
    auto append = [&out](const char* from, std::size_t n) {
        std::memcpy(out, from, n);
        out += n;
    };
    auto fill = [&out](std::size_t n, char c) {
        std::memset(out, c, n);
        out += n;
    };
    if (std::isnan(x) || std::isinf(x)) {
        append("null", 4);
        return 4;
    }
    if (x == 0.0) {
        *out = '0';
        return 1;
    }
    if (x < 0) *out++ = '-';
    const double m = std::fabs(x);
    // Whole numbers below 10^15, every index among them, are written as their digits.
    if (m < 1e15 && m == std::floor(m)) {
        out = std::to_chars(out, begin + 32, static_cast<std::uint64_t>(m)).ptr;
        return static_cast<std::size_t>(out - begin);
    }

    SciDigits d;
    if (!shortDecimal(m, d)) {
        // The shortest digits that read back (they always do) bound the search from below: no
        // shorter "%.*e" text can read back. The correctly rounded text of that length is nearly
        // always those very digits, and then it is the answer; otherwise reading back decides.
        const SciDigits shortest = sciDigits(m, -1, false);
        d = sciDigits(m, shortest.count - 1, false);
        if (!sameText(d, shortest)) {
            for (int p = shortest.count - 1; p <= 16; ++p) {
                d = sciDigits(m, p, true);
                if (d.roundTrips) break;
            }
        }
    }
    int k = d.count;
    while (k > 1 && d.digits[k - 1] == '0') --k;
    const int n = d.exponent + 1;
    const char* digits = d.digits;

    if (k <= n && n <= 21) {
        append(digits, static_cast<std::size_t>(k));
        fill(static_cast<std::size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        append(digits, static_cast<std::size_t>(n));
        *out++ = '.';
        append(digits + n, static_cast<std::size_t>(k - n));
    } else if (-6 < n && n <= 0) {
        append("0.", 2);
        fill(static_cast<std::size_t>(-n), '0');
        append(digits, static_cast<std::size_t>(k));
    } else {
        *out++ = digits[0];
        if (k > 1) {
            *out++ = '.';
            append(digits + 1, static_cast<std::size_t>(k - 1));
        }
        int e = n - 1;
        *out++ = 'e';
        *out++ = e >= 0 ? '+' : '-';
        out = std::to_chars(out, begin + 32, e >= 0 ? e : -e).ptr;
    }
    return static_cast<std::size_t>(out - begin);
}

namespace {

// For each byte, 0 when it is written as it is, else the letter of its escape ('u' for \u00XX).
constexpr std::array<char, 256> escapeTable = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = 'u';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

bool needsEscape(char c) { return escapeTable[static_cast<unsigned char>(c)] != 0 || static_cast<unsigned char>(c) >= 0x80; }

// True when none of the eight bytes of w needs an escape or a look: no byte below 0x20, no
// quote, no backslash and no byte from 0x80 (the start or part of a character of several bytes,
// which is checked). Each test is exact for "any byte" (bytes from 0x80 never set a flag).
inline bool cleanWord(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto below = [](std::uint64_t v, std::uint64_t n) { return (v - ones * n) & ~v & highs; };
    return (below(w, 0x20) | below(w ^ (ones * '"'), 1) | below(w ^ (ones * '\\'), 1) | (w & highs)) == 0;
}

// The index of the first byte of text that needs an escape, or text.size(); eight bytes at a
// time, since texts almost never need one.
std::size_t cleanPrefix(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        if (!cleanWord(w)) break;
    }
    while (i < text.size() && !needsEscape(text[i])) ++i;
    return i;
}

// Writes the escape of byte c (one that needs one) into esc; returns its length.
std::size_t escapeOf(char c, char (&esc)[6]) {
    static constexpr char hex[] = "0123456789abcdef";
    const char letter = escapeTable[static_cast<unsigned char>(c)];
    esc[0] = '\\';
    esc[1] = letter;
    if (letter != 'u') return 2;
    const auto byte = static_cast<unsigned char>(c);
    esc[2] = '0';
    esc[3] = '0';
    esc[4] = hex[byte >> 4];
    esc[5] = hex[byte & 0xF];
    return 6;
}

// What is written for the text at i, whose byte needs an escape or is at least 0x80, into out
// (room for 6 bytes); returns its length and sets `used` to the bytes of the text it stands for.
// A document is valid UTF-8 whatever its strings hold: a character of several bytes is copied, a
// lone surrogate (which the reader keeps in its three-byte form) is written as its \u escape,
// and any other byte that is not UTF-8 as U+FFFD.
std::size_t escapeAt(std::string_view text, std::size_t i, char (&out)[6], std::size_t& used) {
    const auto byte = static_cast<unsigned char>(text[i]);
    used = 1;
    if (byte < 0x80) return escapeOf(text[i], out);
    if (const std::size_t n = utf8SequenceAt(text, i); n > 0) {
        used = n;
        std::memcpy(out, text.data() + i, n);
        return n;
    }
    const auto next = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const auto surrogateAt = [&](std::size_t k) -> unsigned {
        if (i + k + 2 >= text.size() || next(k) != 0xED || next(k + 1) < 0xA0 || next(k + 1) > 0xBF ||
            (next(k + 2) & 0xC0) != 0x80)
            return 0;
        return 0xD000u | ((next(k + 1) & 0x3Fu) << 6) | (next(k + 2) & 0x3Fu);
    };
    if (const unsigned unit = surrogateAt(0); unit != 0) {
        // A high and a low surrogate kept apart by the reader would read back as one pair once
        // escaped side by side: they are written as the character they make, which reads back
        // and is written again the same.
        if (const unsigned low = unit <= 0xDBFF ? surrogateAt(3) : 0; low >= 0xDC00) {
            const unsigned cp = (unit - 0xD800) * 1024 + low + 9216;
            used = 6;
            out[0] = static_cast<char>(0xF0 | (cp >> 18));
            out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[3] = static_cast<char>(0x80 | (cp & 0x3F));
            return 4;
        }
        static constexpr char hex[] = "0123456789abcdef";
        used = 3;
        out[0] = '\\';
        out[1] = 'u';
        out[2] = hex[(unit >> 12) & 0xF];
        out[3] = hex[(unit >> 8) & 0xF];
        out[4] = hex[(unit >> 4) & 0xF];
        out[5] = hex[unit & 0xF];
        return 6;
    }
    std::memcpy(out, kReplacementCharacter.data(), kReplacementCharacter.size());
    return kReplacementCharacter.size();
}

// Blanks of the indentation, copied in one piece for all but very deep or wide indents.
constexpr std::size_t blankCount = 256;
constexpr std::array<char, blankCount> blanks = [] {
    std::array<char, blankCount> b{};
    for (char& c : b) c = ' ';
    return b;
}();

// Copies n bytes; pieces of up to 32 bytes, nearly all the writer copies, by two overlapping
// fixed-size moves instead of a library call.
inline void copyBytes(char* to, const char* from, std::size_t n) {
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Writes at p, which has room for them, the comma (when asked) and line break that end a line
// and the pad blanks (at most blankCount) that indent the next; returns the end.
inline char* lineStartAt(char* p, bool comma, std::size_t pad) {
    *p = ',';
    p += comma ? 1 : 0;
    *p++ = '\n';
    copyBytes(p, blanks.data(), pad);
    return p + pad;
}

// Writes `"key": ` at p, which has room for it, for a key that needs no escape; returns the end.
inline char* keyAt(char* p, std::string_view key) {
    *p++ = '"';
    copyBytes(p, key.data(), key.size());
    p += key.size();
    std::memcpy(p, "\": ", 3);
    return p + 3;
}

}  // namespace

// Formats a tree into a fixed block that is handed on whenever it fills: appended to a string,
// or written to a stream so that a large document is never held whole as text. Small pieces are
// copied straight into the block, which is what makes writing cheap.
class JsonWriter {
public:
    JsonWriter(std::string& text, int indent) : text_(&text), indent_(indentOf(indent)) { newBlock(); }
    JsonWriter(std::ostream& stream, int indent) : stream_(&stream), indent_(indentOf(indent)) {}
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void value(const Json& j, std::size_t depth);
    void finish();

private:
    static constexpr std::size_t blockSize = 64 * 1024;

    static std::size_t indentOf(int indent) { return indent > 0 ? static_cast<std::size_t>(indent) : 0; }

    std::size_t room() const { return static_cast<std::size_t>(blockEnd() - cur_); }
    const char* blockEnd() const { return block_ + blockSize; }

    // For a text, the filled blocks are kept and copied into it once at the end, at its final
    // size: appending block by block would copy the growing text again at each reallocation.
    void newBlock() {
        held_.emplace_back(new char[blockSize], 0);
        block_ = cur_ = held_.back().first.get();
    }

    void flush() {
        const auto n = static_cast<std::size_t>(cur_ - block_);
        if (n == 0) return;
        if (text_) {
            held_.back().second = n;
            newBlock();
        } else {
            stream_->write(block_, static_cast<std::streamsize>(n));
            cur_ = block_;
        }
    }

    // A piece too long for a block, handed on as it is after what is written so far.
    void deliver(const char* data, std::size_t n) {
        if (text_) {
            held_.back().first.reset(new char[n]);
            std::memcpy(held_.back().first.get(), data, n);
            held_.back().second = n;
            newBlock();
        } else {
            stream_->write(data, static_cast<std::streamsize>(n));
        }
    }

    void write(const char* data, std::size_t n) {
        if (n <= room()) {
            copyBytes(cur_, data, n);
            cur_ += n;
            return;
        }
        flush();
        if (n >= blockSize) deliver(data, n);
        else {
            std::memcpy(cur_, data, n);
            cur_ += n;
        }
    }

    void put(char c) {
        if (cur_ == blockEnd()) flush();
        *cur_++ = c;
    }

    void string(std::string_view text);
    void key(std::string_view key);
    void lineBreak(bool comma, std::size_t pad);
    void memberStart(bool comma, std::size_t pad, std::string_view key);

    char buffer_[blockSize];  // the block of a stream
    char* block_ = buffer_;
    char* cur_ = buffer_;
    std::vector<std::pair<std::unique_ptr<char[]>, std::size_t>> held_;  // for a text: blocks and their fill
    std::string* text_ = nullptr;
    std::ostream* stream_ = nullptr;
    std::size_t indent_;
};

void JsonWriter::finish() {
    if (!text_) {
        flush();
        return;
    }
    held_.back().second = static_cast<std::size_t>(cur_ - block_);
    std::size_t total = text_->size();
    for (const auto& piece : held_) total += piece.second;
    text_->reserve(total);
    for (const auto& piece : held_) text_->append(piece.first.get(), piece.second);
    held_.clear();
}

void JsonWriter::string(std::string_view text) {
    std::size_t clean = cleanPrefix(text);
    if (clean == text.size() && text.size() + 2 <= room()) {
        *cur_++ = '"';
        copyBytes(cur_, text.data(), text.size());
        cur_ += text.size();
        *cur_++ = '"';
        return;
    }
    put('"');
    std::size_t runStart = 0;
    for (std::size_t i = clean; i < text.size(); i += cleanPrefix(text.substr(i))) {
        write(text.data() + runStart, i - runStart);
        char esc[6];
        std::size_t used = 1;
        const std::size_t length = escapeAt(text, i, esc, used);
        for (std::size_t k = 0; k < length; ++k) put(esc[k]);
        i += used;
        runStart = i;
    }
    write(text.data() + runStart, text.size() - runStart);
    put('"');
}

// Writes `"key": ` in one copy when the key needs no escape, as keys almost never do.
void JsonWriter::key(std::string_view key) {
    if (key.size() + 4 <= room() && cleanPrefix(key) == key.size()) {
        cur_ = keyAt(cur_, key);
        return;
    }
    string(key);
    write(": ", 2);
}

// The line a member starts: the comma ending the line before, the indentation and `"key": `,
// written in one go when there is room and the key needs no escape, as nearly always.
void JsonWriter::memberStart(bool comma, std::size_t pad, std::string_view key) {
    if (pad + key.size() + 6 <= room() && pad <= blankCount && cleanPrefix(key) == key.size()) {
        cur_ = keyAt(lineStartAt(cur_, comma, pad), key);
        return;
    }
    lineBreak(comma, pad);
    this->key(key);
}

// Ends a line (after a comma when asked) and indents the next one by pad blanks.
void JsonWriter::lineBreak(bool comma, std::size_t pad) {
    if (pad + 2 <= room() && pad <= blankCount) {
        cur_ = lineStartAt(cur_, comma, pad);
        return;
    }
    if (comma) put(',');
    put('\n');
    for (; pad > blankCount; pad -= blankCount) write(blanks.data(), blankCount);
    write(blanks.data(), pad);
}

void JsonWriter::value(const Json& j, std::size_t depth) {
    using Kind = Json::Kind;
    switch (j.kind_) {
        case Kind::Null: write("null", 4); return;
        case Kind::Bool:
            if (j.boolean_) write("true", 4);
            else write("false", 5);
            return;
        case Kind::Number:
            if (!j.text_.empty()) {
                write(j.text_.data(), j.text_.size());
            } else {
                char text[32];
                write(text, Json::formatNumberTo(j.number_, text));
            }
            return;
        case Kind::String: string(j.text_); return;
        case Kind::Object: {
            const Json::Members* ms = j.memberContent();
            if (!ms || ms->empty()) {
                write("{}", 2);
                return;
            }
            const std::size_t pad = indent_ * (depth + 1);
            put('{');
            bool comma = false;
            for (const Json::Member& m : *ms) {
                memberStart(comma, pad, m.first);
                comma = true;
                value(m.second, depth + 1);
            }
            lineBreak(false, pad - indent_);
            put('}');
            return;
        }
        case Kind::Array: {
            const Json::Items* is = j.content();
            if (!is || is->empty()) {
                write("[]", 2);
                return;
            }
            const std::size_t pad = indent_ * (depth + 1);
            put('[');
            bool comma = false;
            for (const Json& item : *is) {
                lineBreak(comma, pad);
                comma = true;
                value(item, depth + 1);
            }
            lineBreak(false, pad - indent_);
            put(']');
            return;
        }
    }
}

void Json::dumpTo(std::string& out, int indent, int depth) const {
    JsonWriter writer(out, indent);
    writer.value(*this, depth > 0 ? static_cast<std::size_t>(depth) : 0);
    writer.finish();
}

std::string Json::dump(int indent) const {
    std::string out;
    dumpTo(out, indent, 0);
    return out;
}

void Json::dump(std::ostream& out, int indent) const {
    JsonWriter writer(out, indent);
    writer.value(*this, 0);
    writer.finish();
}

}  // namespace ensdf
