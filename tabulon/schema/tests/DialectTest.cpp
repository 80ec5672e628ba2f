/*
 * Pins the schema-dialect layer against fixed answers: how a document's dialect is detected and
 * named, where each ENSDF record field lands as a quantity (anchor, member path, unit) in each
 * dialect, and the name translations for parents, decay modes, conversion and capture shells,
 * table columns and spectral-shape fields. Both location tables preset the output with stale
 * values, so each case also checks that every member of the result is written, whether or not the
 * field is found. The second table lists each row once, with its answers for both dialects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/Schema.h"

namespace ensdf {
namespace {

// A header schemaVersion decides whenever it is present: "1.0.0" wins over a parents member, and
// "Beta" gives V1, not Beta. Without a version, a parents member means Beta, even beside an empty
// header. A parent member, an empty object or a non-object document gives V1.
TEST(DetectDialect, HeaderVersionWinsOverParentMembers) {
    struct Case {
        const char* doc;
        Dialect want;
    };
    const std::vector<Case> cases = {
        {R"({"header": {"schemaVersion": "beta"}, "parent": {}})", Dialect::Beta},
        {R"({"header": {"schemaVersion": "1.0.0"}, "parents": []})", Dialect::V1},
        {R"({"header": {"schemaVersion": "Beta"}})", Dialect::V1},
        {R"({"parents": []})", Dialect::Beta},
        {R"({"header": {}, "parents": []})", Dialect::Beta},
        {R"({"parent": {}})", Dialect::V1},
        {R"({})", Dialect::V1},
        {R"([1, 2])", Dialect::V1},
    };
    for (const Case& c : cases) EXPECT_EQ(detectDialect(Json::parse(c.doc)), c.want) << c.doc;
}

TEST(DetectDialect, MarksTheVersionUsed) {
    const Json doc = Json::parse(R"({"header": {"schemaVersion": "beta"}})");
    detectDialect(doc);
    // detectDialect takes the document as const, yet afterwards the version member it read reports
    // used().
    EXPECT_TRUE(doc.get("header")->get("schemaVersion")->used());
}

// Each described dialect round-trips: describe(id) returns that very description object, a header
// holding its version text detects its id, and dialectName gives that text back.
TEST(DetectDialect, EveryDescribedDialectIsFoundByItsVersion) {
    for (const DialectDescription* d : allDialects()) {
        EXPECT_EQ(&describe(d->id), d) << d->version;
        const Json doc = Json::parse(R"({"header": {"schemaVersion": ")" + std::string(d->version) + R"("}})");
        EXPECT_EQ(detectDialect(doc), d->id) << d->version;
        EXPECT_EQ(dialectName(d->id), d->version);
    }
}

// dialectName gives the exact schemaVersion text that detectDialect matches.
TEST(DialectName, Texts) {
    EXPECT_EQ(dialectName(Dialect::Beta), "beta");
    EXPECT_EQ(dialectName(Dialect::V1), "1.0.0");
}

// One expected answer of quantityLocation. Rows with found false expect the Record anchor, an
// empty path, Unit::None and empty unit text, so a failed lookup still resets the output.
struct LocCase {
    Dialect dialect;
    const char* record;
    const char* field;
    const char* mode;
    bool found;
    FieldLoc::Anchor anchor;
    std::vector<std::string> path;
    Unit unit;
    const char* unitText;
};

// Short aliases keep each table row on one line.
constexpr auto V1 = Dialect::V1;
constexpr auto B = Dialect::Beta;
constexpr auto Rec = FieldLoc::Anchor::Record;
constexpr auto Par = FieldLoc::Anchor::Parent;
constexpr auto Doc = FieldLoc::Anchor::Document;

// In V1 the member name depends on the record: B-record IB is intensity, E-record IB is
// betaIntensity, E-record TI is intensity, and B-record TI is absent. Beta uses betaIntensity and
// transitionIntensity throughout, and endpointEnergy for E-record E. Capture intensities nest
// under electronCaptureIntensity, with a total member in V1, and become shellFractions in Beta.
// Spectral-shape coefficients exist only for C1 to C9. Capture fields take a shell name such as K,
// L1 or K+, and CL12 and CR are refused.
TEST(QuantityLocation, Table) {
    // Gamma conversion codes with a bare shell letter (K, K+, M+) go under shells, and
    // letter-digit codes (L1, L12) go under subshells; L1C+, L123C, RC, C and KC1 are refused.
    // Reduced strengths carry explicit units: a W suffix gives W.u., BEn gives e^2b^n with the
    // power dropped for n = 1, and BMn gives u^2_N times b^(n-1). BE0, BE2X and lowercase names
    // are refused. Level J and a bare % are not quantities, and %SF lands under f.
    const std::vector<LocCase> cases = {
        // alpha
        {V1, "A", "E", "", true, Rec, {"energy"}, Unit::Energy, ""},
        {V1, "A", "IA", "", true, Rec, {"intensity"}, Unit::None, ""},
        {B, "A", "HF", "", true, Rec, {"hindranceFactor"}, Unit::None, ""},
        {V1, "A", "RI", "", false, Rec, {}, Unit::None, ""},
        // beta and capture
        {V1, "B", "E", "", true, Rec, {"energy"}, Unit::Energy, ""},
        {B, "E", "E", "", true, Rec, {"endpointEnergy"}, Unit::Energy, ""},
        {V1, "E", "IB", "", true, Rec, {"betaIntensity"}, Unit::None, ""},
        {B, "E", "IB", "", true, Rec, {"betaIntensity"}, Unit::None, ""},
        {V1, "B", "IB", "", true, Rec, {"intensity"}, Unit::None, ""},
        {B, "B", "IB", "", true, Rec, {"betaIntensity"}, Unit::None, ""},
        {V1, "E", "IE", "", true, Rec, {"electronCaptureIntensity", "total"}, Unit::None, ""},
        {B, "B", "IE", "", true, Rec, {"electronCaptureIntensity"}, Unit::None, ""},
        {V1, "E", "TI", "", true, Rec, {"intensity"}, Unit::None, ""},
        {B, "E", "TI", "", true, Rec, {"transitionIntensity"}, Unit::None, ""},
        {V1, "B", "TI", "", false, Rec, {}, Unit::None, ""},
        {V1, "B", "LOGFT", "", true, Rec, {"logft"}, Unit::None, ""},
        {V1, "E", "EAV", "", true, Rec, {"averageEnergy"}, Unit::Energy, ""},
        {V1, "B", "C3", "", true, Rec, {"spectralShape", "coefficients", "C3"}, Unit::None, ""},
        {V1, "B", "C0", "", false, Rec, {}, Unit::None, ""},
        {V1, "B", "C10", "", false, Rec, {}, Unit::None, ""},
        {V1, "E", "CK", "", true, Rec, {"electronCaptureIntensity", "K"}, Unit::None, ""},
        {B, "E", "CK", "", true, Rec, {"shellFractions", "K"}, Unit::None, ""},
        {V1, "E", "CL1", "", true, Rec, {"electronCaptureIntensity", "L1"}, Unit::None, ""},
        {V1, "E", "CK+", "", true, Rec, {"electronCaptureIntensity", "K+"}, Unit::None, ""},
        {V1, "E", "CL12", "", false, Rec, {}, Unit::None, ""},
        {V1, "E", "CR", "", false, Rec, {}, Unit::None, ""},
        // levels
        {V1, "L", "E", "", true, Rec, {"energy"}, Unit::Energy, ""},
        {V1, "L", "T", "", true, Rec, {"halfLife"}, Unit::Time, ""},
        {V1, "L", "J", "", false, Rec, {}, Unit::None, ""},
        {V1, "L", "%", "", false, Rec, {}, Unit::None, ""},
        {V1, "L", "%B-", "", true, Rec, {"decayBranchingRatios", "B-"}, Unit::None, ""},
        {B, "L", "%EC+%B+", "", true, Rec, {"decayBranchingRatios", "EC+B+"}, Unit::None, ""},
        {V1, "L", "%SF", "", true, Rec, {"decayBranchingRatios", "f"}, Unit::None, ""},
        // parents
        {V1, "P", "E", "", true, Rec, {"energy"}, Unit::Energy, ""},
        {B, "P", "E", "", true, Rec, {"levelEnergy"}, Unit::Energy, ""},
        {V1, "P", "T", "", true, Rec, {"halfLife"}, Unit::Time, ""},
        {V1, "P", "QP", "", true, Rec, {"qValue"}, Unit::Energy, ""},
        {V1, "P", "J", "", false, Rec, {}, Unit::None, ""},
        // gammas
        {V1, "G", "E", "", true, Rec, {"energy"}, Unit::Energy, ""},
        {V1, "G", "RI", "", true, Rec, {"intensity"}, Unit::None, ""},
        {B, "G", "RI", "", true, Rec, {"gammaIntensity"}, Unit::None, ""},
        {V1, "G", "TI", "", true, Rec, {"transitionIntensity"}, Unit::None, ""},
        {V1, "G", "CC", "", true, Rec, {"internalConversion", "coefficients", "total"}, Unit::None, ""},
        {V1, "G", "IPC", "", true, Rec, {"internalConversion", "coefficients", "pairCreation"}, Unit::None, ""},
        {V1, "G", "MR", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "M", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "KC", "", true, Rec, {"internalConversion", "coefficients", "shells", "K"}, Unit::None, ""},
        {V1, "G", "KC+", "", true, Rec, {"internalConversion", "coefficients", "shells", "K+"}, Unit::None, ""},
        {V1, "G", "MC+", "", true, Rec, {"internalConversion", "coefficients", "shells", "M+"}, Unit::None, ""},
        {V1, "G", "L1C", "", true, Rec, {"internalConversion", "coefficients", "subshells", "L1"}, Unit::None, ""},
        {V1, "G", "L12C", "", true, Rec, {"internalConversion", "coefficients", "subshells", "L12"}, Unit::None,
         ""},
        {V1, "G", "L1C+", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "L123C", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "RC", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "C", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "KC1", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "BE2W", "", true, Rec, {"reducedTransitionStrengths", "E2"}, Unit::Explicit, "W.u."},
        {V1, "G", "BM1W", "", true, Rec, {"reducedTransitionStrengths", "M1"}, Unit::Explicit, "W.u."},
        {V1, "G", "BE1", "", true, Rec, {"reducedTransitionStrengths", "E1"}, Unit::Explicit, "e^2b"},
        {V1, "G", "BE2", "", true, Rec, {"reducedTransitionStrengths", "E2"}, Unit::Explicit, "e^2b^2"},
        {V1, "G", "BE9", "", true, Rec, {"reducedTransitionStrengths", "E9"}, Unit::Explicit, "e^2b^9"},
        {V1, "G", "BM1", "", true, Rec, {"reducedTransitionStrengths", "M1"}, Unit::Explicit, "u^2_N"},
        {V1, "G", "BM2", "", true, Rec, {"reducedTransitionStrengths", "M2"}, Unit::Explicit, "u^2_Nb"},
        {V1, "G", "BM3", "", true, Rec, {"reducedTransitionStrengths", "M3"}, Unit::Explicit, "u^2_Nb^2"},
        {V1, "G", "BE0", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "BE2X", "", false, Rec, {}, Unit::None, ""},
        {V1, "G", "be2", "", false, Rec, {}, Unit::None, ""},
        // normalizations
        {V1, "N", "NR", "", true, Doc, {"gammasTable", "normalization"}, Unit::None, ""},
        {B, "N", "NR", "", true, Par, {"normalization", "gamma"}, Unit::None, ""},
        {V1, "N", "NT", "", true, Doc, {"gammasTable", "transitionNormalization"}, Unit::None, ""},
        {B, "N", "NT", "", true, Par, {"normalization", "transition"}, Unit::None, ""},
        {V1, "N", "NB", "B-", true, Doc, {"betasTable", "normalization"}, Unit::None, ""},
        {V1, "N", "NB", "a", true, Doc, {"alphasTable", "normalization"}, Unit::None, ""},
        {B, "N", "NB", "a", true, Par, {"normalization", "alpha"}, Unit::None, ""},
        {B, "N", "NB", "", true, Par, {"normalization", "beta"}, Unit::None, ""},
        {V1, "N", "NP", "", true, Doc, {"delayedParticlesTable", "normalization"}, Unit::None, ""},
        {B, "N", "NP", "", true, Par, {"normalization", "particle"}, Unit::None, ""},
        {V1, "N", "BR", "", true, Par, {"branchingRatio"}, Unit::None, ""},
        {B, "N", "BR", "", true, Par, {"normalization", "branchingRatio"}, Unit::None, ""},
        {V1, "N", "NRBR", "", false, Rec, {}, Unit::None, ""},
        {V1, "N", "XX", "", false, Rec, {}, Unit::None, ""},
        {V1, "PN", "NRBR", "", true, Doc, {"gammasTable", "normalization"}, Unit::None, ""},
        {B, "PN", "NTBR", "", true, Par, {"normalization", "transition"}, Unit::None, ""},
        {V1, "PN", "NBBR", "a", true, Doc, {"alphasTable", "normalization"}, Unit::None, ""},
        {B, "PN", "NPBR", "", true, Par, {"normalization", "particle"}, Unit::None, ""},
        {V1, "PN", "BRBR", "", false, Rec, {}, Unit::None, ""},
        {V1, "PN", "NR", "", false, Rec, {}, Unit::None, ""},
        // other records
        {V1, "Q", "E", "", false, Rec, {}, Unit::None, ""},
        {V1, "ID", "DSID", "", false, Rec, {}, Unit::None, ""},
        {V1, "g", "E", "", false, Rec, {}, Unit::None, ""},
    };
    // SCOPED_TRACE names the record, field and dialect of a failing case, because the rows carry
    // no label of their own.
    for (const LocCase& c : cases) {
        SCOPED_TRACE(std::string(c.record) + " " + c.field + (c.dialect == V1 ? " V1" : " Beta"));
        FieldLoc loc;
        // Stale values and the Parent anchor are set first, so each case shows that
        // quantityLocation writes the anchor, path and unit text itself.
        loc.path = {"stale"};
        loc.unitText = "stale";
        loc.anchor = Par;
        ASSERT_EQ(quantityLocation(c.dialect, c.record, c.field, c.mode, loc), c.found);
        EXPECT_EQ(loc.anchor, c.anchor);
        EXPECT_EQ(loc.path, c.path);
        EXPECT_EQ(loc.unit, c.unit);
        EXPECT_EQ(loc.unitText, c.unitText);
    }
}

// V1 reads the single parent object and ignores parents; Beta reads every element of the parents
// array, in order.
TEST(ParentObjects, BothDialects) {
    const Json v1 = Json::parse(R"({"parent": {"a": 1}, "parents": [{"b": 1}]})");
    ASSERT_EQ(parentObjects(Dialect::V1, v1).size(), 1u);
    EXPECT_NE(parentObjects(Dialect::V1, v1)[0]->get("a"), nullptr);

    const Json beta = Json::parse(R"({"parents": [{"b": 1}, {"c": 2}]})");
    const std::vector<const Json*> ps = parentObjects(Dialect::Beta, beta);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_NE(ps[1]->get("c"), nullptr);

    // A member of the wrong kind (an array for parent, an object for parents) or a missing member
    // yields no parents.
    EXPECT_TRUE(parentObjects(Dialect::V1, Json::parse(R"({"parent": [1]})")).empty());
    EXPECT_TRUE(parentObjects(Dialect::Beta, Json::parse(R"({"parents": {}})")).empty());
    EXPECT_TRUE(parentObjects(Dialect::Beta, Json::parse("{}")).empty());
}

// An explicit decayMode wins over the header. Otherwise an alphaDecay document type gives "a",
// while betaDecay or no header gives empty text.
TEST(EffectiveDecayMode, Sources) {
    EXPECT_EQ(effectiveDecayMode(Json::parse(R"({"decayMode": "B-", "header": {"documentType": "alphaDecay"}})")),
              "B-");
    EXPECT_EQ(effectiveDecayMode(Json::parse(R"({"header": {"documentType": "alphaDecay"}})")), "a");
    EXPECT_EQ(effectiveDecayMode(Json::parse(R"({"header": {"documentType": "betaDecay"}})")), "");
    EXPECT_EQ(effectiveDecayMode(Json::parse("{}")), "");
}

// Fields are percent-prefixed ENSDF branching names, and keys are their schema names. Particle
// letters become lowercase (a, n, p, f), while B, EC and IT stay upper case.
TEST(DecayModeNames, KeysAndFields) {
    struct Case {
        const char* field;
        const char* key;
    };
    // Pairs that translate both ways.
    const std::vector<Case> both = {
        {"%B-", "B-"},     {"%B+", "B+"},     {"%EC", "EC"},       {"%SF", "f"},      {"%IT", "IT"},
        {"%B-N", "B-n"},   {"%B-2N", "B-2n"}, {"%A", "a"},         {"%EC3HE", "ECh"}, {"%B-SF", "B-f"},
        {"%EC+%B+", "EC+B+"}, {"%2B-", "2B-"}, {"%ECP", "ECp"},     {"%N", "n"},       {"%2P", "2p"},
        {"%24NE", "24Ne"}, {"%14C", "14C"},   {"%ECSF", "ECf"},
    };
    // For these pairs, decayModeKey and decayModeField are inverses. The one-way readings below
    // show that lowercase input and a combined %EC+B+ without the second percent are also read,
    // while %EC+%B+ is the form written back.
    for (const Case& c : both) {
        EXPECT_EQ(decayModeKey(c.field), c.key) << c.field;
        EXPECT_EQ(decayModeField(c.key), c.field) << c.key;
    }
    // Readings only one way.
    EXPECT_EQ(decayModeKey("%b-"), "B-");
    EXPECT_EQ(decayModeKey("%3HE"), "3He");
    EXPECT_EQ(decayModeKey("%EC+B+"), "EC+B+");
    EXPECT_EQ(decayModeKey("%2EC"), "2EC");
}

// Conversion fields put C after the shell name but before a trailing +, so M+ becomes MC+. Capture
// fields put C in front, so L+ becomes CL+.
TEST(ShellNames, ConversionAndCapture) {
    EXPECT_EQ(conversionShellField("K"), "KC");
    EXPECT_EQ(conversionShellField("L1"), "L1C");
    EXPECT_EQ(conversionShellField("M+"), "MC+");
    EXPECT_EQ(captureShellField("K"), "CK");
    EXPECT_EQ(captureShellField("L+"), "CL+");
    EXPECT_EQ(captureShellField("L1"), "CL1");
}

// Some columns depend on the record: V1 B-record IB is intensity, while E-record IB and Beta
// B-record IB are betaIntensity. Gamma RI is gammaIntensity even in V1, although its quantity path
// there is intensity. Each row must hold in both directions.
TEST(Columns, FieldToColumnAndBack) {
    struct Case {
        Dialect d;
        char record;
        const char* field;
        const char* column;
    };
    const std::vector<Case> cases = {
        {V1, 'A', "E", "energy"},
        {V1, 'A', "IA", "intensity"},
        {V1, 'A', "HF", "hindranceFactor"},
        {V1, 'B', "E", "energy"},
        {B, 'E', "E", "endpointEnergy"},
        {V1, 'B', "IB", "intensity"},
        {B, 'B', "IB", "betaIntensity"},
        {V1, 'E', "IB", "betaIntensity"},
        {V1, 'E', "IE", "electronCaptureIntensity"},
        {V1, 'B', "LOGFT", "logft"},
        {V1, 'E', "EAV", "averageEnergy"},
        {V1, 'E', "TI", "transitionIntensity"},
        {V1, 'G', "E", "energy"},
        {V1, 'G', "M", "multipolarity"},
        {V1, 'G', "RI", "gammaIntensity"},
        {V1, 'G', "MR", "mixingRatio"},
        {V1, 'G', "CC", "internalConversion"},
        {V1, 'G', "TI", "transitionIntensity"},
        {V1, 'L', "E", "energy"},
        {V1, 'L', "J", "spinParity"},
        {V1, 'L', "T", "halfLife"},
        {V1, 'B', "Exp.shape", "spectralShape"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(columnForField(c.d, c.record, c.field), c.column) << c.record << " " << c.field;
        EXPECT_EQ(fieldForColumn(c.d, c.record, c.column), c.field) << c.record << " " << c.column;
    }
    // The shape flag maps to spectralShape whatever the record letter or letter case. L-record RI,
    // P-record E and a lowercase field name have no column.
    EXPECT_EQ(columnForField(V1, 'X', "EXP.SHAPE"), "spectralShape");
    EXPECT_EQ(columnForField(V1, 'L', "RI"), "");
    EXPECT_EQ(columnForField(V1, 'P', "E"), "");
    EXPECT_EQ(columnForField(V1, 'G', "e"), "");
    // Fallbacks of the reverse direction.
    EXPECT_EQ(fieldForColumn(B, 'B', "energy"), "E");
    // Reverse lookups also accept the other dialect's name, such as endpointEnergy in V1 and
    // energy in Beta. They read intensity by record: TI for E, RI for G, IA for A, and IB for B
    // and for L.
    EXPECT_EQ(fieldForColumn(V1, 'E', "endpointEnergy"), "E");
    EXPECT_EQ(fieldForColumn(V1, 'E', "intensity"), "TI");
    EXPECT_EQ(fieldForColumn(V1, 'G', "intensity"), "RI");
    EXPECT_EQ(fieldForColumn(V1, 'A', "intensity"), "IA");
    EXPECT_EQ(fieldForColumn(B, 'B', "intensity"), "IB");
    EXPECT_EQ(fieldForColumn(V1, 'L', "intensity"), "IB");
    EXPECT_EQ(fieldForColumn(V1, 'G', "nothing"), "");
}

// The flag is matched regardless of letter case but must be the whole text. A coefficient is an
// uppercase C followed by one digit from 1 to 9.
TEST(ShapeNames, FlagAndCoefficients) {
    EXPECT_TRUE(isShapeFlag("exp.shape"));
    EXPECT_TRUE(isShapeFlag("Exp.shape"));
    EXPECT_FALSE(isShapeFlag("Exp.shape2"));
    for (const char* yes : {"C1", "C5", "C9"}) EXPECT_TRUE(isShapeCoefficient(yes)) << yes;
    for (const char* no : {"C0", "C10", "c1", "C", "", "D1"}) EXPECT_FALSE(isShapeCoefficient(no)) << no;
}

}  // namespace
}  // namespace ensdf

namespace ensdf {
namespace {

// One answer of the location table.
struct Where {
    bool found;
    FieldLoc::Anchor anchor;
    std::vector<std::string> path;
    Unit unit;
    std::string unitText;
};

// Only rec takes a unit; par and doc answers always expect Unit::None and empty unit text.
Where none() { return {false, FieldLoc::Anchor::Record, {}, Unit::None, ""}; }
Where rec(std::vector<std::string> path, Unit unit = Unit::None, std::string unitText = "") {
    return {true, FieldLoc::Anchor::Record, std::move(path), unit, std::move(unitText)};
}
Where par(std::vector<std::string> path) { return {true, FieldLoc::Anchor::Parent, std::move(path), Unit::None, ""}; }
Where doc(std::vector<std::string> path) { return {true, FieldLoc::Anchor::Document, std::move(path), Unit::None, ""}; }

// Every row of the table, each asked in both dialects.
TEST(QuantityLocation, EveryRowInBothDialects) {
    // One field of one record, with the decay mode passed as context, and the answers expected
    // from V1 and from Beta.
    struct Row {
        const char* record;
        const char* field;
        const char* mode;
        Where v1;
        Where beta;
    };
    // Short unit names keep each row to one or two lines.
    const Unit En = Unit::Energy;
    const Unit Tm = Unit::Time;
    const Unit Ex = Unit::Explicit;
    // Normalization fields differ most between dialects. V1 anchors NR, NT, NB and NP at
    // document-level tables and BR at the parent; NB chooses alphasTable only for mode a, not A.
    // Beta puts all of them under the parent's normalization object. PN fields are the N names
    // with a BR suffix; a bare BR, a doubled BRBR, an unknown stem and extra characters are
    // refused. Q records, an empty record type and lowercase record types give nothing.
    const std::vector<Row> rows = {
        {"A", "E", "a", rec({"energy"}, En), rec({"energy"}, En)},
        {"A", "IA", "a", rec({"intensity"}), rec({"intensity"})},
        {"A", "HF", "a", rec({"hindranceFactor"}), rec({"hindranceFactor"})},
        {"A", "T", "a", none(), none()},
        {"B", "E", "B-", rec({"energy"}, En), rec({"endpointEnergy"}, En)},
        {"E", "E", "EC", rec({"energy"}, En), rec({"endpointEnergy"}, En)},
        {"E", "IB", "EC", rec({"betaIntensity"}), rec({"betaIntensity"})},
        {"B", "IB", "B-", rec({"intensity"}), rec({"betaIntensity"})},
        {"B", "IE", "B-", rec({"electronCaptureIntensity", "total"}), rec({"electronCaptureIntensity"})},
        {"E", "IE", "EC", rec({"electronCaptureIntensity", "total"}), rec({"electronCaptureIntensity"})},
        {"E", "TI", "EC", rec({"intensity"}), rec({"transitionIntensity"})},
        {"B", "TI", "B-", none(), none()},
        {"B", "LOGFT", "B-", rec({"logft"}), rec({"logft"})},
        {"E", "LOGFT", "EC", rec({"logft"}), rec({"logft"})},
        {"B", "EAV", "B-", rec({"averageEnergy"}, En), rec({"averageEnergy"}, En)},
        {"E", "EAV", "EC", rec({"averageEnergy"}, En), rec({"averageEnergy"}, En)},
        {"B", "C1", "B-", rec({"spectralShape", "coefficients", "C1"}), rec({"spectralShape", "coefficients", "C1"})},
        {"E", "C9", "EC", rec({"spectralShape", "coefficients", "C9"}), rec({"spectralShape", "coefficients", "C9"})},
        {"E", "CK", "EC", rec({"electronCaptureIntensity", "K"}), rec({"shellFractions", "K"})},
        {"B", "CM+", "B+", rec({"electronCaptureIntensity", "M+"}), rec({"shellFractions", "M+"})},
        {"E", "CQ", "EC", rec({"electronCaptureIntensity", "Q"}), rec({"shellFractions", "Q"})},
        {"E", "CL3", "EC", rec({"electronCaptureIntensity", "L3"}), rec({"shellFractions", "L3"})},
        {"E", "CJ", "EC", none(), none()},
        {"E", "CK-", "EC", none(), none()},
        {"E", "CKL", "EC", none(), none()},
        {"E", "ck", "EC", none(), none()},
        {"L", "E", "", rec({"energy"}, En), rec({"energy"}, En)},
        {"L", "T", "", rec({"halfLife"}, Tm), rec({"halfLife"}, Tm)},
        {"L", "%IT", "", rec({"decayBranchingRatios", "IT"}), rec({"decayBranchingRatios", "IT"})},
        {"L", "%B-N", "", rec({"decayBranchingRatios", "B-n"}), rec({"decayBranchingRatios", "B-n"})},
        {"L", "MS", "", none(), none()},
        {"P", "E", "B-", rec({"energy"}, En), rec({"levelEnergy"}, En)},
        {"P", "T", "B-", rec({"halfLife"}, Tm), rec({"halfLife"}, Tm)},
        {"P", "QP", "B-", rec({"qValue"}, En), rec({"qValue"}, En)},
        {"P", "ION", "B-", none(), none()},
        {"G", "E", "", rec({"energy"}, En), rec({"energy"}, En)},
        {"G", "RI", "", rec({"intensity"}), rec({"gammaIntensity"})},
        {"G", "TI", "", rec({"transitionIntensity"}), rec({"transitionIntensity"})},
        {"G", "CC", "", rec({"internalConversion", "coefficients", "total"}),
         rec({"internalConversion", "coefficients", "total"})},
        {"G", "IPC", "", rec({"internalConversion", "coefficients", "pairCreation"}),
         rec({"internalConversion", "coefficients", "pairCreation"})},
        {"G", "QC", "", rec({"internalConversion", "coefficients", "shells", "Q"}),
         rec({"internalConversion", "coefficients", "shells", "Q"})},
        {"G", "NC+", "", rec({"internalConversion", "coefficients", "shells", "N+"}),
         rec({"internalConversion", "coefficients", "shells", "N+"})},
        {"G", "M45C", "", rec({"internalConversion", "coefficients", "subshells", "M45"}),
         rec({"internalConversion", "coefficients", "subshells", "M45"})},
        {"G", "JC", "", none(), none()},
        {"G", "KAC", "", none(), none()},
        {"G", "BE2W", "", rec({"reducedTransitionStrengths", "E2"}, Ex, "W.u."),
         rec({"reducedTransitionStrengths", "E2"}, Ex, "W.u.")},
        {"G", "BE3", "", rec({"reducedTransitionStrengths", "E3"}, Ex, "e^2b^3"),
         rec({"reducedTransitionStrengths", "E3"}, Ex, "e^2b^3")},
        {"G", "BM4", "", rec({"reducedTransitionStrengths", "M4"}, Ex, "u^2_Nb^3"),
         rec({"reducedTransitionStrengths", "M4"}, Ex, "u^2_Nb^3")},
        {"G", "BM9W", "", rec({"reducedTransitionStrengths", "M9"}, Ex, "W.u."),
         rec({"reducedTransitionStrengths", "M9"}, Ex, "W.u.")},
        {"G", "BE10", "", none(), none()},
        {"G", "BX2", "", none(), none()},
        {"N", "NR", "B-", doc({"gammasTable", "normalization"}), par({"normalization", "gamma"})},
        {"N", "NT", "B-", doc({"gammasTable", "transitionNormalization"}), par({"normalization", "transition"})},
        {"N", "NB", "B-", doc({"betasTable", "normalization"}), par({"normalization", "beta"})},
        {"N", "NB", "a", doc({"alphasTable", "normalization"}), par({"normalization", "alpha"})},
        {"N", "NB", "A", doc({"betasTable", "normalization"}), par({"normalization", "beta"})},
        {"N", "NP", "B-", doc({"delayedParticlesTable", "normalization"}), par({"normalization", "particle"})},
        {"N", "BR", "B-", par({"branchingRatio"}), par({"normalization", "branchingRatio"})},
        {"N", "NR", "a", doc({"gammasTable", "normalization"}), par({"normalization", "gamma"})},
        {"N", "N", "", none(), none()},
        {"N", "NRX", "", none(), none()},
        {"PN", "NRBR", "B-", doc({"gammasTable", "normalization"}), par({"normalization", "gamma"})},
        {"PN", "NTBR", "B-", doc({"gammasTable", "transitionNormalization"}), par({"normalization", "transition"})},
        {"PN", "NBBR", "B-", doc({"betasTable", "normalization"}), par({"normalization", "beta"})},
        {"PN", "NBBR", "a", doc({"alphasTable", "normalization"}), par({"normalization", "alpha"})},
        {"PN", "NPBR", "B-", doc({"delayedParticlesTable", "normalization"}), par({"normalization", "particle"})},
        {"PN", "BRBR", "B-", none(), none()},
        {"PN", "XXBR", "B-", none(), none()},
        {"PN", "NRB", "B-", none(), none()},
        {"PN", "NRBRX", "B-", none(), none()},
        {"PN", "BR", "B-", none(), none()},
        {"Q", "QP", "", none(), none()},
        {"", "E", "", none(), none()},
        {"b", "E", "", none(), none()},
    };
    // Each row runs twice with the preset output below, so a field missing in one dialect must
    // still reset every member.
    for (const Row& r : rows) {
        for (const bool v1 : {true, false}) {
            const Where& want = v1 ? r.v1 : r.beta;
            SCOPED_TRACE(std::string(r.record) + " " + r.field + " mode '" + r.mode + "'" + (v1 ? " V1" : " Beta"));
            FieldLoc loc;
            // The Document anchor, stale path, Time unit and stale text all differ from the
            // not-found answer, so any member left unwritten fails its check.
            loc.anchor = FieldLoc::Anchor::Document;
            loc.path = {"stale"};
            loc.unit = Unit::Time;
            loc.unitText = "stale";
            EXPECT_EQ(quantityLocation(v1 ? Dialect::V1 : Dialect::Beta, r.record, r.field, r.mode, loc), want.found);
            EXPECT_EQ(loc.anchor, want.anchor);
            EXPECT_EQ(loc.path, want.path);
            EXPECT_EQ(loc.unit, want.unit);
            EXPECT_EQ(loc.unitText, want.unitText);
        }
    }
}

}  // namespace
}  // namespace ensdf
