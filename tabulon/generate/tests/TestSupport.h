#pragma once
// Helpers of the generation tests: rendering of documents given as text or as fixture files.

#include <string>

#include "generate/Generate.h"
#include "json/Json.h"
#include "testsupport/Cards.h"

namespace ensdf::testing {

inline Json fixture(const std::string& name) { return Json::parseFile(std::string(TEST_DATA_DIR) + "/" + name); }

inline JsonToEnsdfResult render(const Json& document, bool finalLevels = false) {
    JsonToEnsdfOptions options;
    options.writeFinalLevels = finalLevels;
    return jsonToEnsdf(document, options);
}

}  // namespace ensdf::testing
