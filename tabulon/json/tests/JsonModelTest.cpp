// The tree operations: reading with used marks, building, changing, unused paths.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "json/Json.h"

using ensdf::Json;

namespace {

// A default value is null and unmarked.
TEST(JsonModel, KindsAndDefaultValue) {
    Json j;
    EXPECT_TRUE(j.isNull());
    EXPECT_FALSE(j.used());
    // Pins the numeric value of Kind::Object, so reordering the enumerators breaks this test.
    EXPECT_EQ(static_cast<int>(Json::Kind::Object), 5);
    EXPECT_TRUE(Json::object().isObject());
    EXPECT_TRUE(Json::array().isArray());
    EXPECT_TRUE(Json::string("x").isString());
    EXPECT_TRUE(Json::number(1).isNumber());
    EXPECT_TRUE(Json::boolean(true).isBool());
    EXPECT_EQ(j.size(), 0u);
}

TEST(JsonModel, AsNumberReadsLeadingNumberOfStrings) {
    // Strings are read up to the end of their leading number: "1.5e3x" gives 1500. Booleans and
    // null give the fallback.
    EXPECT_EQ(Json::parse("\"12 keV\"").asNumber(-1), 12.0);
    EXPECT_EQ(Json::parse("\"1.5e3x\"").asNumber(-1), 1500.0);
    EXPECT_EQ(Json::parse("\"abc\"").asNumber(-1), -1.0);
    EXPECT_EQ(Json::parse("\"\"").asNumber(-1), -1.0);
    EXPECT_EQ(Json::parse("2.5").asNumber(-1), 2.5);
    EXPECT_EQ(Json::parse("true").asNumber(-1), -1.0);
    EXPECT_EQ(Json::parse("null").asNumber(7), 7.0);
}

// Rounding is half away from zero: -2.5 gives -3 and 2.49 gives 2. Out-of-range values clamp to
// the nearer int limit.
TEST(JsonModel, AsIntRoundsHalfAwayFromZeroAndClamps) {
    struct Case {
        double x;
        int expected;
    };
    const Case cases[] = {
        {-2.5, -3}, {2.49, 2}, {2.5, 3}, {-2.49, -2}, {0.0, 0},
        {2147483647.0, INT_MAX}, {-2147483648.0, INT_MIN},
        // Outside the range: clamped to the nearest end, not undefined.
        {1e300, INT_MAX}, {-1e300, INT_MIN}, {2147483647.6, INT_MAX}, {-2147483648.6, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(Json::number(c.x).asInt(99), c.expected) << c.x;
    // NaN and strings give the fallback, unlike asNumber, which reads numbers inside strings.
    EXPECT_EQ(Json::number(std::nan("")).asInt(99), 99);
    EXPECT_EQ(Json::parse("\"12\"").asInt(99), 99);
    // The parsed 1e400 clamps to INT_MAX, just as infinity does.
    EXPECT_EQ(Json::parse("1e400").asInt(99), INT_MAX);
}

// str returns the text of any scalar, numbers as written ("1.50"), and returns the default for
// null and containers. asString gives "" for booleans and null.
TEST(JsonModel, TextReadings) {
    Json doc = Json::parse(R"([true, 1.50, "s", null, [], {}])");
    EXPECT_EQ(doc[0].str("d"), "true");
    EXPECT_EQ(doc[1].str("d"), "1.50");
    EXPECT_EQ(doc[1].asString(), "1.50");
    EXPECT_EQ(doc[2].str("d"), "s");
    EXPECT_EQ(doc[3].str("d"), "d");
    EXPECT_EQ(doc[4].str("d"), "d");
    EXPECT_EQ(doc[5].str("d"), "d");
    EXPECT_EQ(doc[0].asString(), "");
    EXPECT_EQ(doc[3].asString(), "");
    EXPECT_TRUE(doc[0].asBool(false));
    EXPECT_TRUE(doc[2].asBool(true));
    // Indexing past the end, or into a value that is not an array, throws.
    EXPECT_THROW(doc[6], std::out_of_range);
    EXPECT_THROW(doc[0][0], std::out_of_range);
}

// With a repeated key, get returns the first one. get marks nothing, while find marks both the
// container and the value found.
TEST(JsonModel, FindMarksValueAndMemberGetMarksNothing) {
    Json doc = Json::parse(R"({"a": 1, "b": {"c": 2}, "a": 3})");
    EXPECT_EQ(doc.get("a")->asNumber(), 1.0);  // the first of a repeated key
    Json fresh = Json::parse(R"({"a": 1, "b": 2})");
    ASSERT_NE(fresh.get("b"), nullptr);
    EXPECT_FALSE(fresh.used());
    EXPECT_FALSE(fresh.get("b")->used());
    const Json& constFresh = fresh;
    // find marks even through a const reference, so marks can change on const values.
    const Json* b = constFresh.find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(fresh.used());
    EXPECT_TRUE(b->used());
    EXPECT_FALSE(fresh.get("a")->used());
    EXPECT_EQ(constFresh.find("zz"), nullptr);
    EXPECT_EQ(constFresh.size(), 2u);
}

// find on a value that is not an object returns null but still marks the value.
TEST(JsonModel, FindOnOtherKindsGivesNothingButMarks) {
    for (const char* text : {"[1]", "3", "null", "\"s\""}) {
        const Json j = Json::parse(text);
        EXPECT_EQ(j.find("a"), nullptr) << text;
        EXPECT_TRUE(j.used()) << text;
    }
}

// Const members() and items() mark the direct children only, not what those children contain.
TEST(JsonModel, SequencesMarkTheirElementsOnly) {
    const Json doc = Json::parse(R"({"a": {"x": 1}, "b": [[1], 2]})");
    doc.members();
    EXPECT_TRUE(doc.get("a")->used());
    EXPECT_FALSE(doc.get("a")->get("x")->used());
    const Json& b = *doc.get("b");
    b.items();
    EXPECT_TRUE(b.items()[0].used());
    EXPECT_FALSE(b.items()[0].items().empty());
    // A sequence of the wrong kind reads as empty.
    EXPECT_EQ(Json::parse("1").items().size(), 0u);
    EXPECT_EQ(Json::parse("[1]").members().size(), 0u);
    EXPECT_EQ(Json::parse("{\"a\": 1}").items().size(), 0u);
}

// An unmarked root reports only "$". Paths below the root start with "." or "[i]".
TEST(JsonModel, UnusedPaths) {
    Json doc = Json::parse(R"({"header": {"title": "t"}, "levels": [{"e": 1}, {"e": 2}], "n": 3})");
    EXPECT_EQ(doc.unusedPaths(), std::vector<std::string>{"$"});
    // members() marks the member values but not their contents.
    const Json& root = doc;
    root.members();
    // header was marked by members() but its title was not. The levels elements are listed because
    // nothing has read the array yet.
    EXPECT_EQ(doc.unusedPaths(), (std::vector<std::string>{".header.title", ".levels[0]", ".levels[1]"}));
    root.get("levels")->items();
    (*root.get("levels"))[1].find("e");
    // items() marked both levels elements, and find marked e in [1], so only the e in [0] is left.
    EXPECT_EQ(doc.unusedPaths(), (std::vector<std::string>{".header.title", ".levels[0].e"}));
    std::vector<std::string> out = {"kept"};
    // collectUnused appends after the entries already in the vector and uses the given prefix in
    // place of the empty one.
    root.get("levels")->collectUnused("$.levels", out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "$.levels[0].e"}));
    doc.markSubtreeUsed();
    EXPECT_TRUE(doc.unusedPaths().empty());
}

// Values built in code count as used, and copies keep those marks.
TEST(JsonModel, BuiltDocumentHasNoUnusedPaths) {
    Json doc = Json::object();
    doc.set("a", Json::array()).items().push_back(Json::number(1));
    doc.set("b", Json::string("x"));
    Json& c = doc.set("c", Json());
    c.makeObject().set("d", Json::boolean(false));
    EXPECT_TRUE(doc.unusedPaths().empty());
    Json copy = doc;
    EXPECT_TRUE(copy.unusedPaths().empty());
    EXPECT_EQ(copy.dump(), doc.dump());
}

TEST(JsonModel, SetAndErase) {
    Json doc = Json::parse(R"({"a": 1, "b": 2, "c": 3})");
    // Setting an existing key replaces its value where it stands, without moving it.
    Json& b = doc.set("b", Json::string("x"));
    EXPECT_EQ(b.asString(), "x");
    EXPECT_EQ(doc.dump(0), "{\n\"a\": 1,\n\"b\": \"x\",\n\"c\": 3\n}");
    EXPECT_TRUE(doc.erase("a"));
    EXPECT_FALSE(doc.erase("a"));
    doc.set("a", Json::number(4));
    // A key set again after being erased goes to the end.
    EXPECT_EQ(doc.dump(0), "{\n\"b\": \"x\",\n\"c\": 3,\n\"a\": 4\n}");

    Json s = Json::string("text");
    // set on a string turns it into an object, which drops the text.
    s.set("k", Json::number(1));
    EXPECT_TRUE(s.isObject());
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s.asString(), "");
    Json n = Json::number(1);
    EXPECT_FALSE(n.erase("k"));
}

