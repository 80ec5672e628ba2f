// Randomly damaged transition files go through the reader, the totals and the
// writer: a reason or a valid record, never a crash, never "nan" or "inf".
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "ReadTrans.h"
#include "TestSupport.h"
#include "TotalWriter.h"

using namespace ectest;

namespace {

std::string Mutate(const std::string& text, std::mt19937& gen) {
    std::vector<std::string> L = Lines(text);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(gen() % n); };
    const int edits = 1 + static_cast<int>(gen() % 4);
    static const std::vector<std::string> numbers = {"0", "-5", "1e300", "1e-300", "abc", "(0)",
                                                     "-0", "1e308", "(99999999)", "(+3-1)"};
    for (int e = 0; e < edits && !L.empty(); ++e) {
        const std::size_t i = pick(L.size());
        switch (gen() % 4) {
            case 0: L.erase(L.begin() + static_cast<long>(i)); break;
            case 1: L.insert(L.begin() + static_cast<long>(pick(L.size())), L[i]); break;
            case 2: std::swap(L[i], L[pick(L.size())]); break;
            default: {  // replace one token of the line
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

TEST(Robustness, DamagedFilesThroughReaderTotalsAndWriter) {
    TempDir dir;
    std::mt19937 gen(20261213);
    const std::string base =
        HeadSection() + BalanceSection() + NeutrinoSection(ParabolaRows(1000, 2.0, 21)) +
        IBSection(ParabolaRows(800, 0.0123, 17));
    Tools tools;
    int valid = 0;
    for (int round = 0; round < 150; ++round) {
        std::vector<ECTrans> VT(2);
        for (int j = 0; j < 2; ++j) {
            const std::string path = dir.file("t" + std::to_string(j) + ".ov");
            WriteFile(path, Mutate(base, gen));
            VT[j].file = "t" + std::to_string(j) + ".ov";
            VT[j].path = path;
            ReadTrans(&tools, VT[j]);
            EXPECT_EQ(VT[j].valid, VT[j].reason.empty()) << VT[j].reason;
        }
        std::vector<const ECTrans*> V;
        for (const ECTrans& t : VT)
            if (t.valid) V.push_back(&t);
        if (V.empty()) continue;
        ++valid;
        const BlockTotals B = ComputeTotals(&tools, V, 40);
        std::ostringstream tot, fix;
        WriteTotalFile(tot, &tools, B, WarningLines(VT, B.f), VersionInfo{"v", "r"}, "X-1", 5);
        if (B.has_fix) WriteFixedStepFile(fix, B, &tools, VersionInfo{"v", "r"}, "capt_X1_tot.ov", 5);
        const std::string check = CheckNeutrinoText(&tools, B) + CheckIBText(&tools, B) + CheckFixedText(&tools, B);
        for (const std::string& text : {tot.str(), fix.str(), check}) {
            EXPECT_EQ(text.find("nan"), std::string::npos) << text;
            EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        }
    }
    EXPECT_GT(valid, 20);  // the damage leaves enough usable records to exercise the totals
}
