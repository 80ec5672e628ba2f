// A document as creation writes it renders without complaint: every top-level member creation
// writes is one the rendering reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create/Create.h"
#include "generate/Generate.h"
#include "testsupport/Cards.h"

namespace ensdf {
namespace {

using testing::card;

// A beta-delayed-particle normalization (NP, columns 56-62 of the N card) is written by creation
// under the table of delayed particles, which the data set has no rows for.
TEST(CreatedDocument, DelayedParticleNormalizationRendersWithoutWarning) {
    const std::vector<std::string> cards{
        card(" 60NI", {{10, "60CO B- DECAY"}}),
        card(" 60CO  P", {{10, "0.0"}, {22, "5+"}, {40, "5.2714 Y"}, {50, "5"}, {65, "2822.8"}, {75, "2"}}),
        card(" 60NI  N", {{10, "1.0"}, {32, "1.0"}, {42, "1.0"}, {56, "0.5"}}),
        card(" 60NI  L", {{10, "0.0"}, {22, "0+"}, {40, "STABLE"}}),
    };
    CreateReport report;
    const Json document = createJsonFromEnsdf(cards, CreateOptions{"", "", "2020-01-01", false}, report);
    const Json* table = document.find("delayedParticlesTable");
    ASSERT_NE(table, nullptr) << document.dump(2);
    ASSERT_NE(table->find("normalization"), nullptr) << document.dump(2);

    const JsonToEnsdfResult result = jsonToEnsdf(document, JsonToEnsdfOptions{});
    for (const std::string& warning : result.warnings)
        EXPECT_EQ(warning.find("is not converted"), std::string::npos) << warning;
    // The value comes back in its columns of the N card.
    std::string normalization;
    for (const std::string& line : result.cards)
        if (line.rfind(" 60NI  N", 0) == 0) normalization = line;
    ASSERT_GE(normalization.size(), 56u) << normalization;
    EXPECT_EQ(normalization.substr(55, 3), "0.5") << normalization;
}

}  // namespace
}  // namespace ensdf
