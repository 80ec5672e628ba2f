// Parsing values with uncertainties back from text.
#include "Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// One expected reading: the value, the uncertainty in the value's own units, and the uncertainty
// digits exactly as written between the brackets. The digits are 0 when there are none or only a
// code stands there.
struct ParseCase {
    const char* text;
    double value;
    double unc;
    double digits;
};

// The bracketed digits are scaled to the place of the value's last written digit. "95.2 (3)" has
// one decimal, so 3 becomes 0.3. "1.23E4 (5)" ends at 10^2, giving 500. "1E3 (1)" ends at 10^3, so
// the uncertainty equals the value.
TEST(ToolsParse, InvResRondTxtCases)
{
    const Tools t;
    for (const ParseCase& c : {
             ParseCase{"95.2 (3)", 95.2, 0.3, 3},
             ParseCase{"12.50", 12.5, 0, 0},
             ParseCase{"1.23E4 (5)", 12300, 500, 5},
             ParseCase{"12 (3)", 12, 3, 3},
             ParseCase{"-3.25 (12)", -3.25, 0.12, 12},
             ParseCase{"1.5e-3 (2)", 0.0015, 0.0002, 2},
             ParseCase{"1E3 (1)", 1000, 1000, 1},
             ParseCase{"0.0E-4 (12)", 0, 0.00012, 12},
             ParseCase{"12.3 (2)", 12.3, 0.2, 2},
             // Brackets repaired before reading.
             ParseCase{"95.2 3)", 95.2, 0.3, 3},
             ParseCase{"95.2 (3", 95.2, 0.3, 3},
             // Codes: the value is read, the uncertainty is 0.
             ParseCase{"12 (LT)", 12, 0, 0},
             ParseCase{"12 LT", 12, 0, 0},
             ParseCase{"7.5 (AP)", 7.5, 0, 0},
             // More than 6 characters of uncertainty: nothing is read.
             ParseCase{"1.0 (1234567)", -1, -1, 0},
         }) {
        // Labels any failing check with its input text, since every case runs in the same loop.
        SCOPED_TRACE(c.text);
        const std::vector<double> r = t.InvResRondTxt(c.text);
        // Stops this case before r[1] and r[2] are read if the result has any other size.
        ASSERT_EQ(r.size(), 3u);
        EXPECT_DOUBLE_EQ(r[0], c.value);
        // Absolute 1e-12 below 1 and relative above, because a scaled uncertainty such as 3 * 0.1
        // is not exact in binary.
        EXPECT_NEAR(r[1], c.unc, 1e-12 * std::max(1.0, c.unc));
        EXPECT_DOUBLE_EQ(r[2], c.digits);
    }
}

TEST(ToolsParse, AsymmetricUncertaintyIsSymmetrised)
{
    const Tools t;
    // +0.3 / -0.1 on 10.0: shift 0.64 * 0.2, width sqrt((1 - 2/pi) 0.04 + 0.03).
    const double width = std::sqrt((1 - 2 / std::numbers::pi) * 0.04 + 0.03);
    // Both orders of the signed parts must give one result, so the sign, not the position, tells
    // the upper part from the lower.
    for (const char* text : {"10.0 (+3-1)", "10.0 (-1+3)"}) {
        SCOPED_TRACE(text);
        const std::vector<double> r = t.InvResRondTxt(text);
        EXPECT_NEAR(r[0], 10.128, 1e-12);
        // With 1 - 2/pi about 0.36338, the width is sqrt(0.014535 + 0.03), about 0.21103, which
        // the next check confirms to three decimals.
        EXPECT_NEAR(r[1], width, 1e-12);
        EXPECT_NEAR(r[1], 0.211, 0.0005);
        // 0.211 printed with two digits: 21 in units of 0.01.
        EXPECT_EQ(r[2], 21);
    }
}

