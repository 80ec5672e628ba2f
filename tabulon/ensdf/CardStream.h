#pragma once
// Reading an ENSDF file one data set at a time, so that memory follows the data set in use,
// not the file: a file of many data sets (a mass chain, a whole library) is never held whole.

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ensdf {

// The lines of one data set: a run of lines that are not blank (after trim), ended by a blank
// line or the end of the file, the way parseEnsdf delimits the data set it reads.
// A line longer than this is no card: the file is refused rather than held line by line.
inline constexpr std::size_t kMaxLineBytes = 4096;

// Where a line ends: at a line feed, at carriage returns followed by a line feed, or at each
// carriage return that no line feed follows (files of the old Macintosh convention), so that a
// file reads the same whatever its line ends. `text` starts at a carriage return or line feed;
// gives the bytes of the line end and sets `emptyLines` to the empty lines it ends besides.
std::size_t lineEndLength(std::string_view text, std::size_t& emptyLines);

struct CardBlock {
    std::vector<std::string> lines;
    std::size_t firstLine = 0;  // 0-based line number of the first line in the file
};

class CardStream {
public:
    // Throws Error (CannotOpen, "cannot open " + path).
    explicit CardStream(const std::string& path);

    // The next data set; false at the end of the file. Lines end as lineEndLength says. A read
    // error ends the file as its end does (the stream buffer does not tell them apart). Throws
    // Error (BadCards) for a line longer than kMaxLineBytes (memory follows the data set, never
    // one runaway line).
    bool next(CardBlock& block);

    // Whether anything but blank lines follows what was read. Reads on only as far as the
    // first character that is not a blank, tab, carriage return or line feed.
    bool moreData();

private:
    bool readLine(std::string& line);
    bool fill();  // the next piece of the file into the buffer; false at its end
    int peek();   // the next byte, or -1 at the end of the file

    std::string path_;
    std::ifstream in_;
    std::size_t lineNumber_ = 0;  // of the next line to be read
    std::string buffer_;
    std::size_t pos_ = 0;          // next byte of buffer_ to read
    std::size_t end_ = 0;          // bytes of buffer_ filled
    std::size_t emptyLinesDue_ = 0;  // empty lines that carriage returns in a row ended
};

// The first card of the data set's identification record as parseEnsdf finds it (its first
// record, when columns 7 and 8 of that card are blank), or nothing when the data set has none.
std::optional<std::string> identificationCard(const std::vector<std::string>& lines);

}  // namespace ensdf
