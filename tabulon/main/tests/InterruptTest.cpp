// A batch interrupted by SIGINT or SIGTERM while many threads write leaves no temporary file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/Program.h"

// Passed to posix_spawn so the child gets this test's environment.
extern char** environ;

namespace {

using namespace ensdf::testing;

// Starts the program with the arguments, its output and messages going nowhere.
pid_t start(const std::vector<std::string>& args) {
    // argv points into program and copies, so both must outlive the posix_spawn call; copies gives
    // non-const strings whose data() yields char*.
    std::vector<char*> argv;
    std::string program = TABULON_EXE;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, descriptors 1 and 2 are reopened on /dev/null, so sixteen runs print nothing
    // into the test's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, TABULON_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Any spawn failure becomes -1, which the caller's ASSERT_GT rejects.
    return error == 0 ? pid : -1;
}

// Returns the names ending in .tmp; an empty vector means the run left none behind.
std::vector<std::string> temporaries(const fs::path& dir) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".tmp")) left.push_back(name);
    }
    return left;
}

TEST(Interrupt, AWideBatchStoppedBySignalsLeavesNoTemporaryFile) {
    ScratchDir scratch("tabulon-interrupt");
    const std::string example = readFile(fs::path(EXAMPLES_DIR) / "tabulon" / "example.ens");
    ASSERT_FALSE(example.empty());
    std::string many;
    // 600 copies of the example make a batch long enough at 256 jobs for a signal to land while
    // documents are being written.
    for (int i = 0; i < 600; ++i) many += example + "\n";
    const fs::path input = scratch.path() / "many.ens";
    writeFile(input, many);

    int interrupted = 0;
    for (int run = 0; run < 16; ++run) {
        const fs::path out = scratch.path() / ("out" + std::to_string(run));
        const pid_t pid = start({"--all", input.string(), "--out-dir", out.string(), "-j", "256", "-q"});
        ASSERT_GT(pid, 0);
        // The signal comes while documents are being written: once the first few are there.
        const std::size_t wanted = 1 + static_cast<std::size_t>(run) * 13 % 60;
        int status = 0;
        bool ended = false;
        for (int wait = 0; wait < 3000 && !ended; ++wait) {
            std::error_code ec;
            std::size_t documents = 0;
            // Passing ec means an out directory not created yet counts zero documents instead of
            // throwing.
            for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec))
                documents += it->path().extension() == ".json" ? 1 : 0;
            if (documents >= wanted) break;
            // WNOHANG reaps a child that already ended, so status holds that ending and no signal
            // is sent.
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!ended) {
            ::kill(pid, run % 2 == 0 ? SIGINT : SIGTERM);
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        // Counts only runs that the signal ended; a run that finished first does not count.
        if (WIFSIGNALED(status)) ++interrupted;
        // The signal can come before out is created.
        if (fs::exists(out)) {
            EXPECT_EQ(temporaries(out), std::vector<std::string>{}) << "run " << run;
        }
    }
    EXPECT_GT(interrupted, 0) << "no run was interrupted: the runs were too short to test anything";
}

}  // namespace
