#pragma once
// Texts of the drawing: the ENSDF and LaTeX text markup the documents use turned into runs of
// plain text that are raised, lowered or set in italics, measured and written as SVG text.

#include <string>
#include <string_view>
#include <vector>

namespace ensdf::draw {

enum class Shift { None, Super, Sub };

struct TextRun {
    std::string text;  // UTF-8, no markup left
    Shift shift = Shift::None;
    bool italic = false;
};

using RichText = std::vector<TextRun>;

// Runs of a text with ENSDF markup (|g, {+2}, {-1}, {Iab}).
RichText ensdfRuns(std::string_view text);
// Runs of a text with LaTeX markup ($\gamma$, ^{2}, _{1}, \textit{ab}), read through ENSDF markup.
RichText latexRuns(std::string_view text);
// The plain text of the runs, for reports and tests.
std::string plainText(const RichText& text);

// A conservative estimate of the box of a text set in the drawing's monospaced font, in the
// units of the font size: the width and how far it reaches above and below the baseline.
struct TextExtent {
    double width = 0;
    double ascent = 0;
    double descent = 0;
};
TextExtent measure(const RichText& text, double fontSize);

// The text made safe as XML character data or attribute value: &, <, >, " escaped, control
// characters and broken UTF-8 replaced.
std::string xmlEscape(std::string_view text);

// The runs as the content of an SVG text element: plain runs as character data, the others as
// tspans with baseline-shift, a smaller font size and italics.
void appendRuns(std::string& out, const RichText& text, double fontSize);

}  // namespace ensdf::draw
