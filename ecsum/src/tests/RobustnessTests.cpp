// Randomly damaged transition files go through the reader, the totals and the
// writer: a reason or a valid record, never a crash, never "nan" or "inf".
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "JsonTwin.h"
#include "MiniParsers.h"
#include "ReadTrans.h"
#include "SvgPlot.h"
#include "TestSupport.h"
#include "TotalWriter.h"

using namespace ectest;

namespace {

// Applies one to four random edits to the lines of text: delete a line, copy a line to a random
// position, swap two lines, or replace one whitespace-separated token with an entry of numbers.
// The loop stops early once every line has been deleted, and each surviving line is written back
// with a trailing newline.
std::string Mutate(const std::string& text, std::mt19937& gen) {
    std::vector<std::string> L = Lines(text);
    // Draws an index below n by modulo. n is never zero here: the loop guards L, an empty token
    // list breaks out first, and numbers is fixed.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(gen() % n); };
    // Between 1 and 4 edits per call, so a file is never returned unchanged by the edit count
    // alone.
    const int edits = 1 + static_cast<int>(gen() % 4);
    // Huge energies are left to a test of their own: any of them makes a grid
    // of a million points, too slow to repeat here.
    static const std::vector<std::string> numbers = {"0", "-5", "7", "1e-300", "abc", "(0)",
                                                     "-0", "(99999999)", "(+3-1)", "(1E3)"};
    for (int e = 0; e < edits && !L.empty(); ++e) {
        const std::size_t i = pick(L.size());
        switch (gen() % 4) {
            case 0: L.erase(L.begin() + static_cast<long>(i)); break;
            // The copy goes to a position drawn before the insert, from 0 to size - 1, so it
            // always lands before an existing line, never at the very end.
            case 1: L.insert(L.begin() + static_cast<long>(pick(L.size())), L[i]); break;
            case 2: std::swap(L[i], L[pick(L.size())]); break;
            default: {  // replace one token of the line
                // The rebuilt line puts three spaces before every token. The original spacing and
                // any leading text layout are lost, and the line always starts with blanks.
                std::vector<std::string> t = Split(L[i]);
                if (t.empty()) break;
                t[pick(t.size())] = numbers[pick(numbers.size())];
                std::string joined;
                for (const std::string& s : t) joined += "   " + s;
                L[i] = joined;
            }
        }
    }
    std::string out;
    for (const std::string& l : L) out += l + "\n";
    return out;
}

}  // namespace

// Runs 100 rounds. Each round damages two copies of one good transition file and reads them back.
// The records that stay valid go through totals, both writers, the check texts, the SVG plot and
// the JSON twin. No output may contain "nan" or "inf", and the SVG and JSON must parse.
TEST(Robustness, DamagedFilesThroughReaderTotalsAndWriter) {
    TempDir dir;
    // A fixed seed makes every round's damage the same on each run, so a failure can be repeated.
    std::mt19937 gen(20261213);
    const std::string base =
        HeadSection() + BalanceSection() + NeutrinoSection(ParabolaRows(1000, 2.0, 21)) +
        IBSection(ParabolaRows(800, 0.0123, 17));
    Tools tools;
    int valid = 0;
    for (int round = 0; round < 100; ++round) {
        // V below holds pointers into VT, so VT must not grow or be reassigned while V is in use.
        std::vector<ECTrans> VT(2);
        for (int j = 0; j < 2; ++j) {
            const std::string path = dir.file("t" + std::to_string(j) + ".ov");
            WriteFile(path, Mutate(base, gen));
            VT[j].file = "t" + std::to_string(j) + ".ov";
            VT[j].path = path;
            ReadTrans(&tools, VT[j]);
            // The reader's rule: a record is valid exactly when it carries no reason. The reason
            // is printed when the two disagree.
            EXPECT_EQ(VT[j].valid, VT[j].reason.empty()) << VT[j].reason;
        }
        std::vector<const ECTrans*> V;
        for (const ECTrans& t : VT)
            if (t.valid) V.push_back(&t);
        // Rounds where both files were rejected have nothing to sum. valid counts only rounds with
        // at least one usable record.
        if (V.empty()) continue;
        ++valid;
        const BlockTotals B = ComputeTotals(&tools, V, 40);
        std::ostringstream tot, fix;
        // The warning lines get all of VT, rejected records included, so rejected files are
        // reported in the total file.
        WriteTotalFile(tot, &tools, B, WarningLines(VT, B.f), VersionInfo{"v", "r"}, "X-1", 5);
        // The fixed-step file exists only when ComputeTotals set has_fix, here from the step of
        // 40.
        if (B.has_fix) WriteFixedStepFile(fix, B, &tools, VersionInfo{"v", "r"}, "capt_X1_tot.ov", 5);
        const std::string check = CheckNeutrinoText(&tools, B) + CheckIBText(&tools, B) + CheckFixedText(&tools, B);
        const std::string svg = SvgPlot(B, "X-1", "capt_X1_tot.ov");
        const std::string json = JsonTwin(&tools, B, VT, VersionInfo{"v", "r"}, "X-1", "capt_X1_tot.ov");
        for (const std::string& text : {tot.str(), fix.str(), check, svg, json}) {
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        }
        EXPECT_NO_THROW(XmlReader(svg).Document()) << svg;
        EXPECT_NO_THROW(JsonReader(json).Document()) << json;
    }
    // At least 16 of the 100 rounds must reach the totals, or the checks above would have run too
    // rarely to mean much.
    EXPECT_GT(valid, 15);  // the damage leaves enough usable records to exercise the totals
}

