#pragma once
// Listing the data sets of a corpus folder for the tests that read real data.

#include <filesystem>
#include <string_view>
#include <vector>

namespace ensdf::testing {

// The regular files of the folder whose extension is `extension` (every regular file when it is
// empty), sorted by path; none when the folder does not exist.
std::vector<std::filesystem::path> dataSetFiles(const std::filesystem::path& folder,
                                                std::string_view extension = ".ens");

}  // namespace ensdf::testing
