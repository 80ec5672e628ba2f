// The program under failing disks, signals, runaway input and command lines that would make it
// write over its own input: the master document must never be lost or silently replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/Program.h"

namespace {

using namespace ensdf::testing;

// Starts the program in `dir` with its output streams sent to files there; the child first runs
// `prepare` (a resource limit, say).
template <typename Prepare>
pid_t startIn(const fs::path& dir, const std::vector<std::string>& args, Prepare prepare) {
    // The child exits with 120, 121 or 122 when chdir, opening the capture files or execv fails.
    // These codes differ from the 0, 1 and 2 the tests expect from the program itself.
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(120);
        const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) ::_exit(121);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // prepare runs after the redirection and before execv, so a resource limit it sets is
        // inherited by the program, because limits survive execv.
        prepare();
        // execv takes mutable char pointers. The local copies of the program path and the
        // arguments provide writable storage that lasts until execv replaces the process image.
        std::vector<char*> argv;
        std::string exe = TABULON_EXE;
        argv.push_back(exe.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(exe.c_str(), argv.data());
        ::_exit(122);
    }
    // The parent returns at once without waiting; each caller must reap the child with waitFor or
    // waitpid.
    return pid;
}

pid_t startIn(const fs::path& dir, const std::vector<std::string>& args) {
    // The no-op prepare runs the program with the limits the test process has.
    return startIn(dir, args, [] {});
}

// Blocks until the child ends and returns the raw wait status, to be read with WIFEXITED,
// WIFSIGNALED and the related macros.
int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// The id of a process that has ended.
pid_t endedProcess() {
    // The child exits at once and is reaped here, so the returned id belonged to a process that
    // has ended. The stale-temporary test uses it as the id of a writer that is gone.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    waitFor(pid);
    return pid;
}

// Hidden files: temporary files, whatever their name.
std::vector<std::string> temporaries(const fs::path& dir) {
    // Collects every entry whose name starts with '.', file or folder alike. Tests expect an empty
    // list after a failed or stopped run.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".")) names.push_back(name);
    }
    return names;
}

// A folder holding the example data set as edited.ens and its creation as base.json.
class Safety : public ::testing::Test {
protected:
    // Same setup as the render tests. base_ is the reference that every run must either reproduce
    // or leave untouched.
    void SetUp() override {
        example_ = readFile(fs::path(EXAMPLES_DIR) / "tabulon" / "example.ens");
        ASSERT_FALSE(example_.empty());
        writeFile(dir() / "edited.ens", example_);
        const Result created = runIn(dir(), "edited.ens --history-date 2025-01-01 -q -o base.json");
        ASSERT_EQ(created.code, 0) << created.err;
        base_ = readFile(dir() / "base.json");
    }
    const fs::path& dir() const { return scratch_.path(); }

    ScratchDir scratch_{"tabulon-safety"};
    std::string example_;
    std::string base_;
};

TEST_F(Safety, WrittenFilesMustNotBeFilesTheRunReadsOrWrites) {
    fs::create_directory(dir() / "sub");
    fs::create_symlink("edited.ens", dir() / "link.ens");
    fs::create_hard_link(dir() / "base.json", dir() / "hard.json");
    struct Case {
        std::string args;
        std::string err;
    };
    // The clashes are found through plain names, "..", "./", symbolic links and hard links. The
    // sub/../new.json case shows paths are compared after resolution even when no such file exists
    // yet.
    const Case cases[] = {
        {"edited.ens --base base.json -o out.json --report out.json", "--report and -o name the same file: out.json\n"},
        {"edited.ens --base base.json --report base.json", "--report and --base name the same file: base.json\n"},
        {"edited.ens --base base.json --report sub/../base.json",
         "--report and --base name the same file: sub/../base.json\n"},
        {"edited.ens --base base.json -o out.json --report hard.json",
         "--report and --base name the same file: hard.json\n"},
        {"edited.ens --report edited.ens", "--report and the input file name the same file: edited.ens\n"},
        {"edited.ens -o edited.ens", "-o and the input file name the same file: edited.ens\n"},
        {"edited.ens --base base.json -o link.ens", "-o and the input file name the same file: link.ens\n"},
        {"link.ens -o ./edited.ens", "-o and the input file name the same file: ./edited.ens\n"},
        // Neither exists yet: the same path after resolution.
        {"edited.ens -o new.json --report sub/../new.json", "--report and -o name the same file: sub/../new.json\n"},
        {"--render base.json -o hard.json", "-o and --render name the same file: hard.json\n"},
        {"--render base.json --report base.json", "--report and --render name the same file: base.json\n"},
        {"--render base.json -o new.ens --report ./new.ens", "--report and -o name the same file: ./new.ens\n"},
    };
    // Each refusal exits with 2 before touching anything: both inputs keep their contents and none
    // of the outputs is created.
    for (const Case& c : cases) {
        const Result r = runIn(dir(), c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err, c.err) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(readFile(dir() / "edited.ens"), example_) << c.args;
        EXPECT_EQ(readFile(dir() / "base.json"), base_) << c.args;
        EXPECT_FALSE(fs::exists(dir() / "out.json")) << c.args;
        EXPECT_FALSE(fs::exists(dir() / "new.json")) << c.args;
        EXPECT_FALSE(fs::exists(dir() / "new.ens")) << c.args;
    }
    // Devices are no files to protect, and the update in place is the usual way to work.
    Result r = runIn(dir(), "edited.ens --base base.json -o /dev/null --report /dev/null");
    EXPECT_EQ(r.code, 0) << r.err;
    r = runIn(dir(), "edited.ens --base base.json -o base.json -q");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(dir() / "base.json"), base_);
}

