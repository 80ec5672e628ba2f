#include "main/Cli.h"

#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardStream.h"
#include "json/Error.h"
#include "json/Json.h"
#include "main/Batch.h"
#include "main/DrawMode.h"
#include "main/Options.h"
#include "main/Output.h"
#include "main/Render.h"
#include "json/Utf8.h"
#include "schema/Dialect.h"
#include "schema/DialectDescription.h"
#include "update/Update.h"

namespace ensdf {

namespace {

constexpr std::string_view usageText =
    "usage: tabulon modified.ens --base original.json [-o updated.json] [--report FILE]\n"
    "                  [--history-author NAME] [--history-comment TEXT] [--history-date YYYY-MM-DD]\n"
    "                  [--endpoint-rounding nndc|ensdf] [--strict] [-q]\n"
    "       tabulon file.ens [-o new.json] [--report FILE] [--history-...] [--endpoint-rounding ...] [-q]\n"
    "                  (creation of a JSON file, schema 1.0.0, without --base)\n"
    "       tabulon --render master.json [-o master.ens] [--report FILE] [-q]\n"
    "                  (the ENSDF cards of a JSON document, as an update compares them)\n"
    "       tabulon --draw master.json [-o scheme.svg] [--report FILE] [-q]\n"
    "                  (the level scheme of a JSON document as one SVG picture; a large scheme grows wider)\n"
    "       tabulon --all INPUT... --out-dir DIR [-j N] [--report FILE] [-q] [--history-...] [--endpoint-rounding ...]\n"
    "                  (every decay data set of ENSDF files and folders, one JSON file each)\n"
    "       tabulon --help | -h | --version\n";

// Printed by --version after the program's name, in the form ecsum uses.
constexpr std::string_view versionLine = "Version: 1.0 (12/2026)";

// What the argument scan decided: run with the options, or stop at once with an exit code.
struct ScanResult {
    CliOptions options;
    bool stop = false;
    int exitCode = 0;
};

// A thread count from 1 to 256 (as many temporary files as can be removed on a signal), or 0
// when the text is not one.
unsigned threadCount(std::string_view text) {
    if (text.empty() || text.size() > 3) return 0;
    unsigned n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n <= 256 ? n : 0;
}

// Files and modes of another mode are refused: they would be silently ignored otherwise.
ScanResult checkModes(ScanResult result, bool threadsGiven) {
    const CliOptions& o = result.options;
    auto stopWith = [&result](int code) {
        result.stop = true;
        result.exitCode = code;
        return result;
    };
    auto conflict = [&](std::string_view a, std::string_view b) {
        std::cerr << a << " and " << b << " cannot be combined\n" << usageText;
        return stopWith(2);
    };
    if (o.all) {
        if (!o.basePath.empty()) return conflict("--all", "--base");
        if (!o.renderPath.empty()) return conflict("--all", "--render");
        if (!o.drawPath.empty()) return conflict("--all", "--draw");
        if (!o.outputPath.empty()) return conflict("--all", "-o (use --out-dir)");
        if (o.inputs.empty()) {
            std::cerr << usageText;
            return stopWith(2);
        }
        if (o.outDir.empty()) {
            std::cerr << "--all needs --out-dir DIR\n" << usageText;
            return stopWith(2);
        }
        return result;
    }
    if (!o.outDir.empty() || threadsGiven) {
        std::cerr << "--out-dir and -j need --all\n" << usageText;
        return stopWith(2);
    }
    if (!o.drawPath.empty()) {
        if (!o.renderPath.empty()) return conflict("--draw", "--render");
        if (!o.basePath.empty()) return conflict("--draw", "--base");
        if (!o.inputPath.empty()) return conflict("--draw", "an ENSDF input file");
        return result;
    }
    if (!o.renderPath.empty()) {
        if (!o.basePath.empty()) return conflict("--render", "--base");
        if (!o.inputPath.empty()) return conflict("--render", "an ENSDF input file");
        return result;
    }
    if (o.inputPath.empty()) {
        std::cerr << usageText;
        return stopWith(2);
    }
    return result;
}

ScanResult scanArguments(int argc, char** argv) {
    ScanResult result;
    CliOptions& o = result.options;
    auto stopWith = [&result](int code) {
        result.stop = true;
        result.exitCode = code;
        return result;
    };
    bool threadsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* valueOf = nullptr;
        bool rounding = false;
        bool threads = false;
        if (arg == "-o") valueOf = &o.outputPath;
        else if (arg == "--base") valueOf = &o.basePath;
        else if (arg == "--report") valueOf = &o.reportPath;
        else if (arg == "--history-author") valueOf = &o.historyAuthor;
        else if (arg == "--history-comment") valueOf = &o.historyComment;
        else if (arg == "--history-date") valueOf = &o.historyDate;
        else if (arg == "--render") valueOf = &o.renderPath;
        else if (arg == "--draw") valueOf = &o.drawPath;
        else if (arg == "--out-dir") valueOf = &o.outDir;
        else if (arg == "--endpoint-rounding") rounding = true;
        else if (arg == "-j") threads = true;

        if (valueOf || rounding || threads) {
            // A value option as the last argument has the empty value.
            std::string value = i + 1 < argc ? argv[++i] : "";
            if (valueOf) {
                *valueOf = std::move(value);
            } else if (threads) {
                o.threads = threadCount(value);
                threadsGiven = true;
                if (o.threads == 0) {
                    std::cerr << "-j: a number of threads from 1 to 256\n";
                    return stopWith(2);
                }
            } else if (value == "ensdf") {
                o.ensdfRounding = true;
            } else if (value != "nndc") {
                std::cerr << "--endpoint-rounding: nndc or ensdf\n";
                return stopWith(2);
            }
        } else if (arg == "--strict") {
            o.strict = true;
        } else if (arg == "--all") {
            o.all = true;
        } else if (arg == "-q" || arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "-h" || arg == "--help") {
            std::cerr << usageText;
            return stopWith(0);
        } else if (arg == "--version") {
            std::cout << "tabulon " << versionLine << '\n';
            return stopWith(0);
        } else if (!arg.empty() && arg.front() == '-') {
            std::cerr << "unknown option " << arg << '\n' << usageText;
            return stopWith(2);
        } else {
            o.inputPath = std::string(arg);
            o.inputs.emplace_back(arg);
        }
    }

