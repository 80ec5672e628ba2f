#pragma once
// Text operations for comments: splitting outside brackets, the JSON text of
// a comment, field labels, and removal of parenthesized flags.

#include <string>
#include <string_view>
#include <vector>

#include "ensdf/EnsdfTypes.h"

namespace ensdf {

// Pieces of the text between separators that stand outside ( ) and [ ]; untrimmed.
// An empty text gives no piece.
std::vector<std::string> splitTop(std::string_view text, char separator);

// The JSON text of a comment: "Document: " for D/d comments, then label + ": " when the
// label is not empty, then the text converted to LaTeX markup. Conversion problems are appended.
std::string commentToJsonText(const EnsdfComment& comment, std::string_view label,
                              std::vector<std::string>& problems);

// Label of a field-name list: E,J,T -> E, J$^{\pi }$, T$_{1/2}$.
std::string fieldsLabel(std::string_view fields);

// The label a document gives a comment about these fields: the field names without their flags
// (Q(|,a) is about Q), as fieldsLabel writes them; empty for an empty list. Creation and update
// both label comments with it, so that an unchanged comment finds its text again.
std::string commentLabel(std::string_view fields);

// The text without its parenthesized parts: RI(1)(B) -> RI.
std::string stripFlags(std::string_view text);

}  // namespace ensdf
