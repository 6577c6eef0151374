#!/usr/bin/env bash
# Renders the README's pictures from a real window under Xvfb with Mesa's software GL: the menu
# (also on a wide 2400 x 1080 phone and held upright), matchmaking, the vehicle choice panel, a
# battle under way, the map choice, the snow map with explosions, the airdrop plane, the result, the
# settings panel and the pause panel.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (JOBS sets the build's parallel jobs, 4)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-shots}
out=${2:-docs}
mkdir -p "$out"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=ON -DTB_BENCH=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-4}" --target tank-battle test_app
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
run() {
    xvfb-run -a -s "-screen 0 2400x1080x24" "$@"
}
game="$build/bin/tank-battle --size 1280x720"
run $game --scene 0 --frames 30 --screenshot "$out/menu.png"
run "$build/bin/tank-battle" --size 2400x1080 --scene 0 --frames 30 --screenshot "$out/menu_2400x1080.png"
run "$build/bin/tank-battle" --size 390x844 --scene 0 --frames 30 --screenshot "$out/menu_portrait.png"
run $game --scene 1 --frames 30 --screenshot "$out/choice.png"
run $game --scene 1 --join 1 --frames 420 --screenshot "$out/battle.png"
# Matchmaking, the result screen, the snow map, explosions, the airdrop, the settings and the pause
# come from window tests that walk through them.
TB_SCREENSHOT_DIR="$(realpath "$out")" run "$build/bin/test_app" --gtest_filter='AppScreensTest.*:AppPicturesTest.*' >/dev/null
echo "wrote $out/menu.png $out/menu_2400x1080.png $out/menu_portrait.png $out/matchmaking.png $out/matched.png" \
    "$out/maps.png $out/choice.png $out/battle.png $out/snow.png $out/explosion.png $out/airdrop.png $out/result.png" \
    "$out/settings.png $out/pause.png"
