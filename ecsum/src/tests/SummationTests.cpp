// Sums, weighted means, grids and total spectra of a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "Summation.h"
#include "TestSupport.h"

namespace {

ValUnc VU(double v, double u, const std::string& s = "") {
    ValUnc x;
    x.v = v;
    x.u = u;
    x.ok = true;
    x.s = s.empty() ? std::to_string(v) : s;
    return x;
}

// Parabola C E (Emax - E) on n equally spaced points, integral intensity / 100.
void Parabola(double Emax, double intensity, int n, std::vector<double>& E,
              std::vector<double>& S, std::vector<double>& U) {
    const double C = 6.0 * (intensity / 100.0) / (Emax * Emax * Emax);
    E.clear();
    S.clear();
    U.clear();
    for (int i = 0; i < n; ++i) {
        double e = Emax * i / (n - 1);
        E.push_back(e);
        S.push_back(C * e * (Emax - e));
        U.push_back(0.02 * C * e * (Emax - e));
    }
}

// A valid transition with a neutrino continuum and an IB spectrum, both
// parabolas with the given intensities.
ECTrans MakeTrans(const std::string& file, double Iec, double Econt, double Icont, double Eib,
                  double Iph, int n = 101, double step = 0) {
    ECTrans t;
    t.file = file;
    t.valid = true;
    t.Iec = VU(Iec, Iec / 100);
    t.Inu = t.Iec;
    t.has_nu = true;
    t.has_cont = Icont >= 0;
    t.Tmax = VU(Econt + 3, 0.2);
    t.Tmean = VU(Econt / 2, 0.1);
    t.Ilines = VU(Iec - std::max(Icont, 0.0), 0.1);
    if (t.has_cont) {
        t.Icont = VU(Icont, Icont / 10);
        Parabola(Econt, Icont, n, t.VEc, t.VSc, t.VUc);
    }
    t.stepnu = step;
    t.has_ib = Iph >= 0;
    if (t.has_ib) {
        t.kmax = VU(Eib, 0.2);
        t.kmean = VU(Eib / 2, 0.1);
        t.Iph = VU(Iph, Iph / 10);
        Parabola(Eib, Iph, n, t.VEk, t.VSk, t.VUk);
    }
    t.stepib = step;
    return t;
}

std::vector<const ECTrans*> Ptrs(const std::vector<ECTrans>& v) {
    std::vector<const ECTrans*> p;
    for (const ECTrans& t : v) p.push_back(&t);
    return p;
}

bool Contains(const std::vector<double>& g, double e) {
    return std::find(g.begin(), g.end(), e) != g.end();
}

}  // namespace

TEST(Sums, WeightedMeanByHand) {
    double m = -1, um = -1;
    // S = 3, m = (2*10 + 1*40) / 3 = 20,
    // um = sqrt((1*2)^2 + ((10-20)*0.1)^2 + (2*1)^2 + ((40-20)*0.2)^2) / 3 = 5/3
    WeightedMean({2, 1}, {0.1, 0.2}, {10, 40}, {1, 2}, m, um);
    EXPECT_DOUBLE_EQ(m, 20);
    EXPECT_DOUBLE_EQ(um, 5.0 / 3);
    for (const auto& w : std::vector<std::vector<double>>{{0, 0}, {1, -2}}) {
        WeightedMean(w, {1, 1}, {10, 40}, {1, 2}, m, um);
        EXPECT_EQ(m, 0);
        EXPECT_EQ(um, 0);
    }
    WeightedMean({}, {}, {}, {}, m, um);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(um, 0);
}

