// The two log files of ecsum, both in the current directory and appended to.
#pragma once

#include <string>

// Appends the reason for leaving a transition out of the totals to "mult.log".
void LogFile(const std::string& ff, const std::string& reason);

// Appends to "mult.log" that the total file could not be created.
void LogTotalFileError(const std::string& totalName);

// Appends the fatal input error es (1: no input file, 2: not an "ec" input) to
// "exit.log" and returns the exit code the process must end with (-1).
int ExitStatus(int es);
