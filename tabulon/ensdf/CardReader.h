#pragma once
// Reading ENSDF card images into one data set.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ensdf/EnsdfTypes.h"

namespace ensdf {

// The first data set of the lines. Never fails: problems become warnings.
EnsdfDataset parseEnsdf(const std::vector<std::string>& lines);

// A line as the reader reads it as a card: bytes that are not UTF-8 repaired, control characters
// read as blanks (a tab to the next multiple of 8 columns), cut at 80 columns, no trailing blanks.
std::string cardAsRead(std::string_view line);
// The same without a copy where the line needs no repair (ASCII without control characters);
// otherwise the card is made in `buffer`. Line-end characters are not card columns.
std::string_view cardView(std::string_view line, std::string& buffer);

// The field list and text that reading takes from the first card of a comment.
void commentHead(std::string_view card, std::string& fields, std::string& text);

// The item under which a PN record holds the caption its continuation cards give instead of fields,
// one line per card, separated by '\n'.
inline constexpr std::string_view kCaptionText = "CAPTION";
// The field of a PN record's column 77, the mark its caption cards go with.
inline constexpr std::string_view kCaptionMark = "COL77";
// The item under which a level, gamma, beta or alpha record holds the pieces of its continuation
// cards that are no item, as written, separated by '$'.
inline constexpr std::string_view kUnreadText = "TEXT";
// The item under which the identification record holds the text of the cards that continue its
// data set name (one line per card, separated by '\n'); DSID holds the whole name.
inline constexpr std::string_view kNameContinuation = "DSIDCONT";

// The fixed fields of a record type, in extraction order; empty when it has none.
std::span<const FieldColumns> recordLayout(std::string_view type);

// Columns first..last (1-based, inclusive, clipped to the card), trimmed.
std::string cols(std::string_view card, int first, int last);

}  // namespace ensdf
