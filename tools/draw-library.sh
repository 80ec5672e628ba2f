#!/usr/bin/env bash
# Draws the level scheme of every decay data set of a library and checks every drawing: well-formed
# XML (xmllint) and, in headless Chromium, no label or arrow overlapping another and nothing outside
# the viewBox (the same page script as the browser test). Prints the CPU time of the drawing.
#
#   tools/draw-library.sh [TABULON] [LIBRARY] [BATCH]
#
# TABULON defaults to build/tabulon/tabulon, LIBRARY to ../shared/corpus/library, BATCH (drawings per
# page load) to 300. Needs python3; chromium and xmllint are skipped with a message when missing.
# Exit code 1 when a drawing failed or a problem was found.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tabulon="$(realpath "${1:-$root/build/tabulon/tabulon}")"
library="$(realpath "${2:-$root/../shared/corpus/library}")"
batch="${3:-300}"
work="$(mktemp -d "${TMPDIR:-/tmp}/draw-library.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/svg"

"$tabulon" --all "$library" --out-dir "$work/json" -q || true
count=$(find "$work/json" -name '*.json' | wc -l)
echo "$count document(s) created from $library"

# Standard output, not -o: each -o run would first look through the whole folder for stale
# temporary files of killed runs, which is not what is measured here.
failed=0
TIMEFORMAT='drawing, one program run per data set (each start included): %R s elapsed, %U s user + %S s system CPU'
time {
  for json in "$work"/json/*.json; do
    name="$(basename "$json" .json)"
    "$tabulon" --draw "$json" -q > "$work/svg/$name.svg" || { echo "failed: $name"; failed=$((failed + 1)); }
  done
}
largest="$(find "$work/json" -name '*.json' -printf '%s %p\n' | sort -n | tail -1 | cut -d' ' -f2-)"
TIMEFORMAT="largest ($(basename "$largest")): %R s elapsed, %U s user + %S s system CPU"
time "$tabulon" --draw "$largest" -q > /dev/null

if command -v xmllint > /dev/null 2>&1; then
  bad=0
  while IFS= read -r -d '' f; do
    xmllint --noout "$f" 2>/dev/null || { echo "not well-formed: $f"; bad=$((bad + 1)); }
  done < <(find "$work/svg" -name '*.svg' -print0)
  echo "xmllint: $bad drawing(s) not well-formed"
  failed=$((failed + bad))
else
  echo "xmllint not installed: well-formedness not checked"
fi

browser=""
for b in chromium chromium-browser; do command -v "$b" > /dev/null 2>&1 && browser="$b" && break; done
if [ -z "$browser" ]; then
  echo "chromium not installed: drawings not measured in a browser"
else
  python3 "$root/tools/scheme-pages.py" "$browser" "$root/tabulon/draw/tests/data/scheme-check.js" \
    "$work/svg" "$batch" "$work/pages" || failed=$((failed + 1))
fi
[ "$failed" -eq 0 ]
