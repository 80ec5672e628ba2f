// Sums, weighted means and total spectra of the valid transitions of one block.
#pragma once

#include <string>
#include <vector>

#include "EcTrans.h"
#include "Tools.h"

// Weighted mean m of x with weights w and its uncertainty um; 0 and 0 when
// the weights do not sum to a positive value.
void WeightedMean(const std::vector<double>& w, const std::vector<double>& uw,
                  const std::vector<double>& x, const std::vector<double>& ux, double& m,
                  double& um);

// Sum S of x and its uncertainty uS in quadrature.
void SumQuad(const std::vector<double>& x, const std::vector<double>& ux, double& S, double& uS);

// Common grid from 0 to Emax with steps floored by energy decade, a point at
// 10 keV, and the edge energies Vedge kept exactly.
std::vector<double> BuildCanonicalGrid(double Emax, double pasE, double pasEmin,
                                       const std::vector<double>& Vedge);

// Points 0, Estep, 2 Estep, ... up to Emax (the last may exceed it); with fewer
// than 4 points the step becomes Emax / 3 and is_warn is set.
std::vector<double> BuildFixedStepGrid(double Emax, double& Estep, bool& is_warn);

// Resamples each transition's spectrum on Vg, scales it so that its integral
// equals Vtarget[t] and adds it; uncertainties are added in quadrature.
void SumOnGrid(const Tools* tools, const std::vector<double>& Vg,
               const std::vector<const std::vector<double>*>& VE,
               const std::vector<const std::vector<double>*>& VS,
               const std::vector<const std::vector<double>*>& VU,
               const std::vector<double>& Vtarget, std::vector<double>& Stot,
               std::vector<double>& Utot, std::vector<double>& Vscale);

// Columns and sections of the outputs, decided over the valid transitions.
struct BlockFlags {
    bool any_nu = false;
    bool any_cont = false;
    bool any_ib = false;
    bool any_sterile = false;
    bool any_shake = false;
    bool all_bal = true;
    bool any_Eg = false;
    bool any_Esh = false;
};

BlockFlags ComputeFlags(const std::vector<const ECTrans*>& V);

// A value with its uncertainty computed by the totals.
struct Sum {
    double v = 0;
    double u = 0;
};

// A total spectrum on a grid, with the scale factor of each transition and the
// decimals used to print each grid energy.
struct GridSpectrum {
    std::vector<double> E, S, U, scale;
    std::vector<int> dec;
};

// Everything the total files print for one block, in computation order.
struct BlockTotals {
    BlockFlags f;
    std::vector<const ECTrans*> V, Vnu, Vcont, Vib;

    Sum Iec, Ilines, Icont, Iph;  // transition table sums

    Sum Eavail, Enu, Eg, Erec, Eat, Esh, Esum;  // energy balance (when all_bal)

    std::string TmaxText;  // neutrino totals (when any_nu)
    Sum Tmean, It, Il, Ic;
    std::vector<NuLine> lines;  // collected discrete lines, by decreasing energy

    GridSpectrum nu;  // total continuum (when any_cont)

    std::string kmaxText;  // IB totals (when any_ib)
    Sum kmean, Ip;
    GridSpectrum ib;

    bool has_fix = false;  // constant step (when requested and a spectrum exists)
    double Estep = 0;
    bool is_warn = false;
    std::vector<double> vEfix;
    std::vector<int> Vdec_fix;
    std::vector<double> Vs_nu_fix, Vu_nu_fix, Vs_IB_fix, Vu_IB_fix;
};

// Computes every total of the block from its valid transitions (input order).
BlockTotals ComputeTotals(const Tools* tools, const std::vector<const ECTrans*>& V,
                          double fixed_Estep);

// Check-mode diagnostics, each line ending with a line feed.
std::string CheckNeutrinoText(const Tools* tools, const BlockTotals& B);
std::string CheckIBText(const Tools* tools, const BlockTotals& B);
std::string CheckFixedText(const Tools* tools, const BlockTotals& B);
