#!/usr/bin/env bash
# Builds the seed corpora of the fuzz targets in fuzz/out/seeds/<target>/ from
# the test fixtures, the examples and the real data sets beside the checkout
# (../shared/corpus/ensdf). Nothing here is committed: fuzz/out is ignored.
# Usage: fuzz/make_seeds.sh [BUILD_DIR]   (BUILD_DIR holds the built targets, optional)
#
# Seeds are small on purpose: a whole data set takes a good part of a second to
# create under the sanitizers, a slice of a few cards a millisecond, and slices
# reach the same code. The card seeds are the identification and parent cards of
# a data set followed by the cards of two consecutive levels; the slices are then
# reduced to those that add coverage (libFuzzer's -merge=1) when the target is built.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-$root/build-fuzz}"
out="$here/out/seeds"
raw="$here/out/seeds_raw"
corpus="$root/../shared/corpus/ensdf"
targets=(json json_number ensdf_create create_render update update_base roundtrip
         ecsum_readtrans ecsum_resrond ecsum_run)

rm -rf "$out" "$raw"
for t in "${targets[@]}"; do mkdir -p "$out/$t" "$raw/$t"; done

copy() {  # copy FILE... into DIR under unique names
  local dir="$1"; shift
  local f
  for f in "$@"; do
    [ -f "$f" ] || continue
    cp "$f" "$dir/$(echo "${f#"$root"/}" | tr '/' '_')"
  done
}

# slice DIR FILE...: the first data set of each file cut into small seeds.
slice() {
  local dir="$1"; shift
  perl -e '
    my $dir = shift;
    for my $file (@ARGV) {
      open(my $f, "<", $file) or next;
      my @cards;
      while (my $l = <$f>) { $l =~ s/\r?\n$//; last if $l =~ /^\s*$/ && @cards; push @cards, $l; }
      close $f;
      next unless @cards;
      (my $base = $file) =~ s{.*/}{}; $base =~ s/\.[^.]*$//;
      my $type = sub { my $c = shift; return "" if length($c) < 8;
                       my ($cont, $com, $rec) = (substr($c,5,1), substr($c,6,1), substr($c,7,1));
                       return "c" if $com ne " "; return "+" if $cont ne " " && $cont ne "1"; return $rec; };
      my @levels = grep { $type->($cards[$_]) eq "L" } 0..$#cards;
      my $end = @levels ? $levels[0] : scalar @cards;
      # Identification and the records before the first level, without their comments.
      my @head = ($cards[0]);
      for my $i (1..$end-1) { my $t = $type->($cards[$i]); push @head, $cards[$i] if $t ne "c" && @head < 12; }
      my $n = 0;
      my $put = sub { open(my $o, ">", sprintf("%s/%s_%03d.ens", $dir, $base, $n++)) or die;
                      print $o join("\n", @_), "\n"; close $o; };
      $put->(@cards[0 .. ($#cards < 14 ? $#cards : 14)]);
      my $step = @levels > 30 ? int(@levels / 30) : 1;
      for (my $k = 0; $k < @levels; $k += $step) {
        my $from = $levels[$k];
        my $to = $k + 2 < @levels ? $levels[$k + 2] : scalar @cards;
        $to = $from + 24 if $to - $from > 24;
        $put->(@head, @cards[$from .. $to - 1]);
      }
    }' "$dir" "$@"
}

# merge TARGET: keep the raw seeds that add coverage, or all of them without a build.
merge() {
  local t="$1"
  if [ -x "$build/fuzz_$t" ]; then
    "$build/fuzz_$t" -merge=1 -timeout=20 -rss_limit_mb=2560 "$out/$t" "$raw/$t" >/dev/null 2>&1 ||
      cp "$raw/$t"/* "$out/$t"/ 2>/dev/null || true
  else
    cp "$raw/$t"/* "$out/$t"/ 2>/dev/null || true
  fi
}

shopt -s nullglob globstar
copy "$out/json" "$root"/tabulon/**/tests/data/**/*.json "$root"/examples/tabulon/*.json
# Small texts for the corners of the reader and writer.
printf '%s' '{"a":[1,2.50,-0.0,1e-7,"\u00e9\ud83d\ude00",{"a":1,"a":2}],"b":{},"c":[]}' > "$out/json/seed_mixed.json"
printf '%s' '["\"\\\/\b\f\n\r\t\u0001", true, false, null, -12.5E+03, 1-2]' > "$out/json/seed_escapes.json"

ens=("$root"/tabulon/**/tests/data/**/*.ens "$root"/examples/tabulon/*.ens)
[ -d "$corpus" ] && ens+=("$corpus"/*.ens)
slice "$raw/ensdf_create" "${ens[@]}"
for t in create_render update roundtrip; do cp "$raw/ensdf_create"/* "$raw/$t"/; done
# Base documents for the update with any base: the documents created from the slices,
# alone (updated with their own rendering) and followed by that rendering (to be edited).
if [ -x "$build/fuzz_update_base" ]; then
  FUZZ_SEED_CARDS="$raw/ensdf_create" FUZZ_SEED_DIR="$raw/update_base" "$build/fuzz_update_base" -runs=0 >/dev/null 2>&1 || true
fi
copy "$raw/update_base" "$root"/examples/tabulon/*.json
# The rendering of the update target's base document is the natural start of an edit.
if [ -x "$build/fuzz_update" ]; then
  FUZZ_UPDATE_SEED_DIR="$raw/update" "$build/fuzz_update" -runs=0 >/dev/null 2>&1 || true
fi

# ecsum: transition files cut to a few rows of each table, and runs made of them.
trans=("$root"/examples/ecsum/*.ov "$root"/examples/ecsum/results/*.ov "$root"/ecsum/src/tests/data/**/*.ov)
for f in "${trans[@]}"; do
  b="$(basename "$f" .ov)"
  cp "$f" "$raw/ecsum_readtrans/$b.ov"
  # Every table cut after its first rows: the reader's checks, not the long tables, are the point.
  awk 'BEGIN{rows=0} /^ *[-+0-9.]+ +[-+0-9.eE]+/{ if (++rows > 6) next; print; next } {rows=0; print}' \
    "$f" > "$raw/ecsum_readtrans/${b}_short.ov"
done
mkrun() {  # mkrun NAME ARGS FILE...: a run seed of an input file naming the given transition files
  local name="$1" args="$2"; shift 2
  {
    echo "$args"
    echo "NRN 2"
    echo "type ec"
    echo ""
    echo "Xx-100m: $#"
    local f
    for f in "$@"; do echo "orvane type=ec dir=results/ outf=$(basename "$f")"; done
    echo "Yy-7 1"
    echo "orvane type=ec outf=missing.ov"
    for f in "$@"; do echo "@@@ results/$(basename "$f")"; cat "$f"; done
    echo "@@@ resources/version.txt"
    printf 'line1\nVersion: fuzz\nReference: fuzz\n'
  } > "$raw/ecsum_run/$name"
}
shorts=("$raw/ecsum_readtrans"/*_short.ov)
if [ ${#shorts[@]} -gt 0 ]; then
  mkrun run_plain "-check" "${shorts[0]}"
  mkrun run_fixed "-check myEstep=50 outprec=3 unc_digit=25" "${shorts[@]:0:3}"
  i=0
  for f in "${shorts[@]}"; do mkrun "run_one_$((i++))" "myEstep=20" "$f"; done
fi
{ echo; echo "NRN 1"; echo "type EC"; } > "$raw/ecsum_run/run_not_ec"
{ echo; echo "NRN 1"; echo "type ec"; printf '\f\n'; } > "$raw/ecsum_run/run_formfeed"

# Value and uncertainty pairs of the rounding rule's rows, as two doubles and a threshold byte.
perl -e '
  my @pairs = ([12.3,0.2],[123.456,0.023],[123.456,0.06],[12345.6,2.3],[0.035,0.12],[0.0123,0.5],
               [0,0],[123.456,0],[12345.678,0],[12000,0],[1.5,0.3],[-7.25e-5,3.1e-7],[9.96,0.96],[1e6,2.5e4]);
  my $i = 0;
  for my $p (@pairs) {
    open(my $f, ">", sprintf("%s/pair%02d", $ARGV[0], $i++)) or die;
    binmode $f; print $f pack("d<d<C", $p->[0], $p->[1], $i % 3 ? 0 : 25); close $f;
  }' "$raw/ecsum_resrond"

perl -e '
  my $i = 0;
  for my $x (1e-7, 1.23e22, 5e-324, -0.0, 0.1, 100, 1e21, 1.5e-7, 1e-6, 123456.789, 2.5, 1.7976931348623157e308) {
    open(my $f, ">", sprintf("%s/num%02d", $ARGV[0], $i++)) or die; binmode $f; print $f pack("d<", $x); close $f;
  }' "$raw/json_number"

cp "$out/json"/* "$raw/json"/ 2>/dev/null || true
rm -f "$out/json"/*
for t in "${targets[@]}"; do
  merge "$t"
  echo "seeds: $t: $(ls "$raw/$t" | wc -l) sliced, $(ls "$out/$t" | wc -l) kept, $(du -sk "$out/$t" | cut -f1) kB"
done
