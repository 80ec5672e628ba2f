// Fields and flags the schema has no place for, kept as text in the keptFields member of their row.

#include <algorithm>
#include <set>

#include "create/Builder.h"
#include "ensdf/Text.h"
#include "schema/CommentText.h"
#include "schema/KeptFields.h"
#include "schema/Rules.h"
#include "schema/Verbatim.h"

namespace ensdf {

namespace {

// The kept fields of a row; made before the records kept as cards, which stay the last member.
Json& keptFieldsOf(Json& row) {
    if (Json* kept = row.get(kKeptFields); kept != nullptr && kept->isObject()) return *kept;
    row.erase(kKeptFields);
    return memberBeforeKeptRecords(row, kKeptFields, Json::object(row.allocator()));
}

}  // namespace

Json& Builder::keptFieldSlot(Json& row, std::string_view name) {
    Json& kept = keptFieldsOf(row);
    if (Json* slot = kept.get(name); slot != nullptr && slot->isObject()) return *slot;
    return kept.set(name, Json::object(alloc_));
}

void Builder::keepField(Json& row, std::string_view name, const EnsdfItem& item) {
    if (item.value.empty() && item.uncertainty.empty() && item.nsrKeys.empty()) return;
    keptFieldsOf(row).set(name, keptFieldValue(item, alloc_));
}

void Builder::keepHistoryFields(Json& entry, const EnsdfRecord& record, bool full) {
    const EnsdfItem* textItem = record.item("TEXT");
    if (textItem == nullptr) return;
    const std::vector<std::string> parts = splitTop(textItem->value, '$');
    // A text the entry cannot give back item by item (a key twice, a piece without a key, such as
    // authors continued after a "$") is kept whole, as the record's one field.
    std::set<std::string> keys;
    for (const std::string& part : parts) {
        const std::size_t eq = part.find('=');
        if (trim(part).empty()) continue;
        if (eq == std::string::npos || !keys.insert(trim(std::string_view(part).substr(0, eq))).second) {
            keepField(entry, "TEXT", *textItem);
            keys.clear();
            break;
        }
    }
    for (const std::string& part : keys.empty() ? std::vector<std::string>{} : parts) {
        const std::size_t eq = part.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(std::string_view(part).substr(0, eq));
        const EnsdfItem value{trim(std::string_view(part).substr(eq + 1)), {}, {}};
        std::string iso;
        bool kept = false;
        if (key == "TYP") kept = value.value != "FUL" && value.value != "UPD";
        else if (key == "AUT" || key == "CIT") kept = false;
        else if (key == "CUT") kept = !full || !isoDate(value.value, iso);
        else if (key == "DAT") kept = full || !isoDate(value.value, iso);
        else if (key == "COM") kept = full;
        else kept = true;
        if (kept) keepField(entry, key, value);
    }
    if (record.nucid != datasetNucid_) keepField(entry, "NUCID", EnsdfItem{record.nucid, {}, {}});
}

void Builder::keepUnnamedFlags() {
    const struct {
        const char* table;
        Json::Items* rows;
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