// UncStr reads the value text and the uncertainty text separately. It returns the value, the
// uncertainty digits, the uncertainty in value units and a flag. In these cases the flag is 1 for
// plain digits, 0 for a code or a bracketed value, and -2 for an asymmetric pair without a code.
TEST(ToolsParse, UncStrFlags)
{
    const Tools t;
    const double w = std::sqrt((1 - 2 / std::numbers::pi) * 0.04 + 0.03);
    struct Case {
        const char* v;
        const char* u;
        double value, dU, U, flag;
    };
    for (const Case& c : {
             Case{"12.5", "3", 12.5, 3, 0.3, 1},
             Case{"12.5", "23", 12.5, 23, 2.3, 1},
             Case{"12.5", "AP", 12.5, 0, 0, 0},
             Case{"12.5", "GE", 12.5, 0, 0, 0},
             Case{"12.5", "<", 12.5, 0, 0, 0},
             Case{"12.5", "~", 12.5, 0, 0, 0},
             Case{"12.5", "|?", 12.5, 0, 0, 0},
             // Brackets around the value count as uncertain (two-character case only).
             Case{"(12.5)", "LT", 12.5, 0, 0, 0},
             Case{"(12.5)", "23", 12.5, 23, 2.3, 0},
             // Blank value keeps the default; the uncertainty is still read.
             Case{"", "3", 7, 3, 3, 1},
             Case{"  ", "LT", 7, 0, 8, 0},
             // Too long: defaults stay.
             Case{"12.5", "1234567", 7, 0, 8, 1},
             // Asymmetric under a code keeps flag 0.
             Case{"10.0", "AP+3-1", 10.128, 21, w, 0},
             Case{"10.0", "+3-1", 10.128, 21, w, -2},
         }) {
        SCOPED_TRACE(std::string(c.v) + " | " + c.u);
        // 7 and 8 are what comes back when the text gives no value or no uncertainty, as the blank
        // and too-long cases show. A blank value still scales "3" against the integer default 7,
        // giving 3.
        const std::vector<double> r = t.UncStr(c.v, c.u, 7, 8);
        ASSERT_EQ(r.size(), 4u);
        EXPECT_NEAR(r[0], c.value, 1e-12);
        EXPECT_DOUBLE_EQ(r[1], c.dU);
        EXPECT_NEAR(r[2], c.U, 1e-12);
        EXPECT_EQ(r[3], c.flag);
    }
}

// GetUnc multiplies the digits by the place of the value's last written digit. A trailing blank is
// ignored, so "12.500 " ends at 0.001 and 5 gives 0.005. "12." has nothing after the point, so 4
// stays 4. An exponent moves the place: "1.5e-3" ends at 10^-4.
TEST(ToolsParse, GetUncScalesDigitsToTheLastDecimal)
{
    const Tools t;
    EXPECT_DOUBLE_EQ(t.GetUnc("95.2", 3), 0.3);
    EXPECT_DOUBLE_EQ(t.GetUnc("12", 3), 3);
    EXPECT_DOUBLE_EQ(t.GetUnc("12.500 ", 5), 0.005);
    EXPECT_DOUBLE_EQ(t.GetUnc("1.23E4", 5), 500);
    EXPECT_DOUBLE_EQ(t.GetUnc("1.5e-3", 2), 0.0002);
    EXPECT_DOUBLE_EQ(t.GetUnc("1E3", 1), 1000);
    EXPECT_DOUBLE_EQ(t.GetUnc("12.", 4), 4);
}

// Each malformed text must still give three numbers. This includes an exponent and an asymmetric
// part too large for a double, and a 5000-digit value.
TEST(ToolsParse, BadTextNeverCrashes)
{
    const Tools t;
    for (const std::string& text : {std::string(), std::string("("), std::string(")"),
                                   std::string("()"), std::string("abc (xyz)"),
                                   std::string("1E99999999999999999999 (3)"),
                                   std::string("5 (+99999999999999999999-1)"),
                                   std::string(5000, '9') + " (1)", std::string("\x01\xff (2)")}) {
        const std::vector<double> r = t.InvResRondTxt(text);
        EXPECT_EQ(r.size(), 3u);
    }
    // Non-numeric value text reads as 0, the default stays only for blanks.
    const std::vector<double> r = t.InvResRondTxt("abc (3)");
    EXPECT_EQ(r[0], 0);
    // The value text has no decimals, so the digit 3 is taken in units.
    EXPECT_EQ(r[1], 3);
}

}  // namespace
