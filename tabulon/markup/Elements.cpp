/*
 * Looks up chemical elements in one constant table that holds Z = 0 (the neutron, symbol "NN")
 * through 118. elementByZ indexes the table directly. elementBySymbol first drops every blank and
 * uppercases the input, then scans the table and compares symbols without regard to case. Both
 * return a pointer into the static table, which stays valid for the whole program, or nullptr when
 * nothing matches.
 */
#include "markup/Elements.h"

#include <array>
#include <string>

namespace ensdf {

namespace {

// Entry i has z == i. elementByZ depends on this, because it uses the number as an index without
// checking the entry's z field.
constexpr std::array<Element, 119> kElements{{
    {0, "NN", "Neutron"},         {1, "H", "Hydrogen"},         {2, "He", "Helium"},
    {3, "Li", "Lithium"},         {4, "Be", "Beryllium"},       {5, "B", "Boron"},
    {6, "C", "Carbon"},           {7, "N", "Nitrogen"},         {8, "O", "Oxygen"},
    {9, "F", "Fluorine"},         {10, "Ne", "Neon"},           {11, "Na", "Sodium"},
    {12, "Mg", "Magnesium"},      {13, "Al", "Aluminum"},       {14, "Si", "Silicon"},
    {15, "P", "Phosphorus"},      {16, "S", "Sulfur"},          {17, "Cl", "Chlorine"},
    {18, "Ar", "Argon"},          {19, "K", "Potassium"},       {20, "Ca", "Calcium"},
    {21, "Sc", "Scandium"},       {22, "Ti", "Titanium"},       {23, "V", "Vanadium"},
    {24, "Cr", "Chromium"},       {25, "Mn", "Manganese"},      {26, "Fe", "Iron"},
    {27, "Co", "Cobalt"},         {28, "Ni", "Nickel"},         {29, "Cu", "Copper"},
    {30, "Zn", "Zinc"},           {31, "Ga", "Gallium"},        {32, "Ge", "Germanium"},
    {33, "As", "Arsenic"},        {34, "Se", "Selenium"},       {35, "Br", "Bromine"},
    {36, "Kr", "Krypton"},        {37, "Rb", "Rubidium"},       {38, "Sr", "Strontium"},
    {39, "Y", "Yttrium"},         {40, "Zr", "Zirconium"},      {41, "Nb", "Niobium"},
    {42, "Mo", "Molybdenum"},     {43, "Tc", "Technetium"},     {44, "Ru", "Ruthenium"},
    {45, "Rh", "Rhodium"},        {46, "Pd", "Palladium"},      {47, "Ag", "Silver"},
    {48, "Cd", "Cadmium"},        {49, "In", "Indium"},         {50, "Sn", "Tin"},
    {51, "Sb", "Antimony"},       {52, "Te", "Tellurium"},      {53, "I", "Iodine"},
    {54, "Xe", "Xenon"},          {55, "Cs", "Cesium"},         {56, "Ba", "Barium"},
    {57, "La", "Lanthanum"},      {58, "Ce", "Cerium"},         {59, "Pr", "Praseodymium"},
    {60, "Nd", "Neodymium"},      {61, "Pm", "Promethium"},     {62, "Sm", "Samarium"},
    {63, "Eu", "Europium"},       {64, "Gd", "Gadolinium"},     {65, "Tb", "Terbium"},
    {66, "Dy", "Dysprosium"},     {67, "Ho", "Holmium"},        {68, "Er", "Erbium"},
    {69, "Tm", "Thulium"},        {70, "Yb", "Ytterbium"},      {71, "Lu", "Lutetium"},
    {72, "Hf", "Hafnium"},        {73, "Ta", "Tantalum"},       {74, "W", "Tungsten"},
    {75, "Re", "Rhenium"},        {76, "Os", "Osmium"},         {77, "Ir", "Iridium"},
    {78, "Pt", "Platinum"},       {79, "Au", "Gold"},           {80, "Hg", "Mercury"},
    {81, "Tl", "Thallium"},       {82, "Pb", "Lead"},           {83, "Bi", "Bismuth"},
    {84, "Po", "Polonium"},       {85, "At", "Astatine"},       {86, "Rn", "Radon"},
    {87, "Fr", "Francium"},       {88, "Ra", "Radium"},         {89, "Ac", "Actinium"},
    {90, "Th", "Thorium"},        {91, "Pa", "Protactinium"},   {92, "U", "Uranium"},
    {93, "Np", "Neptunium"},      {94, "Pu", "Plutonium"},      {95, "Am", "Americium"},
    {96, "Cm", "Curium"},         {97, "Bk", "Berkelium"},      {98, "Cf", "Californium"},
    {99, "Es", "Einsteinium"},    {100, "Fm", "Fermium"},       {101, "Md", "Mendelevium"},
    {102, "No", "Nobelium"},      {103, "Lr", "Lawrencium"},    {104, "Rf", "Rutherfordium"},
    {105, "Db", "Dubnium"},       {106, "Sg", "Seaborgium"},    {107, "Bh", "Bohrium"},
    {108, "Hs", "Hassium"},       {109, "Mt", "Meitnerium"},    {110, "Ds", "Darmstadtium"},
    {111, "Rg", "Roentgenium"},   {112, "Cn", "Copernicium"},   {113, "Nh", "Nihonium"},
    {114, "Fl", "Flerovium"},     {115, "Mc", "Moscovium"},     {116, "Lv", "Livermorium"},
    {117, "Ts", "Tennessine"},    {118, "Og", "Oganesson"},
}};

// Uppercases ASCII letters only and leaves every other byte unchanged. It does not depend on the
// locale, unlike std::toupper.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Blanks anywhere in the input are removed, not just trimmed. For example " co" and "C o" both
// become "CO", which matches "Co" (Z 27), and "nn" finds the neutron at Z 0.
const Element* elementBySymbol(std::string_view symbol) {
    std::string key;
    for (char c : symbol) {
        if (c != ' ') key += upper(c);
    }
    // An empty or all-blank input returns nullptr, and so does a key longer than two characters.
    // The longest symbol in the table has two characters, so a longer key could never match.
    if (key.empty() || key.size() > 2) return nullptr;
    for (const Element& e : kElements) {
        // This length test is needed because the inner loop only compares key.size() characters.
        // Without it, "N" would match "NN", the neutron, which sits before nitrogen in the table.
        if (e.symbol.size() != key.size()) continue;
        bool equal = true;
        for (std::size_t i = 0; i < key.size(); ++i) {
            if (upper(e.symbol[i]) != key[i]) equal = false;
        }
        if (equal) return &e;
    }
    return nullptr;
}

// For example, z = 26 gives Iron. A negative z, or any z of 119 or more, returns nullptr.
const Element* elementByZ(std::int32_t z) {
    if (z < 0 || z >= static_cast<std::int32_t>(kElements.size())) return nullptr;
    return &kElements[static_cast<std::size_t>(z)];
}

}  // namespace ensdf
