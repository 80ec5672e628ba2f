// Helpers shared by the ecsum tests: temporary folders, transition result
// files written in the layout the reader expects, and runs of the program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "ReadTrans.h"

namespace ectest {

namespace fs = std::filesystem;

// A fresh folder removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("ecsum_test_") + std::to_string(::getpid()) + "_" +
                           std::to_string(counter++) + "_" + (info ? info->name() : "x");
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = fs::temp_directory_path() / name;
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

inline void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

// text with the first occurrence of from replaced by to; a missing from is a
// fault of the test itself.
inline std::string Replace(std::string text, std::string_view from, std::string_view to) {
    std::size_t p = text.find(from);
    if (p == std::string::npos) {
        ADD_FAILURE() << "test text lacks: " << from;
        return text;
    }
    text.replace(p, from.size(), to);
    return text;
}

inline std::string ToCrlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Rows "E S U" of the parabola S(E) = C E (Emax - E) on n equally spaced
// points of [0, Emax], with C such that its integral is intensity / 100; the
// uncertainty is 2 % of the value.
inline std::string ParabolaRows(double Emax, double intensity, int n) {
    const double C = 6.0 * (intensity / 100.0) / (Emax * Emax * Emax);
    std::string rows;
    char buf[128];
    for (int i = 0; i < n; ++i) {
        double E = Emax * i / (n - 1);
        double S = C * E * (Emax - E);
        std::snprintf(buf, sizeof buf, "   %.10g   %.17g   %.17g\n", E, S, 0.02 * S);
        rows += buf;
    }
    return rows;
}

// Sections of a transition result file.
inline std::string HeadSection() {
    return "Orvane -- electron capture transition (test file)\n"
           "Parent nucleus: [99]Tc 0.0 keV\n"
           "Daughter nucleus: Mo-99 [Z=42, A=99] 140.511 keV\n"
           "Transition energy: 1216.3 (12) keV\n"
           "\n";
}

inline std::string BalanceSection() {
    return "Energy balance\n"
           "Available energy:          1075.8 (12) keV\n"
           "Average neutrino energy:   1040.2 (12) keV\n"
           "Average IB photon energy:  0.12 (1) keV\n"
           "Average recoil energy:     6.3 (1) eV\n"
           "Average atomic energy:     35.5 (3) keV\n"
           "   including shaking:      0.20 (5) keV\n"
           "--> Sum:                   1075.8 (12) keV\n"
           "\n";
}

inline std::string NeutrinoSection(const std::string& contRows = "   0   0   0\n"
                                                                  "   500   1.0e-5   2.0e-7\n"
                                                                  "   1000   0   0\n") {
    return "Neutrino spectrum\n"
           "Maximum neutrino kinetic energy: 1055.3 (12) keV\n"
           "Mean neutrino kinetic energy: 1040.2 (12) keV\n"
           "Neutrino intensity: 60.0 (5) %   lines: 58.0 (5) %   continuum: 2.0 (1) %\n"
           "Energy step: 10 keV\n"
           "Shaking not included in the spectrum.\n"
           "\n"
           "Neutrino lines (non-radiative capture)\n"
           "   Subshell   Ekin(keV)     Intensity(%)\n"
           "   K          1020.3 (12)   50.0 (4)\n"
           "   L1         1052.6 (12)   8.0 (2)\n"
           "\n"
           "Continuum (radiative capture)\n"
           "   E(keV)   dN/dE   unc.\n" +
           contRows + "\n";
}

inline std::string IBSection(const std::string& rows = "   0   0   0\n"
                                                       "   400   2.0e-7   1.0e-8\n"
                                                       "   800   0   0\n") {
    return "Internal bremsstrahlung photon spectrum\n"
           "Maximum photon energy: 800.0 (12) keV\n"
           "Mean photon energy: 340.1 (5) keV\n"
           "Photon intensity: 0.0123 (4) %\n"
           "Energy step: 20 keV\n"
           "\n"
           "   E(keV)   dN/dE   unc.\n" +
           rows;
}

// A complete file: every section and every optional item.
inline std::string FullTransition() {
    return HeadSection() + BalanceSection() + NeutrinoSection() + IBSection();
}

// A transition with both spectra as parabolas of known integral.
inline std::string AnalyticTransition(double Iec, double Icont, double Econt, double Iph, double Eib, int n) {
    char head[512];
    std::snprintf(head, sizeof head,
                  "Daughter nucleus: X-1 [test] 0.0 keV\n"
                  "Transition energy: %.4f (5) keV\n\n"
                  "Neutrino spectrum\n"
                  "Maximum neutrino kinetic energy: %.4f (5) keV\n"
                  "Mean neutrino kinetic energy: %.4f (5) keV\n"
                  "Neutrino intensity: %.4f (5) %%   lines: %.4f (5) %%   continuum: %.4f (5) %%\n"
                  "Energy step: 5 keV\n\n"
                  "Neutrino lines (non-radiative capture)\n"
                  "   Subshell   Ekin(keV)   Intensity(%%)\n"
                  "   K   %.4f (5)   %.4f (5)\n\n"
                  "Continuum (radiative capture)\n"
                  "   E(keV)   dN/dE   unc.\n",
                  Econt + 10, Econt + 5, Econt / 2, Iec, Iec - Icont, Icont, Econt + 5, Iec - Icont);
    std::string text = head + ParabolaRows(Econt, Icont, n) + "\n";
    std::snprintf(head, sizeof head,
                  "Internal bremsstrahlung photon spectrum\n"
                  "Maximum photon energy: %.4f (5) keV\n"
                  "Mean photon energy: %.4f (5) keV\n"
                  "Photon intensity: %.6f (5) %%\n"
                  "Energy step: 5 keV\n\n"
                  "   E(keV)   dN/dE   unc.\n",
                  Eib, Eib / 2, Iph);
    return text + head + ParabolaRows(Eib, Iph, n);
}

// The energies and first value column of the spectrum table that follows the
// line equal to title.
inline void ReadSpecTable(const std::string& text, const std::string& title, std::vector<double>& E,
                   std::vector<double>& S) {
    const std::vector<std::string> L = Lines(text);
    auto it = std::find_if(L.begin(), L.end(), [&](const std::string& l) { return l.rfind(title, 0) == 0; });
    ASSERT_NE(it, L.end()) << title;
    for (++it; it != L.end(); ++it) {
        std::vector<std::string> t = Split(*it);
        if (t.size() < 2 || !IsNumber(t[0])) {
            if (E.empty()) continue;  // the column titles
            break;
        }
        E.push_back(std::stod(t[0]));
        S.push_back(std::stod(t[1]));
    }
}

// Runs the built program in folder dir with the given arguments; the
// standard output is returned in out and the standard error in err. prefix is
// shell text run before the program in the same shell (variables, ulimit).
// Returns the exit code (255 for -1).
inline int RunProgram(const fs::path& dir, const std::string& args, std::string* out = nullptr,
                      const std::string& env = "", std::string* err = nullptr,
                      const std::string& prefix = "") {
    const std::string outFile = dir.string() + ".stdout.txt";
    const std::string errFile = dir.string() + ".stderr.txt";
    std::string cmd = "cd '" + dir.string() + "' && { " + prefix + " " + env + " '" + ECSUM_EXE +
                      "' " + args + " > '" + outFile + "' 2> '" + errFile + "'; }";
    int rc = std::system(cmd.c_str());
    if (out) *out = ReadFile(outFile);
    if (err) *err = ReadFile(errFile);
    std::error_code ec;
    fs::remove(outFile, ec);
    fs::remove(errFile, ec);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1000;
}

}  // namespace ectest
