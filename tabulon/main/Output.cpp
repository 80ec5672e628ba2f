#include "main/Output.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <streambuf>
#include <system_error>
#include <vector>

#include "json/Utf8.h"

namespace ensdf {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempMarker = ".tabulon.";
constexpr std::string_view kTempSuffix = ".tmp";

// The temporary files being written, where a signal handler can find them: static storage is
// the only thing it may touch. A slot is claimed by one writer at a time.
struct TempSlot {
    std::atomic<int> state{0};  // 0 free, 1 claimed, 2 holds a path to remove on a signal
    char path[4096] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "slot states are read in a signal handler");
constexpr std::size_t kSlots = 256;
std::array<TempSlot, kSlots> tempSlots;

// Once a signal has come no writer creates a file: a writer creates and registers its file while
// `creating` counts it, and the handler waits for those before it removes the registered files.
std::atomic<bool> stopping{false};
std::atomic<int> creating{0};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

extern "C" void removeTemporariesAndStop(int signal) {
    stopping.store(true);
    while (creating.load() > 0) {
        struct timespec pause {0, 100000};
        ::nanosleep(&pause, nullptr);
    }
    for (TempSlot& slot : tempSlots) {
        if (slot.state.load() == 2) ::unlink(slot.path);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void catchSignal(int signal) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;  // e.g. nohup
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndStop;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// The process's umask, read once before any thread can create files (reading it means setting it).
mode_t processUmask() {
    static const mode_t mask = [] {
        const mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    return mask;
}

// Marks a temporary file for removal on SIGINT and SIGTERM while it exists.
class TempRegistration {
public:
    explicit TempRegistration(const std::string& path) {
        if (path.size() >= sizeof(TempSlot::path)) return;
        for (TempSlot& slot : tempSlots) {
            int expected = 0;
            if (slot.state.compare_exchange_strong(expected, 1)) {
                std::memcpy(slot.path, path.c_str(), path.size() + 1);
                slot.state.store(2);
                slot_ = &slot;
                return;
            }
        }
    }
    ~TempRegistration() {
        if (slot_) slot_->state.store(0);
    }
    TempRegistration(const TempRegistration&) = delete;
    TempRegistration& operator=(const TempRegistration&) = delete;

private:
    TempSlot* slot_ = nullptr;
};

bool isDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The process id in a temporary file name of this program, or 0 when the name is not one.
pid_t temporaryOwner(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(kTempSuffix)) return 0;
    name.remove_suffix(kTempSuffix.size());
    const std::size_t marker = name.rfind(kTempMarker);
    if (marker == std::string_view::npos || marker == 0) return 0;
    const std::string_view digits = name.substr(marker + kTempMarker.size());
    if (!isDigits(digits) || digits.size() > 9) return 0;
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Writes to the descriptor that created the temporary file. The file is never opened again by its
// name: a signal handler may have removed that name meanwhile, and opening it would make the file
// anew, to be left behind when the process ends.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int fd) : fd_(fd), buffer_(1 << 16) { resetPutArea(); }

protected:
    int_type overflow(int_type c) override {
        if (!drain()) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    void resetPutArea() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
    bool drain() {
        for (const char* p = pbase(); p < pptr();) {
            const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
        }
        resetPutArea();
        return true;
    }

    int fd_;
    std::vector<char> buffer_;
};

bool writeStream(std::ostream& out, const std::function<void(std::ostream&)>& write) {
    write(out);
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

void installWriteGuards() {
    processUmask();
    catchSignal(SIGINT);
    catchSignal(SIGTERM);
    // Over a file-size limit a write then fails like on a full disk, and is reported as such.
    ::signal(SIGXFSZ, SIG_IGN);
}

void removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = temporaryOwner(it->path().filename().string());
        if (owner > 0 && owner != ::getpid() && !processRuns(owner)) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

bool writeFileSafely(const std::string& path, const std::function<void(std::ostream&)>& write, bool removeStale) {
    std::error_code ec;
    fs::path target(path);
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        // A pipe that nobody reads would hold the run forever: it is not written.
        const int probe = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) return false;
        ::close(probe);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        return out && writeStream(out, write);
    }
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        // Replace the file the link names, not the link.
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return false;
    if (removeStale) removeStaleTemporaries(folder);

    // A name too long for the folder with the marker added is shortened; the marker is what counts.
    std::string stem = target.filename().string().substr(0, 200);
    const fs::path temp = folder / ("." + stem + std::string(kTempMarker) + std::to_string(::getpid()) +
                                    std::string(kTempSuffix));
    // Registered before it exists, so that no signal finds it there and unregistered. SIGINT and
    // SIGTERM are held on this thread meanwhile: the handler waits for this step to end, which it
    // could not do on the thread that is taking it.
    std::optional<TempRegistration> registration;
    int fd = -1;
    {
        sigset_t guarded;
        sigset_t previous;
        sigemptyset(&guarded);
        sigaddset(&guarded, SIGINT);
        sigaddset(&guarded, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &guarded, &previous);
        creating.fetch_add(1);
        if (!stopping.load()) {
            registration.emplace(temp.string());
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) {
                // Left by an earlier process that had this id: no writer of this run uses the same name.
                fs::remove(temp, ec);
                fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            }
        }
        creating.fetch_sub(1);
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    if (fd < 0) return false;

    bool written = false;
    try {
        DescriptorBuffer buffer(fd);
        std::ostream out(&buffer);
        written = writeStream(out, write);
    } catch (...) {
        ::close(fd);
        fs::remove(temp, ec);  // no half-written temporary left behind
        throw;
    }
    if (written) {
        // The target's mode is in place before the file appears under its name.
        const fs::perms mode = fs::exists(status) ? status.permissions()
                                                  : static_cast<fs::perms>(0666 & ~processUmask());
        written = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    }
    if (::close(fd) != 0) written = false;
    if (written) {
        fs::rename(temp, target, ec);
        written = !ec;
    }
    if (!written) fs::remove(temp, ec);
    return written;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    const bool aExists = ::stat(a.c_str(), &sa) == 0;
    const bool bExists = ::stat(b.c_str(), &sb) == 0;
    if (aExists && bExists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino && S_ISREG(sa.st_mode);
    if (aExists || bExists) return false;
    std::error_code ea;
    std::error_code eb;
    const fs::path ra = fs::weakly_canonical(fs::absolute(a, ea), ea);
    const fs::path rb = fs::weakly_canonical(fs::absolute(b, eb), eb);
    return !ea && !eb && ra == rb;
}

bool writeReportText(const std::string& path, const std::string& reportText) {
    // A report quotes cards and texts of the documents: it is valid UTF-8 like every file written.
    const std::string text = isValidUtf8(reportText) ? reportText : toValidUtf8(reportText);
    if (path.empty()) {
        std::cerr << text;
        std::cerr.flush();
        return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return true;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

}  // namespace ensdf
