#!/usr/bin/env bash
# Renders the README's pictures from a real window under Xvfb with Mesa's software GL: the menu,
# matchmaking, the vehicle choice panel, a battle under way and the result screen.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-shots}
out=${2:-docs}
mkdir -p "$out"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=ON -DTB_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target tank-battle test_app
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
run() {
    xvfb-run -a -s "-screen 0 1920x1080x24" "$@"
}
game="$build/bin/tank-battle --size 1280x720"
run $game --scene 0 --frames 30 --screenshot "$out/menu.png"
run $game --scene 1 --frames 30 --screenshot "$out/choice.png"
run $game --scene 1 --join 1 --frames 420 --screenshot "$out/battle.png"
# Matchmaking and the result screen come from a window test that walks through them.
TB_SCREENSHOT_DIR="$(realpath "$out")" run "$build/bin/test_app" --gtest_filter='AppScreensTest.*' >/dev/null
echo "wrote $out/menu.png $out/matchmaking.png $out/matched.png $out/choice.png $out/battle.png $out/result.png"
