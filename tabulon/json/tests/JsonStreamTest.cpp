// Writing to a stream block by block, large and deep documents, and the values of parsed numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "json/Json.h"

using ensdf::Json;

namespace {

// Also checks that dumping left the stream in a good state.
std::string streamed(const Json& doc, int indent) {
    std::ostringstream out;
    doc.dump(out, indent);
    EXPECT_TRUE(out.good());
    return out.str();
}

// Records the size of every piece handed to the stream.
class PieceLog : public std::streambuf {
public:
    std::vector<std::size_t> pieces;
    std::string text;

protected:
    // Each call records one piece, so pieces shows how the dump split its output.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pieces.push_back(static_cast<std::size_t>(n));
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    // Single characters go through xsputn and are logged as one-byte pieces. For eof, not_eof(c)
    // is returned to report success.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
};

// Nesting, empty containers, escapes in keys and strings, number texts, repeated keys.
const char* const sample = R"({"a": [1.50, -0, 1E+3, {}, [], [[]], {"x": null}],
    "k\"ey\n": "tab\there \"q\" back\\slash \u0001 end",
    "a": {"b": {"c": [true, false, "s"]}, "e": 12}})";

TEST(JsonStream, StreamAndStringDumpsAgreeByteForByte) {
    const Json doc = Json::parse(sample);
    const std::string four =
        "{\n"
        "    \"a\": [\n"
        "        1.50,\n"
        "        -0,\n"
        "        1E+3,\n"
        "        {},\n"
        "        [],\n"
        "        [\n"
        "            []\n"
        "        ],\n"
        "        {\n"
        "            \"x\": null\n"
        "        }\n"
        "    ],\n"
        "    \"k\\\"ey\\n\": \"tab\\there \\\"q\\\" back\\\\slash \\u0001 end\",\n"
        "    \"a\": {\n"
        "        \"b\": {\n"
        "            \"c\": [\n"
        "                true,\n"
        "                false,\n"
        "                \"s\"\n"
        "            ]\n"
        "        },\n"
        "        \"e\": 12\n"
        "    }\n"
        "}";
    EXPECT_EQ(doc.dump(4), four);
    EXPECT_EQ(streamed(doc, 4), four);
    EXPECT_EQ(streamed(doc, 0), doc.dump(0));
    // An indent of -3 writes the same text as an indent of 0.
    EXPECT_EQ(streamed(doc, -3), doc.dump(0));  // a negative indent writes as none
    EXPECT_EQ(streamed(doc, 2), doc.dump(2));
    EXPECT_EQ(Json::parse(four).dump(4), four);

    // Scalars and empty containers stay on one line at any indent.
    for (const char* scalar : {"null", "true", "-12.5e3", "\"\"", "{}", "[]"}) {
        EXPECT_EQ(streamed(Json::parse(scalar), 4), scalar);
        EXPECT_EQ(Json::parse(scalar).dump(4), scalar);
    }
    EXPECT_EQ(streamed(Json::number(0.1), 4), "0.1");
}

TEST(JsonStream, WideIndentsAreWrittenInFull) {
    const Json doc = Json::parse(R"({"a": [1]})");
    const std::string pad(300, ' ');
    // 300 spaces at depth one and 600 at depth two.
    const std::string expected = "{\n" + pad + "\"a\": [\n" + pad + pad + "1\n" + pad + "]\n}";
    EXPECT_EQ(doc.dump(300), expected);
    EXPECT_EQ(streamed(doc, 300), expected);
}

