// Timing of a large update (2,000 levels, 8,000 gammas, one edited level). Disabled in
// the normal run; run it in a Release build with --gtest_also_run_disabled_tests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

#include "update/tests/TestSupport.h"

namespace ensdf {
namespace {

using namespace ensdf::testing;

// Formats x with a fixed count of decimals: fixed(20.5, 1) gives "20.5"; the 64-byte buffer holds
// the energies built here.
std::string fixed(double x, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, x);
    return buffer;
}

// Pads on the right with spaces up to width and never truncates: pad("20.5", 10) gives "20.5" and
// six spaces, a longer text is kept whole.
std::string pad(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::vector<std::string> largeDataSet() {
    std::vector<std::string> cards = {card(" 60NI", "60CO B- DECAY"),
                                      card(" 60NI  H", "TYP=FUL$AUT=A. Author$CIT=ENSDF$CUT=1-Mar-2020$"),
                                      card(" 60CO  P", "0.0         5+                5.2714 Y  5              30000     2"),
                                      card(" 60NI  N", "1.0                   1.0       1.0")};
    for (int i = 0; i < 2000; ++i) {
        // Level i has energy 10i + 0.5, so i = 1000 gives 10000.5, the level edited in the test.
        const double e = 10.0 * i + 0.5;
        cards.push_back(card(" 60NI  L", pad(fixed(e, 1), 10) + "1 2+                1.5 PS    2"));
        // A beta and its S continuation on every fourth level, 500 in all.
        if (i % 4 == 0) {
            cards.push_back(card(" 60NI  B", "            1.5     2             6.5   1"));
            cards.push_back(card(" 60NIS B", "EAV=123.4 5"));
        }
        if (i % 10 == 0) cards.push_back(card(" 60NI cL", "E$level comment " + std::to_string(i)));
        // The ground level (i = 0) gets no gammas; each other level gets four, 1999 × 4 = 7996.
        for (int k = 0; i > 0 && k < 4; ++k) {
            // Energies e − 5(k+1) − 0.25 that fall to zero or below are replaced by 1 + k: for i =
            // 1 (e = 10.5), k = 1 gives 0.25, k = 2 gives 3.
            const double g = e - (k + 1) * 5.0 - 0.25 > 0 ? e - (k + 1) * 5.0 - 0.25 : 1.0 + k;
            cards.push_back(card(" 60NI  G", pad(fixed(g, 2), 10) + "2 " + pad(std::to_string(10 + k), 8) +
                                                 "2 M1+E2    +0.5     2"));
        }
    }
    // Four more gammas after the last level bring the total to 7996 + 4 = 8000.
    for (int k = 0; k < 4; ++k) cards.push_back(card(" 60NI  G", pad(fixed(5.0 + k, 2), 10) + "2 1       1"));
    return cards;
}

TEST(Performance, DISABLED_LargeDocumentOneEdit) {
    std::vector<std::string> cards = largeDataSet();
    const Json base = createdDocument(cards);
    // Columns 10–19 hold the level energy; 10000.5 becomes 10000.7, the single edit.
    setColumns(cards[lineStarting(cards, " 60NI  L 10000.5")], 10, 19, "10000.7");
    // The timed update works on a parsed copy, and the clock starts after creation and parsing, so
    // only the update is measured.
    Json doc = Json::parse(base.dump(4));
    const auto start = std::chrono::steady_clock::now();
    const UpdateReport report = updateJsonFromEnsdf(doc, cards, UpdateOptions{});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The division by 1024 takes ru_maxrss as kilobytes, as Linux reports it.
    std::printf("update of 2000 levels / 8000 gammas: %.3f s, peak resident %ld MB\n", seconds,
                usage.ru_maxrss / 1024);
    ASSERT_GE(report.modifications.size(), 1u);
    // The level list is in file order from the ground state, so the edited level i = 1000 is at
    // index 1000.
    EXPECT_EQ(report.modifications.front(), "$.levelsTable.levels[1000].energy: '10000.5 1' -> '10000.7 1'");
    EXPECT_LT(usage.ru_maxrss / 1024, 500);
}

}  // namespace
}  // namespace ensdf
