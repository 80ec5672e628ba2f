/*
 * Computes the totals of one block of valid transitions. ComputeTotals splits them into neutrino,
 * continuum and IB subsets by their flags and sums their intensities in quadrature. It forms
 * intensity-weighted means of the balance energies and mean energies. It also resamples every
 * continuum and IB table onto one common grid, each scaled to its header intensity, and adds them.
 * With a positive fixed step, a second constant-step grid is filled the same way. The Check...Text
 * functions only read a finished BlockTotals, comparing header intensities with the integrals of
 * the native and total tables that Tools computes.
 */
#include "Summation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <iomanip>
#include <sstream>
#include <tuple>
#include <utility>

namespace {

// Grids are meant to hold a few thousand points; a step below this fraction of
// the range (a corrupt "Energy step:" or myEstep=) would exhaust memory.
constexpr double kMinRelativeStep = 1e-6;

// Smallest grid step allowed at energy E, by decade: 0.1 below 1 keV, 0.5 below 10, 1 below 100,
// 10 below 1000, and 50 above. The .9999 limits put E = 9.99995 already in the 1 keV band.
double StepFloor(double E) {
    if (E < 0.9999) return 0.1;
    if (E < 9.9999) return 0.5;
    if (E < 99.9999) return 1;
    if (E < 999.9999) return 10;
    return 50;
}

// Relative difference (a - b) / b, 0 when b is 0.
double RelDiff(double a, double b) { return b != 0 ? (a - b) / b : 0; }

// A diagnostic number in the stream's notation; one that overflowed on absurd
// input is printed as "-" rather than "inf" or "nan".
struct Num {
    double x;
};
std::ostream& operator<<(std::ostream& o, Num n) {
    if (std::isfinite(n.x)) return o << n.x;
    return o << '-';
}

struct ValueColumns {
    std::vector<double> v, u;
};

// Value and uncertainty of one item of every transition (0 +- 0 when unread).
template <typename Get>
ValueColumns Collect(const std::vector<const ECTrans*>& V, Get get) {
    // One entry per transition, aligned with V. A ValUnc whose ok flag is clear enters as 0 for
    // both value and uncertainty, so it adds nothing to a sum but still keeps its place.
    ValueColumns c;
    for (const ECTrans* t : V) {
        const ValUnc& x = get(*t);
        c.v.push_back(x.ok ? x.v : 0);
        c.u.push_back(x.ok ? x.u : 0);
    }
    return c;
}

// Sum over V of the item chosen by get, uncertainties in quadrature; an empty V gives 0 +- 0.
template <typename Get>
Sum SumOf(const std::vector<const ECTrans*>& V, Get get) {
    ValueColumns c = Collect(V, get);
    Sum s;
    SumQuad(c.v, c.u, s.v, s.u);
    return s;
}

// The weights w must be collected over the same V in the same order, because WeightedMean pairs
// weights and values by index.
template <typename Get>
Sum MeanOf(const std::vector<const ECTrans*>& V, const ValueColumns& w, Get get) {
    ValueColumns c = Collect(V, get);
    Sum s;
    WeightedMean(w.v, w.u, c.v, c.u, s.v, s.u);
    return s;
}

// Index of the first largest maximum energy.
template <typename Get>
std::size_t FirstLargest(const std::vector<const ECTrans*>& V, Get get) {
    // The strict > keeps the earliest index on ties. An empty V returns 0, so callers use it only
    // when their subset is non-empty (any_nu, any_ib).
    std::size_t j = 0;
    for (std::size_t i = 1; i < V.size(); ++i)
        if (get(*V[i]).v > get(*V[j]).v) j = i;
    return j;
}

// Sums one kind of spectrum (continuum or IB) of the transitions Vt on their
// common grid.
template <typename Table>
GridSpectrum TotalSpectrum(const Tools* tools, const std::vector<const ECTrans*>& Vt,
                           Table table) {
    GridSpectrum g;
    std::vector<double> edges, targets;
    std::vector<const std::vector<double>*> VE, VS, VU;
    std::size_t jref = 0;
    double Emax = 0;
    double pasEmin = std::numeric_limits<double>::infinity();
    // Emax is the largest table end, and jref is the first transition that reaches it. pasEmin is
    // the finest step, where a transition without a positive step counts as Eend / 100. Example:
    // ends 200 and 500 keV with steps 0 and 2 give Emax 500, jref 1, pasEmin min(2, 2) = 2.
    for (std::size_t i = 0; i < Vt.size(); ++i) {
        auto [E, S, U, step, I] = table(*Vt[i]);
        double Eend = E->empty() ? 0 : E->back();  // the reader keeps 3 rows at least
        edges.push_back(Eend);
        if (Eend > Emax) {
            Emax = Eend;
            jref = i;
        }
        pasEmin = std::min(pasEmin, step > 0 ? step : Eend / 100);
        // Header intensities are in percent, so each spectrum is normalised to a per-decay area;
        // the checks multiply integrals by 100 to compare again.
        targets.push_back(I / 100);
        VE.push_back(E);
        VS.push_back(S);
        VU.push_back(U);
    }
    if (Vt.empty()) return g;
    // The main step is that of the transition with the largest end point, falling back to Emax /
    // 100 (500 keV and no step gives 5).
    double stepRef = std::get<3>(table(*Vt[jref]));
    double pasE = stepRef > 0 ? stepRef : Emax / 100;
    g.E = BuildCanonicalGrid(Emax, pasE, pasEmin, edges);
    SumOnGrid(tools, g.E, VE, VS, VU, targets, g.S, g.U, g.scale);
    for (double E : g.E) {
        // Below 10 keV with a step of at least 0.1, the printed step is the finer one floored at
        // 0.1. The decimals are the larger of those NDecimals gives for that step and for E
        // itself.
        double s = (pasE < 0.1 || E >= 9.9999) ? pasE : std::max(pasEmin, 0.1);
        g.dec.push_back(std::max(NDecimals(s), NDecimals(E)));
    }
    return g;
}

// Tuple of table pointers into t, the native step and the intensity in percent. TotalSpectrum
// reads element 3 as the step, so the order matters.
auto ContinuumTable(const ECTrans& t) {
    return std::tuple(&t.VEc, &t.VSc, &t.VUc, t.stepnu, t.Icont.v);
}
auto IBTable(const ECTrans& t) { return std::tuple(&t.VEk, &t.VSk, &t.VUk, t.stepib, t.Iph.v); }

}  // namespace

