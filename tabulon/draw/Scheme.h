#pragma once
// What a level scheme shows, read from a document of either dialect: the parent, the levels,
// the gammas between them and the decay's feeding of each level, as texts ready to be drawn.

#include <string>
#include <vector>

#include "draw/TextRuns.h"
#include "json/Json.h"
#include "schema/Dialect.h"

namespace ensdf::draw {

struct SchemeLevel {
    RichText energy;
    RichText spin;
    RichText halfLife;
    double energyValue = 0;  // 0 when the energy is not a number
    bool numeric = false;
    bool dashed = false;  // uncertain or inferred existence
};

struct SchemeGamma {
    std::size_t index = 0;  // in gammasTable.gammas
    long initial = -1;      // level index, -1 when not placed
    long final = -1;        // level index, -1 for none
    RichText label;         // energy and intensity
    double energyValue = 0;
    bool dashed = false;
};

struct SchemeFeeding {
    long level = -1;
    std::vector<RichText> cells;  // one per feeding column; empty runs where the value is absent
};

struct Scheme {
    Dialect dialect = Dialect::V1;
    RichText daughter;                 // the daughter nuclide
    std::vector<RichText> parentText;  // lines over the parent level
    std::vector<SchemeLevel> levels;   // document order
    std::vector<SchemeGamma> gammas;   // document order
    std::vector<RichText> feedingHeads;
    std::vector<SchemeFeeding> feedings;
    RichText legend;                   // what the gamma intensities are
    std::vector<RichText> notes;       // lists drawn under the scheme
    std::vector<std::string> warnings;  // the same, for the report
};

// Reads the scheme of a document; never throws on odd content (what cannot be placed is noted).
Scheme readScheme(const Json& document);

}  // namespace ensdf::draw
