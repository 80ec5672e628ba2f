#!/usr/bin/env bash
# One long run of one built target (for the occasional soak, not for CI):
#   fuzz/long.sh TARGET SECONDS    log in fuzz/out/long/TARGET.log
# Two at a time suit a machine of two cores: fuzz/long.sh A 1200 & fuzz/long.sh B 1200; wait
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
t="$1"; secs="$2"
mkdir -p "$here/out/long" "$here/out/corpus/$t" "$here/out/artifacts/$t" "$here/out/seeds/$t"
case "$t" in
  json|update_base) dict=json ;; ecsum_readtrans|ecsum_run) dict=ecsum ;; ecsum_resrond|json_number) dict="" ;; *) dict=ensdf ;;
esac
args=(-max_total_time="$secs" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
      -artifact_prefix="$here/out/artifacts/$t/")
case "$t" in
  ecsum_resrond) args+=(-max_len=17) ;; json_number) args+=(-max_len=8) ;;
  ecsum_readtrans|json) args+=(-max_len=32768) ;; ecsum_run) args+=(-max_len=16384) ;;
  update_base) args+=(-max_len=40000) ;;  # the documents of the seeds reach 37 kB
  *) args+=(-max_len=8192) ;;
esac
[ -n "$dict" ] && args+=(-dict="$here/dicts/$dict.dict")
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The processor time is logged too: on a shared machine it, not the wall time, says how
# fast a target is.
TIMEFORMAT='cpu_seconds=%U+%S wall_seconds=%R'
{ time nice -n 10 "$build/fuzz_$t" "${args[@]}" "$here/out/corpus/$t" "$here/out/seeds/$t" \
    > "$here/out/long/$t.log" 2>&1; rc=$?; } 2> "$here/out/long/$t.time"
cat "$here/out/long/$t.time" >> "$here/out/long/$t.log"
echo "rc=$rc" >> "$here/out/long/$t.log"
