#pragma once
// Spin and parity texts (3/2+, (1,2)-, 5/2(+)), multipolarity keys and
// reference-key lists.

#include <string>
#include <string_view>
#include <vector>

#include "json/Json.h"
#include "schema/Dialect.h"

namespace ensdf {

// Fills `out` with an array of spin-parity entries; false when a part fails to parse
// (the array then holds the entries made before the failing part).
bool parseSpinParity(std::string_view text, Json& out, Dialect dialect);

// Reads a spin (5/2 or 2) as twice its value; false for anything else.
bool parseSpinValue(std::string_view text, int& twoJ);

// One spin-parity entry; twoJ < 0 means no spin, an empty parity no parity.
Json spinEntry(int twoJ, bool tentativeSpin, std::string_view parity, bool tentativeParity,
               Dialect dialect, const Json::allocator_type& alloc = std::pmr::new_delete_resource());

// The inside of [..] or (..), otherwise the text unchanged.
std::string stripBrackets(std::string_view text);

// The multipolarity keys of a text: (M1,E2) -> (M1), (E2); M1+E2 -> M1+E2.
std::vector<std::string> multipolarityKeys(std::string_view text);

// Mixing-ratio name of a multipolarity key (M1+E2 -> E2/M1), empty for a pure one.
std::string mixingName(std::string_view key);

// Parity implied by a multipolarity: "+", "-" or empty.
std::string multipolarityParity(std::string_view multipolarity);

// A comma-separated list as a JSON array of trimmed, non-empty strings.
Json keyArray(std::string_view text, const Json::allocator_type& alloc = std::pmr::new_delete_resource());

}  // namespace ensdf
