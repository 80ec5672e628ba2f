// Odd input files and what ecsum says about them: a device, a pipe or a runaway line as the input
// file, values that are not finite and tables that do not rise, and temporary files that a killed
// run left behind.
#include <gtest/gtest.h>

#include <set>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ReadTrans.h"
#include "TestSupport.h"

using namespace ectest;

namespace {

// Writes text to a transition file and runs ReadTrans on it directly, with no ecsum process;
// T.valid and T.reason carry the outcome.
ECTrans ReadTextOf(const std::string& text) {
    TempDir dir;
    WriteFile(dir.file("t.ov"), text);
    Tools tools;
    ECTrans T;
    T.path = dir.file("t.ov");
    // ReadTrans finds the file only through T.path, set above.
    ReadTrans(&tools, T);
    return T;
}

// The id of a process that has ended.
pid_t EndedProcess() {
    // The child exits at once; the parent waits for it.
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    // Waiting reaps the child, so its id no longer names a running process when returned.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

}  // namespace

TEST(OddInput, InputFileThatIsNoRegularFileIsRefusedAtOnce) {
    TempDir dir;
    // A named pipe in the run folder, next to /dev/zero as a device: both are inputs that are no
    // regular file.
    ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
    for (const std::string input : {"/dev/zero", "pipe.txt"}) {
        std::string err;
        // Exit status 255 and the exact stderr text are checked for each input.
        EXPECT_EQ(RunProgram(dir.path(), "inpf=" + input, nullptr, "", &err), 255) << input;
        EXPECT_EQ(err, "ecsum: cannot open the input file " + input + ": not a regular file\n");
    }
    // exit.log gains one entry per run in the same folder, so two refused inputs leave two
    // identical pairs of lines.
    EXPECT_EQ(ReadFile(dir.file("exit.log")),
              "In ecsum\nAn input file must be given!\nIn ecsum\nAn input file must be given!\n");
}

TEST(OddInput, ARunawayLineEndsTheInputWithItsLineNumber) {
    TempDir dir;
    WriteFile(dir.file("t.ov"), "Iec = 100 (1)\n");
    WriteFile(dir.file("in.txt"), "x\n2\nec\nKr-81: 1\noutf=t.ov\n" + std::string(200000, 'z') + "\noutf=t.ov\n");
    std::string err;
    EXPECT_EQ(RunProgram(dir.path(), "inpf=in.txt", nullptr, "", &err), 0);
    // A long line is reported but does not fail the run; exit status stays 0.
    EXPECT_NE(err.find("ecsum: line 6 of in.txt is longer than 65536 characters: the input file is read no "
                       "further\n"),
              std::string::npos)
        << err;
    // The file named before the long line is still summed into the total file.
    EXPECT_TRUE(fs::exists(dir.file("capt_Kr81_tot.ov")));
    EXPECT_FALSE(fs::exists(dir.file("mult.log")));
}

TEST(OddInput, ReasonsSayWhatIsWrong) {
    const std::string full = FullTransition();
    struct Case {
        const char* name;
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"infinite neutrino intensity", Replace(full, "Neutrino intensity: 60.0 (5) %", "Neutrino intensity: inf (5) %"),
         "no finite value after 'Neutrino intensity:' (inf (5) %"},
        {"neutrino intensity nan", Replace(full, "Neutrino intensity: 60.0 (5) %", "Neutrino intensity: nan %"),
         "no finite value after 'Neutrino intensity:' (nan %"},
        {"continuum only descending",
         HeadSection() + NeutrinoSection("   1000 0 0\n   500 1 0\n   0 0 0\n") + IBSection(),
         "neutrino continuum table: energies do not increase (2 of 3 rows out of order)"},
        {"IB table only descending", HeadSection() + NeutrinoSection() + IBSection("   800 0 0\n   400 1 0\n   0 0 0\n"),
         "IB photon spectrum table: energies do not increase (2 of 3 rows out of order)"},
    };
    for (const Case& c : cases) {
        const ECTrans T = ReadTextOf(c.text);
        EXPECT_FALSE(T.valid) << c.name;
        // The reason is compared as a prefix, so text after the expected part may vary.
        EXPECT_EQ(T.reason.substr(0, c.reason.size()), c.reason) << c.name << ": " << T.reason;
    }
}

TEST(OddInput, TemporaryFilesOfKilledRunsAreRemovedByTheNextRun) {
    TempDir dir;
    WriteFile(dir.file("t.ov"), "Iec = 100 (1)\n");
    WriteFile(dir.file("in.txt"), "x\n1\nec\nKr-81: 1\noutf=t.ov\n");
    // Named after a process that has ended, this file counts as left by a killed run and must go.
    const std::string stale = ".capt_Kr81_tot.ov.ecsum." + std::to_string(EndedProcess()) + ".tmp";
    // The test's own id is alive, so this file must be kept.
    const std::string running = ".capt_Kr81_tot.ov.ecsum." + std::to_string(::getpid()) + ".tmp";
    // A name without the ".ecsum.<id>.tmp" pattern belongs to no ecsum run and must be kept.
    const std::string other = ".notes.tmp";
    for (const std::string& name : {stale, running, other}) WriteFile(dir.file(name), "left");
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt"), 0);
    EXPECT_FALSE(fs::exists(dir.file(stale)));
    EXPECT_TRUE(fs::exists(dir.file(running))) << "the file of a running process stays";
    EXPECT_TRUE(fs::exists(dir.file(other))) << "a file of another program stays";
    EXPECT_TRUE(fs::exists(dir.file("capt_Kr81_tot.ov")));
}
