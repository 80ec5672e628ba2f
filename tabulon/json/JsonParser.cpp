#include "json/JsonParser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <tuple>

#include "json/Error.h"

namespace ensdf {

namespace {

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the usual number, a plain decimal of at most 15 digits, starting at p, and converts it
// exactly: its digits and the power of ten are both exact doubles, so one division gives the
// correctly rounded value. Returns the end of its text, or null (leaving x alone) when the number
// is of another form.
const char* plainDecimal(const char* p, const char* end, double& x) {
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;  // wraps harmlessly for long texts, which are refused below
    const char* const first = p;
    while (p < end && isDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == first) return nullptr;
    std::ptrdiff_t count = p - first;
    std::ptrdiff_t fraction = 0;
    if (p < end && *p == '.') {
        const char* const point = ++p;
        while (p < end && isDigit(*p)) digits = digits * 10 + static_cast<unsigned>(*p++ - '0');
        fraction = p - point;
        if (fraction == 0) return nullptr;
        count += fraction;
    }
    if ((p < end && isNumberChar(*p)) || count > 15) return nullptr;
    const double value = static_cast<double>(digits) / powersOfTen[fraction];
    x = negative ? -value : value;
    return p;
}

// The first quote or backslash in [p, end), or end. Eight bytes at a time where the byte order
// allows: a byte equal to b makes (w ^ b...b) have a zero byte, found by the borrow test.
const char* findQuoteOrBackslash(const char* p, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t ones = 0x0101010101010101;
        constexpr std::uint64_t highs = 0x8080808080808080;
        auto zeroBytes = [](std::uint64_t w) { return (w - ones) & ~w & highs; };
        while (end - p >= 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, p, 8);
            const std::uint64_t hits = zeroBytes(w ^ (ones * '"')) | zeroBytes(w ^ (ones * '\\'));
            if (hits) return p + std::countr_zero(hits) / 8;  // the lowest hit is never a false one
            p += 8;
        }
    }
    while (p < end && *p != '"' && *p != '\\') ++p;
    return p;
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void JsonParser::fail(std::string_view message) const {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    std::size_t end = pos_ < text_.size() ? pos_ : text_.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text_[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    std::size_t column = pos_ - lineStart + 1;
    throw Error(ErrorKind::BadJson,
                "JSON parse error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
                    std::string(message),
                ErrorPlace::ofText(line, column));
}

void JsonParser::skipWhite() {
    const char* p = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
    for (;;) {
        // Indented text is mostly runs of blanks: take them eight at a time.
        constexpr std::uint64_t eightBlanks = 0x2020202020202020;
        std::uint64_t word = 0;
        while (end - p >= 8 && (std::memcpy(&word, p, 8), word == eightBlanks)) p += 8;
        if (p == end || !isWhite(*p)) break;
        ++p;
    }
    pos_ = static_cast<std::size_t>(p - text_.data());
}

Json JsonParser::parseDocument() {
    Json out;
    // A document of containers gets an arena for its whole tree.
    skipWhite();
    if (pos_ < text_.size() && (text_[pos_] == '{' || text_[pos_] == '[')) out.adoptNewArena();
    parseValue(out);
    skipWhite();
    if (pos_ < text_.size()) fail("trailing characters");
    return out;
}

void JsonParser::parseValue(Json& out) {
    skipWhite();
    if (pos_ >= text_.size()) fail("unexpected end of input");
    char c = text_[pos_];
    switch (c) {
        case '{': parseObject(out); return;
        case '[': parseArray(out); return;
        case '"':
            out.kind_ = Json::Kind::String;
            out.text_.assign(readString(), out.res_);
            return;
        case 't':
            if (text_.substr(pos_, 4) == "true") {
                out.kind_ = Json::Kind::Bool;
                out.boolean_ = true;
                pos_ += 4;
                return;
            }
            break;
        case 'f':
            if (text_.substr(pos_, 5) == "false") {
                out.kind_ = Json::Kind::Bool;
                out.boolean_ = false;
                pos_ += 5;
                return;
            }
            break;
        case 'n':
            if (text_.substr(pos_, 4) == "null") {
                out.kind_ = Json::Kind::Null;
                pos_ += 4;
                return;
            }
            break;
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                parseNumber(out);
                return;
            }
            break;
    }
    fail(std::string("unexpected character '") + c + "'");
}

void JsonParser::parseNumber(Json& out) {
    const char* const first = text_.data() + pos_;
    const char* const end = text_.data() + text_.size();
    out.kind_ = Json::Kind::Number;
    double x = 0.0;
    const char* last = plainDecimal(first, end, x);
    if (!last) {
        last = first + 1;  // the sign or first digit
        while (last < end && isNumberChar(*last)) ++last;
        if (std::from_chars(first, last, x).ec != std::errc()) {
            // Overflow, underflow and malformed lexemes: the C conversion's result is the one kept.
            x = std::strtod(std::string(first, last).c_str(), nullptr);
        }
    }
    out.text_.assign(std::string_view(first, static_cast<std::size_t>(last - first)), out.res_);
    out.number_ = x;
    pos_ = static_cast<std::size_t>(last - text_.data());
}

std::size_t JsonParser::sizeHint(std::vector<std::size_t>& hints) {
    const auto level = static_cast<std::size_t>(depth_);
    if (hints.size() <= level) hints.resize(level + 1, 0);
    // Capped, so that a long list does not make its small neighbours reserve as much.
    return std::min<std::size_t>(hints[level], 64);
}

void JsonParser::parseObject(Json& out) {
    if (++depth_ > maxDepth) fail("nesting too deep");
    ++pos_;  // '{'
    out.kind_ = Json::Kind::Object;
    skipWhite();
    if (pos_ < text_.size() && text_[pos_] == '}') {
        ++pos_;
        --depth_;
        return;
    }
    auto* members = Json::allocator_type(out.childResource()).new_object<Json::Members>();
    out.seq_ = members;
    out.seqKind_ = Json::Seq::Members;
    members->reserve(sizeHint(memberHints_));
    for (;;) {
        skipWhite();
        if (pos_ >= text_.size() || text_[pos_] != '"') fail("object key expected");
        Json::Member& m = members->emplace_back(std::piecewise_construct, std::forward_as_tuple(readString()),
                                                std::forward_as_tuple());
        skipWhite();
        if (pos_ >= text_.size() || text_[pos_] != ':') fail("':' expected");
        ++pos_;
        parseValue(m.second);
        skipWhite();
        if (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == '}') {
                ++pos_;
                break;
            }
        }
        fail("',' or '}' expected");
    }
    // Trimming in an arena would add the exact block beside the old one, which goes back only to
    // the arena's free list of its size (above 4 KiB not at all): only heap sequences are trimmed.
    if (members->size() != members->capacity() && members->get_allocator().resource() == Json::heap())
        members->shrink_to_fit();
    memberHints_[static_cast<std::size_t>(depth_)] = members->size();
    --depth_;
}