// A mean of values given without uncertainty has none: the weights'
// uncertainty only spreads values that differ, and x * w / w must not leave
// binary rounding behind as an uncertainty (6.466 printed as
// 6.465999999999999304 (18)).
TEST(Sums, WeightedMeanOfEqualValuesWithoutUncertaintyHasNone) {
    Tools tools;
    int noisyBefore = 0;
    for (int k = 1; k <= 2000; ++k) {
        const double w = 0.01 * k, uw = 0.001 * k;
        if (w * 6.466 / w != 6.466) ++noisyBefore;  // the weights that show the fault
        for (const auto& [ws, uws, xs] :
             std::vector<std::tuple<std::vector<double>, std::vector<double>, std::vector<double>>>{
                 {{w}, {uw}, {6.466}}, {{w, 3.7}, {uw, 0.2}, {6.466, 6.466}}}) {
            double m = -1, um = -1;
            WeightedMean(ws, uws, xs, std::vector<double>(xs.size(), 0.0), m, um);
            ASSERT_EQ(m, 6.466) << w;
            ASSERT_EQ(um, 0) << w;
            ASSERT_EQ(tools.ResRondTxt(m, um), "6.466") << w;
        }
    }
    EXPECT_GT(noisyBefore, 100);
    // Values that differ keep the spread from the weights' uncertainty:
    // m = (1*6 + 1*8) / 2 = 7, um = sqrt((6-7)^2 0.5^2 + (8-7)^2 0.5^2) / 2.
    double m = -1, um = -1;
    WeightedMean({1, 1}, {0.5, 0.5}, {6, 8}, {0, 0}, m, um);
    EXPECT_DOUBLE_EQ(m, 7);
    EXPECT_DOUBLE_EQ(um, std::sqrt(0.5) / 2);
}

TEST(Sums, SumQuadByHand) {
    double S = -1, uS = -1;
    SumQuad({1, 2, 3}, {0.3, 0.4, 0}, S, uS);
    EXPECT_DOUBLE_EQ(S, 6);
    EXPECT_DOUBLE_EQ(uS, 0.5);
    SumQuad({}, {}, S, uS);
    EXPECT_EQ(S, 0);
    EXPECT_EQ(uS, 0);
}

TEST(Grids, CanonicalGridStepFloorsByDecade) {
    // pasE 0.2: 0.2 below 1 keV, then floors 0.5, 1 and 10 keV, capped at 1000.
    const std::vector<double> g = BuildCanonicalGrid(1000, 0.2, 0, {});
    std::vector<double> expected;
    for (int i = 0; i <= 5; ++i) expected.push_back(0.2 * i);
    for (int i = 3; i <= 20; ++i) expected.push_back(0.5 * i);
    for (int i = 11; i <= 100; ++i) expected.push_back(i);
    for (int i = 11; i <= 100; ++i) expected.push_back(10.0 * i);
    ASSERT_EQ(g.size(), expected.size());
    for (std::size_t i = 0; i < g.size(); ++i) EXPECT_NEAR(g[i], expected[i], 1e-9) << i;
    EXPECT_EQ(g.back(), 1000);

    // Above 1000 keV the floor is 50 keV.
    const std::vector<double> h = BuildCanonicalGrid(1200, 20, 0, {});
    EXPECT_NEAR(h[h.size() - 2], 1150, 1e-9);
    EXPECT_EQ(h.back(), 1200);
}

TEST(Grids, CanonicalGridPassesExactlyThroughTenKeV) {
    // 0.3 keV steps below 1 keV, 0.5 keV up to 9.7 keV, where the step would
    // jump over 10 keV.
    const std::vector<double> g = BuildCanonicalGrid(50, 0.3, 0, {});
    EXPECT_TRUE(Contains(g, 10.0));
    auto it = std::find(g.begin(), g.end(), 10.0);
    ASSERT_NE(it, g.begin());
    EXPECT_NEAR(*(it - 1), 9.7, 1e-9);
    EXPECT_NEAR(*(it + 1), 11, 1e-9);
    // A step below 0.1 keV is used as it is, with 10 keV still on the grid.
    const std::vector<double> f = BuildCanonicalGrid(20, 0.03, 0, {});
    EXPECT_TRUE(Contains(f, 10.0));
    EXPECT_NEAR(f[1], 0.03, 1e-12);
    EXPECT_EQ(f.back(), 20);
}

TEST(Grids, CanonicalGridDefaultsAndSmallestStep) {
    EXPECT_TRUE(BuildCanonicalGrid(0, 1, 1, {5}).empty());
    EXPECT_TRUE(BuildCanonicalGrid(-3, 1, 1, {}).empty());
    // pasE 0: Emax / 100 = 10 keV everywhere (floors are below it).
    const std::vector<double> g = BuildCanonicalGrid(1000, 0, 0, {});
    ASSERT_EQ(g.size(), 101u);
    EXPECT_NEAR(g[37], 370, 1e-9);
    // pasEmin below pasE is used above each floor.
    const std::vector<double> h = BuildCanonicalGrid(1000, 20, 2, {});
    EXPECT_NEAR(h[h.size() - 2], 990, 1e-9);  // 10 keV floor from 100 to 1000 keV
    EXPECT_TRUE(Contains(h, 12.0));            // 2 keV from 10 to 100 keV
}

