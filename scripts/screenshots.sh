#!/usr/bin/env bash
# Renders the README's pictures from a real window under Xvfb with Mesa's software GL:
# the menu, the vehicle choice panel at the start of a battle, and the robots' battle under way.
# Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-docs}
mkdir -p "$out"
cmake --build "$build" -j4 --target tank-battle
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
run() {
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/tank-battle" --size 1280x720 "$@"
}
run --scene 0 --frames 30 --screenshot "$out/menu.png"
run --scene 1 --frames 30 --screenshot "$out/choice.png"
run --scene 1 --join 1 --frames 420 --screenshot "$out/battle.png"
echo "wrote $out/menu.png $out/choice.png $out/battle.png"
