#!/usr/bin/env bash
# Builds in Release, runs every benchmark program and ends with one `name: value` line per figure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=OFF -DTB_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"

figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
for program in build-bench/bin/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" | tee -a "$figures"
done
# The browser build's figures, measured against this Release build.
# Sizes and the first load are the release page's; the battle is played on the page with the probe.
scripts/web.sh
scripts/web.sh --probe
echo "== web"
node bench/web/figures.js build-bench/bin build-web/game/bin build-web/site build-web/site-probe | tee -a "$figures"
echo
echo "Figures:"
grep -E '^[a-z_]+\.[a-z0-9_]+: ' "$figures"
