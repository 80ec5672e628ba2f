// Integration and resampling of tabulated spectra with three-point
// (quadratic Lagrange) pieces.
#include "Tools.h"

#include <algorithm>
#include <iostream>

namespace {

using Arr3 = std::array<double, 3>;

// Three abscissae that do not define a quadratic (two of them coincide).
bool Degenerate(const Arr3& x) { return x[0] == x[1] || x[1] == x[2] || x[0] == x[2]; }

// Abscissae shifted so that the first one is 0: the coefficients then stay
// of the size of the data instead of growing with the cube of the energy,
// which keeps fine steps at high energies from cancelling out.
Arr3 Shifted(const Arr3& x) { return {0.0, x[1] - x[0], x[2] - x[0]}; }

}  // namespace

void Tools::LagPol(const Arr3& x, const Arr3& y, Arr3& P) const
{
    P = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        const double c = y[i] / ((x[i] - x[j]) * (x[i] - x[k]));
        P[0] += c * x[j] * x[k];
        P[1] -= c * (x[j] + x[k]);
        P[2] += c;
    }
}

double Tools::LagExt(const Arr3& x, const Arr3& y, double xv) const
{
    // Lagrange form evaluated directly: same quadratic, no cancellation.
    double r = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int k = (i + 2) % 3;
        r += y[i] * ((xv - x[j]) * (xv - x[k])) / ((x[i] - x[j]) * (x[i] - x[k]));
    }
    return r;
}

double Tools::GetmyQ(double x, const Arr3& par) const
{
    return par[0] * x + par[1] * x * x + par[2] * x * x * x;
}

double Tools::LagInt(const Arr3& x, const Arr3& y) const
{
    // The integral does not depend on the origin; integrate from the first point.
    return LagIntRange(x, y, x[0], x[2]);
}

double Tools::LagIntRange(const Arr3& x, const Arr3& y, double a, double b) const
{
    Arr3 P;
    LagPol(Shifted(x), y, P);
    const Arr3 Q = {P[0], P[1] / 2, P[2] / 3};
    return GetmyQ(b - x[0], Q) - GetmyQ(a - x[0], Q);
}

double Tools::Integ(const std::vector<double>& VlocE, const std::vector<double>& VlocS) const
{
    const std::size_t n = VlocE.size();
    if (n < 2 || VlocS.size() < n) return 0;
    const auto trap = [&](std::size_t i, std::size_t j) {
        return (VlocS[i] + VlocS[j]) / 2 * (VlocE[j] - VlocE[i]);
    };
    if (n == 2) return trap(0, 1);

    double sum = 0;
    std::size_t i = 0;
    for (; i + 2 <= n - 1; i += 2) {
        const Arr3 x = {VlocE[i], VlocE[i + 1], VlocE[i + 2]};
        const Arr3 y = {VlocS[i], VlocS[i + 1], VlocS[i + 2]};
        // Repeated energies: no parabola through them, fall back to trapezoids.
        sum += Degenerate(x) ? trap(i, i + 1) + trap(i + 1, i + 2) : LagInt(x, y);
    }
    if (i == n - 2) {
        const Arr3 x = {VlocE[n - 3], VlocE[n - 2], VlocE[n - 1]};
        const Arr3 y = {VlocS[n - 3], VlocS[n - 2], VlocS[n - 1]};
        sum += Degenerate(x) ? trap(n - 2, n - 1) : LagIntRange(x, y, x[1], x[2]);
    }
    return sum;
}

std::vector<std::vector<double>> Tools::FixedSpectrum(const std::vector<double>& Vei,
                                                      const std::vector<double>& Vsi,
                                                      const std::vector<double>& VsiU,
                                                      const std::vector<double>& Vef) const
{
    std::vector<std::vector<double>> out(2, std::vector<double>(Vef.size(), -1.0));
    std::vector<double>& vals = out[0];
    std::vector<double>& uncs = out[1];
    // Values or uncertainties missing at the end of the table shorten it.
    const std::size_t n = std::min({Vei.size(), Vsi.size(), VsiU.size()});
    if (n < 3) {
        std::cout << "Tools::FixedSpectrum : au moins 3 points sont requis dans le spectre d'entree."
                  << '\n';
        return out;
    }

    // Sorted tables (the normal case) are searched from the previous target
    // forward, or by bisection when the targets go back: resampling thousands
    // of points on grids of hundreds of thousands stays fast.
    const auto tableEnd = Vei.begin() + static_cast<std::ptrdiff_t>(n);
    const bool sorted = std::is_sorted(Vei.begin(), tableEnd);
    const double first = Vei[0];
    const double last = Vei[n - 1];

    // Lagrange weights of the current triple: 1 / ((xi - xj)(xi - xk)).
    std::size_t cached = n;  // first index of the triple the weights belong to
    bool degenerate = false;
    Arr3 x{};
    Arr3 inv{};

    std::size_t k = 0;
    for (std::size_t t = 0; t < Vef.size(); ++t) {
        const double a = Vef[t];
        if (!(a >= first && a <= last)) {
            vals[t] = 0;
            uncs[t] = 0;
            continue;
        }
        // First index k with a <= Vei[k].
        if (!sorted) {
            k = 0;
            while (k < n - 1 && !(a <= Vei[k])) ++k;
        } else if (k > 0 && k < n && Vei[k - 1] < a && a <= Vei[k]) {
            // same interval as the previous target
        } else if (k < n && (k == 0 || Vei[k - 1] < a) && k + 1 < n && Vei[k] < a &&
                   a <= Vei[k + 1]) {
            ++k;  // next interval
        } else {
            k = static_cast<std::size_t>(std::lower_bound(Vei.begin(), tableEnd, a) - Vei.begin());
        }
        if (a == Vei[k]) {
            vals[t] = Vsi[k];
            uncs[t] = VsiU[k];
            continue;
        }
        const std::size_t i0 = k >= 2 ? k - 2 : 0;
        if (i0 != cached) {
            cached = i0;
            x = {Vei[i0], Vei[i0 + 1], Vei[i0 + 2]};
            degenerate = Degenerate(x);
            if (!degenerate)
                for (int i = 0; i < 3; ++i) {
                    const int j = (i + 1) % 3;
                    const int l = (i + 2) % 3;
                    inv[i] = 1 / ((x[i] - x[j]) * (x[i] - x[l]));
                }
        }
        double v = 0;
        double u = 0;
        if (degenerate) {
            // Repeated energies below the target: interpolate linearly on
            // the interval that holds it.
            const double f = (a - Vei[k - 1]) / (Vei[k] - Vei[k - 1]);
            v = Vsi[k - 1] + f * (Vsi[k] - Vsi[k - 1]);
            u = VsiU[k - 1] + f * (VsiU[k] - VsiU[k - 1]);
        } else {
            // The quadratic through the three rows, for values and uncertainties alike.
            const double d0 = a - x[0];
            const double d1 = a - x[1];
            const double d2 = a - x[2];
            const double w0 = d1 * d2 * inv[0];
            const double w1 = d2 * d0 * inv[1];
            const double w2 = d0 * d1 * inv[2];
            v = w0 * Vsi[i0] + w1 * Vsi[i0 + 1] + w2 * Vsi[i0 + 2];
            u = w0 * VsiU[i0] + w1 * VsiU[i0 + 1] + w2 * VsiU[i0 + 2];
        }
        vals[t] = v < 0 ? 0 : v;
        uncs[t] = u < 0 ? 0 : u;
    }
    return out;
}
