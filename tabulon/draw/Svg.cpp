// A laid-out scheme as SVG text: one element per item, its class naming what it is, so that a
// script in a browser can find the labels and arrows and measure them.

#include <cstdio>

#include "draw/Draw.h"
#include "draw/Scheme.h"

namespace ensdf::draw {

namespace {

void num(std::string& out, double x) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.1f", x);
    std::string_view s(buffer, static_cast<std::size_t>(n));
    if (s.ends_with(".0")) s.remove_suffix(2);
    if (s == "-0") s = "0";
    out += s;
}

// Writes ` name="value"` with its leading space, so calls can follow the element name or each
// other directly.
void attr(std::string& out, std::string_view name, double x) {
    out += ' ';
    out += name;
    out += "=\"";
    num(out, x);
    out += '"';
}

// Upright labels rotate by -90 degrees about their own anchor (x, y), so the anchor stays where
// the layout put it. The halo paints a white stroke under the glyphs (paint-order), so the label
// stays readable where it crosses lines.
void writeText(std::string& out, const Item& it, double fontSize) {
    out += "<text class=\"" + it.cls + "\"";
    attr(out, "x", it.x);
    attr(out, "y", it.y);
    if (it.anchorEnd) out += " text-anchor=\"end\"";
    if (it.upright) {
        out += " transform=\"rotate(-90 ";
        num(out, it.x);
        out += ' ';
        num(out, it.y);
        out += ")\"";
    }
    if (it.halo) out += " stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\"";
    out += '>';
    appendRuns(out, it.text, fontSize);
    out += "</text>\n";
}

void writeLine(std::string& out, const Item& it) {
    out += "<line class=\"" + it.cls + "\"";
    attr(out, "x1", it.x);
    attr(out, "y1", it.y);
    attr(out, "x2", it.x2);
    attr(out, "y2", it.y2);
    if (it.dashed) out += " stroke-dasharray=\"5 3\"";
    out += "/>\n";
}

// An arrow is one path, shaft and filled head, so that one box covers it.
void writeArrow(std::string& out, const Item& it) {
    // The head is 6 units long and 3 units to each side of the shaft. The direction sign points
    // from the start to the tip. For example, x equal to x2, y 100 and y2 40 give dir -1 and base
    // 46: the shaft runs from 100 to 46, then the triangle goes from (x-3, 46) to (x, 40) to (x+3,
    // 46).
    constexpr double head = 6, half = 3;
    const bool vertical = it.x == it.x2;
    const double dir = vertical ? (it.y2 >= it.y ? 1 : -1) : (it.x2 >= it.x ? 1 : -1);
    out += "<path class=\"" + it.cls + "\" d=\"M";
    num(out, it.x);
    out += ' ';
    num(out, it.y);
    if (vertical) {
        const double base = it.y2 - dir * head;
        out += "V";
        num(out, base);
        out += "M";
        num(out, it.x - half);
        out += ' ';
        num(out, base);
        out += "L";
        num(out, it.x2);
        out += ' ';
        num(out, it.y2);
        out += "L";
        num(out, it.x + half);
        out += ' ';
        num(out, base);
    } else {
        const double base = it.x2 - dir * head;
        out += "H";
        num(out, base);
        out += "M";
        num(out, base);
        out += ' ';
        num(out, it.y - half);
        out += "L";
        num(out, it.x2);
        out += ' ';
        num(out, it.y2);
        out += "L";
        num(out, base);
        out += ' ';
        num(out, it.y + half);
    }
    // Z closes only the head's subpath, so the group's fill makes a solid triangle. The shaft has
    // no area and shows only as stroke.
    out += "Z\"";
    if (it.dashed) out += " stroke-dasharray=\"4 2\"";
    out += "/>\n";
}

}  // namespace

std::string writeSvg(const Layout& layout) {
    std::string out;
    // Rough preallocation: a fixed header plus about 120 bytes per item.
    out.reserve(256 + layout.items.size() * 120);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    attr(out, "width", layout.width);
    attr(out, "height", layout.height);
    out += " viewBox=\"0 0 ";
    num(out, layout.width);
    out += ' ';
    num(out, layout.height);
    out += "\" font-family=\"DejaVu Sans Mono, Liberation Mono, monospace\"";
    attr(out, "font-size", layout.fontSize);
    out += ">\n<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    // Three passes write lines, then arrows, then texts, so every label lies on top of what it
    // might cross. Each group sets the stroke and fill its elements inherit. Within a kind, items
    // keep the layout's order.
    out += "<g stroke=\"black\" fill=\"none\">\n";
    for (const Item& it : layout.items)
        if (it.kind == ItemKind::Line) writeLine(out, it);
    out += "</g>\n<g stroke=\"#1f4e9a\" fill=\"#1f4e9a\">\n";
    for (const Item& it : layout.items)
        if (it.kind == ItemKind::Arrow) writeArrow(out, it);
    out += "</g>\n<g fill=\"black\">\n";
    for (const Item& it : layout.items)
        if (it.kind == ItemKind::Text) writeText(out, it, layout.fontSize);
    out += "</g>\n</svg>\n";
    return out;
}

// Reads the document into a scheme, lays it out and writes it. The counts in the result come from
// the layout and the warnings from the scheme.
Drawing drawLevelScheme(const Json& document) {
    const Scheme scheme = readScheme(document);
    const Layout layout = layOut(scheme);
    Drawing d;
    d.svg = writeSvg(layout);
    d.dialect = scheme.dialect;
    d.levels = layout.levelCount;
    d.gammas = layout.gammaCount;
    d.stubs = layout.stubCount;
    d.feedings = layout.feedingCount;
    d.warnings = scheme.warnings;
    return d;
}

}  // namespace ensdf::draw