TEST_F(Safety, NewDocumentGetsTheUsualModeAndAStaleTemporaryIsRemoved) {
    // The temporaries are named ".<output>.tabulon.<pid>.tmp". Those of the ended process must be
    // removed, even when the output name differs, as with staleOther. The one carrying this test's
    // live pid must stay, and a name of another form must be left alone.
    const pid_t gone = endedProcess();
    const std::string stale = ".out.json.tabulon." + std::to_string(gone) + ".tmp";
    const std::string staleOther = ".other.json.tabulon." + std::to_string(gone) + ".tmp";
    const std::string running = ".keep.json.tabulon." + std::to_string(::getpid()) + ".tmp";
    const std::string foreign = ".out.json.tmp" + std::to_string(gone);
    for (const std::string& name : {stale, staleOther, running, foreign}) writeFile(dir() / name, "partial");

    // The umask is set in the shell just before the program, so only the program's run sees it.
    const std::string command = "cd '" + dir().string() + "' && umask 027 && '" + TABULON_EXE +
                                "' edited.ens --base base.json -o out.json -q";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(dir() / "out.json"), base_);
    // 0666 masked by 027 gives 0640: the new document gets the mode of a file created normally,
    // not the 0600 of its temporary.
    EXPECT_EQ(fs::status(dir() / "out.json").permissions(), static_cast<fs::perms>(0640));
    EXPECT_FALSE(fs::exists(dir() / stale));
    EXPECT_FALSE(fs::exists(dir() / staleOther));
    EXPECT_TRUE(fs::exists(dir() / running));  // its process still runs
    EXPECT_TRUE(fs::exists(dir() / foreign));  // not a name this program makes
}

// A data set large enough that writing its document takes a while.
std::string largeDataset() {
    // An identification card and a parent card, then 30000 levels, each with a comment card: 60002
    // cards in all.
    std::string text = " 24MG    24NA B- DECAY\n 24NA  P 0.0         4+                14.956 H  15             5515.45   8\n";
    for (int i = 0; i < 30000; ++i) {
        // Each iteration's two cards take 76 bytes, so the 96-byte buffer never truncates them.
        // Level energies run from 1000 to 30999.
        char card[96];
        std::snprintf(card, sizeof card, " 24MG  L %-10d  2+\n 24MG cL E$a comment that makes the document larger\n",
                      1000 + i);
        text += card;
    }
    return text;
}

TEST_F(Safety, TemporaryFileIsPrivateAndRemovedWhenTheRunIsStopped) {
    writeFile(dir() / "large.ens", largeDataset());
    writeFile(dir() / "out.json", "previous");
    for (const int signal : {SIGTERM, SIGINT}) {
        // The watch is set up before the run starts, so the creation of the temporary cannot
        // happen unseen.
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, dir().c_str(), IN_CREATE), 0);
        const pid_t pid = startIn(dir(), {"large.ens", "-o", "out.json", "-q"});
        // The first file the run creates in the folder is its temporary file.
        std::string created;
        // Polls in 100 ms steps for up to 60 s. If no file appears, created stays empty and the
        // assertion below fails once the child has been stopped and reaped.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (created.empty() && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{watch, POLLIN, 0};
            if (::poll(&ready, 1, 100) <= 0) continue;
            // Each inotify record is a fixed header followed by len bytes of padded name. Stepping
            // by sizeof(inotify_event) + len visits every record in the read. The alignment makes
            // the cast to the header valid.
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                const std::string name = event->len > 0 ? event->name : "";
                // Only the first name starting with ".out.json" is kept; later creations are
                // ignored.
                if (created.empty() && name.starts_with(".out.json")) created = name;
                p += sizeof(inotify_event) + event->len;
            }
        }
        struct stat info {};
        // The stat happens before the signal, while the run is still writing, because the
        // temporary exists only during the write.
        const bool exists = !created.empty() && ::stat((dir() / created).c_str(), &info) == 0;
        ::kill(pid, signal);
        const int status = waitFor(pid);
        ::close(watch);
        ASSERT_TRUE(exists) << "no temporary file seen: " << created;
        EXPECT_NE(created.find(".tabulon."), std::string::npos) << created;
        // Mode 0600 means no other user can read the partial document.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << created;
        // The run must end by the signal itself, not by exiting. An empty list of hidden files
        // then shows the temporary was removed before the run died.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the signal came";
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(temporaries(dir()), std::vector<std::string>{}) << signal;
        EXPECT_EQ(readFile(dir() / "out.json"), "previous");
    }
}

