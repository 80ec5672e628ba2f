// Records of one electron-capture transition as read from its result file.
#pragma once

#include <string>
#include <vector>

// A value read from text: value, absolute uncertainty, whether it was read,
// and the text it came from ("95.2 (3)").
struct ValUnc {
    double v = 0;
    double u = 0;
    bool ok = false;
    std::string s;
};

// One discrete neutrino line (non-radiative capture).
struct NuLine {
    double E = 0;         // kinetic energy, keV
    double I = 0;         // intensity, %
    std::string sE;       // energy text as read
    std::string sI;       // intensity text as read
    std::string shell;    // sub-shell label
    std::string channel;  // channel label, empty without a channel column
    std::string level;    // daughter level of the transition
    std::string file;     // result file of the transition
};

// One transition: validity, header values, energy balance and spectra.
struct ECTrans {
    std::string file;    // result file name ("outf=" value)
    std::string path;    // path opened: "dir=" value + file
    std::string reason;  // why the record is invalid (empty when valid)
    std::string level;   // daughter level energy text, keV
    std::string Qtrans;  // transition energy text as read
    bool valid = false;

    ValUnc Iec;  // absolute electron-capture intensity, %

    bool has_bal = false;
    ValUnc Eavail, Enu, Eg, Erec, Eat, Esh, Esum;  // keV, Erec in eV

    bool has_nu = false;
    bool has_cont = false;
    bool has_sterile = false;
    bool shake = false;
    double stepnu = 0;
    ValUnc Tmax, Tmean, Inu, Ilines, Icont;
    std::vector<NuLine> Vlines;
    std::vector<double> VEc, VSc, VUc;

    bool has_ib = false;
    double stepib = 0;
    int ndup_c = 0;
    int ndup_k = 0;
    ValUnc kmax, kmean, Iph;
    std::vector<double> VEk, VSk, VUk;
};
