#!/usr/bin/env bash
# Runs both programs on the bundled examples; the results go to a folder of their own.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
out="$here/../example-output"
rm -rf "$out" && mkdir -p "$out"

tabulon="$build/tabulon/tabulon"
echo "== tabulon --help"
"$tabulon" --help || true

echo "== ecsum on three nuclei (analytic spectra: each total integrates to its summed intensities / 100)"
ecsum="$(cd "$build" 2>/dev/null && pwd || echo "$build")/ecsum/ecsum"
work="$out/ecsum"
mkdir -p "$work"
cp -r "$here/ecsum/input.txt" "$here/ecsum/i125_35.ov" "$here/ecsum/results" "$work/"
# The version file of the examples stands in for an installation directory.
# Each total file gets its plot (.svg) and its machine-readable twin (.json).
(cd "$work" && OVINSTALL="$here/ecsum" "$ecsum" inpf=input.txt myEstep=50 plot=svg json=1 -check) || echo "ecsum ended with exit code $?"
echo "== ecsum total files, plots and twins written under $work"
(cd "$work" && find . -name 'capt_*' | sort)
if command -v jq >/dev/null 2>&1; then
  echo "== the energy balance of Cr-51 read from its twin with jq"
  jq -c '.energyBalance.availableEnergy' "$work/results/capt_Cr51_tot.ov.json"
fi
if [ -f "$work/mult.log" ]; then
  echo "== $work/mult.log (transitions left out)"
  cat "$work/mult.log"
fi

echo "== tabulon: a new JSON document from the example decay data set"
"$tabulon" "$here/tabulon/example.ens" -o "$out/example.json" --history-date 2025-01-01

echo "== tabulon: update of that document with the unchanged data set (a JSON round trip)"
"$tabulon" "$here/tabulon/example.ens" --base "$out/example.json" -o "$out/roundtrip.json"
cmp "$out/example.json" "$out/roundtrip.json" && echo "roundtrip.json is byte-identical to example.json"

echo "== tabulon: update after an edit (the energy of the first excited level, 1368.672 5 -> 1368.675 4 keV)"
sed 's/^ 24MG  L 1368.672  5/ 24MG  L 1368.675  4/' "$here/tabulon/example.ens" > "$out/edited.ens"
"$tabulon" "$out/edited.ens" --base "$out/example.json" -o "$out/edited.json" || echo "tabulon ended with exit code $?"
echo "== outputs in $out"
ls "$out"
