// The JSON Schemas of both dialects (docs/schema) checked with a real validator, python3's
// jsonschema: the documents the programs write validate, the hand-made faulty ones fail on the
// member that is wrong, and a created document fails exactly where creation warned that a
// member the schema requires is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "json/Json.h"
#include "testsupport/Cards.h"
#include "testsupport/Corpus.h"
#include "testsupport/Program.h"

namespace {

using namespace ensdf;
using namespace ensdf::testing;

// Schemas and the validator script are found from the source tree, not from the build.
const fs::path kSchemaDir = fs::path(SOURCE_DIR) / "docs" / "schema";
const fs::path kV1Schema = kSchemaDir / "tabulon-1.0.0.schema.json";
const fs::path kBetaSchema = kSchemaDir / "tabulon-beta.schema.json";
const fs::path kValidator = fs::path(SOURCE_DIR) / "tabulon" / "main" / "tests" / "validate_documents.py";

// The python3 that has jsonschema with draft 2020-12 (Debian's python3-jsonschema serves
// /usr/bin/python3, which need not be the first python3 on the PATH); empty when none has it.
const std::string& validatorPython() {
    // The lambda runs once, on the first call. Each candidate is probed by importing
    // Draft202012Validator, and the first that succeeds is kept.
    static const std::string found = [] {
        for (const char* python : {"/usr/bin/python3", "python3"}) {
            const std::string probe = std::string(python) +
                                      " -c 'from jsonschema import Draft202012Validator' > /dev/null 2>&1";
            if (std::system(probe.c_str()) == 0) return std::string(python);
        }
        return std::string();
    }();
    return found;
}

// Expands to an unbraced if, so it must stand as a statement of its own in a test body; GTEST_SKIP
// returns from that body.
#define REQUIRE_VALIDATOR()                                                                                  \
    if (validatorPython().empty())                                                                           \
    GTEST_SKIP() << "python3 with jsonschema (Debian: python3-jsonschema) is not installed: schema not checked"

// Violations by document: the JSON pointers of the members concerned, with the messages.
using Violations = std::map<std::string, std::map<std::string, std::string>>;

// Sends the document paths one per line on the script's standard input. Each output line reads
// "document<TAB>pointer<TAB>message", and lines without a tab are skipped. A later message for the
// same pointer of the same document replaces an earlier one.
Violations validate(const fs::path& schema, const std::vector<fs::path>& documents, const fs::path& work) {
    std::string list;
    for (const fs::path& d : documents) list += d.string() + "\n";
    writeFile(work / "documents.txt", list);
    const fs::path out = work / "violations.txt";
    const std::string command = validatorPython() + " " + shellWord(kValidator.string()) + " " +
                                shellWord(schema.string()) + " < " + shellWord((work / "documents.txt").string()) +
                                " > " + shellWord(out.string());
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    Violations violations;
    std::istringstream lines(readFile(out));
    std::string line, last;
    while (std::getline(lines, line)) {
        last = line;
        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string::npos) continue;
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        violations[line.substr(0, tab1)][line.substr(tab1 + 1, tab2 - tab1 - 1)] = line.substr(tab2 + 1);
    }
    // The script's last line "checked N" confirms that it went through every document, not just
    // that it exited with 0.
    EXPECT_EQ(last, "checked " + std::to_string(documents.size()));
    return violations;
}

std::string describe(const std::map<std::string, std::string>& found) {
    std::string text;
    for (const auto& [where, message] : found) text += "\n  " + where + ": " + message;
    // The leading space and line breaks fit after texts like "found:" in the failure messages.
    return text.empty() ? " (none)" : text;
}

// Creates the document in this process rather than by running the program. The fixed history date
// matches the program runs, and the warning texts are returned only when asked for.
Json createdDocument(const fs::path& ensdf, std::vector<std::string>* warnings = nullptr) {
    CreateOptions options;
    options.historyDate = "2025-01-01";
    CreateReport report;
    Json document = createJsonFromEnsdf(readCards(ensdf.string()), options, report);
    if (warnings != nullptr) *warnings = ensdf::warningTexts(report.warnings);
    return document;
}