// Writable access to a sequence of the wrong kind gives an empty sequence and leaves the kind and
// contents as they were.
TEST(JsonModel, WritableSequenceOfAnotherKindIsEmptyAndLeavesTheValueAlone) {
    Json arr = Json::parse("[1, 2]");
    EXPECT_TRUE(arr.members().empty());
    EXPECT_EQ(arr.size(), 2u);
    EXPECT_EQ(arr.dump(0), "[\n1,\n2\n]");
    Json obj = Json::parse(R"({"a": 1})");
    EXPECT_TRUE(obj.items().empty());
    EXPECT_EQ(obj.dump(0), "{\n\"a\": 1\n}");
    Json copy = obj;
    EXPECT_EQ(copy.dump(0), obj.dump(0));
    Json n = Json::number(2);
    EXPECT_TRUE(n.items().empty());
    EXPECT_TRUE(n.members().empty());
    EXPECT_EQ(n.dump(), "2");
}

TEST(JsonModel, SetKeepsMarkOfTheNewValue) {
    Json doc = Json::parse(R"({"a": 1})");
    doc.members();
    // The parsed "2" arrives unmarked and set keeps that, while the built number 3 below is
    // marked.
    doc.set("a", Json::parse("2"));
    EXPECT_FALSE(doc.get("a")->used());
    // Appending reads nothing: the other members keep their marks.
    doc.set("b", Json::number(3));
    EXPECT_FALSE(doc.get("a")->used());
    EXPECT_TRUE(doc.get("b")->used());
}

