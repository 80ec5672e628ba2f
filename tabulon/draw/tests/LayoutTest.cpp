// The layout's promises checked on its own boxes: labels and arrows never overlap, everything
// lies inside the viewBox, levels stand in order of energy at least a row apart; and the texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include "draw/Draw.h"
#include "draw/Layout.h"
#include "draw/Scheme.h"
#include "draw/TextRuns.h"
#include "draw/tests/Readable.h"
#include "json/Json.h"
#include "testsupport/Program.h"

namespace {

using namespace ensdf;
using namespace ensdf::draw;
using ensdf::draw::check::expectReadable;

// Builds the JSON text of one level. The energy value and its evaluatorInput both come from
// std::to_string, so 1000 gives the text "1000.000000". The half-life is the same for every level.
// `extra` is pasted just before the closing brace, so it must begin with a comma, as the existence
// field does.
std::string level(double e, const std::string& spin, const std::string& gammas, const std::string& extra = "") {
    std::string text = "{\"energy\": {\"unit\": \"keV\", \"value\": " + std::to_string(e) +
                       ", \"evaluatorInput\": \"" + std::to_string(e) + "\"}, \"spinParity\": {\"stringRepresentation\": \"" +
                       spin + "\"}, \"halfLife\": {\"unit\": \"us\", \"value\": 1, \"evaluatorInput\": \"1.25 3\"}";
    // emittedGammas is left out entirely when there are no gamma indices, rather than written as
    // an empty list.
    if (!gammas.empty()) text += ", \"emittedGammas\": [" + gammas + "]";
    return text + extra + "}";
}

// A crowded scheme: 40 levels 1 keV apart over a few far ones, each level emitting to the
// two below it, every level fed, labels with markup.
Json crowded() {
    std::string levels, gammas, betas;
    int g = 0;
    // Levels 0-39 lie at 1000-1039 keV. Levels 40-43 lie at 3000 + 500·i, which gives 23000,
    // 23500, 24000 and 24500 keV.
    for (int i = 0; i < 44; ++i) {
        const double e = i < 40 ? 1000 + i : 3000 + 500.0 * i;
        std::string emitted;
        // Level 0 emits nothing, level 1 emits one gamma, and every later level emits two. That
        // makes 0 + 1 + 2·42 = 85 gammas, the gammaCount expected below.
        for (int f = std::max(0, i - 2); f < i; ++f) {
            if (!emitted.empty()) emitted += ", ";
            // g counts across all levels, so each index names the gamma's position in gammasTable
            // in the order the gammas are appended.
            emitted += std::to_string(g++);
            if (!gammas.empty()) gammas += ",\n";
            // The gamma's evaluatorInput repeats the level's energy text with an uncertainty, and
            // its intensity is an upper limit ("LT"). Both give long labels that crowd the
            // columns.
            gammas += "{\"energy\": {\"value\": 1, \"evaluatorInput\": \"" + std::to_string(e) +
                      " 12\"}, \"intensity\": {\"value\": 1, \"evaluatorInput\": \"1.0E-3 LT\"}, \"finalLevel\": " +
                      std::to_string(f) + "}";
        }
        if (!levels.empty()) levels += ",\n";
        // Every third level (i = 0, 3, …) gets the |b{+2} markup and the others a longer spin
        // list. Every fifth level is marked uncertain.
        levels += level(e, i % 3 ? "(3/2{+-},5/2){-1}" : "|b{+2}", emitted, i % 5 ? "" : ", \"existence\": \"uncertain\"");
        if (!betas.empty()) betas += ",\n";
        // One beta per level, so each of the 44 levels is fed, matching feedingCount.
        betas += "{\"intensity\": {\"value\": 1, \"evaluatorInput\": \"12.5 3\"}, \"logft\": {\"value\": 1, "
                 "\"evaluatorInput\": \"5.25\"}, \"finalLevel\": " + std::to_string(i) + "}";
    }
    return Json::parse("{\"header\": {\"a\": 100, \"symbol\": \"Ru\"}, \"decayMode\": \"B-\", "
                       "\"parent\": {\"a\": 100, \"symbol\": \"Tc\", \"spinParity\": {\"stringRepresentation\": \"1+\"}}, "
                       "\"levelsTable\": {\"levels\": [" + levels + "]}, \"gammasTable\": {\"gammas\": [" + gammas +
                       "]}, \"betasTable\": {\"betas\": [" + betas + "]}}");
}

TEST(Layout, CrowdedLevelsKeepTheirOrderARowApartWithoutOverlaps) {
    const Scheme scheme = readScheme(crowded());
    const Layout layout = layOut(scheme);
    ASSERT_EQ(layout.levelCount, 44u);
    EXPECT_EQ(layout.gammaCount, 85u);
    EXPECT_EQ(layout.feedingCount, 44u);
    expectReadable(layout);

    // Level lines in document order, which is the order of energy here: each higher one above.
    std::vector<double> y;
    for (const Item& it : layout.items)
        if (it.cls == "level") y.push_back(it.y);
    ASSERT_EQ(y.size(), 44u);
    // y grows downward, so a higher level has the smaller y. Levels only 1 keV apart would sit far
    // closer than 18 at scale, so this checks that the layout pushes them apart by at least a row.
    for (std::size_t i = 1; i < y.size(); ++i) EXPECT_GE(y[i - 1] - y[i], 18 - 1e-9) << "level " << i;
    // Where there is room the axis is to scale: 500 keV steps are equally far apart.
    EXPECT_NEAR(y[41] - y[42], y[42] - y[43], 1e-6);
    // The 500 keV step must exceed one row, so these spacings come from the energy scale and not
    // from the minimum gap.
    EXPECT_GT(y[41] - y[42], 18);

    // Columns run from the highest initial level down, left to right.
    double lastX = 0, lastY = -1;
    // lastY starts at -1 so the first arrow passes for any y ≥ 0. Each later gamma arrow must lie
    // strictly further right and no higher than the one before.
    for (const Item& it : layout.items) {
        if (it.kind != ItemKind::Arrow || it.cls.find("gamma") == std::string::npos) continue;
        EXPECT_GT(it.x, lastX);
        EXPECT_GE(it.y, lastY);
        lastX = it.x, lastY = it.y;
    }
}

TEST(Layout, LevelsOutOfOrderAreDrawnInOrderOfEnergy) {
    // The levels are given as 500, 0 and 1200 keV, so document order differs from energy order.
    const Json doc = Json::parse("{\"levelsTable\": {\"levels\": [" + level(500, "2+", "") + "," + level(0, "0+", "") +
                                 "," + level(1200, "4+", "") + "]}}");
    const Layout layout = layOut(readScheme(doc));
    std::vector<double> y;
    for (const Item& it : layout.items)
        if (it.cls == "level") y.push_back(it.y);
    ASSERT_EQ(y.size(), 3u);
    EXPECT_LT(y[2], y[0]);  // 1200 above 500
    EXPECT_LT(y[0], y[1]);  // 500 above 0
    expectReadable(layout);
}

TEST(Layout, ADocumentWithoutLevelsDrawsWhatItHasAndSaysSo) {
    // The only gamma names no level, so nothing can be placed: levels and gammas are both counted
    // as 0.
    const Json doc = Json::parse(R"({"header": {"a": 60, "symbol": "Ni"}, "decayMode": "B-",
        "parent": {"a": 60, "symbol": "Co"},
        "gammasTable": {"gammas": [{"energy": {"value": 1173, "evaluatorInput": "1173.2 1"}}]}})");
    const Drawing d = drawLevelScheme(doc);
    EXPECT_EQ(d.levels, 0u);
    EXPECT_EQ(d.gammas, 0u);
    ASSERT_GE(d.warnings.size(), 2u);
    EXPECT_EQ(d.warnings[0], "no levels: only the parent and the lists are drawn");
    EXPECT_EQ(d.warnings[1], "$.gammasTable.gammas[0]: no initial level, listed under the scheme");
    // The unplaced gamma still appears in the picture, listed by the text of its energy.
    EXPECT_NE(d.svg.find("γ not placed: 1173.2"), std::string::npos);
    // Even with no levels, the layout's boxes must stay inside the viewBox and apart.
    expectReadable(layOut(readScheme(doc)));
    // Not even an object's worth of content: still a picture.
    EXPECT_NE(drawLevelScheme(Json::parse("{}")).svg.find("</svg>"), std::string::npos);
}

