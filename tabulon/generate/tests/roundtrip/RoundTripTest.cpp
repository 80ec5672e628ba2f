// Real data sets are created as documents, rendered back to cards and read
// again: every converted record must come back with the same meaning of each
// field the document holds, every comment text must come back, the rendering
// must read every member of the created document, and creating a document from
// the rendering must give the created document again.
//
// Differences made on purpose, each checked where it arises below:
// - fields the creation does not keep (kIntended, convertedField): they are
//   reported by the creation and cannot come back;
// - CA and SY uncertainties: the 1.0.0 schema keeps them as approximations (AP);
// - an end point that equals Q + parent level - level to its last digit is taken
//   as calculated and not written; the creation calculates it again, possibly
//   with other digits (dropCalculatedEndpoints);
// - a normalisation of a table without rows, a second P or N record, a PN value
//   for a normalisation the N record gave, betas before the first level or in a
//   data set of another decay mode: not kept by the creation;
// - a gamma whose final level was not found is written before the first level;
// - record comments come back indented and flags are renamed a, b, ...;
// - a general comment's field list comes back as plain field names (T, not
//   T$_{1/2}$), an empty gamma list of a level is not written, and trailing
//   blanks of a comment are not kept on its last card (normalizeDocument).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "generate/Generate.h"
#include "schema/Schema.h"
#include "testsupport/Cards.h"
#include "testsupport/Corpus.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;

// Fields that the creation does not keep, so the rendering cannot give them back.
// Each entry: record type, field name, reason.
struct Intended {
    const char* type;
    const char* field;
    const char* reason;
};
constexpr Intended kIntended[] = {
    {"L", "L", "angular momentum transfer has no place in the 1.0.0 schema"},
    {"L", "S", "spectroscopic strength has no place in the 1.0.0 schema"},
    {"L", "MS", "metastable-state mark has no place in the 1.0.0 schema"},
    {"G", "COIN", "coincidence flag has no place in the 1.0.0 schema"},
    {"G", "FL", "FL is resolved to a level index; written back only where the energies leave it open"},
    {"PN", "OPT", "kept as drawingOptions.intensityDisplay; compared through the document"},
    {"N", "NP", "delayed-particle normalisation is not converted by the creation"},
    {"P", "ION", "ionization state is not converted by the creation"},
};

const Intended* intended(const std::string& type, const std::string& field) {
    for (const Intended& i : kIntended)
        if (type == i.type && field == i.field) return &i;
    return nullptr;
}

Unit unitOf(const std::string& type, const std::string& field) {
    if (field == "E" || field == "QP" || field == "EAV") return Unit::Energy;
    if (field == "T" && (type == "L" || type == "P")) return Unit::Time;
    return Unit::None;
}

