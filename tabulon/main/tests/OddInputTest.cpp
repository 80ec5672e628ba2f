// Bad bytes and odd files, end to end: every document written is valid UTF-8, line endings of
// any convention read alike, control characters never reach a card, and a file read wrongly is
// refused before the master is touched.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "json/Utf8.h"
#include "testsupport/Program.h"

namespace {

using namespace ensdf::testing;

const std::string unchangedReport = "JSON schema version: 1.0.0\n0 modification(s)\n";

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// A strict reader's verdict on a document, when python3 is there to give one.
bool strictJsonReaderAccepts(const fs::path& file) {
    if (std::system("python3 -c 'import json' >/dev/null 2>&1") != 0) return true;
    const std::string command = "python3 -c 'import json,sys; json.load(open(sys.argv[1], encoding=\"utf-8\"))' " +
                                shellWord(file.string()) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A master made from the example and its export, as an evaluator starts.
class OddInput : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string example = readFile(fs::path(EXAMPLES_DIR) / "tabulon" / "example.ens");
        ASSERT_FALSE(example.empty());
        writeFile(dir() / "example.ens", example);
        Result r = runIn(dir(), "example.ens --history-date 2025-01-01 -q -o m1.json");
        ASSERT_EQ(r.code, 0) << r.err;
        r = runIn(dir(), "--render m1.json -o m1.ens -q");
        ASSERT_EQ(r.code, 0) << r.err;
        master_ = readFile(dir() / "m1.json");
        exportLines_ = splitLines(readFile(dir() / "m1.ens"));
        ASSERT_GT(exportLines_.size(), 10u);
    }
    const fs::path& dir() const { return scratch_.path(); }
    // The index of the first export line that holds the text.
    std::size_t lineWith(const std::string& text) const {
        for (std::size_t i = 0; i < exportLines_.size(); ++i)
            if (exportLines_[i].find(text) != std::string::npos) return i;
        ADD_FAILURE() << "no card holds " << text;
        return 0;
    }

    ScratchDir scratch_{"tabulon-odd"};
    std::string master_;
    std::vector<std::string> exportLines_;
};

