// Which dialect a document is written in, and the document-level objects
// (parents, decay mode) that the quantity locations start from.

#include "schema/Dialect.h"

#include "schema/DialectDescription.h"

namespace ensdf {

Dialect detectDialect(const Json& document) {
    // Lookups without marks: only the version member itself counts as read here.
    if (const Json* header = document.get("header"); header != nullptr && header->isObject()) {
        if (const Json* version = header->get("schemaVersion")) {
            version->markUsed();
            for (const DialectDescription* d : allDialects())
                if (version->asString() == d->version) return d->id;
            return kCreatedDialect;  // an unknown version is read as the current schema
        }
    }
    if (document.isObject())
        for (const DialectDescription* d : allDialects())
            if (!d->telltaleMember.empty() && document.get(d->telltaleMember) != nullptr) return d->id;
    return kCreatedDialect;
}

std::string dialectName(Dialect dialect) { return std::string(describe(dialect).version); }

std::vector<const Json*> parentObjects(Dialect dialect, const Json& document) {
    std::vector<const Json*> out;
    const DialectDescription& d = describe(dialect);
    const Json* parents = document.find(d.parentMember);
    if (parents == nullptr) return out;
    if (!d.parentsInArray) {
        if (parents->isObject()) out.push_back(parents);
    } else if (parents->isArray()) {
        for (const Json& p : parents->items()) out.push_back(&p);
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
