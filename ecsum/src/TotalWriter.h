// Writer of the total file and of the constant-step file of one nucleus.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "EcTrans.h"
#include "Summation.h"
#include "Tools.h"

// Version texts written into every file header.
struct VersionInfo {
    std::string s_version;
    std::string s_reference;
};

// Position taken as the decimal point of a table cell.
std::size_t DecPos(std::string_view s);

// Aligned text table: types holds one letter per column, l (left), d (decimal
// points aligned) or r (right). Cells are preceded by three blanks; trailing
// blanks of every line are removed.
void PrintTable(std::ostream& out, const std::vector<std::string>& head, std::string_view types,
                const std::vector<std::vector<std::string>>& rows);

// Discrete neutrino lines in the given order.
void WriteLinesTable(std::ostream& out, const std::vector<NuLine>& Vl, bool is_sterile);

// Spectrum table: energies with their own decimals, then one column per
// value vector in "%-.*e" with Ndec decimals.
void WriteSpecTable(std::ostream& out, const std::vector<double>& VE, const std::vector<int>& Vdec,
                    const std::vector<std::string>& Vhead,
                    const std::vector<const std::vector<double>*>& Vcols, int Ndec);

// Warning lines of the total file header: invalid transitions of VT, valid
// ones missing a spectrum the others have, a missing energy balance.
std::vector<std::string> WarningLines(const std::vector<ECTrans>& VT, const BlockFlags& f);

// Total file of one nucleus.
void WriteTotalFile(std::ostream& out, const Tools* tools, const BlockTotals& B,
                    const std::vector<std::string>& warnings, const VersionInfo& ver,
                    const std::string& s_nucname, int Ndec);

// Constant-step file; totalName is the name of the total file it refers to.
void WriteFixedStepFile(std::ostream& out, const BlockTotals& B, const Tools* tools,
                        const VersionInfo& ver, const std::string& totalName, int Ndec);
