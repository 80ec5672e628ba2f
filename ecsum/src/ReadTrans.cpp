#include "ReadTrans.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <exception>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The same blanks as Split: a line that trims to nothing has no token, and a
// line with a token does not trim to nothing.
std::string_view TrimView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b])) ++b;
    while (e > b && IsSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// Length of the longest prefix of s (after leading white space, counted from
// the start of s) that is a decimal number; 0 when there is none.
std::size_t NumberPrefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i])) { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) { ++i; ++digits; }
    }
    if (digits == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        std::size_t edigits = 0;
        while (j < s.size() && IsDigit(s[j])) { ++j; ++edigits; }
        if (edigits > 0) i = j;  // "2e" is the number 2 followed by text
    }
    return i;
}

// Value of text, which NumberPrefix accepts whole; false when it is not finite.
bool ToDouble(std::string_view text, double& v) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    const char* b = text.data() + i;
    const char* e = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || ptr != e) {
        // Out of range (also gradual underflow): let strtod decide.
        v = std::strtod(std::string(text).c_str(), nullptr);
    }
    return std::isfinite(v);
}

// Value of a whole token; false when it is not one finite number.
bool ParseNumber(std::string_view s, double& v) {
    const std::size_t len = NumberPrefix(s);
    return len != 0 && len == s.size() && ToDouble(s, v);
}

// Leading number of a text (0 when it does not begin with a finite one).
double LeadingNumber(std::string_view text) {
    std::size_t len = NumberPrefix(text);
    double v = 0;
    if (len == 0 || !ToDouble(text.substr(0, len), v)) return 0;
    return v;
}

// Tokens of s as views into it, into out (reused to avoid allocations).
void SplitViews(std::string_view s, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        std::size_t b = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        if (i > b) out.push_back(s.substr(b, i - b));
    }
}

// "Energy step:" of a section: the number after the first ":" of its line.
double ReadStep(const std::vector<std::string>& L, int from, int to) {
    int i = FindLine(L, from, to, "Energy step:");
    if (i < 0) return 0;
    const std::string& line = L[static_cast<std::size_t>(i)];
    std::size_t c = line.find(':');
    return LeadingNumber(std::string_view(line).substr(c + 1));
}

// Parses the three mandatory values of a spectrum section in order; on the
// first one missing, sets the reason and returns false.
bool ReadAnchors(const Tools* tools, const std::vector<std::string>& L, int from, int to,
                 const char* const (&labels)[3], ValUnc* const (&targets)[3], ECTrans& T) {
    for (int j = 0; j < 3; ++j) {
        if (!ParseIn(tools, L, from, to, labels[j], *targets[j])) {
            const int at = FindLine(L, from, to, labels[j]);
            if (at < 0) {
                T.reason = std::string("anchor '") + labels[j] + "' not found";
            } else {
                // The anchor is there: its value (inf, nan, a word) is what is wrong.
                const std::string& line = L[static_cast<std::size_t>(at)];
                std::string rest = Trim(std::string_view(line).substr(line.find(labels[j]) + std::strlen(labels[j])));
                if (rest.size() > 40) rest = rest.substr(0, 40) + "...";
                T.reason = std::string("no finite value after '") + labels[j] + "' (" + rest + ")";
            }
            return false;
        }
    }
    return true;
}

// Why a spectrum table cannot be used: missing, or fewer than three rows of rising energy.
std::string TableReason(const std::string& table, bool found, std::size_t rows, int outOfOrder) {
    if (!found) return table + " table not found";
    if (outOfOrder > 0)
        return table + " table: energies do not increase (" + std::to_string(outOfOrder) + " of " +
               std::to_string(rows + static_cast<std::size_t>(outOfOrder)) + " rows out of order)";
    return table + " table too short (" + std::to_string(rows) + " row(s) of numbers, at least 3 needed)";
}

