// ecsum's whole run flow on a fuzzed input file and fuzzed transition files, in a
// temporary folder of its own for every input, removed when the input is done.
//
// The input is a set of files: the text before the first line that begins with
// "@@@ " is the input file; each such line starts a file named by the rest of the
// line (for example "@@@ results/ar37.ov" or "@@@ resources/version.txt"). Line 1
// of the input file, which ecsum does not read, holds the command-line arguments
// of the run besides "inpf=" (for example "-check myEstep=5 outprec=3").
//
// Every path is kept inside the folder: ".." and a "/" at the start of a value
// ("dir=/", "outf=/") are defused before the files are written.
//
// Properties: the run ends with 0, or with -1 together with exactly one message in
// "exit.log"; "mult.log" holds whole messages only; no output file is empty, and
// no row of numbers in one holds a NaN or an infinity.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EcsumRun.h"
#include "FuzzSupport.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own for every input, removed when the input is done: libFuzzer ends
// some of its runs without calling exit handlers, so nothing is left for them to do.
fs::path makeSandbox() {
    std::string templ = (fs::temp_directory_path() / "fuzz_ecsum_run.XXXXXX").string();
    if (!mkdtemp(templ.data())) fuzz::fail("mkdtemp failed");
    return fs::path(templ);
}

// libFuzzer reads its corpus by relative paths: every run returns here.
const fs::path& startFolder() {
    static const fs::path dir = fs::current_path();
    return dir;
}

// No way out of the folder: no parent steps and no absolute values.
std::string defuse(std::string_view text) {
    std::string s(text);
    for (std::size_t p = s.find(".."); p != std::string::npos; p = s.find("..", p)) s[p + 1] = '_';
    for (std::size_t p = s.find("=/"); p != std::string::npos; p = s.find("=/", p)) s[p + 1] = '_';
    return s;
}

// A file name of the input: relative, at most two levels, no odd characters.
std::string fileName(std::string_view raw) {
    std::string name;
    for (char c : raw) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '.';
        if (plain || (c == '/' && !name.empty() && name.back() != '/')) name += c;
    }
    while (!name.empty() && (name.back() == '/' || name.back() == '.')) name.pop_back();
    if (name.empty() || name[0] == '.' || name == "input.txt" || name.find("/.") != std::string::npos ||
        std::count(name.begin(), name.end(), '/') > 1)
        return {};
    return name;
}

