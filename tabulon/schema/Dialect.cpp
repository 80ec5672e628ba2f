// Which dialect a document is written in, and the document-level objects
// (parents, decay mode) that the quantity locations start from.

#include "schema/Dialect.h"

namespace ensdf {

Dialect detectDialect(const Json& document) {
    // Lookups without marks: only the version member itself counts as read here.
    if (const Json* header = document.get("header"); header != nullptr && header->isObject()) {
        if (const Json* version = header->get("schemaVersion")) {
            version->markUsed();
            return version->asString() == "beta" ? Dialect::Beta : Dialect::V1;
        }
    }
    return document.isObject() && document.get("parents") != nullptr ? Dialect::Beta : Dialect::V1;
}

std::string dialectName(Dialect dialect) {
    return dialect == Dialect::Beta ? "beta" : "1.0.0";
}

std::vector<const Json*> parentObjects(Dialect dialect, const Json& document) {
    std::vector<const Json*> out;
    if (dialect == Dialect::V1) {
        if (const Json* parent = document.find("parent"); parent != nullptr && parent->isObject())
            out.push_back(parent);
    } else if (const Json* parents = document.find("parents"); parents != nullptr && parents->isArray()) {
        for (const Json& p : parents->items()) out.push_back(&p);
    }
    return out;
}

std::vector<Json*> parentObjects(Dialect dialect, Json& document) {
    std::vector<Json*> out;
    if (dialect == Dialect::V1) {
        if (Json* parent = document.get("parent"); parent != nullptr && parent->isObject())
            out.push_back(parent);
    } else if (Json* parents = document.get("parents"); parents != nullptr && parents->isArray()) {
        for (Json& p : parents->items()) out.push_back(&p);
    }
    return out;
}

std::string effectiveDecayMode(const Json& document) {
    if (const Json* mode = document.find("decayMode")) return std::string(mode->asString());
    if (const Json* header = document.find("header")) {
        if (const Json* type = header->find("documentType"); type != nullptr && type->isString() &&
                                                             type->asString() == "alphaDecay")
            return "a";
    }
    return {};
}

}  // namespace ensdf