// The uncertainty combines, per entry, the value's uncertainty times its weight and the deviation
// from the mean times the weight's uncertainty, all in quadrature and divided by the weight sum.
// Only the first n entries of the four vectors are used. Example: w = 1, 3 and x = 10, 20 give S =
// 4 and m = 70 / 4 = 17.5.
void WeightedMean(const std::vector<double>& w, const std::vector<double>& uw,
                  const std::vector<double>& x, const std::vector<double>& ux, double& m,
                  double& um) {
    m = 0;
    um = 0;
    const std::size_t n = std::min({w.size(), uw.size(), x.size(), ux.size()});
    double S = 0;
    for (std::size_t i = 0; i < n; ++i) S += w[i];
    // Also rejects negative and NaN weight sums, leaving m = um = 0.
    if (!(S > 0)) return;
    double sx = 0;
    for (std::size_t i = 0; i < n; ++i) sx += w[i] * x[i];
    m = sx / S;
    // Equal values are their own mean; sx / S may miss it by an ulp.
    if (std::all_of(x.begin(), x.begin() + static_cast<long>(n), [&](double v) { return v == x[0]; }))
        m = x[0];
    double var = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double a = ux[i] * w[i];
        // A deviation within the rounding of the mean is none: the weights'
        // uncertainty spreads only values that differ.
        double d = x[i] - m;
        // The tolerance is 8 ulps relative to the larger magnitude, so a value equal to the mean
        // up to rounding adds no weight-uncertainty term.
        if (std::fabs(d) <= 8 * std::numeric_limits<double>::epsilon() * std::max(std::fabs(x[i]), std::fabs(m)))
            d = 0;
        double b = d * uw[i];
        var += a * a + b * b;
    }
    um = std::sqrt(var) / S;
}

// Values and uncertainties are summed independently, so the two vectors need not have the same
// length.
void SumQuad(const std::vector<double>& x, const std::vector<double>& ux, double& S, double& uS) {
    S = 0;
    double var = 0;
    for (double v : x) S += v;
    for (double u : ux) var += u * u;
    uS = std::sqrt(var);
}

