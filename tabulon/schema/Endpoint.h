#pragma once
// Beta and electron-capture end-point energies from the Q value and level
// energies, rounded by the "nndc" or the "ensdf" convention.

#include <string>
#include <string_view>
#include <vector>

#include "json/Json.h"
#include "schema/Dialect.h"
#include "schema/Quantity.h"

namespace ensdf {

// 2 m_e c^2 in keV, subtracted for positron emission.
inline constexpr double kTwoElectronMasses = 1021.99790138;

struct EndpointResult {
    double energy = 0.0;         // unrounded end-point energy
    double plus = 0.0;           // unrounded upper uncertainty
    double minus = 0.0;          // unrounded lower uncertainty
    Json value;                  // rounded energy (number) for the document
    std::string evaluatorInput;  // rounded energy and uncertainty, ENSDF style
    Json uncertainty;            // uncertainty object
    bool valid = true;           // false when the inputs give no finite energy (value is then null)
};

// One uncertainty rounded: its digits and the number of decimals they apply to
// (negative decimals mean tens, hundreds, ...).
struct RoundedUnc {
    int digits = 0;
    int decimals = 0;
};

// End point = Q + parent level - level (- 2 m_e c^2 when positron), uncertainties in quadrature.
EndpointResult computeEndpoint(const ValUnc& q, const ValUnc& parentLevel, const ValUnc& level,
                               bool positron, bool ensdfRounding, Dialect dialect);

// Rounds an uncertainty u > 0 to one digit ("nndc") or to two when they are 25 or less ("ensdf").
RoundedUnc roundUnc(double u, bool ensdfRounding);

// x with `decimals` decimals; negative decimals round to tens, hundreds, ... and print none.
std::string fixed(double x, int decimals);

// One flag per row of betasTable.betas: true when that row holds a calculated end point.
std::vector<bool> calculatedEndpoints(Dialect dialect, const Json& document);

}  // namespace ensdf
