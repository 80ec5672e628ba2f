// Command-line arguments of ecsum: settings, warnings for the ones it does
// not know, and the usage text.
#include <algorithm>
#include <array>

#include "EcsumRun.h"

namespace {

// Arguments that take a value keep their '=', because ClosestArgument compares names cut after the
// '='. The array size must equal the entry count.
constexpr std::array<std::string_view, 11> kKnownArguments = {
    "inpf=", "outprec=", "myEstep=", "unc_digit=", "plot=", "json=",
    "-check", "-q", "--help", "-h", "--version"};

// substr clips to the length of s, so a string shorter than the prefix gives false.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Levenshtein distance with one rolling row: each insertion, deletion or substitution costs 1. For
// example, "inpf" and "inpf=" are at distance 1.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diag keeps the previous row's value at j-1 before it is overwritten; up keeps it at j
        // for the next column.
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Used both for unknown dash options and for unknown plain arguments.
std::string Unknown(const std::string& a) {
    return "unknown argument \"" + a + "\" ignored; the closest known argument is " +
           ClosestArgument(a);
}

}  // namespace

// The value is cut off but the '=' kept, so "outprc=3" is compared as "outprc=" and lies at
// distance 1 from "outprec=". Ties go to the earlier entry because the test is strict.
std::string ClosestArgument(std::string_view arg) {
    const std::size_t eq = arg.find('=');
    const std::string_view name = eq == std::string_view::npos ? arg : arg.substr(0, eq + 1);
    std::string_view best = kKnownArguments[0];
    std::size_t bestDistance = EditDistance(name, best);
    for (std::string_view k : kKnownArguments) {
        const std::size_t d = EditDistance(name, k);
        if (d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return std::string(best);
}

// Arguments are handled one by one, so a repeated setting overrides an earlier one. --help, -h and
// --version are tested before the generic dash branch, otherwise they would be reported as
// unknown. Unknown or malformed arguments only add warnings.
RunSettings ParseArgs(const std::vector<std::string>& args) {
    RunSettings r;
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            r.help = true;
        } else if (a == "--version") {
            r.version = true;
        } else if (StartsWith(a, "-")) {
            if (a == "-check") r.is_check = true;
            else if (a == "-q") r.quiet = true;
            else r.warnings.push_back(Unknown(a));
        } else if (StartsWith(a, "inpf=")) {
            // "inpf=" alone gives an empty file name.
            r.inpf = a.substr(5);
        } else if (StartsWith(a, "outprec=")) {
            r.Ndec = LeadingInt(std::string_view(a).substr(8));
        } else if (StartsWith(a, "myEstep=")) {
            r.fixed_Estep = LeadingDouble(std::string_view(a).substr(8));
        } else if (StartsWith(a, "unc_digit=")) {
            r.my_unc_digit = LeadingDouble(std::string_view(a).substr(10));
        } else if (StartsWith(a, "plot=")) {
            const std::string v = a.substr(5);
            // Only the exact values svg and none are accepted; anything else leaves plot_svg
            // unchanged and adds a warning.
            if (v == "svg") r.plot_svg = true;
            else if (v == "none") r.plot_svg = false;
            else r.warnings.push_back("\"" + a + "\" ignored; plots are written with plot=svg");
        } else if (StartsWith(a, "json=")) {
            const std::string v = a.substr(5);
            // As with plot=, only "1" or "0" change the setting.
            if (v == "1") r.json = true;
            else if (v == "0") r.json = false;
            else r.warnings.push_back("\"" + a + "\" ignored; the JSON twin is written with json=1");
        } else {
            r.warnings.push_back(Unknown(a));
        }
    }
    return r;
}

// The options listed here match the prefixes and flags ParseArgs accepts.
std::string UsageText() {
    return "Usage: ecsum inpf=<input file> [outprec=<n>] [myEstep=<keV>] [unc_digit=<d>]\n"
           "             [plot=svg] [json=1] [-check] [-q]\n"
           "       ecsum --help | -h | --version\n"
           "\n"
           "Reads the result file of every electron-capture transition listed in the input\n"
           "file and writes, per nucleus, the total file capt_<nucleus>_tot.ov: the\n"
           "transitions with their absolute intensities, the energy balance, and the total\n"
           "neutrino and internal-bremsstrahlung photon spectra.\n"
           "\n"
           "  inpf=<file>     input file: title, number of nuclei, type ec, then per nucleus\n"
           "                  a header line and one line per transition with outf= and dir=\n"
           "  outprec=<n>     mantissa decimals of the spectrum values (default 5)\n"
           "  myEstep=<keV>   also write both spectra on this constant energy step into\n"
           "                  capt_<nucleus>_tot_myEstep.ov\n"
           "  unc_digit=<d>   uncertainties whose leading digits are below d keep two\n"
           "                  significant digits, the others one (default 50)\n"
           "  plot=svg        also write <total file>.svg: both total spectra on a\n"
           "                  logarithmic scale, with one-sigma bands and the discrete lines\n"
           "  json=1          also write <total file>.json: the transition table, the energy\n"
           "                  balance and both spectra as numbers with their uncertainties\n"
           "  -check          print a summary and consistency checks per nucleus\n"
           "  -q              print nothing on standard error\n"
           "  -h, --help      print this text and exit\n"
           "  --version       print the version and exit\n"
           "\n"
           "The environment variable OVINSTALL names the installation folder, whose\n"
           "resources/version.txt gives the version and the reference written in every file.\n"
           "Transitions left out are logged in mult.log, fatal input errors in exit.log\n"
           "(both in the current folder, appended to). Exit code 0 after a complete run,\n"
           "255 (-1) when the input file is missing, unreadable or not of type ec.\n";
}
