// The companions of a total file: the SVG plot (well-formed XML with the
// expected elements, curves where the totals put them, rendered by a browser)
// and the JSON twin (the total file's numbers, unrounded).
#include <gtest/gtest.h>

#include <map>

#include "MiniParsers.h"
#include "TestSupport.h"
#include "Tools.h"

using namespace ectest;

namespace {

// A name with every XML special character and a byte that is not UTF-8.
const std::string kOddName = "b&\"q'<x>\xff.ov";

// Two transitions with both spectra (the second under kOddName) and one
// missing file; returns the folder's total file text.
std::string RunSm145(const TempDir& dir, const std::string& args) {
    // The nucleus line asks for 3 files: a.ov, the odd-named file and gone.ov, which is never
    // written.
    WriteFile(dir.file("a.ov"), AnalyticTransition(70, 0.8, 900, 0.05, 880, 181));
    WriteFile(dir.file(kOddName), AnalyticTransition(30, 0.3, 412.5, 0.02, 400, 83));
    WriteFile(dir.file("in.txt"), "t\n1\nec\nSm-145: 3\noutf=a.ov\noutf=" + kOddName + "\noutf=gone.ov\n");
    // -q plus the caller's args; a non-zero exit is recorded, but the total file is still read and
    // returned.
    EXPECT_EQ(RunProgram(dir.path(), "inpf=in.txt -q " + args), 0);
    return ReadFile(dir.file("capt_Sm145_tot.ov"));
}

// Mapping of the plot read back from its tick labels: decade labels are
// "10" with the exponent in a tspan, 4 px below their grid line; energy
// labels are numbers centred on their grid line.
struct PlotScale {
    double y0 = 0, ySlope = 0;  // y = y0 + ySlope * log10(v)
    double x0 = 0, xSlope = 0;  // x = x0 + xSlope * E
    int bottomDecade = 0;
    double X(double E) const { return x0 + xSlope * E; }
    double Y(double v) const { return y0 + ySlope * std::log10(v); }
};

// Builds the two linear maps from the outermost tick labels of the "axes" group; on a missing
// group or too few labels it records a failure and returns all-zero slopes.
PlotScale ScaleFromLabels(const XmlNode& svg) {
    PlotScale s;
    const XmlNode* axes = svg.ById("axes");
    if (!axes) {
        ADD_FAILURE() << "no axes group";
        return s;
    }
    std::map<int, double> decades;
    std::map<double, double> energies;
    for (const XmlNode* t : axes->All("text")) {
        const auto spans = t->All("tspan");
        // A "10" text with a tspan is a decade label; its exponent is read from the first tspan.
        if (!spans.empty() && t->text == "10") {
            decades[std::stoi(spans[0]->text)] = std::stod(t->attr.at("y")) - 4;
        } else if (IsNumber(t->text)) {
            // Any other numeric text is an energy label keyed by its value, with its x centre.
            energies[std::stod(t->text)] = std::stod(t->attr.at("x"));
        }
    }
    // One label per axis would make a slope divide by zero.
    if (decades.size() < 2 || energies.size() < 2) {
        ADD_FAILURE() << "too few tick labels";
        return s;
    }
    // Worked example: decades -6 at y 484 and 0 at y 64 (after the 4 px shift) give ySlope =
    // (60-480)/(0+6) = -70 and y0 = 480 - 420 = 60, so Y(1) = 60.
    const auto [d0, y0] = *decades.begin();
    const auto [d1, y1] = *decades.rbegin();
    // Only the lowest and highest decade labels are used; the map keeps them sorted.
    s.ySlope = (y1 - y0) / (d1 - d0);
    s.y0 = y0 - s.ySlope * d0;
    s.bottomDecade = d0;
    // Energies use the lowest and highest labelled values the same way, x = x0 + xSlope * E.
    const auto [e0, x0] = *energies.begin();
    const auto [e1, x1] = *energies.rbegin();
    s.xSlope = (x1 - x0) / (e1 - e0);
    s.x0 = x0 - s.xSlope * e0;
    return s;
}

// Points "M x,y L x,y ..." of a path.
std::vector<std::pair<double, double>> PathPoints(const std::string& d) {
    std::vector<std::pair<double, double>> pts;
    // Each token is one command letter glued to "x,y"; "M10,20 L30,40 Z" gives (10,20) and
    // (30,40).
    for (std::string tok : Split(d)) {
        if (tok == "Z") continue;
        tok.erase(0, 1);  // M or L
        const std::size_t c = tok.find(',');
        // Tokens without a comma have no y part.
        pts.emplace_back(std::stod(tok.substr(0, c)), std::stod(tok.substr(c + 1)));
    }
    return pts;
}

// A parse fault becomes a test failure with the file name and byte offset; the empty node returned
// has name "", so callers' ASSERT_EQ on "svg" stops them.
XmlNode ParseSvg(const std::string& path) {
    try {
        return XmlReader(ReadFile(path)).Document();
    } catch (const std::exception& e) {
        ADD_FAILURE() << path << ": " << e.what();
        return {};
    }
}

// The value and uncertainty printed in a text such as "12.3 (2)", and half a
// unit of its last digit: the most that rounding can have moved either.
struct Printed {
    double v = 0, u = 0, halfDigit = 0;
};
// Uses the program's own Tools to read a printed value back, so the test decodes it exactly as
// ecsum does.
Printed Decode(const std::string& text) {
    Tools tools;
    const std::vector<double> r = tools.InvResRondTxt(text);
    Printed p{r[0], r[1], 0};
    // The half-digit comes from r[1] and r[2] when r[2] is positive, otherwise from GetUnc applied
    // to the first word of the text.
    p.halfDigit = r[2] > 0 ? 0.5 * r[1] / r[2] : 0.5 * tools.GetUnc(Split(text)[0], 1);
    return p;
}

// The value text after label on the line that begins with it, or after inner
// on that line when inner is given (up to " keV", " eV" or " %").
std::string AfterLabel(const std::string& text, const std::string& label, const std::string& inner = "") {
    // The label must follow a newline, so it is never looked for on the first line of the text.
    const std::size_t p = text.find("\n" + label);
    if (p == std::string::npos) {
        ADD_FAILURE() << "no line " << label;
        return "0";
    }
    // b points just past the label; with inner it moves past inner, which must lie on the same
    // line.
    std::size_t b = p + 1 + label.size();
    if (!inner.empty()) {
        const std::size_t q = text.find(inner, b);
        // inner found on a later line counts as missing.
        if (q == std::string::npos || q > text.find('\n', b)) {
            ADD_FAILURE() << "no " << inner << " after " << label;
            return "0";
        }
        b = q + inner.size();
    }
    // Worked example: "Available energy:   1075.8 (12) keV" stops at the 'k' of keV and trims to
    // "1075.8 (12)".
    const std::size_t e = text.find_first_of("ek%\n", b);  // unit or end of line
    return Trim(text.substr(b, e - b));
}

// The JSON value must match the printed text within half its last digit; ASSERT_FALSE on a null
// quantity returns from this helper only, so the test goes on to the next quantity.
void ExpectQuantity(const JsonValue& q, const std::string& printed, const std::string& unit,
                    const std::string& what) {
    SCOPED_TRACE(what + " printed as " + printed);
    ASSERT_FALSE(q.IsNull());
    const Printed p = Decode(printed);
    // The factor 1.000001 leaves room for the half-digit bound itself not being exact in binary
    // floating point.
    EXPECT_NEAR(q["value"].num, p.v, p.halfDigit * 1.000001);
    EXPECT_NEAR(q["uncertainty"].num, p.u, p.halfDigit * 1.000001);
    EXPECT_EQ(q["unit"].str, unit);
}

// Same tool probe as in the manual page test: command -v exits with 0 when the tool is found.
bool Have(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

}  // namespace

TEST(SvgPlot, WellFormedXmlWithTheExpectedElementsAndCurvesOnTheirScale) {
    TempDir dir;
    const std::string total = RunSm145(dir, "plot=svg");
    const XmlNode svg = ParseSvg(dir.file("capt_Sm145_tot.ov.svg"));
    // Every check below reads this tree; without an svg root nothing else can be tested.
    ASSERT_EQ(svg.name, "svg");
    EXPECT_EQ(svg.attr.at("xmlns"), "http://www.w3.org/2000/svg");
    EXPECT_EQ(svg.attr.at("viewBox"), "0 0 900 560");
    EXPECT_EQ(svg.attr.at("width"), "900");
    EXPECT_EQ(svg.attr.at("height"), "560");
    // Three titles: the document's and one per discrete line, since gone.ov adds none.
    ASSERT_EQ(svg.All("title").size(), 3u);  // the document's and one per discrete line
    EXPECT_NE(svg.children.at(0).text.find("Sm-145 electron capture"), std::string::npos);
    ASSERT_NE(svg.ById("title"), nullptr);
    EXPECT_NE(svg.ById("title")->AllText().find("Sm-145"), std::string::npos);

    std::vector<std::string> texts;
    for (const XmlNode* t : svg.All("text")) texts.push_back(t->AllText());
    for (const char* label : {"Energy (keV)", "dN/dE (1/keV per decay)", "Total neutrino continuum, ±1σ band",
                              "Total IB photon spectrum, ±1σ band", "Discrete neutrino lines (energies)"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
    ASSERT_NE(svg.ById("legend"), nullptr);
    EXPECT_EQ(svg.ById("legend")->All("text").size(), 3u);

    // The discrete lines, by decreasing energy, with their texts; the odd file
    // name survives the escaping (its stray byte as "?").
    const XmlNode* lines = svg.ById("nu-lines");
    ASSERT_NE(lines, nullptr);
    // Two transition files were read, so two discrete lines.
    ASSERT_EQ(lines->All("line").size(), 2u);
    EXPECT_EQ(lines->children[0].AllText(), "K line 905.0000 (5) keV, 69.2000 (5) % (a.ov)");
    EXPECT_EQ(lines->children[1].AllText(), "K line 417.5000 (5) keV, 29.7000 (5) % (b&\"q'<x>?.ov)");

    // Every point of both curves sits where the printed total puts it.
    const PlotScale s = ScaleFromLabels(svg);
    // The first discrete line must stand at 905 keV on the scale read from the labels.
    EXPECT_NEAR(std::stod(lines->children[0].attr.at("x1")), s.X(905), 0.05);
    for (const auto& [id, band, title] :
         {std::tuple{"nu-continuum", "nu-band", "Continuum (radiative capture)"},
          std::tuple{"ib-spectrum", "ib-band", "Photon intensity: "}}) {
        SCOPED_TRACE(id);
        const XmlNode* curve = svg.ById(id);
        ASSERT_NE(curve, nullptr);
        ASSERT_NE(svg.ById(band), nullptr);
        std::vector<double> E, S;
        ReadSpecTable(total, title, E, S);
        const auto pts = PathPoints(curve->attr.at("d"));
        ASSERT_EQ(pts.size(), E.size());
        // More than 50 points guards against a near-empty curve matching a near-empty table.
        ASSERT_GT(E.size(), 50u);
        // A band: the curve forward, then back.
        EXPECT_EQ(PathPoints(svg.ById(band)->attr.at("d")).size(), 2 * E.size());
        // Values below the lowest decade are drawn at it; with bottomDecade -6, an S of 0 is
        // expected at Y(1e-6) rather than log10(0), which is minus infinity.
        const double floor = std::pow(10.0, s.bottomDecade);
        for (std::size_t i = 0; i < E.size(); ++i) {
            EXPECT_NEAR(pts[i].first, s.X(E[i]), 0.05) << E[i];
            // Each point is checked against the printed total table, row by row, within 0.05
            // units.
            EXPECT_NEAR(pts[i].second, s.Y(std::max(S[i], floor)), 0.05) << E[i] << " " << S[i];
        }
    }
}

TEST(SvgPlot, BlockWithoutSpectraSaysSoAndNamesAreEscaped) {
    TempDir dir;
    WriteFile(dir.file("t.ov"), "Iec = 100 (1)\n");
    WriteFile(dir.file("in.txt"), "t\n1\nec\nA&<b>-7: 1\noutf=t.ov\n");
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt plot=svg -q"), 0);
    const XmlNode svg = ParseSvg(dir.file("capt_A&<b>7_tot.ov.svg"));
    ASSERT_EQ(svg.name, "svg");
    EXPECT_EQ(svg.ById("title")->AllText(), "A&<b>-7 electron capture: total neutrino and IB photon spectra");
    EXPECT_EQ(svg.ById("nu-continuum"), nullptr);
    EXPECT_EQ(svg.ById("legend"), nullptr);
    bool said = false;
    for (const XmlNode* t : svg.All("text")) said |= t->AllText() == "No spectrum in the transition files of this nucleus";
    EXPECT_TRUE(said);
    if (Have("xmllint")) {
        EXPECT_EQ(std::system(("xmllint --noout '" + dir.file("capt_A&<b>7_tot.ov.svg") + "'").c_str()), 0);
    }
}

// Chromium renders the plot; the curves' pixels are coloured and the rest of
// the picture mostly white.
class SvgInBrowser : public ::testing::Test {
protected:
    static std::string browser_;
    static std::string why_;

    // The tests install nothing: without a browser (Debian's chromium, which .ci/run installs)
    // the test says so and skips.
    static void SetUpTestSuite() {
        // Runs once for the whole suite; browser_ and why_ are shared by its tests.
        if (Have("chromium")) browser_ = "chromium";
        else why_ = "chromium is not installed (apt-get install chromium; .ci/run installs it)";
        // This check runs after the browser check, so with both tools missing the python3 reason
        // is the one shown.
        if (!Have("python3")) why_ = "python3 (used to decode the screenshot) is not installed";
    }
};
std::string SvgInBrowser::browser_;
std::string SvgInBrowser::why_;

TEST_F(SvgInBrowser, ScreenshotShowsTheCurvesWhereThePlotPutsThem) {
    // A non-empty why_ means a tool is missing; the test skips rather than fails.
    if (!why_.empty()) GTEST_SKIP() << why_;
    TempDir dir;
    RunSm145(dir, "plot=svg");
    const std::string svgPath = dir.file("capt_Sm145_tot.ov.svg");
    const XmlNode svg = ParseSvg(svgPath);
    ASSERT_EQ(svg.name, "svg");
    fs::create_directories(dir.path() / "profile");
    const std::string png = dir.file("shot.png");
    // timeout bounds a hanging browser at 180 seconds; a fresh profile folder inside the temp dir
    // keeps earlier browser state out; the window is the plot's own 900 by 560, so screenshot
    // pixels line up with SVG coordinates.
    const std::string cmd = "timeout 180 " + browser_ +
                            " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                            " --disable-background-networking --disable-component-update --disable-sync"
                            " --user-data-dir='" + dir.file("profile") + "' --screenshot='" + png +
                            "' --window-size=900,560 'file://" + svgPath + "' > /dev/null 2>&1";
    // The exit status is ignored; the existence of the screenshot decides below.
    std::system(cmd.c_str());
    // No screenshot is treated as an environment problem and skips.
    if (!fs::exists(png)) GTEST_SKIP() << "chromium wrote no screenshot (" << cmd << ")";

    // Probe every tenth point of each curve, away from the discrete lines.
    std::string points;
    std::vector<char> kind;
    const double lineX = std::stod(svg.ById("nu-lines")->children[0].attr.at("x1"));
    const double lineX2 = std::stod(svg.ById("nu-lines")->children[1].attr.at("x1"));
    for (const auto& [id, k] : {std::pair{"nu-continuum", 'b'}, std::pair{"ib-spectrum", 'r'}}) {
        const auto pts = PathPoints(svg.ById(id)->attr.at("d"));
        // Starts at index 5 and stops 5 before the end, taking every tenth point, so curve ends
        // are not probed.
        for (std::size_t i = 5; i + 5 < pts.size(); i += 10) {
            const auto [x, y] = pts[i];
            // Points within 6 units of either discrete line, or with y greater than 485, nearer
            // the bottom, are left out.
            if (std::fabs(x - lineX) < 6 || std::fabs(x - lineX2) < 6 || y > 485) continue;
            // One "x y 2" line per probe; kind keeps the expected colour in the same order.
            points += std::to_string(x) + " " + std::to_string(y) + " 2\n";
            kind.push_back(k);
        }
    }
    ASSERT_GT(kind.size(), 10u);
    WriteFile(dir.file("points.txt"), points);
    std::string probe;
    // The script reads the PNG and the probe lines and writes its answers to probe.txt.
    ASSERT_EQ(std::system(("python3 '" TEST_SOURCE_DIR "/png_probe.py' '" + png + "' < '" +
                           dir.file("points.txt") + "' > '" + dir.file("probe.txt") + "'")
                              .c_str()),
              0);
    const std::vector<std::string> out = Lines(ReadFile(dir.file("probe.txt")));
    // Two header lines, then one line per probe in the order written.
    ASSERT_EQ(out.size(), kind.size() + 2);
    EXPECT_EQ(out[0], "size 900 560");
    // The second word of the second line is the share of white in the picture.
    const double white = std::stod(Split(out[1])[1]);
    EXPECT_GT(white, 0.75) << "the picture is mostly background";
    EXPECT_LT(white, 0.995) << "something was drawn";
    for (std::size_t i = 0; i < kind.size(); ++i) {
        const std::vector<std::string> t = Split(out[i + 2]);
        const int blue = std::stoi(t[0]), red = std::stoi(t[1]);
        // Each probe must show the curve's colour: blue above 60 for the neutrino curve, red above
        // 60 for the IB curve.
        if (kind[i] == 'b') EXPECT_GT(blue, 60) << "neutrino curve at " << Lines(points)[i];
        else EXPECT_GT(red, 60) << "IB curve at " << Lines(points)[i];
    }
}

TEST(JsonTwin, NumbersOfTheTotalFileUnroundedAndReadableByOtherTools) {
    TempDir dir;
    // With an energy balance: two complete transitions of different weights.
    WriteFile(dir.file("f1.ov"), FullTransition());
    // The second file is the full transition with four figures changed, so the two transitions
    // differ in weight.
    WriteFile(dir.file(kOddName),
              Replace(Replace(Replace(Replace(FullTransition(), "Neutrino intensity: 60.0 (5) %   lines: 58.0 (5) %",
                                              "Neutrino intensity: 30.0 (4) %   lines: 28.0 (4) %"),
                                      "Available energy:          1075.8 (12)", "Available energy:          1100.13 (9)"),
                              "Mean photon energy: 340.1 (5)", "Mean photon energy: 300.7 (3)"),
                      "Photon intensity: 0.0123 (4)", "Photon intensity: 0.0101 (3)"));
    // gone.ov sits between the two real files and must appear only in leftOut.
    WriteFile(dir.file("in.txt"), "t\n1\nec\nMo-99: 3\noutf=f1.ov\noutf=gone.ov\noutf=" + kOddName + "\n");
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt json=1 -q"), 0);
    const std::string total = ReadFile(dir.file("capt_Mo99_tot.ov"));
    const std::string path = dir.file("capt_Mo99_tot.ov.json");
    JsonValue j;
    try {
        // A malformed twin fails the test with the reader's message and byte offset.
        j = JsonReader(ReadFile(path)).Document();
    } catch (const std::exception& e) {
        FAIL() << e.what();
    }
    EXPECT_EQ(j["nucleus"].str, "Mo-99");
    EXPECT_EQ(j["totalFile"].str, "capt_Mo99_tot.ov");
    // The version is the program's fallback text when no version file is found.
    EXPECT_EQ(j["version"].str, "The file ./resources/version.txt was not found -- default: Version: 3.0 (10/2026)");

    // Transition table: the texts read, as numbers.
    ASSERT_EQ(j["transitions"].items.size(), 2u);
    const JsonValue& t0 = j["transitions"][0];
    EXPECT_EQ(t0["file"].str, "f1.ov");
    // The level is compared exactly, as it is stored unrounded.
    EXPECT_EQ(t0["level"]["value"].num, 140.511);
    EXPECT_EQ(t0["level"]["unit"].str, "keV");
    ExpectQuantity(t0["transitionEnergy"], "1216.3 (12)", "keV", "transition energy");
    ExpectQuantity(t0["captureIntensity"], "60.0 (5)", "%", "Iec");
    ExpectQuantity(t0["linesIntensity"], "58.0 (5)", "%", "lines");
    ExpectQuantity(t0["continuumIntensity"], "2.0 (1)", "%", "continuum");
    ExpectQuantity(t0["photonIntensity"], "0.0123 (4)", "%", "photons");
    EXPECT_EQ(j["transitions"][1]["file"].str, "b&\"q'<x>?.ov");  // the stray byte as U+FFFD
    ASSERT_EQ(j["leftOut"].items.size(), 1u);
    EXPECT_EQ(j["leftOut"][0]["file"].str, "gone.ov");
    EXPECT_EQ(j["leftOut"][0]["reason"].str, "file not found");

    // The "Total" row: Iec, lines, continuum, IB photons.
    std::vector<std::string> totalRow;
    // rfind at position 0 tests for a line starting with "   Total"; if several do, the last one
    // is kept.
    for (const std::string& l : Lines(total))
        if (l.rfind("   Total", 0) == 0) totalRow = Split(l);
    // Nine words: "Total", then value and uncertainty for each of the four columns.
    ASSERT_EQ(totalRow.size(), 9u);
    const char* members[] = {"captureIntensity", "linesIntensity", "continuumIntensity", "photonIntensity"};
    // Column k takes words 1+2k and 2+2k; for the continuum (k = 2) these are words 5 and 6.
    for (int k = 0; k < 4; ++k)
        ExpectQuantity(j["total"][members[k]], totalRow[1 + 2 * k] + " " + totalRow[2 + 2 * k], "%", members[k]);

    // Energy balance, neutrino and IB figures.
    const JsonValue& bal = j["energyBalance"];
    ExpectQuantity(bal["availableEnergy"], AfterLabel(total, "Available energy:"), "keV", "available");
    ExpectQuantity(bal["averageNeutrinoEnergy"], AfterLabel(total, "Average neutrino energy:"), "keV", "Enu");
    ExpectQuantity(bal["averagePhotonEnergy"], AfterLabel(total, "Average IB photon energy:"), "keV", "Eg");
    ExpectQuantity(bal["averageRecoilEnergy"], AfterLabel(total, "Average recoil energy:"), "eV", "Erec");
    ExpectQuantity(bal["averageAtomicEnergy"], AfterLabel(total, "Average atomic energy:"), "keV", "Eat");
    ExpectQuantity(bal["shakingEnergy"], AfterLabel(total, "   including shaking:"), "keV", "Esh");
    ExpectQuantity(bal["sum"], AfterLabel(total, "--> Sum:"), "keV", "sum");
    const JsonValue& nu = j["neutrinoSpectrum"];
    ExpectQuantity(nu["maximumEnergy"], AfterLabel(total, "Maximum neutrino kinetic energy:"), "keV", "Tmax");
    ExpectQuantity(nu["meanEnergy"], AfterLabel(total, "Mean neutrino kinetic energy:"), "keV", "Tmean");
    ExpectQuantity(nu["intensity"], AfterLabel(total, "Neutrino intensity:"), "%", "It");
    // Lines and continuum intensities sit on the same line as the neutrino intensity, after
    // "lines:" and "continuum:".
    ExpectQuantity(nu["linesIntensity"], AfterLabel(total, "Neutrino intensity:", "lines:"), "%", "Il");
    ExpectQuantity(nu["continuumIntensity"],
                   AfterLabel(total, "Neutrino intensity:", "continuum:"), "%", "Ic");
    EXPECT_FALSE(nu["shakingIncluded"].b);
    ASSERT_EQ(nu["lines"].items.size(), 4u);
    EXPECT_EQ(nu["lines"][0]["subshell"].str, "L1");
    ExpectQuantity(nu["lines"][0]["energy"], "1052.6 (12)", "keV", "line energy");
    ExpectQuantity(nu["lines"][0]["intensity"], "8.0 (2)", "%", "line intensity");
    EXPECT_TRUE(nu["lines"][0]["channel"].IsNull());
    EXPECT_EQ(nu["lines"][0]["level"]["value"].num, 140.511);
    const JsonValue& ph = j["photonSpectrum"];
    ExpectQuantity(ph["maximumEnergy"], AfterLabel(total, "Maximum photon energy:"), "keV", "kmax");
    ExpectQuantity(ph["meanEnergy"], AfterLabel(total, "Mean photon energy:"), "keV", "kmean");
    ExpectQuantity(ph["intensity"], AfterLabel(total, "Photon intensity:"), "%", "Ip");

    // Both spectra equal the printed tables within their 6 digits.
    for (const auto& [spectrum, title] : {std::pair{&nu["continuum"], "Continuum (radiative capture)"},
                                      std::pair{&ph["spectrum"], "Photon intensity: "}}) {
        SCOPED_TRACE(title);
        std::vector<double> E, S;
        ReadSpecTable(total, title, E, S);
        const std::vector<double> jE = (*spectrum)["energy"].Numbers(), jS = (*spectrum)["value"].Numbers();
        ASSERT_EQ(jE.size(), E.size());
        ASSERT_EQ(jS.size(), S.size());
        ASSERT_EQ((*spectrum)["uncertainty"].items.size(), E.size());
        EXPECT_EQ((*spectrum)["energyUnit"].str, "keV");
        EXPECT_EQ((*spectrum)["unit"].str, "1/keV per decay");
        for (std::size_t i = 0; i < E.size(); ++i) {
            // Energies agree to half a unit in the sixth significant digit, and to 5e-7 absolute
            // below 1 keV.
            EXPECT_NEAR(jE[i], E[i], 5e-7 * std::max(1.0, E[i]));
            // The tiny absolute term keeps the tolerance positive when a printed value is 0.
            EXPECT_NEAR(jS[i], S[i], 5e-6 * S[i] + 1e-300);
        }
    }

    // Other readers.
    if (Have("python3")) {
        // The twin must also load with another JSON reader, not only with the strict one above.
        EXPECT_EQ(std::system(("python3 -c 'import json,sys; json.load(open(sys.argv[1]))' '" + path + "'").c_str()), 0);
    } else {
        std::cout << "[ note ] python3 not available: the twin was not read with its json module\n";
    }
    if (Have("jq")) {
        // jq -e exits non-zero when the expression is false or null, so the sum must exist and be
        // positive.
        EXPECT_EQ(std::system(("jq -e '.energyBalance.sum.value > 0' '" + path + "' > /dev/null").c_str()), 0);
    } else {
        std::cout << "[ note ] jq not available: the twin was not read with it\n";
    }
}

TEST(JsonTwin, AbsentSectionsAreNull) {
    TempDir dir;
    WriteFile(dir.file("t.ov"), "Iec = 100 (1)\n");
    WriteFile(dir.file("in.txt"), "t\n1\nec\nKr-81: 1\noutf=t.ov\n");
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt json=1 -q"), 0);
    const JsonValue j = JsonReader(ReadFile(dir.file("capt_Kr81_tot.ov.json"))).Document();
    // A transition file with only Iec yields null for every section it cannot fill, while the
    // capture total is still given.
    EXPECT_TRUE(j["energyBalance"].IsNull());
    EXPECT_TRUE(j["neutrinoSpectrum"].IsNull());
    EXPECT_TRUE(j["photonSpectrum"].IsNull());
    EXPECT_TRUE(j["total"]["linesIntensity"].IsNull());
    EXPECT_TRUE(j["transitions"][0]["level"].IsNull());
    EXPECT_TRUE(j["transitions"][0]["transitionEnergy"].IsNull());
    ExpectQuantity(j["total"]["captureIntensity"], "100 (1)", "%", "Iec");
    EXPECT_TRUE(j["leftOut"].items.empty());
}
