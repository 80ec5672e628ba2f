// UTF-8 checks and repairs, and the writer's promise that a document it writes is valid UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "json/Json.h"
#include "json/Utf8.h"

namespace ensdf {
namespace {

const std::string fffd = "\xEF\xBF\xBD";

TEST(Utf8, SequencesOfEveryKind) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"plain ASCII", true},
        {"\xC3\xA9", true},             // é
        {"\xE2\x80\x98", true},         // left single quotation mark
        {"\xF0\x9F\x98\x80", true},     // U+1F600
        {"\xF4\x8F\xBF\xBF", true},     // U+10FFFF
        {"\xE9t\xE9", false},           // Latin-1
        {"\xC3", false},                // cut short
        {"\xE2\x80", false},            // cut short
        {"\x80", false},                // stray continuation byte
        {"\xC0\xAF", false},            // overlong
        {"\xE0\x80\xAF", false},        // overlong
        {"\xED\xA0\x80", false},        // a surrogate
        {"\xF4\x90\x80\x80", false},    // above U+10FFFF
        {"\xFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
}

TEST(Utf8, RepairReplacesEachStrayByteAndKeepsTheRest) {
    std::size_t replaced = 0;
    EXPECT_EQ(toValidUtf8("caf\xE9 \xC3\xA9t\xC3", &replaced), "caf" + fffd + " \xC3\xA9t" + fffd);
    EXPECT_EQ(replaced, 2u);
    EXPECT_EQ(toValidUtf8("\xE2\x80" "x", &replaced), fffd + fffd + "x");
    EXPECT_EQ(replaced, 2u);
    EXPECT_EQ(toValidUtf8("ok", &replaced), "ok");
    EXPECT_EQ(replaced, 0u);
}

TEST(Utf8, RepairInPlaceLeavesValidTextsAlone) {
    std::string valid = "K\xC3\xA4" "fer \xE2\x86\x92";
    makeValidUtf8(valid);
    EXPECT_EQ(valid, "K\xC3\xA4" "fer \xE2\x86\x92");
    std::string cut = "ab\xC3";  // a character cut after its first byte
    makeValidUtf8(cut);
    EXPECT_EQ(cut, "ab\xEF\xBF\xBD");
}

TEST(Utf8, CutsFallBetweenCharacters) {
    const std::string text = "ab\xE2\x80\x98" "c";  // a, b, a three-byte quotation mark, c
    EXPECT_EQ(utf8Boundary(text, 2), 2u);
    EXPECT_EQ(utf8Boundary(text, 3), 2u);
    EXPECT_EQ(utf8Boundary(text, 4), 2u);
    EXPECT_EQ(utf8Boundary(text, 5), 5u);
    EXPECT_EQ(utf8Boundary(text, 9), 9u);
    EXPECT_EQ(utf8Boundary("\xE9\xE9\xE9", 2), 2u) << "stray bytes are characters of their own";
    EXPECT_EQ(utf8Length(text), 4u);
    EXPECT_EQ(utf8PrefixBytes(text, 3), 5u);
    EXPECT_EQ(utf8PrefixBytes(text, 9), text.size());
}

TEST(Utf8, WrittenDocumentsAreValidUtf8) {
    Json doc = Json::object();
    doc.set("latin", Json::string("caf\xE9"));
    doc.set("cut", Json::string("x\xC3"));
    doc.set("good", Json::string("\xC3\xA9\xF0\x9F\x98\x80"));
    doc.set("k\xFF", Json::string("key"));
    const std::string text = doc.dump(4);
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(text, "{\n    \"latin\": \"caf" + fffd + "\",\n    \"cut\": \"x" + fffd +
                        "\",\n    \"good\": \"\xC3\xA9\xF0\x9F\x98\x80\",\n    \"k" + fffd +
                        "\": \"key\"\n}");
}

TEST(Utf8, LoneSurrogatesAreWrittenAsEscapes) {
    // The reader keeps a lone surrogate in its three-byte form; it goes out as it came in.
    const Json doc = Json::parse("[\"a\\ud800b\", \"\\udfff\"]");
    const std::string text = doc.dump(4);
    EXPECT_TRUE(isValidUtf8(text));
    EXPECT_EQ(text, "[\n    \"a\\ud800b\",\n    \"\\udfff\"\n]");
    EXPECT_EQ(Json::parse(text).dump(4), text);
}

TEST(Utf8, SurrogatesReadBackAsTheyWereWritten) {
    // Each text is read, written, read and written again: the two writings are the same.
    struct Case { std::string json; std::string value; std::string written; };
    const Case cases[] = {
        // A high surrogate escaped before another escape that is no low surrogate stays alone.
        {R"(["\ud83d\u0000"])", std::string("\xed\xa0\xbd\0", 4), R"("\ud83d\u0000")"},
        {R"(["\ud83d\u0041"])", "\xed\xa0\xbd" "A", R"("\ud83dA")"},
        {R"(["\udbff\udbff"])", "\xed\xaf\xbf\xed\xaf\xbf", R"("\udbff\udbff")"},
        // Two lone halves that the reader kept side by side make one character when written.
        {"[\"\\ud83d\xed\xb8\x80\"]", "\xed\xa0\xbd\xed\xb8\x80", "\"\xf0\x9f\x98\x80\""},
    };
    for (const Case& c : cases) {
        const Json doc = Json::parse(c.json);
        EXPECT_EQ(doc[0].asString(), c.value) << c.json;
        const std::string text = doc[0].dump();
        EXPECT_EQ(text, c.written) << c.json;
        EXPECT_TRUE(isValidUtf8(text)) << c.json;
        EXPECT_EQ(Json::parse(text).dump(), text) << c.json;  // a string is a document too
    }
}
}  // namespace
}  // namespace ensdf
