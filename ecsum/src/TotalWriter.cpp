/*
 * Builds the text of a nucleus's two output files: the total file, with its header, warnings,
 * transition table, energy balance and spectrum sections, and the constant-step file. Both writers
 * start with WriteHeadBlock. Their tables go through PrintTable, either directly or through
 * WriteLinesTable, while WriteSpecTable formats numeric spectra itself. Optional sections and
 * columns follow the flags in BlockTotals::f, and each header cell is appended under the same flag
 * as its row cells, so rows stay as wide as the header. Sums pass through RRT, so non-finite
 * values print as "-".
 */
#include "TotalWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr std::string_view kAuthorLine = "Author: the ecsum maintainers";
constexpr std::string_view kAffiliationLine = "Affiliation: the Orvane project";

std::string Dashes(std::size_t n) { return std::string(n, '-'); }

std::string FormatFixed(double x, int decimals) {
    // With a null buffer snprintf only returns the length needed. The second call fills the
    // string, and the extra byte covers the NUL written at data()[size()], where std::string
    // already keeps one. A negative length gives an empty string.
    int n = std::snprintf(nullptr, 0, "%.*f", decimals, x);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, "%.*f", decimals, x);
    return s;
}

// A spectrum value; a value that overflowed on a corrupt table is shown as
// missing rather than as "inf" or "nan".
std::string FormatSpec(double x, int Ndec) {
    if (!std::isfinite(x)) return "-";
    // Without a width the '-' flag changes nothing, so this is plain scientific notation with Ndec
    // mantissa decimals, e.g. 1500 with Ndec 3 gives "1.500e+03".
    int n = std::snprintf(nullptr, 0, "%-.*e", Ndec, x);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(s.data(), s.size() + 1, "%-.*e", Ndec, x);
    return s;
}

// The line is taken by value so it can be trimmed in place. Only spaces are removed, which are the
// padding PrintTable adds to its last cell.
void RightTrimLine(std::ostream& out, std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
}

std::string PadLeft(const std::string& s, std::size_t w) {
    // A string already at or beyond the width is returned unchanged, never cut.
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}
std::string PadRight(const std::string& s, std::size_t w) {
    return s.size() >= w ? s : s + std::string(w - s.size(), ' ');
}

// Lines of the header shared by both files, up to the second rule and its
// empty line.
void WriteHeadBlock(std::ostream& out, const VersionInfo& ver) {
    out << Dashes(93) << "\n\n"
        << "Orvane\n"
        << ver.s_version << '\n'
        << kAuthorLine << '\n'
        << kAffiliationLine << '\n'
        << "Please cite: " << ver.s_reference << "\n\n"
        << Dashes(93) << "\n\n";
}

// A sum that overflowed on absurd input is shown as missing, not as "inf".
std::string RRT(const Tools* tools, const Sum& s) {
    // If either the value or its uncertainty is not finite, the whole cell is "-". Otherwise the
    // rounding of the pair is left to ResRondTxt.
    if (!std::isfinite(s.v) || !std::isfinite(s.u)) return "-";
    return tools->ResRondTxt(s.v, s.u);
}

}  // namespace

// Returns the index the table treats as the decimal point, never beyond s.size().
std::size_t DecPos(std::string_view s) {
    if (s.empty()) return 0;
    const char c = s[0];
    // A cell not starting like a number, e.g. "Total" or "File", is aligned as if wholly before
    // the point.
    if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))) return s.size();
    std::size_t p = s.find('.');
    if (p != std::string_view::npos) return p;
    // Without a point, the number ends at an exponent, a blank or an opening bracket, e.g. "100
    // (1)" gives 3 and "3e5" gives 1; a lone "-" gives 1.
    p = s.find_first_of("eE (");
    return p != std::string_view::npos ? p : s.size();
}

