// Reading and writing JSON text: errors with their positions, layout, numbers, escapes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "json/Json.h"
#include "json/JsonParser.h"

using ensdf::Json;

namespace {

// Gives the message of the std::runtime_error that Json::parse throws, or "(no error)" when the
// text parses, so a text that parses shows up as a mismatch with a readable value instead of a
// missing exception.
std::string parseError(std::string_view text) {
    try {
        Json::parse(text);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

// Binary mode hands the bytes back unchanged, line ends included, which the byte-for-byte round
// trip below needs; a file that cannot be opened gives an empty string, which the callers check
// with ASSERT_FALSE.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(JsonText, ParseErrorsWithPositions) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"", "JSON parse error at line 1, column 1: unexpected end of input"},
        {"  \n\t ", "JSON parse error at line 2, column 3: unexpected end of input"},
        {"{\nx", "JSON parse error at line 2, column 1: object key expected"},
        {"{\"a\": 1,}", "JSON parse error at line 1, column 9: object key expected"},
        {"{\"a\": 1", "JSON parse error at line 1, column 8: ',' or '}' expected"},
        {"{\"a\" 1}", "JSON parse error at line 1, column 6: ':' expected"},
        {"{\"a\"", "JSON parse error at line 1, column 5: ':' expected"},
        {"{\"a\": 1 \"b\": 2}", "JSON parse error at line 1, column 9: ',' or '}' expected"},
        {"{", "JSON parse error at line 1, column 2: object key expected"},
        {"[1,]", "JSON parse error at line 1, column 4: unexpected character ']'"},
        {"[1 2]", "JSON parse error at line 1, column 4: ',' or ']' expected"},
        {"[1", "JSON parse error at line 1, column 3: ',' or ']' expected"},
        {"[", "JSON parse error at line 1, column 2: unexpected end of input"},
        {"{\"a\":\n  @}", "JSON parse error at line 2, column 3: unexpected character '@'"},
        {"tru", "JSON parse error at line 1, column 1: unexpected character 't'"},
        {"+1", "JSON parse error at line 1, column 1: unexpected character '+'"},
        {"\"abc", "JSON parse error at line 1, column 5: unterminated string"},
        {"\"abc\\", "JSON parse error at line 1, column 6: unterminated string"},
        {"\"a\\x\"", "JSON parse error at line 1, column 4: bad escape sequence"},
        {"\"\\u12\"", "JSON parse error at line 1, column 4: bad \\u escape"},
        {"\"\\u12g4\"", "JSON parse error at line 1, column 6: bad hex digit"},
        {"1 2", "JSON parse error at line 1, column 3: trailing characters"},
        {"{} x", "JSON parse error at line 1, column 4: trailing characters"},
        {"nullx", "JSON parse error at line 1, column 5: trailing characters"},
    };
    // Streaming the text names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(parseError(c.text), c.message) << c.text;
}

// dump() without an argument lays out like dump(4); an empty object or array stays on one line as
// {} or [].
TEST(JsonText, LayoutOfNestedValues) {
    Json doc = Json::parse(R"({"a":[1,2]})");
    EXPECT_EQ(doc.dump(4), "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
    EXPECT_EQ(Json::parse(R"({"e": {}, "f": []})").dump(), "{\n    \"e\": {},\n    \"f\": []\n}");
    EXPECT_EQ(Json::parse("[[], {\"k\": null}]").dump(2), "[\n  [],\n  {\n    \"k\": null\n  }\n]");
    std::string out = "x";
    // dumpTo appends to out and starts at depth 1: the opening bracket takes no indent, the
    // element gets two levels (8 spaces) and the closing bracket one level (4 spaces).
    Json::parse("[1]").dumpTo(out, 4, 1);
    EXPECT_EQ(out, "x[\n        1\n    ]");
}

// Both members are kept in their order, so size counts 2 and both are written; neither replaces
// the other.
TEST(JsonText, RepeatedKeysAreKeptAndWritten) {
    Json doc = Json::parse(R"({"a": 1, "a": 2})");
    EXPECT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc.dump(), "{\n    \"a\": 1,\n    \"a\": 2\n}");
}

// The parser keeps each number's own text and dump writes it back verbatim, even for "1-2" and
// "-"; asNumber reads the longest leading prefix, so "1-2" gives 1 and "-" gives 0.
TEST(JsonText, NumbersKeepTheirText) {
    Json doc = Json::parse("[1.50, -0, 1E+3, 0.10e-2, 1-2, -]");
    EXPECT_EQ(doc.dump(0), "[\n1.50,\n-0,\n1E+3,\n0.10e-2,\n1-2,\n-\n]");
    EXPECT_EQ(doc[0].asNumber(), 1.5);
    EXPECT_EQ(doc[2].asNumber(), 1000.0);
    EXPECT_EQ(doc[3].asNumber(), 0.001);
    EXPECT_EQ(doc[4].asNumber(), 1.0);  // read as far as it goes
    EXPECT_EQ(doc[5].asNumber(), 0.0);
    // A number built from a double has no text, so dump formats it: 1.50 becomes "1.5".
    EXPECT_EQ(Json::number(1.50).dump(), "1.5");
    // Out-of-range texts give infinity or 0 as values, yet dump still writes them as they were
    // read.
    Json big = Json::parse("[1e400, -1e400, 1e-400]");
    EXPECT_TRUE(std::isinf(big[0].asNumber()));
    EXPECT_TRUE(std::isinf(big[1].asNumber()));
    EXPECT_EQ(big[2].asNumber(), 0.0);
    EXPECT_EQ(big.dump(0), "[\n1e400,\n-1e400,\n1e-400\n]");
}

// As the cases show, the plain layout holds from 1e-6 up to below 1e21; outside it the exponent
// layout is used, with a sign only on positive exponents ("1e-7", "1e+21"). Negative zero is
// written "0", and NaN and both infinities become null.
TEST(JsonText, FormatNumberLayouts) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {1e-7, "1e-7"},
        {1.23e22, "1.23e+22"},
        {5e-324, "5e-324"},
        {0.000001, "0.000001"},
        {123456.789, "123456.789"},
        {-0.0, "0"},
        {0.0, "0"},
        {0.1, "0.1"},
        {100, "100"},
        {-42, "-42"},
        {999999999999999, "999999999999999"},
        {1e15, "1000000000000000"},
        {4503599627370497.0, "4503599627370497"},
        {1e21, "1e+21"},
        {1e20, "100000000000000000000"},
        {1.5e-7, "1.5e-7"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {123e-20, "1.23e-18"},
        {0.0000015, "0.0000015"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) EXPECT_EQ(Json::formatNumber(c.x), c.text) << c.text;
}

// Starting from a subnormal and multiplying by the square root of 2 two thousand times covers
// about 301 decades, up to roughly 1e-9, with widely varied digits; reading back goes through
// Json::parse, the same path a stored document takes.
TEST(JsonText, FormatNumberReadsBack) {
    // Every text reads back to the same double, through a spread of magnitudes and digit counts.
    double x = 1e-310;
    for (int i = 0; i < 2000; ++i) {
        x *= 1.4142135623730951;
        const std::string text = Json::formatNumber(x);
        ASSERT_EQ(Json::parse(text).asNumber(), x) << text;
    }
}

// The significant digits of the first "%.*e" text that reads back, as the plain rule finds them
// by trying each precision in turn.
std::string plainRuleDigits(double m) {
    // Precisions 0 to 16 give 1 to 17 significant digits; 17 always read back for a double, so the
    // loop stops by p = 16 and buf always holds a text that reads back.
    char buf[64];
    for (int p = 0; p <= 16; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p, m);
        if (std::strtod(buf, nullptr) == m) break;
    }
    // Keeps the mantissa digits before the 'e' and drops trailing zeros: for 0.3, p = 0 already
    // reads back as "3e-01" and yields "3"; 0.1 + 0.2 needs p = 16 and yields "30000000000000004".
    std::string digits;
    for (const char* c = buf; *c != 'e'; ++c)
        if (*c != '.') digits += *c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

// The significant digits of a formatNumber text.
std::string textDigits(const std::string& text) {
    // Leading zeros are skipped and trailing zeros dropped, so "0.000001" gives "1" and "100"
    // gives "1", the same digits plainRuleDigits takes from "1e-06" and "1e+02".
    std::string digits;
    for (char c : text.substr(0, text.find('e')))
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

TEST(JsonText, FormatNumberTakesTheDigitsOfTheFirstPrecisionThatReadsBack) {
    // Random bit patterns, and powers of two with their neighbours, where the doubles that read
    // back lie unevenly around the value and the shortest digits need not be the rounded ones.
    std::vector<double> values;
    // The fixed seed gives the same values on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261213);
    while (values.size() < 10000) {
        const std::uint64_t bits = random();
        double x = 0;
        // Reinterprets the 64 random bits as a double; NaN, infinities and zeros are skipped and
        // fabs drops the sign.
        std::memcpy(&x, &bits, sizeof x);
        if (std::isfinite(x) && x != 0) values.push_back(std::fabs(x));
    }
    // Short decimals, of every digit count up to 17 and a spread of exponents, and their
    // neighbouring doubles.
    while (values.size() < 30000) {
        // Each decimal has 1 to 17 digits with an exponent from -25 to 14; "12345e-3", for
        // example, gives 12.345.
        const int digits = static_cast<int>(random() % 17) + 1;
        std::string text;
        for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
        text += "e" + std::to_string(static_cast<int>(random() % 40) - 25);
        const double x = std::strtod(text.c_str(), nullptr);
        values.insert(values.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL)});
    }
    // 9007199254740993.0 is 2^53 + 1, which as a double rounds to 2^53.
    values.insert(values.end(), {1e-7, 999999999999999, 1e15, 0.1, 0.3, 2.675, 1.005, 9007199254740993.0});
    // Every power of two from the smallest subnormal 2^-1074 up to 2^1023; the neighbour of
    // 2^-1074 towards zero is 0, which the check below skips.
    for (int e = -1074; e <= 1023; ++e) {
        const double x = std::ldexp(1.0, e);
        values.insert(values.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL)});
    }
    for (double x : values) {
        if (!std::isfinite(x) || x == 0) continue;
        const std::string text = Json::formatNumber(x);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
        ASSERT_EQ(textDigits(text), plainRuleDigits(x)) << text;
    }
}

