/*
 * Checks the element table through its two lookups: by symbol text, which the cases show ignores
 * letter case and blanks, and by atomic number Z, which covers 0 through 118 with Z 0 the neutron
 * "NN". The last test walks every Z and confirms that both lookups lead to the same table entry.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "markup/Elements.h"

namespace ensdf {
namespace {

TEST(Elements, BySymbol) {
    // " Ag", "a g" and "Ag " all find Silver, so blanks are dropped wherever they stand, not only
    // at the ends.
    for (const char* s : {"AG", "ag", " Ag", "a g", "Ag "}) {
        const Element* e = elementBySymbol(s);
        ASSERT_NE(e, nullptr) << s;
        EXPECT_EQ(e->z, 47);
        EXPECT_EQ(e->symbol, "Ag");
        EXPECT_EQ(e->name, "Silver");
    }
    ASSERT_NE(elementBySymbol("NN"), nullptr);
    // Z 0 has the two-letter symbol "NN", so "N" alone must still reach nitrogen, Z 7.
    EXPECT_EQ(elementBySymbol("nn")->z, 0);
    EXPECT_EQ(elementBySymbol("NN")->name, "Neutron");
    EXPECT_EQ(elementBySymbol("N")->z, 7);
    EXPECT_EQ(elementBySymbol("u")->name, "Uranium");
    EXPECT_EQ(elementBySymbol("og")->z, 118);
    // A text that is empty, all blanks, unknown, longer than two letters once blanks are gone, or
    // not ASCII gives null rather than a nearest match.
    for (const char* s : {"", "   ", "XX", "Agx", "A", "\xc3\xa9"}) EXPECT_EQ(elementBySymbol(s), nullptr) << s;
}

TEST(Elements, ByZ) {
    EXPECT_EQ(elementByZ(118)->name, "Oganesson");
    EXPECT_EQ(elementByZ(119), nullptr);
    EXPECT_EQ(elementByZ(-1), nullptr);
    EXPECT_EQ(elementByZ(0)->symbol, "NN");
    struct Case {
        int z;
        const char* symbol;
        const char* name;
    };
    for (const Case& c : {Case{1, "H", "Hydrogen"}, Case{13, "Al", "Aluminum"}, Case{16, "S", "Sulfur"},
                          Case{27, "Co", "Cobalt"}, Case{55, "Cs", "Cesium"}, Case{74, "W", "Tungsten"},
                          Case{92, "U", "Uranium"}, Case{110, "Ds", "Darmstadtium"}, Case{113, "Nh", "Nihonium"},
                          Case{117, "Ts", "Tennessine"}}) {
        const Element* e = elementByZ(c.z);
        ASSERT_NE(e, nullptr) << c.z;
        EXPECT_EQ(e->symbol, c.symbol);
        EXPECT_EQ(e->name, c.name);
    }
}

TEST(Elements, TableIsConsistent) {
    std::set<std::string> symbols;
    for (int z = 0; z <= 118; ++z) {
        const Element* e = elementByZ(z);
        ASSERT_NE(e, nullptr) << z;
        EXPECT_EQ(e->z, z);
        ASSERT_FALSE(e->symbol.empty());
        EXPECT_TRUE(e->symbol[0] >= 'A' && e->symbol[0] <= 'Z') << e->symbol;
        // Z 0 is left out of the case check because "NN" has an upper-case second letter.
        if (z > 0 && e->symbol.size() == 2) {
            EXPECT_TRUE(e->symbol[1] >= 'a' && e->symbol[1] <= 'z') << e->symbol;
        }
        EXPECT_TRUE(symbols.insert(std::string(e->symbol)).second) << e->symbol;
        // The pointers are compared, so the symbol lookup must return the table entry itself and
        // not a copy.
        EXPECT_EQ(elementBySymbol(e->symbol), e) << e->symbol;
    }
}

}  // namespace
}  // namespace ensdf
