/*
 * Runs the reader over every data set file of the corpus directory, and skips when there is none.
 * The first test expects as many records as the first data set has record-starting cards, with an
 * ID record first. It also expects cards of at most 80 characters whose first five columns are the
 * NUCID, and an equal result when the file is read and parsed again. The second test checks that
 * each comment's first line is the right-trimmed text of columns 10 to 80 of the card it names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "testsupport/Cards.h"
#include "testsupport/Corpus.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpusFiles() { return testing::dataSetFiles(ENSDF_CORPUS_DIR); }

bool blankLine(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }

// Cards of the first data set that start a record: neither comments nor continuations.
std::size_t recordCardCount(const std::vector<std::string>& lines) {
    std::size_t count = 0;
    bool started = false;
    for (const auto& line : lines) {
        if (blankLine(line)) {
            // Blank lines before the first card are skipped, and the first blank line after it
            // ends the data set, because only the first set is counted.
            if (started) break;
            continue;
        }
        started = true;
        // Indices 5 and 6 are columns 6 and 7, and a short line reads them as blanks.
        const char c6 = line.size() > 5 ? line[5] : ' ';
        const char c7 = line.size() > 6 ? line[6] : ' ';
        const bool comment = std::string_view("CDTcdt").find(c7) != std::string_view::npos;
        if (!comment && c6 == ' ') ++count;
    }
    return count;
}

TEST(Corpus, EveryRecordIsKeptAndReadingIsRepeatable) {
    const auto files = corpusFiles();
    if (files.empty()) GTEST_SKIP() << "no ENSDF corpus in " << ENSDF_CORPUS_DIR;
    std::size_t records = 0;
    for (const auto& file : files) {
        const auto lines = readCards(file.string());
        const EnsdfDataset ds = parseEnsdf(lines);
        EXPECT_EQ(ds.records.size(), recordCardCount(lines)) << file;
        ASSERT_FALSE(ds.records.empty()) << file;
        EXPECT_EQ(ds.records.front().type, "ID") << file;
        for (const auto& r : ds.records) {
            EXPECT_LE(r.card.size(), 80u) << file;
            EXPECT_EQ(r.card.substr(0, 5), r.nucid) << file;
        }
        EXPECT_EQ(parseEnsdf(readCards(file.string())), ds) << file;
        records += ds.records.size();
    }
    std::printf("corpus: %zu files, %zu records\n", files.size(), records);
}

TEST(Corpus, CommentLinesAreTheCardTexts) {
    const auto files = corpusFiles();
    if (files.empty()) GTEST_SKIP() << "no ENSDF corpus in " << ENSDF_CORPUS_DIR;
    for (const auto& file : files) {
        const auto lines = readCards(file.string());
        const EnsdfDataset ds = parseEnsdf(lines);
        auto check = [&](const EnsdfComment& c) {
            ASSERT_FALSE(c.lines.empty()) << file;
            ASSERT_LT(c.cardIndex, lines.size()) << file;
            // substr(9, 71) takes columns 10 to 80, so a card of 9 characters or fewer gives an
            // empty expected line.
            EXPECT_EQ(c.lines[0], rtrim(lines[c.cardIndex].size() > 9 ? lines[c.cardIndex].substr(9, 71) : ""))
                << file << " card " << c.cardIndex;
        };
        for (const auto& c : ds.comments) check(c);
        for (const auto& r : ds.records) {
            for (const auto& c : r.comments) check(c);
        }
    }
}

}  // namespace
}  // namespace ensdf