// Follows a JSON pointer ("/levelsTable/levels/1/energy") to the object or array holding its
// last member; returns that member's name.
Json& holderOf(Json& root, const std::string& where, std::string& last) {
    // Splits the pointer after its leading '/' at each '/', with no ~ escapes: "/header/z" gives
    // "header", "z". Every part but the last is walked, as an index in arrays and a member name in
    // objects, so those parts must exist.
    std::vector<std::string> parts;
    for (std::size_t i = 1; i <= where.size();) {
        const std::size_t next = std::min(where.find('/', i), where.size());
        parts.push_back(where.substr(i, next - i));
        i = next + 1;
    }
    Json* node = &root;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        node = node->isArray() ? &(*node)[std::stoul(parts[i])] : node->get(parts[i]);
    last = parts.back();
    return *node;
}

// A copy of the document with the member at `where` replaced by the JSON text (removed when the
// text is empty).
Json mutated(const Json& original, const std::string& where, const std::string& json) {
    // Dumping and parsing again gives a deep copy, so the original document is never changed.
    Json copy = Json::parse(original.dump(4));
    std::string last;
    Json& holder = holderOf(copy, where, last);
    if (json.empty()) holder.erase(last);
    else if (holder.isArray()) holder[std::stoul(last)] = Json::parse(json);
    else holder.set(last, Json::parse(json));
    return copy;
}

struct Fault {
    std::string what;
    std::string where;  // the member changed
    std::string json;   // its new value; empty: removed
    // fails differs from where when a whole object is replaced: the validator then names the
    // member inside it that is wrong or absent.
    std::string fails;  // the member the validator must name
};

class DocumentSchema : public ::testing::Test {
protected:
    const fs::path& dir() const { return scratch_.path(); }
    ScratchDir scratch_{"tabulon-schema"};
};

// Every schema member says what it is: each entry of "properties" has a description, directly
// or through the definition it refers to.
void expectDescriptions(const Json& node, const Json& defs, const std::string& where) {
    // Walks the whole schema, checking each "properties" entry, then recursing into every member
    // and array item.
    if (node.isObject()) {
        if (const Json* properties = node.get("properties"); properties != nullptr && properties->isObject()) {
            for (const auto& [key, member] : properties->members()) {
                const std::string name(key.view());
                if (!member.isObject()) continue;  // false: a member that must not be there
                bool described = member.get("description") != nullptr;
                // Only a "#/$defs/NAME" reference is followed, by cutting off that prefix, and
                // only one step deep.
                if (const Json* ref = member.get("$ref"); ref != nullptr && !described) {
                    const std::string target = ref->str().substr(std::string("#/$defs/").size());
                    const Json* def = defs.get(target);
                    described = def != nullptr && def->get("description") != nullptr;
                }
                EXPECT_TRUE(described) << where << ".properties." << name << " has no description";
            }
        }
        for (const auto& [key, member] : node.members()) {
            const std::string name(key.view());
            // constraints on members (anyOf, if, ...) name members described elsewhere
            if (name == "anyOf" || name == "allOf" || name == "oneOf" || name == "if" || name == "then") continue;
            expectDescriptions(member, defs, where + "." + name);
        }
    } else if (node.isArray()) {
        for (const Json& item : node.items()) expectDescriptions(item, defs, where + "[]");
    }
}

TEST_F(DocumentSchema, EachSchemaNamesItselfAndDescribesEveryMember) {
    for (const fs::path& file : {kV1Schema, kBetaSchema}) {
        SCOPED_TRACE(file.string());
        const Json schema = Json::parseFile(file.string());
        // Each schema must declare draft 2020-12 and an $id ending with its own file name.
        EXPECT_EQ(schema.get("$schema")->str(), "https://json-schema.org/draft/2020-12/schema");
        EXPECT_TRUE(schema.get("$id")->str().ends_with("/" + file.filename().string()));
        EXPECT_FALSE(schema.get("title")->str().empty());
        expectDescriptions(schema, *schema.get("$defs"), "$");
    }
}

