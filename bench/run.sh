#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench, a CMake project of its own that
# compiles the project's libraries and programs) and runs them all:
#   - JSON parse and dump: Json vs nlohmann::ordered_json vs RapidJSON DOM (~20 MB);
#   - the reading limit (cat, wc -l) and the card splitter (bench_split: read the cards,
#     cut the fixed fields, convert the numbers, write nothing) against creation on the
#     same ENSDF bytes, at 100,000 and 400,000 cards;
#   - RapidJSON parse + dump of the update's base document (bench_rapid) against the update;
#   - creation at 25,000 / 100,000 / 400,000 cards, update at 2,000 / 8,000 /
#     32,000 levels with a one-field edit (1x, 4x, 16x), in process and as
#     program runs with peak memory;
#   - ecsum on 50 transitions of 5,000 points;
#   - one table of the ratios the goals are set in, all from this run.
# Parts whose module does not build yet are skipped with a message.
# Results: build-bench/results.md (also printed).
#   bench/run.sh [--quick] [--before TABULON]
#     --quick: smaller sizes, for a smoke test
#     --before TABULON: a tabulon program of an earlier build, run on the same inputs beside
#       this build's for the creation and update figures of the ratio table
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${BENCH_BUILD_DIR:-$root/build-bench}"
quick=0
before=""
args="$*"
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --before) before="$(realpath "${2:?--before needs a program}")"; shift ;;
    *) echo "usage: bench/run.sh [--quick] [--before TABULON]" >&2; exit 2 ;;
  esac
  shift
done

need=()
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -f /usr/include/rapidjson/document.h ] || need+=(rapidjson-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get install -y --no-install-recommends "${need[@]}" >/dev/null 2>&1 ||
    { $sudo_cmd apt-get update >/dev/null 2>&1 && $sudo_cmd apt-get install -y --no-install-recommends "${need[@]}" >/dev/null; }
fi

mkdir -p "$build/logs" "$build/data"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release > "$build/logs/configure.log" 2>&1 ||
  { echo "bench: configure failed, see $build/logs/configure.log"; exit 1; }
have=()
for t in bench_gen bench_json bench_split bench_rapid tabulon ecsum bench_prep bench_tabulon; do
  if cmake --build "$build" --target "$t" -j"$jobs" > "$build/logs/build_$t.log" 2>&1; then
    have+=("$t")
  else
    echo "bench: $t does not build yet, its benchmarks are skipped (see $build/logs/build_$t.log)"
  fi
done
has() { [[ " ${have[*]} " == *" $1 "* ]]; }
has bench_gen || { echo "bench: bench_gen does not build"; exit 1; }

out="$build/results.md"
data="$build/data"
: > "$out"
say() { echo "$*" | tee -a "$out"; }
# The ratios of the goals, gathered as the sections run and printed together at the end.
declare -A ratio_of=()
load_now() { cut -d' ' -f1-3 /proc/loadavg; }

# Best wall time in ms of three runs of a command (output discarded).
best_ms() {
  local best="" t0 t1 ms i
  for i in 1 2 3; do
    t0=$(date +%s%N); "$@" > /dev/null 2>&1; t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}
# "wall_seconds cpu_seconds peak_KiB rc=N" of one run, via /usr/bin/time.
time_mem() {
  /usr/bin/time -f "%e %U %S %M" -o "$build/logs/time.txt" "$@" > /dev/null 2> "$build/logs/last_stderr.txt"
  local rc=$?
  tail -1 "$build/logs/time.txt" | awk -v rc=$rc '{ printf "%s %.2f %s rc=%d\n", $1, $2 + $3, $4, rc }' 
}
# The run of median CPU time among three of a command, as time_mem prints it.
median_run() {
  local i
  for i in 1 2 3; do time_mem "$@"; done | sort -k2,2 -g | sed -n 2p
}
mb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1e6 }'; }
# "a / b" of two numbers, with one decimal.
times() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 1; printf "%.1f", a / b }'; }

say "# Benchmark run $(date -u '+%Y-%m-%d %H:%M UTC')"
say ""
say "Machine: $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(nproc) cores, $(free -g | awk '/Mem:/ {print $2}') GiB; load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
say "Compiler: $(c++ --version | head -1); build type Release (-O3 -DNDEBUG)"
say "Command: bench/run.sh${args:+ $args}"
say ""

