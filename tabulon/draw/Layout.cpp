// The layout of a level scheme. Every label gets a place that no other label or arrow can take
// by construction (columns of their own, rows at least a line apart), and the boxes it records
// are the conservative estimates of TextRuns, so the tests can check the promise on them.

#include "draw/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ensdf::draw {

namespace {

constexpr double kFont = 10;
constexpr double kGap = 18;      // least distance between two levels: a label row and air
constexpr double kMargin = 8;    // around the picture
constexpr double kHead = 6;      // arrow head length
constexpr double kHalf = 3;      // arrow head half width
constexpr double kLineStep = 14; // baseline distance of stacked text lines

Item textItem(RichText text, double x, double y, std::string cls, bool anchorEnd = false) {
    Item it;
    const TextExtent e = measure(text, kFont);
    it.kind = ItemKind::Text;
    it.cls = std::move(cls);
    it.text = std::move(text);
    it.x = x;
    it.y = y;
    it.anchorEnd = anchorEnd;
    const double x0 = anchorEnd ? x - e.width : x;
    it.box = {x0, y - e.ascent, x0 + e.width, y + e.descent};
    return it;
}

// Text reading upwards from (x, y): its line height lies across, its length upwards.
Item uprightItem(RichText text, double centreX, double bottom, std::string cls) {
    const TextExtent e = measure(text, kFont);
    Item it = textItem(std::move(text), centreX + (e.ascent - e.descent) / 2, bottom, std::move(cls));
    it.upright = true;
    it.halo = true;
    it.box = {centreX - (e.ascent + e.descent) / 2, bottom - e.width, centreX + (e.ascent + e.descent) / 2, bottom};
    return it;
}

Item lineItem(double x1, double y1, double x2, double y2, std::string cls, bool dashed = false) {
    Item it;
    it.kind = ItemKind::Line;
    it.cls = std::move(cls);
    it.x = x1, it.y = y1, it.x2 = x2, it.y2 = y2;
    it.dashed = dashed;
    it.box = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return it;
}

Item arrowItem(double x1, double y1, double x2, double y2, std::string cls, bool dashed = false) {
    Item it = lineItem(x1, y1, x2, y2, std::move(cls), dashed);
    it.kind = ItemKind::Arrow;
    // The head spreads across the shaft.
    if (x1 == x2) it.box.x0 -= kHalf, it.box.x1 += kHalf;
    else it.box.y0 -= kHalf, it.box.y1 += kHalf;
    return it;
}

double widest(const std::vector<const RichText*>& texts) {
    double w = 0;
    for (const RichText* t : texts) w = std::max(w, measure(*t, kFont).width);
    return w;
}

// The y of each level (document order), levels ordered by energy; a level without a numeric
// energy stays after the level before it in the document. Up is negative.
std::vector<double> levelHeights(const Scheme& s) {
    const std::size_t n = s.levels.size();
    std::vector<double> key(n, 0);
    double last = 0, top = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (s.levels[i].numeric && std::isfinite(s.levels[i].energyValue)) last = s.levels[i].energyValue;
        key[i] = last;
        top = std::max(top, last);
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    const double lowest = n == 0 ? 0 : key[order.front()];
    // To scale over a height that grows with the number of levels; the gap wins where they crowd.
    const double span = top - lowest;
    const double scale = span > 0 ? std::max(300.0, 1.2 * kGap * static_cast<double>(n)) / span : 0;
    std::vector<double> y(n, 0);
    double h = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double wanted = (key[order[k]] - lowest) * scale;
        h = k == 0 ? 0 : std::max(h + kGap, wanted);
        y[order[k]] = -h;
    }
    return y;
}

struct Placer {
    const Scheme& s;
    Layout out;
    std::vector<double> levelY;
    double xLineStart = 0, xLineEnd = 0, xTrunk = 0, top = 0, bottom = 0;

