// Creation of a new JSON document (schema "1.0.0") from one ENSDF decay data set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ensdf/Warning.h"
#include "json/Json.h"

namespace ensdf {

struct CreateOptions {
    std::string historyAuthor;   // author of an extra history entry; may be empty
    std::string historyComment;  // comment of that entry; may be empty
    std::string historyDate;     // date of the history entries; empty means today
    bool ensdfRounding = false;  // "ensdf" rounding of calculated end points; false is "nndc"
};

struct CreateReport {
    std::vector<Warning> warnings;  // in the order raised
    std::uint64_t levelCount = 0;
    std::uint64_t gammaCount = 0;
    std::uint64_t betaCount = 0;
    std::uint64_t alphaCount = 0;
    std::uint64_t calculatedEndpointCount = 0;
};

// Builds the document from the card lines of one data set. Throws std::runtime_error
// when the data set has no identification record or is not a decay data set; every
// other problem becomes a warning in the report.
Json createJsonFromEnsdf(const std::vector<std::string>& cards, const CreateOptions& options,
                         CreateReport& report);

}  // namespace ensdf
