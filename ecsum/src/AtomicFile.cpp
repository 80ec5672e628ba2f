#include "AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMarker = ".ecsum.";
constexpr std::string_view kSuffix = ".tmp";

// The process id in the name of a temporary file of ecsum (".<name>.ecsum.<pid>.tmp"), or 0.
pid_t TemporaryOwner(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || name.size() < kSuffix.size() ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return 0;
    name.remove_suffix(kSuffix.size());
    const std::size_t marker = name.rfind(kMarker);
    if (marker == std::string_view::npos || marker == 0) return 0;
    const std::string_view digits = name.substr(marker + kMarker.size());
    if (digits.empty() || digits.size() > 9) return 0;
    pid_t pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Removes the temporary files that runs killed before they could (SIGKILL, a power cut) left
// in the folder: those whose process no longer runs.
void RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const pid_t owner = TemporaryOwner(it->path().filename().string());
        if (owner <= 0 || owner == ::getpid()) continue;
        if (::kill(owner, 0) == 0 || errno == EPERM) continue;  // still running
        std::error_code removeError;
        fs::remove(it->path(), removeError);
    }
}

// The temporary file beside target: ".<name>.ecsum.<pid>.tmp", unique while this process runs
// (it writes one file at a time) and recognisable by a later run when this one is killed.
fs::path TemporaryName(const fs::path& target) {
    fs::path p = target;
    p.replace_filename("." + target.filename().string() + std::string(kMarker) + std::to_string(::getpid()) +
                       std::string(kSuffix));
    return p;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view text) {
    const fs::path target(path);
    if (target.filename().empty()) return false;
    RemoveStaleTemporaries(target.parent_path());
    const fs::path tmp = TemporaryName(target);
    std::error_code stale;
    fs::remove(tmp, stale);  // left by an earlier process of this id; a link is removed, not followed
    bool ok = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        out.close();  // sets failbit when the last bytes cannot be written
        ok = !out.fail();
    }
    std::error_code ec;
    if (ok) {
        // A file that is replaced keeps its permissions, as when it was
        // overwritten in place.
        const fs::file_status old = fs::status(target, ec);
        if (!ec && fs::is_regular_file(old)) fs::permissions(tmp, old.permissions(), ec);
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(tmp, ec);
    return ok;
}
