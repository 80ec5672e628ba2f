#include "main/Cli.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "json/Json.h"
#include "schema/Dialect.h"
#include "update/Update.h"

namespace ensdf {

namespace {

constexpr std::string_view usageText =
    "usage: tabulon modified.ens --base original.json [-o updated.json] [--report FILE]\n"
    "                  [--history-author NAME] [--history-comment TEXT] [--history-date YYYY-MM-DD]\n"
    "                  [--endpoint-rounding nndc|ensdf] [--strict] [-q]\n"
    "       tabulon file.ens [-o new.json] [--report FILE] [--history-...] [--endpoint-rounding ...] [-q]\n"
    "                  (creation of a JSON file, schema 1.0.0, without --base)\n";

// The option values of one run.
struct CliOptions {
    std::string inputPath;
    std::string basePath;
    std::string outputPath;  // empty: standard output
    std::string reportPath;  // empty: standard error
    std::string historyAuthor;
    std::string historyComment;
    std::string historyDate;
    bool ensdfRounding = false;
    bool strict = false;
    bool quiet = false;
};

// What the argument scan decided: run with the options, or stop at once with an exit code.
struct ScanResult {
    CliOptions options;
    bool stop = false;
    int exitCode = 0;
};

ScanResult scanArguments(int argc, char** argv) {
    ScanResult result;
    CliOptions& o = result.options;
    auto stopWith = [&result](int code) {
        result.stop = true;
        result.exitCode = code;
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* valueOf = nullptr;
        bool rounding = false;
        if (arg == "-o") valueOf = &o.outputPath;
        else if (arg == "--base") valueOf = &o.basePath;
        else if (arg == "--report") valueOf = &o.reportPath;
        else if (arg == "--history-author") valueOf = &o.historyAuthor;
        else if (arg == "--history-comment") valueOf = &o.historyComment;
        else if (arg == "--history-date") valueOf = &o.historyDate;
        else if (arg == "--endpoint-rounding") rounding = true;

        if (valueOf || rounding) {
            // A value option as the last argument has the empty value.
            std::string value = i + 1 < argc ? argv[++i] : "";
            if (valueOf) {
                *valueOf = std::move(value);
            } else if (value == "ensdf") {
                o.ensdfRounding = true;
            } else if (value != "nndc") {
                std::cerr << "--endpoint-rounding: nndc or ensdf\n";
                return stopWith(2);
            }
        } else if (arg == "--strict") {
            o.strict = true;
        } else if (arg == "-q" || arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "-h" || arg == "--help") {
            std::cerr << usageText;
            return stopWith(0);
        } else if (!arg.empty() && arg.front() == '-') {
            std::cerr << "unknown option " << arg << '\n' << usageText;
            return stopWith(2);
        } else {
            o.inputPath = std::string(arg);
        }
    }
    if (o.inputPath.empty()) {
        std::cerr << usageText;
        return stopWith(2);
    }
    return result;
}

// Writes over `path` so that a failed run never leaves a truncated file in place of a good one:
// `write` fills a fresh file in the same folder, which is then renamed over the target. Targets
// that are not regular files (a device, a pipe) are written directly.
bool writeFileSafely(const std::string& path, const std::function<void(std::ostream&)>& write) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        write(out);
        out.flush();
        return static_cast<bool>(out);
    }
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        // Replace the file the link names, not the link.
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return false;

    std::random_device seed;
    std::mt19937_64 random(seed());
    fs::path temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / ("." + target.filename().string() + ".tmp" + std::to_string(random() % 1000000000));
        if (!fs::exists(temp, ec)) break;
    }
    bool written = false;
    try {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        write(out);
        out.flush();
        written = static_cast<bool>(out);
        out.close();
        written = written && !out.fail();
    } catch (...) {
        fs::remove(temp, ec);  // no half-written temporary left behind
        throw;
    }
    if (written && fs::exists(status)) {
        // Keep the permissions of the file being replaced.
        fs::permissions(temp, status.permissions(), ec);
    }
    if (written) {
        fs::rename(temp, target, ec);
        written = !ec;
    }
    if (!written) fs::remove(temp, ec);
    return written;
}

