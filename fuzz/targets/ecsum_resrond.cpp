// ResRondTxt then InvResRondTxt: the value read back from the printed text
// lies within the printed uncertainty of the original value, and the printed
// uncertainty is the original one rounded to its retained digits.
// Input: value (8 bytes), uncertainty (8 bytes), optional threshold setting (1 byte).

#include <cmath>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "Tools.h"

namespace {

// Values whose digits down to the uncertainty fit a double; beyond that the
// printed digits cannot be exact and no program prints such values.
bool inDomain(double val, double unc) {
    if (!std::isfinite(val) || !std::isfinite(unc)) return false;
    auto moderate = [](double x) { return x == 0 || (std::fabs(x) > 1e-200 && std::fabs(x) < 1e200); };
    if (!moderate(val) || !moderate(unc)) return false;
    if (unc > 0 && val != 0 && unc < std::fabs(val) * 1e-14) return false;
    return true;
}

std::string describe(double val, double unc, double mydigit, const std::string& text,
                     const std::vector<double>& back) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "val=%.17g unc=%.17g mydigit=%.17g text='%s' back={%.17g, %.17g, %.17g}",
                  val, unc, mydigit, text.c_str(), back[0], back[1], back[2]);
    return buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 16) return 0;
    double val, unc;
    std::memcpy(&val, data, 8);
    std::memcpy(&unc, data + 8, 8);
    unc = std::fabs(unc);
    if (!inDomain(val, unc)) return 0;

    Tools tools;
    if (size > 16 && data[16] % 101 != 0) tools.Set_Unc_Digit(data[16] % 101);

    const std::string text = tools.ResRondTxt(val, unc);
    const std::vector<double> back = tools.InvResRondTxt(text);
    if (back.size() != 3) fuzz::fail("InvResRondTxt did not return three numbers");
    const double v = back[0], u = back[1], digits = back[2];

    if (unc == 0) {
        if (text.find('(') != std::string::npos) fuzz::fail("uncertainty printed for 0", describe(val, unc, tools.mydigit, text, back));
        if (!(std::fabs(v - val) <= std::fabs(val) * 5e-4 * (1 + 1e-9)))
            fuzz::fail("value without uncertainty not read back within its rounding", describe(val, unc, tools.mydigit, text, back));
        return 0;
    }
    if (!(u > 0) || !(digits > 0)) fuzz::fail("printed uncertainty not positive", describe(val, unc, tools.mydigit, text, back));
    const double slack = 1e-9 * (std::fabs(val) + u);
    if (!(std::fabs(v - val) <= u + slack))
        fuzz::fail("value read back outside the printed uncertainty", describe(val, unc, tools.mydigit, text, back));
    const double unit = u / digits;  // one unit of the last printed digit
    if (!(std::fabs(u - unc) <= 0.5 * unit + 1e-9 * unc))
        fuzz::fail("printed uncertainty is not the rounded uncertainty", describe(val, unc, tools.mydigit, text, back));
    return 0;
}