// Example: Emax 30, pasE 2, pasEmin 0.5 give steps of 0.5 from 0 to 10 keV (0.5 beats the floors
// 0.1 and 0.5), then 1 keV (floor) up to 30. A pasE below 0.1 skips the floors and is used
// throughout, still raised to minStep.
std::vector<double> BuildCanonicalGrid(double Emax, double pasE, double pasEmin,
                                       const std::vector<double>& Vedge) {
    if (!(Emax > 0)) return {};
    if (!(pasE > 0)) pasE = Emax / 100;
    const double p2 = pasEmin > 0 ? pasEmin : pasE;
    const double minStep = Emax * kMinRelativeStep;

    std::vector<double> grid{0};
    double E = 0;
    while (E < Emax) {
        double step = pasE < 0.1 ? pasE : std::max(std::min(pasE, p2), StepFloor(E));
        step = std::max(step, minStep);
        // A sub-keV step that would jump over 10 lands exactly on 10: from E = 9.8 with step 0.5,
        // the next point is 10, not 10.3.
        double next = (E < 10 && E + step > 10 && step < 1) ? 10 : E + step;
        if (next > Emax) next = Emax;
        E = next;
        // Points within 1e-4 of the last kept are dropped. This happens when clamping to Emax
        // leaves a sliver.
        if (std::fabs(E - grid.back()) > 1e-4) grid.push_back(E);
    }
    // Restores Emax as the final point when the closeness test dropped it.
    if (std::fabs(Emax - grid.back()) > 1e-9) grid.push_back(Emax);

    // Edges win over nearby regular points so every table end stays exact.
    std::vector<std::pair<double, int>> pts;
    pts.reserve(grid.size() + Vedge.size());
    for (double g : grid) pts.emplace_back(g, 0);
    for (double e : Vedge) pts.emplace_back(e, 1);
    // Pairs sort by energy, then by tag, so at equal energy the regular point (0) comes before the
    // edge (1).
    std::stable_sort(pts.begin(), pts.end());
    const double tol = Emax * 1e-6;
    std::vector<double> out;
    int lastTag = 0;
    for (const auto& [e, tag] : pts) {
        // A point closer than tol to the last kept one is dropped, unless it is an edge replacing
        // a regular point. With Emax 500 (tol 5e-4), grid point 120 and edge 120.0003 leave only
        // 120.0003; of two close edges the lower is kept.
        if (out.empty() || e >= out.back() + tol) {
            out.push_back(e);
            lastTag = tag;
        } else if (tag > lastTag) {
            out.back() = e;
            lastTag = tag;
        }
    }
    return out;
}

std::vector<double> BuildFixedStepGrid(double Emax, double& Estep, bool& is_warn) {
    // Estep is in-out: the caller sees the raised or replaced step. is_warn is only ever set,
    // never cleared.
    if (Emax > 0 && Estep < Emax * kMinRelativeStep) Estep = Emax * kMinRelativeStep;
    // Steps by repeated addition until reaching Emax, or landing within 1e-10 relative of it, so
    // rounding does not add an extra point. Example: Emax 10, step 4 gives 0, 4, 8, 12.
    auto produce = [Emax](double step) {
        std::vector<double> g{0};
        while (g.back() < Emax) {
            double p = g.back() + step;
            g.push_back(p);
            if (std::fabs(p - Emax) <= 1e-10 * std::fabs(Emax)) break;
        }
        return g;
    };
    std::vector<double> g = produce(Estep);
    // Emax 10 with step 6 gives only 0, 6, 12, so the step becomes 10 / 3 and the grid is 0, 3.33,
    // 6.67, 10. With Emax <= 0 the grid stays {0} and the warning is still set.
    if (g.size() < 4) {
        is_warn = true;
        Estep = Emax / 3;
        g = produce(Estep);
    }
    return g;
}

