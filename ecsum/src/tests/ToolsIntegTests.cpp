// Integration and resampling of tabulated spectra.
#include "Tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Arr3 = std::array<double, 3>;

// f(t) = 2 - 3 t + t^2 / 2 and its primitive.
double F(double t) { return 2 - 3 * t + 0.5 * t * t; }
// PrimF is the antiderivative of F, so PrimF(b) - PrimF(a) gives the exact integral that the
// Lagrange checks below are compared with.
double PrimF(double t) { return 2 * t - 1.5 * t * t + t * t * t / 6; }

TEST(ToolsInteg, QuadraticThroughThreePoints)
{
    const Tools t;
    const Arr3 x = {1, 2, 4};
    const Arr3 y = {F(1), F(2), F(4)};
    Arr3 P;
    // LagPol is expected to return the coefficients lowest power first, so P must equal the
    // constant 2, the linear -3 and the quadratic 0.5 of F.
    t.LagPol(x, y, P);
    EXPECT_NEAR(P[0], 2, 1e-12);
    EXPECT_NEAR(P[1], -3, 1e-12);
    EXPECT_NEAR(P[2], 0.5, 1e-12);
    // Inside, at the nodes and outside the three points.
    for (double xv : {-1.0, 1.0, 2.5, 4.0, 10.0}) EXPECT_NEAR(t.LagExt(x, y, xv), F(xv), 1e-12);
    EXPECT_DOUBLE_EQ(t.GetmyQ(2, {1, 2, 3}), 34);
    // The exact integral over [1, 4] is PrimF(4) - PrimF(1) = -16/3 - 2/3 = -6.
    EXPECT_NEAR(t.LagInt(x, y), PrimF(4) - PrimF(1), 1e-12);
    EXPECT_NEAR(t.LagInt(x, y), -6, 1e-12);
    // PrimF(5) = 10 - 37.5 + 125/6 = -20/3, and PrimF(0) is 0; swapping the limits must flip the
    // sign.
    EXPECT_NEAR(t.LagIntRange(x, y, 0, 5), -20.0 / 3, 1e-12);
    EXPECT_NEAR(t.LagIntRange(x, y, 5, 0), 20.0 / 3, 1e-12);
}

TEST(ToolsInteg, IntegIsExactForQuadratics)
{
    const Tools t;
    // These are the integrals of t^2 over [0, 2] (8/3) and over [0, 3] (9), with an odd and an
    // even number of points.
    EXPECT_NEAR(t.Integ({0, 1, 2}, {0, 1, 4}), 8.0 / 3, 1e-14);
    EXPECT_NEAR(t.Integ({0, 1, 2, 3}, {0, 1, 4, 9}), 9, 1e-13);

    // Uneven steps, odd and even numbers of points, f(t) = 3t^2 - 2t + 1.
    const auto g = [](double e) { return 3 * e * e - 2 * e + 1; };
    const auto G = [](double e) { return e * e * e - e * e + e; };
    std::vector<double> E = {0, 0.5, 2, 3, 7};
    std::vector<double> S;
    for (double e : E) S.push_back(g(e));
    // With uneven steps the expected value is still exact: G(7) = 343 - 49 + 7 = 301, and after
    // adding the point 8, G(8) = 512 - 64 + 8 = 456.
    EXPECT_NEAR(t.Integ(E, S), G(7), 1e-11);  // 301
    E.push_back(8);
    S.push_back(g(8));
    EXPECT_NEAR(t.Integ(E, S), G(8), 1e-11);  // 456
}

TEST(ToolsInteg, TwoPointsAndTooFewPoints)
{
    const Tools t;
    // With two points the expected result is the trapezoid (1 + 3) / 2 * 2 = 4; empty,
    // single-point and mismatched inputs must all give 0.
    EXPECT_DOUBLE_EQ(t.Integ({0, 2}, {1, 3}), 4);
    EXPECT_EQ(t.Integ({}, {}), 0);
    EXPECT_EQ(t.Integ({1}, {5}), 0);
    // Fewer values than energies.
    EXPECT_EQ(t.Integ({0, 1, 2}, {0, 1}), 0);
    // Zero spectra integrate to zero, not to nan.
    EXPECT_EQ(t.Integ({0, 1, 2, 3}, {0, 0, 0, 0}), 0);
}