# ---- JSON ---------------------------------------------------------------
if has bench_json; then
  json_mb=20; [ $quick = 1 ] && json_mb=2
  say "## JSON parse and dump (${json_mb} MB document of the creation's shape)"
  say ""
  # Medians of 7 repetitions run in random interleaving, so that the three libraries
  # share the same conditions on a busy machine; rates are per CPU second.
  BENCH_JSON_MB=$json_mb "$build/bench_json" --benchmark_out="$build/json.csv" --benchmark_out_format=csv \
    --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true --benchmark_min_time=0.5 \
    --benchmark_report_aggregates_only=true > "$build/logs/bench_json.txt" 2>&1
  # name,iterations,real_time,cpu_time,time_unit,bytes_per_second,...
  awk -F, '
    /^"BM_.*_median"/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); sub(/\/.*/, "", $1); bps[$1] = $6; t[$1] = $3 }
    END {
      printf "| operation | Json MB/s | nlohmann::ordered_json MB/s | RapidJSON MB/s | Json / nlohmann | Json / RapidJSON | goal |\n"
      printf "|---|---|---|---|---|---|---|\n"
      split("Parse Dump", ops, " "); split(">= 1.0 >= 1.4", goal, " ")
      for (i = 1; i <= 2; i++) {
        o = ops[i]; j = bps["BM_" o "_Json"]; n = bps["BM_" o "_NlohmannOrdered"]; r = bps["BM_" o "_RapidJSON"]
        printf "| %s | %.0f | %.0f | %.0f | %.2f | %.2f | %s %s |\n", tolower(o), j / 1e6, n / 1e6, r / 1e6, (n ? j / n : 0), (r ? j / r : 0), goal[2 * i - 1], goal[2 * i]
        printf "%s %.2f\n", tolower(o), (r ? j / r : 0) > ratios
      }
    }' ratios="$build/logs/json_ratios.txt" "$build/json.csv" | tee -a "$out"
  while read -r op r; do ratio_of[json_$op]=$r; done < "$build/logs/json_ratios.txt"
  ratio_of[json_load]=$(load_now)
  say ""
fi

