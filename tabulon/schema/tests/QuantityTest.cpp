/*
 * Checks how an ENSDF item (a value text, uncertainty digits and reference keys) becomes a schema
 * quantity. buildQuantity parses the value, any offset symbol and time unit, scales the
 * uncertainty digits by the value's last digit and appends warnings. quantityObject turns the
 * result into JSON shaped by the dialect. Helpers for the same parsing steps are tested alone.
 * sameItem compares two items by meaning, and number and readValUnc read quantities back from
 * JSON, with messages naming the endpoint energy.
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

// One buildQuantity row: the item holds value text, uncertainty text and comma-separated keys.
// quantity is the expected JSON text, and warnings lists only the messages this item should add.
struct BuildCase {
    const char* name;
    EnsdfItem item;
    Unit unit;
    Dialect dialect;
    const char* quantity;  // expected quantityObject text
    std::vector<std::string> warnings;
};

// The warning list starts with "earlier", so each row also checks that buildQuantity appends and
// never clears. "W.u." is the label written for Unit::Explicit, and "[G E]" is the prefix every
// warning carries. The JSON is built with the item's own keys, so key parsing shows in the output.
void check(const BuildCase& c) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> warnings{"earlier"};
    const Built b = buildQuantity(c.item, c.unit, "W.u.", c.dialect, warnings, "[G E]");
    EXPECT_TRUE(sameJson(quantityObject(b, c.item.nsrKeys), c.quantity));
    std::vector<std::string> want{"earlier"};
    want.insert(want.end(), c.warnings.begin(), c.warnings.end());
    EXPECT_EQ(warnings, want);
}

// Uncertainty digits count in units of the value's last digit: 1.234 with 12 gives 0.012, and
// 1.2E+3 with 5 gives 500. V1 writes a missing or zero uncertainty as none, while Beta writes
// unreported or symmetric 0. LT, LE, GT and GE become limits with no code kept in the text, and V1
// leaves out a false isInclusive. Lower-case lt is not understood. An uncertainty that is not
// understood becomes none in V1 or unreported in Beta, keeps its text in evaluatorInput and adds a
// warning.
TEST(BuildQuantity, UncertaintyForms) {
    constexpr auto V1 = Dialect::V1;
    constexpr auto B = Dialect::Beta;
    // In V1, AP, CA and SY all become approximation, and only CA and SY stay in the text with a
    // warning. In Beta each gets its own type name, with a warning that the name is unconfirmed.
    const std::vector<BuildCase> cases = {
        {"symmetric", {"1.234", "12", ""}, Unit::Energy, V1,
         R"({"unit": "keV", "value": 1.234, "uncertainty": {"type": "symmetric", "value": 0.012},
             "evaluatorInput": "1.234 12"})",
         {}},
        {"symmetric with exponent", {"1.2E+3", "5", ""}, Unit::None, V1,
         R"({"value": 1200, "uncertainty": {"type": "symmetric", "value": 500}, "evaluatorInput": "1.2E+3 5"})",
         {}},
        // The schema's "none" cannot say the zero the evaluator wrote: the text keeps it.
        {"zero digits V1", {"100", "0", ""}, Unit::None, V1,
         R"({"value": 100, "uncertainty": {"type": "none"}, "evaluatorInput": "100 0"})", {}},
        {"zero digits beta", {"100", "0", ""}, Unit::None, B,
         R"({"value": 100, "uncertainty": {"type": "symmetric", "value": 0}, "evaluatorInput": "100 0"})", {}},
        {"empty V1", {"7", "", ""}, Unit::None, V1,
         R"({"value": 7, "uncertainty": {"type": "none"}, "evaluatorInput": "7"})", {}},
        {"empty beta", {"7", "", ""}, Unit::None, B,
         R"({"value": 7, "uncertainty": {"type": "unreported"}, "evaluatorInput": "7"})", {}},
        {"asymmetric plus first", {"1.25", "+5-3", ""}, Unit::None, V1,
         R"({"value": 1.25, "uncertainty": {"type": "asymmetric", "upperLimit": 0.05, "lowerLimit": 0.03},
             "evaluatorInput": "1.25 +5-3"})",
         {}},
        {"asymmetric minus first", {"1.25", "-3+5", ""}, Unit::None, B,
         R"({"value": 1.25, "uncertainty": {"type": "asymmetric", "upperLimit": 0.05, "lowerLimit": 0.03},
             "evaluatorInput": "1.25 -3+5"})",
         {}},
        {"asymmetric with a letter", {"1.25", "+5-3A", ""}, Unit::None, V1,
         R"({"value": 1.25, "uncertainty": {"type": "none"}, "evaluatorInput": "1.25 +5-3A"})",
         {"[G E]: uncertainty '+5-3A' not understood (kept in evaluatorInput)"}},
        {"two plus signs", {"1.25", "+5+3", ""}, Unit::None, B,
         R"({"value": 1.25, "uncertainty": {"type": "unreported"}, "evaluatorInput": "1.25 +5+3"})",
         {"[G E]: uncertainty '+5+3' not understood (kept in evaluatorInput)"}},
        {"LE V1", {"5", "LE", ""}, Unit::None, V1,
         R"({"value": 5, "uncertainty": {"type": "limit", "isInclusive": true, "limitType": "upper"},
             "evaluatorInput": "5"})",
         {}},
        {"LT V1", {"5", "LT", ""}, Unit::None, V1,
         R"({"value": 5, "uncertainty": {"type": "limit", "limitType": "upper"}, "evaluatorInput": "5"})", {}},
        {"GE V1", {"5", "GE", ""}, Unit::None, V1,
         R"({"value": 5, "uncertainty": {"type": "limit", "isInclusive": true, "limitType": "lower"},
             "evaluatorInput": "5"})",
         {}},
        {"GT beta", {"5", "GT", ""}, Unit::None, B,
         R"({"value": 5, "uncertainty": {"type": "limit", "limitType": "lower", "isInclusive": false},
             "evaluatorInput": "5"})",
         {}},
        {"LE beta", {"5", "LE", ""}, Unit::None, B,
         R"({"value": 5, "uncertainty": {"type": "limit", "limitType": "upper", "isInclusive": true},
             "evaluatorInput": "5"})",
         {}},
        {"lower-case lt", {"5", "lt", ""}, Unit::None, V1,
         R"({"value": 5, "uncertainty": {"type": "none"}, "evaluatorInput": "5 lt"})",
         {"[G E]: uncertainty 'lt' not understood (kept in evaluatorInput)"}},
        {"AP V1", {"5", "AP", ""}, Unit::None, V1,
         R"({"value": 5, "uncertainty": {"type": "approximation"}, "evaluatorInput": "5"})", {}},
        {"AP beta", {"5", "AP", ""}, Unit::None, B,
         R"({"value": 5, "uncertainty": {"type": "approximate"}, "evaluatorInput": "5"})",
         {"[G E]: uncertainty 'AP' written as type 'approximate' (name not confirmed by the NNDC files)"}},
        {"CA V1", {"5", "CA", ""}, Unit::None, V1,
         R"({"value": 5, "uncertainty": {"type": "approximation"}, "evaluatorInput": "5 CA"})",
         {"[G E]: 'CA' has no equivalent in the 1.0.0 schema: written as an approximation, the code kept in evaluatorInput"}},
        {"SY V1", {"5", "SY", ""}, Unit::None, V1,
         R"({"value": 5, "uncertainty": {"type": "approximation"}, "evaluatorInput": "5 SY"})",
         {"[G E]: 'SY' has no equivalent in the 1.0.0 schema: written as an approximation, the code kept in evaluatorInput"}},
        {"CA beta", {"5", "CA", ""}, Unit::None, B,
         R"({"value": 5, "uncertainty": {"type": "calculated"}, "evaluatorInput": "5"})",
         {"[G E]: uncertainty 'CA' written as type 'calculated' (name not confirmed by the NNDC files)"}},
        {"SY beta", {"5", "SY", ""}, Unit::None, B,
         R"({"value": 5, "uncertainty": {"type": "systematics"}, "evaluatorInput": "5"})",
         {"[G E]: uncertainty 'SY' written as type 'systematics' (name not confirmed by the NNDC files)"}},
        {"unrecognised beta", {"5", "Q?", ""}, Unit::None, B,
         R"({"value": 5, "uncertainty": {"type": "unreported"}, "evaluatorInput": "5 Q?"})",
         {"[G E]: uncertainty 'Q?' not understood (kept in evaluatorInput)"}},
        {"explicit unit", {"0.5", "2", ""}, Unit::Explicit, V1,
         R"({"unit": "W.u.", "value": 0.5, "uncertainty": {"type": "symmetric", "value": 0.2},
             "evaluatorInput": "0.5 2"})",
         {}},
    };
    for (const BuildCase& c : cases) check(c);
}

// Four hundred zeros stay a finite zero, which V1 writes as none with no warning. Each expected
// text comes from a temporary std::string whose c_str stays valid until the end of the full
// expression, and that includes the check call.
TEST(BuildQuantity, DigitsBeyondTheDoubleRangeAreKeptAsText) {
    // The digits would stand for an infinite uncertainty: never written as a number, never dropped.
    const std::string nines(400, '9');
    // TYPE is a placeholder, replaced below with none for V1 and unreported for Beta.
    const std::string kept = R"({"value": 1, "uncertainty": {"type": "TYPE"}, "evaluatorInput": "1 )" + nines + R"("})";
    const std::string warning = "[G E]: uncertainty '" + nines + "' not understood (kept in evaluatorInput)";
    check({"V1", {"1", nines, ""}, Unit::None, Dialect::V1,
           std::string(kept).replace(kept.find("TYPE"), 4, "none").c_str(), {warning}});
    check({"beta", {"1", nines, ""}, Unit::None, Dialect::Beta,
           std::string(kept).replace(kept.find("TYPE"), 4, "unreported").c_str(), {warning}});
    check({"asymmetric", {"1", "+3-" + nines, ""}, Unit::None, Dialect::V1,
           (R"({"value": 1, "uncertainty": {"type": "none"}, "evaluatorInput": "1 +3-)" + nines + R"("})").c_str(),
           {"[G E]: uncertainty '+3-" + nines + "' not understood (kept in evaluatorInput)"}});
    // Zeros stay a zero uncertainty.
    check({"many zeros", {"1", std::string(400, '0'), ""}, Unit::None, Dialect::V1,
           (R"({"value": 1, "uncertainty": {"type": "none"}, "evaluatorInput": "1 )" + std::string(400, '0') + R"("})").c_str(),
           {}});
}

// An offset symbol before or after the plus is split off into offset, and the number becomes the
// value. Text that is not a number, such as A+B, an empty value or (100), is written as a string
// with a warning, and its uncertainty digits stay unscaled, so (100) with 3 gives 3. 1E999
// overflows, so the value becomes text and the uncertainty cannot be scaled either, which gives
// two warnings. The key list is split at commas and trimmed.
TEST(BuildQuantity, ValuesAndOffsets) {
    constexpr auto V1 = Dialect::V1;
    const std::vector<BuildCase> cases = {
        {"offset first", {"X+123.4", "5", ""}, Unit::Energy, V1,
         R"({"unit": "keV", "value": 123.4, "uncertainty": {"type": "symmetric", "value": 0.5},
             "evaluatorInput": "X+123.4 5", "offset": "X"})",
         {}},
        {"offset last", {"123.4+SN", "", ""}, Unit::Energy, V1,
         R"({"unit": "keV", "value": 123.4, "uncertainty": {"type": "none"}, "evaluatorInput": "123.4+SN",
             "offset": "SN"})",
         {}},
        {"offset SP", {"SP+2", "", ""}, Unit::None, V1,
         R"({"value": 2, "uncertainty": {"type": "none"}, "evaluatorInput": "SP+2", "offset": "SP"})", {}},
        {"two symbols", {"A+B", "", ""}, Unit::Energy, V1,
         R"({"unit": "keV", "value": "A+B", "uncertainty": {"type": "none"}, "evaluatorInput": "A+B"})",
         {"[G E]: non-numeric value 'A+B' written as a string"}},
        {"leading plus", {"+12", "", ""}, Unit::None, V1,
         R"({"value": 12, "uncertainty": {"type": "none"}, "evaluatorInput": "+12"})", {}},
        {"empty value", {"", "", ""}, Unit::None, V1,
         R"({"value": "", "uncertainty": {"type": "none"}, "evaluatorInput": ""})",
         {"[G E]: non-numeric value '' written as a string"}},
        {"non-numeric with digits", {"(100)", "3", ""}, Unit::None, V1,
         R"j({"value": "(100)", "uncertainty": {"type": "symmetric", "value": 3}, "evaluatorInput": "(100) 3"})j",
         {"[G E]: non-numeric value '(100)' written as a string"}},
        {"overflowing number", {"1E999", "5", ""}, Unit::None, V1,
         R"({"value": "1E999", "uncertainty": {"type": "none"}, "evaluatorInput": "1E999 5"})",
         {"[G E]: non-numeric value '1E999' written as a string",
          "[G E]: uncertainty '5' not understood (kept in evaluatorInput)"}},
        {"infinity word", {"INF", "", ""}, Unit::None, V1,
         R"({"value": "INF", "uncertainty": {"type": "none"}, "evaluatorInput": "INF"})",
         {"[G E]: non-numeric value 'INF' written as a string"}},
        {"nsr keys", {"1.5", "", "2001AB12, 2002CD34"}, Unit::None, V1,
         R"({"value": 1.5, "uncertainty": {"type": "none"}, "evaluatorInput": "1.5",
             "nsrKeys": ["2001AB12", "2002CD34"]})",
         {}},
    };
    for (const BuildCase& c : cases) check(c);
}

// For time, the word after the last blank of the value is the unit, mapped through jsonTimeUnit
// and dropped from evaluatorInput. So 12.3 MS gives ms, and STABLE OR 5 Y gives y with STABLE OR 5
// as a string. A unit word may instead lead the uncertainty text, in either case. Without a unit
// word anywhere a warning is added, and LT does not count as one. When the unit already sits on
// the value side, a second NS in the uncertainty is not understood and is kept.
TEST(BuildQuantity, TimeUnits) {
    constexpr auto V1 = Dialect::V1;
    const std::vector<BuildCase> cases = {
        {"ms", {"12.3 MS", "4", ""}, Unit::Time, V1,
         R"({"unit": "ms", "value": 12.3, "uncertainty": {"type": "symmetric", "value": 0.4},
             "evaluatorInput": "12.3 4"})",
         {}},
        {"micro sign", {"4.5 \xC2\xB5s", "", ""}, Unit::Time, V1,
         R"({"unit": "us", "value": 4.5, "uncertainty": {"type": "none"}, "evaluatorInput": "4.5"})", {}},
        {"greek mu", {"4.5 \xCE\xBCs", "", ""}, Unit::Time, V1,
         R"({"unit": "us", "value": 4.5, "uncertainty": {"type": "none"}, "evaluatorInput": "4.5"})", {}},
        {"unknown unit", {"3 FORTNIGHTS", "", ""}, Unit::Time, V1,
         R"({"unit": "fortnights", "value": 3, "uncertainty": {"type": "none"}, "evaluatorInput": "3"})", {}},
        {"width", {"1.2 KEV", "", ""}, Unit::Time, V1,
         R"({"unit": "keV", "value": 1.2, "uncertainty": {"type": "none"}, "evaluatorInput": "1.2"})", {}},
        {"no unit", {"15", "", ""}, Unit::Time, V1,
         R"({"value": 15, "uncertainty": {"type": "none"}, "evaluatorInput": "15"})",
         {"[G E]: time without unit '15'"}},
        {"last blank decides", {"STABLE OR 5 Y", "", ""}, Unit::Time, V1,
         R"({"unit": "y", "value": "STABLE OR 5", "uncertainty": {"type": "none"}, "evaluatorInput": "STABLE OR 5"})",
         {"[G E]: non-numeric value 'STABLE OR 5' written as a string"}},
        // T=2.5 NS 3 on a continuation card: the unit leads the uncertainty text.
        {"unit in uncertainty", {"2.5", "NS 3", ""}, Unit::Time, V1,
         R"({"unit": "ns", "value": 2.5, "uncertainty": {"type": "symmetric", "value": 0.3},
             "evaluatorInput": "2.5 3"})",
         {}},
        {"unit alone in uncertainty", {"2.5", "NS", ""}, Unit::Time, V1,
         R"({"unit": "ns", "value": 2.5, "uncertainty": {"type": "none"}, "evaluatorInput": "2.5"})", {}},
        {"unit in uncertainty, lower case", {"2.5", "ms +3-2", ""}, Unit::Time, V1,
         R"({"unit": "ms", "value": 2.5, "uncertainty": {"type": "asymmetric", "upperLimit": 0.3, "lowerLimit": 0.2},
             "evaluatorInput": "2.5 +3-2"})",
         {}},
        {"uncertainty without unit word", {"2.5", "3", ""}, Unit::Time, V1,
         R"({"value": 2.5, "uncertainty": {"type": "symmetric", "value": 0.3}, "evaluatorInput": "2.5 3"})",
         {"[G E]: time without unit '2.5'"}},
        {"limit is no unit", {"2.5", "LT", ""}, Unit::Time, V1,
         R"({"value": 2.5, "uncertainty": {"type": "limit", "limitType": "upper"}, "evaluatorInput": "2.5"})",
         {"[G E]: time without unit '2.5'"}},
        {"unit word only on the value side", {"2.5 NS", "NS", ""}, Unit::Time, V1,
         R"({"unit": "ns", "value": 2.5, "uncertainty": {"type": "none"}, "evaluatorInput": "2.5 NS"})",
         {"[G E]: uncertainty 'NS' not understood (kept in evaluatorInput)"}},
    };
    for (const BuildCase& c : cases) check(c);
}

// Upper-case codes map through the table, a lower-case ms is kept, Mev also gives MeV, and both
// micro signs followed by s give us. Other words are lower-cased: MIN gives min, and the micro
// sign with S gives the micro sign with s, not us.
TEST(JsonTimeUnit, TableAndFallbacks) {
    const std::vector<std::pair<const char*, const char*>> table = {
        {"Y", "y"},   {"D", "d"},   {"H", "h"},   {"M", "m"},   {"S", "s"},   {"MS", "ms"},   {"US", "us"},
        {"NS", "ns"}, {"PS", "ps"}, {"FS", "fs"}, {"AS", "as"}, {"ZS", "zs"}, {"KY", "ky"},   {"MY", "My"},
        {"GY", "Gy"}, {"TY", "Ty"}, {"PY", "Py"}, {"EY", "Ey"}, {"ZY", "Zy"}, {"YY", "Yy"},   {"EV", "eV"},
        {"KEV", "keV"}, {"MEV", "MeV"}, {"ms", "ms"}, {"Mev", "MeV"}, {"\xC2\xB5s", "us"}, {"\xCE\xBCs", "us"},
        {"\xC2\xB5S", "\xC2\xB5s"}, {"MIN", "min"}, {"", ""},
    };
    for (const auto& [in, out] : table) EXPECT_EQ(jsonTimeUnit(in), out) << in;
    EXPECT_TRUE(isTimeUnitWord("ns"));
    EXPECT_TRUE(isTimeUnitWord("\xCE\xBCs"));
    EXPECT_FALSE(isTimeUnitWord("LT"));
    EXPECT_FALSE(isTimeUnitWord(""));
}

// The result is the uncertainty digits times the worth of the value's last written digit. Trailing
// zeros count, so 1.20 makes 10 worth 0.1. A trailing point means units, so 100. gives 3. The
// exponent shifts the worth, so 12.5E-3 makes 3 worth 3e-4. A non-numeric value leaves the digits
// unscaled.
TEST(ScaleUncertainty, LastDigitOfTheValue) {
    const std::string manyNines(400, '9');
    struct Case {
        const char* value;
        const char* unc;
        double want;
    };
    const std::vector<Case> cases = {
        {"1.234", "12", 0.012}, {"1234", "5", 5},     {"1.2E+3", "5", 500}, {"12.5E-3", "3", 3e-4},
        {"1.20", "10", 0.1},    {"1.2", "1", 0.1},     {"100.", "3", 3},     {"5E2", "1", 100},
        {"ABC", "7", 7},        {"1.5e-2", "15", 1.5e-2},
        // Digits or exponents beyond the double range give no uncertainty, never infinity.
        {"1E400", "5", 0},      {"1E99999999999999999999", "5", 0}, {"1", manyNines.c_str(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(scaleUncertainty(c.value, c.unc), c.want) << c.value << " " << c.unc;
}

// A symbol such as X, Y, SN or SP may stand on either side of the plus, with a plain number on the
// other. Lower case, XY, a missing side and a malformed number fail. On failure both outputs keep
// "keep", so they are written only on success.
TEST(SplitOffset, Forms) {
    struct Case {
        const char* text;
        bool ok;
        const char* offset;
        const char* number;
    };
    const std::vector<Case> cases = {
        {"X+123.4", true, "X", "123.4"}, {"123.4+SN", true, "SN", "123.4"}, {"SP+5", true, "SP", "5"},
        {"123+Y", true, "Y", "123"},     {"A+B", false, "keep", "keep"},     {"+12", false, "keep", "keep"},
        {"X+", false, "keep", "keep"},   {"x+12", false, "keep", "keep"},    {"XY+12", false, "keep", "keep"},
        {"123", false, "keep", "keep"},  {"X+1.2.3", false, "keep", "keep"}, {"", false, "keep", "keep"},
    };
    for (const Case& c : cases) {
        std::string offset = "keep";
        std::string number = "keep";
        EXPECT_EQ(splitOffset(c.text, offset, number), c.ok) << c.text;
        EXPECT_EQ(offset, c.offset) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

// isNumber takes a whole decimal text with optional leading whitespace, sign and leading point,
// and turns underflow into 0. Trailing blanks, words such as inf or nan, hex, overflow past the
// double range and an embedded NUL all fail. The output stays -99 on failure, and the one-argument
// form gives the same verdict.
TEST(NumberTexts, IsNumberAndAllDigits) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const std::vector<Case> cases = {
        {"1.5E+3", true, 1500}, {"-2", true, -2},  {" 7", true, 7},     {"\t7", true, 7},  {".5", true, 0.5},
        {"+.5", true, 0.5},     {"1e-400", true, 0}, {"1.5 ", false, 0}, {"", false, 0},    {".", false, 0},
        {"1e", false, 0},       {"inf", false, 0}, {"-INFINITY", false, 0}, {"nan", false, 0}, {"1e999", false, 0},
        {"0x1A", false, 0},     {"12a", false, 0}, {"- 1", false, 0},
    };
    for (const Case& c : cases) {
        double x = -99;
        EXPECT_EQ(isNumber(c.text, &x), c.ok) << c.text;
        EXPECT_EQ(x, c.ok ? c.value : -99) << c.text;
        EXPECT_EQ(isNumber(c.text), c.ok) << c.text;
    }
    EXPECT_FALSE(isNumber(std::string_view("12\0" "3", 4)));

    // allDigits needs at least one character and only 0 to 9, so no sign, blank or letter passes.
    EXPECT_TRUE(allDigits("0123456789"));
    EXPECT_FALSE(allDigits(""));
    EXPECT_FALSE(allDigits("12a"));
    EXPECT_FALSE(allDigits("-1"));
    EXPECT_FALSE(allDigits("1 2"));
}

// itemText quotes the value, adds the uncertainty after a blank when present and the keys in
// parentheses. A null item reads (absent).
TEST(ItemText, QuotedForms) {
    const EnsdfItem plain{"5", "", ""};
    const EnsdfItem full{"1.23", "4", "2001AB12"};
    const EnsdfItem keysOnly{"1.23", "", "2001AB12,2002CD34"};
    EXPECT_EQ(itemText(nullptr), "(absent)");
    EXPECT_EQ(itemText(&plain), "'5'");
    EXPECT_EQ(itemText(&full), "'1.23 4 (2001AB12)'");
    EXPECT_EQ(itemText(&keysOnly), "'1.23 (2001AB12,2002CD34)'");
}

// sameItem compares values within a tolerance, scaled uncertainties (1.20 10 equals 1.2 1, both
// 0.1), offsets, keys and limit direction and inclusiveness. Units compare ignoring case and
// whether they sit in the value or uncertainty text. 12.3 MS and 12300 US differ although the
// times are equal, because units must match. Non-numeric values compare as exact text, so a
// trailing blank makes them differ.
TEST(SameItem, Meanings) {
    struct Case {
        const char* name;
        EnsdfItem a;
        EnsdfItem b;
        Unit unit;
        bool same;
    };
    const std::vector<Case> cases = {
        {"same texts", {"ABC", "", ""}, {"ABC", "", ""}, Unit::None, true},
        {"other strings", {"ABC", "", ""}, {"ABD", "", ""}, Unit::None, false},
        {"trailing zeros", {"1.20", "10", ""}, {"1.2", "1", ""}, Unit::Energy, true},
        {"offset differs", {"1.2", "", ""}, {"1.2+X", "", ""}, Unit::Energy, false},
        {"other offsets", {"X+1.2", "", ""}, {"Y+1.2", "", ""}, Unit::Energy, false},
        {"values differ", {"1.2", "", ""}, {"1.3", "", ""}, Unit::None, false},
        {"within tolerance", {"100", "", ""}, {"100.0000000000001", "", ""}, Unit::None, true},
        {"keys differ", {"1.2", "", "2001AB12"}, {"1.2", "", ""}, Unit::None, false},
        {"units differ", {"12.3 MS", "", ""}, {"12300 US", "", ""}, Unit::Time, false},
        {"unit case", {"12.3 MS", "4", ""}, {"12.30 ms", "40", ""}, Unit::Time, true},
        {"unit moved to the uncertainty", {"2.5", "NS 3", ""}, {"2.5 NS", "3", ""}, Unit::Time, true},
        {"symmetric differs", {"1.2", "1", ""}, {"1.2", "2", ""}, Unit::None, false},
        {"symmetric against asymmetric", {"1.2", "1", ""}, {"1.2", "+1-1", ""}, Unit::None, false},
        {"asymmetric in both orders", {"1.2", "+3-2", ""}, {"1.2", "-2+3", ""}, Unit::None, true},
        {"asymmetric with more digits", {"1.20", "+30-20", ""}, {"1.2", "+3-2", ""}, Unit::None, true},
        // An edit of the limits of an asymmetric uncertainty is a change.
        {"asymmetric upper differs", {"1.2", "+3-2", ""}, {"1.2", "+4-2", ""}, Unit::None, false},
        {"asymmetric lower differs", {"1.2", "+3-2", ""}, {"1.2", "+3-1", ""}, Unit::None, false},
        // An edit from LT to LE (or to GT) is a change.
        {"limit inclusive differs", {"5", "LT", ""}, {"5", "LE", ""}, Unit::None, false},
        {"limit direction differs", {"5", "LT", ""}, {"5", "GT", ""}, Unit::None, false},
        {"limit same", {"5", "LT", ""}, {"5.0", "LT", ""}, Unit::None, true},
        {"approximate", {"5", "AP", ""}, {"5.0", "AP", ""}, Unit::None, true},
        {"approximate against calculated", {"5", "AP", ""}, {"5", "CA", ""}, Unit::None, false},
        {"non-numeric", {"A+B", "", ""}, {"A+B ", "", ""}, Unit::None, false},
    };
    // Each pair is checked in both orders, so the comparison must not depend on argument order.
    for (const Case& c : cases) {
        EXPECT_EQ(sameItem(&c.a, &c.b, c.unit), c.same) << c.name;
        EXPECT_EQ(sameItem(&c.b, &c.a, c.unit), c.same) << c.name << " (swapped)";
    }
    // Two null items count as the same, but a null against a present item does not.
    const EnsdfItem x{"1", "", ""};
    EXPECT_TRUE(sameItem(nullptr, nullptr, Unit::None));
    EXPECT_FALSE(sameItem(&x, nullptr, Unit::None));
    EXPECT_FALSE(sameItem(nullptr, &x, Unit::None));
}

// number reads only the numeric value member of a quantity object. A null pointer, a string value
// or a bare number all return 0 and set ok to false.
TEST(Number, ValueMember) {
    bool ok = true;
    EXPECT_EQ(number(nullptr, ok), 0);
    EXPECT_FALSE(ok);
    const Json q = Json::parse(R"({"value": 12.5})");
    EXPECT_EQ(number(&q, ok), 12.5);
    EXPECT_TRUE(ok);
    const Json s = Json::parse(R"({"value": "12.5"})");
    EXPECT_EQ(number(&s, ok), 0);
    EXPECT_FALSE(ok);
    const Json n = Json::parse("12.5");
    EXPECT_EQ(number(&n, ok), 0);
    EXPECT_FALSE(ok);
}

// readValUnc needs a numeric value and reads plus and minus from a symmetric or asymmetric
// uncertainty, counting a missing part as 0. A limit is taken as 0 with a note but still succeeds.
// When the type carries no numbers, evaluatorInput is checked: anything after the value other than
// blanks, such as ZZ or +3-2A, makes it fail with a message that end points are not recalculated.
TEST(ReadValUnc, Quantities) {
    struct Case {
        const char* quantity;  // nullptr for none
        bool ok;
        ValUnc want;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {nullptr, false, {}, {"endpoint energy: Q value missing"}},
        {R"({"value": "12 keV"})", false, {}, {"endpoint energy: Q value is not numeric"}},
        {R"({"evaluatorInput": "12"})", false, {}, {"endpoint energy: Q value is not numeric"}},
        {R"({"value": 100})", true, {100, 0, 0}, {}},
        {R"({"value": 100, "uncertainty": {"type": "symmetric", "value": 3}})", true, {100, 3, 3}, {}},
        {R"({"value": 100, "uncertainty": {"type": "symmetric"}})", true, {100, 0, 0}, {}},
        {R"({"value": 100, "uncertainty": {"type": "asymmetric", "upperLimit": 3, "lowerLimit": 2}})", true,
         {100, 3, 2}, {}},
        {R"({"value": 100, "uncertainty": {"type": "asymmetric", "lowerLimit": 2}})", true, {100, 0, 2}, {}},
        {R"({"value": 100, "uncertainty": {"type": "limit", "limitType": "upper"}, "evaluatorInput": "100 LT"})",
         true, {100, 0, 0}, {"endpoint energy: uncertainty of type 'limit' for Q value, taken as 0"}},
        {R"({"value": 100, "uncertainty": {"type": "none"}, "evaluatorInput": "100 ZZ"})", false, {100, 0, 0},
         {"endpoint energy: uncertainty of the Q value not understood ('100 ZZ'): endpoint energies not "
          "recalculated"}},
        {R"({"value": 100, "uncertainty": {"type": "unreported"}, "evaluatorInput": " 100 "})", true, {100, 0, 0},
         {}},
        {R"({"value": 100, "uncertainty": {}, "evaluatorInput": "100"})", true, {100, 0, 0}, {}},
        {R"({"value": 100, "evaluatorInput": "100 +3-2A"})", false, {100, 0, 0},
         {"endpoint energy: uncertainty of the Q value not understood ('100 +3-2A'): endpoint energies not "
          "recalculated"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity != nullptr ? c.quantity : "(none)");
        const Json q = c.quantity != nullptr ? Json::parse(c.quantity) : Json();
        // Fields start at -1 so that a success which left one unwritten would show. They are
        // compared only for rows expected to succeed.
        ValUnc out{-1, -1, -1};
        std::vector<std::string> problems;
        EXPECT_EQ(readValUnc(c.quantity != nullptr ? &q : nullptr, "Q value", out, problems), c.ok);
        EXPECT_EQ(problems, c.problems);
        if (c.ok) {
            EXPECT_EQ(out.value, c.want.value);
            EXPECT_EQ(out.plus, c.want.plus);
            EXPECT_EQ(out.minus, c.want.minus);
        }
    }
}

}  // namespace
}  // namespace ensdf
