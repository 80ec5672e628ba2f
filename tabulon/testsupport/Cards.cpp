/*
 * Builds card images for tests and reads files of cards. The first card overload lays out an
 * 80-blank line, writes the head at column 1 and each field at its 1-based column, then trims
 * trailing blanks. The second overload pads or cuts the head to 9 columns and appends the text
 * unchanged. joined ends every line with a line feed. readCards reads the whole file as bytes and
 * splits it into lines, turning each empty line at a line end into an empty string.
 */
#include "testsupport/Cards.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "ensdf/CardStream.h"

namespace ensdf::testing {

std::string card(std::string_view head, std::initializer_list<std::pair<int, std::string_view>> fields) {
    std::string s(80, ' ');
    s.replace(0, head.size(), head);
    // A field at column c starts at index c - 1; a field running past column 80 makes the line
    // longer.
    for (const auto& [column, text] : fields) s.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    const std::size_t end = s.find_last_not_of(' ');
    // An all-blank card becomes the empty string, as a written blank line would be.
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

namespace ensdf {

std::vector<std::string> readCards(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A directory opens as a stream on some systems but has no lines to give.
    if (fs::is_directory(path, ec)) throw std::runtime_error("cannot open " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::string data;
    if (fs::is_regular_file(path, ec)) {
        const std::uintmax_t size = fs::file_size(path, ec);
        // The buffer is reserved only when the size is known; if the size query fails, reading
        // still works without it.
        if (!ec) data.reserve(static_cast<std::size_t>(size));
    }
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) data.append(chunk, static_cast<std::size_t>(in.gcount()));
    // bad() reports a read error; reaching end of file only sets eof and fail.
    if (in.bad()) throw std::runtime_error("cannot open " + path);

    std::vector<std::string> lines;
    // Each card is usually 80 columns plus a line feed, so 81 bytes per line gives the first
    // reserve.
    lines.reserve(data.size() / 81 + 1);
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string::npos) end = data.size();
        if (end - start > kMaxLineBytes) {
            // The line number is 1-based, because the current line has not yet been pushed.
            throw std::runtime_error(path + ":" + std::to_string(lines.size() + 1) + ": a line longer than " +
                                     std::to_string(kMaxLineBytes) + " bytes: not a file of ENSDF cards");
        }
        lines.emplace_back(data, start, end - start);
        std::size_t emptyLines = 0;
        // lineEndLength reports how far the line ending reaches and, through emptyLines, how many
        // empty lines that ending covers. Those empty lines are then appended as empty strings.
        start = end + lineEndLength(std::string_view(data).substr(end), emptyLines);
        lines.insert(lines.end(), emptyLines, std::string());
    }
    return lines;
}

}  // namespace ensdf
