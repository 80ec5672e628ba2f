#!/usr/bin/env bash
# Runs both programs on the bundled examples; the results go to a folder of their own.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build-release}"
out="$here/../example-output"
rm -rf "$out" && mkdir -p "$out"

tabulon="$build/tabulon/tabulon"
echo "== tabulon --help"
"$tabulon" --help || true

echo "== JSON round trip through update mode with an unchanged data set"
if [ -f "$here/tabulon/example.json" ]; then
  "$tabulon" "$here/tabulon/unchanged.ens" --base "$here/tabulon/example.json" -o "$out/roundtrip.json" || true
fi
