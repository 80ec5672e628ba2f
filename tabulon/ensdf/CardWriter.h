#pragma once
// Primitives that build 80-column ENSDF output cards.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ensdf {

// Mass number right-justified in 3 columns, element symbol upper-cased in 2.
std::string makeNucid(std::int32_t mass, std::string_view symbol);
// The character of the n-th continuation card (n >= 1).
char continuationChar(std::uint64_t n);

class Card {
public:
    Card(std::string_view nucid, char col6 = ' ', char col7 = ' ', char col8 = ' ', char col9 = ' ');
    // Places value in columns first..last; false when it does not fit.
    bool put(int first, int last, std::string_view value);
    // The card without trailing blanks.
    std::string text() const;

private:
    std::string columns_;  // always 80 characters
};

std::vector<std::string> wrapText(std::string_view text, std::size_t firstWidth, std::size_t otherWidth);
std::vector<std::string> commentCards(std::string_view nucid, char marker, char recordType,
                                      std::string_view labels, bool indent, std::string_view text);
std::vector<std::string> continuationCards(std::string_view nucid, char recordType, char contChar,
                                           const std::vector<std::string>& items);
// The fewest decimals (0..12) that print x to within max(|x|,1)*1e-9.
int decimalsNeeded(double x);

}  // namespace ensdf
