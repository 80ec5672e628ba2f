// A comment on one field that an update adds lands where creation puts the same comment: both
// read the field's comment target from the schema's description of the record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "testsupport/Cards.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

std::vector<std::string> smallCards() { return readCards(std::string(TEST_DATA_DIR) + "/small.ens"); }

const Json& row(const Json& doc, const char* table, const char* rows, std::size_t index) {
    return doc.get(table)->get(rows)->items()[index];
}

TEST(CommentPlace, AnUpdateAttachesAFieldCommentWhereCreationDoes) {
    struct Case {
        const char* after;   // the record the comment card follows
        const char* head;    // columns 1-9 of the comment card
        const char* text;    // field and text
        const char* table;
        const char* rows;
        std::size_t index;
        const char* added;   // the modification line of the update
    };
    const Case cases[] = {
        {" 60NI  L 1332.5", " 60NI cL", "J$spin from the gamma", "levelsTable", "levels", 1,
         "$.levelsTable.levels[1].spinParity.comments: added \"spin from the gamma\""},
        {" 60NI  L 1332.5", " 60NI cL", "T$from lifetime", "levelsTable", "levels", 1,
         "$.levelsTable.levels[1].halfLife.comments: added \"from lifetime\""},
        {" 60NI  G", " 60NI cG", "M$from angular distribution", "gammasTable", "gammas", 0,
         "$.gammasTable.gammas[0].multipolarity.E2.comments: added \"from angular distribution\""},
        {" 60NI  G", " 60NI cG", "RI$relative", "gammasTable", "gammas", 0,
         "$.gammasTable.gammas[0].intensity.comments: added \"relative\""},
        {" 60NI  B", " 60NI cB", "IB$from the balance", "betasTable", "betas", 0,
         "$.betasTable.betas[0].intensity.comments: added \"from the balance\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> base = smallCards();
        std::vector<std::string> edited = base;
        edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(lineStarting(edited, c.after) + 1),
                      card(c.head, c.text));

        Json doc = createdDocument(base);
        const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
        EXPECT_EQ(report.modifications, std::vector<std::string>{c.added});
        for (const std::string& warning : report.warnings)
            EXPECT_EQ(warning.find("without JSON quantity"), std::string::npos) << warning;

        const Json created = createdDocument(edited);
        EXPECT_EQ(row(doc, c.table, c.rows, c.index).dump(2), row(created, c.table, c.rows, c.index).dump(2));
    }
}

// A field with no object of its own in the record keeps the update's label and warning.
TEST(CommentPlace, AFieldWithoutQuantityKeepsALabel) {
    std::vector<std::string> edited = smallCards();
    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(lineStarting(edited, " 60NI  G") + 1),
                  card(" 60NI cG", "MR$no ratio given"));
    Json doc = createdDocument(smallCards());
    const UpdateReport report = updateJsonFromEnsdf(doc, edited, UpdateOptions{});
    EXPECT_NE(std::find(report.warnings.begin(), report.warnings.end(),
                        "comment on field MR without JSON quantity: added to the record comments with a label"),
              report.warnings.end());
    EXPECT_EQ(report.modifications, std::vector<std::string>{"$.gammasTable.gammas[0].comments: added \"no ratio given\""});
}

}  // namespace
}  // namespace ensdf
