#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "ensdf/CardWriter.h"
#include "ensdf/Continuation.h"
#include "json/Utf8.h"
#include "markup/Markup.h"

namespace ensdf {
namespace {

// Deterministic bytes without a seeded engine so the run is the same everywhere.
std::string garbage(std::uint32_t seed, std::size_t size) {
    std::string s(size, '\0');
    std::uint32_t x = seed;
    for (auto& c : s) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return s;
}

std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

TEST(BadInput, GarbageNeverBreaksTheReader) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const auto lines = splitLines(garbage(seed, 4000));
        const EnsdfDataset ds = parseEnsdf(lines);
        for (const auto& r : ds.records) {
            // Columns are characters; a byte that is not UTF-8 is read as U+FFFD, of three bytes.
            EXPECT_LE(utf8Length(r.card), 80u);
            EXPECT_TRUE(isValidUtf8(r.card));
            for (const auto& [name, item] : r.items) {
                std::vector<std::string> problems;
                latexToEnsdf(ensdfToLatex(item.value, &problems), &problems);
            }
        }
        std::string name;
        EnsdfItem item;
        for (const auto& line : lines) {
            parseContinuationItem(line, name, item);
            shapeFlagAt(line);
            std::vector<std::string> problems;
            latexToEnsdf(line, &problems);
            ensdfToLatex(line, &problems);
            wrapText(line, 71, 71);
        }
    }
}

TEST(BadInput, LongLinesTabsAndHighBytes) {
    const std::string huge = " 60NI  L " + std::string(5000, 'x');
    const std::string tabs = " 60NI  L\t0.0\t\t2+";
    const std::string tabbedColumn6 = " 60NI\t L XREF=A";
    const std::string high = " 60NI  L 1\xff\xfe\x80.0     \xe9" + std::string(60, '\xc3');
    const std::string comment = " 60NI cL \xce\xb1 text\t$";
    const EnsdfDataset ds = parseEnsdf({" 60NI", huge, tabs, tabbedColumn6, high, comment, std::string(2000, ' ') + "X"});
    // The last line is blank in its 80 columns: no card (a rendering could not write it back).
    ASSERT_EQ(ds.records.size(), 5u);
    EXPECT_EQ(ds.records[1].card, " 60NI  L " + std::string(71, 'x'));
    EXPECT_EQ(ds.records[1].item("E")->value, std::string(10, 'x'));
    // A tab moves to the next multiple of 8 columns, as an editor shows it (with a warning).
    EXPECT_EQ(ds.records[2].card, " 60NI  L        0.0             2+");
    EXPECT_EQ(ds.records[2].column9, ' ');
    EXPECT_EQ(ds.records[2].item("E")->value, "0.0");
    EXPECT_EQ(ds.records[2].item("J")->value, "2+");
    // a tab in column 6 is blanks up to column 8: no continuation card, a record of no known type
    EXPECT_EQ(ds.records[3].type, "  ");
    EXPECT_EQ(ds.records[3].card, " 60NI    L XREF=A");
    EXPECT_EQ(ds.records[4].type, "L");
    // bytes that are not UTF-8 are read as U+FFFD, three bytes each, in byte columns
    EXPECT_EQ(ds.records[4].item("E")->value, "1\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
    ASSERT_EQ(ds.records[4].comments.size(), 1u);
    EXPECT_EQ(ds.records[4].comments[0].fields, "");
    // α is one column: the tab after " text" (column 15) moves "$" to column 17
    EXPECT_EQ(ds.records[4].comments[0].text, "\xce\xb1 text $");
    EXPECT_EQ(ds.warnings.back().text, "card blank within its 80 columns ignored");
    // The warning quotes the 80 columns that were read and gives the length of the line.
    EXPECT_EQ(ds.warnings.front().text, "card longer than 80 characters (truncated): " + huge.substr(0, 80) +
                                       " ... (5009 characters)");
}

TEST(BadInput, EmptyLinesOnlyAndNulBytes) {
    // NULs read as blanks: a line of them is no card, and says so.
    const EnsdfDataset nuls = parseEnsdf({std::string(3, '\0')});
    EXPECT_TRUE(nuls.records.empty());
    EXPECT_EQ(ensdf::warningTexts(nuls.warnings), (std::vector<std::string>{"control characters read as blanks: ",
                                                       "card blank within its 80 columns ignored"}));
    EXPECT_EQ(parseEnsdf({"", "", ""}), EnsdfDataset{});
}

}  // namespace
}  // namespace ensdf
