// Drawings of the small fixture: the same picture from both dialects, and the picture checked by
// hand against the scheme kept as reference (numbers within a tolerance, everything else exact).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw/Draw.h"
#include "json/Json.h"
#include "testsupport/Program.h"

namespace {

using namespace ensdf;
using namespace ensdf::testing;

const fs::path data(TEST_DATA_DIR);

// The text split into numbers (an optional minus, digits, an optional fraction) and what lies
// between them, each number standing as "#" in the words.
void tokens(const std::string& text, std::vector<std::string>& words, std::vector<double>& numbers) {
    auto digit = [&text](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::string rest;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        std::size_t j = text[i] == '-' ? i + 1 : i;
        if (!digit(j)) {
            rest += text[i++];
            continue;
        }
        while (digit(j)) ++j;
        if (j < text.size() && text[j] == '.' && digit(j + 1)) {
            ++j;
            while (digit(j)) ++j;
        }
        numbers.push_back(std::stod(text.substr(start, j - start)));
        rest += '#';
        i = j;
    }
    words.push_back(rest);
}

TEST(Drawing, FixtureMatchesTheReferenceWithinHalfAUnit) {
    const Json doc = Json::parseFile((data / "scheme-v1.json").string());
    const draw::Drawing d = draw::drawLevelScheme(doc);
    std::vector<std::string> gotWords, wantWords;
    std::vector<double> got, want;
    tokens(d.svg, gotWords, got);
    tokens(readFile(data / "scheme-v1.svg"), wantWords, want);
    ASSERT_EQ(gotWords, wantWords);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.5) << "number " << i;

    EXPECT_EQ(d.levels, 4u);
    EXPECT_EQ(d.gammas, 6u);
    EXPECT_EQ(d.stubs, 1u);
    EXPECT_EQ(d.feedings, 3u);
    EXPECT_EQ(d.warnings, (std::vector<std::string>{"$.gammasTable.gammas[5]: no final level, drawn as a stub",
                                                    "$.gammasTable.gammas[6]: no initial level, listed under the scheme"}));
    // What the picture says, as a reader checks it: the uncertain level dashed, limits and
    // approximations with their signs, the parent with its Q value.
    EXPECT_NE(d.svg.find("<line class=\"level\" x1=\"57.4\" y1=\"221.5\" x2=\"268.8\" y2=\"221.5\" stroke-dasharray"),
              std::string::npos);
    for (const char* text : {">&lt;1.2 μs<", ">545 ≈0.2<", ">&gt;5.7<", ">822 0.7<", ">(0,1)+<",
                             "Q=3202.3 keV", "γ without final level (stubs): 822 0.7", "γ not placed: 1400 0.1",
                             "Intensities: Iγ: relative"})
        EXPECT_NE(d.svg.find(text), std::string::npos) << text;
}

TEST(Drawing, BothDialectsDrawTheSamePicture) {
    const Json v1 = Json::parseFile((data / "scheme-v1.json").string());
    const Json beta = Json::parseFile((data / "scheme-beta.json").string());
    const draw::Drawing a = draw::drawLevelScheme(v1);
    const draw::Drawing b = draw::drawLevelScheme(beta);
    EXPECT_EQ(a.dialect, Dialect::V1);
    EXPECT_EQ(b.dialect, Dialect::Beta);
    EXPECT_EQ(a.svg, b.svg);
    EXPECT_EQ(a.warnings, b.warnings);
}

TEST(Drawing, IntensityDisplayPerHundredDecaysAppliesTheNormalization) {
    Json doc = Json::parseFile((data / "scheme-v1.json").string());
    doc.get("header")->get("drawingOptions")->set("intensityDisplay", Json::number(1));
    Json norm = Json::object();
    norm.set("value", Json::number(0.5));
    doc.get("gammasTable")->set("normalization", norm);
    Json br = Json::object();
    br.set("value", Json::number(0.8));
    doc.get("parent")->set("branchingRatio", br);
    const std::string svg = draw::drawLevelScheme(doc).svg;
    EXPECT_NE(svg.find(">539.51 40<"), std::string::npos);   // 100 x 0.5 x 0.8
    EXPECT_NE(svg.find(">590.8 4.8<"), std::string::npos);   // 12 x 0.4
    EXPECT_NE(svg.find("Iγ: per 100 decays of the parent"), std::string::npos);
}

}  // namespace
