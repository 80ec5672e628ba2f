#include "testsupport/Cards.h"

namespace ensdf::testing {

std::string card(std::string_view head, std::initializer_list<std::pair<int, std::string_view>> fields) {
    std::string s(80, ' ');
    s.replace(0, head.size(), head);
    for (const auto& [column, text] : fields) s.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    const std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string card(std::string_view head9, std::string_view text) {
    std::string c(head9);
    c.resize(9, ' ');
    return c.append(text);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

}  // namespace ensdf::testing