// Feeds energies and intensities of 1e308 through the whole chain. Sums and integrals then exceed
// the double range, and every writer must print such values as missing rather than as non-finite
// numbers.
TEST(Robustness, OverflowingValuesPrintAsMissing) {
    TempDir dir;
    Tools tools;
    // Values near the largest double overflow every integral and sum.
    const std::string huge = "   0   1e308   1e308\n   1   1e308   1e308\n   2   1e308   1e308\n";
    std::vector<ECTrans> VT(2);
    for (int j = 0; j < 2; ++j) {
        const std::string path = dir.file("h" + std::to_string(j) + ".ov");
        WriteFile(path, HeadSection() + "Energy balance\nAvailable energy: 1e308 (1) keV\n"
                        "Average neutrino energy: 1e308 (1) keV\nAverage recoil energy: 1 (1) eV\n"
                        "Average atomic energy: 1 (1) keV\n--> Sum: 1e308 (1) keV\n\n" +
                        Replace(Replace(NeutrinoSection(huge), "60.0 (5)", "1e308 (1)"), "58.0 (5)", "1e308 (1)") +
                        IBSection(huge));
        VT[j].file = "h" + std::to_string(j) + ".ov";
        VT[j].path = path;
        ReadTrans(&tools, VT[j]);
        // ASSERT, not EXPECT: the steps below need two valid records.
        ASSERT_TRUE(VT[j].valid) << VT[j].reason;
    }
    const BlockTotals B = ComputeTotals(&tools, {&VT[0], &VT[1]}, 0.5);
    std::ostringstream tot, fix;
    WriteTotalFile(tot, &tools, B, WarningLines(VT, B.f), VersionInfo{"v", "r"}, "X-1", 5);
    WriteFixedStepFile(fix, B, &tools, VersionInfo{"v", "r"}, "capt_X1_tot.ov", 5);
    const std::string check = CheckNeutrinoText(&tools, B) + CheckIBText(&tools, B) + CheckFixedText(&tools, B);
    const std::string svg = SvgPlot(B, "X-1", "capt_X1_tot.ov");
    const std::string json = JsonTwin(&tools, B, VT, VersionInfo{"v", "r"}, "X-1", "capt_X1_tot.ov");
    // The JSON text is left out of this loop and checked on its own below.
    for (const std::string& text : {tot.str(), fix.str(), check, svg}) {
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    }
    // Overflowed totals are null in the twin, never an invalid number.
    EXPECT_NO_THROW(XmlReader(svg).Document());
    EXPECT_NO_THROW(JsonReader(json).Document()) << json;
    EXPECT_EQ(json.find("inf"), std::string::npos);
    EXPECT_EQ(json.find("nan"), std::string::npos);
    // An overflowed intensity is printed as "-" in both the neutrino and the lines columns.
    EXPECT_NE(tot.str().find("\nNeutrino intensity: - %   lines: - %"), std::string::npos) << tot.str();
    EXPECT_NE(check.find("native Integ = - %   (rel. diff. -)"), std::string::npos) << check;
}
