#pragma once
// Batch creation: which data sets are converted, the names of their documents, and the kinds
// of warning the summary counts.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "ensdf/Warning.h"

namespace ensdf {

// Whether the identification card names a decay data set (" DECAY" in its DSID, any case),
// the test creation applies.
bool isDecayDataset(std::string_view identificationCard);

// Unique document names for the data sets of one run, in the order asked.
class OutputNames {
public:
    // `reserved`: file names the documents must not take.
    explicit OutputNames(std::set<std::string> reserved) : used_(std::move(reserved)) {}

    // "<nucleus>_<parent>_<mode>.json" from the NUCID and the DSID of a decay data set's
    // identification card (as the library names its files: 100MO_100NB_B-), upper case, with
    // characters other than letters, digits, "+" and "-" replaced by "_"; "_2", "_3", ... before
    // ".json" when the name is taken.
    std::string next(std::string_view identificationCard);

private:
    std::set<std::string> used_;
};

// "N warning(s) by kind:" and one line per kind, the most frequent first, the 25 most frequent
// and then one line for the others; nothing without warnings.
std::string warningSummary(const std::map<std::string, std::size_t>& kinds);
// The same for counts by kind, each kind named by its words in the kind table.
std::string warningSummary(const std::map<WarningKind, std::size_t>& kinds);

}  // namespace ensdf