# ---- Reading limit and creation ------------------------------------------
sizes=(25000 100000 400000); [ $quick = 1 ] && sizes=(2500 10000 40000)
for n in "${sizes[@]}"; do "$build/bench_gen" decay "$n" "$data/decay_$n.ens"; done
mid="$data/decay_${sizes[1]}.ens"
bytes=$(stat -c %s "$mid"); cards=$(wc -l < "$mid")
say "## Reading limit and creation ($cards cards, $(mb "$bytes") MB of cards)"
say ""
cat_ms=$(best_ms cat "$mid"); wc_ms=$(best_ms wc -l "$mid")
say "| command | best of 3, ms | MB/s | ratio to cat |"
say "|---|---|---|---|"
rate() { awk -v b="$1" -v ms="$2" 'BEGIN { if (ms < 1) ms = 1; printf "%.0f", b / 1e6 / (ms / 1000) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b < 1) b = 1; printf "%.1f", a / b }'; }
say "| cat | $cat_ms | $(rate "$bytes" "$cat_ms") | 1 |"
say "| wc -l | $wc_ms | $(rate "$bytes" "$wc_ms") | $(ratio "$wc_ms" "$cat_ms") |"
if has tabulon; then
  cr_ms=$(best_ms "$build/tabulon/tabulon" "$mid" -o "$data/created.json" -q --history-date 2026-01-01)
  say "| tabulon (creation, written to a file) | $cr_ms | $(rate "$bytes" "$cr_ms") | $(ratio "$cr_ms" "$cat_ms") |"
  say ""
  say "Creation as a program (median CPU time of three runs each; goals: >= 20 MB/s at 100,000 and 400,000 cards, peak memory <= 10x the input):"
  say ""
  say "| scale | cards | MB | wall s | CPU s | MB/s (CPU) | us per card (CPU) | peak memory MiB | peak / input | exit |"
  say "|---|---|---|---|---|---|---|---|---|---|"
  scale=1
  for n in "${sizes[@]}"; do
    f="$data/decay_$n.ens"; b=$(stat -c %s "$f"); c=$(wc -l < "$f")
    read -r wall secs kib rc < <(median_run "$build/tabulon/tabulon" "$f" -o "$data/created_$n.json" -q --history-date 2026-01-01)
    say "| ${scale}x | $c | $(mb "$b") | $wall | $secs | $(awk -v b="$b" -v s="$secs" 'BEGIN { if (s <= 0) s = 0.01; printf "%.1f", b / 1e6 / s }') | $(awk -v c="$c" -v s="$secs" 'BEGIN { printf "%.2f", s * 1e6 / c }') | $(( kib / 1024 )) | $(times $((kib * 1024)) "$b")x | ${rc#rc=} |"
    ratio_of[create_us_$n]=$(awk -v c="$c" -v s="$secs" 'BEGIN { printf "%.2f", s * 1e6 / c }')
    ratio_of[create_mem_$n]=$(times $((kib * 1024)) "$b")
    ratio_of[create_cpu_$n]=$secs
    if [ -n "$before" ]; then
      read -r wall secs kib rc < <(median_run "$before" "$f" -o "$data/created_before_$n.json" -q --history-date 2026-01-01)
      ratio_of[before_create_us_$n]=$(awk -v c="$c" -v s="$secs" 'BEGIN { printf "%.2f", s * 1e6 / c }')
      ratio_of[before_create_mem_$n]=$(times $((kib * 1024)) "$b")
      ratio_of[before_create_cpu_$n]=$secs
      cmp -s "$data/created_$n.json" "$data/created_before_$n.json" || say "(the earlier build wrote another document for $n cards)"
    fi
    scale=$((scale * 4))
  done
  ratio_of[create_load]=$(load_now)
  if has bench_split; then
    say ""
    say "The creation's limit: the card splitter (\`bench_split\`: the project's card reader, the fixed fields cut by its layouts, continuation items split, every value and uncertainty converted with \`from_chars\`, nothing written), median CPU time of three runs, each run reading the file ten times (a single pass is a few tens of ms, too close to process start):"
    say ""
    say "| cards | MB | splitter CPU s per pass | creation CPU s | creation / splitter | goal |"
    say "|---|---|---|---|---|---|"
    for n in "${sizes[1]}" "${sizes[2]}"; do
      f="$data/decay_$n.ens"; b=$(stat -c %s "$f"); c=$(wc -l < "$f")
      read -r wall secs kib rc < <(median_run "$build/bench_split" "$f" 10)
      per=$(awk -v s="$secs" 'BEGIN { printf "%.3f", s / 10 }')
      ratio_of[split_$n]=$(times "${ratio_of[create_cpu_$n]}" "$per")
      [ -n "$before" ] && ratio_of[before_split_$n]=$(times "${ratio_of[before_create_cpu_$n]}" "$per")
      say "| $c | $(mb "$b") | $per | ${ratio_of[create_cpu_$n]} | ${ratio_of[split_$n]}x | <= 15x |"
    done
  fi
else
  say ""
  say "(creation skipped: the tabulon program does not build yet)"
fi
say ""