TEST(JsonStream, LargeDocumentGoesOutInBlocks) {
    Json doc = Json::object();
    Json& rows = doc.set("rows", Json::array());
    for (int i = 0; i < 20000; ++i) {
        Json row = Json::object();
        row.set("index", Json::number(i));
        row.set("name", Json::string("row \"" + std::to_string(i) + "\"\n"));
        rows.items().push_back(std::move(row));
    }
    // A string longer than a block, with escapes on both sides of every block boundary.
    std::string longText;
    // Each repetition adds 5 bytes, giving 150000 bytes, which is more than a 64 KiB block.
    for (int i = 0; i < 30000; ++i) longText += "ab\\\t\"";
    doc.set("long", Json::string(longText));
    doc.set("clean", Json::string(std::string(100000, 'x')));

    const std::string text = doc.dump(4);
    ASSERT_GT(text.size(), 1000000u);
    PieceLog log;
    std::ostream out(&log);
    doc.dump(out, 4);
    EXPECT_TRUE(out.good());
    EXPECT_EQ(log.text, text);
    ASSERT_GT(log.pieces.size(), 10u);
    std::size_t small = 0;
    // Counts the pieces of at most 64 KiB.
    for (std::size_t n : log.pieces) small += n <= 64 * 1024 ? 1 : 0;
    // Only the long string may be handed on in one piece larger than a block.
    EXPECT_GE(small, log.pieces.size() - 1);
    EXPECT_EQ(Json::parse(text).dump(4), text);
    std::string prefixed = "before ";
    doc.dumpTo(prefixed, 4, 0);  // appends
    EXPECT_EQ(prefixed, "before " + text);
}

TEST(JsonStream, StreamErrorsAreLeftInTheStream) {
    // With no buffer, the stream sets badbit on the first write. dump leaves that flag for the
    // caller to see and does not throw.
    std::ostream broken(nullptr);
    EXPECT_NO_THROW(Json::parse(sample).dump(broken, 4));
    EXPECT_TRUE(broken.bad());
}

// Each container must keep its own members when parsing and dumping, with no members carried over
// between siblings.
TEST(JsonStream, SiblingContainersAtEveryDepthKeepTheirOwnMembers) {
    const std::string text = R"({"a": {"x": 1, "y": {"p": [1, [2, 3], {"q": 4}], "r": 5}}, "b": {"z": 2},)"
                             R"( "c": [{"m": 1}, {"n": 2, "o": [3, {"s": 6}]}, []], "d": {}})";
    const Json doc = Json::parse(text);
    EXPECT_EQ(doc.dump(0), "{\n\"a\": {\n\"x\": 1,\n\"y\": {\n\"p\": [\n1,\n[\n2,\n3\n],\n{\n\"q\": 4\n}\n],\n"
                           "\"r\": 5\n}\n},\n\"b\": {\n\"z\": 2\n},\n\"c\": [\n{\n\"m\": 1\n},\n{\n\"n\": 2,\n"
                           "\"o\": [\n3,\n{\n\"s\": 6\n}\n]\n},\n[]\n],\n\"d\": {}\n}");
    EXPECT_EQ(doc.size(), 4u);
    EXPECT_EQ(doc.get("a")->get("y")->size(), 2u);
    EXPECT_EQ(doc.get("c")->size(), 3u);
    EXPECT_EQ((*doc.get("c"))[1].size(), 2u);
}

TEST(JsonStream, ParsedNumbersHaveTheCorrectlyRoundedValue) {
    const char* const texts[] = {"0",
                                 "-0",
                                 "7",
                                 "0.1",
                                 "0.3",
                                 "-12.5",
                                 "14.956",
                                 "0.000000000000001",
                                 "123456789012345",
                                 "999999999999999",
                                 "1234567890123456",
                                 "9007199254740993",
                                 "0.30000000000000004",
                                 "123456.7890123456789",
                                 "00012",
                                 "1.5e3",
                                 "2.2250738585072014e-308",
                                 "5e-324",
                                 "1.7976931348623157e308"};
    for (const char* text : texts) {
        const Json j = Json::parse(text);
        // strtod gives the correctly rounded double. signbit tells -0 from 0, which compare as
        // equal.
        const double expected = std::strtod(text, nullptr);
        EXPECT_EQ(j.asNumber(), expected) << text;
        EXPECT_EQ(std::signbit(j.asNumber()), std::signbit(expected)) << text;
        // The dump reproduces the text exactly, even "00012" and "9007199254740993", which has no
        // exact double value. The text is therefore kept as written rather than rebuilt from the
        // double.
        EXPECT_EQ(j.dump(), text);
    }
}

}  // namespace