TEST_F(DocumentSchema, HandMadeFaultsFailOnTheMemberThatIsWrong) {
    REQUIRE_VALIDATOR();
    // The v1 faults are made from a freshly created document, the beta faults from the update
    // fixture.
    const Json v1 = createdDocument(fs::path(EXAMPLES_DIR) / "tabulon" / "example.ens");
    const Json beta = Json::parseFile((fs::path(SOURCE_DIR) / "tabulon/update/tests/data/beta-dialect.json").string());
    const Fault v1Faults[] = {
        {"energy in MeV", "/levelsTable/levels/1/energy/unit", "\"MeV\"", "/levelsTable/levels/1/energy/unit"},
        {"half-life unit word", "/levelsTable/levels/1/halfLife/unit", "\"PS\"", "/levelsTable/levels/1/halfLife/unit"},
        {"unit on an intensity", "/gammasTable/gammas/0/intensity/unit", "\"%\"", "/gammasTable/gammas/0/intensity/unit"},
        {"symmetric without value", "/levelsTable/levels/1/energy/uncertainty/value", "",
         "/levelsTable/levels/1/energy/uncertainty/value"},
        {"asymmetric without lowerLimit", "/levelsTable/levels/1/energy/uncertainty",
         R"({"type": "asymmetric", "upperLimit": 0.1})", "/levelsTable/levels/1/energy/uncertainty/lowerLimit"},
        {"limit without limitType", "/levelsTable/levels/1/energy/uncertainty", R"({"type": "limit"})",
         "/levelsTable/levels/1/energy/uncertainty/limitType"},
        {"an uncertainty kind of the other dialect", "/levelsTable/levels/1/energy/uncertainty",
         R"({"type": "unreported"})", "/levelsTable/levels/1/energy/uncertainty/type"},
        {"a string for the uncertainty", "/levelsTable/levels/1/energy/uncertainty/value", "\"0.005\"",
         "/levelsTable/levels/1/energy/uncertainty/value"},
        {"a string for a row index", "/gammasTable/gammas/0/finalLevel", "\"1\"", "/gammasTable/gammas/0/finalLevel"},
        {"a string for the atomic number", "/header/z", "\"12\"", "/header/z"},
        {"a number for the spin text", "/levelsTable/levels/1/spinParity/stringRepresentation", "2",
         "/levelsTable/levels/1/spinParity/stringRepresentation"},
        {"half-integer spin", "/levelsTable/levels/1/spinParity/values/0/twoTimesSpin", "1.5",
         "/levelsTable/levels/1/spinParity/values/0/twoTimesSpin"},
        {"a parity word", "/levelsTable/levels/1/spinParity/values/0/parity", "\"even\"",
         "/levelsTable/levels/1/spinParity/values/0/parity"},
        {"no parent", "/parent", "", "/parent"},
        {"no full evaluation", "/header/history/fullEvaluation", "", "/header/history/fullEvaluation"},
        {"spin without values", "/levelsTable/levels/1/spinParity/values", "", "/levelsTable/levels/1/spinParity/values"},
        {"beta without end-point energy", "/betasTable/betas/0/energy", "", "/betasTable/betas/0/energy"},
        {"the other dialect's version", "/header/schemaVersion", "\"beta\"", "/header/schemaVersion"},
        {"an unknown row member", "/levelsTable/levels/0/colour", "\"red\"", "/levelsTable/levels/0/colour"},
        {"a flag of another kind of quantity", "/levelsTable/levels/1/energy/isUnobserved", "true",
         "/levelsTable/levels/1/energy/isUnobserved"},
        {"a forbiddenness word", "/betasTable/betas/0/forbidden", "\"2nu\"", "/betasTable/betas/0/forbidden"},
        {"a verbatim card too long", "/header/verbatimRecords", "[[\"" + std::string(81, 'x') + "\"]]",
         "/header/verbatimRecords/0/0"},
    };
    const Fault betaFaults[] = {
        {"an uncertainty kind of the other dialect", "/levelsTable/levels/1/energy/uncertainty",
         R"({"type": "none"})", "/levelsTable/levels/1/energy/uncertainty/type"},
        {"symmetric without value", "/parents/0/qValue/uncertainty/value", "", "/parents/0/qValue/uncertainty/value"},
        {"forbiddenness as text", "/betasTable/betas/0/forbiddenness", "\"1u\"", "/betasTable/betas/0/forbiddenness"},
        {"energy in MeV", "/parents/0/levelEnergy/unit", "\"MeV\"", "/parents/0/levelEnergy/unit"},
        {"a string for a gamma row", "/levelsTable/levels/1/gammas/0", "\"0\"", "/levelsTable/levels/1/gammas/0"},
        {"the other dialect's parent", "/parent", R"({"a": 60})", "/parent"},
    };
    struct Case {
        std::string name;
        fs::path file;
        std::string fails;
    };
    std::vector<Case> v1Cases, betaCases;
    // Files are numbered by their position in their list, v1-0.json onward, and the fault's
    // description goes along for the trace.
    auto write = [&](const Json& base, const Fault& f, std::vector<Case>& cases, const std::string& prefix) {
        const fs::path file = dir() / (prefix + std::to_string(cases.size()) + ".json");
        writeFile(file, mutated(base, f.where, f.json).dump(4));
        cases.push_back({f.what, file, f.fails});
    };
    for (const Fault& f : v1Faults) write(v1, f, v1Cases, "v1-");
    for (const Fault& f : betaFaults) write(beta, f, betaCases, "beta-");
    // The unchanged documents are the controls.
    writeFile(dir() / "v1.json", v1.dump(4));
    v1Cases.push_back({"unchanged", dir() / "v1.json", ""});
    betaCases.push_back({"unchanged", fs::path(SOURCE_DIR) / "tabulon/update/tests/data/beta-dialect.json", ""});

    // One validator run per schema, covering all of its files.
    for (const auto& [schema, cases] : {std::pair{kV1Schema, &v1Cases}, std::pair{kBetaSchema, &betaCases}}) {
        std::vector<fs::path> files;
        for (const Case& c : *cases) files.push_back(c.file);
        const Violations found = validate(schema, files, dir());
        for (const Case& c : *cases) {
            SCOPED_TRACE(schema.filename().string() + ": " + c.name);
            // A document with no violations has no entry in the map, so an empty map stands in for
            // it.
            const auto it = found.find(c.file.string());
            const std::map<std::string, std::string> none;
            const auto& violations = it == found.end() ? none : it->second;
            if (c.fails.empty()) {
                EXPECT_TRUE(violations.empty()) << describe(violations);
            } else {
                // The expected pointer must be among the violations; others besides it are
                // accepted.
                EXPECT_EQ(violations.count(c.fails), 1u) << "expected a violation at " << c.fails << ", found:"
                                                         << describe(violations);
            }
        }
    }
}

