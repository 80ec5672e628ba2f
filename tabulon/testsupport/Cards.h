#pragma once
// Card images built column by column, so that tests state columns, not padding.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ensdf::testing {

// Columns 1-9 given as one text (NUCID and columns 6-9); further fields as (first column, text).
// Trailing blanks are removed, as in written cards.
std::string card(std::string_view head, std::initializer_list<std::pair<int, std::string_view>> fields = {});

// Columns 1-9 as given (padded with blanks), then the text from column 10 exactly as given.
std::string card(std::string_view head9, std::string_view text);

// The lines, each followed by a line feed: one text to compare, readable in a failure message.
std::string joined(const std::vector<std::string>& lines);

}  // namespace ensdf::testing

namespace ensdf {

// The lines of a file read as bytes, split as the card stream splits them; trailing CR/LF
// removed, empty lines kept, all data sets of the file in one list. Throws std::runtime_error
// ("cannot open " + path). (In namespace ensdf, where the suites have always called it.)
std::vector<std::string> readCards(const std::string& path);

}  // namespace ensdf
