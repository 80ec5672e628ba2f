// Command line, input file and run flow of ecsum.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "TotalWriter.h"

// Settings taken from the key=value arguments.
struct RunSettings {
    std::string inpf;
    int Ndec = 5;
    double fixed_Estep = 0;
    double my_unc_digit = -1;
    bool is_check = false;
    bool quiet = false;     // -q: nothing on standard error
    bool help = false;      // --help or -h
    bool version = false;   // --version
    bool plot_svg = false;  // plot=svg: an SVG plot beside each total file
    bool json = false;      // json=1: a JSON twin beside each total file
    // One text per ignored argument (unknown, or a value that is not
    // understood), in argument order.
    std::vector<std::string> warnings;
};

// Reads the arguments in order; later settings replace earlier ones and
// unknown arguments are ignored with a warning. Values are taken as read (no
// defaults applied).
RunSettings ParseArgs(const std::vector<std::string>& args);

// The known argument closest to arg (edit distance over its name: the text up
// to and including "=", or the whole argument without one).
std::string ClosestArgument(std::string_view arg);

// Usage text of --help, every argument with its meaning; ends with a line feed.
std::string UsageText();

// Leading integer / real of a text, 0 when there is none (clamped to int;
// non-finite reals give 0).
int LeadingInt(std::string_view s);
double LeadingDouble(std::string_view s);

// Installation directory from the value of OVINSTALL (nullptr: not set),
// backslashes turned into "/".
std::string InstallDir(const Tools& tools, const char* ovinstall);

// Version texts from installDir + "/resources/version.txt", or the defaults.
VersionInfo ReadVersionFile(const std::string& installDir);

// The line printed by --version: "ecsum " and line 2 of the version file, or
// the built-in version when that file cannot be read.
std::string VersionLine(const std::string& installDir);

// A nucleus block label such as "Tc-99m:".
struct NucleusLabel {
    std::string name;
    int A = 0;
    bool is_m = false;
};
NucleusLabel ParseNucleusLabel(std::string_view label);
// "Tc-99m"
std::string NucName(const NucleusLabel& n);
// dir + "capt_Tc99m_tot.ov"
std::string TotalFileName(const std::string& dir, const NucleusLabel& n);
// "capt_Tc99m_tot_myEstep.ov" beside the total file.
std::string FixedStepFileName(const std::string& totalName);

// One complete run; check-mode lines, usage and version go to out, messages
// for the user (unless -q) to err. Returns the exit code.
int RunEcsum(const std::vector<std::string>& args, const char* ovinstall, std::ostream& out,
             std::ostream& err);
// The same with the messages discarded.
int RunEcsum(const std::vector<std::string>& args, const char* ovinstall, std::ostream& out);
