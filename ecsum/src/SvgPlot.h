// The plot of a total file: an SVG picture written with the standard library.
#pragma once

#include <string>
#include <string_view>

#include "Summation.h"

// Self-contained SVG of the totals of one block: the total neutrino continuum
// and the total internal-bremsstrahlung spectrum on a logarithmic axis, each
// with its one-sigma band, the discrete neutrino lines marked at their
// energies, labelled axes, a title naming the nucleus, and a legend.
std::string SvgPlot(const BlockTotals& B, const std::string& s_nucname,
                    const std::string& totalName);

// s with the five XML special characters escaped, and bytes that would make
// the document ill-formed (control characters, broken UTF-8) replaced.
std::string XmlText(std::string_view s);
