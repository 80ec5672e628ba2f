// Rounding and formatting of values with uncertainties.
#include "Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// One formatting case: the inputs, the exact text expected from ResRondTxt, and a label naming the
// rule or boundary it exercises.
struct RoundCase {
    double val;
    double unc;
    const char* text;
    const char* why;
};

// The trace prints the inputs through std::to_string with six decimals, so tiny values all show as
// 0.000000. The label is what tells such cases apart.
void CheckCases(const Tools& tools, std::initializer_list<RoundCase> cases)
{
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": val=" + std::to_string(c.val) +
                     " unc=" + std::to_string(c.unc));
        EXPECT_EQ(tools.ResRondTxt(c.val, c.unc), c.text);
    }
}

// mant splits x into a mantissa with magnitude in [1, 10) and an integer decimal exponent, e.g.
// 123.456 gives 1.23456 and 2. The sign stays on the mantissa (-0.035 gives -3.5, -2), and 0 gives
// 0 and 0.
TEST(ToolsRound, MantissaAndExponent)
{
    const Tools t;
    struct Case {
        double x, m, e;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{10, 1, 1}, Case{0.5, 5, -1},
                          Case{0.1, 1, -1}, Case{1000, 1, 3}, Case{123.456, 1.23456, 2},
                          Case{-0.035, -3.5, -2}, Case{9.99, 9.99, 0}, Case{1e308, 1, 308}}) {
        SCOPED_TRACE(c.x);
        const std::vector<double> r = t.mant(c.x);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_NEAR(r[0], c.m, 1e-12);
        EXPECT_EQ(r[1], c.e);
    }
}

TEST(ToolsRound, MantissaStaysNormalisedAtExtremes)
{
    const Tools t;
    // Just below a power of ten log10 rounds up to the integer.
    const std::vector<double> below = t.mant(std::nextafter(1000.0, 0.0));
    // nextafter gives the largest double under 1000, so the exponent must stay 2 and the mantissa
    // stay under 10 instead of reaching 1 at exponent 3.
    EXPECT_GE(below[0], 1.0);
    EXPECT_LT(below[0], 10.0);
    EXPECT_EQ(below[1], 2);
    // Subnormal: 10^exponent underflows on its own.
    const std::vector<double> tiny = t.mant(5e-324);
    // The smallest subnormal is about 4.94e-324, so a correct split gives mantissa 4.94 rather
    // than 0 or infinity.
    EXPECT_NEAR(tiny[0], 4.94, 0.01);
    EXPECT_EQ(tiny[1], -324);
}

// SigUnc returns the retained digits of |u|, its mantissa, the exponent of the last retained
// digit, and the rounded uncertainty. A mantissa below 4.95 keeps two digits (0.023 gives 23 at
// 10^-3); one at or above keeps one (0.06 gives 6 at 10^-2). 0.96 keeps one digit that rounds up
// to 10 at 10^-1, the same as 1 with two digits. Zero gives 0 at 10^-1.
TEST(ToolsRound, SignificantDigitsOfUncertainty)
{
    const Tools t;
    struct Case {
        double u, sig, m, n;
    };
    for (const Case& c : {Case{0.023, 23, 2.3, -3}, Case{0.06, 6, 6, -2}, Case{0.96, 10, 9.6, -1},
                          Case{-0.023, 23, 2.3, -3}, Case{4.94, 49, 4.94, -1},
                          Case{4.95, 5, 4.95, 0}, Case{1, 10, 1, -1}, Case{0, 0, 0, -1}}) {
        SCOPED_TRACE(c.u);
        const std::vector<double> r = t.SigUnc(c.u);
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(r[0], c.sig);
        EXPECT_NEAR(r[1], c.m, 1e-12);
        EXPECT_EQ(r[2], c.n);
        // The fourth entry is the retained digits times ten to the third entry.
        EXPECT_NEAR(r[3], c.sig * std::pow(10.0, c.n), 1e-15);
    }
}

TEST(ToolsRound, DocumentedExamples)
{
    const Tools t;
    CheckCases(t, {
        {12.3, 0.2, "12.3 (2)", "two digits 20 compacted against 12.30"},
        {123.456, 0.023, "123.456 (23)", "two digits"},
        {123.456, 0.06, "123.46 (6)", "one digit"},
        {12345.6, 2.3, "1.23456E4 (23)", "out of range"},
        {0.035, 0.12, "0.04 (12)", "row 4"},
        {0.0123, 0.5, "0.0 (5)", "row 6"},
        {0, 0, "0", "no uncertainty, zero"},
        {123.456, 0, "123.46", "no uncertainty"},
        {12345.678, 0, "1.2346E4", "no uncertainty, out of range"},
        {12000, 0, "1.2E4", "no uncertainty, zeros of the mantissa dropped"},
    });
}