TEST(ToolsInteg, FineStepsAtHighEnergyKeepPrecision)
{
    const Tools t;
    // 1001 points 0.01 keV apart near 5 MeV, f = (E - 5000)^2: integral 1000/3.
    std::vector<double> E;
    std::vector<double> S;
    for (int i = 0; i <= 1000; ++i) {
        E.push_back(5000 + 0.01 * i);
        const double d = E.back() - 5000;
        S.push_back(d * d);
    }
    // Energies near 5000 keV with steps of 0.01 keV test how much precision is lost to the large
    // offset; the integral of d^2 over [0, 10] is 1000/3.
    EXPECT_NEAR(t.Integ(E, S), 1000.0 / 3, 1e-6);
    E.pop_back();
    S.pop_back();
    const double top = E.back() - 5000;
    // With the last point removed the range ends at d = 9.99, so the expected value is 9.99^3 / 3.
    EXPECT_NEAR(t.Integ(E, S), top * top * top / 3, 1e-6);
}

TEST(ToolsInteg, RepeatedEnergiesGiveFiniteIntegral)
{
    const Tools t;
    // f(t) = t with the energy 1 listed twice: the zero-width interval adds nothing.
    const double r = t.Integ({0, 1, 1, 2}, {0, 1, 1, 2});
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_DOUBLE_EQ(r, 2);
}

TEST(ToolsInteg, FixedSpectrumResamplesQuadratics)
{
    const Tools t;
    const std::vector<double> E = {0, 1, 2, 3, 4};
    std::vector<double> S;
    std::vector<double> U;
    for (double e : E) {
        S.push_back(e * e);
        U.push_back(1 + 0.1 * e);
    }
    // The targets -1 and 4.5 lie outside [0, 4] and must give 0 for both columns; inside, the
    // quadratic S = e^2 and the linear U = 1 + 0.1 e must come back exactly, for example 2.5 gives
    // 6.25 and 1.25.
    const std::vector<double> target = {-1, 0, 0.5, 1, 2.5, 3.5, 4, 4.5};
    const std::vector<double> wantS = {0, 0, 0.25, 1, 6.25, 12.25, 16, 0};
    const std::vector<double> wantU = {0, 1, 1.05, 1.1, 1.25, 1.35, 1.4, 0};

    testing::internal::CaptureStdout();
    const std::vector<std::vector<double>> r = t.FixedSpectrum(E, S, U, target);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(r.size(), 2u);
    ASSERT_EQ(r[0].size(), target.size());
    ASSERT_EQ(r[1].size(), target.size());
    for (std::size_t i = 0; i < target.size(); ++i) {
        SCOPED_TRACE(target[i]);
        EXPECT_NEAR(r[0][i], wantS[i], 1e-12);
        EXPECT_NEAR(r[1][i], wantU[i], 1e-12);
    }
}

TEST(ToolsInteg, FixedSpectrumAtTableEnergiesReturnsRowsUnchanged)
{
    const Tools t;
    // Values on no common parabola: an interpolation would not give them back.
    const std::vector<double> E = {10, 20, 30, 40, 50};
    const std::vector<double> S = {3, 7, 1, 9, 2};
    const std::vector<double> U = {0.3, 0.1, 0.7, 0.2, 0.4};
    // When the targets equal the table energies, the stored values must come back unchanged, not
    // through an interpolation.
    const std::vector<std::vector<double>> r = t.FixedSpectrum(E, S, U, E);
    EXPECT_EQ(r[0], S);
    EXPECT_EQ(r[1], U);
}

