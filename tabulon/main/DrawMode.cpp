/*
 * Reads a JSON document, draws its level scheme as a single SVG picture, and writes it to the -o
 * file or to standard output. It then writes the counts and warnings as a report unless quiet. It
 * returns 0, or 1 when the picture or the report cannot be written; parse failures are rethrown
 * naming the file.
 */
#include "main/DrawMode.h"

#include <exception>
#include <iostream>
#include <string>

#include "draw/Draw.h"
#include "json/Error.h"
#include "json/Json.h"
#include "main/Output.h"

namespace ensdf {

int runDraw(const CliOptions& o) {
    Json document;
    try {
        document = Json::parseFile(o.drawPath);
    } catch (const std::exception&) {
        rethrowInFile(o.drawPath);
    }
    // A root that is not an object is refused here, before any drawing.
    if (!document.isObject())
        throw Error(ErrorKind::BadDocument, o.drawPath + ": not a JSON object", ErrorPlace::ofValue("$", o.drawPath));
    const draw::Drawing drawing = draw::drawLevelScheme(document);

    if (o.outputPath.empty()) {
        std::cout << drawing.svg;
        std::cout.flush();
        // After the flush, a failed stream means the picture is incomplete, so the run must not
        // end with 0.
        if (!std::cout) {
            std::cerr << "cannot write standard output\n";
            return 1;
        }
    } else if (!writeFileSafely(o.outputPath, [&drawing](std::ostream& out) { out << drawing.svg; })) {
        std::cerr << "cannot write " << o.outputPath << '\n';
        return 1;
    }
    // Quiet skips the report entirely; the picture has already been written.
    if (o.quiet) return 0;

    std::string report = "JSON schema version: " + dialectName(drawing.dialect) + "\n";
    report += std::to_string(drawing.levels) + " level(s), " + std::to_string(drawing.gammas) + " gamma(s) (" +
              std::to_string(drawing.stubs) + " without final level), " + std::to_string(drawing.feedings) +
              " feeding(s) drawn from " + o.drawPath + "\n";
    for (const std::string& w : drawing.warnings) report += "warning: " + w + "\n";
    if (!writeReportText(o.reportPath, report)) {
        std::cerr << "cannot write " << o.reportPath << '\n';
        return 1;
    }
    return 0;
}

}  // namespace ensdf