TEST(Grids, EdgesAreKeptExactly) {
    // A table end within 800e-6 keV of the regular point 500 replaces it.
    const std::vector<double> plain = BuildCanonicalGrid(800, 10, 10, {});
    const std::vector<double> g = BuildCanonicalGrid(800, 10, 10, {500.0003, 800});
    EXPECT_EQ(g.size(), plain.size());
    EXPECT_TRUE(Contains(g, 500.0003));
    EXPECT_FALSE(Contains(g, 500.0));
    EXPECT_EQ(g.back(), 800);
    // An edge between two points is added.
    const std::vector<double> h = BuildCanonicalGrid(800, 10, 10, {433.3});
    EXPECT_EQ(h.size(), plain.size() + 1);
    EXPECT_TRUE(Contains(h, 433.3));
    EXPECT_TRUE(std::is_sorted(h.begin(), h.end()));
}

TEST(Grids, AbsurdStepsStayBounded) {
    // A corrupt step of 1e-12 keV would mean 1e13 points: the grid stays
    // within a million points of the range.
    const std::vector<double> g = BuildCanonicalGrid(10, 1e-12, 0, {});
    EXPECT_LE(g.size(), 1000002u);
    EXPECT_EQ(g.back(), 10);
    double step = 1e-12;
    bool warn = false;
    const std::vector<double> f = BuildFixedStepGrid(1000, step, warn);
    EXPECT_LE(f.size(), 1000002u);
    EXPECT_GE(f.back(), 1000 * (1 - 1e-9));
}

TEST(Grids, FixedStepGrid) {
    struct Case {
        double Emax, step;
        std::vector<double> points;
        bool warn;
        double stepUsed;
    };
    const std::vector<Case> cases = {
        // The repeated additions overshoot: 0, 400, 800, 1200 are four points.
        {1000, 400, {0, 400, 800, 1200}, false, 400},
        {1000, 300, {0, 300, 600, 900, 1200}, false, 300},
        {1000, 250, {0, 250, 500, 750, 1000}, false, 250},
        // Three points: the step becomes a third of the range.
        {1000, 500, {0, 1000.0 / 3, 2000.0 / 3, 1000}, true, 1000.0 / 3},
        {1000, 5000, {0, 1000.0 / 3, 2000.0 / 3, 1000}, true, 1000.0 / 3},
        {0, 10, {0}, true, 0},
    };
    for (const Case& c : cases) {
        double step = c.step;
        bool warn = false;
        const std::vector<double> g = BuildFixedStepGrid(c.Emax, step, warn);
        ASSERT_EQ(g.size(), c.points.size()) << c.Emax << " " << c.step;
        for (std::size_t i = 0; i < g.size(); ++i) EXPECT_NEAR(g[i], c.points[i], 1e-9);
        EXPECT_EQ(warn, c.warn) << c.step;
        EXPECT_NEAR(step, c.stepUsed, 1e-12);
    }
}

TEST(SumOnGridTest, ResamplesScalesAndAddsInQuadrature) {
    Tools tools;
    // x^2 on 0..2 with uncertainty 0.1 x^2; the grid integral of x^2 is 8/3.
    const std::vector<double> E{0, 1, 2}, S{0, 1, 4}, U{0, 0.1, 0.4};
    const std::vector<double> grid{0, 0.5, 1, 1.5, 2};
    std::vector<double> Stot, Utot, scale;
    SumOnGrid(&tools, grid, {&E, &E}, {&S, &S}, {&U, &U}, {16.0 / 3, 8.0 / 3}, Stot, Utot, scale);
    ASSERT_EQ(scale.size(), 2u);
    EXPECT_NEAR(scale[0], 2, 1e-12);
    EXPECT_NEAR(scale[1], 1, 1e-12);
    const std::vector<double> x2{0, 0.25, 1, 2.25, 4};
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_NEAR(Stot[i], 3 * x2[i], 1e-12) << i;
        EXPECT_NEAR(Utot[i], std::sqrt(5.0) * 0.1 * x2[i], 1e-12) << i;
    }
    // Beyond the table the spectrum is 0.
    SumOnGrid(&tools, {1, 2, 3, 4}, {&E}, {&S}, {&U}, {1}, Stot, Utot, scale);
    EXPECT_EQ(Stot[2], 0);
    EXPECT_EQ(Stot[3], 0);
    EXPECT_EQ(Utot[3], 0);
}

