// The manual page tabulon(1): it renders without a warning and names every option --help shows.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "testsupport/Program.h"

namespace {

using namespace ensdf::testing;

const fs::path kPage = fs::path(SOURCE_DIR) / "docs" / "man" / "tabulon.1";

// The options of a usage text: words that begin with one or two dashes and a letter (a word
// cut short, as "--history-...", stands for options named elsewhere).
std::set<std::string> optionsOf(const std::string& usage) {
    std::set<std::string> options;
    const auto optionChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    for (std::size_t at = 0; at < usage.size(); ++at) {
        const bool wordStart = at == 0 || std::string(" \t\n[|,(").find(usage[at - 1]) != std::string::npos;
        if (!wordStart || usage[at] != '-') continue;
        const std::size_t name = usage.compare(at, 2, "--") == 0 ? at + 2 : at + 1;
        if (name >= usage.size() || !std::isalpha(static_cast<unsigned char>(usage[name]))) continue;
        std::size_t end = name;
        while (end < usage.size() && optionChar(usage[end])) ++end;
        if (usage[end - 1] != '-') options.insert(usage.substr(at, end - at));
        at = end - 1;
    }
    return options;
}

// Whether the text holds the option as a word of its own (not as the start of a longer one).
bool mentions(const std::string& text, const std::string& option) {
    for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        const char after = at + option.size() < text.size() ? text[at + option.size()] : ' ';
        const bool wordStart = std::string(" \n[|,(").find(before) != std::string::npos;
        const bool wordEnd = !std::isalnum(static_cast<unsigned char>(after)) && after != '-';
        if (wordStart && wordEnd) return true;
    }
    return false;
}

TEST(ManPage, RendersWithoutWarningsAndNamesEveryOptionOfTheHelp) {
    if (!haveTool("groff")) GTEST_SKIP() << "groff is not installed (Debian: groff): the manual page was not rendered";
    ScratchDir dir("tabulon-man");
    const std::string page = readFile(kPage);
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES", "EXAMPLES"})
        EXPECT_NE(page.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;

    const std::string err = (dir.path() / "groff.err").string();
    const std::string render = "groff -man -Tutf8 -ww " + shellWord(kPage.string()) + " > /dev/null 2> " + shellWord(err);
    EXPECT_EQ(std::system(render.c_str()), 0) << render;
    EXPECT_EQ(readFile(err), "") << "groff warns about the page";

    const std::string text = (dir.path() / "page.txt").string();
    const std::string plain = "groff -man -Tascii -P-c -P-b -P-u " + shellWord(kPage.string()) + " > " + shellWord(text);
    ASSERT_EQ(std::system(plain.c_str()), 0);
    const std::string rendered = readFile(text);

    const Result help = runIn(dir.path(), "--help");
    ASSERT_EQ(help.code, 0);
    const std::set<std::string> options = optionsOf(help.err);
    EXPECT_GE(options.size(), 15u) << help.err;
    for (const std::string& o : options) EXPECT_TRUE(mentions(rendered, o)) << o << " is not in the manual page";
    // The word finder itself: an option inside a longer one does not count.
    EXPECT_FALSE(mentions("--history-date", "--history"));
    EXPECT_TRUE(optionsOf("[--history-...] [-j N]") == std::set<std::string>{"-j"});
}

}  // namespace