# ---- Update ----------------------------------------------------------------
levels=(2000 8000 32000); [ $quick = 1 ] && levels=(200 800 3200)
# One row of the update table: update_row DIR EDITED_FILE EDIT SCALE LEVELS CARDS
update_row() {
  local d=$1 in_bytes wall secs kib rc
  in_bytes=$(( $(stat -c %s "$d/base.json") + $(stat -c %s "$d/$2") ))
  read -r wall secs kib rc < <(median_run "$build/tabulon/tabulon" "$d/$2" --base "$d/base.json" -o "$d/updated.json" --report "$d/report.txt" --history-date 2026-01-01)
  if [ "$3" = "one field" ]; then
    ratio_of[update_cpu]=$secs
    if [ -n "$before" ]; then
      read -r wall secs kib rc < <(median_run "$before" "$d/$2" --base "$d/base.json" -o "$d/updated_before.json" --report "$d/report_before.txt" --history-date 2026-01-01)
      ratio_of[before_update_cpu]=$secs
    fi
  fi
  say "| $4 | $3 | $5 | $6 | $(mb "$in_bytes") | $wall | $secs | $(awk -v c="$6" -v s="$secs" 'BEGIN { printf "%.2f", s * 1e6 / c }') | $(( kib / 1024 )) | $(times $((kib * 1024)) "$in_bytes")x | ${rc#rc=} |"
}
if has bench_prep && has tabulon; then
  say "## Update (program runs, median CPU time of three each)"
  say ""
  say "Goals at 32,000 levels: under 1 s of CPU and 20x its input (the base document and the edited file) in memory;"
  say "the last row edits every level energy, so that the alignment pairs no level by its key."
  say ""
  say "| scale | edit | levels | cards | input MB | wall s | CPU s | us per card (CPU) | peak memory MiB | peak / input | exit |"
  say "|---|---|---|---|---|---|---|---|---|---|---|"
  scale=1
  for n in "${levels[@]}"; do
    d="$data/update_$n"; mkdir -p "$d"
    if "$build/bench_prep" "$n" "$d" > "$build/logs/prep_$n.txt" 2>&1; then
      c=$(wc -l < "$d/edited.ens")
      update_row "$d" edited.ens "one field" "${scale}x" "$n" "$c"
      if [ "$n" = "${levels[2]}" ]; then
        # Every L card's energy (columns 10-19) raised by 0.001 keV.
        awk '{ if (substr($0, 6, 3) == "  L") { e = substr($0, 10, 10); if (e ~ /^[0-9.]+ *$/) $0 = substr($0, 1, 9) sprintf("%-10s", sprintf("%.3f", e + 0.001)) substr($0, 20) } print }' \
          "$d/edited.ens" > "$d/all_levels.ens"
        update_row "$d" all_levels.ens "every level energy" "${scale}x" "$n" "$c"
        ratio_of[update_load]=$(load_now)
        if has bench_rapid; then
          read -r wall secs kib rc < <(median_run "$build/bench_rapid" "$d/base.json" "$d/rapid.json")
          ratio_of[rapid_cpu]=$secs
          ratio_of[rapid_mb]=$(mb "$(stat -c %s "$d/base.json")")
        fi
      fi
    else
      say "| ${scale}x | | $n | preparation failed (see $build/logs/prep_$n.txt) | | | | | | | |"
    fi
    scale=$((scale * 4))
  done
  say ""
else
  say "(update skipped: creation, generation or the tabulon program does not build yet)"
  say ""
fi

# ---- Whole library through batch creation -----------------------------------
library="${ENSDF_LIBRARY_DIR:-$root/../shared/corpus/library}"
if has tabulon && [ -d "$library" ] && [ $quick = 0 ]; then
  count=$(find "$library" -maxdepth 1 -type f ! -name MANIFEST.tsv | wc -l)
  lib_bytes=$(find "$library" -maxdepth 1 -type f ! -name MANIFEST.tsv -printf '%s\n' | awk '{ s += $1 } END { print s }')
  rm -rf "$data/library"; mkdir -p "$data/library"
  read -r wall secs kib rc < <(median_run "$build/tabulon/tabulon" --all "$library" --out-dir "$data/library" -j 1 -q --history-date 2026-01-01)
  say "## Whole library through batch creation (goal: under 5 s of CPU)"
  say ""
  say "| data sets | MB | command | wall s | CPU s | peak memory MiB | exit |"
  say "|---|---|---|---|---|---|---|"
  say "| $count | $(mb "$lib_bytes") | \`tabulon --all <library> --out-dir D -j 1 -q --history-date 2026-01-01\` | $wall | $secs | $(( kib / 1024 )) | ${rc#rc=} |"
  say ""
fi

# ---- In-process timings ------------------------------------------------------
if has bench_tabulon; then
  say "## In-process timings (Google Benchmark)"
  say ""
  filter=""; [ $quick = 1 ] && filter="--benchmark_filter=BM_(ParseEnsdf|Create/25000|Update/2000)"
  "$build/bench_tabulon" $filter > "$build/logs/bench_tabulon.txt" 2>&1
  say '```'
  grep -E '^(Benchmark|BM_|-)' "$build/logs/bench_tabulon.txt" | tee -a "$out"
  say '```'
  say ""
