// ecsum's transition file reader: any file gives a record that is either valid
// with a positive capture intensity and well-formed spectra, or invalid with a
// reason. The input is handed to the reader through an in-memory file.

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "FuzzSupport.h"
#include "ReadTrans.h"
#include "Tools.h"

namespace {

int memoryFile() {
    static const int fd = memfd_create("transition", 0);
    return fd;
}

void checkTable(const std::vector<double>& E, const std::vector<double>& S, const std::vector<double>& U,
                const char* what) {
    if (E.size() != S.size() || E.size() != U.size()) fuzz::fail(what, "columns of different lengths");
    for (std::size_t i = 1; i < E.size(); ++i)
        if (!(E[i] > E[i - 1])) fuzz::fail(what, "energies not increasing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memoryFile();
    if (fd < 0) fuzz::fail("memfd_create failed");
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        fuzz::fail("cannot write the in-memory file");

    Tools tools;
    ECTrans T;
    T.file = "fuzzed.ov";
    T.path = "/proc/self/fd/" + std::to_string(fd);
    ReadTrans(&tools, T);

    if (T.valid != T.reason.empty()) fuzz::fail("validity and reason disagree", T.reason);
    if (T.reason.find('\n') != std::string::npos) fuzz::fail("reason spans several lines", T.reason);
    checkTable(T.VEc, T.VSc, T.VUc, "neutrino continuum");
    checkTable(T.VEk, T.VSk, T.VUk, "IB table");
    if (T.ndup_c < 0 || T.ndup_k < 0) fuzz::fail("negative duplicate count");
    if (T.valid) {
        if (!T.Iec.ok || !(T.Iec.v > 0)) fuzz::fail("valid record without a positive capture intensity");
        if (T.has_cont && T.VEc.size() < 3) fuzz::fail("valid record with a short continuum");
        if (T.has_ib && T.VEk.size() < 3) fuzz::fail("valid record with a short IB table");
        if (T.has_nu && T.Iec.s != T.Inu.s) fuzz::fail("capture intensity is not the neutrino intensity");
    }
    return 0;
}