// The beta fixtures validate against the beta schema, except the one member the rendering
// reports as unknown.
TEST_F(DocumentSchema, BetaFixturesFollowTheBetaSchema) {
    REQUIRE_VALIDATOR();
    const fs::path updateFixture = fs::path(SOURCE_DIR) / "tabulon/update/tests/data/beta-dialect.json";
    const fs::path generateFixture = fs::path(SOURCE_DIR) / "tabulon/generate/tests/data/beta_dialect.json";
    // found[] adds an empty entry for a document without violations, so the empty() check holds
    // for it.
    Violations found = validate(kBetaSchema, {updateFixture, generateFixture}, dir());
    EXPECT_TRUE(found[updateFixture.string()].empty()) << describe(found[updateFixture.string()]);
    const std::map<std::string, std::string>& weird = found[generateFixture.string()];
    ASSERT_EQ(weird.size(), 1u) << describe(weird);
    // Only the weird member fails in the generate fixture.
    EXPECT_EQ(weird.begin()->first, "/parents/0/normalization/weird");
    // A beta document is not a 1.0.0 document.
    found = validate(kV1Schema, {updateFixture}, dir());
    // The beta fixture checked against the 1.0.0 schema must fail on schemaVersion among possibly
    // other members.
    EXPECT_EQ(found[updateFixture.string()].count("/header/schemaVersion"), 1u);
}

// Edits of the export of a master, applied by the update: the updated document stays in the
// master's dialect and schema.
std::string edited(std::string cards, const std::vector<std::pair<std::string, std::string>>& edits) {
    // Replaces only the first occurrence of each text, in list order, so a later edit sees the
    // earlier replacements. A text that is not found fails the test, and the remaining edits are
    // still applied.
    for (const auto& [from, to] : edits) {
        const std::size_t at = cards.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) cards.replace(at, from.size(), to);
    }
    return cards;
}

