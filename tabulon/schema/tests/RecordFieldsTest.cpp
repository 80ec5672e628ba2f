// The description of the record fields and its views: each field's location reads back to the
// field, each column name back to its field, and the comment places follow the description.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/RecordFields.h"
#include "schema/Schema.h"

namespace ensdf {
namespace {

// The names of the rule's location steps in dialect d, skipping steps that have no name there. An
// empty path means the field has no place in that dialect.
std::vector<std::string> steps(const FieldRule& rule, const DialectDescription& d) {
    std::vector<std::string> path;
    for (const MemberName& step : rule.location)
        if (!step.in(d).empty()) path.emplace_back(step.in(d));
    return path;
}

// "*" stands for all six kinds; otherwise each character is one record kind, so "LG" gives {"L",
// "G"}.
std::vector<std::string> kindsOf(const FieldRule& rule) {
    if (rule.kinds == "*") return {"A", "B", "E", "G", "L", "P"};
    std::vector<std::string> kinds;
    for (char c : rule.kinds) kinds.emplace_back(1, c);
    return kinds;
}

// For every dialect, rule and kind, quantityLocation must succeed exactly when the rule's path is
// non-empty. The location must be record-anchored, no other owned field of the kind may share the
// path, and a comment on the field must land on that same path.
TEST(RecordFields, EachLocationReadsBackToItsField) {
    int located = 0;
    for (const DialectDescription* d : allDialects()) {
        for (const FieldRule& rule : fieldRules()) {
            const std::vector<std::string> path = steps(rule, *d);
            for (const std::string& kind : kindsOf(rule)) {
                if (fieldRule(kind, rule.field) != &rule) continue;  // an earlier row of the kind holds it
                SCOPED_TRACE(std::string(d->version) + " " + kind + " " + std::string(rule.field));
                FieldLoc loc;
                // This is an ASSERT because the checks after it read loc, which means nothing when
                // the result differs.
                ASSERT_EQ(quantityLocation(d->id, kind, rule.field, "", loc), !path.empty());
                if (path.empty()) continue;
                ++located;
                EXPECT_EQ(loc.path, path);
                EXPECT_EQ(loc.unit, rule.unit);
                EXPECT_EQ(loc.anchor, FieldLoc::Anchor::Record);
                // No other field of the kind lives there.
                for (const FieldRule& other : fieldRules()) {
                    // Only rules that own their field for this kind are compared; rows shadowed by
                    // an earlier row of the kind are skipped.
                    if (&other != &rule && fieldRule(kind, other.field) == &other) {
                        EXPECT_NE(steps(other, *d), path) << other.field;
                    }
                }
                // A comment on the field goes to its quantity.
                Json record = Json::object();
                Json* at = &record;
                // Nested empty objects are built along the path, so {"a","b"} gives {"a": {"b":
                // {}}}, and commentPlace finds the quantity already present.
                for (const std::string& name : path) at = &at->set(name, Json::object());
                EXPECT_EQ(commentPlace(record, d->id, kind, rule.field, "").path, path);
            }
        }
    }
    // This counts the (dialect, kind, field) triples that have a place. Requiring at least 40
    // keeps the test from passing when every path comes out empty.
    EXPECT_GE(located, 40);
}

TEST(RecordFields, EachColumnReadsBackToItsField) {
    for (const DialectDescription* d : allDialects()) {
        for (const FieldRule& rule : fieldRules()) {
            // An empty column name means the field has no column in this dialect; only the forward
            // lookup is checked then.
            const std::string_view column = rule.column.in(*d);
            for (const std::string& kind : kindsOf(rule)) {
                if (fieldRule(kind, rule.field) != &rule) continue;
                SCOPED_TRACE(std::string(d->version) + " " + kind + " " + std::string(rule.field));
                // kind[0] is passed because every kind is one character.
                EXPECT_EQ(columnForField(d->id, kind[0], rule.field), column);
                if (!column.empty()) {
                    EXPECT_EQ(fieldForColumn(d->id, kind[0], column), rule.field);
                }
            }
        }
    }
}

// Every table's member must be a top-level document member, and each kind listed for a table must
// map back to that table. An unknown kind maps to nullptr and an unknown member is rejected.
TEST(RecordFields, TablesAndTopLevelMembers) {
    for (const TableKind& table : kTables) {
        EXPECT_TRUE(isDocumentMember(table.member)) << table.member;
        for (char kind : table.kinds) EXPECT_EQ(tableOfRecord(kind), &table) << kind;
    }
    // Every member a dialect places at the top level is one the rendering knows.
    for (const DialectDescription* d : allDialects()) {
        EXPECT_TRUE(isDocumentMember(d->parentMember)) << d->parentMember;
        for (const NormalizationPlace& place : d->normalizations)
            if (place.anchor == FieldLoc::Anchor::Document) {
                // Only the first step of a document-anchored place must be a top-level member. The
                // alphabetic path is checked only when it is given.
                EXPECT_TRUE(isDocumentMember(place.path[0])) << place.path[0];
                if (!place.alphaPath[0].empty()) {
                    EXPECT_TRUE(isDocumentMember(place.alphaPath[0]));
                }
            }
    }
    EXPECT_FALSE(isDocumentMember("extraTable"));
    EXPECT_EQ(tableOfRecord('X'), nullptr);
}

TEST(RecordFields, CommentPlacesOfFieldsWithoutAQuantity) {
    const Json gamma = Json::parse(
        R"({"multipolarity": {"E1": {}, "M1+E2": {"mixingRatios": {"E2/M1": {"value": 1}}}}})");
    const Json level = Json::parse(R"({"spinParity": {}, "decayWidths": {"totalWidth": {}}})");
    struct Case {
        const Json* record;
        const char* kind;
        const char* field;
        std::vector<std::string> path;
        bool make;
    };
    const Json empty = Json::object();
    // Each case gives a record, kind, field, expected path and make flag. An existing quantity is
    // found in place (make false). A field with no place on the kind goes under keptFields with
    // make true. "G MR" on an empty record has no place at all.
    const std::vector<Case> cases = {
        {&level, "L", "J", {"spinParity"}, false},
        {&level, "P", "J", {"spinParity"}, false},
        {&level, "L", "T", {"decayWidths", "totalWidth"}, false},
        {&empty, "L", "T", {"halfLife"}, false},
        {&gamma, "G", "M", {"multipolarity", "E1"}, false},
        {&gamma, "G", "MR", {"multipolarity", "M1+E2", "mixingRatios", "E2/M1"}, false},
        {&empty, "G", "MR", {}, false},
        {&empty, "B", "Exp.shape", {"spectralShape"}, true},
        {&empty, "L", "Exp.shape", {"keptFields", "Exp.shape"}, true},  // no shape on a level: kept as text
        {&empty, "G", "COIN", {"keptFields", "COIN"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.field);
        // Every case uses the V1 dialect and the same final argument, "B-".
        const CommentPlace place = commentPlace(*c.record, Dialect::V1, c.kind, c.field, "B-");
        EXPECT_EQ(place.path, c.path);
        EXPECT_EQ(place.make, c.make);
    }
}

TEST(RecordFields, MixingPlace) {
    struct Case {
        const char* multipolarity;
        std::size_t entry;
        const char* name;
        bool pure;
    };
    // Each case gives a multipolarity object, the entry chosen, the ratio name and whether it is
    // pure. A single multipolarity is pure, and an empty key falls back to "E2/M1". In the last
    // case, entry 1 wins because it already holds mixingRatios.
    const std::vector<Case> cases = {
        {R"({"E2": {}})", 0, "E2/M1", true},
        {R"({"M1+E2": {}})", 0, "E2/M1", false},
        {R"j({"E1": {}, "(E1+M2)": {}})j", 1, "M2/E1", false},
        {R"({"": {}})", 0, "E2/M1", false},
        {R"({"M1+E2": {}, "E2": {"mixingRatios": {}}})", 1, "E2/M1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multipolarity);
        const MixingPlace place = mixingPlace(Json::parse(c.multipolarity));
        EXPECT_EQ(place.entry, c.entry);
        EXPECT_EQ(place.name, c.name);
        EXPECT_EQ(place.pure, c.pure);
    }
    EXPECT_EQ(pureMultipolarityWarning("E2"), "mixing ratio for the pure multipolarity 'E2': stored as \"E2/M1\"");
}

}  // namespace
}  // namespace ensdf