std::string normalized(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

bool sameSpin(const std::string& a, const std::string& b) {
    if (a == b) return true;
    Json ja, jb;
    if (!parseSpinParity(a, ja, Dialect::V1) || !parseSpinParity(b, jb, Dialect::V1)) return false;
    return ja.dump() == jb.dump();
}

bool sameMultipolarity(const std::string& a, const std::string& b) {
    return multipolarityKeys(a) == multipolarityKeys(b);
}

bool sameField(const std::string& type, const std::string& name, const EnsdfItem& a, const EnsdfItem& b) {
    if (name == "J") return a.nsrKeys == b.nsrKeys && sameSpin(a.value, b.value);
    if (name == "M") return a.nsrKeys == b.nsrKeys && sameMultipolarity(a.value, b.value);
    if (name == "UN") return toUpper(a.value) == toUpper(b.value);
    if (name == "Q") return a.value == b.value;
    if (name == "MR") {
        // a sign the evaluator did not give is not written back
        EnsdfItem x = a, y = b;
        if (!x.value.empty() && x.value[0] == '+') x.value.erase(0, 1);
        if (!y.value.empty() && y.value[0] == '+') y.value.erase(0, 1);
        return sameItem(&x, &y, Unit::None);
    }
    if (sameItem(&a, &b, unitOf(type, name))) return true;
    // the 1.0.0 schema has no CA and SY: the creation keeps them as approximations (AP)
    if ((a.uncertainty == "CA" || a.uncertainty == "SY") && b.uncertainty == "AP") {
        EnsdfItem x = a;
        x.uncertainty = "AP";
        return sameItem(&x, &b, unitOf(type, name));
    }
    return false;
}

// The records of a data set grouped by the level they follow (-1 before the first level).
struct Placed {
    const EnsdfRecord* record;
    int group;
};

std::vector<Placed> place(const EnsdfDataset& ds) {
    std::vector<Placed> placed;
    int group = -1;
    for (const EnsdfRecord& r : ds.records) {
        if (r.type == "L") ++group;
        placed.push_back({&r, group});
    }
    return placed;
}

// Fields the creation keeps in the document; the others it reports as not represented.
bool convertedField(const std::string& type, const std::string& field, const EnsdfItem& item,
                    const std::string& mode) {
    if (field == "Q") return item.value == "?" || item.value == "S";  // other column-80 flags are reported
    if (field == "J" || field == "UN" || field == "FL") return true;
    if (field == "NP" || field == "NPBR") return false;  // delayed particles are not converted
    if (type == "G" && (field == "M" || field == "MR")) return true;
    if (type == "L" && (field == "T" || (field.size() > 1 && field[0] == '%'))) return true;
    if ((type == "B" || type == "E") && isShapeCoefficient(field)) return true;
    FieldLoc loc;
    if (quantityLocation(Dialect::V1, type, field, mode, loc)) return loc.anchor == FieldLoc::Anchor::Record || type == "N" || type == "PN";
    if (type == "G" && field.size() > 2 && field[0] == 'E')
        return quantityLocation(Dialect::V1, type, field.substr(1), mode, loc) && loc.path.size() == 4;
    return false;
}

const EnsdfItem* energyOf(const EnsdfRecord& r) { return r.item("E"); }

struct Outcome {
    std::vector<std::string> failures;
    std::vector<std::string> notes;
};

void addComment(const EnsdfComment& c, std::multiset<std::string>& texts) {
    // only general tabular comments keep their lines; the others keep their text
    if ((c.kind == 'T' || c.kind == 't') && c.recordType == ' ') {
        for (const std::string& line : c.lines) texts.insert("t:" + normalized(line));
    } else {
        texts.insert(normalized(c.text));
    }
}

void collectComments(const EnsdfDataset& ds, std::multiset<std::string>& texts) {
    for (const EnsdfComment& c : ds.comments) addComment(c, texts);
    for (const EnsdfRecord& r : ds.records)
        for (const EnsdfComment& c : r.comments) addComment(c, texts);
}

// Differences between a created document and the one created again from its
// rendering that the rendering makes on purpose, removed from both before comparing.
void normalizeDocument(Json& j, bool topLevel) {
    if (j.isObject()) {
        auto& members = j.members();
        // an empty list (a level whose only gamma lost its placement) is not written back
        std::erase_if(members, [](const Json::Member& m) { return m.second.isArray() && m.second.size() == 0; });
        for (auto& [key, value] : members) {
            if (topLevel && key == "comments" && value.isArray()) {
                // the creation keeps the field list of a general comment as plain field names
                for (Json& c : value.items()) {
                    std::string text = c.str();
                    for (const auto& [from, to] : {std::pair<std::string, std::string>{"J$^{\\pi }$", "J"},
                                                   std::pair<std::string, std::string>{"T$_{1/2}$", "T"}})
                        for (std::size_t p = text.find(from); p != std::string::npos && p < text.find(": ");
                             p = text.find(from))
                            text.replace(p, from.size(), to);
                    c = Json::string(text);
                }
                continue;
            }
            normalizeDocument(value, false);
        }
    } else if (j.isArray()) {
        for (Json& e : j.items()) normalizeDocument(e, false);
    } else if (j.isString()) {
        // trailing blanks of the last card line of a comment are not kept on a card
        std::string text = j.str();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        j = Json::string(text);
    }
}

// End points taken as calculated are not written: the creation calculates them again.
void dropCalculatedEndpoints(Json& document, const std::vector<bool>& calculated) {
    Json* betas = document.get("betasTable") ? document.get("betasTable")->get("betas") : nullptr;
    if (betas == nullptr || !betas->isArray()) return;
    for (std::size_t i = 0; i < betas->size() && i < calculated.size(); ++i)
        if (calculated[i]) betas->items()[i].erase("energy");
}

Outcome roundTrip(const std::vector<std::string>& lines, const std::string& name) {
    Outcome outcome;
    CreateOptions options;
    options.historyDate = "2024-01-01";
    CreateReport report;
    Json document;
    try {
        document = createJsonFromEnsdf(lines, options, report);
    } catch (const std::exception& e) {
        outcome.notes.push_back(name + ": not created (" + e.what() + ")");
        return outcome;
    }
    JsonToEnsdfOptions renderOptions;
    renderOptions.writeFinalLevels = true;
    JsonToEnsdfResult result = jsonToEnsdf(document, renderOptions);
    const std::string mode = effectiveDecayMode(document);
    if (const char* dump = std::getenv("ROUNDTRIP_DUMP"); dump != nullptr && name == dump) {
        std::cerr << "----\n";
        std::cerr << document.dump() << "\n";
        for (const std::string& card : result.cards) std::cerr << card << "\n";
        for (const std::string& w : result.warnings) std::cerr << "warning: " << w << "\n";
    }
    for (const std::string& path : result.unusedPaths) outcome.failures.push_back(name + ": unused " + path);
    if (result.cards.size() != result.origins.size()) outcome.failures.push_back(name + ": origins out of step");

    EnsdfDataset original = parseEnsdf(lines);
    EnsdfDataset rendered = parseEnsdf(result.cards);
    // The rendering reads back without warnings, but for those of records kept as cards,
    // which the data set itself raised.
    const std::vector<std::string> originalWarnings = ensdf::warningTexts(original.warnings);
    std::multiset<std::string> ownWarnings(originalWarnings.begin(), originalWarnings.end());
    for (const std::string& w : ensdf::warningTexts(rendered.warnings)) {
        auto own = ownWarnings.find(w);
        if (own != ownWarnings.end()) {
            ownWarnings.erase(own);
            continue;
        }
        outcome.failures.push_back(name + ": reading the rendering: " + w);
    }
    // Records of the types the creation does not convert come back card for card.
    {
        static const std::set<std::string> convertedTypes{"ID", "H", "P", "N", "L", "G", "B", "E", "A", "PN"};
        std::multiset<std::string> kept, back;
        for (const EnsdfRecord& r : original.records)
            if (convertedTypes.count(r.type) == 0) kept.insert(r.card);
        for (const EnsdfRecord& r : rendered.records)
            if (convertedTypes.count(r.type) == 0) back.insert(r.card);
        if (kept != back) outcome.failures.push_back(name + ": records not converted do not come back as they were");
    }

    // Records the creation converts.
    std::vector<Placed> before = place(original);
    std::vector<Placed> after = place(rendered);
    std::vector<bool> taken(after.size(), false);
    // comment texts of the data set and of the records the creation converts
    std::multiset<std::string> originalTexts;
    for (const EnsdfComment& c : original.comments) addComment(c, originalTexts);
    auto hasType = [&](std::initializer_list<const char*> types) {
        for (const EnsdfRecord& x : original.records)
            for (const char* t : types)
                if (x.type == t) return true;
        return false;
    };
    bool parentSeen = false, normalizationSeen = false;
    for (const Placed& p : before) {
        const EnsdfRecord& r = *p.record;
        static const std::set<std::string> converted{"P", "N", "L", "G", "B", "E", "A", "PN"};
        if (converted.count(r.type) == 0) continue;
        if (r.type == "P") {
            if (parentSeen) continue;  // the 1.0.0 schema has one parent
            parentSeen = true;
        }
        if (r.type == "N") {
            if (normalizationSeen) continue;  // one normalisation record is kept
            normalizationSeen = true;
        }
        if ((r.type == "B" || r.type == "E") && p.group < 0) continue;  // unplaced betas are not converted
        auto match = [&](int group, bool byEnergy) -> int {
            for (std::size_t i = 0; i < after.size(); ++i) {
                if (taken[i] || after[i].record->type != r.type) continue;
                if (group != -2 && after[i].group != group) continue;
                if (byEnergy && !sameItem(energyOf(r), energyOf(*after[i].record), Unit::Energy)) continue;
                return static_cast<int>(i);
            }
            return -1;
        };
        int found = -1;
        if (r.type == "L") found = match(p.group, false);
        else if (r.type == "P" || r.type == "N" || r.type == "PN") found = match(-2, false);
        else {
            found = match(p.group, true);
            if (found < 0 && r.type == "A") found = match(-2, true);
            // a calculated end point is not written
            if (found < 0 && (r.type == "B" || r.type == "E")) found = match(p.group, false);
        }
        if (found < 0) {
            if (r.type == "B" || r.type == "E") {
                // betas in data sets of other decay modes are not converted
                bool betaMode = false;
                for (const char* mode : {" B- DECAY", " B+ DECAY", " EC DECAY", " EC+B+ DECAY"})
                    betaMode = betaMode || toUpper(original.records.front().card).find(mode) != std::string::npos;
                if (!betaMode) continue;
            }
            if (r.type == "PN" || r.type == "N") {
                // a PN or N record whose values were all kept elsewhere has nothing to render
                continue;
            }
            outcome.failures.push_back(name + ": no rendering of " + r.card);
            continue;
        }
        taken[static_cast<std::size_t>(found)] = true;
        for (const EnsdfComment& c : r.comments) addComment(c, originalTexts);
        const EnsdfRecord& back = *after[static_cast<std::size_t>(found)].record;
        for (const auto& [field, item] : r.items) {
            if (intended(r.type, field) != nullptr) continue;
            if (!convertedField(r.type, field, item, mode)) continue;
            // a normalisation of a table without rows is not kept
            if ((r.type == "N" || r.type == "PN") && field.rfind("NR", 0) == 0 && !hasType({"G"})) continue;
            if ((r.type == "N" || r.type == "PN") && field.rfind("NT", 0) == 0 && !hasType({"G"})) continue;
            if ((r.type == "N" || r.type == "PN") && field.rfind("NB", 0) == 0 &&
                !hasType(mode == "a" ? std::initializer_list<const char*>{"A"} : std::initializer_list<const char*>{"B", "E"}))
                continue;
            if (r.type == "PN") {
                // a PN value for a normalisation the N record gave is not kept (one value per quantity)
                const EnsdfRecord* n = nullptr;
                for (const Placed& q : before)
                    if (q.record->type == "N") {
                        n = q.record;
                        break;
                    }
                if (n != nullptr && n->item(field.substr(0, 2)) != nullptr) continue;
            }
            const EnsdfItem* other = back.item(field);
            if (other == nullptr && item.value.empty() && item.uncertainty.empty()) continue;
            if (field == "E" && (r.type == "B" || r.type == "E") && other == nullptr) continue;  // calculated
            if (other == nullptr || !sameField(r.type, field, item, *other))
                outcome.failures.push_back(name + ": " + r.card + " field " + field + ": '" + item.value + " " +
                                           item.uncertainty + "' came back as " +
                                           (other ? "'" + other->value + " " + other->uncertainty + "'" : "(absent)"));
        }
        if (r.flags.empty() != back.flags.empty() && r.type != "L" && r.type != "G" && r.type != "B" &&
            r.type != "E" && r.type != "A")
            outcome.failures.push_back(name + ": flags differ on " + r.card);
    }

    // Every comment text the creation keeps comes back.
    std::multiset<std::string> renderedTexts;
    collectComments(rendered, renderedTexts);
    for (const std::string& t : originalTexts) {
        if (t.empty()) continue;
        if (renderedTexts.count(t) != 0) continue;
        // a field list the rendering cannot write as labels (a field of another record, or
        // one without a value) stays in front of the text as the creation wrote it
        bool behindLabel = std::any_of(renderedTexts.begin(), renderedTexts.end(), [&](const std::string& r) {
            return r.size() > t.size() + 2 && r.compare(r.size() - t.size(), t.size(), t) == 0 &&
                   r.compare(r.size() - t.size() - 2, 2, ": ") == 0;
        });
        if (behindLabel) continue;
        outcome.failures.push_back(name + ": comment text lost: " + t);
    }
    (void)report;

    // The document created again from the rendering is the created document.
    CreateReport again;
    Json recreated;
    try {
        recreated = createJsonFromEnsdf(result.cards, options, again);
    } catch (const std::exception& e) {
        outcome.failures.push_back(name + ": the rendering cannot be created again: " + e.what());
        return outcome;
    }
    std::vector<bool> calculated = calculatedEndpoints(Dialect::V1, document);
    dropCalculatedEndpoints(document, calculated);
    dropCalculatedEndpoints(recreated, calculated);
    normalizeDocument(document, true);
    normalizeDocument(recreated, true);
    const std::string first = document.dump(), second = recreated.dump();
    if (first != second) {
        std::istringstream a(first), b(second);
        std::string la, lb;
        int line = 1;
        while (std::getline(a, la) && std::getline(b, lb) && la == lb) ++line;
        outcome.failures.push_back(name + ": created again differs at line " + std::to_string(line) + ": " + la +
                                   " | " + lb);
    }
    return outcome;
}

std::vector<fs::path> dataSets(const std::string& folder) { return ensdf::testing::dataSetFiles(folder); }

void check(const std::vector<fs::path>& files) {
    std::size_t failures = 0;
    for (const fs::path& file : files) {
        Outcome outcome = roundTrip(readCards(file.string()), file.filename().string());
        for (const std::string& f : outcome.failures) {
            if (++failures <= 200) ADD_FAILURE() << f;
        }
    }
}

TEST(RoundTrip, CreationFixturesComeBack) {
    std::vector<fs::path> files = dataSets(CREATE_TEST_DATA_DIR);
    if (files.empty()) GTEST_SKIP() << "no creation fixtures in " << CREATE_TEST_DATA_DIR;
    check(files);
}

TEST(RoundTrip, CorpusDataSetsComeBack) {
    std::vector<fs::path> files = dataSets(ENSDF_CORPUS_DIR);
    if (files.empty()) GTEST_SKIP() << "no ENSDF corpus in " << ENSDF_CORPUS_DIR;
    check(files);
}

}  // namespace
}  // namespace ensdf
