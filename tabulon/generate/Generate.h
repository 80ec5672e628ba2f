#pragma once
// Rendering a JSON document of either dialect as the cards of one ENSDF data
// set, remembering for every card the JSON value it stands for.

#include <cstdint>
#include <string>
#include <vector>

#include "json/Json.h"
#include "schema/Dialect.h"

namespace ensdf {

struct JsonToEnsdfOptions {
    // Write an FL= item on a gamma whose final level is not evident from the energies.
    bool writeFinalLevels = false;
    // Text for columns 75-80 (DATE) of the identification card; may be empty.
    std::string identificationDate;
    // List the members the rendering did not read (a walk of the whole document); callers that
    // drop the list skip the walk.
    bool listUnusedPaths = true;
};

struct CardOrigin {
    // What the card starts.
    enum : std::int32_t {
        None = 0,          // continuation, flag, later comment cards, later table lines
        Record = 1,        // first card of a record
        Comment = 2,       // first card of a comment written from a string element
        TableComment = 3,  // first card of a comment written from a table comment object
        Table = 4,         // first card of an element of the top-level "tables"
    };

    std::int32_t kind = None;
    const Json* source = nullptr;         // the JSON value the card stands for
    const Json* mergedComment = nullptr;  // kind 3 only: the general comment merged into it
};

// Card texts and their origins, kept at equal length.
struct CardList {
    std::vector<std::string> cards;
    std::vector<CardOrigin> origins;

    // The first card gets the origin; every further card gets kind 0.
    void append(const std::vector<std::string>& texts, const CardOrigin& origin);
    void append(const std::string& text, const CardOrigin& origin);
    void append(const CardList& other);
    std::size_t size() const { return cards.size(); }
    bool empty() const { return cards.empty(); }
};

struct JsonToEnsdfResult {
    Dialect dialect{};
    std::vector<std::string> cards;  // without trailing blanks
    std::vector<CardOrigin> origins; // one per card
    std::vector<std::string> warnings;
    std::vector<std::string> unusedPaths;
    // One flag per row of betasTable.betas: true when the row holds a calculated end point
    // (calculatedEndpoints of the document, as the rendering read it).
    std::vector<bool> calculatedEndpoints;
};

// Throws std::runtime_error when the document has no top-level "header".
// Reads the document only, but sets its used marks.
JsonToEnsdfResult jsonToEnsdf(const Json& document, const JsonToEnsdfOptions& options);

}  // namespace ensdf
