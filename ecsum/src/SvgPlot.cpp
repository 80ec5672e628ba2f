/*
 * Renders a block's totals as a standalone SVG document string. MakeAxes derives a linear energy
 * axis and a logarithmic intensity axis from the total continuum, the IB spectrum and the line
 * energies. SvgPlot then appends the grid, the IB and continuum bands and curves, dashed line
 * markers, axis labels and the legend, in that order, so later elements paint over earlier ones.
 * Text taken from data passes through XmlText before entering the markup.
 */
#include "SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Utf8.h"

namespace {

// Canvas and plot area, in pixels.
constexpr double kWidth = 900, kHeight = 560;
// Plot area corners in pixels; SVG y grows downward, so kTop is the upper edge.
constexpr double kLeft = 95, kRight = 870, kTop = 62, kBottom = 490;
// A spectrum falls by many decades towards its end points; the axis shows at
// most this many below its top.
constexpr int kMaxDecades = 7;

constexpr const char* kNuColour = "#1f5fb4";
constexpr const char* kIbColour = "#c8321e";
constexpr const char* kLineColour = "#2a8a3e";

// Two fixed decimals, enough for pixel coordinates.
std::string Num(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", x);
    return buf;
}

// Tick step of about range / 6 of the form 1, 2 or 5 times a power of ten.
double NiceStep(double range) {
    // Example: range 730 gives raw 121.7 and p = 100. 100 is too small and 200 is not, so the step
    // is 200.
    const double raw = range / 6;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= raw) return m * p;
    return 10 * p;
}

// Tick label of an energy: no more decimals than the step needs.
std::string EnergyLabel(double E, double step) {
    // Raises the decimals until the step times 10^decimals is an integer (up to 6): step 0.25
    // gives 2, step 200 gives 0.
    int decimals = 0;
    while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) -
                                     std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, E);
    return buf;
}

struct Axes {
    double xmax = 1;    // keV at the right edge
    double xstep = 1;   // keV between ticks
    int xticks = 1;     // intervals between ticks, xmax = xticks * xstep
    int top = 0;        // decade at the top of the intensity axis
    int bottom = -1;    // decade at the bottom
    double X(double E) const { return kLeft + (kRight - kLeft) * E / xmax; }
    // Values at or below the bottom decade sit on the axis.
    double Y(double v) const {
        // Non-positive or NaN values have no logarithm and sit at the bottom. 10^top maps to kTop,
        // 10^bottom to kBottom, and anything outside is clamped into the plot.
        if (!(v > 0)) return kBottom;
        const double y = kTop + (kBottom - kTop) * (top - std::log10(v)) / (top - bottom);
        return std::clamp(y, kTop, kBottom);
    }
};

// vmax is the top of the uncertainty band (S + U), while vmin is the smallest positive S. Only
// spectra whose flags are set are scanned.
Axes MakeAxes(const BlockTotals& B) {
    Axes a;
    double Emax = 0, vmax = 0, vmin = std::numeric_limits<double>::infinity();
    auto scan = [&](const GridSpectrum& g) {
        for (std::size_t i = 0; i < g.E.size(); ++i) {
            if (std::isfinite(g.E[i])) Emax = std::max(Emax, g.E[i]);
            const double s = i < g.S.size() ? g.S[i] : 0, u = i < g.U.size() ? g.U[i] : 0;
            if (std::isfinite(s + u)) vmax = std::max(vmax, s + u);
            if (s > 0 && std::isfinite(s)) vmin = std::min(vmin, s);
        }
    };
    if (B.f.any_cont) scan(B.nu);
    if (B.f.any_ib) scan(B.ib);
    for (const NuLine& l : B.lines)
        if (std::isfinite(l.E)) Emax = std::max(Emax, l.E);
    // Below a micro-electronvolt (or overflowing) there is no sensible scale.
    if (!(Emax > 1e-9) || !std::isfinite(Emax * 2)) Emax = 1;
    a.xstep = NiceStep(Emax);
    // The 1e-9 keeps an exact multiple from gaining an extra tick. Emax 730 with step 200 gives
    // 3.65, so 4 ticks and xmax 800.
    a.xticks = static_cast<int>(std::lround(std::ceil(Emax / a.xstep - 1e-9)));
    a.xmax = a.xticks * a.xstep;
    if (vmax > 0) {
        // Example: vmax 0.034 gives top -1, and vmin 1e-12 gives bottom -12, clamped to -8. At
        // least one decade is always shown.
        a.top = static_cast<int>(std::ceil(std::log10(vmax)));
        a.bottom = std::isfinite(vmin) ? static_cast<int>(std::floor(std::log10(vmin))) : a.top - 1;
        a.bottom = std::clamp(a.bottom, a.top - kMaxDecades, a.top - 1);
    } else {  // nothing to scale on: a nominal axis
        a.top = 0;
        a.bottom = -kMaxDecades;
    }
    return a;
}