void SumOnGrid(const Tools* tools, const std::vector<double>& Vg,
               const std::vector<const std::vector<double>*>& VE,
               const std::vector<const std::vector<double>*>& VS,
               const std::vector<const std::vector<double>*>& VU,
               const std::vector<double>& Vtarget, std::vector<double>& Stot,
               std::vector<double>& Utot, std::vector<double>& Vscale) {
    // Stot is reset, so the result holds only this call's transitions. Only the first nt entries
    // of the four input vectors are used.
    const std::size_t n = Vg.size();
    Stot.assign(n, 0);
    std::vector<double> var(n, 0);
    Vscale.clear();
    const std::size_t nt = std::min({VE.size(), VS.size(), VU.size(), Vtarget.size()});
    for (std::size_t t = 0; t < nt; ++t) {
        // r[0] is the spectrum resampled on Vg and r[1] its uncertainty. Each is scaled by the
        // same factor, and uncertainties add in quadrature across transitions.
        std::vector<std::vector<double>> r = tools->FixedSpectrum(*VE[t], *VS[t], *VU[t], Vg);
        const double I = tools->Integ(Vg, r[0]);
        const double target = Vtarget[t];
        // No intensity: nothing to add. A spectrum without area cannot be
        // normalised and is added as it is (it adds nothing either way).
        double sc = 1;
        // A target that is zero, negative or NaN gives scale 0. Otherwise target / I, e.g. 0.25 /
        // 0.5 = 0.5, unless the area is not positive or the ratio overflows. Vscale gets one entry
        // per transition, in input order.
        if (!(target > 0)) sc = 0;
        else if (I > 0 && std::isfinite(target / I)) sc = target / I;
        Vscale.push_back(sc);
        if (sc == 0) continue;
        for (std::size_t i = 0; i < n && i < r[0].size() && i < r[1].size(); ++i) {
            Stot[i] += sc * r[0][i];
            double d = sc * r[1][i];
            var[i] += d * d;
        }
    }
    Utot.resize(n);
    for (std::size_t i = 0; i < n; ++i) Utot[i] = std::sqrt(var[i]);
}

// all_bal starts true, so an empty V counts as balanced. any_cont requires has_nu as well,
// matching how ComputeTotals fills Vcont.
BlockFlags ComputeFlags(const std::vector<const ECTrans*>& V) {
    BlockFlags f;
    for (const ECTrans* t : V) {
        f.any_nu |= t->has_nu;
        f.any_cont |= t->has_nu && t->has_cont;
        f.any_ib |= t->has_ib;
        f.any_sterile |= t->has_sterile;
        f.any_shake |= t->shake;
        f.all_bal &= t->has_bal;
        f.any_Eg |= t->Eg.ok;
        f.any_Esh |= t->Esh.ok;
    }
    return f;
}

