#pragma once
// Recursive-descent reader of JSON text into Json trees.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "json/Json.h"

namespace ensdf {

class JsonParser {
public:
    // Containers nested deeper than this are refused, so that no input can exhaust the stack,
    // neither here nor in the recursive walks of the tree (copy, dump, marking, destruction)
    // and of the code that reads documents. Real documents nest fewer than twenty levels.
    static constexpr int maxDepth = 1000;

    explicit JsonParser(std::string_view text) : text_(text) {}

    // Parses the whole text as one value followed by nothing but white space.
    Json parseDocument();

    // Parses the value at the current position into out and leaves the position after it.
    void parseValue(Json& out);
    // Throws the error for the current position.
    [[noreturn]] void fail(std::string_view message) const;

    std::size_t position() const { return pos_; }

private:
    void skipWhite();
    // Reads the string whose opening quote is at the current position: a view of the input, or
    // of scratch_ when it has escapes, valid until the next string is read.
    std::string_view readString();
    void parseObject(Json& out);
    void parseArray(Json& out);
    void parseNumber(Json& out);
    void appendEscape(std::string& out);
    std::size_t sizeHint(std::vector<std::size_t>& hints);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string scratch_;  // the bytes of a string with escapes
    int depth_ = 0;
    // Per nesting level, the size of the last object and array read there. Documents repeat
    // records of one shape, so sequences are reserved at that size and usually neither grow nor
    // need trimming.
    std::vector<std::size_t> memberHints_;
    std::vector<std::size_t> itemHints_;
};

}  // namespace ensdf