    void place() {
        levelY = levelHeights(s);
        top = levelY.empty() ? 0 : *std::min_element(levelY.begin(), levelY.end());
        bottom = 0;
        std::vector<const RichText*> energies;
        for (const SchemeLevel& l : s.levels) energies.push_back(&l.energy);
        xLineStart = kMargin + widest(energies) + 6;
        const double xColumnsEnd = placeGammas();
        placeLevels(xColumnsEnd);
        placeParentAndFeeding();
        placeNotes();
        fit();
    }

    // The gamma columns; returns where they end.
    double placeGammas() {
        std::vector<const SchemeGamma*> drawn;
        double pitch = 0;
        for (const SchemeGamma& g : s.gammas) {
            if (g.initial < 0) continue;
            drawn.push_back(&g);
            const TextExtent e = measure(g.label, kFont);
            pitch = std::max(pitch, e.ascent + e.descent + 2);
        }
        pitch = std::max(pitch, 2 * kHalf + 4);
        // From the highest initial level down; of one level, the highest energy first.
        std::stable_sort(drawn.begin(), drawn.end(), [this](const SchemeGamma* a, const SchemeGamma* b) {
            const double ya = levelY[a->initial], yb = levelY[b->initial];
            if (ya != yb) return ya < yb;
            return a->energyValue > b->energyValue;
        });
        double x = xLineStart + 10 + pitch / 2;
        for (const SchemeGamma* g : drawn) {
            const double y1 = levelY[g->initial];
            const bool stub = g->final < 0;
            const double y2 = stub ? y1 + 12 : levelY[g->final];
            out.items.push_back(arrowItem(x, y1, x, y2, stub ? "arrow gamma stub" : "arrow gamma", g->dashed || stub));
            out.items.push_back(uprightItem(g->label, x, std::min(y1, y2) - 3, "label gamma"));
            ++out.gammaCount;
            out.stubCount += stub ? 1 : 0;
            x += pitch;
        }
        return std::max(x - pitch / 2 + 10, xLineStart + 60);
    }

    // Level lines with the energy on the left, spin and half-life in columns on the right.
    void placeLevels(double xColumnsEnd) {
        std::vector<const RichText*> spins, lives;
        for (const SchemeLevel& l : s.levels) spins.push_back(&l.spin), lives.push_back(&l.halfLife);
        const double wSpin = widest(spins), wLife = widest(lives);
        const double xSpin = xColumnsEnd + 6;
        const double xLife = xSpin + (wSpin > 0 ? wSpin + 10 : 0);
        xLineEnd = xLife + wLife + 6;
        for (std::size_t i = 0; i < s.levels.size(); ++i) {
            const SchemeLevel& l = s.levels[i];
            const double y = levelY[i];
            out.items.push_back(lineItem(xLineStart, y, xLineEnd, y, "level", l.dashed));
            const double baseline = y - 3.5;
            if (!l.energy.empty()) out.items.push_back(textItem(l.energy, xLineStart - 4, baseline, "label energy", true));
            if (!l.spin.empty()) out.items.push_back(textItem(l.spin, xSpin, baseline, "label spin"));
            if (!l.halfLife.empty()) out.items.push_back(textItem(l.halfLife, xLife, baseline, "label halflife"));
        }
        out.levelCount = s.levels.size();
    }

