#!/usr/bin/env bash
# Renders the game's pictures into docs/screenshots (or the folder given) from a real window
# under Xvfb with Mesa's software GL. Usage: scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build}
out=${2:-docs/screenshots}
mkdir -p "$out"
cmake --build "$build" -j4 --target tank-battle
run() {
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/tank-battle" --size 1280x720 "$@"
}
run --scene 0 --frames 30 --screenshot "$out/menu.png"
echo "wrote $out/menu.png"