BlockTotals ComputeTotals(const Tools* tools, const std::vector<const ECTrans*>& V,
                          double fixed_Estep) {
    BlockTotals B;
    // B stores pointers, so the transitions must outlive B.
    B.V = V;
    B.f = ComputeFlags(V);
    for (const ECTrans* t : V) {
        if (t->has_nu) B.Vnu.push_back(t);
        if (t->has_nu && t->has_cont) B.Vcont.push_back(t);
        if (t->has_ib) B.Vib.push_back(t);
    }

    B.Iec = SumOf(B.V, [](const ECTrans& t) -> const ValUnc& { return t.Iec; });
    B.Ilines = SumOf(B.Vnu, [](const ECTrans& t) -> const ValUnc& { return t.Ilines; });
    B.Icont = SumOf(B.Vcont, [](const ECTrans& t) -> const ValUnc& { return t.Icont; });
    B.Iph = SumOf(B.Vib, [](const ECTrans& t) -> const ValUnc& { return t.Iph; });

    if (B.f.all_bal) {
        // Weights are the Iec values with their uncertainties. Transitions that did not read Eg or
        // Esh enter those means as 0 at their full weight.
        ValueColumns w = Collect(B.V, [](const ECTrans& t) -> const ValUnc& { return t.Iec; });
        B.Eavail = MeanOf(B.V, w, [](const ECTrans& t) -> const ValUnc& { return t.Eavail; });
        B.Enu = MeanOf(B.V, w, [](const ECTrans& t) -> const ValUnc& { return t.Enu; });
        if (B.f.any_Eg)
            B.Eg = MeanOf(B.V, w, [](const ECTrans& t) -> const ValUnc& { return t.Eg; });
        B.Erec = MeanOf(B.V, w, [](const ECTrans& t) -> const ValUnc& { return t.Erec; });
        B.Eat = MeanOf(B.V, w, [](const ECTrans& t) -> const ValUnc& { return t.Eat; });
        if (B.f.any_Esh)
            B.Esh = MeanOf(B.V, w, [](const ECTrans& t) -> const ValUnc& { return t.Esh; });
        B.Esum = MeanOf(B.V, w, [](const ECTrans& t) -> const ValUnc& { return t.Esum; });
    }

    if (B.f.any_nu) {
        auto tmax = [](const ECTrans& t) -> const ValUnc& { return t.Tmax; };
        // The printed maximum is the text of the largest Tmax, not a computed value.
        B.TmaxText = B.Vnu[FirstLargest(B.Vnu, tmax)]->Tmax.s;
        ValueColumns w = Collect(B.Vnu, [](const ECTrans& t) -> const ValUnc& { return t.Inu; });
        B.Tmean = MeanOf(B.Vnu, w, [](const ECTrans& t) -> const ValUnc& { return t.Tmean; });
        B.It = SumOf(B.Vnu, [](const ECTrans& t) -> const ValUnc& { return t.Inu; });
        B.Il = B.Ilines;
        B.Ic = B.Icont;
        for (const ECTrans* t : B.Vnu) {
            // Lines are copied, so the "regular" default changes only B.lines. The stable sort
            // keeps input order among lines of equal energy.
            for (NuLine l : t->Vlines) {
                if (B.f.any_sterile && l.channel.empty()) l.channel = "regular";
                B.lines.push_back(std::move(l));
            }
        }
        std::stable_sort(B.lines.begin(), B.lines.end(),
                         [](const NuLine& a, const NuLine& b) { return a.E > b.E; });
    }

    if (B.f.any_cont) B.nu = TotalSpectrum(tools, B.Vcont, ContinuumTable);

    if (B.f.any_ib) {
        auto kmax = [](const ECTrans& t) -> const ValUnc& { return t.kmax; };
        B.kmaxText = B.Vib[FirstLargest(B.Vib, kmax)]->kmax.s;
        ValueColumns w = Collect(B.Vib, [](const ECTrans& t) -> const ValUnc& { return t.Iph; });
        B.kmean = MeanOf(B.Vib, w, [](const ECTrans& t) -> const ValUnc& { return t.kmean; });
        B.Ip = B.Iph;
        B.ib = TotalSpectrum(tools, B.Vib, IBTable);
    }

    if (fixed_Estep > 0 && (B.f.any_ib || B.f.any_cont)) {
        B.has_fix = true;
        double Emax = 0;
        // The fixed grid spans the largest end of any continuum or IB table.
        for (const ECTrans* t : B.Vcont)
            if (!t->VEc.empty()) Emax = std::max(Emax, t->VEc.back());
        for (const ECTrans* t : B.Vib)
            if (!t->VEk.empty()) Emax = std::max(Emax, t->VEk.back());
        B.Estep = fixed_Estep;
        B.vEfix = BuildFixedStepGrid(Emax, B.Estep, B.is_warn);
        // BuildFixedStepGrid may overshoot Emax, so the last point is pulled back onto it before
        // the spectra are resampled.
        if (!B.vEfix.empty() && B.vEfix.back() > Emax) B.vEfix.back() = Emax;
        auto sumFixed = [&](const std::vector<const ECTrans*>& Vt, auto table,
                            std::vector<double>& S, std::vector<double>& U) {
            std::vector<const std::vector<double>*> VE, VS, VU;
            std::vector<double> targets, scales;
            for (const ECTrans* t : Vt) {
                auto [E, Sv, Uv, step, I] = table(*t);
                VE.push_back(E);
                VS.push_back(Sv);
                VU.push_back(Uv);
                targets.push_back(I / 100);
            }
            // The per-transition scales are not kept for the fixed grid.
            SumOnGrid(tools, B.vEfix, VE, VS, VU, targets, S, U, scales);
        };
        if (B.f.any_cont) sumFixed(B.Vcont, ContinuumTable, B.Vs_nu_fix, B.Vu_nu_fix);
        if (B.f.any_ib) sumFixed(B.Vib, IBTable, B.Vs_IB_fix, B.Vu_IB_fix);
        for (double E : B.vEfix) B.Vdec_fix.push_back(std::max(NDecimals(E), NDecimals(B.Estep)));
    }
    return B;
}