void writeFile(const fs::path& path, std::string_view text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Grids follow the steps and energies of the files: a step below 0.1 keV ("Energy
// step:" of a transition file) or below 1 keV (myEstep=), or energies beyond 20 MeV,
// make grids of up to a million points by design. Such a run takes many seconds under
// the sanitizers and would only slow the search down, so such inputs are skipped; the
// reader target covers these numbers.
bool denseGrid(const std::string& text) {
    for (std::size_t p = text.find("step:"); p != std::string::npos; p = text.find("step:", p + 1)) {
        const std::size_t colon = text.find(':', text.rfind('\n', p) + 1);  // the reader's rule
        const double v = std::strtod(text.c_str() + colon + 1, nullptr);
        if (v > 0 && v < 0.1) return true;
    }
    for (std::size_t p = text.find("myEstep="); p != std::string::npos; p = text.find("myEstep=", p + 1)) {
        const double v = std::strtod(text.c_str() + p + 8, nullptr);
        if (v > 0 && v < 1) return true;
    }
    for (std::size_t p = 0; p < text.size(); ++p) {
        const char c = text[p];
        if ((c >= '0' && c <= '9') && (p == 0 || !(text[p - 1] >= '0' && text[p - 1] <= '9') && text[p - 1] != '.')) {
            const double v = std::strtod(text.c_str() + p, nullptr);
            if (!(v < 2e4)) return true;
        }
    }
    return false;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

void checkExitLog(int rc) {
    const std::string log = fuzz::readFile("exit.log");
    if (rc == 0) {
        if (!log.empty()) fuzz::fail("exit.log written by a run that ended with 0", log);
        return;
    }
    if (rc != -1) fuzz::fail("run ended with a code other than 0 and -1", std::to_string(rc));
    if (log != "In ecsum\nThe input file must be of transition type 'ec'.\n" &&
        log != "In ecsum\nAn input file must be given!\n")
        fuzz::fail("exit.log does not hold exactly one message", log);
}

void checkMultLog() {
    const std::vector<std::string> L = lines(fuzz::readFile("mult.log"));
    if (L.size() % 2 != 0) fuzz::fail("mult.log holds half a message");
    for (std::size_t i = 0; i < L.size(); i += 2) {
        const std::string& m = L[i + 1];
        const bool transition = m.starts_with("Transition file ") &&
                                m.ends_with(". This transition was not accounted for in total spectra.");
        const bool total = m.starts_with("Total file ") && m.ends_with(" cannot be created.");
        if (L[i] != "In ecsum" || !(transition || total)) fuzz::fail("mult.log line is no message", m);
    }
}

// The files the run wrote: those named capt_ that the input did not provide.
// A NaN or infinity is looked for only when the input holds no such text: texts such
// as the level of a transition are copied from the files as they are.
void checkOutputs(const std::set<fs::path>& given, bool lookForNaN) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(fs::current_path(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (!name.starts_with("capt_") || !it->is_regular_file(ec) || given.count(it->path())) continue;
        const std::string text = fuzz::readFile(it->path().string());
        if (text.empty()) fuzz::fail("empty output file", name);
        if (!lookForNaN) continue;
        for (const std::string& l : lines(text)) {
            // Rows of numbers only: names in the header come from the input.
            std::istringstream row(l);
            std::string tok;
            if (!(row >> tok) || !std::isfinite(std::strtod(tok.c_str(), nullptr)) ||
                tok.find_first_of("0123456789") == std::string::npos)
                continue;
            do {
                std::string t;
                for (char c : tok)
                    if (c != '(' && c != ')' && c != '%' && c != '+' && c != '-') t += static_cast<char>(std::tolower(c));
                if (t == "nan" || t == "inf" || t == "infinity") fuzz::fail("output file holds a NaN or infinity", l);
            } while (row >> tok);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = defuse(fuzz::bytes(data, size));
    if (denseGrid(text)) return 0;
    const fs::path sandbox = makeSandbox();
    std::error_code ec;
    fs::current_path(sandbox, ec);
    if (ec) fuzz::fail("cannot enter the temporary folder");

    // Split into the input file and the named files.
    std::string input;
    std::string current;
    std::string currentName = "input.txt";
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t b = 0;
    while (b < text.size()) {
        std::size_t e = text.find('\n', b);
        const std::size_t next = e == std::string::npos ? text.size() : e + 1;
        std::string_view line(text.data() + b, next - b);
        if (line.starts_with("@@@ ")) {
            files.emplace_back(currentName, std::move(current));
            current.clear();
            std::string_view name = line.substr(4);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.remove_suffix(1);
            currentName = fileName(name);
        } else {
            current.append(line);
        }
        b = next;
    }
    files.emplace_back(currentName, std::move(current));
    std::set<fs::path> given;
    for (const auto& [name, body] : files)
        if (!name.empty()) {
            writeFile(sandbox / name, body);
            given.insert(sandbox / name);
        }

    // Arguments: the tokens of line 1 of the input file, then the input file.
    std::vector<std::string> args;
    {
        const std::string& in = files.front().second;
        std::istringstream first(in.substr(0, in.find('\n')));
        for (std::string tok; first >> tok && args.size() < 8;) args.push_back(tok);
    }
    args.push_back("inpf=input.txt");

    std::ostringstream out;
    const int rc = RunEcsum(args, ".", out);
    checkExitLog(rc);
    checkMultLog();
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    checkOutputs(given, lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos);
    fs::current_path(startFolder(), ec);
    fs::remove_all(sandbox, ec);
    return 0;
}