constexpr std::string_view kPerCapture = "(per electron capture)";
constexpr std::string_view kPerCaptureReason =
    "spectra normalized per electron capture, absolute intensity unknown";

}  // namespace

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    // Only a regular file has an end to read up to: a device such as
    // /dev/zero never ends and a pipe may block for ever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(size));
    } catch (const std::exception&) {  // larger than memory: cannot be read whole
        return false;
    }
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return false;
    lines.reserve(lines.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        std::size_t end = e;
        if (end > b && text[end - 1] == '\r') --end;
        lines.emplace_back(text, b, end - b);
        b = e + 1;
    }
    return true;
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::vector<std::string> Split(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        std::size_t b = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        if (i > b) out.emplace_back(s.substr(b, i - b));
    }
    return out;
}

bool IsNumber(std::string_view s) {
    double v;
    return ParseNumber(s, v);  // 1e999 is well formed but not a usable value
}

int FindLine(const std::vector<std::string>& L, int from, int to, std::string_view key) {
    int b = from < 0 ? 0 : from;
    int e = to < static_cast<int>(L.size()) ? to : static_cast<int>(L.size());
    for (int i = b; i < e; ++i)
        if (L[static_cast<std::size_t>(i)].find(key) != std::string::npos) return i;
    return -1;
}

int FindTrim(const std::vector<std::string>& L, int from, int to, std::string_view key) {
    int b = from < 0 ? 0 : from;
    int e = to < static_cast<int>(L.size()) ? to : static_cast<int>(L.size());
    for (int i = b; i < e; ++i)
        if (TrimView(L[static_cast<std::size_t>(i)]) == key) return i;
    return -1;
}

bool TakeValUnc(const Tools* tools, const std::vector<std::string>& V, std::size_t& k,
                ValUnc& x) {
    if (k >= V.size() || !IsNumber(V[k])) return false;
    std::size_t j = k;
    std::string s = V[j++];
    if (j < V.size() && !V[j].empty() && V[j][0] == '(') {
        std::string unc = V[j++];
        while (unc.find(')') == std::string::npos && j < V.size()) unc += " " + V[j++];
        s += " " + unc;
    }
    std::vector<double> r = tools->InvResRondTxt(s);
    // An uncertainty text such as "(inf)" must not poison the totals.
    if (r.size() < 2 || !std::isfinite(r[0]) || !std::isfinite(r[1])) return false;
    k = j;
    x.v = r[0];
    x.u = r[1];
    x.ok = true;
    x.s = s;
    return true;
}

bool ParseAfter(const Tools* tools, std::string_view line, std::string_view label, ValUnc& x) {
    std::size_t p = line.find(label);
    if (p == std::string_view::npos) return false;
    std::vector<std::string> tok = Split(line.substr(p + label.size()));
    std::size_t k = 0;
    return TakeValUnc(tools, tok, k, x);
}

bool ParseIn(const Tools* tools, const std::vector<std::string>& L, int from, int to,
             std::string_view label, ValUnc& x) {
    int i = FindLine(L, from, to, label);
    if (i < 0) return false;
    return ParseAfter(tools, L[static_cast<std::size_t>(i)], label, x);
}

std::string ParseLevel(std::string_view line) {
    constexpr std::string_view key = "Daughter nucleus:";
    std::size_t p = line.find(key);
    if (p == std::string_view::npos) return {};
    std::string rest = Trim(line.substr(p + key.size()));
    std::size_t br = rest.rfind(']');
    if (br != std::string::npos) {
        rest = rest.substr(br + 1);
    } else {
        std::size_t b = rest.find(' ');
        rest = b == std::string::npos ? std::string() : rest.substr(b + 1);
    }
    rest = Trim(rest);
    if (rest.size() > 2 && rest.compare(rest.size() - 3, 3, "keV") == 0) {
        rest.resize(rest.size() - 3);
        rest = Trim(rest);
    }
    return rest;
}

void ReadTable(const std::vector<std::string>& L, int ihead, std::vector<double>& VE,
               std::vector<double>& VS, std::vector<double>& VU, int& ndup) {
    std::vector<std::string_view> tok;
    for (std::size_t i = static_cast<std::size_t>(ihead) + 1; i < L.size(); ++i) {
        SplitViews(L[i], tok);
        double E, S, U;
        if (tok.size() < 3 || !ParseNumber(tok[0], E) || !ParseNumber(tok[1], S) ||
            !ParseNumber(tok[2], U))
            break;
        if (!VE.empty() && !(E > VE.back())) {
            ++ndup;
            continue;
        }
        VE.push_back(E);
        VS.push_back(S);
        VU.push_back(U);
    }
}

