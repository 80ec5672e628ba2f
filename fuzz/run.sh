#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ (address and undefined-behaviour
# sanitizers) in build-fuzz and runs each for SECONDS seconds, after replaying
# the saved reproducers of fuzz/regressions/<target>/.
#   fuzz/run.sh SECONDS [TARGET...]
# A target that does not build or link fails the run (also with FUZZ_REPORT_ONLY=1).
# Corpora, crashes and logs go to fuzz/out/ (not committed).
# Exit code 1 when a target finds a crash, a leak, a timeout or a broken
# property, or when a saved reproducer fails again; FUZZ_REPORT_ONLY=1 makes
# findings a report only. Without clang++ the run is skipped (exit 0).
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
out="$here/out"
seconds="${1:-30}"
shift || true
all_targets=(json json_number ensdf_create create_render update update_base roundtrip ecsum_readtrans
             ecsum_resrond ecsum_run)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzzing skipped"
  exit 0
fi

# libFuzzer and the sanitizer runtimes come with clang's runtime package.
probe_dir="$(mktemp -d)"
trap 'rm -rf "$probe_dir"' EXIT
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' > "$probe_dir/p.cpp"
probe() { clang++ -fsanitize=fuzzer,address,undefined "$probe_dir/p.cpp" -o "$probe_dir/p" >/dev/null 2>&1; }
if ! probe; then
  ver="$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)"
  pkg="libclang-rt-${ver:-14}-dev"
  echo "fuzz: installing $pkg (libFuzzer runtime)"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get install -y --no-install-recommends "$pkg" >/dev/null 2>&1 ||
    { $sudo_cmd apt-get update >/dev/null 2>&1 && $sudo_cmd apt-get install -y --no-install-recommends "$pkg" >/dev/null 2>&1; }
  if ! probe; then
    echo "fuzz: clang++ cannot link libFuzzer programs (no $pkg), fuzzing skipped"
    exit 0
  fi
fi

mkdir -p "$out/logs"
jobs=$(nproc 2>/dev/null || echo 2)
start=$(date +%s)
if ! cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     > "$out/logs/configure.log" 2>&1; then
  echo "fuzz: configuring $build failed, see $out/logs/configure.log"
  tail -20 "$out/logs/configure.log"
  exit 1
fi

# A target that does not build is a fault of the code (clang may reject what g++ takes), not a
# finding of the search: it fails the run even when findings are only reported.
built=()
broken=0
for t in "${targets[@]}"; do
  if cmake --build "$build" --target "fuzz_$t" -j"$jobs" > "$out/logs/build_$t.log" 2>&1; then
    built+=("$t")
  else
    echo "fuzz: $t does not build or link (see fuzz/out/logs/build_$t.log):"
    grep -m5 -E "error" "$out/logs/build_$t.log" | sed 's/^/    /'
    broken=$((broken + 1))
  fi
done
echo "fuzz: built ${#built[@]} target(s) in $(( $(date +%s) - start )) s"

"$here/make_seeds.sh" "$build" > "$out/logs/seeds.log" 2>&1 || echo "fuzz: seed corpus incomplete, see fuzz/out/logs/seeds.log"

dict_of() {
  case "$1" in
    json|update_base) echo "$here/dicts/json.dict" ;;
    ensdf_create|create_render|update|roundtrip) echo "$here/dicts/ensdf.dict" ;;
    ecsum_readtrans|ecsum_run) echo "$here/dicts/ecsum.dict" ;;
    *) echo "" ;;
  esac
}

findings=0
summary=()
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for t in "${built[@]}"; do
  exe="$build/fuzz_$t"
  # Saved reproducers must pass before new inputs are tried.
  shopt -s nullglob
  regs=("$here/regressions/$t"/*)
  shopt -u nullglob
  if [ ${#regs[@]} -gt 0 ]; then
    if ! "$exe" -runs=1 "${regs[@]}" > "$out/logs/regress_$t.log" 2>&1; then
      echo "fuzz: $t: a saved reproducer of fuzz/regressions/$t fails again (see fuzz/out/logs/regress_$t.log)"
      findings=$((findings + 1))
      summary+=("$t: regression FAILED")
      continue
    fi
  fi
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  dict="$(dict_of "$t")"
  args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536
        -print_final_stats=1 -artifact_prefix="$out/artifacts/$t/")
  [ -n "$dict" ] && args+=(-dict="$dict")
  # Card inputs are kept short: creation of a long data set under the sanitizers takes
  # a good part of a second, and short inputs reach the same code far more often.
  case "$t" in
    ecsum_resrond) args=("${args[@]/-max_len=65536/-max_len=17}") ;;
    json_number) args=("${args[@]/-max_len=65536/-max_len=8}") ;;
    ensdf_create|create_render|update|roundtrip) args=("${args[@]/-max_len=65536/-max_len=8192}") ;;
    update_base) args=("${args[@]/-max_len=65536/-max_len=40000}") ;;
    ecsum_run) args=("${args[@]/-max_len=65536/-max_len=16384}") ;;
    *) args=("${args[@]/-max_len=65536/-max_len=32768}") ;;
  esac
  echo "fuzz: running $t for $seconds s"
  nice -n 5 "$exe" "${args[@]}" "$out/corpus/$t" "$out/seeds/$t" > "$out/logs/$t.log" 2>&1
  rc=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$t.log" | tail -1)
  if [ $rc -ne 0 ]; then
    findings=$((findings + 1))
    artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$out/logs/$t.log" | tail -1)
    summary+=("$t: FINDING after ${execs:-?} executions: ${artifact:-see log} (log fuzz/out/logs/$t.log)")
    grep -m3 -E 'PROPERTY FAILED|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error' "$out/logs/$t.log" | sed 's/^/    /'
  else
    summary+=("$t: ${execs:-?} executions, no finding")
  fi
done

echo "fuzz summary (${seconds} s per target, $(( $(date +%s) - start )) s in all):"
for line in "${summary[@]}"; do echo "  $line"; done
if [ $broken -gt 0 ]; then
  echo "fuzz: $broken target(s) do not build"
  exit 1
fi
if [ $findings -gt 0 ]; then
  echo "fuzz: $findings finding(s)"
  [ "${FUZZ_REPORT_ONLY:-0}" = 1 ] && exit 0
  exit 1
fi
exit 0
