// Run flow of ecsum: command line, version file, input file of nucleus blocks,
// and the loop that reads, sums and writes each block.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "EcsumRun.h"
#include "ReadTrans.h"
#include "RunLog.h"
#include "Summation.h"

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

// Next line that is not blank after trimming, trimmed; false at the end.
bool NextNonBlank(std::istream& in, std::string& line) {
    std::string raw;
    while (std::getline(in, raw)) {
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

RunSettings ParseArgs(const std::vector<std::string>& args) {
    RunSettings r;
    for (const std::string& a : args) {
        if (StartsWith(a, "-")) {
            if (a.substr(1) == "check") r.is_check = true;
        } else if (StartsWith(a, "inpf=")) {
            r.inpf = a.substr(5);
        } else if (StartsWith(a, "outprec=")) {
            r.Ndec = LeadingInt(std::string_view(a).substr(8));
        } else if (StartsWith(a, "myEstep=")) {
            r.fixed_Estep = LeadingDouble(std::string_view(a).substr(8));
        } else if (StartsWith(a, "unc_digit=")) {
            r.my_unc_digit = LeadingDouble(std::string_view(a).substr(10));
        }
    }
    return r;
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

int RunEcsum(const std::vector<std::string>& args, const char* ovinstall, std::ostream& out) {
    Tools tools;
    const std::string installDir = InstallDir(tools, ovinstall);
    RunSettings set = ParseArgs(args);
    if (Trim(set.inpf).empty()) return ExitStatus(1);
    if (set.Ndec < 1) set.Ndec = 5;
    set.Ndec = std::min(set.Ndec, kMaxNdec);
    if (set.my_unc_digit > 0) tools.Set_Unc_Digit(set.my_unc_digit);
    const VersionInfo ver = ReadVersionFile(installDir);

    std::error_code ec;
    if (std::filesystem::is_directory(set.inpf, ec)) return ExitStatus(1);
    std::ifstream in(set.inpf, std::ios::binary);
    if (!in) return ExitStatus(1);
    std::string l1, l2, l3;
    std::getline(in, l1);
    std::getline(in, l2);
    std::getline(in, l3);
    std::vector<std::string> t2 = Split(l2), t3 = Split(l3);
    const int NRN = t2.empty() ? 0 : LeadingInt(t2.back());
    if (t3.empty() || t3.back() != "ec") return ExitStatus(2);

    for (int b = 0; b < NRN; ++b) {
        std::string header;
        if (!NextNonBlank(in, header)) break;
        std::vector<std::string> ht = Split(header);
        const NucleusLabel nuc = ParseNucleusLabel(ht[0]);
        const int Ntrans = ht.size() > 1 ? LeadingInt(ht[1]) : 0;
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
        if (VT.empty() && !set.is_check) continue;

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
        if (V.empty()) continue;

        const BlockFlags flags = ComputeFlags(V);
        const std::vector<std::string> warnings = WarningLines(VT, flags);
        const std::string totalName = TotalFileName(dir, nuc);
        std::ofstream tot(totalName, std::ios::binary | std::ios::trunc);
        if (!tot) {
            LogTotalFileError(totalName);
            continue;
        }
        const BlockTotals B = ComputeTotals(&tools, V, set.fixed_Estep);
        WriteTotalFile(tot, &tools, B, warnings, ver, s_nucname, set.Ndec);
        tot.close();
        if (set.is_check) out << CheckNeutrinoText(&tools, B) << CheckIBText(&tools, B);

        if (B.has_fix) {
            std::ofstream fix(FixedStepFileName(totalName), std::ios::binary | std::ios::trunc);
            WriteFixedStepFile(fix, B, &tools, ver, totalName, set.Ndec);
            fix.close();
            if (set.is_check) out << CheckFixedText(&tools, B);
        }
    }
    return 0;
}
