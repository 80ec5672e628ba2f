// Run flow of ecsum: command line, version file, input file of nucleus blocks,
// and the loop that reads, sums and writes each block.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "AtomicFile.h"
#include "EcsumRun.h"
#include "JsonTwin.h"
#include "ReadTrans.h"
#include "RunLog.h"
#include "Summation.h"
#include "SvgPlot.h"

namespace {

constexpr std::string_view kMissingVersion = "The file ./resources/version.txt was not found -- default: ";
constexpr std::string_view kDefaultVersion = "Version: 3.0 (10/2026)";
constexpr std::string_view kCitation =
    "ecsum: total neutrino and internal-bremsstrahlung photon spectra of electron-capture "
    "decays, Orvane package, version 3.0 (2026).";

// More mantissa decimals than a double holds are meaningless, and a huge
// precision would make every table cell gigabytes long.
constexpr int kMaxNdec = 17;

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A line longer than this is no line of an input file: reading stops there, so that memory
// follows the lines and not a file without line ends.
constexpr std::size_t kMaxInputLine = 65536;

// The input file a line at a time, with the number of the line.
class InputLines {
public:
    explicit InputLines(std::istream& in) : in_(in) {}
    // The next line without its line feed; false at the end of the file or at a runaway line.
    bool Get(std::string& line) {
        line.clear();
        if (runaway_ != 0) return false;
        std::streambuf* file = in_.rdbuf();
        int c = file->sbumpc();
        if (c == std::char_traits<char>::eof()) return false;
        ++number_;
        for (; c != std::char_traits<char>::eof() && c != '\n'; c = file->sbumpc()) {
            if (line.size() >= kMaxInputLine) {
                runaway_ = number_;
                line.clear();
                return false;
            }
            line += static_cast<char>(c);
        }
        return true;
    }
    std::size_t RunawayLine() const { return runaway_; }  // 0 when none was met

private:
    std::istream& in_;
    std::size_t number_ = 0;
    std::size_t runaway_ = 0;
};

// Next line that is not blank after trimming, trimmed; false at the end.
bool NextNonBlank(InputLines& in, std::string& line) {
    std::string raw;
    while (in.Get(raw)) {
        line = Trim(raw);
        if (!line.empty()) return true;
    }
    return false;
}

}  // namespace

