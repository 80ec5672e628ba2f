/*
 * Appends diagnostic messages to two text logs in the current directory. Skipped transitions and
 * an uncreatable total file go to "mult.log", and fatal input errors go to "exit.log".
 */
#include "RunLog.h"

#include <fstream>

namespace {

// One message per opening, so the log survives a crash later in the run.
void Append(const char* logName, const std::string& text) {
    // Opened in append mode, so earlier runs' messages are kept; binary mode writes the "\n" line
    // feeds unchanged.
    std::ofstream log(logName, std::ios::binary | std::ios::app);
    log << text;
}

}  // namespace

void LogFile(const std::string& ff, const std::string& reason) {
    Append("mult.log", "In ecsum\nTransition file " + ff + ": " + reason +
                           ". This transition was not accounted for in total spectra.\n");
}

void LogTotalFileError(const std::string& totalName) {
    Append("mult.log", "In ecsum\nTotal file " + totalName + " cannot be created.\n");
}

// For any es other than 1 or 2, only the "In ecsum" header is logged; the result is -1 whatever es
// is.
int ExitStatus(int es) {
    std::string text = "In ecsum\n";
    if (es == 1) text += "An input file must be given!\n";
    else if (es == 2) text += "The input file must be of transition type 'ec'.\n";
    Append("exit.log", text);
    return -1;
}