// nU is the exponent of the last kept uncertainty digit (SigUnc's third entry) and nV the exponent
// of the value from mant, with nV = 0 for a zero value. A row is picked by the digit count and how
// nU compares with nV. Each row's decimal notation is used only while the result stays within the
// limits the boundary cases mark; otherwise it switches to exponent form.
TEST(ToolsRound, EachRowAndItsBoundaries)
{
    const Tools t;
    CheckCases(t, {
        // 1: one digit, 0 < nU <= nV
        {12345.6, 60, "1.235E4 (6)", "row 1, nU < nV"},
        {5000, 7000, "5E3 (7)", "row 1, nU = nV"},
        {123.4, 60, "1.2E2 (6)", "row 1 even in range"},
        // 2: two digits, 0 < nU < nV
        {12345.6, 230, "1.235E4 (23)", "row 2"},
        {123.4, 230, "1.2E2 (23)", "row 2 in range"},
        {12000, 2000, "1.2E4 (2)", "row 2 with zero compaction before E"},
        // 3: two digits, 0 < nU = nV
        {350, 1200, "0.4E3 (12)", "row 3"},
        // 4: two digits, nU = nV <= 0
        {0.36, 1.2, "0.4 (12)", "row 4, nU = -1"},
        {3, 12, "3 (12)", "row 4, nU = 0 in range"},
        {0.0036, 0.012, "0.004 (12)", "row 4, lower range edge inside"},
        {0.00036, 0.0012, "0.4E-3 (12)", "row 4, below range"},
        {3.6e-6, 1.2e-5, "0.4E-5 (12)", "row 4, far below range"},
        // 5: two digits, nU > nV
        {0.00123, 0.12, "0.00 (12)", "row 5, FIX"},
        {0.000012, 0.0012, "0.0000 (12)", "row 5, nU = -4 still FIX"},
        {0.0000012, 0.00012, "0.0E-4 (12)", "row 5, nU = -5 goes EXP"},
        {0.3, 12, "0.0E1 (12)", "row 5, nU = 0 goes EXP"},
        // 6: one digit, nU > nV
        {0.00001, 0.00098, "0.000 (1)", "row 6, sigU rounded to 10 shifts the window (c = 1)"},
        {0.00001, 0.0009, "0E-4 (9)", "row 6, nU = -4 without shift goes EXP"},
        {3, 60, "0E1 (6)", "row 6, positive nU"},
        {7, 60, "1E1 (6)", "row 6, value rounds up to one unit"},
        // 7: two digits, nU < nV, nU <= 0
        {1.23, 1.2, "1.2 (12)", "row 7, nU + 1 = nV"},
        {0, 0.12, "0.00 (12)", "row 7, zero value (nV = 0) out of range"},
        {0.000123, 0.0000012, "1.230E-4 (12)", "row 7, below range"},
        {9999.4, 1.2, "9999.4 (12)", "row 7, upper range edge inside"},
        {10000.4, 1.2, "1.00004E4 (12)", "row 7, upper range edge outside"},
        {120, 1.0, "120 (1)", "row 7, zero compaction removes the point"},
        {1.2, 0.1, "1.2 (1)", "row 7, zero compaction keeps the point"},
        // 8: one digit, nU <= 0, nU <= nV
        {1.23, 0.6, "1.2 (6)", "row 8, nU + 1 = nV"},
        {3.4, 6, "3 (6)", "row 8, nU = nV = 0"},
        {0.034, 0.06, "0.03 (6)", "row 8, nU = nV < 0"},
        {0, 0.6, "0.0 (6)", "row 8, zero value"},
        {0.000123, 0.000006, "1.23E-4 (6)", "row 8, below range"},
    });
}

