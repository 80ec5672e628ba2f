#pragma once
// The level scheme of a decay document as an SVG picture.

#include <string>
#include <vector>

#include "draw/Layout.h"
#include "json/Json.h"
#include "schema/Dialect.h"

namespace ensdf::draw {

struct Drawing {
    std::string svg;
    Dialect dialect = Dialect::V1;
    std::size_t levels = 0, gammas = 0, stubs = 0, feedings = 0;
    std::vector<std::string> warnings;  // what could not be drawn in place (also listed in the picture)
};

// The SVG text of a laid-out scheme.
std::string writeSvg(const Layout& layout);

// Reads, lays out and writes the scheme of a document of either dialect.
Drawing drawLevelScheme(const Json& document);

}  // namespace ensdf::draw
