#pragma once
// Batch creation (--all): every decay data set of ENSDF files and folders, one document each.

#include "main/Options.h"

namespace ensdf {

// Converts the decay data sets of the inputs into documents in the output folder and writes the
// summary; returns the exit code: 0 when every one was converted, 1 when any failed or an input
// could not be read, 2 when the report would overwrite an input.
int runBatch(const CliOptions& options);

}  // namespace ensdf
