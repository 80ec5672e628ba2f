#pragma once
// The card images of each record of a data set: a record owns its first card, its
// continuation cards and the cards of the comments attached to it.

#include <cstddef>
#include <string>
#include <vector>

#include "ensdf/EnsdfTypes.h"

namespace ensdf {

class RecordCards {
public:
    // `dataset` must be parseEnsdf(lines); both must outlive this object.
    RecordCards(const EnsdfDataset& dataset, const std::vector<std::string>& lines);

    // The cards of one record in card order, each cut to 80 columns and right-trimmed;
    // empty for an index past the records.
    std::vector<std::string> of(std::size_t record) const;

private:
    const std::vector<std::string>& lines_;
    std::vector<std::vector<std::size_t>> byRecord_;  // line indexes per record
};

}  // namespace ensdf
