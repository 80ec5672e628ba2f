// The manual page ecsum(1): it renders without a warning and names every argument --help shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The page is found by walking up from the EXAMPLES_DIR folder into docs/man, so the test only
// works when that macro names a folder beside docs.
const fs::path kPage = fs::path(EXAMPLES_DIR) / ".." / "docs" / "man" / "ecsum.1";

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string rather
// than an error.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shell's command -v exits with 0 only when it finds the tool, so the result tells whether the
// program can be started by name.
bool HaveTool(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// The arguments of the usage: key= words and words that begin with one or two dashes and a letter.
std::set<std::string> ArgumentsOf(const std::string& usage) {
    // Worked example: for "ecsum [inpf=FILE] [-q|--quiet]" the set is {"--quiet", "-q", "inpf="};
    // FILE is skipped because '=' is not a word start. keyChar takes only letters and underscores,
    // so a key word holding a digit is not collected.
    std::set<std::string> found;
    const auto optionChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
    const auto keyChar = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t at = 0; at < usage.size(); ++at) {
        // A word may only begin at the start or after a blank, '[', '|', ',' or '(', so dashes
        // inside words such as "non-zero" are not read as options.
        const bool wordStart = at == 0 || std::string(" \t\n[|,(").find(usage[at - 1]) != std::string::npos;
        if (!wordStart) continue;
        std::size_t end = at;
        if (usage[at] == '-') {
            // Two leading dashes put the name after both; otherwise after one, so "-q" and
            // "--quiet" share the rest of the scan.
            const std::size_t name = usage.compare(at, 2, "--") == 0 ? at + 2 : at + 1;
            // A dash not followed by a letter, as in "-" or "-5", is no option.
            if (name >= usage.size() || !std::isalpha(static_cast<unsigned char>(usage[name]))) continue;
            end = name;
            while (end < usage.size() && optionChar(usage[end])) ++end;
            // A word that ends in a dash, such as "--foo-", is dropped.
            if (usage[end - 1] == '-') continue;
        } else {
            while (end < usage.size() && keyChar(usage[end])) ++end;
            // Only a run of letters followed directly by '=' counts as a key, and the '=' is kept
            // in the word.
            if (end == at || end >= usage.size() || usage[end] != '=') continue;
            ++end;
        }
        found.insert(usage.substr(at, end - at));
        // The loop's ++at then resumes just after the word, so its inner letters are never tested
        // as word starts.
        at = end - 1;
    }
    return found;
}

// Each hit of word is checked in turn, so an earlier hit inside a longer word does not hide a
// later stand-alone one.
bool Mentions(const std::string& text, const std::string& word) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        // The text's start and end count as blanks, so a word at either edge can match.
        const char before = at == 0 ? ' ' : text[at - 1];
        const char after = at + word.size() < text.size() ? text[at + word.size()] : ' ';
        // Unlike ArgumentsOf, a tab is no word start here; the rendered page is expected to use
        // spaces.
        const bool start = std::string(" \n[|,(").find(before) != std::string::npos;
        // A key ending in '=' matches whatever follows; any other word must not run on into a
        // letter, digit or dash, so "-q" is not found inside "-quiet".
        const bool end = word.back() == '=' || (!std::isalnum(static_cast<unsigned char>(after)) && after != '-');
        if (start && end) return true;
    }
    return false;
}

TEST(ManPage, RendersWithoutWarningsAndNamesEveryArgumentOfTheHelp) {
    if (!HaveTool("groff")) GTEST_SKIP() << "groff is not installed (Debian: groff): the manual page was not rendered";
    // The folder name carries this process's id so that two test runs at once do not share the
    // files below.
    const fs::path dir = fs::temp_directory_path() / ("ecsum-man-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string page = Slurp(kPage);
    // Each heading must stand on a line of its own as ".SH NAME" etc., preceded and followed by a
    // newline.
    for (const char* section :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "FILES", "EXAMPLES"})
        EXPECT_NE(page.find(std::string("\n.SH ") + section + "\n"), std::string::npos) << section;

    const std::string quoted = "'" + kPage.string() + "'";
    // -ww turns on every groff warning; they go to the err file, which must then be empty.
    EXPECT_EQ(std::system(("groff -man -Tutf8 -ww " + quoted + " > /dev/null 2> '" + (dir / "err").string() + "'").c_str()), 0);
    EXPECT_EQ(Slurp(dir / "err"), "") << "groff warns about the page";
    // The -P options ask the terminal driver for no colour escapes, no bold overstrike and no
    // underline, so words in the rendered page can be searched as plain text.
    ASSERT_EQ(std::system(("groff -man -Tascii -P-c -P-b -P-u " + quoted + " > '" + (dir / "page").string() + "'").c_str()), 0);
    const std::string rendered = Slurp(dir / "page");

    // ECSUM_EXE is a string literal joined to the quote at compile time; the help text goes to a
    // file for ArgumentsOf.
    ASSERT_EQ(std::system(("'" ECSUM_EXE "' --help > '" + (dir / "help").string() + "'").c_str()), 0);
    const std::set<std::string> arguments = ArgumentsOf(Slurp(dir / "help"));
    // A floor on the count keeps the loop below from passing vacuously if the help came out empty
    // or unparsed.
    EXPECT_GE(arguments.size(), 11u);
    for (const std::string& a : arguments) EXPECT_TRUE(Mentions(rendered, a)) << a << " is not in the manual page";
    fs::remove_all(dir);
}

}  // namespace
