#pragma once
// The command line of tabulon: options, the two modes, the report and the exit code.

namespace ensdf {

// Runs the program as the command line asks; returns the exit code (0..3).
// Writes only to standard output, standard error and the files it was asked to.
int runCli(int argc, char** argv);

}  // namespace ensdf
