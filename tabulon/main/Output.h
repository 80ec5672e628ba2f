#pragma once
// Writing the program's files: documents replaced atomically through a temporary file that a
// killed run does not leave behind, reports, and the check that two paths name one file.

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace ensdf {

// Prepares the process for writing files; call once, before any thread starts. SIGINT and
// SIGTERM then remove the temporary files being written before the process ends as the signal
// asks, and a file-size limit makes a write fail instead of killing the process.
void installWriteGuards();

// Replaces `path` with what `write` produces: a temporary file of mode 600 in the same folder,
// named "." + file name + ".tabulon." + process id + ".tmp", is filled, given the mode of the
// file it replaces (a new file: 666 less the umask) and renamed over the target. False when any
// step fails; the temporary file is then removed. Targets that are not regular files (a device,
// a pipe) are written directly. With `removeStale`, temporary files left in the folder by killed
// runs are removed first.
bool writeFileSafely(const std::string& path, const std::function<void(std::ostream&)>& write,
                     bool removeStale = true);

// Removes the temporary files of writeFileSafely in `folder` whose process no longer runs.
void removeStaleTemporaries(const std::filesystem::path& folder);

// Whether two paths name one regular file (same device and inode), or, when neither exists
// yet, the same path after resolution. Devices and pipes are never the same file.
bool sameFile(const std::string& a, const std::string& b);

// Writes a report to `path`, or to standard error when it is empty. A file that cannot be
// opened loses the report and is not an error; a file that was opened but could not be written
// whole gives false.
bool writeReportText(const std::string& path, const std::string& text);

}  // namespace ensdf
