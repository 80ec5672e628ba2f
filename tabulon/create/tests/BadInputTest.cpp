// Damaged data sets: only the two fatal conditions may stop a creation, and the document stays valid JSON.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "TestSupport.h"
#include "testsupport/Cards.h"

namespace ensdf::testing {
namespace {

// Only these two messages may stop a creation; any other runtime_error fails the tests below.
bool fatal(const std::string& what) {
    return what == "no identification record" || what.find("' is not a decay data set") != std::string::npos;
}

// A fixed pseudo-random sequence, so that a failure can be replayed.
struct Lcg {
    std::uint64_t state;
    // Each step is a 64-bit multiply-add that wraps around; the shift keeps the upper 31 bits,
    // which vary more than the low bits of such a generator.
    std::uint64_t next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 33;
    }
};

TEST(CreateBadInput, DamagedCardsGiveWarningsOnly) {
    const char* fixtures[] = {"bminus.ens", "ec.ens", "alpha.ens", "it.ens", "finallevels.ens", "comments.ens"};
    // Characters that change the meaning of cards: flags, separators, signs, brackets, markup, bytes > 127.
    const std::string alphabet = " 0123456789.+-$=()[],?SXELGBAPNQTcdt|{}%/\t\xb5\xff";
    // A fixed seed changes the same positions on every run, so the round in the trace names a case
    // that can be replayed.
    Lcg random{12345};
    for (const char* name : fixtures) {
        const std::vector<std::string> original = readCards(std::string(TEST_DATA_DIR) + "/" + name);
        // Each round starts from a fresh copy of the fixture and overwrites one to six characters.
        for (int round = 0; round < 60; ++round) {
            std::vector<std::string> lines = original;
            const int changes = 1 + static_cast<int>(random.next() % 6);
            for (int k = 0; k < changes; ++k) {
                std::string& line = lines[random.next() % lines.size()];
                // Columns run from 0 to 89. A shorter line is padded with spaces first, so the
                // column exists and a card may also grow longer.
                const std::size_t column = random.next() % 90;
                if (column >= line.size()) line.resize(column + 1, ' ');
                line[column] = alphabet[random.next() % alphabet.size()];
            }
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            CreateReport report;
            try {
                const Json document = createJsonFromEnsdf(lines, fixedDate(), report);
                const std::string text = document.dump(4);
                // Dumping, parsing and dumping again must give the same text, so the output reads
                // back unchanged.
                EXPECT_EQ(Json::parse(text).dump(4), text);
                // Any "null" in the text fails the test, because the message treats it as a value
                // that is not a number.
                EXPECT_EQ(text.find("null"), std::string::npos) << "a value that is not a number";
            } catch (const std::runtime_error& e) {
                EXPECT_TRUE(fatal(e.what())) << e.what();
            }
        }
    }
}

TEST(CreateBadInput, OddLinesAndMissingPieces) {
    const std::string idCard = " 90ZR    90Y B- DECAY";
    // The inputs are empty and blank lines, an identification card alone, an overlong line,
    // records without fields, unusual marks before the record type, numbers outside double range,
    // NAN and INF, blank assignments, and a PN card holding one character.
    const std::vector<std::vector<std::string>> inputs = {
        {""},
        {"   ", ""},
        {idCard},
        {idCard, std::string(200, 'X')},
        {idCard, " 90ZR  L", " 90ZR  G", " 90ZR  B", " 90ZR  A", " 90ZR  E"},
        {idCard, " 90ZRS L", " 90ZR cL", " 90ZR2cL"},
        {idCard, " 90ZR  L 1E400", " 90ZR  G 1E400", " 90ZR  L -1E400"},
        {idCard, " 90ZR  P             1+                                      1E999"},
        {idCard, " 90ZR  L NAN", " 90ZR  G INF", " 90ZR  B", " 90ZRS B C1=NAN$C2=1E999"},
        {idCard, " 90ZR  L 0", " 90ZR  G 10", " 90ZRS G FL=$M=$MR=$E=", " 90ZR  L 0", " 90ZR  G 0"},
        {idCard, " 90ZR PN                                                                     X"},
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        CreateReport report;
        try {
            const Json document = createJsonFromEnsdf(inputs[i], fixedDate(), report);
            const std::string text = document.dump(4);
            EXPECT_EQ(Json::parse(text).dump(4), text);
            EXPECT_EQ(text.find("null"), std::string::npos);
            // Every input that gets past its identification card must still carry the decay mode
            // from it.
            EXPECT_EQ(flat(at(document, {"decayMode"})), "\"B-\"");
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(fatal(e.what())) << e.what();
            // Only the first two inputs have no identification card, so only they may stop the
            // creation.
            EXPECT_LE(i, 1u) << "only the empty inputs lack an identification record";
        }
    }
}

TEST(CreateBadInput, EndPointThatOverflowsIsNotWritten) {
    // Q = 1E308 and a level at -1E308: Q - E(level) is no finite number, so there is no
    // end point to write; the row stays without "energy" and nothing is counted.
    const std::vector<std::string> lines = {
        " 90ZR    90Y B- DECAY",
        " 90Y   P 0.0                                                    1E308",
        " 90ZR  L -1E308",
        " 90ZR  B             60",
    };
    CreateReport report;
    const Json document = createJsonFromEnsdf(lines, fixedDate(), report);
    // The end point is left out, since it cannot be a finite number.
    EXPECT_EQ(at(document, {"betasTable", "betas", "0", "energy"}), nullptr);
    // The only level is row 0, so the beta still names it as its final level.
    EXPECT_EQ(flat(at(document, {"betasTable", "betas", "0", "finalLevel"})), "0");
    EXPECT_EQ(document.dump(4).find("null"), std::string::npos);
    EXPECT_EQ(report.calculatedEndpointCount, 0u);
    // Exactly two warnings are expected: the end point that could not be calculated, and the
    // full-evaluation history record that none of these cards supplies.
    EXPECT_EQ(ensdf::warningTexts(report.warnings),
              (std::vector<std::string>{
                  "$.betasTable.betas[0]: endpoint energy not calculated (required by the schema)",
                  "no history record TYP=FUL: header.history.fullEvaluation is required by the schema",
              }));
}

}  // namespace
}  // namespace ensdf::testing
