#pragma once
// The errors the library throws: a kind that callers branch on, where it happened, and the
// message the program shows as it is. Parsing the message text back is never needed.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace ensdf {

enum class ErrorKind {
    CannotOpen,   // a file that does not exist, is a folder or may not be read
    CannotRead,   // a read that failed after the file was opened
    CannotWrite,  // a file or folder that cannot be written or made
    BadJson,      // text that is not JSON
    BadDocument,  // JSON that is not a document of the program
    BadCards,     // cards that are no data set the program takes
    Refused,      // an update refused before anything was changed
    Internal,     // any other exception, told of the file it came with
};

// Where an error happened, as far as the thrower knows it.
struct ErrorPlace {
    std::string file;        // the file read or written
    std::size_t line = 0;    // 1-based line of the file or text; 0 when not known
    std::size_t column = 0;  // 1-based column of a JSON text; 0 when not known
    std::string jsonPath;    // the JSON path of the value concerned ("$", "$.header", ...)

    static ErrorPlace ofFile(std::string file, std::size_t line = 0) {
        ErrorPlace p;
        p.file = std::move(file);
        p.line = line;
        return p;
    }
    static ErrorPlace ofText(std::size_t line, std::size_t column) {
        ErrorPlace p;
        p.line = line;
        p.column = column;
        return p;
    }
    static ErrorPlace ofValue(std::string jsonPath, std::string file = {}) {
        ErrorPlace p;
        p.file = std::move(file);
        p.jsonPath = std::move(jsonPath);
        return p;
    }
};

class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const std::string& message, ErrorPlace place = {})
        : std::runtime_error(message), kind_(kind), place_(std::move(place)) {}

    ErrorKind kind() const noexcept { return kind_; }
    const ErrorPlace& place() const noexcept { return place_; }

    // The same error told of a file: the message begins with "<file>: ", the place names it.
    Error inFile(const std::string& file) const {
        ErrorPlace place = place_;
        place.file = file;
        return Error(kind_, file + ": " + what(), std::move(place));
    }

private:
    ErrorKind kind_;
    ErrorPlace place_;
};

// Inside a catch block: rethrows the exception being handled told of `file` (an Internal error
// for one that is no Error), but a file that cannot be opened or read as it is: its message
// names the file already.
[[noreturn]] void rethrowInFile(const std::string& file);

}  // namespace ensdf