TEST(ToolsInteg, FixedSpectrumUsesTheTwoPointsBelowAndTheOneAbove)
{
    const Tools t;
    // Only the first and last rows are non-zero: the triple chosen shows in the result.
    const std::vector<double> E = {0, 1, 2, 3, 4};
    const std::vector<double> S = {1, 0, 0, 0, 1};
    // For 0.5 the parabola through (0,1), (1,0), (2,0) is (t-1)(t-2)/2, which gives 0.375; at 1.5
    // the same parabola gives -0.125, which is clipped to 0. For 3.5, (t-2)(t-3)/2 gives 0.375.
    const std::vector<std::vector<double>> r = t.FixedSpectrum(E, S, S, {0.5, 1.5, 2.5, 3.5});
    EXPECT_NEAR(r[0][0], 0.375, 1e-12);  // (0, 1, 2)
    EXPECT_EQ(r[0][1], 0);               // (0, 1, 2), negative there: clipped
    EXPECT_EQ(r[0][2], 0);               // (1, 2, 3)
    EXPECT_NEAR(r[0][3], 0.375, 1e-12);  // (2, 3, 4)
    EXPECT_EQ(r[1], r[0]);
}

TEST(ToolsInteg, FixedSpectrumOnUnsortedTableTakesTheFirstHigherEnergy)
{
    const Tools t;
    // 1.5 <= 2 at index 1: the parabola through the rows 0, 1, 2 as they stand.
    const std::vector<double> E = {0, 2, 1, 3};
    const std::vector<double> S = {0, 4, 1, 9};
    // The first energy at or above 1.5 is 2, at index 1, so the rows (0,0), (2,4), (1,1) are used;
    // these lie on t^2, which gives 2.25.
    const std::vector<std::vector<double>> r = t.FixedSpectrum(E, S, S, {1.5});
    EXPECT_NEAR(r[0][0], 2.25, 1e-12);
}

TEST(ToolsInteg, FixedSpectrumTargetOrderDoesNotMatter)
{
    const Tools t;
    const std::vector<double> E = {0, 1, 1, 2, 3.5, 4, 6, 9};
    const std::vector<double> S = {5, 3, 3, 8, 1, 7, 2, 4};
    const std::vector<double> U = {1, 2, 2, 1, 3, 1, 2, 1};
    const std::vector<double> targets = {8.5, 0.5, 1, 6, 3.9, 1.5, 9, 0, 2.2, 7, -3, 2.2, 0.25};
    // Each target must give the same result in a batch as when it is asked for alone, whatever the
    // order of the targets and even when one is repeated, such as 2.2.
    const std::vector<std::vector<double>> all = t.FixedSpectrum(E, S, U, targets);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i]);
        const std::vector<std::vector<double>> one = t.FixedSpectrum(E, S, U, {targets[i]});
        EXPECT_EQ(all[0][i], one[0][0]);
        EXPECT_EQ(all[1][i], one[1][0]);
    }
    // Spot checks: a table row, the repeated energy, the parabola through (4, 6, 9).
    EXPECT_EQ(all[0][2], 3);
    EXPECT_EQ(all[1][2], 2);
    const Arr3 x = {4, 6, 9};
    EXPECT_NEAR(all[0][0], t.LagExt(x, {7, 2, 4}, 8.5), 1e-12);
    EXPECT_NEAR(all[1][0], t.LagExt(x, {1, 2, 1}, 8.5), 1e-12);
    // 1.5 lies after the repeated energy 1: rows (1, 1, 2) have no parabola,
    // the interval [1, 2] is interpolated linearly.
    EXPECT_NEAR(all[0][5], 5.5, 1e-12);
    EXPECT_NEAR(all[1][5], 1.5, 1e-12);
}

TEST(ToolsInteg, FixedSpectrumOnLargeGrids)
{
    const Tools t;
    // 5000-point table, 100 000 targets: must stay well inside the run's time budget.
    std::vector<double> E;
    std::vector<double> S;
    for (int i = 0; i < 5000; ++i) {
        E.push_back(0.2 * i);
        S.push_back(E.back() * (1000 - E.back()));
    }
    std::vector<double> grid;
    // The grid runs to 999.995 while the table stops at 999.8, so the last points must give 0; the
    // loop checks only every 9973rd point.
    for (int i = 0; i < 100000; ++i) grid.push_back(0.01 * i + 0.005);
    const std::vector<std::vector<double>> r = t.FixedSpectrum(E, S, S, grid);
    for (std::size_t i = 0; i < grid.size(); i += 9973) {
        const double e = grid[i];
        EXPECT_NEAR(r[0][i], e <= E.back() ? e * (1000 - e) : 0, 1e-6);
    }
}

