#pragma once
// How the unit of a quantity is found.

namespace ensdf {

enum class Unit {
    None,      // dimensionless: no unit member
    Energy,    // always keV
    Time,      // the value text carries its unit after its last blank (12.3 MS)
    Explicit,  // a unit text given by the caller
};

}  // namespace ensdf
