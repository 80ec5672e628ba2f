#pragma once
// Shared helpers of the creation tests: fixtures, member lookup by path, compact texts.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "json/Json.h"
#include "testsupport/Cards.h"

namespace ensdf::testing {

struct Created {
    Json document;
    CreateReport report;
};

inline CreateOptions fixedDate() {
    CreateOptions options;
    options.historyDate = "2024-01-02";
    return options;
}

inline Created createFrom(const std::vector<std::string>& lines, const CreateOptions& options = fixedDate()) {
    Created out;
    out.document = createJsonFromEnsdf(lines, options, out.report);
    return out;
}

inline Created createFixture(const std::string& name, const CreateOptions& options = fixedDate()) {
    return createFrom(readCards(std::string(TEST_DATA_DIR) + "/" + name), options);
}

// Follows members (by name) and elements (by decimal index) from the root; nullptr when absent.
inline const Json* at(const Json& root, std::initializer_list<std::string> path) {
    const Json* node = &root;
    for (const std::string& step : path) {
        if (node == nullptr) return nullptr;
        if (node->isArray()) {
            const std::size_t index = std::stoul(step);
            if (index >= node->size()) return nullptr;
            node = &node->items()[index];
        } else {
            node = node->get(step);
        }
    }
    return node;
}

// The value on one line, for compact comparisons of small subtrees.
inline std::string flat(const Json* value) {
    if (value == nullptr) return "(absent)";
    std::string text = value->dump(0);
    std::string out;
    for (char c : text)
        if (c != '\n') out += c;
    return out;
}

inline std::string flat(const std::string& jsonText) {
    Json parsed = Json::parse(jsonText);
    return flat(&parsed);
}

inline std::vector<std::string> memberNames(const Json* object) {
    std::vector<std::string> names;
    if (object != nullptr && object->isObject())
        for (const auto& member : object->members()) names.emplace_back(member.first);
    return names;
}

}  // namespace ensdf::testing