TEST(ToolsInteg, ZeroSpectrumStaysZero)
{
    const Tools t;
    const std::vector<double> E = {0, 1, 2, 3};
    const std::vector<double> Z(4, 0.0);
    // All-zero input must give exact zeros, and integrating those must give 0 and not nan.
    const std::vector<std::vector<double>> r = t.FixedSpectrum(E, Z, Z, {0.5, 1.5, 2.5});
    EXPECT_EQ(r[0], (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(r[1], (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(t.Integ({0.5, 1.5, 2.5}, r[0]), 0);
}

TEST(ToolsInteg, FixedSpectrumClipsNegativeResults)
{
    const Tools t;
    // Through (0,10), (1,0), (2,0): 5 (t - 1)(t - 2), negative between 1 and 2.
    const std::vector<std::vector<double>> r =
        t.FixedSpectrum({0, 1, 2}, {10, 0, 0}, {1, 0, 0}, {0.5, 1.5});
    // The value column gives 5(0.5 - 1)(0.5 - 2) = 3.75. The uncertainties 1, 0, 0 lie on
    // 0.5(t-1)(t-2), which gives 0.375; at 1.5 both columns are negative and are clipped to 0.
    EXPECT_NEAR(r[0][0], 3.75, 1e-12);
    EXPECT_NEAR(r[1][0], 0.375, 1e-12);
    EXPECT_EQ(r[0][1], 0);
    EXPECT_EQ(r[1][1], 0);
}

TEST(ToolsInteg, FixedSpectrumNeedsThreePoints)
{
    const Tools t;
    const std::string msg =
        "Tools::FixedSpectrum : au moins 3 points sont requis dans le spectre d'entree.\n";
    testing::internal::CaptureStdout();
    // With fewer than three points a French message goes to stdout and every target gets -1.
    const std::vector<std::vector<double>> r = t.FixedSpectrum({0, 1}, {1, 2}, {0, 0}, {0, 0.5});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), msg);
    EXPECT_EQ(r[0], (std::vector<double>{-1, -1}));
    EXPECT_EQ(r[1], (std::vector<double>{-1, -1}));

    // A table whose uncertainties stop short counts only the complete rows.
    testing::internal::CaptureStdout();
    // Only two uncertainties are given, so only two rows count as complete and the same refusal
    // follows.
    const std::vector<std::vector<double>> s = t.FixedSpectrum({0, 1, 2}, {1, 2, 3}, {0, 0}, {1});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), msg);
    EXPECT_EQ(s[0], (std::vector<double>{-1}));
}

TEST(ToolsInteg, ResampledQuadraticIntegratesExactly)
{
    const Tools t;
    // Coarse uneven table of f = 3 - t^2 / 100 on [0, 10] resampled on a finer grid.
    const auto f = [](double e) { return 3 - e * e / 100; };
    const std::vector<double> E = {0, 1, 3, 4, 7, 10};
    std::vector<double> S;
    for (double e : E) S.push_back(f(e));
    const std::vector<double> U(E.size(), 0.0);
    std::vector<double> grid;
    for (int i = 0; i <= 40; ++i) grid.push_back(0.25 * i);
    const std::vector<std::vector<double>> r = t.FixedSpectrum(E, S, U, grid);
    for (std::size_t i = 0; i < grid.size(); ++i) EXPECT_NEAR(r[0][i], f(grid[i]), 1e-12);
    // Because f is quadratic, the resampled values are exact, and so is their integral over [0,
    // 10]: 30 - 1000/300.
    EXPECT_NEAR(t.Integ(grid, r[0]), 30 - 1000.0 / 300, 1e-12);
}

}  // namespace
