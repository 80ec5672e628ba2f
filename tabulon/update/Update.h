#pragma once
// Update mode: applies the edits an evaluator made to the ENSDF rendering of a
// JSON document back to that document, changing only what was edited.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "json/Error.h"
#include "json/Json.h"
#include "schema/DialectDescription.h"

namespace ensdf {

struct UpdateOptions {
    std::string historyAuthor;   // author of the history entry; may be empty
    std::string historyComment;  // comment of the history entry; may be empty
    std::string historyDate;     // YYYY-MM-DD by convention; empty means today
    bool ensdfRounding = false;  // "ensdf" rounding of recalculated end points; false is "nndc"
    // Throw UpdateRefused, before anything is changed, when most records of the document's
    // rendering are missing from the cards (the command line asks for it).
    bool refuseUnrelatedFile = false;
};

struct UpdateReport {
    Dialect dialect = kCreatedDialect;       // dialect of the base document
    std::vector<std::string> modifications;  // one line per change, in the order made
    std::vector<std::string> warnings;       // in the order raised
    std::size_t recordsAddedOrRemoved = 0;   // records present on one side of the alignment only
};

// An edited file that cannot be an edit of the document's rendering (most of its records gone:
// a file read wrongly, or of another data set); nothing was changed.
struct UpdateRefused : Error {
    explicit UpdateRefused(const std::string& message) : Error(ErrorKind::Refused, message) {}
};

// Changes doc in place so that it carries the edits of the cards relative to the
// rendering of doc. Errors of the rendering (a document without "header") pass
// through as exceptions, as does UpdateRefused (when asked for); every other problem becomes a
// warning.
UpdateReport updateJsonFromEnsdf(Json& doc, const std::vector<std::string>& cards,
                                 const UpdateOptions& options);

}  // namespace ensdf
