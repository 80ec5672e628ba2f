#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets in fuzz/out/seeds/<target>/ from
# the test fixtures, the examples and the real data sets beside the checkout
# (../shared/corpus/ensdf). Nothing here is committed: fuzz/out is ignored.
# Usage: fuzz/make_seeds.sh [BUILD_DIR]   (BUILD_DIR holds fuzz_update, optional)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-fuzz}"
out="$here/out/seeds"
corpus="$root/../shared/corpus/ensdf"

rm -rf "$out"
for t in json json_number ensdf_create create_render update ecsum_readtrans ecsum_resrond; do mkdir -p "$out/$t"; done

copy() {  # copy FILE... into DIR under unique names
  local dir="$1"; shift
  local f
  for f in "$@"; do
    [ -f "$f" ] || continue
    cp "$f" "$dir/$(echo "${f#"$root"/}" | tr '/' '_')"
  done
}

shopt -s nullglob globstar
copy "$out/json" "$root"/tabulon/**/tests/data/**/*.json "$root"/examples/tabulon/*.json
# Small texts for the corners of the reader and writer.
printf '%s' '{"a":[1,2.50,-0.0,1e-7,"\u00e9\ud83d\ude00",{"a":1,"a":2}],"b":{},"c":[]}' > "$out/json/seed_mixed.json"
printf '%s' '["\"\\\/\b\f\n\r\t\u0001", true, false, null, -12.5E+03, 1-2]' > "$out/json/seed_escapes.json"

ens=("$root"/tabulon/**/tests/data/**/*.ens "$root"/examples/tabulon/*.ens)
[ -d "$corpus" ] && ens+=("$corpus"/*.ens)
copy "$out/ensdf_create" "${ens[@]}"
copy "$out/create_render" "${ens[@]}"
copy "$out/update" "$root"/examples/tabulon/*.ens "$root"/tabulon/create/tests/data/*.ens
# The rendering of the update target's base document is the natural start of an edit.
if [ -x "$build/fuzz_update" ]; then
  FUZZ_UPDATE_SEED_DIR="$out/update" "$build/fuzz_update" -runs=0 >/dev/null 2>&1 || true
fi

copy "$out/ecsum_readtrans" "$root"/examples/ecsum/*.ov "$root"/examples/ecsum/results/*.ov \
  "$root"/ecsum/src/tests/data/**/*

# Value and uncertainty pairs of the rounding rule's rows, as two doubles and a threshold byte.
perl -e '
  my @pairs = ([12.3,0.2],[123.456,0.023],[123.456,0.06],[12345.6,2.3],[0.035,0.12],[0.0123,0.5],
               [0,0],[123.456,0],[12345.678,0],[12000,0],[1.5,0.3],[-7.25e-5,3.1e-7],[9.96,0.96],[1e6,2.5e4]);
  my $i = 0;
  for my $p (@pairs) {
    open(my $f, ">", sprintf("%s/pair%02d", $ARGV[0], $i++)) or die;
    binmode $f; print $f pack("d<d<C", $p->[0], $p->[1], $i % 3 ? 0 : 25); close $f;
  }' "$out/ecsum_resrond"

perl -e '
  my $i = 0;
  for my $x (1e-7, 1.23e22, 5e-324, -0.0, 0.1, 100, 1e21, 1.5e-7, 1e-6, 123456.789, 2.5, 1.7976931348623157e308) {
    open(my $f, ">", sprintf("%s/num%02d", $ARGV[0], $i++)) or die; binmode $f; print $f pack("d<", $x); close $f;
  }' "$out/json_number"

for t in "$out"/*; do echo "seeds: $(basename "$t"): $(ls "$t" | wc -l) files"; done
