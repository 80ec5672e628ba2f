/*
 * Builds benchmark inputs as in-memory text: 80-column ENSDF-style cards, a JSON document, and
 * ecsum transition result files. CardText lays strings into a blank 80-character card and fmt
 * formats a single double; decayCards combines the two, and joinLines turns its cards into one
 * newline-terminated text. creationShapedJson and ecsumTransition assemble their strings directly.
 * The functions share no mutable state, so they can be called in any order.
 */
#pragma once
// Synthetic inputs of the benchmarks: an ENSDF decay data set of a chosen number
// of cards, a JSON document of the creation's shape of a chosen size, and the
// input and result files of an ecsum run. All deterministic.

#include <cstdio>
#include <string>
#include <vector>

namespace synth {

// An 80-column card: text placed at 1-based columns, then right-trimmed.
class CardText {
public:
    // The card starts as 80 blanks, so any column not written stays a space until str() trims the
    // right end.
    CardText() : s_(80, ' ') {}
    CardText& at(int column, const std::string& text) {
        // Characters past column 80 are dropped, and a later call over the same columns overwrites
        // earlier text; for example, at(75, "8") sets column 75 only.
        for (std::size_t i = 0; i < text.size() && column - 1 + i < 80; ++i) s_[column - 1 + i] = text[i];
        return *this;
    }
    std::string str() const {
        // Trims a copy, so the card keeps its full 80 columns and str() can be called repeatedly.
        std::string t = s_;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }

private:
    std::string s_;
};

// Formats exactly one double; output longer than 63 characters is cut by snprintf. For example,
// fmt("%.3f", 10.123) gives "10.123".
inline std::string fmt(const char* f, double x) {
    char b[64];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

// A beta-minus decay data set of about `cards` cards: identification, history,
// comments, parent, normalizations, then levels each fed by a beta (with a
// continuation card) and emptied by up to three gammas (one with a
// continuation card and a comment). About eight cards per level.
inline std::vector<std::string> decayCards(std::size_t cards) {
    // Both identifiers are five characters long, filling columns 1-5 of every card.
    const std::string D = " 24MG", P = " 24NA";
    std::vector<std::string> out;
    out.push_back(CardText().at(1, D).at(10, "24NA B- DECAY (14.956 H)").at(40, "2019XY01,2021ZW02").str());
    out.push_back(CardText().at(1, D).at(8, "H").at(10, "TYP=FUL$AUT=J. Example, K. Sample$CIT=Example evaluation$").str());
    out.push_back(CardText().at(1, D).at(6, "2").at(8, "H").at(10, "CUT=30-Sep-2024$").str());
    out.push_back(CardText().at(1, D).at(7, "c").at(10, "Measured: E|g, I|g (2019XY01, HPGe); |g|g coincidences (2021ZW02).").str());
    out.push_back(CardText().at(1, D).at(7, "c").at(8, "G").at(10, "E(A)$energies measured with the reference source").str());
    // Eight fixed cards come first (identification through PN); the rest is divided by eight cards
    // per level. For example, 25000 cards give (25000-8)/8 = 3124 levels, and 16 or fewer give a
    // single level.
    const std::size_t levels = cards > 16 ? (cards - 8) / 8 : 1;
    const double spacing = 10.0;
    // Q lies above the highest level, 10*(levels-1)+0.123; with 3124 levels it is 36240.00.
    const double q = spacing * static_cast<double>(levels) + 5000.0;
    out.push_back(CardText().at(1, P).at(8, "P").at(10, "0.0").at(22, "4+").at(40, "14.956 H").at(50, "15")
                      .at(65, fmt("%.2f", q)).at(75, "8").str());
    out.push_back(CardText().at(1, D).at(8, "N").at(10, "1.0").at(32, "1.0").at(42, "1.0").str());
    out.push_back(CardText().at(1, D).at(7, "PN").at(78, "3").str());
    static const char* spins[] = {"0+", "2+", "4+", "3+", "1-", "(2,3)+", "5/2-", "1/2+"};
    static const char* mults[] = {"E2", "M1+E2", "E1", "M1", "[E2]", "D+Q"};
    // The size is checked only before each level, and one level can add up to eight cards, so the
    // result can exceed `cards` by up to seven.
    for (std::size_t i = 0; i < levels && out.size() < cards; ++i) {
        // The ground state sits at 0.0 and the others at 10*i+0.123, e.g. i=3 gives 30.123.
        const double e = spacing * static_cast<double>(i) + (i ? 0.123 : 0.0);
        CardText l;
        l.at(1, D).at(8, "L").at(10, fmt("%.3f", e)).at(22, spins[i % 8]);
        // The half-life cycles through 0.5 to 96.5; i=100 gives 100%97=3, hence "3.5 PS".
        if (i) l.at(20, std::to_string(1 + i % 9)).at(40, fmt("%.3g PS", 0.5 + static_cast<double>(i % 97))).at(50, "6");
        else l.at(40, "STABLE");
        out.push_back(l.str());
        // The ground state gets no beta feeding and emits no gammas.
        if (i == 0) continue;
        // The beta intensity is 0.01+(i%50)/100, e.g. 0.040 for i=3; the value at column 42 is
        // 5.0+(i%40)/10.
        out.push_back(CardText().at(1, D).at(8, "B").at(22, fmt("%.3f", 0.01 + static_cast<double>(i % 50) / 100.0))
                          .at(30, "13").at(42, fmt("%.2f", 5.0 + static_cast<double>(i % 40) / 10.0)).at(50, "1").str());
        out.push_back(CardText().at(1, D).at(6, "S").at(8, "B").at(10, "EAV=" + fmt("%.1f", q / 3 - e / 3) + " 4").str());
        // k<=i, so level 1 emits one gamma, level 2 two, and each later level three, each one to
        // level i-k.
        for (std::size_t k = 1; k <= 3 && k <= i; ++k) {
            // The gamma energy is the difference of the two level energies; for i=3 it is 10.000
            // for k=1 and 30.123 for k=3.
            const double eg = e - (spacing * static_cast<double>(i - k) + (i - k ? 0.123 : 0.0));
            CardText g;
            // The intensity is 100/(k+i%7), e.g. 25.00 for i=3, k=1.
            g.at(1, D).at(8, "G").at(10, fmt("%.3f", eg)).at(20, "5").at(22, fmt("%.2f", 100.0 / static_cast<double>(k + i % 7)))
                .at(30, "12").at(32, mults[(i + k) % 6]);
            // Only the first gamma of a level carries the fields from column 42 on and the two
            // extra cards below.
            if (k == 1) g.at(42, "+0.13").at(50, "5").at(56, "1.23E-3").at(63, "3");
            out.push_back(g.str());
            if (k == 1) {
                out.push_back(CardText().at(1, D).at(6, "S").at(8, "G").at(10, "KC=1.12E-5 2$IPC=3.3E-6 5").str());
                out.push_back(CardText().at(1, D).at(7, "c").at(8, "G").at(10, "RI$from the sum of the feeding intensities").str());
            }
        }
    }
    return out;
}

// Every line, the last one included, ends in '\n'; an empty vector gives an empty string.
inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + '\n';
    return s;
}

// JSON text of the creation's shape (header, parent, levels with quantity
// objects and comments, gammas, betas) of at least `bytes` bytes, indented by 4.
inline std::string creationShapedJson(std::size_t bytes) {
    // Builds a quantity object whose closing brace is aligned at `pad`. The uncertainty appears
    // only when u>0, and evaluatorInput only on request.
    auto quantity = [](const std::string& pad, const char* unit, double v, double u, bool evaluator) {
        std::string s = "{\n" + pad + "    \"unit\": \"" + unit + "\",\n" + pad + "    \"value\": " + fmt("%.6g", v);
        if (u > 0) s += ",\n" + pad + "    \"uncertainty\": " + fmt("%.3g", u);
        if (evaluator) s += ",\n" + pad + "    \"evaluatorInput\": false";
        return s + "\n" + pad + "}";
    };
    // The header and parent are fixed; the levels array is left open for the loop below.
    std::string s = "{\n    \"header\": {\n        \"documentType\": \"betaDecay\",\n        \"schemaVersion\": \"1.0.0\",\n"
                    "        \"datasetName\": \"24NA B- DECAY (14.956 H)\",\n        \"z\": 12,\n        \"a\": 24,\n"
                    "        \"symbol\": \"Mg\"\n    },\n    \"parent\": {\n        \"z\": 11,\n        \"a\": 24,\n"
                    "        \"spinParity\": \"4+\",\n        \"halfLife\": " + quantity("        ", "h", 14.956, 0.015, false) +
                    "\n    },\n    \"decayMode\": \"B-\",\n    \"levelsTable\": {\n        \"levels\": [\n";
    std::string gammas;
    // Only the levels text is measured against half of `bytes`; the gamma entries and the fixed
    // parts add to it.
    const std::size_t target = bytes / 2;
    std::size_t i = 0;
    std::string levels;
    // When bytes is 0 or 1 the target is 0, no level is written, and both arrays close empty.
    while (levels.size() < target) {
        const std::string p = "                ";
        if (i) levels += ",\n";
        // Unlike decayCards, level 0 here is at 0.123.
        const double e = 10.0 * static_cast<double>(i) + 0.123;
        // The source text "$\\\\gamma$" puts $\\gamma$ into the JSON, an escaped backslash.
        levels += "            {\n" + p + "\"energy\": " + quantity(p, "keV", e, 0.005, false) + ",\n" + p +
                  "\"spinParity\": \"" + (i % 2 ? "2+" : "(3/2,5/2)-") + "\",\n" + p + "\"halfLife\": " +
                  quantity(p, "ps", 0.5 + static_cast<double>(i % 97), 0.06, false) + ",\n" + p +
                  "\"comments\": [\n" + p + "    {\n" + p + "        \"text\": \"$\\\\gamma$ intensities from the balance at level " +
                  std::to_string(i) + "\"\n" + p + "    }\n" + p + "]\n            }";
        // Each level from 1 on gets one gamma to level i-1 of energy 10.0, so there is one gamma
        // fewer than levels.
        if (i) {
            // The test is on `gammas` rather than `i` because the first gamma belongs to i=1.
            if (gammas.size()) gammas += ",\n";
            gammas += "            {\n" + p + "\"energy\": " + quantity(p, "keV", 10.0, 0.005, false) + ",\n" + p +
                      "\"intensity\": " + quantity(p, "", 100.0 / static_cast<double>(1 + i % 7), 0.12, false) + ",\n" + p +
                      "\"multipolarity\": \"M1+E2\",\n" + p + "\"mixingRatio\": " + quantity(p, "", 0.13, 0.05, false) +
                      ",\n" + p + "\"initialLevel\": " + std::to_string(i) + ",\n" + p + "\"finalLevel\": " +
                      std::to_string(i - 1) + "\n            }";
        }
        ++i;
    }
    // A single beta to level 2 is written whatever the level count, and it is the only quantity
    // with evaluatorInput.
    s += levels + "\n        ]\n    },\n    \"gammasTable\": {\n        \"gammas\": [\n" + gammas +
         "\n        ]\n    },\n    \"betasTable\": {\n        \"betas\": [\n            {\n                \"energy\": " +
         quantity("                ", "keV", 317.05, 0.21, true) + ",\n                \"finalLevel\": 2\n            }\n        ]\n    }\n}";
    return s;
}

// One ecsum transition result file with a neutrino section (lines and a
// continuum of `points` rows) and an IB section of `points` rows.
inline std::string ecsumTransition(int index, int points) {
    // For example, index 2 gives emax=320, a daughter level of 20.0000 keV and a transition energy
    // of 321.0.
    const double emax = 300.0 + 10.0 * index;
    // The last row (k=points-1) then lands on emax; points must be at least 2.
    const double step = emax / (points - 1);
    std::string s = "Orvane -- electron capture transition (synthetic benchmark)\n"
                    "Parent nucleus: [51Cr] ground state\n"
                    "Daughter nucleus: [51V] " + fmt("%.4f", 10.0 * index) + " keV\n"
                    "Transition energy: " + fmt("%.1f", emax + 1) + " (2) keV\n\n"
                    "Energy balance\n"
                    "Available energy:          " + fmt("%.1f", emax + 1) + " (2) keV\n"
                    "Average neutrino energy:   " + fmt("%.1f", emax - 4) + " (2) keV\n"
                    "Average IB photon energy:  0.0012 (1) keV\n"
                    "Average recoil energy:     1.94 (1) eV\n"
                    "Average atomic energy:     4.9 (1) keV\n"
                    "--> Sum:                   " + fmt("%.1f", emax + 1) + " (2) keV\n\n"
                    "Neutrino spectrum\n"
                    "Maximum neutrino kinetic energy: " + fmt("%.2f", emax) + " (20) keV\n"
                    "Mean neutrino kinetic energy: " + fmt("%.1f", emax - 4) + " (2) keV\n"
                    "Neutrino intensity: 1.90 (20) %   lines: 1.89 (20) %   continuum: 0.010 (1) %\n"
                    "Energy step: " + fmt("%g", step) + " keV\n\n"
                    "Neutrino lines (non-radiative capture)\n"
                    "   Subshell      Ekin(keV)     Intensity(%)\n"
                    "   K          " + fmt("%.2f", emax - 5) + " (20)    1.7 (2)\n"
                    "   L1         " + fmt("%.2f", emax - 0.5) + " (20)    0.17 (3)\n"
                    "   M1         " + fmt("%.2f", emax) + " (20)    0.02 (1)\n\n"
                    "Continuum (radiative capture)\n"
                    "    E(keV)   dN/dE(1/keV)   unc.\n";
    // Rows of a parabola over [0, emax] whose integral is `intensity` (a fraction: 0.0001 is 0.01 %).
    auto appendParabola = [&](double intensity) {
        // The integral of e(emax-e) over [0, emax] is emax^3/6, hence the factor 6. With emax=300
        // and intensity 0.0001, c is about 2.22e-11 and the peak at e=150 is 5e-7.
        const double c = 6.0 * intensity / (emax * emax * emax);
        for (int k = 0; k < points; ++k) {
            // Values are zero at both ends of the grid.
            const double e = step * k, v = c * e * (emax - e);
            char row[96];
            // The uncertainty column is 2 % of the value.
            std::snprintf(row, sizeof row, "%10.3f   %.6e   %.6e\n", e, v, 0.02 * v);
            s += row;
        }
    };
    // 0.0001 matches the 0.010 % continuum stated in the neutrino header.
    appendParabola(0.0001);
    s += "\nInternal bremsstrahlung photon spectrum\n"
         "Maximum photon energy: " + fmt("%.2f", emax) + " (20) keV\n"
         "Mean photon energy: " + fmt("%.2f", emax / 2) + " (20) keV\n"
         "Photon intensity: 0.0012 (1) %\n"
         "Energy step: " + fmt("%g", step) + " keV\n"
         "    E(keV)   dN/dE(1/keV)   unc.\n";
    // 0.000012 matches the 0.0012 % photon intensity stated in the IB header.
    appendParabola(0.000012);
    return s;
}

}  // namespace synth
