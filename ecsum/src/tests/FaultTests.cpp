// Faults around the run: files that cannot be written whole (a full disk is a
// file-size limit here), header lines of odd white space, transition "files"
// that are devices or pipes.
#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>

#include "ReadTrans.h"
#include "TestSupport.h"

using namespace ectest;

namespace {

// A file-size limit of the given number of 512-byte blocks for the program,
// with the signal it raises ignored so that the write itself fails (as on a
// full disk).
std::string SizeLimit(int blocks) {
    return "trap '' XFSZ; ulimit -f " + std::to_string(blocks) + ";";
}

std::set<std::string> FilesIn(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

// Transition with a continuum and an IB spectrum, both parabolas.
std::string SpectrumTransition(int rows) {
    return HeadSection() + BalanceSection() + NeutrinoSection(ParabolaRows(1000, 2.0, rows)) +
           IBSection(ParabolaRows(800, 0.0123, rows));
}

const std::string kCannotCreate = "In ecsum\nTotal file ";

}  // namespace

TEST(Faults, TotalFileThatCannotBeWrittenWholeIsNotLeftCutAndTheRunGoesOn) {
    TempDir dir;
    WriteFile(dir.file("big.ov"), SpectrumTransition(401));
    WriteFile(dir.file("small.ov"), "Iec = 100 (1)\n");
    WriteFile(dir.file("in.txt"), "t\n2\nec\nTc-99: 1\noutf=big.ov\nKr-81: 1\noutf=small.ov\n");
    WriteFile(dir.file("capt_Tc99_tot.ov"), "total of an earlier run\n");
    // 4 blocks of 512 bytes: the small total fits, the large one does not.
    std::string err;
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt", nullptr, "", &err, SizeLimit(4)), 0);
    EXPECT_EQ(ReadFile(dir.file("capt_Tc99_tot.ov")), "total of an earlier run\n");
    EXPECT_EQ(ReadFile(dir.file("mult.log")), kCannotCreate + "capt_Tc99_tot.ov cannot be created.\n");
    const std::string kr = ReadFile(dir.file("capt_Kr81_tot.ov"));
    EXPECT_NE(kr.find("\n   Total" + std::string(33, ' ') + "100 (1)\n"), std::string::npos) << kr;
    // No temporary file is left behind.
    EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"big.ov", "small.ov", "in.txt", "mult.log",
                                                           "capt_Tc99_tot.ov", "capt_Kr81_tot.ov"}));
    EXPECT_NE(err.find("Total file capt_Tc99_tot.ov cannot be created."), std::string::npos) << err;

    // Without the limit the earlier file is replaced, keeping its permissions.
    fs::permissions(dir.file("capt_Tc99_tot.ov"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt"), 0);
    EXPECT_NE(ReadFile(dir.file("capt_Tc99_tot.ov")).find("\nTotal internal bremsstrahlung photon spectrum\n"),
              std::string::npos);
    EXPECT_EQ(fs::status(dir.file("capt_Tc99_tot.ov")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Faults, ConstantStepFileThatCannotBeWrittenWholeIsLogged) {
    TempDir dir;
    WriteFile(dir.file("t.ov"), SpectrumTransition(101));
    WriteFile(dir.file("in.txt"), "t\n1\nec\nTc-99: 1\noutf=t.ov\n");
    // Unlimited, for the size of the complete files.
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt myEstep=0.5"), 0);
    const std::string total = ReadFile(dir.file("capt_Tc99_tot.ov"));
    const auto fixedSize = fs::file_size(dir.file("capt_Tc99_tot_myEstep.ov"));
    ASSERT_LT(total.size() + 2048, fixedSize);
    fs::remove(dir.file("capt_Tc99_tot.ov"));
    WriteFile(dir.file("capt_Tc99_tot_myEstep.ov"), "earlier\n");

    const int blocks = static_cast<int>(total.size() / 512 + 2);
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt myEstep=0.5", nullptr, "", nullptr, SizeLimit(blocks)), 0);
    EXPECT_EQ(ReadFile(dir.file("capt_Tc99_tot.ov")), total);
    EXPECT_EQ(ReadFile(dir.file("capt_Tc99_tot_myEstep.ov")), "earlier\n");
    EXPECT_EQ(ReadFile(dir.file("mult.log")), kCannotCreate + "capt_Tc99_tot_myEstep.ov cannot be created.\n");
    EXPECT_EQ(FilesIn(dir.path()), (std::set<std::string>{"t.ov", "in.txt", "mult.log", "capt_Tc99_tot.ov",
                                                           "capt_Tc99_tot_myEstep.ov"}));

    // A constant-step name taken by a folder: logged the same way.
    fs::remove(dir.file("capt_Tc99_tot_myEstep.ov"));
    fs::remove(dir.file("mult.log"));
    fs::create_directories(dir.path() / "capt_Tc99_tot_myEstep.ov");
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt myEstep=0.5"), 0);
    EXPECT_EQ(ReadFile(dir.file("mult.log")), kCannotCreate + "capt_Tc99_tot_myEstep.ov cannot be created.\n");
    EXPECT_EQ(ReadFile(dir.file("capt_Tc99_tot.ov")), total);
}

TEST(Faults, HeaderLinesOfFormFeedOrVerticalTabAreBlank) {
    EXPECT_EQ(Trim("\f"), "");
    EXPECT_EQ(Trim("\v x \f"), "x");
    TempDir dir;
    WriteFile(dir.file("t.ov"), "Iec = 100 (1)\n");
    for (const std::string blank : {"\f", "\v", " \f\v\t ", "\f\r"}) {
        SCOPED_TRACE(testing::PrintToString(blank));
        // Alone as the only header line left: the run ends normally.
        WriteFile(dir.file("in.txt"), "x\nNRN 1\ntype ec\n" + blank + "\n");
        std::string out;
        EXPECT_EQ(RunProgram(dir.path(), "inpf=in.txt -check", &out), 0);
        EXPECT_EQ(out, "");
        // Before a block header and between transition lines: skipped.
        WriteFile(dir.file("in.txt"), "x\nNRN 1\ntype ec\n" + blank + "\nKr-81: 1\n" + blank + "\noutf=t.ov\n");
        EXPECT_EQ(RunProgram(dir.path(), "inpf=in.txt -check", &out), 0);
        EXPECT_EQ(out, "\necsum -check : Kr-81 (1/1 valid transition(s))\n");
        EXPECT_TRUE(fs::exists(dir.file("capt_Kr81_tot.ov")));
        fs::remove(dir.file("capt_Kr81_tot.ov"));
    }
    EXPECT_FALSE(fs::exists(dir.file("mult.log")));
}

TEST(Faults, TransitionFilesThatAreNotRegularFilesAreLeftOut) {
    std::vector<std::string> L;
    EXPECT_FALSE(ReadLines("/dev/zero", L));
    EXPECT_TRUE(L.empty());
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.ov").c_str(), 0600), 0);
    fs::create_directories(dir.path() / "folder.ov");
    WriteFile(dir.file("t.ov"), "Iec = 100 (1)\n");
    WriteFile(dir.file("in.txt"), "x\n1\nec\nKr-81: 4\noutf=/dev/zero\noutf=pipe.ov\noutf=folder.ov\noutf=t.ov\n");
    std::string out;
    ASSERT_EQ(RunProgram(dir.path(), "inpf=in.txt -check", &out), 0);
    EXPECT_EQ(out,
              "\necsum -check : Kr-81 (1/4 valid transition(s))\n"
              "  excluded: /dev/zero -- file not found\n"
              "  excluded: pipe.ov -- file not found\n"
              "  excluded: folder.ov -- file not found\n");
    const std::string tail = ". This transition was not accounted for in total spectra.\n";
    EXPECT_EQ(ReadFile(dir.file("mult.log")),
              "In ecsum\nTransition file /dev/zero: file not found" + tail +
                  "In ecsum\nTransition file pipe.ov: file not found" + tail +
                  "In ecsum\nTransition file folder.ov: file not found" + tail);
    EXPECT_TRUE(fs::exists(dir.file("capt_Kr81_tot.ov")));
}
