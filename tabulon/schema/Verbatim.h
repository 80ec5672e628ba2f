#pragma once
// The extension member that keeps, as ENSDF card images, the records a document cannot hold
// (delayed-particle and emitted-particle records, further parents and their normalizations,
// superseded history records, and the like). It is an array of records, each an array of its
// cards (80 columns at most, right-trimmed): the record card, its continuation cards and the
// cards of its comments. It lives in the object of the record it follows in the data set
// (header, full evaluation, history update, parent, level, gamma, beta, alpha), and the
// rendering writes each record right after that one, so the data set comes back in its order.
// The header's records follow the identification record; a parent's further parent records
// follow its card, its further normalization records its normalization card, and its other
// records the production-normalization card.

#include <string>
#include <string_view>
#include <vector>

#include "json/Json.h"

namespace ensdf {

inline constexpr std::string_view kVerbatimRecords = "verbatimRecords";

// The cards of one kept record as the rendering writes them: strings only, cut to 80 columns,
// without trailing blanks, blank ones left out (a blank card would end the data set). Each
// card left out or cut adds a problem text when `problems` is given.
std::vector<std::string> verbatimCards(const Json& record, std::vector<std::string>* problems);

// The member of that name of an object, set to value when missing; a member made so comes before
// the records the object keeps as cards, which stay its last member.
Json& memberBeforeKeptRecords(Json& object, std::string_view name, Json value);

}  // namespace ensdf