TEST(SumOnGridTest, ZeroTargetAddsNothingAndZeroAreaKeepsScaleOne) {
    Tools tools;
    const std::vector<double> E{0, 1, 2}, S{0, 1, 4}, U{0, 0.1, 0.4}, Z{0, 0, 0};
    const std::vector<double> grid{0, 1, 2};
    std::vector<double> Stot, Utot, scale;
    // Target 0 (a "continuum: 0" header with a table): scale 0, nothing added.
    // A spectrum of zeros cannot be normalised: scale 1, adds nothing either.
    SumOnGrid(&tools, grid, {&E, &E, &E}, {&S, &Z, &S}, {&U, &Z, &U}, {0, 0.5, -1}, Stot, Utot,
              scale);
    EXPECT_EQ(scale, (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(Stot, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(Utot, (std::vector<double>{0, 0, 0}));
    // Outputs are replaced, not appended to.
    SumOnGrid(&tools, {}, {}, {}, {}, {}, Stot, Utot, scale);
    EXPECT_TRUE(Stot.empty() && Utot.empty() && scale.empty());
}

TEST(Totals, IntegralsEqualSummedIntensities) {
    Tools tools;
    // Parabolas ending at different energies with different steps: each is
    // scaled to integrate to its intensity / 100 on the common grid, and the
    // integral is linear in the values, so the total integrates to the sum of
    // the intensities / 100 up to rounding (relative 1e-9 is far above the
    // rounding of a few thousand additions and far below any real error).
    std::vector<ECTrans> VT = {MakeTrans("a", 60, 1000, 2.0, 990, 0.0123, 201, 5),
                               MakeTrans("b", 30, 500.0004, 0.7, 480, 0.004, 51, 10),
                               MakeTrans("c", 10, 777.7, 0.25, 777.7, 0.001, 1001, 0)};
    const BlockTotals B = ComputeTotals(&tools, Ptrs(VT), 25);
    ASSERT_TRUE(B.f.any_cont && B.f.any_ib && B.has_fix);
    const double sumCont = (2.0 + 0.7 + 0.25) / 100, sumIph = (0.0123 + 0.004 + 0.001) / 100;
    EXPECT_NEAR(tools.Integ(B.nu.E, B.nu.S), sumCont, 1e-9 * sumCont);
    EXPECT_NEAR(tools.Integ(B.ib.E, B.ib.S), sumIph, 1e-9 * sumIph);
    EXPECT_NEAR(tools.Integ(B.vEfix, B.Vs_nu_fix), sumCont, 1e-9 * sumCont);
    EXPECT_NEAR(tools.Integ(B.vEfix, B.Vs_IB_fix), sumIph, 1e-9 * sumIph);
    // Grids end at the largest table end and keep every table end.
    EXPECT_EQ(B.nu.E.back(), 1000);
    EXPECT_TRUE(Contains(B.nu.E, 500.0004));
    EXPECT_TRUE(Contains(B.nu.E, 777.7));
    EXPECT_EQ(B.ib.E.back(), 990);
    EXPECT_TRUE(Contains(B.ib.E, 480));
    // The constant-step grid ends exactly at the largest end of all tables.
    EXPECT_EQ(B.vEfix.back(), 1000);
    EXPECT_NEAR(B.vEfix[1], 25, 1e-12);
    EXPECT_EQ(B.Estep, 25);
    EXPECT_FALSE(B.is_warn);
    // Table sums.
    EXPECT_DOUBLE_EQ(B.Iec.v, 100);
    EXPECT_DOUBLE_EQ(B.Iec.u, std::sqrt(0.36 + 0.09 + 0.01));
    EXPECT_DOUBLE_EQ(B.Icont.v, 2.95);
    EXPECT_DOUBLE_EQ(B.Ic.v, B.Icont.v);
    EXPECT_DOUBLE_EQ(B.Iph.v, 0.0173);
}

TEST(Totals, SingleParabolaIsReproducedPointByPoint) {
    Tools tools;
    // Resampling and integrating a quadratic are exact, so with one
    // transition the total equals its own analytic spectrum at every point.
    std::vector<ECTrans> VT = {MakeTrans("a", 50, 800, 1.6, 800, 0.02, 81, 10)};
    const BlockTotals B = ComputeTotals(&tools, Ptrs(VT), 0);
    ASSERT_EQ(B.nu.scale.size(), 1u);
    EXPECT_NEAR(B.nu.scale[0], 1, 1e-9);
    const double C = 6.0 * 0.016 / (800.0 * 800 * 800);
    for (std::size_t i = 0; i < B.nu.E.size(); ++i) {
        const double E = B.nu.E[i];
        EXPECT_NEAR(B.nu.S[i], C * E * (800 - E), 1e-9 * C * 160000) << E;
        EXPECT_NEAR(B.nu.U[i], 0.02 * C * E * (800 - E), 1e-9 * C * 160000) << E;
    }
    EXPECT_FALSE(B.has_fix);
}

TEST(Totals, EnergyBalanceWeightedByCaptureIntensity) {
    Tools tools;
    std::vector<ECTrans> VT = {MakeTrans("a", 60, 1000, 2, 900, 0.01),
                               MakeTrans("b", 40, 500, 1, 450, 0.01)};
    VT[0].Iec = VU(60, 0.5);
    VT[1].Iec = VU(40, 0.4);
    for (ECTrans& t : VT) {
        t.has_bal = true;
        t.Enu = VU(1, 0);
        t.Erec = VU(2, 0);
        t.Eat = VU(3, 0);
        t.Esum = VU(4, 0);
    }
    VT[0].Eavail = VU(1000, 1);
    VT[1].Eavail = VU(500, 2);
    VT[0].Eg = VU(0.12, 0.01);  // only the first gives a photon energy
    const BlockTotals B = ComputeTotals(&tools, Ptrs(VT), 0);
    ASSERT_TRUE(B.f.all_bal);
    ASSERT_TRUE(B.f.any_Eg);
    EXPECT_FALSE(B.f.any_Esh);
    // m = (60*1000 + 40*500) / 100; um = sqrt((1*60)^2 + (200*0.5)^2 + (2*40)^2 + (300*0.4)^2) / 100
    EXPECT_DOUBLE_EQ(B.Eavail.v, 800);
    EXPECT_DOUBLE_EQ(B.Eavail.u, std::sqrt(3600.0 + 10000 + 6400 + 14400) / 100);
    // The second transition counts as 0 +- 0.
    EXPECT_DOUBLE_EQ(B.Eg.v, 0.072);
    EXPECT_NEAR(B.Eg.u,
                std::sqrt(std::pow(0.01 * 60, 2) + std::pow(0.048 * 0.5, 2) + std::pow(0.072 * 0.4, 2)) / 100,
                1e-15);
    EXPECT_DOUBLE_EQ(B.Esum.v, 4);
}

TEST(Totals, FlagsAndTheirSets) {
    std::vector<ECTrans> VT = {MakeTrans("a", 60, 1000, -1, 900, -1), MakeTrans("b", 40, 500, 1, 450, -1)};
    VT[0].has_bal = true;
    BlockFlags f = ComputeFlags(Ptrs(VT));
    EXPECT_TRUE(f.any_nu);
    EXPECT_TRUE(f.any_cont);
    EXPECT_FALSE(f.any_ib);
    EXPECT_FALSE(f.all_bal);
    VT[1].has_nu = false;  // a continuum without a neutrino section does not count
    f = ComputeFlags(Ptrs(VT));
    EXPECT_FALSE(f.any_cont);
    EXPECT_TRUE(ComputeFlags({}).all_bal);
    EXPECT_FALSE(ComputeFlags({}).any_nu);
}

TEST(Totals, MaximumTextAndLineOrder) {
    Tools tools;
    std::vector<ECTrans> VT = {MakeTrans("a", 60, 1000, 2, 900, 0.01), MakeTrans("b", 40, 1000, 1, 900, 0.01)};
    VT[0].Tmax = VU(1055.3, 1.2, "1055.3 (12)");
    VT[1].Tmax = VU(1055.3, 0.5, "1055.30 (50)");  // tie: the first one's text
    VT[0].kmax = VU(800, 1, "800 (1)");
    VT[1].kmax = VU(801, 1, "801 (1)");
    auto line = [](double E, const std::string& shell, const std::string& ch = "") {
        NuLine l;
        l.E = E;
        l.sE = std::to_string(E);
        l.shell = shell;
        l.channel = ch;
        return l;
    };
    VT[0].Vlines = {line(100, "K"), line(300, "L1"), line(200, "M1")};
    VT[1].Vlines = {line(300, "K", "sterile"), line(50, "L1"), line(200, "N1", "regular")};
    VT[1].has_sterile = true;
    const BlockTotals B = ComputeTotals(&tools, Ptrs(VT), 0);
    EXPECT_EQ(B.TmaxText, "1055.3 (12)");
    EXPECT_EQ(B.kmaxText, "801 (1)");
    std::vector<std::string> order;
    for (const NuLine& l : B.lines) order.push_back(l.shell + "/" + l.channel);
    EXPECT_EQ(order, (std::vector<std::string>{"L1/regular", "K/sterile", "M1/regular", "N1/regular",
                                               "K/regular", "L1/regular"}));
}

TEST(Totals, DecimalsOfGridEnergies) {
    Tools tools;
    // Step 0.25 keV: below 10 keV the printed step is max(0.25, 0.1), above it
    // 0.25 as well; edges need their own decimals.
    std::vector<ECTrans> VT = {MakeTrans("a", 60, 20, 2, 20, 0.01, 81, 0.25),
                               MakeTrans("b", 40, 15.123, 1, 15.123, 0.01, 21, 0.25)};
    const BlockTotals B = ComputeTotals(&tools, Ptrs(VT), 2.5);
    for (std::size_t i = 0; i < B.nu.E.size(); ++i) {
        const double E = B.nu.E[i];
        EXPECT_EQ(B.nu.dec[i], std::max(2, NDecimals(E))) << E;
    }
    EXPECT_TRUE(Contains(B.nu.E, 15.123));
    for (std::size_t i = 0; i < B.vEfix.size(); ++i)
        EXPECT_EQ(B.Vdec_fix[i], std::max(1, NDecimals(B.vEfix[i])));
}

TEST(CheckText, LinesAndZeroDenominators) {
    Tools tools;
    std::vector<ECTrans> VT = {MakeTrans("a.ov", 60, 1000, 2, 900, 0.01), MakeTrans("b.ov", 40, 500, 0, 450, 0.01)};
    VT[1].Ilines = VU(40, 0.1);
    VT[0].ndup_c = 2;
    VT[1].ndup_k = 1;
    NuLine l;
    l.I = 58;
    VT[0].Vlines = {l};
    const BlockTotals B = ComputeTotals(&tools, Ptrs(VT), 100);
    const std::vector<std::string> nu = ectest::Lines(CheckNeutrinoText(&tools, B));
    ASSERT_EQ(nu.size(), 6u);
    EXPECT_EQ(nu[0], "  neutrino: Sum Iec = 100 %   Sum lines + Sum continuum = 100 %   (rel. diff. 0)");
    EXPECT_EQ(nu[1], "            sum of the listed lines = 58 %   vs Sum lines = 98 %");
    EXPECT_EQ(nu[2].rfind("  a.ov  continuum: header = 2 %   native Integ = 2 %   (rel. diff. ", 0), 0u) << nu[2];
    EXPECT_NE(nu[2].find(")   scale on common grid = 1"), std::string::npos) << nu[2];
    EXPECT_EQ(nu[3], "      2 point(s) with non-increasing energy ignored in the native continuum table");
    // "continuum: 0" with a table: scale 0 and a relative difference of 0.
    EXPECT_EQ(nu[4], "  b.ov  continuum: header = 0 %   native Integ = 0 %   (rel. diff. 0)   scale on common grid = 0");
    EXPECT_EQ(nu[5].rfind("  total continuum: Integ = 2 %   vs Sum continuum = 2 %   (rel. diff. ", 0), 0u) << nu[5];
    EXPECT_NE(nu[5].find(std::to_string(B.nu.E.size()) + " grid points"), std::string::npos);

    const std::vector<std::string> ib = ectest::Lines(CheckIBText(&tools, B));
    ASSERT_EQ(ib.size(), 4u);
    EXPECT_EQ(ib[0].rfind("  a.ov  IB: header = 0.01 %   native Integ = 0.01 %   (rel. diff. ", 0), 0u) << ib[0];
    EXPECT_EQ(ib[2], "      1 point(s) with non-increasing energy ignored in the native IB table");
    EXPECT_EQ(ib[3].rfind("  total IB: Integ = 0.02 %   vs Sum photon intensities = 0.02 %   (rel. diff. ", 0), 0u) << ib[3];

    const std::vector<std::string> fx = ectest::Lines(CheckFixedText(&tools, B));
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0], "  myEstep: Integ(nu continuum) = 2 %");
    EXPECT_EQ(fx[1], "  myEstep: Integ(IB)           = 0.02 %");
}
