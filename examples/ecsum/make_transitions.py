#!/usr/bin/env python3
"""Writes the transition result files of the ecsum examples.

In a radiative capture the neutrino and the internal-bremsstrahlung (IB)
photon share the energy k0 left to them, so the two continua are mirror
images of each other. For a 1s capture the photon spectrum is
dN/dk = C k (k0 - k)^2 (Morrison and Schiff), peaked at k0/3 with the mean
0.4 k0; the neutrino continuum is dN/dE = C E^2 (k0 - E), peaked at 2 k0/3
with the mean 0.6 k0. C = 12 (intensity / 100) / k0^4 makes the integral of
each the intensity / 100 given in the file header; the uncertainty is 2 % of
the value. The totals that ecsum writes are therefore known: the integral of
the total continuum is the sum of the continuum intensities / 100, the
integral of the total photon spectrum the sum of the photon intensities / 100.

Run from this folder: python3 make_transitions.py
"""
import os

STEP = 5.0


def neutrino_shape(e, k0):
    return e * e * (k0 - e)


def photon_shape(k, k0):
    return k * (k0 - k) ** 2


def table(emax, intensity, shape):
    c = 12.0 * (intensity / 100.0) / emax ** 4
    rows = []
    e = 0.0
    energies = []
    while e < emax - 1e-9:
        energies.append(e)
        e += STEP
    energies.append(emax)
    for e in energies:
        s = c * shape(e, emax)
        rows.append("%10.3f   %.6e   %.6e" % (e, s, 0.02 * s))
    return rows


def transition(path, t):
    out = []
    out.append("Orvane -- electron capture transition (example made for ecsum)")
    out.append("Parent nucleus: [%s] ground state" % t["parent"])
    out.append("Daughter nucleus: [%s] %s keV" % (t["daughter"], t["level"]))
    out.append("Transition energy: %s keV" % t["Q"])
    out.append("")
    out.append("Energy balance")
    for label, key, unit in (("Available energy:", "Eavail", "keV"),
                             ("Average neutrino energy:", "Enu", "keV"),
                             ("Average IB photon energy:", "Eg", "keV"),
                             ("Average recoil energy:", "Erec", "eV"),
                             ("Average atomic energy:", "Eat", "keV"),
                             ("   including shaking:", "Esh", "keV"),
                             ("--> Sum:", "Esum", "keV")):
        if key in t:
            out.append("%-26s %s %s" % (label, t[key], unit))
    out.append("")
    out.append("Neutrino spectrum")
    out.append("Maximum neutrino kinetic energy: %s keV" % t["Tmax"])
    out.append("Mean neutrino kinetic energy: %s keV" % t["Tmean"])
    out.append("Neutrino intensity: %s %%   lines: %s %%   continuum: %s %%"
               % (t["Inu"], t["Ilines"], t["Icont"][0]))
    out.append("Energy step: %g keV" % STEP)
    if t.get("shake"):
        out.append("Shaking not included in the spectrum.")
    out.append("")
    out.append("Neutrino lines (non-radiative capture)")
    out.append("   Subshell      Ekin(keV)     Intensity(%)")
    for shell, e, i in t["lines"]:
        out.append("   %-8s   %-12s   %s" % (shell, e, i))
    out.append("")
    out.append("Continuum (radiative capture)")
    out.append("    E(keV)   dN/dE(1/keV)   unc.")
    out += table(t["Econt"], t["Icont"][1], neutrino_shape)
    out.append("")
    out.append("Internal bremsstrahlung photon spectrum")
    out.append("Maximum photon energy: %s keV" % t["kmax"])
    out.append("Mean photon energy: %s keV" % t["kmean"])
    out.append("Photon intensity: %s %%" % t["Iph"][0])
    out.append("Energy step: %g keV" % STEP)
    out.append("")
    out.append("    E(keV)   dN/dE(1/keV)   unc.")
    out += table(t["Ek"], t["Iph"][1], photon_shape)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


TRANSITIONS = {
    "results/ar37_gs.ov": dict(
        parent="37Ar", daughter="37Cl", level="0.0", Q="813.87 (20)",
        Eavail="813.87 (20)", Enu="811.01 (20)", Eg="0.0041 (4)", Erec="9.55 (1)",
        Eat="2.85 (3)", Esum="813.87 (20)",
        Tmax="813.84 (20)", Tmean="811.0 (2)", Inu="100.0 (1)", Ilines="99.9 (1)",
        Icont=("0.10 (1)", 0.10),
        lines=[("K", "811.05 (20)", "90.2 (1)"), ("L1", "813.55 (20)", "8.9 (1)"),
               ("M1", "813.84 (20)", "0.8 (1)")],
        Econt=811.0, kmax="811.0 (2)", kmean="324.4 (2)", Iph=("0.10 (1)", 0.10), Ek=811.0),
    "results/cr51_gs.ov": dict(
        parent="51Cr", daughter="51V", level="0.0", Q="752.4 (2)",
        Eavail="752.4 (2)", Enu="747.3 (2)", Eg="0.0031 (3)", Erec="5.87 (1)",
        Eat="5.05 (5)", Esum="752.4 (2)",
        Tmax="752.28 (20)", Tmean="747.3 (2)", Inu="90.1 (2)", Ilines="90.03 (20)",
        Icont=("0.070 (7)", 0.070),
        lines=[("K", "746.93 (20)", "80.1 (2)"), ("L1", "751.76 (20)", "8.8 (1)"),
               ("M1", "752.28 (20)", "1.13 (5)")],
        Econt=746.9, kmax="746.9 (2)", kmean="298.8 (2)", Iph=("0.070 (7)", 0.070), Ek=746.9),
    "results/cr51_320.ov": dict(
        parent="51Cr", daughter="51V", level="320.0835", Q="432.3 (2)",
        Eavail="432.3 (2)", Enu="427.4 (2)", Eg="0.0012 (1)", Erec="1.94 (1)",
        Eat="4.9 (1)", Esum="432.3 (2)",
        Tmax="432.18 (20)", Tmean="427.4 (2)", Inu="9.90 (20)", Ilines="9.89 (20)",
        Icont=("0.010 (1)", 0.010), shake=True,
        lines=[("K", "426.83 (20)", "8.8 (2)"), ("L1", "431.66 (20)", "0.97 (3)"),
               ("M1", "432.18 (20)", "0.12 (1)")],
        Econt=426.8, kmax="426.8 (2)", kmean="170.7 (2)", Iph=("0.010 (1)", 0.010), Ek=426.8),
    "i125_35.ov": dict(
        parent="125I", daughter="125Te", level="35.4925", Q="150.28 (6)",
        Eavail="150.28 (6)", Enu="118.4 (1)", Erec="0.06 (1)",
        Eat="31.9 (1)", Esum="150.28 (6)",
        Tmax="150.25 (6)", Tmean="118.4 (1)", Inu="100.0 (1)", Ilines="99.98 (1)",
        Icont=("0.020 (2)", 0.020),
        lines=[("K", "118.47 (6)", "80.0 (3)"), ("L1", "145.34 (6)", "15.9 (2)"),
               ("M1", "149.27 (6)", "3.3 (1)"), ("N1", "150.08 (6)", "0.78 (3)")],
        Econt=118.4, kmax="118.4 (1)", kmean="47.4 (1)", Iph=("0.020 (2)", 0.020), Ek=118.4),
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, t in TRANSITIONS.items():
        transition(os.path.join(here, name), t)
