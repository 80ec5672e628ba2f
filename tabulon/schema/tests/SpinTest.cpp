/*
 * Table-driven tests for the schema's text parsers: spin-parity texts into lists of entries,
 * single spin values, single spin entries, bracket stripping, splitting multipolarities into keys,
 * naming mixing ratios, the parity of a multipolarity, and splitting key lists. Each test runs a
 * vector of cases through one function and tags each failure with its input text, through
 * SCOPED_TRACE or a streamed message. Spins are stored doubled, so "3/2" becomes 3 and "2" becomes
 * 4. The Beta dialect always writes both tentative flags, while V1 writes a flag only when it is
 * true.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/Schema.h"
#include "testsupport/Json.h"

namespace ensdf {
namespace {

using testing::sameJson;

// Each case gives a text, a dialect, whether parsing succeeds, and the expected entries. A list
// such as "(1,2)+" spreads the shared brackets and parity onto every entry. A failure keeps the
// entries already built, so "1/2,5/3" leaves [{"twoTimesSpin": 1}].
TEST(ParseSpinParity, Texts) {
    struct Case {
        const char* text;
        Dialect dialect;
        bool ok;
        const char* entries;
    };
    constexpr auto V1 = Dialect::V1;
    constexpr auto B = Dialect::Beta;
    const std::vector<Case> cases = {
        {"3/2+", V1, true, R"([{"twoTimesSpin": 3, "parity": "+"}])"},
        {"3/2+", B, true,
         R"([{"twoTimesSpin": 3, "isTentativeSpin": false, "parity": "+", "isTentativeParity": false}])"},
        {"5/2(+)", V1, true, R"([{"twoTimesSpin": 5, "parity": "+", "isTentativeParity": true}])"},
        {"5/2(-)", B, true,
         R"([{"twoTimesSpin": 5, "isTentativeSpin": false, "parity": "-", "isTentativeParity": true}])"},
        {"(2)+", V1, true, R"([{"twoTimesSpin": 4, "isTentativeSpin": true, "parity": "+"}])"},
        {"(2)+", B, true,
         R"([{"twoTimesSpin": 4, "isTentativeSpin": true, "parity": "+", "isTentativeParity": false}])"},
        {"(3/2)-", V1, true, R"([{"twoTimesSpin": 3, "isTentativeSpin": true, "parity": "-"}])"},
        {"(1,2)+", V1, true,
         R"([{"twoTimesSpin": 2, "isTentativeSpin": true, "parity": "+"},
             {"twoTimesSpin": 4, "isTentativeSpin": true, "parity": "+"}])"},
        {"(1-,2+)", V1, true,
         R"([{"twoTimesSpin": 2, "isTentativeSpin": true, "parity": "-", "isTentativeParity": true},
             {"twoTimesSpin": 4, "isTentativeSpin": true, "parity": "+", "isTentativeParity": true}])"},
        {"(3/2,5/2)", V1, true,
         R"([{"twoTimesSpin": 3, "isTentativeSpin": true}, {"twoTimesSpin": 5, "isTentativeSpin": true}])"},
        {"1/2,3/2", V1, true, R"([{"twoTimesSpin": 1}, {"twoTimesSpin": 3}])"},
        {"1/2+,(3/2)", V1, true, R"([{"twoTimesSpin": 1, "parity": "+"}, {"twoTimesSpin": 3, "isTentativeSpin": true}])"},
        {"+", V1, true, R"([{"parity": "+"}])"},
        {"-", B, true, R"([{"parity": "-", "isTentativeParity": false}])"},
        {"(+)", V1, true, R"([{"parity": "+", "isTentativeParity": true}])"},
        {"0+", V1, true, R"([{"twoTimesSpin": 0, "parity": "+"}])"},
        {"  11/2- ", V1, true, R"([{"twoTimesSpin": 11, "parity": "-"}])"},
        {"", V1, true, "[]"},
        // Failures keep the entries of the parts before the failing one.
        {"3/2 TO 7/2", V1, false, "[]"},
        {"5/3", V1, false, "[]"},
        {"GE 2", V1, false, "[]"},
        {"(3/2", V1, false, "[]"},
        {"(3/2)+-", V1, false, "[]"},
        {"3/2++", V1, false, "[]"},
        {"1/2,5/3", V1, false, R"([{"twoTimesSpin": 1}])"},
        {"1/2,,3/2", V1, false, R"([{"twoTimesSpin": 1}])"},
        {"1/2,(3/2,X)", V1, false, R"([{"twoTimesSpin": 1}])"},
        {"(1,)", V1, false, "[]"},
        {"-1", V1, false, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.dialect == V1 ? " V1" : " Beta"));
        // The output starts as ["stale"], so every case also checks that the parser replaces what
        // it is given rather than appending to it; "" succeeds with [].
        Json out = Json::parse(R"(["stale"])");
        EXPECT_EQ(parseSpinParity(c.text, out, c.dialect), c.ok);
        EXPECT_TRUE(sameJson(out, c.entries));
    }
}

TEST(ParseSpinValue, Texts) {
    struct Case {
        const char* text;
        bool ok;
        int twoJ;
    };
    // Only a bare integer or n/2 is accepted, with no sign and no blanks. "5/3" fails because the
    // denominator must be 2, "1/22" fails for the same reason, and a number too large for an int
    // fails.
    const std::vector<Case> cases = {
        {"5/2", true, 5}, {"2", true, 4},   {"0", true, 0},    {"13/2", true, 13}, {"", false, 0},
        {"+2", false, 0}, {"5/3", false, 0}, {"1 /2", false, 0}, {"/2", false, 0},  {"5/2/2", false, 0},
        {"1/22", false, 0}, {"2 ", false, 0}, {"A", false, 0},  {"1-3", false, 0},
        {"99999999999999999999", false, 0}, {"99999999999999999999/2", false, 0},
    };
    for (const Case& c : cases) {
        // The value -7 is never a valid result, so a success that leaves twoJ unset cannot match
        // an expected value.
        int twoJ = -7;
        EXPECT_EQ(parseSpinValue(c.text, twoJ), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(twoJ, c.twoJ) << c.text;
        }
    }
}

TEST(SpinEntry, MembersByDialect) {
    // The arguments are twoJ, tentative spin, parity, tentative parity and dialect. A twoJ of -1
    // and an empty parity mean neither is known, so the entry is {} even in Beta with both flags
    // set.
    EXPECT_TRUE(sameJson(spinEntry(-1, false, "", false, Dialect::V1), "{}"));
    EXPECT_TRUE(sameJson(spinEntry(-1, true, "", true, Dialect::Beta), "{}"));
    EXPECT_TRUE(sameJson(spinEntry(3, true, "-", true, Dialect::V1),
                         R"({"twoTimesSpin": 3, "isTentativeSpin": true, "parity": "-", "isTentativeParity": true})"));
    EXPECT_TRUE(sameJson(spinEntry(3, false, "", false, Dialect::Beta), R"({"twoTimesSpin": 3, "isTentativeSpin": false})"));
    EXPECT_TRUE(sameJson(spinEntry(-1, false, "+", false, Dialect::Beta), R"({"parity": "+", "isTentativeParity": false})"));
}

TEST(StripBrackets, Texts) {
    // Only one matching pair that encloses the whole text is removed; "[M1)" and a lone "(" stay
    // unchanged.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[M1]", "M1"}, {"(E2)", "E2"}, {"()", ""}, {"[M1)", "[M1)"}, {"(", "("}, {"M1", "M1"}, {"", ""},
        {"(E2+M1)", "E2+M1"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(stripBrackets(in), out) << in;
}

TEST(MultipolarityKeys, Texts) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    };
    // The text is split at top-level commas, and an enclosing bracket is copied onto each part, so
    // "[M1,E2]" gives "[M1]" and "[E2]". Blank and empty parts are dropped. A nested group such as
    // "(M2,E3)" stays whole.
    const std::vector<Case> cases = {
        {"[M1,E2]", {"[M1]", "[E2]"}},
        {"[E2]", {"[E2]"}},
        {"", {}},
        {"   ", {}},
        {"(M1,E2)", {"(M1)", "(E2)"}},
        {"( M1 , E2 )", {"(M1)", "(E2)"}},
        {"(M1+E2)", {"(M1+E2)"}},
        {"M1+E2", {"M1+E2"}},
        {"E1,M2", {"E1", "M2"}},
        {" E2 ", {"E2"}},
        {"E1,(M2,E3)", {"E1", "(M2,E3)"}},
        {"[M1,]", {"[M1]"}},
        {"E1,,M2", {"E1", "M2"}},
        {"(", {"("}},
        {"D", {"D"}},
    };
    for (const Case& c : cases) EXPECT_EQ(multipolarityKeys(c.text), c.keys) << c.text;
}

TEST(MixingName, Keys) {
    // "A+B" names the ratio "B/A", so "M1+E2" gives "E2/M1". Brackets around the text or around
    // the admixture are ignored, and a single multipolarity gives "".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"M1", ""},           {"E2+M1", "M1/E2"}, {"M1+E2", "E2/M1"}, {"(E1+M2)", "M2/E1"},
        {"[M1+E2]", "E2/M1"}, {"D+Q", "Q/D"},     {"", ""},
        // an admixture in parentheses names the same ratio as without them
        {"E2(+M3)", "M3/E2"}, {"M1(+E2)", "E2/M1"}, {"(E1(+M2))", "M2/E1"}, {"D(+Q)", "Q/D"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(mixingName(in), out) << in;
}

TEST(MultipolarityParity, Texts) {
    // E with an even order or M with an odd order gives "+"; E odd or M even gives "-". "E10"
    // gives "+". Lowercase, "D", "Q" and trailing letters give "".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"E2", "+"},  {"M1", "+"},  {"E1", "-"},  {"M2", "-"},  {"(E2+M1)", "+"}, {"[M3]", "+"},
        {"E10", "+"}, {"M10", "-"}, {"M1+E2", "+"}, {"E1+M2", "-"}, {"D", ""},    {"E", ""},
        {"E2A", ""},  {"Q", ""},    {"", ""},     {"e2", ""},
        {"E2(+M3)", "+"}, {"E1(+M2)", "-"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(multipolarityParity(in), out) << in;
}

TEST(KeyArray, Texts) {
    // The text is split at every comma without regard to brackets, parts are trimmed, and empty
    // parts are dropped.
    EXPECT_TRUE(sameJson(keyArray("2001AB12, 2002CD34"), R"(["2001AB12", "2002CD34"])"));
    EXPECT_TRUE(sameJson(keyArray("A,,B"), R"(["A", "B"])"));
    EXPECT_TRUE(sameJson(keyArray(""), "[]"));
    EXPECT_TRUE(sameJson(keyArray(" , "), "[]"));
    EXPECT_TRUE(sameJson(keyArray("(A,B)"), R"j(["(A", "B)"])j"));
}

}  // namespace
}  // namespace ensdf