void PrintTable(std::ostream& out, const std::vector<std::string>& head, std::string_view types,
                const std::vector<std::vector<std::string>>& rows) {
    const std::size_t nc = head.size();
    // Rows may be shorter than the header; missing cells read as empty.
    auto cell = [&](const std::vector<std::string>& r, std::size_t j) -> std::string_view {
        return j < r.size() ? std::string_view(r[j]) : std::string_view();
    };
    // Columns without a type letter are left-aligned.
    auto type = [&](std::size_t j) { return j < types.size() ? types[j] : 'l'; };
    // L holds, per column, the widest part before the decimal position, R the widest part from it
    // on, and W the final width.
    std::vector<std::size_t> L(nc, 0), R(nc, 0), W(nc, 0);
    for (std::size_t j = 0; j < nc; ++j) {
        for (const auto& r : rows) {
            std::string_view c = cell(r, j);
            if (type(j) == 'd') {
                std::size_t p = DecPos(c);
                L[j] = std::max(L[j], p);
                // c.size() - p cannot wrap, since DecPos never exceeds the size.
                R[j] = std::max(R[j], c.size() - p);
            } else {
                W[j] = std::max(W[j], c.size());
            }
        }
        if (type(j) == 'd') W[j] = L[j] + R[j];
        // The header cell can widen a column beyond its data.
        W[j] = std::max(W[j], head[j].size());
    }
    auto writeLine = [&](const std::vector<std::string>& r, bool isHead) {
        std::string line;
        for (std::size_t j = 0; j < nc; ++j) {
            std::string c(cell(r, j));
            // Header cells are not decimal-aligned; in a 'd' column they are right-aligned over
            // the width.
            if (type(j) == 'd' && !isHead) {
                std::size_t p = DecPos(c);
                // Example: with L 3 and R 4, set by "100 (1)", the cell "12.5" (p 2) becomes "
                // 12.5  ", seven wide, so both points line up.
                c = std::string(L[j] - p, ' ') + c + std::string(R[j] - (c.size() - p), ' ');
            }
            line += "   ";
            // Only 'l' pads on the right; 'd', 'r' and any other letter pad on the left.
            line += type(j) == 'l' ? PadRight(c, W[j]) : PadLeft(c, W[j]);
        }
        RightTrimLine(out, line);
    };
    writeLine(head, true);
    for (const auto& r : rows) writeLine(r, false);
}

// The Channel column is inserted before Level in both header and rows, so they stay in the same
// order.
void WriteLinesTable(std::ostream& out, const std::vector<NuLine>& Vl, bool is_sterile) {
    std::vector<std::string> head{"Ekin(keV)", "Intensity(%)", "Subshell"};
    std::string types = "ddr";
    if (is_sterile) {
        head.push_back("Channel");
        types += 'r';
    }
    head.push_back("Level(keV)");
    types += 'd';
    std::vector<std::vector<std::string>> rows;
    for (const NuLine& l : Vl) {
        std::vector<std::string> r{l.sE, l.sI, l.shell};
        if (is_sterile) r.push_back(l.channel);
        r.push_back(l.level);
        rows.push_back(std::move(r));
    }
    PrintTable(out, head, types, rows);
}

void WriteSpecTable(std::ostream& out, const std::vector<double>& VE, const std::vector<int>& Vdec,
                    const std::vector<std::string>& Vhead,
                    const std::vector<const std::vector<double>*>& Vcols, int Ndec) {
    std::vector<std::string> es;
    std::size_t L = 0, R = 0;
    for (std::size_t i = 0; i < VE.size(); ++i) {
        // Each energy has its own decimals; an energy without an entry in Vdec prints with none.
        std::string e = FormatFixed(VE[i], i < Vdec.size() ? Vdec[i] : 0);
        // find gives npos when there is no point, so min places the point at the end of an integer
        // string.
        std::size_t p = std::min(e.find('.'), e.size());
        L = std::max(L, p);
        R = std::max(R, e.size() - p);
        es.push_back(std::move(e));
    }
    // The energy column is at least six wide to hold "E(keV)".
    const std::size_t W = std::max<std::size_t>(L + R, 6);
    std::string head = PadLeft("E(keV)", W);
    // Ndec+6 is the width of a positive value with a two-digit exponent, e.g. "1.00000e+00" for
    // Ndec 5, and six blanks separate columns as they do in the data lines.
    for (const std::string& t : Vhead) head += "      " + PadRight(t, static_cast<std::size_t>(Ndec) + 6);
    RightTrimLine(out, head);
    for (std::size_t i = 0; i < es.size(); ++i) {
        const std::string& e = es[i];
        std::size_t p = std::min(e.find('.'), e.size());
        // Energies are padded around their point to L+R, then right-aligned under the header.
        std::string line = PadLeft(std::string(L - p, ' ') + e + std::string(R - (e.size() - p), ' '), W);
        for (const std::vector<double>* c : Vcols)
            line += "      " + FormatSpec(i < c->size() ? (*c)[i] : 0, Ndec);
        // Data lines are written untrimmed, unlike the header.
        out << line << '\n';
    }
}

