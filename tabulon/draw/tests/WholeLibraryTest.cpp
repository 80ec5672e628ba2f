// Every data set of the library drawn in one process: fast (the CPU time of reading and drawing
// the masters, without the start of a program per data set), and readable by the layout's own boxes.
#include <gtest/gtest.h>

#include <ctime>
#include <iostream>
#include <string>

#include "draw/Draw.h"
#include "draw/Layout.h"
#include "draw/Scheme.h"
#include "draw/tests/Readable.h"
#include "json/Json.h"
#include "testsupport/Corpus.h"
#include "testsupport/Program.h"

namespace {

using namespace ensdf;
using namespace ensdf::testing;

double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

TEST(DrawingWholeLibrary, EveryDataSetDrawsReadablyInUnderAMinuteOfCpu) {
    if (!WHOLE_LIBRARY_TESTS) GTEST_SKIP() << "whole-library tests run only in a Release build without sanitizers";
    if (dataSetFiles(ENSDF_LIBRARY_DIR).empty()) GTEST_SKIP() << "no library at " << ENSDF_LIBRARY_DIR;
    ScratchDir scratch("tabulon-draw-library");
    const Result made = runIn(scratch.path(), "--all " + shellWord(ENSDF_LIBRARY_DIR) + " --out-dir masters -q");
    ASSERT_EQ(made.code, 0) << made.err;
    const std::vector<fs::path> masters = dataSetFiles(scratch.path() / "masters", ".json");
    ASSERT_GT(masters.size(), 4000u);

    double total = 0, largestTime = 0;
    std::uintmax_t largestSize = 0;
    std::string largestName;
    for (const fs::path& master : masters) {
        const double start = cpuSeconds();
        const Json doc = Json::parseFile(master.string());
        const draw::Drawing drawing = draw::drawLevelScheme(doc);
        const double spent = cpuSeconds() - start;
        total += spent;
        ASSERT_FALSE(drawing.svg.empty());
        if (const std::uintmax_t size = fs::file_size(master); size > largestSize) {
            largestSize = size, largestTime = spent, largestName = master.filename().string();
        }
        // The promise of the layout, on its own boxes (not timed); after a first failure the
        // others would only repeat it.
        if (!::testing::Test::HasFailure()) {
            SCOPED_TRACE(master.filename().string());
            draw::check::expectReadable(draw::layOut(draw::readScheme(doc)));
        }
    }
    std::cout << masters.size() << " drawing(s): " << total << " s CPU; largest (" << largestName << ", "
              << largestSize << " bytes): " << largestTime << " s\n";
    EXPECT_LT(total, 60.0);
    EXPECT_LT(largestTime, 0.5);
}

}  // namespace