// Compares the neutrino intensity sum with lines plus continuum and with the listed lines. It then
// compares, per transition, the header continuum intensity with its native integral, and the total
// integral with the summed intensity.
std::string CheckNeutrinoText(const Tools* tools, const BlockTotals& B) {
    std::ostringstream o;
    if (!B.f.any_nu) return {};
    const double IlIc = B.Il.v + B.Ic.v;
    o << "  neutrino: Sum Iec = " << Num{B.It.v} << " %   Sum lines + Sum continuum = " << Num{IlIc}
      << " %   (rel. diff. " << Num{B.It.v > 0 ? (IlIc - B.It.v) / B.It.v : 0} << ")\n";
    double listed = 0;
    for (const NuLine& l : B.lines) listed += l.I;
    o << "            sum of the listed lines = " << Num{listed} << " %   vs Sum lines = " << Num{B.Il.v}
      << " %\n";
    for (std::size_t i = 0; i < B.Vcont.size(); ++i) {
        const ECTrans& t = *B.Vcont[i];
        const double N = 100 * tools->Integ(t.VEc, t.VSc);
        // B.nu.scale was filled from B.Vcont in the same order, so index i names the same
        // transition.
        const double sc = i < B.nu.scale.size() ? B.nu.scale[i] : 0;
        o << "  " << t.file << "  continuum: header = " << Num{t.Icont.v} << " %   native Integ = " << Num{N}
          << " %   (rel. diff. " << Num{RelDiff(N, t.Icont.v)} << ")   scale on common grid = "
          << std::setprecision(8) << Num{sc} << std::setprecision(6) << "\n";
        if (t.ndup_c > 0)
            o << "      " << t.ndup_c
              << " point(s) with non-increasing energy ignored in the native continuum table\n";
    }
    if (B.f.any_cont) {
        const double T = 100 * tools->Integ(B.nu.E, B.nu.S);
        o << "  total continuum: Integ = " << Num{T} << " %   vs Sum continuum = " << Num{B.Ic.v}
          << " %   (rel. diff. " << Num{RelDiff(T, B.Ic.v)} << ")   " << B.nu.E.size()
          << " grid points\n";
    }
    return o.str();
}

// The IB counterpart of the continuum checks, per transition and for the total spectrum on its
// common grid.
std::string CheckIBText(const Tools* tools, const BlockTotals& B) {
    std::ostringstream o;
    if (!B.f.any_ib) return {};
    for (std::size_t i = 0; i < B.Vib.size(); ++i) {
        const ECTrans& t = *B.Vib[i];
        const double N = 100 * tools->Integ(t.VEk, t.VSk);
        const double sc = i < B.ib.scale.size() ? B.ib.scale[i] : 0;
        o << "  " << t.file << "  IB: header = " << Num{t.Iph.v} << " %   native Integ = " << Num{N}
          << " %   (rel. diff. " << Num{RelDiff(N, t.Iph.v)} << ")   scale on common grid = "
          << std::setprecision(8) << Num{sc} << std::setprecision(6) << "\n";
        if (t.ndup_k > 0)
            o << "      " << t.ndup_k
              << " point(s) with non-increasing energy ignored in the native IB table\n";
    }
    const double T = 100 * tools->Integ(B.ib.E, B.ib.S);
    o << "  total IB: Integ = " << Num{T} << " %   vs Sum photon intensities = " << Num{B.Ip.v}
      << " %   (rel. diff. " << Num{RelDiff(T, B.Ip.v)} << ")   " << B.ib.E.size() << " grid points\n";
    return o.str();
}

// Integrals of the constant-step totals, comparable with the header intensity sums.
std::string CheckFixedText(const Tools* tools, const BlockTotals& B) {
    std::ostringstream o;
    if (!B.has_fix) return {};
    if (B.f.any_cont)
        o << "  myEstep: Integ(nu continuum) = " << Num{100 * tools->Integ(B.vEfix, B.Vs_nu_fix)}
          << " %\n";
    if (B.f.any_ib)
        o << "  myEstep: Integ(IB)           = " << Num{100 * tools->Integ(B.vEfix, B.Vs_IB_fix)}
          << " %\n";
    return o.str();
}