namespace {

// The "Iec = ..." line: the absolute capture intensity when no neutrino spectrum gives it.
void ReadIec(const Tools* tools, const std::vector<std::string>& L, ECTrans& T) {
    std::vector<std::string_view> views;
    for (const std::string& line : L) {
        std::size_t f = 0;  // cheap test of the first token before splitting
        while (f < line.size() && IsSpace(line[f])) ++f;
        if (line.compare(f, 3, "Iec") != 0) continue;
        SplitViews(line, views);
        if (views.size() >= 3 && views[0] == "Iec" && views[1] == "=") {
            std::vector<std::string> tok(views.begin(), views.end());
            std::size_t k = 2;
            TakeValUnc(tools, tok, k, T.Iec);
            break;
        }
    }
}

void ReadEnergyBalance(const Tools* tools, const std::vector<std::string>& L, int from, int to, ECTrans& T) {
    ParseIn(tools, L, from, to, "Available energy:", T.Eavail);
    ParseIn(tools, L, from, to, "Average neutrino energy:", T.Enu);
    ParseIn(tools, L, from, to, "Average IB photon energy:", T.Eg);
    ParseIn(tools, L, from, to, "Average recoil energy:", T.Erec);
    ParseIn(tools, L, from, to, "Average atomic energy:", T.Eat);
    ParseIn(tools, L, from, to, "including shaking:", T.Esh);
    ParseIn(tools, L, from, to, "--> Sum:", T.Esum);
    T.has_bal = T.Eavail.ok && T.Enu.ok && T.Erec.ok && T.Eat.ok && T.Esum.ok;
}

// The rows of the neutrino-line table after its heading at il; false (with the reason) on an
// unreadable row.
bool ReadNeutrinoLines(const Tools* tools, const std::vector<std::string>& L, int il, int to, ECTrans& T) {
    for (int i = il + 2; i < to; ++i) {
        const std::string& row = L[static_cast<std::size_t>(i)];
        std::vector<std::string> tok = Split(row);
        if (tok.empty()) break;
        NuLine nl;
        nl.shell = tok[0];
        std::size_t k = 1;
        if (T.has_sterile && tok.size() >= 2) {
            nl.channel = tok[1];
            k = 2;
        }
        ValUnc e, in;
        if (!TakeValUnc(tools, tok, k, e) || !TakeValUnc(tools, tok, k, in)) {
            T.reason = "unreadable neutrino line '" + Trim(row) + "'";
            return false;
        }
        nl.E = e.v;
        nl.sE = e.s;
        nl.I = in.v;
        nl.sI = in.s;
        nl.level = T.level;
        nl.file = T.file;
        T.Vlines.push_back(std::move(nl));
    }
    return true;
}

// The neutrino spectrum section from..to; false (with the reason) when it cannot be read.
bool ReadNeutrinoSpectrum(const Tools* tools, const std::vector<std::string>& L, int from, int to, ECTrans& T) {
    T.has_nu = true;
    if (!ReadAnchors(tools, L, from, to,
                     {"Maximum neutrino kinetic energy:", "Mean neutrino kinetic energy:", "Neutrino intensity:"},
                     {&T.Tmax, &T.Tmean, &T.Inu}, T))
        return false;
    const std::string& iline = L[static_cast<std::size_t>(FindLine(L, from, to, "Neutrino intensity:"))];
    if (iline.find(kPerCapture) != std::string::npos) {
        T.reason = kPerCaptureReason;
        return false;
    }
    if (!ParseAfter(tools, iline, "lines:", T.Ilines)) {
        T.reason = "anchor 'lines:' not found";
        return false;
    }
    T.has_cont = ParseAfter(tools, iline, "continuum:", T.Icont);
    T.stepnu = ReadStep(L, from, to);
    T.shake = FindLine(L, from, to, "Shaking not included") >= 0;

    const int il = FindLine(L, from, to, "Neutrino lines (non-radiative capture)");
    if (il < 0 || il + 1 >= to || L[static_cast<std::size_t>(il + 1)].find("Subshell") == std::string::npos) {
        T.reason = "anchor 'Neutrino lines (non-radiative capture)' not found";
        return false;
    }
    T.has_sterile = L[static_cast<std::size_t>(il + 1)].find("Channel") != std::string::npos;
    if (!ReadNeutrinoLines(tools, L, il, to, T)) return false;

    if (T.has_cont) {
        const int ic = FindLine(L, from, to, "Continuum (radiative capture)");
        const int ih = ic >= 0 ? FindLine(L, ic + 1, to, "E(keV)") : -1;
        if (ih >= 0) ReadTable(L, ih, T.VEc, T.VSc, T.VUc, T.ndup_c);
        if (T.VEc.size() < 3) {
            T.reason = TableReason("neutrino continuum", ih >= 0, T.VEc.size(), T.ndup_c);
            return false;
        }
    }
    return true;
}

// The internal-bremsstrahlung photon spectrum from `from` to the end; false (with the reason)
// when it cannot be read.
bool ReadIbSpectrum(const Tools* tools, const std::vector<std::string>& L, int from, ECTrans& T) {
    const int n = static_cast<int>(L.size());
    T.has_ib = true;
    if (!ReadAnchors(tools, L, from, n, {"Maximum photon energy:", "Mean photon energy:", "Photon intensity:"},
                     {&T.kmax, &T.kmean, &T.Iph}, T))
        return false;
    const std::string& pline = L[static_cast<std::size_t>(FindLine(L, from, n, "Photon intensity:"))];
    if (pline.find(kPerCapture) != std::string::npos) {
        T.reason = kPerCaptureReason;
        return false;
    }
    T.stepib = ReadStep(L, from, n);
    const int ih = FindLine(L, from, n, "E(keV)");
    if (ih >= 0) ReadTable(L, ih, T.VEk, T.VSk, T.VUk, T.ndup_k);
    if (T.VEk.size() < 3) {
        T.reason = TableReason("IB photon spectrum", ih >= 0, T.VEk.size(), T.ndup_k);
        return false;
    }
    return true;
}

}  // namespace