TEST(ToolsRound, ThresholdBetweenOneAndTwoDigits)
{
    // Not const, because Set_Unc_Digit changes the threshold stored in the object.
    Tools t;
    CheckCases(t, {
        {12.0, 4.94, "12.0 (49)", "mantissa below 4.95 keeps two digits"},
        {12.0, 4.95, "12 (5)", "mantissa at 4.95 keeps one digit"},
        {12.0, 4.96, "12 (5)", "mantissa above 4.95 keeps one digit"},
        {1.234, 0.3, "1.23 (30)", "0.3 keeps two digits by default"},
    });
    // The tests expect 25 to lower the one/two-digit threshold to 2.45, so a mantissa of 3 now
    // keeps one digit while 2.3 still keeps two.
    t.Set_Unc_Digit(25);
    EXPECT_DOUBLE_EQ(t.mydigit, 2.45);
    CheckCases(t, {
        {1.234, 0.3, "1.2 (3)", "3 >= 2.45 keeps one digit"},
        {1.234, 0.23, "1.23 (23)", "2.3 < 2.45 keeps two digits"},
    });
    // 50 brings back 4.95, the threshold the default cases above use.
    t.Set_Unc_Digit(50);
    EXPECT_DOUBLE_EQ(t.mydigit, 4.95);
}

// The sign is written only when the rounded value is not zero, and the uncertainty's own sign is
// dropped.
TEST(ToolsRound, NegativeValuesAndUncertainties)
{
    const Tools t;
    CheckCases(t, {
        {-12.3, 0.2, "-12.3 (2)", "negative, compacted"},
        {-12345.6, 2.3, "-1.23456E4 (23)", "negative, out of range"},
        {-0.0123, 0.5, "0.0 (5)", "negative rounding to zero prints no sign"},
        {-123.456, 0, "-123.46", "negative without uncertainty"},
        {12.3, -0.2, "12.3 (2)", "sign of the uncertainty ignored"},
    });
}

// The third argument true leaves both trailing zeros in place. False, as in the two-argument
// calls, compacts them.
TEST(ToolsRound, KeepZerosVariantSkipsCompaction)
{
    const Tools t;
    EXPECT_EQ(t.ResRondTxt(12.3, 0.2, true), "12.30 (20)");
    EXPECT_EQ(t.ResRondTxt(12.3, 0.2, false), "12.3 (2)");
}

TEST(ToolsRound, CompactionInExponentFormKeepsTheMantissaPoint)
{
    const Tools t;
    // 960 (1000): row 3 gives "1.0E3 (10)"; the zero before the E and the one
    // before ")" go, and only a point two places before "(" would be removed.
    EXPECT_EQ(t.ResRondTxt(960, 1000), "1.E3 (1)");
    // 5048.9 (2000): row 2, "5.0E3 (20)".
    EXPECT_EQ(t.ResRondTxt(5048.9, 2000), "5.E3 (2)");
    // 12000 (2000): "1.20E4 (20)" keeps a digit after the point.
    EXPECT_EQ(t.ResRondTxt(12000, 2000), "1.2E4 (2)");
    // The compacted form reads back to the same value and uncertainty.
    const std::vector<double> back = t.InvResRondTxt("1.E3 (1)");
    // "1.E3" has no digits after the point, so the 1 in brackets is taken at 10^3.
    EXPECT_DOUBLE_EQ(back[0], 1000);
    EXPECT_DOUBLE_EQ(back[1], 1000);
}

TEST(ToolsRound, DigitCountsBeyond64BitsUseTheDoubleExpansion)
{
    const Tools t;
    // 1e20 known to 1e-5: 26 decimals of mantissa, more than 64 bits hold.
    const std::string big = t.ResRondTxt(1e20, 1e-5);
    // The uncertainty's last digit sits at 10^-5 and the value's exponent is 20, so the mantissa
    // carries 25 zeros after the point.
    EXPECT_EQ(big, "1." + std::string(25, '0') + "E20 (1)");
    const std::vector<double> back = t.InvResRondTxt(big);
    EXPECT_DOUBLE_EQ(back[0], 1e20);
    EXPECT_DOUBLE_EQ(back[1], 1e-5);

    // In decimal notation the value gets 20 decimals to reach the place of the 1e-20 uncertainty.
    const std::string fix = t.ResRondTxt(1, 1e-20);
    EXPECT_EQ(fix, "1." + std::string(20, '0') + " (1)");

    // 10^601 is not even a double.
    const std::string huge = t.ResRondTxt(1e300, 1e-300);
    // Only the ends are checked, since about 600 zeros lie between them.
    EXPECT_EQ(huge.substr(0, 6), "1.0000");
    EXPECT_EQ(huge.substr(huge.size() - 8), "E300 (1)");
}