std::vector<std::string> WarningLines(const std::vector<ECTrans>& VT, const BlockFlags& f) {
    std::vector<std::string> w;
    // All invalid transitions are listed first, then the valid ones lacking a spectrum.
    for (const ECTrans& t : VT)
        if (!t.valid)
            w.push_back("Warning: transition file " + t.file +
                        " not accounted for in the total spectra (" + t.reason + ").");
    for (const ECTrans& t : VT) {
        if (!t.valid) continue;
        if (f.any_nu && !t.has_nu)
            w.push_back("Warning: no neutrino spectrum in " + t.file +
                        ": not included in the total neutrino spectrum.");
        else if (f.any_cont && t.has_nu && !t.has_cont)
            w.push_back("Warning: no neutrino continuum in " + t.file +
                        ": not included in the total continuum.");
        // The IB check is independent of the neutrino checks.
        if (f.any_ib && !t.has_ib)
            w.push_back("Warning: no IB photon spectrum in " + t.file +
                        ": not included in the total IB spectrum.");
    }
    if (!f.all_bal)
        w.push_back(
            "Warning: energy balance missing in at least one transition file: total energy "
            "balance not given.");
    return w;
}

void WriteTotalFile(std::ostream& out, const Tools* tools, const BlockTotals& B,
                    const std::vector<std::string>& warnings, const VersionInfo& ver,
                    const std::string& s_nucname, int Ndec) {
    const BlockFlags& f = B.f;
    WriteHeadBlock(out, ver);
    out << "Total spectra from the " << s_nucname
        << " electron capture decay. See file of each transition for more details.\n";
    // The blank line and the warnings appear only when there are warnings.
    if (!warnings.empty()) {
        out << '\n';
        for (const std::string& w : warnings) out << w << '\n';
    }

    out << "\n\n" << Dashes(60) << "\nElectron capture transitions (absolute intensities)\n\n";
    std::vector<std::string> head{"File", "Level(keV)", "Energy(keV)", "Iec(%)"};
    std::string types = "lddd";
    if (f.any_nu) { head.push_back("Lines(%)"); types += 'd'; }
    if (f.any_cont) { head.push_back("Continuum(%)"); types += 'd'; }
    if (f.any_ib) { head.push_back("IB photons(%)"); types += 'd'; }
    std::vector<std::vector<std::string>> rows;
    for (const ECTrans* t : B.V) {
        std::vector<std::string> r{t->file, t->level, t->Qtrans, t->Iec.s};
        // "-" marks a transition lacking that spectrum. The continuum cell also needs has_nu, as
        // in WarningLines.
        if (f.any_nu) r.push_back(t->has_nu ? t->Ilines.s : "-");
        if (f.any_cont) r.push_back(t->has_nu && t->has_cont ? t->Icont.s : "-");
        if (f.any_ib) r.push_back(t->has_ib ? t->Iph.s : "-");
        rows.push_back(std::move(r));
    }
    // The Total row leaves Level and Energy empty and carries the block sums.
    std::vector<std::string> total{"Total", "", "", RRT(tools, B.Iec)};
    if (f.any_nu) total.push_back(RRT(tools, B.Ilines));
    if (f.any_cont) total.push_back(RRT(tools, B.Icont));
    if (f.any_ib) total.push_back(RRT(tools, B.Iph));
    rows.push_back(std::move(total));
    PrintTable(out, head, types, rows);

    // Without an energy balance in every valid transition, the whole section is left out.
    if (f.all_bal) {
        out << "\n\n" << Dashes(60)
            << "\nEnergy balance (average per electron capture, weighted by Iec)\n\n";
        out << "Available energy: " << RRT(tools, B.Eavail) << " keV\n\n";
        out << "Average neutrino energy: " << RRT(tools, B.Enu) << " keV\n";
        if (f.any_Eg) out << "Average IB photon energy: " << RRT(tools, B.Eg) << " keV\n";
        out << "Average recoil energy:   " << RRT(tools, B.Erec) << " eV\n";
        out << "Average atomic energy:   " << RRT(tools, B.Eat) << " keV (available for relaxation)\n";
        // Shaking is shown only when flagged and positive.
        if (f.any_Esh && B.Esh.v > 0)
            out << "   including shaking:    " << RRT(tools, B.Esh) << " keV (estimate)\n";
        out << "--> Sum: " << RRT(tools, B.Esum) << " keV\n";
    }

    if (f.any_nu) {
        out << "\n\n" << Dashes(25) << "\nTotal neutrino spectrum\n" << Dashes(25) << "\n\n";
        // TmaxText is printed as given, without RRT.
        out << "Maximum neutrino kinetic energy: " << B.TmaxText << " keV\n";
        out << "Mean neutrino kinetic energy: " << RRT(tools, B.Tmean) << " keV\n";
        out << "Neutrino intensity: " << RRT(tools, B.It) << " %";
        out << "   lines: " << RRT(tools, B.Il) << " %";
        if (f.any_cont) out << "   continuum: " << RRT(tools, B.Ic) << " %";
        out << '\n';
        if (f.any_shake) out << "Shaking not included in the spectrum.\n";
        out << "\nNeutrino lines (non-radiative capture)\n";
        WriteLinesTable(out, B.lines, f.any_sterile);
        if (f.any_cont) {
            out << "\nContinuum (radiative capture)\n";
            // The continuum table has two value columns, the spectrum and its uncertainty.
            WriteSpecTable(out, B.nu.E, B.nu.dec, {"dNtot/dE", "unc."}, {&B.nu.S, &B.nu.U}, Ndec);
        }
    }

    if (f.any_ib) {
        out << "\n\n" << Dashes(43) << "\nTotal internal bremsstrahlung photon spectrum\n"
            << Dashes(43) << "\n\n";
        out << "Maximum photon energy: " << B.kmaxText << " keV\n";
        out << "Mean photon energy: " << RRT(tools, B.kmean) << " keV\n";
        out << "Photon intensity: " << RRT(tools, B.Ip) << " %\n\n";
        WriteSpecTable(out, B.ib.E, B.ib.dec, {"dNtot/dE IB", "unc."}, {&B.ib.S, &B.ib.U}, Ndec);
    }
}

