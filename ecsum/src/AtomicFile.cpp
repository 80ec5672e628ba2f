#include "AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// A name beside target that no file has yet: ".<name>.tmp<digits>".
fs::path FreeTemporaryName(const fs::path& target) {
    std::random_device rd;
    std::mt19937_64 gen(rd());
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = target;
        p.replace_filename("." + target.filename().string() + ".tmp" + std::to_string(gen() % 1000000000));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec))) return p;
    }
    return {};
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view text) {
    const fs::path target(path);
    if (target.filename().empty()) return false;
    const fs::path tmp = FreeTemporaryName(target);
    if (tmp.empty()) return false;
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