// Path through (E, S) on the axes.
std::string CurvePath(const Axes& a, const GridSpectrum& g) {
    // The first point starts the path (M) and the rest extend it (L). Non-finite points are
    // skipped, so the line joins across them.
    std::string d;
    for (std::size_t i = 0; i < g.E.size() && i < g.S.size(); ++i) {
        if (!std::isfinite(g.E[i]) || !std::isfinite(g.S[i])) continue;
        d += (d.empty() ? "M" : " L") + Num(a.X(g.E[i])) + "," + Num(a.Y(g.S[i]));
    }
    return d;
}

// Closed path of the band between S - U and S + U.
std::string BandPath(const Axes& a, const GridSpectrum& g) {
    // The upper edge runs left to right, then the lower edge right to left, and Z closes the
    // outline. Where S - U is not positive, the lower edge lies on the axis bottom. With no finite
    // point, the result is empty.
    std::string up, down;
    const std::size_t n = std::min({g.E.size(), g.S.size(), g.U.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isfinite(g.E[i]) || !std::isfinite(g.S[i]) || !std::isfinite(g.U[i])) continue;
        up += (up.empty() ? "M" : " L") + Num(a.X(g.E[i])) + "," + Num(a.Y(g.S[i] + g.U[i]));
    }
    for (std::size_t k = n; k-- > 0;) {
        if (!std::isfinite(g.E[k]) || !std::isfinite(g.S[k]) || !std::isfinite(g.U[k])) continue;
        down += " L" + Num(a.X(g.E[k])) + "," + Num(a.Y(g.S[k] - g.U[k]));
    }
    return up.empty() ? std::string() : up + down + " Z";
}

// body is inserted as markup, unescaped: AxisLabels relies on this for its tspan exponents, so
// callers escape data text themselves.
void Text(std::string& svg, double x, double y, const std::string& anchor, const std::string& body,
          const std::string& extra = "") {
    svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" text-anchor=\"" + anchor + "\"" + extra +
           ">" + body + "</text>\n";
}

// One horizontal line per decade, and vertical lines only at interior ticks; AxisLabels draws the
// frame.
void Grid(std::string& svg, const Axes& a) {
    svg += "<g id=\"grid\" stroke=\"#dddddd\" stroke-width=\"1\">\n";
    for (int d = a.bottom; d <= a.top; ++d) {
        const double y = a.Y(std::pow(10.0, d));
        svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(kRight) + "\" y2=\"" +
               Num(y) + "\"/>\n";
    }
    for (int k = 1; k < a.xticks; ++k) {
        const double E = k * a.xstep;
        svg += "<line x1=\"" + Num(a.X(E)) + "\" y1=\"" + Num(kTop) + "\" x2=\"" + Num(a.X(E)) +
               "\" y2=\"" + Num(kBottom) + "\"/>\n";
    }
    svg += "</g>\n";
}

void AxisLabels(std::string& svg, const Axes& a) {
    svg += "<g id=\"axes\" font-size=\"13\" fill=\"#222222\">\n";
    svg += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTop) + "\" width=\"" + Num(kRight - kLeft) +
           "\" height=\"" + Num(kBottom - kTop) + "\" fill=\"none\" stroke=\"#222222\" stroke-width=\"1\"/>\n";
    for (int d = a.bottom; d <= a.top; ++d)
        Text(svg, kLeft - 8, a.Y(std::pow(10.0, d)) + 4, "end",
             "10<tspan dy=\"-6\" font-size=\"10\">" + std::to_string(d) + "</tspan>");
    for (int k = 0; k <= a.xticks; ++k)
        Text(svg, a.X(k * a.xstep), kBottom + 18, "middle", EnergyLabel(k * a.xstep, a.xstep));
    Text(svg, (kLeft + kRight) / 2, kBottom + 45, "middle", "Energy (keV)", " font-size=\"15\"");
    const double yc = (kTop + kBottom) / 2;
    Text(svg, 28, yc, "middle", "dN/dE (1/keV per decay)",
         " font-size=\"15\" transform=\"rotate(-90 28 " + Num(yc) + ")\"");
    svg += "</g>\n";
}

struct LegendItem {
    std::string colour;
    std::string label;
    bool dashed = false;
    bool band = false;
};

// The box sits in the upper right corner, 22 pixels taller per item.
void Legend(std::string& svg, const std::vector<LegendItem>& items) {
    if (items.empty()) return;
    const double w = 290, h = 12 + 22.0 * static_cast<double>(items.size());
    const double x = kRight - w - 10, y = kTop + 10;
    svg += "<g id=\"legend\" font-size=\"13\" fill=\"#222222\">\n";
    svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" + Num(h) +
           "\" fill=\"#ffffff\" stroke=\"#999999\"/>\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LegendItem& it = items[i];
        const double ly = y + 17 + 22.0 * static_cast<double>(i);
        if (it.band)
            svg += "<rect x=\"" + Num(x + 10) + "\" y=\"" + Num(ly - 7) + "\" width=\"30\" height=\"14\" fill=\"" +
                   it.colour + "\" fill-opacity=\"0.25\"/>\n";
        svg += "<line x1=\"" + Num(x + 10) + "\" y1=\"" + Num(ly) + "\" x2=\"" + Num(x + 40) + "\" y2=\"" +
               Num(ly) + "\" stroke=\"" + it.colour + "\" stroke-width=\"2\"" +
               (it.dashed ? " stroke-dasharray=\"4 3\"" : "") + "/>\n";
        Text(svg, x + 50, ly + 4, "start", XmlText(it.label));
    }
    svg += "</g>\n";
}

}  // namespace

