#pragma once
// UTF-8 in the texts the program writes: every document and every card it writes is valid
// UTF-8, whatever bytes it was given, and texts are cut between characters, never inside one.

#include <cstddef>
#include <string>
#include <string_view>

namespace ensdf {

// The length (1 to 4) of the well-formed UTF-8 sequence that starts at text[i], or 0 when the
// byte there starts none (a stray continuation byte, an overlong or surrogate form, a code point
// above U+10FFFF, a sequence cut short). i < text.size().
std::size_t utf8SequenceAt(std::string_view text, std::size_t i);

bool isValidUtf8(std::string_view text);

// The replacement character U+FFFD, which stands for each byte that is not UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The text with each byte that is not part of a well-formed sequence replaced by U+FFFD;
// `replaced` (when given) receives the number of such bytes.
std::string toValidUtf8(std::string_view text, std::size_t* replaced = nullptr);
// The same in place; a text that is valid already is left untouched, without a copy.
void makeValidUtf8(std::string& text);

// The largest n' <= n at which no character of the text is cut (n itself when n >= size).
std::size_t utf8Boundary(std::string_view text, std::size_t n);

// The number of characters of the text (each byte that is not UTF-8 counts as one).
std::size_t utf8Length(std::string_view text);

// The byte length of the first `count` characters of the text (all of it when it has fewer).
std::size_t utf8PrefixBytes(std::string_view text, std::size_t count);

}  // namespace ensdf
