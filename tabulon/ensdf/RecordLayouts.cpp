#include <array>

#include "ensdf/CardReader.h"

namespace ensdf {

namespace {

constexpr std::array<FieldColumns, 4> kIdLayout{{
    {"DSID", 10, 39, 0, 0},
    {"DSREF", 40, 65, 0, 0},
    {"PUB", 66, 74, 0, 0},
    {"DATE", 75, 80, 0, 0},
}};

constexpr std::array<FieldColumns, 7> kGammaLayout{{
    {"E", 10, 19, 20, 21},
    {"RI", 22, 29, 30, 31},
    {"M", 32, 41, 0, 0},
    {"MR", 42, 49, 50, 55},
    {"CC", 56, 62, 63, 64},
    {"TI", 65, 74, 75, 76},
    {"COIN", 78, 78, 0, 0},
}};

constexpr std::array<FieldColumns, 3> kAlphaLayout{{
    {"E", 10, 19, 20, 21},
    {"IA", 22, 29, 30, 31},
    {"HF", 32, 39, 40, 41},
}};

constexpr std::array<FieldColumns, 6> kEcLayout{{
    {"E", 10, 19, 20, 21},
    {"IB", 22, 29, 30, 31},
    {"IE", 32, 39, 40, 41},
    {"LOGFT", 42, 49, 50, 55},
    {"TI", 65, 74, 75, 76},
    {"UN", 78, 79, 0, 0},
}};

constexpr std::array<FieldColumns, 4> kBetaLayout{{
    {"E", 10, 19, 20, 21},
    {"IB", 22, 29, 30, 31},
    {"LOGFT", 42, 49, 50, 55},
    {"UN", 78, 79, 0, 0},
}};

constexpr std::array<FieldColumns, 6> kLevelLayout{{
    {"E", 10, 19, 20, 21},
    {"J", 22, 39, 0, 0},
    {"T", 40, 49, 50, 55},
    {"L", 56, 64, 0, 0},
    {"S", 65, 74, 75, 76},
    {"MS", 78, 79, 0, 0},
}};

// Column 77 holds a mark of the caption (a "C"), kept as the card gives it; columns 32-41 belong
// to no field, and what a card writes there is kept as text.
constexpr std::array<FieldColumns, 7> kProdNormLayout{{
    {"NRBR", 10, 19, 20, 21},
    {"NTBR", 22, 29, 30, 31},
    {"COL32", 32, 41, 0, 0},
    {"NBBR", 42, 49, 50, 55},
    {"NPBR", 56, 62, 63, 64},
    {"COL77", 77, 77, 0, 0},
    {"OPT", 78, 78, 0, 0},
}};

// Columns 65-80 belong to no field: what a card writes there is kept as text.
constexpr std::array<FieldColumns, 6> kNormLayout{{
    {"NR", 10, 19, 20, 21},
    {"NT", 22, 29, 30, 31},
    {"BR", 32, 39, 40, 41},
    {"NB", 42, 49, 50, 55},
    {"NP", 56, 62, 63, 64},
    {"COL65", 65, 80, 0, 0},
}};

constexpr std::array<FieldColumns, 5> kParentLayout{{
    {"E", 10, 19, 20, 21},
    {"J", 22, 39, 0, 0},
    {"T", 40, 49, 50, 55},
    {"QP", 65, 74, 75, 76},
    {"ION", 77, 80, 0, 0},
}};

}  // namespace

std::span<const FieldColumns> recordLayout(std::string_view type) {
    if (type == "ID") return kIdLayout;
    if (type == "G") return kGammaLayout;
    if (type == "A") return kAlphaLayout;
    if (type == "E") return kEcLayout;
    if (type == "B") return kBetaLayout;
    if (type == "L") return kLevelLayout;
    if (type == "PN") return kProdNormLayout;
    if (type == "N") return kNormLayout;
    if (type == "P") return kParentLayout;
    return {};
}

}  // namespace ensdf
