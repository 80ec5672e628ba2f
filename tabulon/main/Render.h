#pragma once
// Export of a JSON document as the ENSDF cards an update compares an edited file with.

#include <ostream>
#include <string>
#include <vector>

#include "generate/Generate.h"
#include "json/Json.h"

namespace ensdf {

// The rendering an update makes of its base document, with its warnings and unread paths.
JsonToEnsdfResult renderForEditing(const Json& document);

// The cards as ENSDF text: each card followed by a line feed.
void writeCardText(std::ostream& out, const std::vector<std::string>& cards);

}  // namespace ensdf
