#!/usr/bin/env bash
# Prints the table of the long runs (fuzz/out/long/*.log, written by fuzz/long.sh) in the
# form of fuzz/README.md: executions, rates, coverage at start and end, corpus, outcome.
here="$(cd "$(dirname "$0")" && pwd)"
echo "| target | wall s | CPU s | executions | exec/s (wall) | exec/s (CPU) | cov start -> end | features | corpus | outcome |"
echo "|---|---:|---:|---:|---:|---:|---|---:|---:|---|"
for log in "$here"/out/long/*.log; do
  t="$(basename "$log" .log)"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  [ -z "$execs" ] && execs=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  wall=$(sed -n 's/.*wall_seconds=\([0-9.]*\).*/\1/p' "$log" | tail -n 1)
  cpu=$(sed -n 's/^cpu_seconds=\([0-9.]*\)+\([0-9.]*\).*/\1 \2/p' "$log" | tail -n 1 | awk '{printf "%.0f", $1 + $2}')
  [ -z "$wall" ] && wall=$(sed -n "s/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p" "$log" | tail -n 1)
  init=$(grep -m1 'INITED' "$log" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(echo "$last" | sed -n 's/.*cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.*ft: \([0-9]*\).*/\1/p')
  corp=$(echo "$last" | sed -n 's/.*corp: \([^ ]*\).*/\1/p')
  rc=$(sed -n 's/^rc=//p' "$log" | tail -n 1)
  outcome="no finding"
  if grep -qE 'PROPERTY FAILED|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log"; then
    outcome="FINDING: $(grep -m1 -E 'PROPERTY FAILED|ERROR: |runtime error' "$log" | cut -c1-80)"
  elif [ -n "$rc" ] && [ "$rc" != 0 ]; then outcome="exit $rc"
  elif [ -z "$rc" ] && ! grep -q 'DONE' "$log"; then outcome="running"; fi
  wrate=$([ -n "$wall" ] && awk -v e="$execs" -v w="$wall" 'BEGIN{if (w > 0) printf "%.0f", e / w}')
  crate=$([ -n "$cpu" ] && awk -v e="$execs" -v c="$cpu" 'BEGIN{if (c > 0) printf "%.0f", e / c}')
  echo "| $t | ${wall:-?} | ${cpu:-?} | ${execs:-?} | ${wrate:-?} | ${crate:-?} | ${init:-?} -> ${cov:-?} | ${ft:-?} | ${corp:-?} | $outcome |"
done