TEST(JsonText, StringEscapes) {
    Json s = Json::parse(R"("q\" b\\ s\/ \b\f\n\r\t")");
    EXPECT_EQ(s.asString(), "q\" b\\ s/ \b\f\n\r\t");
    EXPECT_EQ(s.dump(), R"("q\" b\\ s/ \b\f\n\r\t")");
    EXPECT_EQ(Json::string(std::string("\x01\x1f/\x7f\xc3\xa9", 6)).dump(0), "\"\\u0001\\u001f/\x7f\xc3\xa9\"");
    // Raw control bytes and high bytes are read unchanged.
    EXPECT_EQ(Json::parse(std::string("\"\x01\xff\"")).asString(), std::string("\x01\xff"));
}

// The writer tests eight bytes at a time: a byte that needs an escape is found wherever it
// stands in a longer text, in values and in keys, and bytes from 0x7f up never count as one.
TEST(JsonText, EscapesAtEveryPlaceOfALongText) {
    // Every byte that needs an escape, with the text the writer must produce for it, including the
    // NUL byte.
    const std::pair<char, std::string> escapes[] = {
        {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"},
        {'\x01', "\\u0001"}, {'\x1f', "\\u001f"}, {'\0', "\\u0000"}};
    const std::string clean = "ab\x7f\xc3\xa9 /~!#$%&'()*+,-.";  // 20 bytes, none escaped
    for (const auto& [byte, escaped] : escapes) {
        // Positions 0 to 20 include both ends of the text, so the byte lands in every slot of an
        // eight-byte group.
        for (std::size_t at = 0; at <= clean.size(); ++at) {
            if (at == 4) continue;  // inside the two bytes of é: see below
            const std::string text = clean.substr(0, at) + byte + clean.substr(at);
            const std::string expected = "\"" + clean.substr(0, at) + escaped + clean.substr(at) + "\"";
            ASSERT_EQ(Json::string(text).dump(0), expected) << "byte " << int(byte) << " at " << at;
            Json object = Json::object();
            // The same text as key and value checks that keys are escaped the same way as values.
            object.set(text, Json::string(text));
            ASSERT_EQ(object.dump(0), "{\n" + expected + ": " + expected + "\n}") << int(byte) << " at " << at;
        }
    }
    // Forty bytes without any byte to escape must come out as they went in, across several
    // eight-byte groups.
    EXPECT_EQ(Json::string(clean + clean).dump(0), "\"" + clean + clean + "\"");
    // A byte put between the two bytes of é leaves two bytes that are not UTF-8: each is written
    // as U+FFFD, so that the document stays valid UTF-8.
    EXPECT_EQ(Json::string(clean.substr(0, 4) + '\n' + clean.substr(4)).dump(0), "\"ab\x7f\xef\xbf\xbd\\n\xef\xbf\xbd" + clean.substr(5) + "\"");
}

TEST(JsonText, UnicodeEscapes) {
    EXPECT_EQ(Json::parse(R"("\u0041\u00e9\u20AC")").asString(), "A\xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(Json::parse(R"("\ud83d\ude00")").asString(), "\xf0\x9f\x98\x80");
    EXPECT_EQ(Json::parse(R"("\uD83D\uDE00")").asString(), "\xf0\x9f\x98\x80");
    // A lone surrogate is written as its three-byte form.
    EXPECT_EQ(Json::parse(R"("\ud83dx")").asString(), "\xed\xa0\xbdx");
    EXPECT_EQ(Json::parse(R"("\ude00")").asString(), "\xed\xb8\x80");
    // An escaped NUL is kept as a real zero byte in the string and is escaped again when written.
    EXPECT_EQ(Json::parse(R"("\u0000")").asString(), std::string(1, '\0'));
    EXPECT_EQ(Json::parse(R"("\u0000")").dump(), "\"\\u0000\"");
}

// A written document must read back and be written again byte for byte, with the number texts and
// layout kept.
TEST(JsonText, RoundTripOfWrittenDocumentIsByteIdentical) {
    const std::string path = std::string(EXAMPLES_DIR) + "/tabulon/example.json";
    const std::string text = readFile(path);
    ASSERT_FALSE(text.empty()) << path;
    EXPECT_EQ(Json::parseFile(path).dump(4), text);
    const std::string doc = readFile(std::string(TEST_DATA_DIR) + "/roundtrip.json");
    ASSERT_FALSE(doc.empty());
    EXPECT_EQ(Json::parse(doc).dump(4), doc);
}

// parseFile reports a file it cannot open as a std::runtime_error whose message names the path.
TEST(JsonText, ParseFileErrors) {
    const std::string missing = std::string(TEST_DATA_DIR) + "/no-such-file.json";
    try {
        Json::parseFile(missing);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open " + missing);
    }
}

// A JsonParser reads a single value and stops right after it, skipping leading blanks but not
// trailing ones and raising no trailing-character error: "  12abc" stops at 4, before the a, and
// "falsey" stops at 5.
TEST(JsonText, ParserLeavesThePositionAfterTheValue) {
    struct Case {
        std::string text;
        std::size_t position;
    };
    const Case cases[] = {{"true x", 4}, {"falsey", 5}, {"nullnull", 4}, {"  12abc", 4}, {"-1.5e+3]", 7},
                          {"\"a\\\"b\" 1", 6}, {"[1, [2]] 3", 8}, {"{} ,", 2}};
    for (const Case& c : cases) {
        ensdf::JsonParser parser(c.text);
        Json value;
        parser.parseValue(value);
        EXPECT_EQ(parser.position(), c.position) << c.text;
    }
    ensdf::JsonParser strings("\"x\\ty\" rest");
    Json text;
    strings.parseValue(text);
    EXPECT_EQ(text.asString(), "x\ty");
    // The position counts source bytes: the six bytes of "x\ty", quotes and backslash included,
    // not the three decoded ones.
    EXPECT_EQ(strings.position(), 6u);
}

TEST(JsonText, NestingLimit) {
    const int limit = ensdf::JsonParser::maxDepth;
    ASSERT_EQ(limit, 1000);
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    // Exactly maxDepth nested arrays are accepted.
    Json doc = Json::parse(deepest);
    EXPECT_EQ(doc.size(), 1u);
    // The other recursive walks manage the deepest accepted tree too.
    Json copy = doc;
    // A freshly parsed tree gives one unused path; after markSubtreeUsed it gives none.
    EXPECT_EQ(copy.unusedPaths().size(), 1u);
    copy.markSubtreeUsed();
    EXPECT_TRUE(copy.unusedPaths().empty());
    // Each of the 999 inner arrays adds a newline before and after it, and the innermost is
    // written "[]": with limit 2, "[\n[]\n]" is 4 + 2 = 6 bytes.
    EXPECT_EQ(doc.dump(0).size(), 2u * limit + 2u * (limit - 1));
    std::string mixed;
    // Each repeat opens an object and an array, two levels, so 500 repeats reach 1000 levels, and
    // the column of the last '{' equals the length of the text.
    for (int i = 0; i < limit / 2; ++i) mixed += "{\"a\":[";
    mixed += "{";  // one level too deep
    EXPECT_EQ(parseError(mixed), "JSON parse error at line 1, column " + std::to_string(mixed.size()) +
                                     ": nesting too deep");
    EXPECT_EQ(parseError(std::string(limit + 1, '[')),
              "JSON parse error at line 1, column 1001: nesting too deep");
    // A million brackets fail at the same column 1001 as 1001 brackets: parsing stops at the
    // limit.
    EXPECT_EQ(parseError(std::string(1000000, '[')),
              "JSON parse error at line 1, column 1001: nesting too deep");
    // The second '{' sits where a key should be, so that error comes first and the nesting limit
    // is never reached.
    EXPECT_EQ(parseError("\n" + std::string(1000000, '{')),
              "JSON parse error at line 2, column 2: object key expected");
}

}  // namespace
