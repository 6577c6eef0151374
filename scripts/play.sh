#!/usr/bin/env bash
# Sets the machine up, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTB_TESTS=OFF -DTB_BENCH=OFF
cmake --build build -j"$(nproc)"
exec build/bin/tank-battle "$@"
