// End points that the created document holds as calculated ones, and the identity update.

#include <gtest/gtest.h>

#include "testsupport/Cards.h"
#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

std::vector<std::string> dataSet(const std::string& q, const std::string& betaEnergy) {
    std::vector<std::string> cards = readCards(std::string(TEST_DATA_DIR) + "/small.ens");
    setColumns(cards[lineStarting(cards, " 60CO  P")], 65, 76, q);
    setColumns(cards[lineStarting(cards, " 60NI  B")], 10, 21, betaEnergy);
    return cards;
}

UpdateReport update(const std::vector<std::string>& created, const std::vector<std::string>& edited, Json& doc) {
    doc = createdDocument(created);
    return updateJsonFromEnsdf(doc, edited, UpdateOptions{});
}

std::string energyInput(const Json& doc) {
    const Json* energy = doc.get("betasTable")->get("betas")->items()[0].get("energy");
    const Json* input = energy == nullptr ? nullptr : energy->get("evaluatorInput");
    return input == nullptr ? "(none)" : input->str();
}

TEST(Endpoints, GivenValueEqualToTheCalculationIsNoChange) {
    // Q 2822.8(2) - level 1332.5(1) = 1490.3: the data set gives exactly the calculated value,
    // which the rendering leaves out as a calculated one.
    const std::vector<std::string> cards = dataSet("2822.8    2", "1490.3    2");
    Json doc;
    const UpdateReport same = update(cards, cards, doc);
    EXPECT_TRUE(same.modifications.empty());
    EXPECT_EQ(doc.dump(4), createdDocument(cards).dump(4));

    // The file still gives it when a level changes: the given value stays, it is not recalculated.
    std::vector<std::string> edited = cards;
    setColumns(edited[lineStarting(edited, " 60NI  L 1332.5")], 10, 19, "1330.5");
    const UpdateReport moved = update(cards, edited, doc);
    EXPECT_EQ(moved.modifications, std::vector<std::string>{"$.levelsTable.levels[1].energy: '1332.5 1' -> '1330.5 1'"});
    EXPECT_EQ(energyInput(doc), "1490.3 2");
}

TEST(Endpoints, CalculatedValueRoundedToTensIsNoRemoval) {
    // Q 2824(15) - 1332.5(1) = 1491.5 is calculated and rounded to 1490(20); the rendering
    // writes it (it is not within half a unit of the calculation) and the data set has none.
    const std::vector<std::string> cards = dataSet("2824      15", "");
    Json doc;
    const UpdateReport same = update(cards, cards, doc);
    EXPECT_TRUE(same.modifications.empty());
    EXPECT_EQ(energyInput(doc), "1490 20");
    EXPECT_EQ(doc.dump(4), createdDocument(cards).dump(4));

    // It is still recalculated when its level moves.
    std::vector<std::string> edited = cards;
    setColumns(edited[lineStarting(edited, " 60NI  L 1332.5")], 10, 19, "1300.5");
    const UpdateReport moved = update(cards, edited, doc);
    const std::vector<std::string> expected = {
        "$.levelsTable.levels[1].energy: '1332.5 1' -> '1300.5 1'",
        "$.betasTable.betas[0].energy: '1490 20' -> '1520 20' (calculated: 1523.500000 +15.000333 -15.000333 keV)",
    };
    EXPECT_EQ(moved.modifications, expected);
    EXPECT_EQ(energyInput(doc), "1520 20");
}

TEST(Endpoints, QValueChangeRecalculatesEveryCalculatedEndPoint) {
    const std::vector<std::string> cards = dataSet("2822.8    2", "");
    std::vector<std::string> edited = cards;
    setColumns(edited[lineStarting(edited, " 60CO  P")], 65, 76, "2823.8    2");
    Json doc;
    const UpdateReport report = update(cards, edited, doc);
    const std::vector<std::string> expected = {
        "$.parent.qValue: '2822.8 2' -> '2823.8 2'",
        "$.betasTable.betas[0].energy: '1490.3 2' -> '1491.3 2' (calculated: 1491.300000 +0.223607 -0.223607 keV)",
    };
    EXPECT_EQ(report.modifications, expected);
}

}  // namespace
}  // namespace ensdf
