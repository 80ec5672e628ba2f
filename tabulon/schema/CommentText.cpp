// Splitting outside brackets, the JSON text of comments, field labels and flags.

#include "markup/Markup.h"
#include "schema/CommentText.h"

namespace ensdf {

// Splits on the separator only where the running bracket depth is zero; ( and [ share one counter
// and the brackets stay in the pieces, so "E,J(1,2),T" gives E, J(1,2) and T. A surplus closer
// drives the depth below zero, and no separator splits until it climbs back. A text made only of
// the separator gives two empty pieces.
std::vector<std::string> splitTop(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    std::string current;
    int depth = 0;
    for (char c : text) {
        if (c == '(' || c == '[') {
            ++depth;
        } else if (c == ')' || c == ']') {
            --depth;
        } else if (c == separator && depth == 0) {
            pieces.push_back(std::move(current));
            current.clear();
            continue;
        }
        current += c;
    }
    pieces.push_back(std::move(current));
    return pieces;
}

std::string commentToJsonText(const EnsdfComment& comment, std::string_view label,
                              std::vector<std::string>& problems) {
    std::string result;
    // The Document prefix comes before the label, so a D comment on E reads "Document: E: ...".
    if (comment.kind == 'D' || comment.kind == 'd') result = "Document: ";
    if (!label.empty()) {
        result += label;
        result += ": ";
    }
    result += ensdfToLatex(comment.text, &problems);
    return result;
}

std::string fieldsLabel(std::string_view fields) {
    std::string label;
    bool first = true;
    for (const std::string& name : splitTop(fields, ',')) {
        if (!first) label += ", ";
        first = false;
        // Names are matched exactly and are not trimmed, so " J" is written as it stands.
        if (name == "J")
            label += "J$^{\\pi }$";
        else if (name == "T")
            label += "T$_{1/2}$";
        else
            label += name;
    }
    return label;
}

std::string stripFlags(std::string_view text) {
    std::string result;
    int depth = 0;
    for (char c : text) {
        // Only parentheses are stripped; square brackets and their contents stay.
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            result += c;
        }
    }
    return result;
}

std::string commentLabel(std::string_view fields) {
    const std::string names = stripFlags(fields);
    return names.empty() ? std::string() : fieldsLabel(names);
}

}  // namespace ensdf