// Escapes the five XML special characters as entities and replaces disallowed control bytes with
// '?'. Other ASCII is copied as it is.
std::string XmlText(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '&': out += "&amp;"; continue;
            case '<': out += "&lt;"; continue;
            case '>': out += "&gt;"; continue;
            case '"': out += "&quot;"; continue;
            case '\'': out += "&apos;"; continue;
            default: break;
        }
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            out += '?';  // not allowed in XML 1.0 at all
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = Utf8Length(s, i); n > 0) {
            // Copy a valid UTF-8 sequence whole; a stray byte becomes "?".
            out.append(s, i, n);
            i += n - 1;
        } else {
            out += '?';
        }
    }
    return out;
}

// MakeAxes runs first because every path and label is placed with its scales.
std::string SvgPlot(const BlockTotals& B, const std::string& s_nucname, const std::string& totalName) {
    const Axes a = MakeAxes(B);
    const std::string title = s_nucname + " electron capture: total neutrino and IB photon spectra";
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string w = std::to_string(static_cast<int>(kWidth)), h = std::to_string(static_cast<int>(kHeight));
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\">\n";
    svg += "<title>" + XmlText(title) + "</title>\n";
    svg += "<desc>Totals of " + XmlText(totalName) +
           ": dN/dE per keV and per decay on a logarithmic axis, shaded bands of one standard "
           "deviation; discrete neutrino lines marked at their energies.</desc>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    Text(svg, kWidth / 2, 34, "middle", XmlText(title), " id=\"title\" font-size=\"18\" font-weight=\"bold\"");

    Grid(svg, a);
    std::vector<LegendItem> legend;
    // The IB curve is drawn first and wider: where both spectra coincide, the
    // neutrino curve on top leaves it visible as an outline.
    svg += "<g id=\"spectra\">\n";
    if (B.f.any_ib) {
        svg += "<path id=\"ib-band\" d=\"" + BandPath(a, B.ib) + "\" fill=\"" + kIbColour +
               "\" fill-opacity=\"0.25\" stroke=\"none\"/>\n";
        svg += "<path id=\"ib-spectrum\" d=\"" + CurvePath(a, B.ib) + "\" fill=\"none\" stroke=\"" +
               kIbColour + "\" stroke-width=\"3.5\"/>\n";
    }
    if (B.f.any_cont) {
        svg += "<path id=\"nu-band\" d=\"" + BandPath(a, B.nu) + "\" fill=\"" + kNuColour +
               "\" fill-opacity=\"0.25\" stroke=\"none\"/>\n";
        svg += "<path id=\"nu-continuum\" d=\"" + CurvePath(a, B.nu) + "\" fill=\"none\" stroke=\"" +
               kNuColour + "\" stroke-width=\"1.8\"/>\n";
        // The legend lists the continuum before IB, although IB is drawn first.
        legend.push_back({kNuColour, "Total neutrino continuum, ±1σ band", false, true});
    }
    if (B.f.any_ib) legend.push_back({kIbColour, "Total IB photon spectrum, ±1σ band", false, true});
    svg += "</g>\n";
    if (!B.lines.empty()) {
        svg += "<g id=\"nu-lines\" stroke=\"" + std::string(kLineColour) +
               "\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\">\n";
        for (const NuLine& l : B.lines) {
            // Lines outside the energy axis are not drawn. Each line carries a title with its
            // shell, energy, intensity and file, escaped as one string.
            if (!std::isfinite(l.E) || l.E < 0 || l.E > a.xmax) continue;
            const std::string x = Num(a.X(l.E));
            svg += "<line x1=\"" + x + "\" y1=\"" + Num(kTop) + "\" x2=\"" + x + "\" y2=\"" + Num(kBottom) +
                   "\"><title>" + XmlText(l.shell + " line " + l.sE + " keV, " + l.sI + " % (" + l.file + ")") +
                   "</title></line>\n";
        }
        svg += "</g>\n";
        legend.push_back({kLineColour, "Discrete neutrino lines (energies)", true, false});
    }
    // With nothing to draw, a centred notice replaces the curves; the axes are still drawn on the
    // nominal scale.
    if (!B.f.any_cont && !B.f.any_ib && B.lines.empty())
        Text(svg, (kLeft + kRight) / 2, (kTop + kBottom) / 2, "middle",
             "No spectrum in the transition files of this nucleus", " font-size=\"15\" fill=\"#666666\"");
    AxisLabels(svg, a);
    Legend(svg, legend);
    svg += "</svg>\n";
    return svg;
}