void JsonParser::parseArray(Json& out) {
    if (++depth_ > maxDepth) fail("nesting too deep");
    ++pos_;  // '['
    out.kind_ = Json::Kind::Array;
    skipWhite();
    if (pos_ < text_.size() && text_[pos_] == ']') {
        ++pos_;
        --depth_;
        return;
    }
    auto* items = Json::allocator_type(out.childResource()).new_object<Json::Items>();
    out.seq_ = items;
    out.seqKind_ = Json::Seq::Items;
    items->reserve(sizeHint(itemHints_));
    for (;;) {
        parseValue(items->emplace_back());
        skipWhite();
        if (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                continue;
            }
            if (c == ']') {
                ++pos_;
                break;
            }
        }
        fail("',' or ']' expected");
    }
    if (items->size() != items->capacity() && items->get_allocator().resource() == Json::heap())
        items->shrink_to_fit();
    itemHints_[static_cast<std::size_t>(depth_)] = items->size();
    --depth_;
}


std::string_view JsonParser::readString() {
    ++pos_;  // opening quote
    const char* data = text_.data();
    const std::size_t size = text_.size();
    // A string without escapes, nearly every one, is read where it stands; otherwise plain runs
    // are copied in one piece and only escapes are handled byte by byte.
    std::size_t runStart = pos_;
    pos_ = static_cast<std::size_t>(findQuoteOrBackslash(data + pos_, data + size) - data);
    if (pos_ >= size) fail("unterminated string");
    if (data[pos_] == '"') return std::string_view(data + runStart, pos_++ - runStart);
    scratch_.clear();
    for (;;) {
        scratch_.append(data + runStart, pos_ - runStart);
        if (data[pos_] == '"') {
            ++pos_;
            return scratch_;
        }
        appendEscape(scratch_);
        runStart = pos_;
        pos_ = static_cast<std::size_t>(findQuoteOrBackslash(data + pos_, data + size) - data);
        if (pos_ >= size) fail("unterminated string");
    }
}

