/*
 * Tests the grammar of one item from a continuation card, split into a name and an EnsdfItem. The
 * item holds a value, a second field for the uncertainty or the relation symbol, and an NSR key
 * list. The file also tests the key-list and EXP.SHAPE flag checks. Finally it tests how
 * EnsdfRecord stores named items in order and looks them up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ensdf/Continuation.h"

namespace ensdf {
namespace {

// A case gives the name expected even when parsing fails, since the parser writes its outputs
// either way.
struct ItemCase {
    std::string piece;
    bool ok;
    std::string name;
    EnsdfItem item;
};

// With "=", the first word after it is the value and the rest goes in the second field. With a
// relation symbol such as GT, AP or "<=", the symbol goes in the second field and all that follows
// becomes the value. The first symbol ends the name, so "X=1 AP 2" is named "X=1".
TEST(ContinuationItem, Grammar) {
    const std::vector<ItemCase> cases = {
        {"BE=1.23 4", true, "BE", {"1.23", "4", ""}},
        {"T>2.5 NS", true, "T", {"2.5 NS", "GT", ""}},
        {"MR AP 0.5", true, "MR", {"0.5", "AP", ""}},
        {"XREF=AB", true, "XREF", {"AB", "", ""}},
        {"E(N)=100", true, "E(N)", {"100", "", ""}},
        {"BE2W=12 3 (1999AB12,2001cd34)", true, "BE2W", {"12", "3", "1999AB12,2001cd34"}},
        {"BE2W=12 3 ( 1999AB12 , 2001CDEF )", true, "BE2W", {"12", "3", "1999AB12 , 2001CDEF"}},
        {"  \tBE=1.23 4\r\n", true, "BE", {"1.23", "4", ""}},
        {"X=", true, "X", {"", "", ""}},
        {"T GT 5 S", true, "T", {"5 S", "GT", ""}},
        {"T>5 S", true, "T", {"5 S", "GT", ""}},
        {"T<5 S", true, "T", {"5 S", "LT", ""}},
        {"T<=5", true, "T", {"5", "LE", ""}},
        {"T>= 5", true, "T", {"5", "GE", ""}},
        {"T=2.5 NS", true, "T", {"2.5", "NS", ""}},
        {"T=2.5 NS 3", true, "T", {"2.5", "NS 3", ""}},
        {"T = 2.5   NS", true, "T", {"2.5", "NS", ""}},
        {"BE=0.21 +5-3", true, "BE", {"0.21", "+5-3", ""}},
        {"X=1 AP 2", true, "X=1", {"2", "AP", ""}},
        {"E LT 5 GE 3", true, "E", {"5 GE 3", "LT", ""}},
        {"E GE 3 LT 5", true, "E", {"3 LT 5", "GE", ""}},  // the first symbol ends the name
        {"MR GT -1.8 LT 0.0", true, "MR", {"-1.8 LT 0.0", "GT", ""}},
        {"B CA 7 SY 2", true, "B", {"7 SY 2", "CA", ""}},
        {"E SY 3", true, "E", {"3", "SY", ""}},
        {"E LE 3", true, "E", {"3", "LE", ""}},
        // the key list is removed first, so the symbol has no blank after it any more
        {"MR=+0.5 AP (1999AB12)", true, "MR", {"+0.5", "AP", "1999AB12"}},
        {"Q=5 (1999AB1)", true, "Q", {"5", "(1999AB1)", ""}},
        {"J=(3/2)", true, "J", {"(3/2)", "", ""}},
        {"J=1 (2+)", true, "J", {"1", "(2+)", ""}},
        // not items
        {"=5", false, "=5", {}},
        {"ABC", false, "ABC", {}},
        {"", false, "", {}},
        {"  \t ", false, "", {}},
        {"ABC (1999AB12)", false, "ABC", {"", "", "1999AB12"}},
    };
    for (const auto& c : cases) {
        // Name and item start with stale values, so the cases show that both are always
        // overwritten. A failed piece leaves its trimmed text as the name, and only a
        // parenthesised key list is kept in the item.
        std::string name = "stale";
        EnsdfItem item{"v", "u", "k"};
        EXPECT_EQ(parseContinuationItem(c.piece, name, item), c.ok) << c.piece;
        EXPECT_EQ(name, c.name) << c.piece;
        EXPECT_EQ(item, c.item) << c.piece;
    }
}

// A key is four digits, two letters, then two digits or two letters, in either letter case. Keys
// are separated by commas, blanks around them are allowed, and an empty key anywhere makes the
// list invalid.
TEST(ContinuationItem, NsrKeyLists) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1999AB12", true},   {"1999ab12", true},          {"1999ABCD", true},   {"1999AB12,2000CD34", true},
        {" 1999AB12 ,2000CD34 ", true}, {"", false},        {"1999AB1", false},   {"1999AB1C", false},
        {"199XAB12", false},  {"1999A112", false},          {"1999AB12,", false}, {",1999AB12", false},
        {"1999AB123", false}, {"1999AB12,1999AB1", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(isNsrKeyList(text), expected) << text;
}

// isShapeFlag compares the whole text without regard to case.
TEST(ContinuationItem, ShapeFlag) {
    EXPECT_TRUE(isShapeFlag("EXP.SHAPE"));
    EXPECT_TRUE(isShapeFlag("exp.Shape"));
    EXPECT_FALSE(isShapeFlag("EXP.SHAPE "));
    EXPECT_FALSE(isShapeFlag("EXPxSHAPE"));
    EXPECT_FALSE(isShapeFlag(""));

    // shapeFlagAt gives the flag's length, 9, only when the text starts with the flag and it is
    // followed by the end, "$" or a blank. Otherwise it gives 0, including when a tab follows.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"exp.shape$C=1", 9}, {"EXP.SHAPE", 9}, {"Exp.shape C=1", 9}, {"EXP.SHAPEC=1", 0},
        {"EXP.SHAP", 0},      {" EXP.SHAPE", 0}, {"", 0},             {"EXP.SHAPE\tC", 0},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(shapeFlagAt(text), expected) << text;
}

// setItem replaces an existing name in place, so "E" keeps position 0. A new name is appended at
// the end.
TEST(RecordItems, LookupAndReplacementKeepPositions) {
    EnsdfRecord r;
    r.setItem("E", {"100", "1", ""});
    r.setItem("J", {"2+", "", ""});
    r.setItem("XREF", {"A", "", ""});
    r.setItem("E", {"101", "", "1999AB12"});
    ASSERT_EQ(r.items.size(), 3u);
    EXPECT_EQ(r.items[0].first, "E");
    EXPECT_EQ(r.items[0].second, (EnsdfItem{"101", "", "1999AB12"}));
    EXPECT_EQ(r.items[2].first, "XREF");
    r.setItem("BE", {"1", "", ""});
    EXPECT_EQ(r.items.back().first, "BE");

    // item compares names byte for byte and returns a null pointer for a name not present.
    EXPECT_EQ(r.item("e"), nullptr);  // names compare byte for byte
    EXPECT_EQ(r.item("X"), nullptr);
    ASSERT_NE(r.item("J"), nullptr);
    // The non-const item returns a pointer through which the stored value can be changed, and the
    // const overload sees the change.
    r.item("J")->value = "3-";
    const EnsdfRecord& cr = r;
    EXPECT_EQ(cr.item("J")->value, "3-");

    // the first of two equal names wins when items were filled directly
    r.items.emplace_back("J", EnsdfItem{"9", "", ""});
    // Lookup stops at the first matching name, so a later duplicate added straight into items is
    // never returned.
    EXPECT_EQ(cr.item("J")->value, "3-");
}

}  // namespace
}  // namespace ensdf