// A character at column 80 that takes two bytes, and bytes that are not UTF-8 in a comment: the
// updated document is valid UTF-8, the two-byte character is kept whole, and the report names
// the card whose bytes were replaced.
TEST_F(OddInput, UpdatedAndCreatedDocumentsAreValidUtf8) {
    std::vector<std::string> lines = exportLines_;
    const std::size_t wide = lineWith("The decay scheme is considered complete.");
    lines[wide].resize(79, ' ');
    lines[wide] += "\xc3\xa9";  // é in column 80
    const std::size_t latin = lineWith("energies measured with the reference source");
    lines[latin] += " (\xe9t\xe9 \xc3)";  // Latin-1 bytes and a cut sequence
    writeFile(dir() / "u.ens", joinLines(lines));

    Result r = runIn(dir(), "u.ens --base m1.json -o out.json");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string updated = readFile(dir() / "out.json");
    EXPECT_TRUE(ensdf::isValidUtf8(updated));
    EXPECT_TRUE(strictJsonReaderAccepts(dir() / "out.json"));
    EXPECT_NE(updated.find("\xc3\xa9"), std::string::npos) << "the character of column 80 is kept whole";
    EXPECT_NE(updated.find("source (\xef\xbf\xbdt\xef\xbf\xbd \xef\xbf\xbd)"), std::string::npos);
    EXPECT_NE(r.err.find("warning: ENSDF: bytes that are not UTF-8 replaced by U+FFFD: " + lines[latin].substr(0, 9)),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("longer than 80"), std::string::npos) << "80 characters are 80 columns: " << r.err;
    EXPECT_TRUE(ensdf::isValidUtf8(r.err));

    // Creation from the same cards.
    r = runIn(dir(), "u.ens -o created.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(ensdf::isValidUtf8(readFile(dir() / "created.json")));
    EXPECT_TRUE(strictJsonReaderAccepts(dir() / "created.json"));
    EXPECT_NE(r.err.find("bytes that are not UTF-8 replaced by U+FFFD"), std::string::npos) << r.err;

    // A card longer than 80 characters is cut between characters, never inside one.
    lines = exportLines_;
    lines[wide].resize(80, ' ');
    lines[wide] += "\xc3\xa9";
    writeFile(dir() / "long.ens", joinLines(lines));
    r = runIn(dir(), "long.ens -o long.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(ensdf::isValidUtf8(readFile(dir() / "long.json")));
    EXPECT_TRUE(ensdf::isValidUtf8(r.err));
}

// Carriage returns alone end lines as line feeds do: the export saved with them updates back to
// the same master, every comment kept.
TEST_F(OddInput, CarriageReturnLineEndsUpdateLikeLineFeeds) {
    for (const std::string end : {"\r", "\r\n", "\r\r\n"}) {
        writeFile(dir() / "cr.ens", joinLines(exportLines_, end));
        const Result r = runIn(dir(), "cr.ens --base m1.json -o cr.json");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, unchangedReport);
        EXPECT_EQ(readFile(dir() / "cr.json"), master_);
    }
    // Creation reads them alike too.
    writeFile(dir() / "cr.ens", joinLines(splitLines(readFile(dir() / "example.ens")), "\r"));
    Result r = runIn(dir(), "cr.ens --history-date 2025-01-01 -q -o created.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(dir() / "created.json"), master_);
}

// A file read wrongly is no edit: a line far longer than a card, or most of the master's records
// gone, is refused before anything is applied, and the master stays as it was.
TEST_F(OddInput, UpdateRefusesAFileReadWrongly) {
    // Two cards run together on one line, as when line ends were lost.
    std::vector<std::string> lines = exportLines_;
    const std::size_t joined = lineWith("The decay scheme is considered complete.");
    std::string first = lines[joined];
    std::string second = lines[joined + 1];
    first.resize(80, ' ');
    second.resize(80, ' ');
    lines[joined] = first + second + "x";  // 161 characters
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(joined) + 1);
    writeFile(dir() / "joined.ens", joinLines(lines));
    Result r = runIn(dir(), "joined.ens --base m1.json -o m1.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: joined.ens:" + std::to_string(joined + 1) +
                         ": a line of 161 characters, far longer than a card: the file is not read as its cards "
                         "(line ends?); nothing updated\n");
    EXPECT_EQ(readFile(dir() / "m1.json"), master_);

    // Only the first cards left: most records removed.
    lines.assign(exportLines_.begin(), exportLines_.begin() + 8);
    writeFile(dir() / "cut.ens", joinLines(lines));
    r = runIn(dir(), "cut.ens --base m1.json -o m1.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(startsWith(r.err, "error: cut.ens: ")) << r.err;
    EXPECT_NE(r.err.find(" records of the master are missing"), std::string::npos) << r.err;
    EXPECT_EQ(count(r.err, "\n"), 1u) << r.err;
    EXPECT_EQ(readFile(dir() / "m1.json"), master_);

    // Removing a few records stays an edit: reported, exit code 3.
    lines = exportLines_;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(lineWith(" G 4238.0")));
    writeFile(dir() / "few.ens", joinLines(lines));
    r = runIn(dir(), "few.ens --base m1.json -o few.json");
    EXPECT_EQ(r.code, 3) << r.err;
}

bool cardsAreClean(const std::string& cards) {
    for (const std::string& line : splitLines(cards)) {
        if (ensdf::utf8Length(line) > 80 || !ensdf::isValidUtf8(line)) return false;
        for (char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) return false;
        }
    }
    return true;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A line break or control character in a master's text never reaches a card: the export holds
// each card on one line, warns with the text's path, and the update with the unchanged export
// changes nothing.
TEST_F(OddInput, ControlCharactersInAMasterNeverReachACard) {
    const std::string master = replaced(master_, "\"The decay scheme is considered complete.\"",
                                        "\"The decay\\nscheme\\u0001 is\\u0000 considered\\tcomplete.\x7f\"");
    writeFile(dir() / "ctl.json", master);
    Result r = runIn(dir(), "--render ctl.json -o ctl.ens");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string cards = readFile(dir() / "ctl.ens");
    EXPECT_TRUE(cardsAreClean(cards)) << cards;
    EXPECT_EQ(splitLines(cards).size(), exportLines_.size());
    EXPECT_NE(cards.find("The decay scheme  is  considered complete."), std::string::npos) << cards;
    EXPECT_NE(r.err.find("warning: $.comments[1]: control characters or line breaks in the text, written as blanks\n"),
              std::string::npos)
        << r.err;

    r = runIn(dir(), "ctl.ens --base ctl.json -o ctl2.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, unchangedReport);
    EXPECT_EQ(readFile(dir() / "ctl2.json"), master);

    // Bytes that are not UTF-8 in a master's text become U+FFFD in the cards.
    writeFile(dir() / "bad.json", replaced(master_, "considered complete.", "considered \xe9t\xe9 complete."));
    r = runIn(dir(), "--render bad.json -o bad.ens");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string badCards = readFile(dir() / "bad.ens");
    EXPECT_TRUE(cardsAreClean(badCards)) << badCards;
    EXPECT_NE(badCards.find("considered \xef\xbf\xbdt\xef\xbf\xbd complete."), std::string::npos);
    EXPECT_NE(r.err.find("warning: $.comments[1]: bytes that are not UTF-8 in the text, written as U+FFFD\n"),
              std::string::npos)
        << r.err;
    r = runIn(dir(), "bad.ens --base bad.json -o bad2.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, unchangedReport);
    EXPECT_TRUE(ensdf::isValidUtf8(readFile(dir() / "bad2.json")));
}

// A number beyond the range of a double in a master is no card text (not INF): a warning with its
// path, and the value left out of the card. A repeated key is warned of with its path too.
TEST_F(OddInput, OutOfRangeNumbersAndRepeatedKeysAreWarnedOf) {
    std::string master = replaced(master_, "\"value\": 1368.672", "\"value\": 1e400");
    master = replaced(master, ",\n                    \"evaluatorInput\": \"1368.672 5\"", "");
    master = replaced(master, "\"decayMode\": ", "\"decayMode\": \"B-\",\n    \"decayMode\": ");
    writeFile(dir() / "inf.json", master);
    Result r = runIn(dir(), "--render inf.json -o inf.ens");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string cards = readFile(dir() / "inf.ens");
    EXPECT_EQ(cards.find("INF"), std::string::npos) << cards;
    EXPECT_NE(r.err.find("warning: $.levelsTable.levels[1].energy.value: number beyond the range of a double, "
                         "not written\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("warning: $.decayMode: repeated key (the first member of that name is read)\n"),
              std::string::npos)
        << r.err;
    r = runIn(dir(), "inf.ens --base inf.json -o inf2.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "JSON schema version: 1.0.0\n0 modification(s)\n"
                     "warning: $.decayMode: repeated key (the first member of that name is read)\n");
    EXPECT_EQ(readFile(dir() / "inf2.json"), master);
}

// A line longer than a few kilobytes is no card: refused with its line number, in every mode,
// instead of being held whole.
TEST_F(OddInput, RunawayLinesAreRefusedWithTheirLineNumber) {
    std::vector<std::string> lines = exportLines_;
    lines[2] = std::string(5000, 'A');
    writeFile(dir() / "runaway.ens", joinLines(lines));
    const std::string message = "runaway.ens:3: a line longer than 4096 bytes: not a file of ENSDF cards\n";
    Result r = runIn(dir(), "runaway.ens -o created.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: " + message);
    EXPECT_FALSE(fs::exists(dir() / "created.json"));
    r = runIn(dir(), "runaway.ens --base m1.json -o m1.json");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: " + message);
    EXPECT_EQ(readFile(dir() / "m1.json"), master_);
    r = runIn(dir(), "--all runaway.ens --out-dir out -q");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: " + message);
}

// Pipes never hang a run: a batch refuses an input that is not a regular file, and a pipe or
// device at a document's name is "cannot write", exit code 1.
TEST_F(OddInput, PipesAreRefusedInsteadOfWaitedFor) {
    ASSERT_EQ(::mkfifo((dir() / "fifo.ens").c_str(), 0600), 0);
    Result r = runIn(dir(), "--all fifo.ens example.ens --out-dir out -q");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: fifo.ens: not a regular file (a pipe, device or socket): not read\n");
    EXPECT_TRUE(fs::exists(dir() / "out" / "24MG_24NA_B-.json")) << "the other inputs are converted";

    fs::remove(dir() / "out" / "24MG_24NA_B-.json");
    ASSERT_EQ(::mkfifo((dir() / "out" / "24MG_24NA_B-.json").c_str(), 0600), 0);
    r = runIn(dir(), "--all example.ens --out-dir out -q");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: example.ens:1: cannot write out/24MG_24NA_B-.json\n");

    // A pipe nobody reads as -o.
    r = runIn(dir(), "example.ens -q -o fifo.ens");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "cannot write fifo.ens\n");
}

}  // namespace