void JsonParser::appendEscape(std::string& out) {
    ++pos_;  // backslash
    if (pos_ >= text_.size()) fail("unterminated string");
    char c = text_[pos_];
    switch (c) {
        case '"': out += '"'; break;
        case '/': out += '/'; break;
        case '\\': out += '\\'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            ++pos_;
            auto readUnit = [this]() {
                if (text_.size() - pos_ < 4) fail("bad \\u escape");
                unsigned unit = 0;
                for (int i = 0; i < 4; ++i) {
                    int h = hexValue(text_[pos_]);
                    if (h < 0) fail("bad hex digit");
                    unit = unit * 16 + static_cast<unsigned>(h);
                    ++pos_;
                }
                return unit;
            };
            unsigned cp = readUnit();
            if (cp >= 0xD800 && cp <= 0xDBFF && text_.size() - pos_ >= 6 && text_[pos_] == '\\' &&
                text_[pos_ + 1] == 'u') {
                bool allHex = true;
                unsigned low = 0;
                for (std::size_t i = 2; i < 6; ++i) {
                    const int h = hexValue(text_[pos_ + i]);
                    allHex = allHex && h >= 0;
                    low = low * 16 + static_cast<unsigned>(h < 0 ? 0 : h);
                }
                // Only a low surrogate completes the pair: "\ud83d\u0000" is a lone surrogate and
                // a NUL, as the writer meant when it escaped them one by one.
                if (allHex && low >= 0xDC00 && low <= 0xDFFF) {
                    pos_ += 6;
                    cp = (cp - 0xD800) * 1024 + low + 9216;
                }
            }
            appendUtf8(out, cp);
            return;  // the position already stands after the escape
        }
        default: fail("bad escape sequence");
    }
    ++pos_;
}

Json Json::parse(std::string_view text) {
    JsonParser parser(text);
    return parser.parseDocument();
}

Json Json::parseFile(const std::string& path) {
    std::error_code ec;
    // A folder opens as a stream here but has no text to give (and a size that is none).
    if (std::filesystem::is_directory(path, ec)) throw Error(ErrorKind::CannotOpen, "cannot open " + path, ErrorPlace::ofFile(path));
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(ErrorKind::CannotOpen, "cannot open " + path, ErrorPlace::ofFile(path));
    std::string text;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text.resize(static_cast<std::size_t>(size));
        in.read(text.data(), size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        // Not seekable (a pipe, say): read what comes.
        in.clear();
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (in.bad()) throw Error(ErrorKind::CannotRead, "cannot read " + path, ErrorPlace::ofFile(path));
    try {
        return parse(text);
    } catch (const Error& e) {
        ErrorPlace place = e.place();
        place.file = path;
        throw Error(e.kind(), e.what(), std::move(place));
    }
}

}  // namespace ensdf
