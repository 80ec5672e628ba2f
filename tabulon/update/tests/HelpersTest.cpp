// Paths, renames, deletions and the texts of modification lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>

#include "update/Updater.h"
#include "update/tests/PathOracle.h"

namespace ensdf {
namespace {

JsonPath path(std::initializer_list<PathElem> steps) { return JsonPath(steps); }
PathElem key(const char* k) { return PathElem{false, k, 0}; }
PathElem index(std::size_t i) { return PathElem{true, {}, i}; }

TEST(Helpers, PathTextAndResolve) {
    EXPECT_EQ(pathStr({}), "$");
    EXPECT_EQ(pathStr(path({key("levelsTable"), key("levels"), index(4), key("energy")})),
              "$.levelsTable.levels[4].energy");
    Json doc = Json::parse(R"({"a": [1, {"b": "x"}], "s": "t"})");
    EXPECT_EQ(resolve(doc, path({key("a"), index(1), key("b")}))->str(), "x");
    EXPECT_EQ(resolve(doc, path({key("a"), index(2)})), nullptr);        // out of range
    EXPECT_EQ(resolve(doc, path({key("s"), key("b")})), nullptr);        // through a string
    EXPECT_EQ(resolve(doc, path({key("a"), key("b")})), nullptr);        // key step on an array
    EXPECT_EQ(resolve(doc, path({index(0)})), nullptr);                  // index step on an object
}

// The paths found by the one walk are those of the whole-tree map, for values asked for only;
// enough values are asked for to make the address table grow several times.
TEST(Helpers, ValuePathsAgreeWithTheWholeTreeMap) {
    std::string text = R"({"header": {"z": 12}, "levels": [)";
    for (int i = 0; i < 300; ++i)
        text += std::string(i ? "," : "") + R"({"energy": {"unit": "keV", "value": )" + std::to_string(i) +
                R"(}, "comments": ["c", "d"], "energy": "repeated key"})";
    text += R"(], "empty": {}, "list": [[1, [2]]]})";
    Json doc = Json::parse(text);
    std::unordered_map<const Json*, JsonPath> all;
    buildPaths(doc, {}, all);

    ValuePaths paths;
    std::size_t n = 0, asked = 0;
    std::vector<const Json*> notAsked;
    for (const auto& [value, where] : all) {
        if (n++ % 3 == 2) {
            notAsked.push_back(value);
            continue;
        }
        paths.want(value);
        paths.want(value);  // asking twice changes nothing
        ++asked;
    }
    paths.want(nullptr);
    ASSERT_GT(asked, 1000u);
    paths.collect(doc);
    for (const auto& [value, where] : all) {
        if (std::find(notAsked.begin(), notAsked.end(), value) != notAsked.end()) continue;
        JsonPath found;
        ASSERT_TRUE(paths.find(value, found)) << pathStr(where);
        EXPECT_EQ(found, where);
    }
    JsonPath none;
    for (const Json* value : notAsked) EXPECT_FALSE(paths.find(value, none)) << pathStr(all[value]);
    EXPECT_FALSE(paths.find(nullptr, none));
    const Json other = Json::object();
    EXPECT_FALSE(paths.find(&other, none));  // asked for nothing outside the document

    ValuePaths unasked;  // nothing asked: nothing found, no walk
    unasked.collect(doc);
    EXPECT_FALSE(unasked.find(&doc, none));
}

// A value asked for as holding no other lets the walk pass over its contents; when that guess
// is wrong the paths are still those of the whole tree, at the cost of a second walk.
TEST(Helpers, ValuePathsSurviveWrongGuessesOfValuesThatHoldNoOther) {
    Json doc = Json::parse(R"({"rows": [{"e": 1, "comments": ["a"]}, {"e": 2}], "tail": {"x": "y"}})");
    std::unordered_map<const Json*, JsonPath> all;
    buildPaths(doc, {}, all);
    const Json* rows = doc.get("rows");
    const Json* first = &rows->items()[0];
    const Json* second = &rows->items()[1];
    const Json* comment = &first->get("comments")->items()[0];
    const Json* tail = doc.get("tail")->get("x");
    struct Case {
        const char* name;
        bool firstHoldsOthers;
        bool walkedTwice;
    };
    for (const Case& c : {Case{"right guess", true, false}, Case{"wrong guess", false, true}}) {
        ValuePaths paths;
        paths.want(first, c.firstHoldsOthers);
        paths.want(second, false);
        paths.want(comment);
        paths.want(tail);
        paths.collect(doc);
        EXPECT_EQ(paths.walkedTwice(), c.walkedTwice) << c.name;
        for (const Json* value : {first, second, comment, tail}) {
            JsonPath found;
            ASSERT_TRUE(paths.find(value, found)) << c.name << " " << pathStr(all[value]);
            EXPECT_EQ(found, all[value]) << c.name;
        }
    }
    ValuePaths both;  // asked once as holding others and once not: it holds others
    both.want(first, false);
    both.want(first, true);
    both.want(comment);
    both.collect(doc);
    EXPECT_FALSE(both.walkedTwice());
}

TEST(Helpers, Shorten) {
    EXPECT_EQ(shorten(std::string(100, 'x')), std::string(100, 'x'));
    EXPECT_EQ(shorten(std::string(101, 'x')), std::string(100, 'x') + "...");
}

TEST(Helpers, RemapAppliesRenamesInOrder) {
    Json doc = Json::object();
    Updater u(doc, UpdateOptions{});
    u.recordRename(path({key("m"), key("E2"), key("comments"), index(0)}),
                   path({key("m"), key("M1+E2"), key("comments"), index(2)}));
    u.recordRename(path({key("m"), key("M1+E2")}), path({key("x")}));
    EXPECT_EQ(pathStr(u.remap(path({key("m"), key("E2"), key("comments"), index(0)}))), "$.x.comments[2]");
    EXPECT_EQ(pathStr(u.remap(path({key("m"), key("E2"), key("comments"), index(1)}))), "$.m.E2.comments[1]");
    // An index step never matches a key step.
    EXPECT_EQ(pathStr(u.remap(path({key("m"), index(0)}))), "$.m[0]");
}

TEST(Helpers, DeletionsNeverShiftEachOther) {
    Json doc = Json::parse(R"({"c": ["a", "b", "c"], "d": ["x"], "q": {"comments": ["y"], "v": 1}, "s": "z",
                               "o": {"k": 1}})");
    Updater u(doc, UpdateOptions{});
    for (JsonPath p : {path({key("c"), index(0)}), path({key("c"), index(1)}), path({key("d"), index(0)}),
                       path({key("s")}), path({key("o")}), path({key("c"), index(9)}), path({key("c"), index(1)})})
        u.scheduleDeletion(std::move(p));
    u.performDeletions();
    EXPECT_EQ(doc.dump(0), Json::parse(R"({"c": ["c"], "q": {"comments": ["y"], "v": 1}, "o": {"k": 1}})").dump(0));
    Updater again(doc, UpdateOptions{});
    again.scheduleDeletion(path({key("q")}));  // an object loses its comments, not itself
    again.performDeletions();
    EXPECT_EQ(doc.dump(0), Json::parse(R"({"c": ["c"], "q": {"v": 1}, "o": {"k": 1}})").dump(0));
}

TEST(Helpers, RowAndShapeTexts) {
    EXPECT_EQ(rowList(nullptr), "[]");
    const Json rows = Json::parse("[3, 1, 3]");
    EXPECT_EQ(rowList(&rows), "[1,3]");
    const Json text = Json::string("x");
    EXPECT_EQ(rowList(&text), "[]");
    EXPECT_EQ(rowSummary(Json::parse(R"({"columns": {"energy": [2, 0], "halfLife": []}})")), "energy[0,2];halfLife[];");
    EXPECT_EQ(rowSummary(Json::parse(R"({"columns": ["energy", "halfLife"], "rows": [4]})")),
              "energy;halfLife;rows[4]");
    EXPECT_EQ(shapeText({}), "(absent)");
    EXPECT_EQ(shapeText({{"C1", EnsdfItem{"1.2", "3", ""}}, {"C2", EnsdfItem{"0.5", "", ""}}}), "C1=1.2 3 $C2=0.5");
    EXPECT_EQ(shapeText({{"C1", EnsdfItem{"1.2", "", "2001AB12"}}}), "C1=1.2 (2001AB12)");
}

TEST(Helpers, CommentKeys) {
    EnsdfComment a;
    a.kind = 'C';
    a.recordType = 'L';
    a.fields = "E(a)";
    a.text = "  two   blanks ";
    EnsdfComment b = a;
    b.kind = 'c';
    b.text = "two blanks";
    EXPECT_EQ(commentKey(a), commentKey(b));
    EXPECT_EQ(commentKey(a), "cL|E(a)|two blanks");
    b.fields = "E(b)";
    EXPECT_NE(commentKey(a), commentKey(b));
    EXPECT_EQ(looseCommentKey(a), looseCommentKey(b));
    EXPECT_EQ(looseCommentKey(a), "L|E");
    b.kind = 't';
    EXPECT_EQ(looseCommentKey(b), "tL|E");
    b.lines = {"first", ""};
    EXPECT_EQ(tableLines(b).dump(0), Json::parse(R"(["first", " "])").dump(0));
}

}  // namespace
}  // namespace ensdf
