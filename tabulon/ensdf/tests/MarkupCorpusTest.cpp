/*
 * Sends every comment text of the corpus through ensdfToLatex and back through latexToEnsdf, and
 * lets a text come back changed only where hasNormalisedMathGroup predicts it. Both lists are
 * filled in the same order inside one check call, so the test pairs them by index. The counts must
 * agree, and each difference must start with the location of the prediction at the same place. The
 * second test pins the detector on small texts and checks that texts it rejects come back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ensdf/CardReader.h"
#include "markup/Markup.h"
#include "testsupport/Cards.h"
#include "testsupport/Corpus.h"

namespace ensdf {
namespace {

namespace fs = std::filesystem;

// Math mode reads ^, _ and $ as markup, so a raised or lowered group holding any of them comes
// back normalised (its blanks, backslashes and braces are written so that they stay).
bool hasNormalisedMathGroup(const std::string& text) {
    // The bound is i + 1 < size because each step looks at the character after i.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '|') {
            ++i;  // "|{" and "|}" are arrows, not braces
            continue;
        }
        // Only groups opened by "{+" or "{-" are examined, and other braces are passed over.
        if (text[i] != '{' || (text[i + 1] != '+' && text[i + 1] != '-')) continue;
        int depth = 0;
        std::size_t close = std::string::npos;
        // Counting starts at the opening brace, so nested groups are stepped over: for "{+{+2}}"
        // the match is the last brace and the content is "{+2}", which holds no markup.
        for (std::size_t k = i; k < text.size(); ++k) {
            if (text[k] == '{') ++depth;
            if (text[k] == '}' && --depth == 0) {
                close = k;
                break;
            }
        }
        // A group that is never closed is not a prediction, and the scan goes on at the next
        // character.
        if (close == std::string::npos) continue;
        // The content leaves out the two opening characters and the closing brace: "{-a^b}" gives
        // close 5 and content "a^b", which holds '^'.
        const std::string content = text.substr(i + 2, close - i - 2);
        for (std::size_t k = 0; k < content.size(); ++k) {
            const char c = content[k];
            if (c == '^' || c == '_' || c == '$') return true;
        }
    }
    return false;
}

TEST(MarkupCorpus, CommentTextsSurviveTheRoundTrip) {
    const fs::path dir(ENSDF_CORPUS_DIR);
    std::error_code ec;
    // Only a missing directory skips; an existing directory with no data sets fails the EXPECT_GT
    // below.
    if (!fs::is_directory(dir, ec)) GTEST_SKIP() << "no ENSDF corpus in " << ENSDF_CORPUS_DIR;
    const std::vector<fs::path> files = testing::dataSetFiles(dir);

    std::size_t texts = 0;
    std::vector<std::string> expectedDifferences;
    std::vector<std::string> differences;
    for (const auto& file : files) {
        const EnsdfDataset ds = parseEnsdf(readCards(file.string()));
        auto check = [&](const EnsdfComment& c) {
            ++texts;
            const std::string back = latexToEnsdf(ensdfToLatex(c.text));
            const std::string where = file.filename().string() + " card " + std::to_string(c.cardIndex);
            if (back != c.text) differences.push_back(where + ": " + c.text + " -> " + back);
            if (hasNormalisedMathGroup(c.text)) expectedDifferences.push_back(where);
        };
        for (const auto& c : ds.comments) check(c);
        for (const auto& r : ds.records) {
            for (const auto& c : r.comments) check(c);
        }
    }
    std::printf("markup round trip: %zu comment texts, %zu differ, %zu expected to differ\n", texts,
                differences.size(), expectedDifferences.size());
    for (const auto& d : differences) std::printf("  differs: %s\n", d.c_str());
    EXPECT_GT(texts, 0u);
    EXPECT_EQ(differences.size(), expectedDifferences.size());
    for (std::size_t i = 0; i < std::min(differences.size(), expectedDifferences.size()); ++i) {
        EXPECT_EQ(differences[i].substr(0, expectedDifferences[i].size()), expectedDifferences[i]);
    }
}

TEST(MarkupCorpus, NormalisedGroupsAreRecognised) {
    EXPECT_FALSE(hasNormalisedMathGroup("x {+3 4} y"));
    EXPECT_FALSE(hasNormalisedMathGroup("4.2|*10{+ \\-7}"));
    EXPECT_TRUE(hasNormalisedMathGroup("{-a^b}"));
    EXPECT_FALSE(hasNormalisedMathGroup("{+{Ix}}"));
    EXPECT_FALSE(hasNormalisedMathGroup("{+3}He {-g.s.} {+{+2}}"));
    EXPECT_FALSE(hasNormalisedMathGroup("{I a b} |{ x |}"));
    EXPECT_FALSE(hasNormalisedMathGroup("{+3 never closed"));
    EXPECT_NE(latexToEnsdf(ensdfToLatex("{-a^b}")), "{-a^b}");
    for (const char* t : {"x {+3 4} y", "4.2|*10{+ \\-7}", "{+{Ix}}", "P{-{Ii}n}", "I{-{|g+ce}}"})
        EXPECT_EQ(latexToEnsdf(ensdfToLatex(t)), t) << t;
}

}  // namespace
}  // namespace ensdf
