// Numbers, quantities, spins and field placement.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "generate/Converter.h"

namespace ensdf {
namespace {

// One case of ensdfValueUnc: the inputs and the expected value and uncertainty texts.
struct ValueUncCase {
    double value;
    double uncertainty;
    const char* text;
    const char* digits;
};

// The uncertainty is written in units of the value's last digit, and the value gains digits to
// match it. 0.25 on 100 gives "100.00" and 25. 12 on 1234.5 gives 120 tenths. 4e5 on 2.3e7 gives
// "2.30E+7" and 4. A zero or negative uncertainty gives no digits.
TEST(EnsdfValueUnc, WritesTheUncertaintyInUnitsOfTheLastDigit) {
    const ValueUncCase cases[] = {
        {1234.5, 0.3, "1234.5", "3"},     {1234.5, 12, "1234.5", "120"},  {100, 0.25, "100.00", "25"},
        {0.5, 0.05, "0.50", "5"},         {1.5e-5, 2e-6, "1.5E-5", "2"},  {2.3e7, 4e5, "2.30E+7", "4"},
        {12.3, 0, "12.3", ""},            {12.3, -1, "12.3", ""},         {0, 0.5, "0.0", "5"},
    };
    for (const ValueUncCase& c : cases) {
        auto [value, digits] = ensdfValueUnc(c.value, c.uncertainty);
        EXPECT_EQ(value, c.text) << c.value << " " << c.uncertainty;
        EXPECT_EQ(digits, c.digits) << c.value << " " << c.uncertainty;
    }
}

// 0.00012 stays plain while 1e-5 takes an exponent; 12.5 stays plain while 1e7 does not. Trailing
// zeros and a bare point are dropped (3.0 gives "3"). 99999999.6 keeps all nine digits instead of
// rounding to 1E+8.
TEST(ShortNumber, UsesPlainDecimalsInsideTheRangeAndExponentsOutside) {
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.5"},         {0.00012, "0.00012"}, {1e-5, "1E-5"},   {123456789, "1.23456789E+8"},
        {1e7, "1E+7"},          {0, "0"},             {99999999.6, "9.99999996E+7"},
        {-2.5e-6, "-2.5E-6"},   {3.0, "3"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(shortNumber(x), text) << x;
}

// Only a non-empty result is checked for the largest double, the smallest subnormal and near-limit
// pairs.
TEST(ShortNumber, SurvivesExtremeValues) {
    EXPECT_FALSE(shortNumber(1e308).empty());
    EXPECT_FALSE(shortNumber(4.9e-324).empty());
    EXPECT_FALSE(ensdfValueUnc(1e300, 1e299).first.empty());
    EXPECT_FALSE(ensdfValueUnc(5e-320, 1e-321).first.empty());
}

// The fixture keeps one Converter, whose warnings accumulate across calls in a test. render parses
// into the member held, so the pointer given to quantity stays valid after the call and its read
// marks can be checked afterwards.
class QuantityTest : public ::testing::Test {
protected:
    Json document = Json::parse(R"({"header": {}})");
    Converter converter{document, JsonToEnsdfOptions{}};

    Field render(const char* quantityText, bool withUnit = false) {
        held = Json::parse(quantityText);
        return converter.quantity(&held, withUnit);
    }
    Json held;
};

struct QuantityCase {
    const char* json;
    bool withUnit;
    const char* value;
    const char* uncertainty;
};

TEST_F(QuantityTest, RendersEveryUncertaintyType) {
    const QuantityCase cases[] = {
        // symmetric: zero or missing width gives the value alone
        {R"({"value": 12.3, "uncertainty": {"type": "symmetric", "value": 0}})", false, "12.3", ""},
        {R"({"value": 12.3, "uncertainty": {"type": "symmetric"}})", false, "12.3", ""},
        // the input text wins for both parts
        {R"({"value": 12.30001, "uncertainty": {"type": "symmetric", "value": 0.4}, "evaluatorInput": "12.3 4"})",
         false, "12.3", "4"},
        // an input without uncertainty part: both texts from the numbers
        {R"({"value": 12.3, "uncertainty": {"type": "symmetric", "value": 0.4}, "evaluatorInput": "12.3"})",
         false, "12.3", "4"},
        {R"({"value": 1.25, "uncertainty": {"type": "asymmetric", "upperLimit": 0.05, "lowerLimit": 0.03}})",
         false, "1.25", "+5-3"},
        {R"({"value": 1.25, "uncertainty": {"type": "asymmetric"}, "evaluatorInput": "1.25 +5-3"})", false,
         "1.25", "+5-3"},
        {R"({"value": 3, "uncertainty": {"type": "limit", "limitType": "upper"}})", false, "3", "LT"},
        {R"({"value": 3, "uncertainty": {"type": "limit", "limitType": "upper", "isInclusive": true}})", false,
         "3", "LE"},
        {R"({"value": 3, "uncertainty": {"type": "limit", "limitType": "lower", "isInclusive": false}})", false,
         "3", "GT"},
        {R"({"value": 3, "uncertainty": {"type": "limit", "limitType": "lower", "isInclusive": true}})", false,
         "3", "GE"},
        {R"({"value": 3, "uncertainty": {"type": "unreported"}})", false, "3", ""},
        {R"({"value": 3, "uncertainty": {"type": "none"}})", false, "3", ""},
        {R"({"value": 3, "uncertainty": {"type": "approximation"}})", false, "3", "AP"},
        {R"({"value": 3, "uncertainty": {"type": "approximate"}, "evaluatorInput": "3 SY"})", false, "3", "SY"},
        {R"({"value": 3, "uncertainty": {"type": "approximation"}, "evaluatorInput": "3 CA"})", false, "3", "CA"},
        {R"({"value": 3, "uncertainty": {"type": "calculated"}})", false, "3", "CA"},
        {R"({"value": 3, "uncertainty": {"type": "systematics"}})", false, "3", "SY"},
        {R"({"value": 3, "uncertainty": {"type": "range"}, "evaluatorInput": "3 2-4"})", false, "3", "2-4"},
        {R"({"value": 3})", false, "3", ""},
        // offsets, units, texts
        {R"({"value": 123.4, "offset": "X", "uncertainty": {"type": "none"}})", false, "X+123.4", ""},
        {R"({"value": 123.4, "offset": "X", "evaluatorInput": "123.4+X"})", false, "123.4+X", ""},
        {R"({"unit": "y", "value": 5.27, "uncertainty": {"type": "none"}})", true, "5.27 Y", ""},
        {R"({"unit": "y", "value": 5.27, "uncertainty": {"type": "none"}})", false, "5.27", ""},
        {"{\"unit\": \"\xC2\xB5s\", \"value\": 2}", true, "2 US", ""},
        {"{\"unit\": \"\xCE\xBCs\", \"value\": 2}", true, "2 US", ""},
        {R"({"unit": "ms", "value": 12.3, "uncertainty": {"type": "symmetric", "value": 0.2}})", true, "12.3 MS",
         "2"},
        {R"({"value": "A+B", "uncertainty": {"type": "none"}})", false, "A+B", ""},
    };
    // Each case also requires that every member of the quantity was read.
    for (const QuantityCase& c : cases) {
        Field f = render(c.json, c.withUnit);
        EXPECT_TRUE(f.present);
        EXPECT_EQ(f.value, c.value) << c.json;
        EXPECT_EQ(f.uncertainty, c.uncertainty) << c.json;
        EXPECT_TRUE(held.unusedPaths().empty()) << c.json;
    }
}

// The four warnings come in call order from the shared converter. An upper limit with input "3 GT"
// is flagged because the input disagrees with the limit.
TEST_F(QuantityTest, WarnsAboutTypesItCannotWriteExactly) {
    render(R"({"value": 3, "uncertainty": {"type": "limit", "limitType": "both"}})");
    render(R"({"value": 3, "uncertainty": {"type": "limit", "limitType": "upper"}, "evaluatorInput": "3 GT"})");
    render(R"({"value": 3, "uncertainty": {"type": "range"}, "evaluatorInput": "3 2-4"})");
    render(R"({"value": 3, "uncertainty": {"type": "fuzzy"}, "evaluatorInput": "3 F"})");
    const std::vector<std::string> expected{
        "unknown limitType 'both'",
        "limit with extra evaluatorInput text: '3 GT'",
        "uncertainty of type 'range' written from evaluatorInput: '3 2-4'",
        "unknown uncertainty type 'fuzzy' (evaluatorInput '3 F')",
    };
    EXPECT_EQ(converter.reportedWarnings(), expected);
}

TEST_F(QuantityTest, KeepsAnUncertaintyTextTheCreationCouldNotRead) {
    // "(0.012 3)" has no numeric form: the document keeps it in its input text only
    Field f = render(R"j({"value": "(0.012", "uncertainty": {"type": "none"}, "evaluatorInput": "(0.012 3)"})j");
    EXPECT_EQ(f.value, "(0.012");
    EXPECT_EQ(f.uncertainty, "3)");
}

// A bare number or string where an object is expected is used as the value text; for a spin, a
// bare string is returned as is.
TEST_F(QuantityTest, AScalarWhereAQuantityBelongsGivesItsValue) {
    EXPECT_EQ(render("12.5").value, "12.5");
    EXPECT_EQ(render(R"("12 keV")").value, "12 keV");
    Json text = Json::parse(R"("3/2+")");
    EXPECT_EQ(converter.spin(&text), "3/2+");
}

TEST_F(QuantityTest, AbsentQuantityIsNotPresent) {
    Field f = converter.quantity(nullptr, true);
    EXPECT_FALSE(f.present);
    EXPECT_TRUE(f.value.empty());
}

TEST(ContItem, WritesEveryUncertaintyForm) {
    EXPECT_EQ(contItem("RI", Field{true, "12.5", "3", ""}), "RI=12.5 3");
    EXPECT_EQ(contItem("T", Field{true, "1.2 NS", "LT", ""}), "T<1.2 NS");
    EXPECT_EQ(contItem("T", Field{true, "1.2 NS", "LE", ""}), "T<=1.2 NS");
    EXPECT_EQ(contItem("T", Field{true, "1.2 NS", "GT", ""}), "T>1.2 NS");
    EXPECT_EQ(contItem("T", Field{true, "1.2 NS", "GE", ""}), "T>=1.2 NS");
    EXPECT_EQ(contItem("BR", Field{true, "0.5", "AP", ""}), "BR AP 0.5");
    EXPECT_EQ(contItem("E", Field{true, "100.0", "2", "1999XY01"}), "E=100.0 2 (1999XY01)");
    EXPECT_EQ(contItem("E", Field{true, "100.0", "", ""}), "E=100.0");
}

// The first field fits: seven characters in 10-19 and the uncertainty in 20-21, with no item.
TEST_F(QuantityTest, PutFieldPlacesWhatFitsAndTurnsTheRestIntoItems) {
    const FieldColumns energy = Converter::column("G", "E");  // 10-19 [20-21]
    std::vector<std::string> items;
    Card card(" 60NI", ' ', ' ', 'G', ' ');
    converter.putField(card, energy, Field{true, "1234.56", "12", ""}, items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(cols(card.text(), 10, 19), "1234.56");
    EXPECT_EQ(cols(card.text(), 20, 21), "12");

    Card full(" 60NI", ' ', ' ', 'G', ' ');
    // Each field that does not fit becomes an item in call order and leaves the card blank. Ten
    // characters would touch the uncertainty, NSR keys have no column, and "123" is wider than two
    // columns. A field with no value gives nothing at all.
    converter.putField(full, energy, Field{true, "1234.56789", "12", ""}, items);  // would run together
    converter.putField(full, energy, Field{true, "12.5", "3", "2001AB01"}, items);  // keys never fit
    converter.putField(full, energy, Field{true, "12.5", "123", ""}, items);
    converter.putField(full, energy, Field{true, "", "3", ""}, items);  // nothing to write
    EXPECT_EQ(items, (std::vector<std::string>{"E=1234.56789 12", "E=12.5 3 (2001AB01)", "E=12.5 123"}));
    EXPECT_EQ(full.text(), " 60NI  G");
    // An unknown field name for a record type throws logic_error, not a warning.
    EXPECT_THROW(Converter::column("G", "XX"), std::logic_error);
}

struct SpinCase {
    const char* json;
    const char* text;
};

// "(3/2)-,(5/2)-" shares one parity, so it merges to "(3/2,5/2)-". "(1)+,(2)-" has different
// parities and stays. "(1+),(2+)" merges inside one parenthesis. evaluatorInput is preferred over
// stringRepresentation, and none of these cases warns.
TEST_F(QuantityTest, SpinTextsAreMergedOrRebuilt) {
    const SpinCase cases[] = {
        {R"({"evaluatorInput": "(3/2)-,(5/2)-"})", "(3/2,5/2)-"},
        {R"({"stringRepresentation": "(1)+,(2)-"})", "(1)+,(2)-"},
        {R"j({"stringRepresentation": "(1+),(2+)"})j", "(1+,2+)"},
        {R"({"stringRepresentation": "1/2+", "values": [{"twoTimesSpin": 1, "parity": "+"}]})", "1/2+"},
        {R"({"evaluatorInput": "3/2", "stringRepresentation": "5/2"})", "3/2"},
        {R"({"stringRepresentation": "(1,2)+"})", "(1,2)+"},
    };
    for (const SpinCase& c : cases) {
        Json s = Json::parse(c.json);
        EXPECT_EQ(converter.spin(&s), c.text) << c.json;
        // only the first text member is read
        std::vector<std::string> unread;
        if (s.get("evaluatorInput") != nullptr && s.get("stringRepresentation") != nullptr)
            unread.push_back(".stringRepresentation");
        EXPECT_EQ(s.unusedPaths(), unread) << c.json;
    }
    EXPECT_TRUE(converter.reportedWarnings().empty());
}

// Tentative spin wraps only the spin, as in "(3/2)+", and tentative parity only the parity, as in
// "2(-)". Both together give "(1+)". A value with only a parity gives "-". A negative twoTimesSpin
// gives an empty text. A fresh converter per case makes each case's single warning countable.
TEST_F(QuantityTest, SpinRebuiltFromValuesWarns) {
    const SpinCase cases[] = {
        {R"({"values": [{"twoTimesSpin": 3, "isTentativeSpin": true, "parity": "+"}]})", "(3/2)+"},
        {R"({"values": [{"twoTimesSpin": 4, "parity": "-", "isTentativeParity": true}]})", "2(-)"},
        {R"({"values": [{"twoTimesSpin": 2, "isTentativeSpin": true, "parity": "+", "isTentativeParity": true},
                        {"parity": "-"}]})",
         "(1+),-"},
        {R"({"values": [{"twoTimesSpin": -2}]})", ""},
    };
    for (const SpinCase& c : cases) {
        Json s = Json::parse(c.json);
        Converter fresh{document, JsonToEnsdfOptions{}};
        EXPECT_EQ(fresh.spin(&s), c.text) << c.json;
        ASSERT_EQ(fresh.reportedWarnings().size(), 1u);
        EXPECT_EQ(fresh.reportedWarnings()[0],
                  "spinParity without evaluatorInput/stringRepresentation rebuilt as '" + std::string(c.text) + "'");
    }
    EXPECT_EQ(converter.spin(nullptr), "");
}

// "uncertain" puts ? and "inferred" puts S in column 80. An unknown value leaves the card
// unchanged and warns.
TEST_F(QuantityTest, ExistenceSetsColumn80) {
    Json uncertain = Json::parse(R"({"existence": "uncertain"})");
    Json inferred = Json::parse(R"({"existence": "inferred"})");
    Json odd = Json::parse(R"({"existence": "maybe"})");
    Card a(" 60NI", ' ', ' ', 'L', ' '), b(" 60NI", ' ', ' ', 'L', ' '), c(" 60NI", ' ', ' ', 'L', ' ');
    converter.existence(a, &uncertain);
    converter.existence(b, &inferred);
    converter.existence(c, &odd);
    EXPECT_EQ(cols(a.text(), 80, 80), "?");
    EXPECT_EQ(cols(b.text(), 80, 80), "S");
    EXPECT_EQ(c.text(), " 60NI  L");
    EXPECT_EQ(converter.reportedWarnings(), std::vector<std::string>{"unknown existence value 'maybe'"});
}

// Only an array is joined; a single string or null gives an empty text.
TEST(JoinKeys, JoinsArrayElementsOnly) {
    Json keys = Json::parse(R"(["2001AB01", "2002CD02"])");
    Json text = Json::parse(R"("2001AB01")");
    EXPECT_EQ(joinKeys(&keys), "2001AB01,2002CD02");
    EXPECT_EQ(joinKeys(&text), "");
    EXPECT_EQ(joinKeys(nullptr), "");
}

// Only a valid ISO year-month-day is rewritten, with no leading zero on the day. Month 13, free
// text and a missing day come back unchanged. Oversized digit runs must not fail.
TEST(EnsdfDate, NamesTheMonth) {
    EXPECT_EQ(ensdfDate("2023-01-05"), "5-Jan-2023");
    EXPECT_EQ(ensdfDate("2020-12-31"), "31-Dec-2020");
    EXPECT_EQ(ensdfDate("2023-13-01"), "2023-13-01");
    EXPECT_EQ(ensdfDate("last spring"), "last spring");
    EXPECT_EQ(ensdfDate("2023-1"), "2023-1");
    EXPECT_FALSE(ensdfDate("99999999999999999999999-01-99999999999999999999").empty());
}


// Every fixed field the writer places by the layout table comes back from the reader with the same
// value and uncertainty, each written alone and filling its columns.
TEST(RecordLayouts, EveryFieldWrittenReadsBack) {
    // A record type with the characters of columns 7 and 8 of its card.
    struct Type {
        const char* name;
        char col7, col8;
    };
    const Type types[] = {{"ID", ' ', ' '}, {"P", ' ', 'P'}, {"N", ' ', 'N'}, {"PN", 'P', 'N'}, {"L", ' ', 'L'},
                          {"G", ' ', 'G'},  {"B", ' ', 'B'}, {"E", ' ', 'E'}, {"A", ' ', 'A'}};
    const std::string digits = "123456789012345678901234567890";
    const Json document = Json::object();
    Converter writer(document, JsonToEnsdfOptions{});
    std::size_t checked = 0;
    for (const Type& t : types) {
        ASSERT_FALSE(recordLayout(t.name).empty()) << t.name;
        for (const FieldColumns& fc : recordLayout(t.name)) {
            SCOPED_TRACE(std::string(t.name) + " " + std::string(fc.name));
            Field f;
            f.present = true;
            // For G energy, columns 10-19 give "1234567890". The uncertainty takes uncLast -
            // uncFirst digits, so columns 20-21 give "1".
            f.value = digits.substr(0, static_cast<std::size_t>(fc.last - fc.first + 1));
            if (fc.uncFirst > 0) f.uncertainty = digits.substr(0, static_cast<std::size_t>(fc.uncLast - fc.uncFirst));
            Card card(" 60NI", ' ', t.col7, t.col8);
            std::vector<std::string> items;
            writer.putField(card, Converter::column(t.name, fc.name), f, items);
            ASSERT_TRUE(items.empty()) << items.front();
            std::vector<std::string> lines;
            // Every record type other than ID is read after an identification card for the same
            // nucid.
            if (std::string(t.name) != "ID") lines.push_back(" 60NI    60CO B- DECAY");
            lines.push_back(card.text());
            const EnsdfDataset ds = parseEnsdf(lines);
            const EnsdfRecord* record = nullptr;
            // If a type appears more than once, the last record of that type is the one checked.
            for (const EnsdfRecord& r : ds.records)
                if (r.type == t.name) record = &r;
            ASSERT_NE(record, nullptr);
            const EnsdfItem* item = record->item(fc.name);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->value, f.value);
            EXPECT_EQ(item->uncertainty, f.uncertainty);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 48u);  // with the texts of the N and PN cards beyond their fields
}

}  // namespace
}  // namespace ensdf
