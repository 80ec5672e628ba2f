#pragma once
// The chemical elements, Z = 0 to 118.

#include <cstdint>
#include <string_view>

namespace ensdf {

struct Element {
    std::int32_t z;
    std::string_view symbol;  // as written in the document header: Co, U, Og
    std::string_view name;    // English name
};

const Element* elementBySymbol(std::string_view symbol);
const Element* elementByZ(std::int32_t z);

}  // namespace ensdf