TEST(Layout, TwoFeedingsOfOneLevelShareItsArrowAndAnOtherKindIsSaid) {
    // Two betas feed level 0 (60 and 40, only the second with a logft), and one alpha feeds it
    // too.
    const Json doc = Json::parse("{\"decayMode\": \"B-\", \"parent\": {\"a\": 1, \"symbol\": \"H\"}, "
                                 "\"levelsTable\": {\"levels\": [" + level(0, "0+", "") + "]}, "
                                 "\"betasTable\": {\"betas\": [{\"intensity\": {\"evaluatorInput\": \"60 3\"}, \"finalLevel\": 0},"
                                 "{\"intensity\": {\"evaluatorInput\": \"40 3\"}, \"logft\": {\"evaluatorInput\": \"5.5\"}, "
                                 "\"finalLevel\": 0}]}, "
                                 "\"alphasTable\": {\"alphas\": [{\"intensity\": {\"evaluatorInput\": \"1\"}, \"finalLevel\": 0}]}}");
    const Scheme scheme = readScheme(doc);
    ASSERT_EQ(scheme.feedings.size(), 1u);
    // Both betas merge into one feeding. The intensities are joined as "60, 40", and the logft
    // cell holds the single value that was given.
    ASSERT_EQ(scheme.feedings[0].cells.size(), 2u);
    EXPECT_EQ(plainText(scheme.feedings[0].cells[0]), "60, 40");
    EXPECT_EQ(plainText(scheme.feedings[0].cells[1]), "5.5");
    // The alphas are reported in a warning rather than drawn beside the betas.
    EXPECT_EQ(scheme.warnings, std::vector<std::string>{"$.alphasTable: 1 feeding(s) not drawn (the betas are)"});
    expectReadable(layOut(scheme));
}

