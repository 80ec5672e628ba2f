// Output files that appear whole or not at all.
#pragma once

#include <string>
#include <string_view>

// Writes text to path through a temporary file in the same folder that is
// renamed into place only once every byte was written and the file closed
// without error. On failure the temporary file is removed, an earlier file at
// path is left as it was, and false is returned. A file that is replaced
// keeps its permissions.
bool WriteWholeFile(const std::string& path, std::string_view text);