// Non-finite parts are written by name and a subnormal value without uncertainty rounds to "0". A
// subnormal uncertainty has mantissa about 4.94, below 4.95, so it keeps the two digits 49.
TEST(ToolsRound, NonFiniteAndSubnormalInputsGiveText)
{
    const Tools t;
    EXPECT_EQ(t.ResRondTxt(std::numeric_limits<double>::quiet_NaN(), 1), "nan");
    EXPECT_EQ(t.ResRondTxt(std::numeric_limits<double>::infinity(), 0), "inf");
    EXPECT_EQ(t.ResRondTxt(1.5, std::numeric_limits<double>::infinity()), "1.5 (inf)");
    EXPECT_EQ(t.ResRondTxt(5e-324, 0), "0");
    const std::string s = t.ResRondTxt(1, 5e-324);
    EXPECT_EQ(s.substr(s.size() - 5), " (49)");
}

TEST(ToolsRound, RoundTripThroughParser)
{
    const Tools t;
    const double vals[] = {12.3, -0.0427, 987654.3, 3.0e-7, 0.5, 42};
    const double uncs[] = {0.2, 0.0031, 7.7, 2.0e-9, 0.049, 0.96, 130};
    for (double v : vals) {
        for (double u : uncs) {
            // Each of the 6 values is formatted with each of the 7 uncertainties, 42 strings in
            // all.
            const std::string s = t.ResRondTxt(v, u);
            SCOPED_TRACE(s);
            const std::vector<double> sig = t.SigUnc(u);
            const std::vector<double> back = t.InvResRondTxt(s);
            // The uncertainty reads back as its retained digits.
            EXPECT_NEAR(back[1], sig[3], 1e-9 * sig[3]);
            // The value is rounded to the last digit of the uncertainty.
            EXPECT_LE(std::fabs(back[0] - v), 0.5 * std::pow(10.0, sig[2]) * (1 + 1e-9));
        }
    }
}

// Double2String writes the shortest plain form: no trailing zeros, and 0.1 + 0.2 shows as 0.3, not
// with all 17 digits. Very large and very small values switch to an exponent with a sign and at
// least two digits.
TEST(ToolsRound, Double2String)
{
    const Tools t;
    EXPECT_EQ(t.Double2String(0.5), "0.5");
    EXPECT_EQ(t.Double2String(10), "10");
    EXPECT_EQ(t.Double2String(2.50), "2.5");
    EXPECT_EQ(t.Double2String(100), "100");
    EXPECT_EQ(t.Double2String(0.1 + 0.2), "0.3");
    EXPECT_EQ(t.Double2String(1e20), "1E+20");
    EXPECT_EQ(t.Double2String(1.5e-7), "1.5E-07");
    EXPECT_EQ(t.Double2String(-2.5), "-2.5");
}

// NDecimals is a free function giving the decimals a value needs, at most 6. 1/3, 0.000001 and NaN
// all give 6, while 0.00001 needs only 5.
TEST(ToolsRound, NDecimals)
{
    EXPECT_EQ(NDecimals(0.25), 2);
    EXPECT_EQ(NDecimals(10), 0);
    EXPECT_EQ(NDecimals(1.0 / 3.0), 6);
    EXPECT_EQ(NDecimals(0.1), 1);
    EXPECT_EQ(NDecimals(-2.5), 1);
    EXPECT_EQ(NDecimals(0.00001), 5);
    EXPECT_EQ(NDecimals(0.000001), 6);
    EXPECT_EQ(NDecimals(std::numeric_limits<double>::quiet_NaN()), 6);
}

// The last argument is the count of characters replaced at the first match, not the searched
// text's length. 2 on "abcd" removes "bc", 0 inserts before the match, 5 is cut at the end, and no
// match leaves the text unchanged.
TEST(ToolsRound, ReplaceStr)
{
    const Tools t;
    EXPECT_EQ(t.ReplaceStr("a\\b\\c", "\\", "/", 1), "a/b\\c");
    EXPECT_EQ(t.ReplaceStr("abc", "x", "/", 1), "abc");
    EXPECT_EQ(t.ReplaceStr("abc", "b", "XY", 5), "aXY");
    EXPECT_EQ(t.ReplaceStr("abcd", "b", "X", 2), "aXd");
    EXPECT_EQ(t.ReplaceStr("abc", "b", "X", 0), "aXbc");
}

}  // namespace
