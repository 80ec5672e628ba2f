/*
 * Lists the regular files of a folder, optionally only those with a given extension, in sorted
 * path order. A missing folder or an iteration error yields an empty or partial list instead of
 * throwing.
 */
#include "testsupport/Corpus.h"

#include <algorithm>
#include <system_error>

namespace ensdf::testing {

std::vector<std::filesystem::path> dataSetFiles(const std::filesystem::path& folder, std::string_view extension) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing folder gives an empty list, so a test reading real data can skip instead of
    // failing.
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace ensdf::testing
