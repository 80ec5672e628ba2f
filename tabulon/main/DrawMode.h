#pragma once
// The drawing mode of the command line: the level scheme of a JSON document as SVG.

#include "main/Options.h"

namespace ensdf {

// Draws the master named by --draw to -o or standard output and writes the report; returns
// the exit code. A master that cannot be read or is not JSON throws with the message naming it.
int runDraw(const CliOptions& options);

}  // namespace ensdf
