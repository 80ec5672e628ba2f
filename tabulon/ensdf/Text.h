#pragma once
// The size of a card and the small text helpers that reading, writing and the layers above share.
// Character classes are ASCII: a card's columns are compared as bytes, whatever the locale.

#include <cstddef>
#include <string>
#include <string_view>

namespace ensdf {

inline constexpr std::size_t kCardWidth = 80;    // columns of a card
inline constexpr std::size_t kTextColumns = 71;  // columns 10-80: the text of a comment or continuation

// What trim takes away by default: blanks, tabs, CR and LF.
inline constexpr std::string_view kSpaceChars = " \t\r\n";
inline constexpr std::string_view kBlanksAndTabs = " \t";

// Column 7 of a comment card.
constexpr bool isCommentLetter(char c) {
    return c == 'C' || c == 'D' || c == 'T' || c == 'c' || c == 'd' || c == 't';
}

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string toUpper(std::string text) {
    for (char& c : text) c = upper(c);
    return text;
}

inline std::string toLower(std::string text) {
    for (char& c : text) c = lower(c);
    return text;
}

// The view of text without the leading and trailing characters of `space`.
constexpr std::string_view trimView(std::string_view text, std::string_view space = kSpaceChars) {
    const std::size_t begin = text.find_first_not_of(space);
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

inline std::string trim(std::string_view text, std::string_view space = kSpaceChars) {
    return std::string(trimView(text, space));
}

// Without trailing blanks.
inline std::string rtrim(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace ensdf