void ReadTrans(const Tools* tools, ECTrans& T) {
    T.valid = false;
    std::vector<std::string> L;
    if (!ReadLines(T.path, L)) {
        T.reason = "file not found";
        return;
    }
    const int n = static_cast<int>(L.size());

    int id = FindLine(L, 0, n, "Daughter nucleus:");
    T.level = id >= 0 ? ParseLevel(L[static_cast<std::size_t>(id)]) : std::string();

    ValUnc q;
    if (ParseIn(tools, L, 0, n, "Transition energy:", q)) T.Qtrans = q.s;
    ReadIec(tools, L, T);

    const int iEB = FindTrim(L, 0, n, "Energy balance");
    const int iDB = FindTrim(L, 0, n, "Detailed balance");
    const int iNU = FindTrim(L, 0, n, "Neutrino spectrum");
    const int iIB = FindTrim(L, 0, n, "Internal bremsstrahlung photon spectrum");

    if (iEB >= 0) {
        int iend = n;
        if (iDB > iEB) iend = iDB;
        else if (iNU > iEB) iend = iNU;
        else if (iIB > iEB) iend = iIB;
        ReadEnergyBalance(tools, L, iEB, iend, T);
    }
    if (iNU >= 0 && !ReadNeutrinoSpectrum(tools, L, iNU, iIB > iNU ? iIB : n, T)) return;
    if (iIB >= 0 && !ReadIbSpectrum(tools, L, iIB, T)) return;

    if (T.has_nu) T.Iec = T.Inu;
    if (!T.Iec.ok || !(T.Iec.v > 0)) {
        T.reason = "absolute electron capture intensity not found";
        return;
    }
    T.reason.clear();
    T.valid = true;
}
