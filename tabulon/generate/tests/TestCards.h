#pragma once
// Helpers of the generation tests: expected cards built column by column, and
// rendering of documents given as text or as fixture files.

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "generate/Generate.h"
#include "json/Json.h"

namespace ensdf::testing {

// An expected card: columns 1-9 as given, then each text at its first column;
// trailing blanks removed as in the rendering.
inline std::string card(std::string first9, std::initializer_list<std::pair<int, std::string>> fields = {}) {
    std::string line = first9;
    line.resize(80, ' ');
    for (const auto& [column, text] : fields) line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    line.resize(80, ' ');
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

inline Json fixture(const std::string& name) { return Json::parseFile(std::string(TEST_DATA_DIR) + "/" + name); }

inline JsonToEnsdfResult render(const Json& document, bool finalLevels = false) {
    JsonToEnsdfOptions options;
    options.writeFinalLevels = finalLevels;
    return jsonToEnsdf(document, options);
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

}  // namespace ensdf::testing