TEST_F(Safety, ReportThatCannotBeWrittenIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this machine";
    // The document is still written in full. Only the report's failure turns the exit status into
    // 1.
    const Result r = runIn(dir(), "edited.ens --base base.json -o out.json --report /dev/full");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "cannot write /dev/full\n");
    EXPECT_EQ(readFile(dir() / "out.json"), base_);
}

TEST_F(Safety, FileSizeLimitIsAWriteFailure) {
    // The creation summary is longer than the limit, the message about it is not.
    auto limit = [] {
        // Past RLIMIT_FSIZE a write raises SIGXFSZ, which ends the process by default. The
        // WIFEXITED assertions therefore require the program to handle it as a write failure.
        const rlimit small{40, 40};
        ::setrlimit(RLIMIT_FSIZE, &small);
    };
    // The device /dev/null is not limited; the report is the file over the limit. The 24-byte
    // message fits under the 40-byte limit, so stderr.txt receives it in full.
    int status = waitFor(startIn(dir(), {"edited.ens", "-o", "/dev/null", "--report", "report.txt"}, limit));
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(dir() / "stderr.txt"), "cannot write report.txt\n");

    // The document over the limit: the earlier document stays, no temporary file is left.
    writeFile(dir() / "out.json", "previous");
    // Now the document itself is over the limit; the 22-byte message still fits.
    status = waitFor(startIn(dir(), {"edited.ens", "-o", "out.json", "-q"}, limit));
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readFile(dir() / "stderr.txt"), "cannot write out.json\n");
    EXPECT_EQ(readFile(dir() / "out.json"), "previous");
    EXPECT_EQ(temporaries(dir()), std::vector<std::string>{});
}

TEST_F(Safety, CreationReadsNoFurtherThanTheDataSetItUses) {
    // A pipe that never ends: the run can only finish if it stops after the first data set.
    ASSERT_EQ(::mkfifo((dir() / "pipe.ens").c_str(), 0600), 0);
    // Opening a FIFO read-write returns at once and keeps a writer open. The program's reads
    // therefore never see end of file while this descriptor stays open.
    const int pipe = ::open((dir() / "pipe.ens").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    // A blank line and a second identification card begin another data set, which the run must not
    // read to its end.
    const std::string text = example_ + "\n 24MG    24MG ADOPTED LEVELS\n";
    ASSERT_EQ(::write(pipe, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    const pid_t pid = startIn(dir(), {"pipe.ens", "--history-date", "2025-01-01", "-o", "out.json", "--report",
                                      "report.txt"});
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls with WNOHANG every 20 ms for up to 30 s. ended records whether the child was reaped,
    // and status is valid only then.
    while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(pipe);  // ends a run that was still reading
    if (!ended) waitFor(pid);
    ASSERT_TRUE(ended) << "the run read on after the first data set";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(dir() / "stderr.txt");
    // The document equals the one created from the example alone, so nothing of the second data
    // set entered it.
    EXPECT_EQ(readFile(dir() / "out.json"), base_);
    EXPECT_NE(readFile(dir() / "report.txt")
                  .find("warning: ENSDF: the file contains several data sets: only the first one is read\n"),
              std::string::npos);
}

TEST_F(Safety, OverlongCardIsQuotedByItsFirstColumnsAndLength) {
    // A 9-character prefix plus 1000 characters: the 1009 that the warning must quote.
    const std::string line = " 24MG c  " + std::string(1000, 'x');
    std::string text = example_;
    text.insert(text.find('\n') + 1, line + "\n");
    writeFile(dir() / "long.ens", text);
    Result r = runIn(dir(), "long.ens -o out.json --report report.txt");
    EXPECT_EQ(r.code, 0) << r.err;
    const std::string report = readFile(dir() / "report.txt");
    EXPECT_NE(report.find("\nwarning: ENSDF: card longer than 80 characters (truncated): " + line.substr(0, 80) +
                          " ... (1009 characters)\n"),
              std::string::npos);
    // The report stays small because it quotes the card's first 80 columns and its length, not the
    // whole card.
    EXPECT_LT(report.size(), 10000u);

    // A line of a million characters is no card at all: refused by its line number, never held.
    text = example_;
    text.insert(text.find('\n') + 1, " 24MG c  " + std::string(1000000, 'x') + "\n");
    writeFile(dir() / "runaway.ens", text);
    r = runIn(dir(), "runaway.ens -o out2.json --report report2.txt");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: runaway.ens:2: a line longer than 4096 bytes: not a file of ENSDF cards\n");
    EXPECT_FALSE(fs::exists(dir() / "out2.json"));
}

}  // namespace