TEST(JsonModel, MakeOperationsReplaceContentAndMark) {
    Json j = Json::parse(R"({"a": [1, 2]})");
    // makeArray drops the old content and marks the value.
    j.makeArray();
    EXPECT_TRUE(j.isArray());
    EXPECT_EQ(j.size(), 0u);
    EXPECT_TRUE(j.used());
    j.items().push_back(Json::number(0.5));
    // The default indent is four spaces.
    EXPECT_EQ(j.dump(), "[\n    0.5\n]");
    j.makeNumber(1.5);
    EXPECT_EQ(j.asString(), "1.5");
    j = Json::string("s");
    EXPECT_EQ(j.dump(), "\"s\"");
    j.makeBool(true);
    EXPECT_EQ(j.dump(), "true");
}

TEST(JsonModel, CopyIsDeepAndKeepsMarks) {
    Json a = Json::parse(R"({"x": [1, {"y": 2}]})");
    a.find("x");
    Json b = a;
    b.get("x")->items().push_back(Json::number(3));
    EXPECT_EQ(a.get("x")->size(), 2u);
    EXPECT_EQ(b.get("x")->size(), 3u);
    EXPECT_TRUE(b.used());
    EXPECT_TRUE(b.get("x")->used());
    // Assigning a part of a value to the value itself.
    Json c = a;
    // The moved-from part lies inside c, so the assignment must take it before c's old content
    // goes.
    c = std::move((*c.get("x"))[1]);
    EXPECT_EQ(c.dump(0), "{\n\"y\": 2\n}");
    Json d = a;
    d = (*d.get("x"))[0];
    EXPECT_EQ(d.dump(), "1");
}

}  // namespace

// Building an array element by element must stay linear, so writable access marks
// only the container; reading through a const reference still marks the elements.
TEST(JsonModel, WritableSequencesMarkOnlyTheContainer) {
    Json doc = Json::parse(R"([1, {"a": 2}])");
    doc.items().push_back(Json::number(3));
    // The pushed element was built in code and is marked, so only the two parsed elements are
    // reported.
    EXPECT_EQ(doc.unusedPaths(), (std::vector<std::string>{"[0]", "[1]"}));
    Json obj = Json::parse(R"({"a": 1})");
    obj.members();
    EXPECT_EQ(obj.unusedPaths(), (std::vector<std::string>{".a"}));
}
