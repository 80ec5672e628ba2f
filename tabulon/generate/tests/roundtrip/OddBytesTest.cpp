// Bytes that are not UTF-8 in a card are repaired by the reader into U+FFFD, three bytes for one
// column; a warning that quotes fixed columns of such a card must not cut that character apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create/Create.h"
#include "generate/Generate.h"
#include "json/Utf8.h"

namespace ensdf {
namespace {

TEST(OddBytesRoundTrip, WarningsOfCreationAndRenderingAreUtf8) {
    const std::string id = " 90ZR    90Y B- DECAY";
    const std::string parent = " 90Y   P 0.0         2-                                         2280.1    16";
    const std::vector<std::vector<std::string>> cases = {
        // Bad bytes in the record-type columns: the record's label in a warning is cut from them.
        {id, parent, " 90ZR  L 401.00", " 90ZR\xb4\xdfG FL=398.0", " 90ZR  G 100"},
        // An unreadable record kept as its cards; the rendering quotes the start of the kept text.
        {id, parent, " 90ZR  L 1100", std::string(" 90\0\0\x03\xe8L  E                       4E-5    3", 42),
         " 90ZR  G 100"},
    };
    for (const std::vector<std::string>& cards : cases) {
        CreateOptions options;
        options.historyDate = "2026-01-01";
        CreateReport report;
        const Json doc = createJsonFromEnsdf(cards, options, report);
        const JsonToEnsdfResult rendered = jsonToEnsdf(doc, JsonToEnsdfOptions{});
        std::vector<std::string> all = ensdf::warningTexts(report.warnings);
        all.insert(all.end(), rendered.warnings.begin(), rendered.warnings.end());
        ASSERT_FALSE(all.empty()) << cards[3];
        for (const std::string& w : all) EXPECT_TRUE(isValidUtf8(w)) << w;
    }
}

// Columns are read as bytes: with characters of several bytes in columns 1-9, the bytes from
// column 10 to the 80th character hold more than 71 characters. A text read from such a card
// (here a continued data set name) still fits a card when it is written back.
TEST(OddBytesRoundTrip, TextOfACardWithWideCharactersInItsFirstColumnsFitsACard) {
    const std::vector<std::string> cards = {"108CD    108IN EC DECAY", std::string(100, '\xff'),
                                            "108IN  P 0           7+                58.0 M   12              5157     36",
                                            "108CD  L 0"};
    CreateOptions options;
    options.historyDate = "2026-01-01";
    CreateReport report;
    const JsonToEnsdfResult rendered = jsonToEnsdf(createJsonFromEnsdf(cards, options, report), JsonToEnsdfOptions{});
    ASSERT_GT(rendered.cards.size(), 3u);
    for (const std::string& card : rendered.cards) EXPECT_LE(utf8Length(card), 80u) << card;
}

}  // namespace
}  // namespace ensdf