TEST_F(DocumentSchema, UpdatedDocumentsKeepTheirDialectsSchema) {
    REQUIRE_VALIDATOR();
    writeFile(dir() / "beta.json",
              readFile(fs::path(SOURCE_DIR) / "tabulon/update/tests/data/beta-dialect.json"));
    writeFile(dir() / "example.ens", readFile(fs::path(EXAMPLES_DIR) / "tabulon" / "example.ens"));
    ASSERT_EQ(runIn(dir(), "example.ens -q --history-date 2025-01-01 -o v1.json").code, 0);

    struct Run {
        std::string master;
        std::vector<std::pair<std::string, std::string>> edits;
        fs::path schema;
    };
    // The search texts are fragments of rendered cards and must match them exactly, column spacing
    // included. The run with no edits checks that an unchanged export also gives a valid document.
    const std::vector<Run> runs = {
        {"beta.json",
         {{"L 1332.5    1", "L 1332.6    2"},
          {"G 1332.5    1 100       E2", "G 1332.5    1 99.5    5 M1+E2     +0.3    2"},
          {"99.9    1", "99.8    2"},
          {"2822.8    2", "2822.9    3"},
          {"angular distribution", "angular correlation"}},
         kBetaSchema},
        {"beta.json", {}, kBetaSchema},
        {"v1.json",
         {{"L 1368.672  5", "L 1368.675  4"},
          {"G 1368.626  5 100", "G 1368.626  5 99.0   10"},
          {"0.6 PS    +5-3", "0.7 PS    2   "},
          {"is considered complete", "is complete"}},
         kV1Schema},
    };
    // updated[0] collects the 1.0.0 documents and updated[1] the beta ones.
    std::vector<fs::path> updated[2];
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        SCOPED_TRACE(run.master + " with " + std::to_string(run.edits.size()) + " edit(s)");
        const Result rendered = runIn(dir(), "--render " + run.master + " -q");
        ASSERT_EQ(rendered.code, 0) << rendered.err;
        const std::string name = "edited" + std::to_string(i);
        writeFile(dir() / (name + ".ens"), edited(rendered.out, run.edits));
        // History author and date are passed only when the cards were edited.
        const std::string history = run.edits.empty() ? "" : " --history-author 'A. Evaluator' --history-date 2025-02-03";
        const Result update = runIn(dir(), name + ".ens --base " + run.master + " -o " + name + ".json" + history);
        ASSERT_EQ(update.code, 0) << update.err;
        // The report must count modifications exactly when there were edits.
        EXPECT_EQ(update.err.find("\n0 modification(s)") == std::string::npos, !run.edits.empty()) << update.err;
        updated[run.schema == kV1Schema ? 0 : 1].push_back(dir() / (name + ".json"));
    }
    for (int k = 0; k < 2; ++k) {
        const Violations found = validate(k == 0 ? kV1Schema : kBetaSchema, updated[k], dir());
        // Any violation in an updated document is a failure.
        for (const fs::path& file : updated[k])
            if (found.count(file.string())) ADD_FAILURE() << file << describe(found.at(file.string()));
    }
}

// What a creation warning says the schema requires, as the JSON pointer of that member: the
// warnings name it in their words, after the row's path where there is one.
std::string requiredMember(const std::string& warning) {
    // Takes the warning's text up to its first space or colon and turns "$.levelsTable.levels[12]"
    // into "/levelsTable/levels/12": after '$' is dropped, '.' and '[' become '/', and ']' is
    // dropped.
    auto rowPointer = [&] {
        std::string path = warning.substr(0, warning.find_first_of(" :"));  // $.levelsTable.levels[3]
        std::string pointer;
        for (char c : path.substr(1)) pointer += c == '.' || c == '[' ? std::string("/") : c == ']' ? "" : std::string(1, c);
        return pointer;
    };
    if (warning.find("header.history.fullEvaluation is required by the schema") != std::string::npos)
        return "/header/history/fullEvaluation";
    if (warning.find("'parent' is required by the schema") != std::string::npos) return "/parent";
    if (warning.find("('values' is required by the schema)") != std::string::npos)
        return rowPointer() + "/spinParity/values";
    if (warning.find("endpoint energy not calculated (required by the schema)") != std::string::npos)
        return rowPointer() + "/energy";
    if (warning.find("('total' is required by the schema)") != std::string::npos)
        return rowPointer() + "/electronCaptureIntensity/total";
    if (warning.find("' does not match the schema") != std::string::npos) return rowPointer() + "/forbidden";
    // Any other warning names no member the schema requires and contributes nothing.
    return {};
}

