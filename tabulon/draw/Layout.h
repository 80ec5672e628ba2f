#pragma once
// Where everything of a level scheme goes. Levels stand in order of energy with a minimum gap
// (the vertical axis is monotonic, to scale only where the levels leave room); each gamma has a
// column of its own, left to right from the highest initial level down, with its label standing
// upright above its start; the feeding comes from a trunk under the parent on the right, its
// values in columns beside the trunk. A large scheme grows wider: nothing is ever shrunk or
// pushed onto another page.

#include <string>
#include <vector>

#include "draw/Scheme.h"
#include "draw/TextRuns.h"

namespace ensdf::draw {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

enum class ItemKind {
    Text,   // a label: never overlaps another label or an arrow
    Arrow,  // a gamma or a feeding: never overlaps a label or another arrow
    Line,   // a level, the parent level, the trunk: crossed by arrows by nature
};

struct Item {
    ItemKind kind = ItemKind::Text;
    std::string cls;  // class of the SVG element
    // Text: the runs at (x, y), anchored at the start or the end, or rotated a quarter turn
    // counterclockwise about (x, y) so that it reads upwards.
    RichText text;
    double x = 0, y = 0;
    bool anchorEnd = false;
    bool upright = false;
    bool halo = false;  // drawn over level lines: a white outline keeps it legible
    // Arrow and Line: from (x, y) to (x2, y2); an arrow's head is at (x2, y2).
    double x2 = 0, y2 = 0;
    bool dashed = false;
    Box box;  // what the item covers
};

struct Layout {
    double width = 0, height = 0;  // the viewBox is 0 0 width height
    double fontSize = 10;
    std::vector<Item> items;
    std::size_t levelCount = 0, gammaCount = 0, stubCount = 0, feedingCount = 0;
};

// Lays the scheme out; every item's box lies inside the viewBox.
Layout layOut(const Scheme& scheme);

}  // namespace ensdf::draw
