#!/usr/bin/env bash
# Sets the machine up, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the whole test suite; window tests get a virtual display when there is none. Then
# builds the browser version (scripts/web.sh) and runs its suites under node and its page in
# headless chromium, then builds the release page and checks it and the page server.
# With TB_FUZZ_SECONDS set (CI sets 30), each fuzz target then runs that long (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTB_SANITIZE=ON -DTB_BENCH=OFF
cmake --build build-test -j"$(nproc)"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
(
  cd build-test
  if [ -z "${DISPLAY:-}" ]; then
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-x11}"
    exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -j"$(nproc)"
  fi
  exec ctest --output-on-failure -j"$(nproc)"
)
TB_JOBS="$(nproc)" scripts/web.sh --tests
(cd build-web/game && ctest --output-on-failure -j"$(nproc)")
node --test tests/web/browser/
# The release page, built without the tests' hook, and the page server.
TB_JOBS="$(nproc)" scripts/web.sh
node --test tests/web/node/
if [ -n "${TB_FUZZ_SECONDS:-}" ]; then
  scripts/fuzz.sh "$TB_FUZZ_SECONDS"
fi