    return checkModes(std::move(result), threadsGiven);
}

// A file the run writes must not be one it reads or another one it writes: a report over the
// master would silently replace it. Compared as files, not as texts. Gives the exit code 2 after
// the message, or 0.
int refuseOverwrites(const CliOptions& o) {
    struct Named {
        std::string_view name;
        const std::string& path;
    };
    const bool render = !o.renderPath.empty();
    const bool draw = !o.drawPath.empty();
    const Named input{draw ? "--draw" : render ? "--render" : "the input file",
                      draw ? o.drawPath : render ? o.renderPath : o.inputPath};
    const Named base{"--base", o.basePath};
    const Named output{"-o", o.outputPath};
    const Named report{"--report", o.reportPath};
    const std::pair<Named, Named> pairs[] = {
        {report, input}, {report, base}, {report, output}, {output, input},
    };
    for (const auto& [written, other] : pairs) {
        if (written.path.empty() || other.path.empty()) continue;
        if (sameFile(written.path, other.path)) {
            std::cerr << written.name << " and " << other.name << " name the same file: " << written.path << '\n';
            return 2;
        }
    }
    return 0;
}

// The lines of the first data set of an ENSDF file, read no further than needed: the rest of a
// file of many data sets is never held, only looked at until it shows it is there.
std::vector<std::string> readFirstDataset(const std::string& path, std::size_t* firstLine = nullptr) {
    CardStream stream(path);
    CardBlock block;
    stream.next(block);
    if (firstLine != nullptr) *firstLine = block.firstLine;
    if (!block.lines.empty() && stream.moreData()) {
        // Stands for the unread rest: the reader then warns that only the first data set is read.
        block.lines.emplace_back();
        block.lines.emplace_back("(more data sets)");
    }
    return std::move(block.lines);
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

// Writes the summary or report unless quiet; false after the message when a report file was
// opened but could not be written.
bool writeReport(const CliOptions& o, const std::string& text) {
    if (o.quiet) return true;
    if (!writeReportText(o.reportPath, text)) {
        std::cerr << "cannot write " << o.reportPath << '\n';
        return false;
    }
    return true;
}

int runCreation(const CliOptions& o) {
    const std::vector<std::string> cards = readFirstDataset(o.inputPath);
    CreateOptions options;
    options.historyAuthor = o.historyAuthor;
    options.historyComment = o.historyComment;
    options.historyDate = o.historyDate;
    options.ensdfRounding = o.ensdfRounding;
    CreateReport created;
    const Json document = createJsonFromEnsdf(cards, options, created);

    if (!writeDocument(o, document)) return 1;

    std::string report = "JSON schema version: " + dialectName(kCreatedDialect) +
                         " (+ spectralShape extension), file created from " + o.inputPath + "\n";
    report += std::to_string(created.levelCount) + " level(s), " + std::to_string(created.gammaCount) +
              " gamma(s), " + std::to_string(created.betaCount) + " beta(s), " +
              std::to_string(created.alphaCount) + " alpha(s); " +
              std::to_string(created.calculatedEndpointCount) + " calculated endpoint energy(ies)\n";
    for (const Warning& w : created.warnings) report += "warning: " + w.text + "\n";
    return writeReport(o, report) ? 0 : 1;
}

// A line far longer than a card is a file read wrongly (lost line ends, two cards run together),
// not an edit: updating from it would take its records for removed ones. Throws the refusal.
void refuseRunawayLines(const std::string& path, const std::vector<std::string>& cards, std::size_t firstLine) {
    constexpr std::size_t kLongest = 160;  // two cards
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (cards[i].size() <= kLongest) continue;
        const std::size_t width = utf8Length(cards[i]);
        if (width <= kLongest) continue;
        throw Error(ErrorKind::BadCards,
                    path + ":" + std::to_string(firstLine + i + 1) + ": a line of " + std::to_string(width) +
                        " characters, far longer than a card: the file is not read as its cards "
                        "(line ends?); nothing updated",
                    ErrorPlace::ofFile(path, firstLine + i + 1));
    }
}

int runUpdate(const CliOptions& o) {
    Json document = Json::parseFile(o.basePath);
    std::size_t firstLine = 0;
    const std::vector<std::string> cards = readFirstDataset(o.inputPath, &firstLine);
    refuseRunawayLines(o.inputPath, cards, firstLine);
    UpdateOptions options;
    options.historyAuthor = o.historyAuthor;
    options.historyComment = o.historyComment;
    options.historyDate = o.historyDate;
    options.ensdfRounding = o.ensdfRounding;
    options.refuseUnrelatedFile = true;
    UpdateReport updated;
    try {
        updated = updateJsonFromEnsdf(document, cards, options);
    } catch (const UpdateRefused& e) {
        throw e.inFile(o.inputPath);
    }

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
    if (!writeReport(o, report)) return 1;
    return updated.recordsAddedOrRemoved != 0 ? 3 : 0;
}

// Export: the cards an update of the document compares the edited file with, so that an update
// with the unchanged export changes nothing.
int runRender(const CliOptions& o) {
    Json document;
    try {
        document = Json::parseFile(o.renderPath);
    } catch (const std::exception&) {
        // Say which file is not JSON: the master, not the ENSDF file a user may have mixed it up with.
        rethrowInFile(o.renderPath);
    }
    JsonToEnsdfResult rendered;
    try {
        rendered = renderForEditing(document);
    } catch (const std::exception&) {
        rethrowInFile(o.renderPath);
    }

    auto writeCards = [&rendered](std::ostream& out) { writeCardText(out, rendered.cards); };
    if (o.outputPath.empty()) {
        writeCards(std::cout);
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "cannot write standard output\n";
            return 1;
        }
    } else if (!writeFileSafely(o.outputPath, writeCards)) {
        std::cerr << "cannot write " << o.outputPath << '\n';
        return 1;
    }

    std::string report = "JSON schema version: " + dialectName(rendered.dialect) + "\n";
    report += std::to_string(rendered.cards.size()) + " card(s) rendered from " + o.renderPath + "\n";
    for (const std::string& w : rendered.warnings) report += "warning: " + w + "\n";
    for (const std::string& path : rendered.unusedPaths) {
        // Below the root the paths begin with a point; a path text begins with "$".
        report += "warning: " + (path == "$" ? path : "$" + path) + ": not rendered (kept in the JSON document only)\n";
    }
    return writeReport(o, report) ? 0 : 1;
}

}  // namespace

int runCli(int argc, char** argv) {
    ScanResult scan = scanArguments(argc, argv);
    if (scan.stop) return scan.exitCode;
    const CliOptions& o = scan.options;
    if (!o.all) {
        if (const int refused = refuseOverwrites(o)) return refused;
    }
    installWriteGuards();
    try {
        if (o.all) return runBatch(o);
        if (!o.drawPath.empty()) return runDraw(o);
        if (!o.renderPath.empty()) return runRender(o);
        return o.basePath.empty() ? runCreation(o) : runUpdate(o);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace ensdf