TEST(DocumentSchemaWarnings, NameTheMemberTheSchemaRequires) {
    EXPECT_EQ(requiredMember("no parent record (P): 'parent' is required by the schema"), "/parent");
    EXPECT_EQ(requiredMember("$.levelsTable.levels[12] [L J]: J '3/2 TO 7/2' not decoded ('values' is required by "
                             "the schema)"),
              "/levelsTable/levels/12/spinParity/values");
    EXPECT_EQ(requiredMember("$.parent [P J]: J 'GE 2' not decoded ('values' is required by the schema)"),
              "/parent/spinParity/values");
    EXPECT_EQ(requiredMember("$.betasTable.betas[0]: endpoint energy not calculated (required by the schema)"),
              "/betasTable/betas/0/energy");
    // A warning outside the known wordings maps to nothing, even when it speaks of a required
    // value.
    EXPECT_EQ(requiredMember("$.levelsTable.levels[3]: energy missing (required)"), "");
}

// Every data set of the corpus and the library: its created document validates against the
// 1.0.0 schema exactly when creation gave no warning that a required member is missing, and
// then fails on exactly the members those warnings name.
TEST(WholeLibrary, CreatedDocumentsFollowTheSchemaExceptWhereCreationWarned) {
    if (!WHOLE_LIBRARY_TESTS) GTEST_SKIP() << "whole-library pass runs in Release builds without sanitizers only";
    REQUIRE_VALIDATOR();
    std::vector<fs::path> inputs = dataSetFiles(ENSDF_CORPUS_DIR);
    const std::vector<fs::path> library = dataSetFiles(ENSDF_LIBRARY_DIR);
    inputs.insert(inputs.end(), library.begin(), library.end());
    if (inputs.empty()) GTEST_SKIP() << "no data sets at " << ENSDF_CORPUS_DIR << " or " << ENSDF_LIBRARY_DIR;

    ScratchDir scratch("tabulon-schema-library");
    std::vector<fs::path> documents;
    // operator[] gives every document an entry, possibly empty, so a document with no such warning
    // is expected to validate.
    std::map<std::string, std::set<std::string>> expected;
    std::size_t warned = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::vector<std::string> warnings;
        const Json document = createdDocument(inputs[i], &warnings);
        // The index prefix keeps file names apart when two inputs share a stem.
        const fs::path file = scratch.path() / (std::to_string(i) + "_" + inputs[i].stem().string() + ".json");
        writeFile(file, document.dump(4));
        documents.push_back(file);
        std::set<std::string>& members = expected[file.string()];
        for (const std::string& w : warnings)
            if (const std::string member = requiredMember(w); !member.empty()) members.insert(member);
        warned += members.empty() ? 0 : 1;
    }
    const Violations found = validate(kV1Schema, documents, scratch.path());
    const std::map<std::string, std::string> none;
    std::size_t failures = 0;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const std::string& file = documents[i].string();
        std::set<std::string> got;
        if (const auto it = found.find(file); it != found.end())
            for (const auto& [where, message] : it->second) got.insert(where);
        // The sets must be equal, so both missing and unexpected violations count as failures.
        // Every mismatch is counted, but only the first 20 are described.
        if (got != expected[file] && ++failures <= 20) {
            std::string want;
            for (const std::string& m : expected[file]) want += " " + m;
            ADD_FAILURE() << inputs[i] << ": the warnings name" << (want.empty() ? " nothing" : want)
                          << "; the validator found:" << describe(found.count(file) ? found.at(file) : none);
        }
    }
    EXPECT_EQ(failures, 0u);
    // The summary shows how many documents were checked and how many were expected to fail.
    std::cout << "[ schema ] " << documents.size() << " created documents validated, " << warned
              << " with a member the schema requires missing (as their warnings said)\n";
}

}  // namespace