fi

# ---- ecsum -----------------------------------------------------------------
if has ecsum; then
  nt=50; np=5000; [ $quick = 1 ] && np=500
  d="$data/ecsum"; rm -rf "$d"; mkdir -p "$d/results"
  "$build/bench_gen" ecsum "$d" $nt $np
  in_bytes=$(cat "$d"/results/*.ov | wc -c)
  read -r wall secs kib rc < <(cd "$d" && time_mem "$build/ecsum/ecsum" inpf=input.txt myEstep=1)
  say "## ecsum ($nt transitions of $np points, $(mb "$in_bytes") MB of result files)"
  say ""
  say "| wall s | CPU s | ms per transition (CPU) | peak memory MiB | exit | total file written |"
  say "|---|---|---|---|---|---|"
  say "| $wall | $secs | $(awk -v s="$secs" -v n=$nt 'BEGIN { printf "%.1f", s * 1000 / n }') | $(( kib / 1024 )) | ${rc#rc=} | $([ -f "$d/results/capt_Cr51_tot.ov" ] && echo yes || echo no) |"
  say ""
fi

# ---- The ratios of the goals, side by side ----------------------------------------
r() { echo "${ratio_of[$1]:-n/a}"; }
# "A / B" of two figures of the table, or n/a when one is missing.
rr() { if [ -n "${ratio_of[$1]:-}" ] && [ -n "${ratio_of[$2]:-}" ]; then times "${ratio_of[$1]}" "${ratio_of[$2]}"; else echo n/a; fi; }
say "## The goals as ratios (this run)"
say ""
if [ -n "$before" ]; then
  say "Earlier build (\`--before\`): $before, run on the same inputs right after this build's run of each size."
  say ""
fi
say "| figure | this build | earlier build | goal | load average when measured |"
say "|---|---|---|---|---|"
say "| JSON parse, Json / RapidJSON DOM (MB/s against MB/s) | $(r json_parse)x | | >= 1.0x | $(r json_load) |"
say "| JSON dump, Json / RapidJSON (MB/s against MB/s) | $(r json_dump)x | | >= 1.4x | $(r json_load) |"
for n in "${sizes[1]}" "${sizes[2]}"; do
  say "| creation / card splitter, $n cards (CPU) | $(r split_$n)x | $(r before_split_$n)x | <= 15x | $(r create_load) |"
done
say "| creation, CPU us per card at ${sizes[0]} / ${sizes[1]} / ${sizes[2]} cards | $(r create_us_${sizes[0]}) / $(r create_us_${sizes[1]}) / $(r create_us_${sizes[2]}) | $(r before_create_us_${sizes[0]}) / $(r before_create_us_${sizes[1]}) / $(r before_create_us_${sizes[2]}) | the same at every size | $(r create_load) |"
ratio_of[create_growth]=$(rr create_us_${sizes[2]} create_us_${sizes[0]})
ratio_of[before_create_growth]=$(rr before_create_us_${sizes[2]} before_create_us_${sizes[0]})
say "| creation, CPU per card at ${sizes[2]} / at ${sizes[0]} cards | $(r create_growth)x | $(r before_create_growth)x | 1.0x | $(r create_load) |"
say "| creation peak memory / input at ${sizes[1]} / ${sizes[2]} cards | $(r create_mem_${sizes[1]})x / $(r create_mem_${sizes[2]})x | $(r before_create_mem_${sizes[1]})x / $(r before_create_mem_${sizes[2]})x | <= 10x | $(r create_load) |"
say "| one-edit update of ${levels[2]} levels / RapidJSON parse + dump of its base ($(r rapid_mb) MB), CPU | $(rr update_cpu rapid_cpu)x ($(r update_cpu) s / $(r rapid_cpu) s) | $(rr before_update_cpu rapid_cpu)x ($(r before_update_cpu) s) | <= 2x | $(r update_load) |"
say ""
say "Load average at the end: $(load_now)"
say ""

echo "bench: results in $out"
