// Drawings measured in a real browser: headless Chromium loads many drawings into one page, whose
// script measures every label and arrow with getBBox and writes its verdict into the page. Also
// every drawing must be well-formed XML. Skips with a message when a tool is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/Corpus.h"
#include "testsupport/Program.h"

namespace {

using namespace ensdf::testing;

bool have(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

struct Verdict {
    bool ran = false;
    std::vector<std::string> problems;
    std::string summary;
};

std::string unescape(std::string s) {
    for (const auto& [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += std::string(to).size())
            s.replace(at, std::string(from).size(), to);
    }
    return s;
}

// Loads the drawings (name, SVG text) into one page in Chromium and reads the page's verdict.
Verdict measureInBrowser(const std::vector<std::pair<std::string, std::string>>& drawings, const fs::path& work) {
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>";
    for (const auto& [name, svg] : drawings) {
        const std::size_t start = svg.find("<svg");
        page += "<div class=\"scheme\" data-name=\"" + name + "\">" + svg.substr(start == std::string::npos ? 0 : start) +
                "</div>";
    }
    page += "<script>" + readFile(fs::path(TEST_DATA_DIR) / "scheme-check.js") + "</script></body></html>";
    fs::create_directories(work / "profile");
    writeFile(work / "page.html", page);
    const std::string command = "timeout 300 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                                " --disable-background-networking --disable-component-update --disable-sync"
                                " --user-data-dir=" + shellWord((work / "profile").string()) + " --dump-dom " +
                                shellWord("file://" + (work / "page.html").string()) + " > " +
                                shellWord((work / "dom.html").string()) + " 2> /dev/null";
    std::system(command.c_str());
    const std::string dom = readFile(work / "dom.html");
    Verdict v;
    // After the element the script wrote, not in the script's own text.
    const std::size_t pre = dom.find("id=\"verdict\">");
    const std::size_t begin = dom.find("VERDICT-BEGIN\n", pre), end = dom.find("VERDICT-END", begin);
    if (pre == std::string::npos || begin == std::string::npos || end == std::string::npos) return v;
    v.ran = true;
    std::string lines = unescape(dom.substr(begin + 14, end - begin - 14));
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t nl = lines.find('\n', at);
        const std::string line = lines.substr(at, nl - at);
        if (line.starts_with("checked ")) v.summary = line;
        else v.problems.push_back(line);
        at = nl == std::string::npos ? lines.size() : nl + 1;
    }
    return v;
}

// Creates the master of each data set, draws it and checks it: the drawing is made, is
// well-formed and, in pages of `perPage`, measured without a problem.
void drawAndCheck(const std::vector<fs::path>& sets, std::size_t perPage) {
    ScratchDir scratch("tabulon-draw-browser");
    const fs::path& dir = scratch.path();
    const bool xmllint = have("xmllint");
    if (!xmllint) std::cout << "xmllint is not installed: well-formedness not checked\n";
    std::vector<std::pair<std::string, std::string>> page;
    std::size_t measured = 0;
    auto flush = [&] {
        if (page.empty()) return;
        const Verdict v = measureInBrowser(page, dir);
        ASSERT_TRUE(v.ran) << "chromium gave no verdict for the page of " << page.front().first;
        for (const std::string& p : v.problems) ADD_FAILURE() << p;
        EXPECT_EQ(v.summary.find("checked " + std::to_string(page.size()) + " drawing(s)"), 0u) << v.summary;
        measured += page.size();
        page.clear();
    };
    for (const fs::path& set : sets) {
        const std::string name = set.stem().string();
        std::string master = set.string();
        if (set.extension() != ".json") {
            const Result created = runIn(dir, shellWord(set.string()) + " -q -o master.json");
            ASSERT_EQ(created.code, 0) << name << ": " << created.err;
            master = (dir / "master.json").string();
        }
        const Result drawn = runIn(dir, "--draw " + shellWord(master) + " -q -o scheme.svg");
        ASSERT_EQ(drawn.code, 0) << name << ": " << drawn.err;
        if (xmllint) {
            EXPECT_EQ(std::system(("xmllint --noout " + shellWord((dir / "scheme.svg").string())).c_str()), 0) << name;
        }
        page.emplace_back(name, readFile(dir / "scheme.svg"));
        if (page.size() == perPage) flush();
    }
    flush();
    std::cout << measured << " drawing(s) measured in chromium\n";
}

TEST(DrawingInBrowser, FixturesAndTheEnsdfCorpusHaveNoOverlaps) {
    if (!have("chromium")) GTEST_SKIP() << "chromium is not installed: drawings not measured in a browser";
    // The fixtures of this suite and the documents of the older dialect other suites keep.
    const fs::path tabulon = fs::path(TEST_DATA_DIR).parent_path().parent_path().parent_path();
    std::vector<fs::path> sets{fs::path(TEST_DATA_DIR) / "scheme-v1.json", fs::path(TEST_DATA_DIR) / "scheme-beta.json",
                               tabulon / "generate" / "tests" / "data" / "beta_dialect.json",
                               tabulon / "update" / "tests" / "data" / "beta-dialect.json"};
    const std::vector<fs::path> corpus = dataSetFiles(ENSDF_CORPUS_DIR);
    if (corpus.empty()) std::cout << "no ENSDF corpus at " << ENSDF_CORPUS_DIR << ": fixtures only\n";
    sets.insert(sets.end(), corpus.begin(), corpus.end());
    drawAndCheck(sets, 100);
}

// A fixed sample of the library spread over sizes: the data sets at equal steps of the list
// sorted by size (then name), the smallest and the largest included.
TEST(DrawingInBrowser, LibrarySampleHasNoOverlaps) {
    if (!WHOLE_LIBRARY_TESTS) GTEST_SKIP() << "whole-library tests run only in a Release build without sanitizers";
    if (!have("chromium")) GTEST_SKIP() << "chromium is not installed: drawings not measured in a browser";
    std::vector<fs::path> all = dataSetFiles(ENSDF_LIBRARY_DIR);
    if (all.empty()) GTEST_SKIP() << "no library at " << ENSDF_LIBRARY_DIR;
    std::vector<std::pair<std::uintmax_t, fs::path>> sized;
    for (const fs::path& p : all) sized.emplace_back(fs::file_size(p), p);
    std::sort(sized.begin(), sized.end());
    constexpr std::size_t kSample = 240;
    std::vector<fs::path> sample;
    const std::size_t n = sized.size();
    for (std::size_t i = 0; i < std::min(kSample, n); ++i) sample.push_back(sized[kSample >= n ? i : i * (n - 1) / (kSample - 1)].second);
    drawAndCheck(sample, 120);
}

}  // namespace
