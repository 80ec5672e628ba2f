// Fields and flags the schema has no place for, kept as text in the keptFields member of their row.

#include <algorithm>

#include "create/Builder.h"
#include "schema/KeptFields.h"
#include "schema/Verbatim.h"

namespace ensdf {

namespace {

// The kept fields of a row; made before the records kept as cards, which stay the last member.
Json& keptFieldsOf(Json& row) {
    if (Json* kept = row.get(kKeptFields); kept != nullptr && kept->isObject()) return *kept;
    row.set(kKeptFields, Json::object(row.allocator()));
    Json::Members& members = row.members();
    const auto verbatim = std::find_if(members.begin(), members.end(),
                                       [](const Json::Member& m) { return m.first == kVerbatimRecords; });
    if (verbatim != members.end()) std::rotate(verbatim, verbatim + 1, members.end());
    return *row.get(kKeptFields);
}

}  // namespace

void Builder::keepField(Json& row, std::string_view name, const EnsdfItem& item) {
    if (item.value.empty() && item.uncertainty.empty() && item.nsrKeys.empty()) return;
    keptFieldsOf(row).set(name, keptFieldValue(item, alloc_));
}

void Builder::keepUnnamedFlags() {
    const struct {
        const char* table;
        std::vector<Json>* rows;
        const std::vector<std::string>* flags;
    } tables[] = {{"levelsTable", &levels_, &levelFlags_},
                  {"gammasTable", &gammas_, &gammaFlags_},
                  {"betasTable", &betas_, &betaFlags_},
                  {"alphasTable", &alphas_, &alphaFlags_}};
    for (const auto& t : tables) {
        const std::string& named = namedFlags_[t.table];
        for (std::size_t r = 0; r < t.rows->size() && r < t.flags->size(); ++r) {
            EnsdfItem unnamed;
            for (char c : (*t.flags)[r])
                if (named.find(c) == std::string::npos && unnamed.value.find(c) == std::string::npos)
                    unnamed.value += c;
            keepField((*t.rows)[r], kKeptFlags, unnamed);
        }
    }
}

}  // namespace ensdf
