// The machine-readable twin of a total file: the same tables, balance and
// spectra as JSON numbers with their uncertainties.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "EcTrans.h"
#include "Summation.h"
#include "Tools.h"
#include "TotalWriter.h"

// JSON text of the twin of the total file totalName (four blanks of
// indentation, numeric arrays on one line, a line feed at the end). VT holds
// every transition of the block, valid or not.
std::string JsonTwin(const Tools* tools, const BlockTotals& B, const std::vector<ECTrans>& VT,
                     const VersionInfo& ver, const std::string& s_nucname,
                     const std::string& totalName);

// Shortest text that reads back as x; "null" when x is not finite.
std::string JsonNumber(double x);

// s as a JSON string literal, quotes included.
std::string JsonString(std::string_view s);
