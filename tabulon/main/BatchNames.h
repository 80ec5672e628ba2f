#pragma once
// Batch creation: which data sets are converted, the names of their documents, and the kinds
// of warning the summary counts.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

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

// The kind of a warning, for counting: the text without the path or record that it is about
// and without the values it quotes.
std::string warningKind(std::string_view warning);

// "N warning(s) by kind:" and one line per kind, the most frequent first, the 25 most frequent
// and then one line for the others; nothing without warnings.
std::string warningSummary(const std::map<std::string, std::size_t>& kinds);

}  // namespace ensdf
