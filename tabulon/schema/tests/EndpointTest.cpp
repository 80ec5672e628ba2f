/*
 * Checks beta end-point energies. computeEndpoint adds a Q value and a parent level, subtracts a
 * final level and combines their upper and lower uncertainties in quadrature. It then rounds under
 * the NNDC or ENSDF convention and renders a JSON value, an evaluator text and a JSON uncertainty
 * shaped by the dialect. The two rounding steps are also tested on their own, with halves, carries
 * and non-finite input: roundUnc for the uncertainty and fixed for the printed value.
 * calculatedEndpoints is checked on whole documents, giving one flag per beta.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "schema/Schema.h"
#include "testsupport/Json.h"

namespace ensdf {
namespace {

using testing::sameJson;

// One table row. The Q value, parent level and final level are each {value, plus, minus}. When
// positron is true, a constant is subtracted and its own uncertainty joins the sum. When ensdf is
// true, ENSDF rounding is used instead of NNDC. The last three fields are the expected outputs.
struct EndpointCase {
    const char* name;
    ValUnc q;
    ValUnc parent;
    ValUnc level;
    bool positron;
    bool ensdf;
    Dialect dialect;
    const char* value;  // JSON text of the value
    const char* evaluatorInput;
    const char* uncertainty;
};

// First row traced: 1000 + 0 - 100 = 900 and sqrt(3² + 4²) = 5. That is one digit at zero
// decimals, so the text is "900 5".
TEST(ComputeEndpoint, Conventions) {
    constexpr auto V1 = Dialect::V1;
    constexpr auto B = Dialect::Beta;
    // ENSDF rows keep two uncertainty digits while the leading two are at most 25, so 0.0234
    // becomes 23 at three decimals; NNDC keeps one, so 23 becomes 2 at tens, printed 20. When
    // one-digit rounding carries, as 0.096 does, NNDC writes 1 at one decimal and ENSDF writes 10
    // at two. Asymmetric ENSDF sides share the larger decimals: sqrt(10) gives 3 at 0 and sqrt(5)
    // gives 22 at 1, so both print at 1 as +32-22.
    const std::vector<EndpointCase> cases = {
        {"symmetric nndc", {1000, 3, 3}, {0, 0, 0}, {100, 4, 4}, false, false, V1, "900", "900 5",
         R"({"type": "symmetric", "value": 5})"},
        {"symmetric ensdf, first digits above 25", {1000, 3, 3}, {0, 0, 0}, {100, 4, 4}, false, true, V1, "900",
         "900 5", R"({"type": "symmetric", "value": 5})"},
        {"0.0234 nndc", {1000.1234, 0.0234, 0.0234}, {0, 0, 0}, {100, 0, 0}, false, false, V1, "900.12",
         "900.12 2", R"({"type": "symmetric", "value": 0.02})"},
        {"0.0234 ensdf", {1000.1234, 0.0234, 0.0234}, {0, 0, 0}, {100, 0, 0}, false, true, V1, "900.123",
         "900.123 23", R"({"type": "symmetric", "value": 0.023})"},
        {"0.096 nndc: rounding reaches 10", {1000.1234, 0.096, 0.096}, {0, 0, 0}, {100, 0, 0}, false, false, V1,
         "900.1", "900.1 1", R"({"type": "symmetric", "value": 0.1})"},
        {"0.096 ensdf: two digits 10", {1000.1234, 0.096, 0.096}, {0, 0, 0}, {100, 0, 0}, false, true, V1,
         "900.12", "900.12 10", R"({"type": "symmetric", "value": 0.1})"},
        {"23 keV nndc: tens", {1234.4, 23, 23}, {0, 0, 0}, {0, 0, 0}, false, false, V1, "1230", "1230 20",
         R"({"type": "symmetric", "value": 20})"},
        {"23 keV ensdf: two digits", {1234.4, 23, 23}, {0, 0, 0}, {0, 0, 0}, false, true, V1, "1234", "1234 23",
         R"({"type": "symmetric", "value": 23})"},
        {"parent level adds", {1000, 0.3, 0.3}, {50.5, 0.4, 0.4}, {100, 0, 0}, false, false, B, "950.5", "950.5 5",
         R"({"type": "symmetric", "value": 0.5})"},
        {"no uncertainty V1", {1000, 0, 0}, {0, 0, 0}, {682.683, 0, 0}, false, false, V1, "317.317", "317.317",
         R"({"type": "none"})"},
        {"no uncertainty beta", {1000, 0, 0}, {0, 0, 0}, {682.683, 0, 0}, false, true, B, "317.317", "317.317",
         R"({"type": "symmetric", "value": 0})"},
        {"asymmetric nndc", {1000, 3, 2}, {0, 0, 0}, {100, 1, 1}, false, false, V1, "900", "900 +3-2",
         R"({"type": "asymmetric", "upperLimit": 3, "lowerLimit": 2})"},
        {"asymmetric ensdf: common decimals", {1000, 3, 2}, {0, 0, 0}, {100, 1, 1}, false, true, V1, "900",
         "900.0 +32-22", R"({"type": "asymmetric", "upperLimit": 3.2, "lowerLimit": 2.2})"},
        {"asymmetric from the level side", {1000, 0, 0}, {0, 0, 0}, {100, 0.2, 0.5}, false, false, V1, "900",
         "900.0 +5-2", R"({"type": "asymmetric", "upperLimit": 0.5, "lowerLimit": 0.2})"},
        {"asymmetric rounded to tens", {1234.4, 23, 40}, {0, 0, 0}, {0, 0, 0}, false, false, V1, "1230",
         "1230 +20-40", R"({"type": "asymmetric", "upperLimit": 20, "lowerLimit": 40})"},
        {"asymmetric with one side zero", {1000.26, 0.3, 0}, {0, 0, 0}, {0, 0, 0}, false, false, V1, "1000.3",
         "1000.3 +3-0", R"({"type": "asymmetric", "upperLimit": 0.3, "lowerLimit": 0})"},
        {"nearly equal sides are symmetric", {1000, 3, 3.000000000001}, {0, 0, 0}, {0, 0, 0}, false, false, V1,
         "1000", "1000 3", R"({"type": "symmetric", "value": 3})"},
    };
    for (const EndpointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EndpointResult r = computeEndpoint(c.q, c.parent, c.level, c.positron, c.ensdf, c.dialect);
        EXPECT_TRUE(r.valid);
        EXPECT_TRUE(sameJson(r.value, c.value));
        EXPECT_EQ(r.evaluatorInput, c.evaluatorInput);
        EXPECT_TRUE(sameJson(r.uncertainty, c.uncertainty));
    }
}

// Checks the fields before rounding: energy = 1000 + 10 - 100 = 910, plus = sqrt(3² + 1²) =
// sqrt(10) and minus = sqrt(2² + 1²) = sqrt(5).
TEST(ComputeEndpoint, UnroundedFields) {
    const EndpointResult r = computeEndpoint({1000, 3, 2}, {10, 0, 0}, {100, 1, 1}, false, false, Dialect::V1);
    EXPECT_DOUBLE_EQ(r.energy, 910);
    EXPECT_DOUBLE_EQ(r.plus, std::sqrt(10.0));
    EXPECT_DOUBLE_EQ(r.minus, std::sqrt(5.0));
    // A higher level lowers E: the level's lower uncertainty raises the upper one.
    const EndpointResult s = computeEndpoint({1000, 0, 0}, {0, 0, 0}, {100, 1, 2}, false, false, Dialect::V1);
    EXPECT_DOUBLE_EQ(s.plus, 2);
    EXPECT_DOUBLE_EQ(s.minus, 1);
}

// For a positron, 1021.99790138 is subtracted from the energy. Its uncertainty of 3.2e-7 enters
// the sum as the variance 3.2e-7² = 1.024e-13, far too small to change the rounded 2 of the Q
// value.
TEST(ComputeEndpoint, Positron) {
    const double variance = 1.0240000000000001e-13;
    const EndpointResult r = computeEndpoint({3000, 2, 2}, {0, 0, 0}, {0, 0, 0}, true, false, Dialect::V1);
    EXPECT_DOUBLE_EQ(r.energy, 3000 - 1021.99790138);
    EXPECT_DOUBLE_EQ(r.plus, std::sqrt(4 + variance));
    EXPECT_DOUBLE_EQ(r.minus, std::sqrt(4 + variance));
    EXPECT_EQ(r.evaluatorInput, "1978 2");
    EXPECT_TRUE(sameJson(r.uncertainty, R"({"type": "symmetric", "value": 2})"));

    // The constant's own uncertainty is all there is: 0.00000032 keV, one digit.
    const EndpointResult z = computeEndpoint({3000, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, false, Dialect::V1);
    EXPECT_DOUBLE_EQ(z.plus, 3.2e-7);
    // 3000 - 1021.99790138 = 1978.00209862, and one digit at 7 decimals prints it as 1978.0020986.
    EXPECT_EQ(z.evaluatorInput, "1978.0020986 3");
    EXPECT_TRUE(sameJson(z.value, "1978.0020986"));
    EXPECT_TRUE(sameJson(z.uncertainty, R"({"type": "symmetric", "value": 3e-7})"));
}

TEST(ComputeEndpoint, TieRoundsAwayFromZero) {
    // 1234.5 with two-digit 23: the half goes up, as every rounding of end points.
    const EndpointResult r = computeEndpoint({1234.5, 23, 23}, {0, 0, 0}, {0, 0, 0}, false, true, Dialect::V1);
    EXPECT_EQ(r.evaluatorInput, "1235 23");
    // The binary 1000 - 0.315 lies below 999.685; the half of the decimal difference still goes up.
    const EndpointResult s = computeEndpoint({1000, 0.02, 0.02}, {0, 0, 0}, {0.315, 0, 0}, false, false,
                                             Dialect::V1);
    // An uncertainty of 0.02 is one digit at two decimals, so the energy goes to 999.69 in both
    // the text and the JSON number.
    EXPECT_EQ(s.evaluatorInput, "999.69 2");
    EXPECT_TRUE(sameJson(s.value, "999.69"));
}

// An energy that overflows to infinity or is NaN makes the result invalid, with a null value and
// empty evaluator text. Huge or tiny uncertainties must still give a valid result.
TEST(ComputeEndpoint, ExtremeInputsStayFinite) {
    const double big = std::numeric_limits<double>::max();
    const EndpointResult overflow = computeEndpoint({big, 0, 0}, {big, 0, 0}, {0, 0, 0}, false, false, Dialect::V1);
    EXPECT_FALSE(overflow.valid);
    EXPECT_TRUE(overflow.value.isNull());
    EXPECT_EQ(overflow.evaluatorInput, "");

    const EndpointResult nan =
        computeEndpoint({std::nan(""), 0, 0}, {0, 0, 0}, {0, 0, 0}, false, false, Dialect::Beta);
    EXPECT_FALSE(nan.valid);

    // Squares that overflow still give the finite quadrature sum.
    const EndpointResult huge = computeEndpoint({900, 1e200, 1e200}, {0, 0, 0}, {0, 0, 0}, false, false, Dialect::V1);
    EXPECT_TRUE(huge.valid);
    EXPECT_DOUBLE_EQ(huge.plus, 1e200);
    // The uncertainty 1e200 rounds to one digit at -200 decimals, and at that scale 900 rounds to
    // 0.
    EXPECT_TRUE(sameJson(huge.value, "0"));
    EXPECT_TRUE(sameJson(huge.uncertainty, R"({"type": "symmetric", "value": 1e+200})"));

    // The squares of 1e-300 underflow to zero, yet the result stays valid and the value stays the
    // JSON number 900.
    const EndpointResult tiny = computeEndpoint({900, 1e-300, 1e-300}, {0, 0, 0}, {0, 0, 0}, false, false, Dialect::V1);
    EXPECT_TRUE(tiny.valid);
    EXPECT_TRUE(tiny.value.isNumber());
    EXPECT_DOUBLE_EQ(tiny.value.asNumber(), 900);
}

// roundUnc returns the kept digits as an integer and the decimals they sit at, so the rounded
// uncertainty is digits × 10^-decimals. For example, NNDC turns 23 into 2 at -1 (20), and the
// smallest subnormal gives 5 at 324. Zero, negative, NaN and infinite input all give 0 digits at 0
// decimals.
TEST(RoundUnc, Conventions) {
    struct Case {
        double u;
        bool ensdf;
        int digits;
        int decimals;
    };
    // Halves go away from zero on the decimal reading: 0.25 gives 3 and 0.35 gives 4, while
    // 0.14999999 stays 1. Under NNDC a carry drops a decimal, so 0.95 becomes 1 at 0 and 9.5
    // becomes 1 at -1. Under ENSDF it stays two digits, so 9.5 becomes 10 at 0. ENSDF rounds 0.255
    // to 26, above 25, so it falls back to one digit: 3 at 1.
    const std::vector<Case> cases = {
        {5, false, 5, 0},          {5, true, 5, 0},
        {0.0234, false, 2, 2},     {0.0234, true, 23, 3},
        {0.096, false, 1, 1},      {0.096, true, 10, 2},
        {23, false, 2, -1},        {23, true, 23, 0},
        {1, false, 1, 0},          {1000, false, 1, -3},
        {0.000123, true, 12, 5},   {2.5e-7, false, 3, 7},
        {std::numeric_limits<double>::denorm_min(), false, 5, 324},
        // halves go away from zero
        {0.25, false, 3, 1},       {0.25, true, 25, 2},
        {0.35, false, 4, 1},       {9.5, false, 1, -1},
        {9.5, true, 10, 0},        {0.95, false, 1, 0},
        {0.26, true, 3, 1},        {0.255, true, 3, 1},  // two digits would be 26
        {0.1 + 0.05, false, 2, 1},  // binary 0.15000000000000002 is the decimal 0.15
        {0.14999999, false, 1, 1},
        {std::sqrt(0.0625), false, 3, 1},
        // nothing to round
        {0, false, 0, 0},          {-1, false, 0, 0},
        {std::nan(""), true, 0, 0}, {std::numeric_limits<double>::infinity(), false, 0, 0},
    };
    for (const Case& c : cases) {
        const RoundedUnc r = roundUnc(c.u, c.ensdf);
        EXPECT_EQ(r.digits, c.digits) << c.u << (c.ensdf ? " ensdf" : " nndc");
        EXPECT_EQ(r.decimals, c.decimals) << c.u << (c.ensdf ? " ensdf" : " nndc");
    }
}

// fixed rounds halves away from zero as read in decimal, so 2.675 gives 2.68 and 0.125 gives 0.13.
// A zero result has no minus sign: -0.001 gives 0.00. Negative decimals round to tens, hundreds
// and so on and print an integer, so 1250 at -2 gives 1300, 49 gives 0 and 50 gives 100. Infinity
// and NaN give an empty string.
TEST(Fixed, DecimalsAndBoundaries) {
    struct Case {
        double x;
        int decimals;
        const char* text;
    };
    const std::vector<Case> cases = {
        {900, 0, "900"},
        {900.1234, 2, "900.12"},
        {123.456, 5, "123.45600"},
        {0, 3, "0.000"},
        {1e-5, 3, "0.000"},
        {0.0005, 3, "0.001"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},
        {2.675, 2, "2.68"},
        {1000 - 682.685, 2, "317.32"},
        {1000 - 0.315, 2, "999.69"},
        {10 - 7.325, 2, "2.68"},
        {-0.001, 2, "0.00"},
        {1e20, 1, "100000000000000000000.0"},
        // negative decimals: rounded to tens, hundreds, ... and printed without decimals
        {1234.5, -1, "1230"},
        {1235, -1, "1240"},
        {1225, -1, "1230"},
        {1234.4, -2, "1200"},
        {1250, -2, "1300"},
        {-1250, -2, "-1300"},
        {49, -2, "0"},
        {50, -2, "100"},
        {-50, -2, "-100"},
        {12.5, -5, "0"},
        {99999.5, -1, "100000"},
        {std::numeric_limits<double>::infinity(), 2, ""},
        {std::nan(""), 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fixed(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
}

// Only endpointEnergy.isCalculated counts here. The second beta's 1000 equals Q minus level 0 yet
// is false without the flag. The fourth is false too, because its flag sits under energy, not
// endpointEnergy.
TEST(CalculatedEndpoints, BetaDialectUsesOnlyTheFlag) {
    const Json doc = Json::parse(R"({
        "parent": {"qValue": {"value": 1000}},
        "levelsTable": {"levels": [{"energy": {"value": 0}}]},
        "betasTable": {"betas": [
            {"endpointEnergy": {"value": 1, "isCalculated": true}},
            {"endpointEnergy": {"value": 1000}, "finalLevel": 0},
            {"endpointEnergy": {"value": 3, "isCalculated": false}},
            {"energy": {"value": 1000, "isCalculated": true}}
        ]}})");
    EXPECT_EQ(calculatedEndpoints(Dialect::Beta, doc), (std::vector<bool>{true, false, false, false}));
}

// V1 compares each beta's energy with Q + parent level - final level, allowing half a unit of the
// energy's last written digit or 1e-7 relative. An explicit isCalculated overrides the comparison
// either way, as the fifth and sixth betas show. A string energy, a missing or out-of-range
// finalLevel, or a level with a non-numeric energy gives false.
TEST(CalculatedEndpoints, V1MatchesTheDifference) {
    // 999.99 misses 1000 by 0.01, more than both half its last digit (0.005) and 1000 × 1e-7.
    const Json doc = Json::parse(R"({
        "parent": {"energy": {"value": 0}, "qValue": {"value": 1000}},
        "levelsTable": {"levels": [{"energy": {"value": 0}}, {"energy": {"value": 100.5}},
                                   {"energy": {"value": "X"}}]},
        "betasTable": {"betas": [
            {"energy": {"value": 899.5}, "finalLevel": 1},
            {"energy": {"value": 899.4}, "finalLevel": 1},
            {"energy": {"value": 900}, "finalLevel": 1},
            {"energy": {"value": 1000}, "finalLevel": 0},
            {"energy": {"value": 1000, "isCalculated": false}, "finalLevel": 0},
            {"energy": {"value": 5, "isCalculated": true}, "finalLevel": 0},
            {"energy": {"value": "1000"}, "finalLevel": 0},
            {"energy": {"value": 1000}, "finalLevel": 7},
            {"energy": {"value": 1000}},
            {"energy": {"value": 9E2}, "finalLevel": 1},
            {"energy": {"value": 1000}, "finalLevel": 2},
            {"energy": {"value": 999.99995}, "finalLevel": 0},
            {"energy": {"value": 999.99}, "finalLevel": 0},
            {"intensity": {"value": 1}}
        ]}})");
    // 899.4 is a tenth away with a tolerance of half a tenth; 900 is exactly half a unit away;
    // 9E2 has a last digit worth 100; 999.99995 is within 1e-7 relative.
    EXPECT_EQ(calculatedEndpoints(Dialect::V1, doc),
              (std::vector<bool>{true, false, true, true, false, true, false, false, false, true, false, true, false,
                                 false}));
}

// With decayMode B+ and a parent level of 10, E = 3000 + 10 - 0 - 1021.99790138 = 1988.00209862,
// within half a unit of the last digit of 1988.0021. 3010, the sum without the positron constant,
// is accepted too. 3000, which leaves out the parent level, is not.
TEST(CalculatedEndpoints, ParentLevelPositronAndMissingParts) {
    const Json doc = Json::parse(R"({
        "decayMode": "B+",
        "parent": {"energy": {"value": 10}, "qValue": {"value": 3000}},
        "levelsTable": {"levels": [{"energy": {"value": 0}}]},
        "betasTable": {"betas": [
            {"energy": {"value": 1988.0021}, "finalLevel": 0},
            {"energy": {"value": 3010}, "finalLevel": 0},
            {"energy": {"value": 3000}, "finalLevel": 0}
        ]}})");
    EXPECT_EQ(calculatedEndpoints(Dialect::V1, doc), (std::vector<bool>{true, true, false}));

    // Without a parent each beta still gets an entry, false, rather than the vector being empty.
    const Json noParent = Json::parse(R"({"levelsTable": {"levels": [{"energy": {"value": 0}}]},
        "betasTable": {"betas": [{"energy": {"value": 0}, "finalLevel": 0}]}})");
    EXPECT_EQ(calculatedEndpoints(Dialect::V1, noParent), std::vector<bool>{false});

    EXPECT_TRUE(calculatedEndpoints(Dialect::V1, Json::parse("{}")).empty());
    EXPECT_TRUE(calculatedEndpoints(Dialect::V1, Json::parse(R"({"betasTable": {}})")).empty());
}

}  // namespace
}  // namespace ensdf