TEST(Text, MarkupBecomesRunsAndNeverRawMarkup) {
    struct Case {
        std::string input;
        bool latex;
        std::string plain;
        std::vector<Shift> shifts;
    };
    // "{+2{+3}}" shows that nested raising is flattened into one superscript run. "a{b|" shows
    // that unbalanced markup is kept as written, in one plain run.
    const Case cases[] = {
        {"|b{+-}", false, "β-", {Shift::None, Shift::Super}},
        {"{+100}Tc", false, "100Tc", {Shift::Super, Shift::None}},
        {"B(E2){-W}|?1", false, "B(E2)W≈1", {Shift::None, Shift::Sub, Shift::None}},
        {"$\\gamma$-rays, $^{3}$He", true, "γ-rays, 3He", {Shift::None, Shift::Super, Shift::None}},
        {"{+2{+3}}", false, "23", {Shift::Super}},
        {"a{b|", false, "a{b|", {Shift::None}},
    };
    for (const Case& c : cases) {
        const RichText runs = c.latex ? latexRuns(c.input) : ensdfRuns(c.input);
        EXPECT_EQ(plainText(runs), c.plain) << c.input;
        std::vector<Shift> shifts;
        for (const TextRun& r : runs) shifts.push_back(r.shift);
        EXPECT_EQ(shifts, c.shifts) << c.input;
    }
    const RichText italic = ensdfRuns("log {Ift}");
    ASSERT_EQ(italic.size(), 2u);
    EXPECT_TRUE(italic[1].italic);

    std::string svg;
    appendRuns(svg, ensdfRuns("|b{+-}<&>"), 10);
    // At size 10 a raised run is drawn at 7 with a 3.5 shift. The markup characters after it are
    // escaped, not passed through.
    EXPECT_EQ(svg, "β<tspan font-size=\"7\" baseline-shift=\"3.5\">-</tspan>&lt;&amp;&gt;");
}

TEST(Text, EscapingKeepsTheXmlWellFormed) {
    EXPECT_EQ(xmlEscape("a<b>&\"c\""), "a&lt;b&gt;&amp;&quot;c&quot;");
    // The explicit length of 4 keeps the 0x01 and 0x7F bytes in the string, and each becomes '?'.
    EXPECT_EQ(xmlEscape(std::string("x\x01y\x7f", 4)), "x?y?");
    // The cut three-byte sequence E2 80 gives one U+FFFD per stray byte, two in all.
    EXPECT_EQ(xmlEscape("\xC3\xA9 \xE2\x80"), "\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD");  // é kept, a cut sequence replaced
    EXPECT_EQ(xmlEscape("\xFF"), "\xEF\xBF\xBD");
    // A document whose texts hold markup characters draws them escaped.
    const Json doc = Json::parse(R"({"levelsTable": {"levels": [{"energy": {"value": 0, "evaluatorInput": "0<&>"},
        "spinParity": {"stringRepresentation": "\"1/2\u0001\""}}]}})");
    const std::string svg = drawLevelScheme(doc).svg;
    EXPECT_NE(svg.find(">0&lt;&amp;&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">&quot;1/2?&quot;</text>"), std::string::npos);
}

TEST(Text, WidthsAreConservativeForTheMonospacedFont) {
    // 0.6 em per character in the fonts named; raised runs are smaller.
    const TextExtent plain = measure(ensdfRuns("1234567890"), 10);
    // Ten characters at 0.6 em of size 10 are 60 wide, so anything below that would underestimate
    // the text's width.
    EXPECT_GE(plain.width, 60);
    EXPECT_LT(plain.width, 70);
    const TextExtent raised = measure(ensdfRuns("{+1234567890}"), 10);
    // Raised runs use a smaller font, so the same digits are narrower but reach higher above the
    // baseline.
    EXPECT_LT(raised.width, plain.width);
    EXPECT_GT(raised.ascent, plain.ascent);
}

}  // namespace

namespace {

// Every JSON fixture of the project, odd ones included, draws a readable picture.
TEST(Layout, EveryJsonFixtureOfTheProjectDrawsReadably) {
    std::size_t drawn = 0;
    // Three levels above TEST_DATA_DIR is taken as the project's root, and every .json file below
    // it is drawn.
    const std::filesystem::path tabulon = std::filesystem::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tabulon)) {
        if (entry.path().extension() != ".json") continue;
        Json doc;
        try {
            doc = Json::parseFile(entry.path().string());
        } catch (const std::exception&) {
            continue;  // fixtures of the parser's errors
        }
        SCOPED_TRACE(entry.path().string());
        const Layout layout = layOut(readScheme(doc));
        expectReadable(layout);
        EXPECT_NE(writeSvg(layout).find("</svg>"), std::string::npos);
        ++drawn;
    }
    // At least five files must be drawn, so a walk that finds nothing fails instead of passing.
    EXPECT_GE(drawn, 5u);
}

}  // namespace
