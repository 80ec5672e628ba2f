// Numeric tools of ecsum: rounding and formatting of values with
// uncertainties, parsing them back, integration and resampling of
// tabulated spectra. One object per run, created by RunEcsum and passed by
// pointer to every reader, formatter and integrator.
#pragma once

#include <array>
#include <string>
#include <vector>

class Tools {
public:
    Tools() = default;
    virtual ~Tools() = default;

    // Threshold on the normalised leading mantissa of an uncertainty: below
    // it the uncertainty keeps two significant digits, at or above it one.
    double mydigit = 4.95;

    // ---- Rounding and formatting -------------------------------------

    // Sets mydigit = d / 10 - 0.05 (a setting of 50 gives the built-in 4.95).
    void Set_Unc_Digit(double d);

    // {mantissa, decimal exponent}; mantissa in [1, 10) in magnitude, with
    // the sign of X; {0, 0} for X = 0.
    std::vector<double> mant(double X) const;

    // {sigU, m, nU, sigU * 10^nU}: the retained digits of |U| as an integer,
    // its normalised mantissa, the decimal exponent of its last retained digit.
    std::vector<double> SigUnc(double U) const;

    // "value (digits)" with the value rounded to the last retained digit of
    // the uncertainty; unc == 0 prints the value alone (rounded as if the
    // uncertainty were 0.0005 * val). keepZeros = true skips the final
    // compaction of a trailing zero shared by value and uncertainty.
    std::string ResRondTxt(double val, double unc) const;
    std::string ResRondTxt(double val, double unc, bool keepZeros) const;

    // Short plain decimal text of x ("%.15G" without trailing zeros).
    std::string Double2String(double x) const;

    // Replaces the N characters at the first occurrence of search (fewer when
    // the text ends sooner) by replace; input unchanged when search is absent.
    std::string ReplaceStr(std::string input, const char* search, const char* replace,
                           int N) const;

    // ---- Parsing -------------------------------------------------------

    // "95.2 (3)" -> {95.2, 0.3, 3}: value, absolute uncertainty, uncertainty
    // in units of the last digit of the value.
    std::vector<double> InvResRondTxt(const std::string& line) const;

    // {value, dU, U, flag}: flag 1 plain uncertainty, 0 a code or bracket was
    // met, -2 asymmetric uncertainty (symmetrised).
    std::vector<double> UncStr(std::string lineV, std::string lineU, double dfltV,
                               double dfltU) const;

    // Absolute uncertainty that dU digits represent for the number in cpline.
    double GetUnc(const std::string& cpline, double dU) const;

    // ---- Integration and resampling -------------------------------------

    // Coefficients P0, P1, P2 of P(t) = P0 + P1 t + P2 t^2 through three points.
    void LagPol(const std::array<double, 3>& x, const std::array<double, 3>& y,
                std::array<double, 3>& P) const;
    // Value at xv of the quadratic through three points (also outside them).
    double LagExt(const std::array<double, 3>& x, const std::array<double, 3>& y,
                  double xv) const;
    // par0 x + par1 x^2 + par2 x^3.
    double GetmyQ(double x, const std::array<double, 3>& par) const;
    // Integral of the quadratic through three points from x0 to x2.
    double LagInt(const std::array<double, 3>& x, const std::array<double, 3>& y) const;
    // Integral of the quadratic through three points from a to b.
    double LagIntRange(const std::array<double, 3>& x, const std::array<double, 3>& y,
                       double a, double b) const;
    // Integral of a tabulated spectrum over its whole range.
    double Integ(const std::vector<double>& VlocE, const std::vector<double>& VlocS) const;
    // {values, uncertainties} of the spectrum (Vei, Vsi, VsiU) at the energies
    // Vef: 0 outside the table range, negative results clipped to 0. With
    // fewer than 3 input points prints a message and returns -1 everywhere.
    std::vector<std::vector<double>> FixedSpectrum(const std::vector<double>& Vei,
                                                   const std::vector<double>& Vsi,
                                                   const std::vector<double>& VsiU,
                                                   const std::vector<double>& Vef) const;
};

// Number of decimals (0 to 6) needed to print x.
int NDecimals(double x);