    // The parent above the right end, a trunk down to the lowest fed level, an arrow from it to
    // each fed level and the feeding values in columns beside the trunk.
    void placeParentAndFeeding() {
        xTrunk = xLineEnd + 40;
        const double yParent = top - 2.5 * kGap;
        double x = xTrunk + 8;
        std::vector<double> columnX;
        for (std::size_t c = 0; c < s.feedingHeads.size(); ++c) {
            std::vector<const RichText*> cells{&s.feedingHeads[c]};
            for (const SchemeFeeding& f : s.feedings)
                if (c < f.cells.size()) cells.push_back(&f.cells[c]);
            columnX.push_back(x);
            out.items.push_back(textItem(s.feedingHeads[c], x, yParent + 14, "label feeding-head"));
            x += widest(cells) + 10;
        }
        double lowest = std::numeric_limits<double>::lowest();
        for (const SchemeFeeding& f : s.feedings) {
            const double y = levelY[f.level];
            lowest = std::max(lowest, y);
            out.items.push_back(arrowItem(xTrunk, y, xLineEnd, y, "arrow feeding"));
            for (std::size_t c = 0; c < f.cells.size() && c < columnX.size(); ++c)
                if (!f.cells[c].empty()) out.items.push_back(textItem(f.cells[c], columnX[c], y + 3.5, "label feeding"));
            ++out.feedingCount;
        }
        if (!s.feedings.empty()) out.items.push_back(lineItem(xTrunk, yParent, xTrunk, lowest, "trunk"));
        if (s.parentText.empty()) return;
        std::vector<const RichText*> lines;
        for (const RichText& t : s.parentText) lines.push_back(&t);
        const double xParent = xTrunk - 30;
        out.items.push_back(lineItem(xParent, yParent, std::max(x, xParent + widest(lines)), yParent, "parent"));
        double baseline = yParent - 5;
        for (auto t = s.parentText.rbegin(); t != s.parentText.rend(); ++t, baseline -= kLineStep)
            out.items.push_back(textItem(*t, xParent, baseline, "label parent"));
    }

    // The daughter's name, the legend and the lists, under everything else, wrapped to the width.
    void placeNotes() {
        double below = 0, right = 0;
        for (const Item& it : out.items) below = std::max(below, it.box.y1), right = std::max(right, it.box.x1);
        double baseline = below + 22;
        out.items.push_back(textItem(s.daughter, xLineStart, baseline, "label daughter"));
        const double width = std::max(right, 600.0) - kMargin;
        std::vector<RichText> lines;
        if (!s.gammas.empty()) lines.push_back(s.legend);
        for (const RichText& note : s.notes) wrap(note, width, lines);
        for (RichText& line : lines) {
            baseline += kLineStep;
            out.items.push_back(textItem(std::move(line), kMargin, baseline, "label note"));
        }
    }

    // Breaks a note of plain runs after the blanks so that each line fits the width.
    static void wrap(const RichText& note, double width, std::vector<RichText>& lines) {
        const std::string text = plainText(note);
        std::string line;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t next = text.find(' ', at);
            next = next == std::string::npos ? text.size() : next + 1;
            const std::string word = text.substr(at, next - at);
            const RichText tried{TextRun{line + word}};
            if (!line.empty() && measure(tried, kFont).width > width) {
                lines.push_back(RichText{TextRun{line}});
                line.clear();
            }
            line += word;
            at = next;
        }
        if (!line.empty()) lines.push_back(RichText{TextRun{line}});
    }

    // Moves everything so that the picture starts at the margin and sizes the viewBox to it.
    void fit() {
        Box all{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
        for (const Item& it : out.items) {
            all.x0 = std::min(all.x0, it.box.x0), all.y0 = std::min(all.y0, it.box.y0);
            all.x1 = std::max(all.x1, it.box.x1), all.y1 = std::max(all.y1, it.box.y1);
        }
        if (out.items.empty()) all = {0, 0, 0, 0};
        const double dx = kMargin - all.x0, dy = kMargin - all.y0;
        for (Item& it : out.items) {
            it.x += dx, it.x2 += dx, it.y += dy, it.y2 += dy;
            it.box.x0 += dx, it.box.x1 += dx, it.box.y0 += dy, it.box.y1 += dy;
        }
        out.width = std::ceil(all.x1 - all.x0 + 2 * kMargin);
        out.height = std::ceil(all.y1 - all.y0 + 2 * kMargin);
    }
};

}  // namespace

Layout layOut(const Scheme& scheme) {
    Placer p{scheme, Layout{}, {}};
    p.out.fontSize = kFont;
    p.place();
    return std::move(p.out);
}

}  // namespace ensdf::draw