void WriteFixedStepFile(std::ostream& out, const BlockTotals& B, const Tools* tools,
                        const VersionInfo& ver, const std::string& totalName, int Ndec) {
    const BlockFlags& f = B.f;
    WriteHeadBlock(out, ver);
    // is_warn marks that the requested step was changed to reach at least 4 points.
    if (B.is_warn)
        out << "Warning: A minimum of 4 points is needed. The energy step has been modified.\n";
    out << "The following spectra have been produced with the required constant energy step: "
        << tools->Double2String(B.Estep) << " keV.\n";
    out << "For more details, please see the original file: " << totalName << '\n';
    if (f.any_nu) {
        out << "\nNeutrino lines (non-radiative capture)\n";
        WriteLinesTable(out, B.lines, f.any_sterile);
    }
    out << '\n';
    // This heading is written only for a continuum. An IB-only table follows the blank line
    // without one.
    if (f.any_cont) out << "Neutrino: continuum (radiative capture)\n\n";
    std::vector<std::string> head;
    std::vector<const std::vector<double>*> cols;
    // With both flags, the neutrino columns come before the IB ones. With neither, the table holds
    // energies only.
    if (f.any_cont) {
        head.insert(head.end(), {"dNtot/dE nu", "unc."});
        cols.insert(cols.end(), {&B.Vs_nu_fix, &B.Vu_nu_fix});
    }
    if (f.any_ib) {
        head.insert(head.end(), {"dNtot/dE IB", "unc."});
        cols.insert(cols.end(), {&B.Vs_IB_fix, &B.Vu_IB_fix});
    }
    WriteSpecTable(out, B.vEfix, B.Vdec_fix, head, cols, Ndec);
}
