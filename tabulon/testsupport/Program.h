#pragma once
// Running the built program in a folder of its own: the one way every end-to-end test starts
// it. Header only, since the path of the program (TABULON_EXE) is known to the test suites only.

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace ensdf::testing {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// A fresh folder under the system's temporary folder, removed with its contents.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) {
        static std::atomic<int> counter{0};
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = fs::temp_directory_path() / (prefix + "-" + std::to_string(now) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A text as one shell word.
inline std::string shellWord(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the program with the arguments (shell words) in the folder; standard output and error
// are caught in files beside it. With `stdoutTo` standard output goes to that file instead
// (for a device such as /dev/full) and `out` stays empty.
inline Result runIn(const fs::path& dir, const std::string& args, const std::string& stdoutTo = {}) {
    const fs::path out = dir.parent_path() / (dir.filename().string() + ".stdout");
    const fs::path err = dir.parent_path() / (dir.filename().string() + ".stderr");
    const std::string command = "cd " + shellWord(dir.string()) + " && " + shellWord(TABULON_EXE) + " " + args +
                                " >" + shellWord(stdoutTo.empty() ? out.string() : stdoutTo) + " 2>" +
                                shellWord(err.string());
    const int status = std::system(command.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(out);
    r.err = readFile(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

// Whether a tool the tests use (python3, groff, ...) is on the PATH; a test without it skips.
inline bool haveTool(const std::string& tool) {
    return std::system(("command -v " + shellWord(tool) + " > /dev/null 2>&1").c_str()) == 0;
}

inline bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace ensdf::testing