// Writes the document to the output file or standard output; false (after the message) when the
// file cannot be written.
bool writeDocument(const CliOptions& o, const Json& document) {
    // Written as it is formatted: a large document is never held whole as text.
    if (o.outputPath.empty()) {
        document.dump(std::cout, 4);
        std::cout.flush();
        if (!std::cout) {
            // A full disk or a closed pipe: the document is incomplete, which must not pass as success.
            std::cerr << "cannot write standard output\n";
            return false;
        }
        return true;
    }
    if (!writeFileSafely(o.outputPath, [&document](std::ostream& out) { document.dump(out, 4); })) {
        std::cerr << "cannot write " << o.outputPath << '\n';
        return false;
    }
    return true;
}

// Writes the summary or report unless quiet: to the report file if one was named (a file that
// cannot be opened loses the report, nothing more), else to standard error.
void writeReport(const CliOptions& o, const std::string& text) {
    if (o.quiet) return;
    if (o.reportPath.empty()) {
        std::cerr << text;
        std::cerr.flush();
        return;
    }
    std::ofstream out(o.reportPath, std::ios::binary | std::ios::trunc);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

int runCreation(const CliOptions& o) {
    const std::vector<std::string> cards = readCards(o.inputPath);
    CreateOptions options;
    options.historyAuthor = o.historyAuthor;
    options.historyComment = o.historyComment;
    options.historyDate = o.historyDate;
    options.ensdfRounding = o.ensdfRounding;
    CreateReport created;
    const Json document = createJsonFromEnsdf(cards, options, created);

    if (!writeDocument(o, document)) return 1;

    std::string report = "JSON schema version: 1.0.0 (+ spectralShape extension), file created from " +
                         o.inputPath + "\n";
    report += std::to_string(created.levelCount) + " level(s), " + std::to_string(created.gammaCount) +
              " gamma(s), " + std::to_string(created.betaCount) + " beta(s), " +
              std::to_string(created.alphaCount) + " alpha(s); " +
              std::to_string(created.calculatedEndpointCount) + " calculated endpoint energy(ies)\n";
    for (const std::string& w : created.warnings) report += "warning: " + w + "\n";
    writeReport(o, report);
    return 0;
}

int runUpdate(const CliOptions& o) {
    Json document = Json::parseFile(o.basePath);
    const std::vector<std::string> cards = readCards(o.inputPath);
    UpdateOptions options;
    options.historyAuthor = o.historyAuthor;
    options.historyComment = o.historyComment;
    options.historyDate = o.historyDate;
    options.ensdfRounding = o.ensdfRounding;
    const UpdateReport updated = updateJsonFromEnsdf(document, cards, options);

    if (o.strict && updated.recordsAddedOrRemoved != 0) {
        std::string refusal;
        for (const std::string& w : updated.warnings) refusal += "warning: " + w + "\n";
        refusal += "error: records added or removed in " + o.inputPath + " (--strict): JSON not written\n";
        std::cerr << refusal;
        std::cerr.flush();
        return 3;
    }

    if (!writeDocument(o, document)) return 1;

    std::string report = "JSON schema version: " + dialectName(updated.dialect) + "\n";
    report += std::to_string(updated.modifications.size()) + " modification(s)\n";
    for (const std::string& m : updated.modifications) report += "  " + m + "\n";
    for (const std::string& w : updated.warnings) report += "warning: " + w + "\n";
    writeReport(o, report);
    return updated.recordsAddedOrRemoved != 0 ? 3 : 0;
}

}  // namespace

int runCli(int argc, char** argv) {
    ScanResult scan = scanArguments(argc, argv);
    if (scan.stop) return scan.exitCode;
    try {
        return scan.options.basePath.empty() ? runCreation(scan.options) : runUpdate(scan.options);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace ensdf