int LeadingInt(std::string_view s) {
    std::string t(s);
    errno = 0;
    long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double LeadingDouble(std::string_view s) {
    std::string t(s);
    double v = std::strtod(t.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

std::string InstallDir(const Tools& tools, const char* ovinstall) {
    // An empty value is taken as unset: "/resources" would name the root.
    std::string dir = ovinstall && *ovinstall ? ovinstall : ".";
    for (std::size_t p = dir.find('\\'); p != std::string::npos && p > 0; p = dir.find('\\'))
        dir = tools.ReplaceStr(dir, "\\", "/", 1);
    return dir;
}

VersionInfo ReadVersionFile(const std::string& installDir) {
    VersionInfo v;
    std::vector<std::string> L;
    if (!ReadLines(installDir + "/resources/version.txt", L)) {
        v.s_version = std::string(kMissingVersion) + std::string(kDefaultVersion);
        v.s_reference = std::string(kMissingVersion) + std::string(kCitation);
        return v;
    }
    if (L.size() > 1) v.s_version = Trim(L[1]);
    if (L.size() > 2) {
        v.s_reference = Trim(L[2]);
        if (v.s_reference.size() > 9) v.s_reference.erase(0, 9);
    }
    return v;
}

std::string VersionLine(const std::string& installDir) {
    std::vector<std::string> L;
    if (ReadLines(installDir + "/resources/version.txt", L) && L.size() > 1)
        return "ecsum " + Trim(L[1]);
    return "ecsum " + std::string(kDefaultVersion);
}

NucleusLabel ParseNucleusLabel(std::string_view label) {
    NucleusLabel n;
    if (!label.empty() && label.back() == ':') label.remove_suffix(1);
    std::size_t m = label.find('-');
    n.name = std::string(label.substr(0, m));
    std::string_view mass = m == std::string_view::npos ? std::string_view() : label.substr(m + 1);
    n.A = LeadingInt(mass);
    n.is_m = !mass.empty() && mass.back() == 'm';
    return n;
}

std::string NucName(const NucleusLabel& n) {
    return n.name + "-" + std::to_string(n.A) + (n.is_m ? "m" : "");
}

std::string TotalFileName(const std::string& dir, const NucleusLabel& n) {
    return dir + "capt_" + n.name + std::to_string(n.A) + (n.is_m ? "m" : "") + "_tot.ov";
}

std::string FixedStepFileName(const std::string& totalName) {
    return totalName.substr(0, totalName.size() >= 3 ? totalName.size() - 3 : 0) + "_myEstep.ov";
}

namespace {

// Messages for the person running the program, one line each, unless -q.
class UserMessages {
public:
    UserMessages(std::ostream& err, bool quiet) : err_(err), quiet_(quiet) {}
    void Line(const std::string& text) const {
        if (!quiet_) err_ << "ecsum: " << text << '\n';
    }

private:
    std::ostream& err_;
    bool quiet_;
};

// Opens the input file; on failure why says what the system reported.
bool OpenInput(const std::string& path, std::ifstream& in, std::string& why) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (std::filesystem::is_directory(st)) {
        why = std::make_error_code(std::errc::is_a_directory).message();
        return false;
    }
    if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
        // A device never ends and a pipe may never be written: neither is an input file.
        why = "not a regular file";
        return false;
    }
    errno = 0;
    in.open(path, std::ios::binary);
    if (in) return true;
    const int e = errno;
    if (e != 0) why = std::generic_category().message(e);
    else if (ec) why = ec.message();
    else why = "cannot be read";
    return false;
}

// Writes one output file whole; when it cannot be, logs it and tells the user.
bool WriteOutput(const std::string& name, const std::string& text, const UserMessages& msg) {
    if (WriteWholeFile(name, text)) return true;
    LogTotalFileError(name);
    msg.Line("Total file " + name + " cannot be created.");
    return false;
}

std::string TransitionCounts(std::size_t used, std::size_t listed) {
    const std::size_t left = listed - used;
    return std::to_string(used) + " of " + std::to_string(listed) + " transition(s) used, " +
           (left == 0 ? std::string("none left out.")
                      : std::to_string(left) + " left out (see mult.log).");
}

// Reads the transitions of the block whose header was just read, writes its
// files and check lines; returns the summary line of the block.
std::string RunBlock(const Tools& tools, const RunSettings& set, const VersionInfo& ver,
                     const UserMessages& msg, InputLines& in, std::ostream& out,
                     const NucleusLabel& nuc, int Ntrans) {
    const std::string s_nucname = NucName(nuc);
    std::vector<ECTrans> VT;
    std::string dir;
    for (int i = 0; i < Ntrans; ++i) {
        std::string line;
        if (!NextNonBlank(in, line)) break;
        std::string outf, d;
        for (const std::string& tok : Split(line)) {
            if (StartsWith(tok, "outf=")) outf = tok.substr(5);
            else if (StartsWith(tok, "dir=")) d = tok.substr(4);
        }
        if (dir.empty()) dir = d;
        ECTrans T;
        T.file = outf;
        T.path = d + outf;
        if (!outf.empty()) ReadTrans(&tools, T);
        else T.reason = "no output file (outf=) in the command line";
        VT.push_back(std::move(T));
    }
    if (VT.empty() && !set.is_check) return s_nucname + ": no total file; " + TransitionCounts(0, 0);

    std::vector<const ECTrans*> V;
    for (const ECTrans& t : VT) {
        if (t.valid) V.push_back(&t);
        else LogFile(t.path.empty() ? t.file : t.path, t.reason);
    }
    if (set.is_check) {
        out << "\necsum -check : " << s_nucname << " (" << V.size() << "/" << Ntrans
            << " valid transition(s))\n";
        for (const ECTrans& t : VT)
            if (!t.valid) out << "  excluded: " << t.file << " -- " << t.reason << "\n";
    }
    const std::string counts = TransitionCounts(V.size(), VT.size());
    if (V.empty()) return s_nucname + ": no total file; " + counts;

    const BlockFlags flags = ComputeFlags(V);
    const std::vector<std::string> warnings = WarningLines(VT, flags);
    const std::string totalName = TotalFileName(dir, nuc);
    const BlockTotals B = ComputeTotals(&tools, V, set.fixed_Estep);
    std::ostringstream tot;
    WriteTotalFile(tot, &tools, B, warnings, ver, s_nucname, set.Ndec);
    if (!WriteOutput(totalName, tot.str(), msg))
        return s_nucname + ": total file " + totalName + " not written (it cannot be created); " + counts;
    if (set.is_check) out << CheckNeutrinoText(&tools, B) << CheckIBText(&tools, B);

    if (B.has_fix) {
        std::ostringstream fix;
        WriteFixedStepFile(fix, B, &tools, ver, totalName, set.Ndec);
        WriteOutput(FixedStepFileName(totalName), fix.str(), msg);
        if (set.is_check) out << CheckFixedText(&tools, B);
    }
    if (set.plot_svg) WriteOutput(totalName + ".svg", SvgPlot(B, s_nucname, totalName), msg);
    if (set.json)
        WriteOutput(totalName + ".json",
                    JsonTwin(&tools, B, VT, ver, s_nucname, totalName), msg);
    return s_nucname + ": total file " + totalName + " written; " + counts;
}

}  // namespace

int RunEcsum(const std::vector<std::string>& args, const char* ovinstall, std::ostream& out) {
    std::ostringstream discarded;
    return RunEcsum(args, ovinstall, out, discarded);
}

int RunEcsum(const std::vector<std::string>& args, const char* ovinstall, std::ostream& out,
             std::ostream& err) {
    Tools tools;
    const std::string installDir = InstallDir(tools, ovinstall);
    RunSettings set = ParseArgs(args);
    const UserMessages msg(err, set.quiet);
    if (set.help) {
        out << UsageText();
        return 0;
    }
    if (set.version) {
        out << VersionLine(installDir) << '\n';
        return 0;
    }
    for (const std::string& w : set.warnings) msg.Line("warning: " + w);
    if (Trim(set.inpf).empty()) {
        msg.Line("An input file must be given!");
        msg.Line("Name it with inpf=<input file>; ecsum --help lists every argument.");
        return ExitStatus(1);
    }
    if (set.Ndec < 1) set.Ndec = 5;
    set.Ndec = std::min(set.Ndec, kMaxNdec);
    if (set.my_unc_digit > 0) tools.Set_Unc_Digit(set.my_unc_digit);
    const VersionInfo ver = ReadVersionFile(installDir);

    std::ifstream in;
    std::string why;
    if (!OpenInput(set.inpf, in, why)) {
        msg.Line("cannot open the input file " + set.inpf + ": " + why);
        return ExitStatus(1);
    }
    InputLines lines(in);
    std::string l1, l2, l3;
    lines.Get(l1);
    lines.Get(l2);
    lines.Get(l3);
    std::vector<std::string> t2 = Split(l2), t3 = Split(l3);
    const int NRN = t2.empty() ? 0 : LeadingInt(t2.back());
    if (t3.empty() || t3.back() != "ec") {
        msg.Line(std::string("The input file must be of transition type 'ec'. Line 3 of ") + set.inpf +
                 (t3.empty() ? " is blank or missing." : " ends with \"" + t3.back() + "\"."));
        return ExitStatus(2);
    }

    std::vector<std::string> summary;
    for (int b = 0; b < NRN; ++b) {
        std::string header;
        if (!NextNonBlank(lines, header)) break;
        std::vector<std::string> ht = Split(header);
        if (ht.empty()) continue;  // NextNonBlank returns lines with a token
        const int Ntrans = ht.size() > 1 ? LeadingInt(ht[1]) : 0;
        summary.push_back(RunBlock(tools, set, ver, msg, lines, out, ParseNucleusLabel(ht[0]), Ntrans));
    }
    if (lines.RunawayLine() != 0)
        msg.Line("line " + std::to_string(lines.RunawayLine()) + " of " + set.inpf + " is longer than " +
                 std::to_string(kMaxInputLine) + " characters: the input file is read no further");
    for (const std::string& line : summary) msg.Line(line);
    return 0;
}
