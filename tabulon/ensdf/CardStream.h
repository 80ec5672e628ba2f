#pragma once
// Reading an ENSDF file one data set at a time, so that memory follows the data set in use,
// not the file: a file of many data sets (a mass chain, a whole library) is never held whole.

#include <cstddef>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace ensdf {

// The lines of one data set: a run of lines that are not blank (after trim), ended by a blank
// line or the end of the file, the way parseEnsdf delimits the data set it reads.
struct CardBlock {
    std::vector<std::string> lines;
    std::size_t firstLine = 0;  // 0-based line number of the first line in the file
};

class CardStream {
public:
    // Throws std::runtime_error("cannot open " + path).
    explicit CardStream(const std::string& path);

    // The next data set; false at the end of the file. Lines are split as readCards splits
    // them. Throws std::runtime_error("cannot read " + path) on a read error.
    bool next(CardBlock& block);

    // Whether anything but blank lines follows what was read. Reads on only as far as the
    // first character that is not a blank, tab, carriage return or line feed.
    bool moreData();

private:
    bool readLine(std::string& line);

    std::string path_;
    std::ifstream in_;
    std::size_t lineNumber_ = 0;  // of the next line to be read
};

// The first card of the data set's identification record as parseEnsdf finds it (its first
// record, when columns 7 and 8 of that card are blank), or nothing when the data set has none.
std::optional<std::string> identificationCard(const std::vector<std::string>& lines);

}  // namespace ensdf
