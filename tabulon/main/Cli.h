#pragma once
// The command line of tabulon: options, the modes (creation, update, rendering, drawing and the
// batch creation of --all), the report and the exit code.

namespace ensdf {

// Runs the program as the command line asks; returns the exit code (0..3).
// Writes only to standard output, standard error and the files it was asked to (each through a
// temporary file beside it), and removes the temporary files that killed runs left in the
// folders it writes to.
int runCli(int argc, char** argv);

}  // namespace ensdf
