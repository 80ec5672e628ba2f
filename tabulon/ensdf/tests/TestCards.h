#pragma once
// Builds card images column by column, so that tests state columns, not padding.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace ensdf::testing {

// Columns 1-9 given as one text (NUCID and columns 6-9); further fields as (first column, text).
inline std::string card(std::string_view head, std::initializer_list<std::pair<int, std::string_view>> fields = {}) {
    std::string s(80, ' ');
    s.replace(0, head.size(), head);
    for (const auto& [column, text] : fields) s.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace ensdf::testing
