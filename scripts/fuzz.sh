#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (float-to-int overflow included) and runs each for SECONDS (default 30) from the corpus in
# fuzz/corpus. New inputs stay in a scratch folder; a finding is kept in build-fuzz/findings.
# Prints one "target: N executions in S s" line per target; exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
jobs="${TB_JOBS:-$(nproc)}"
targets=(points height_png store river_build net_client net_server net_snapshot net_heightmap)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_FUZZ=ON \
  -DTB_TESTS=OFF -DTB_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target "${targets[@]/#/fuzz_}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/findings
status=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  log="$work/$target.log"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -seed=1 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$target-" \
      "$work/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    status=1
    echo "fuzz_$target: FOUND A FAULT (input in build-fuzz/findings)"
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)
  echo "fuzz_$target: ${runs:-?} executions in ${took:-?} s"
done
exit $status
