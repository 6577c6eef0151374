#!/usr/bin/env bash
# The autopilot player's kills per death against each robot difficulty, summed over seeded
# battles. Usage: scripts/robot-difficulty.sh BATTLE_SIM [SEEDS] [KIND]
set -euo pipefail
sim="$1"
seeds="${2:-10}"
kind="${3:-1}"
for level in easy normal hard; do
  kills=0
  deaths=0
  for seed in $(seq 1 "$seeds"); do
    line=$("$sim" --seed "$seed" --autopilot "$kind" --robot-difficulty "$level" --time-limit 600 | grep '^player kills' || true)
    k=$(echo "$line" | sed -E 's/player kills: ([0-9]+), deaths: ([0-9]+).*/\1/')
    d=$(echo "$line" | sed -E 's/player kills: ([0-9]+), deaths: ([0-9]+).*/\2/')
    kills=$((kills + ${k:-0}))
    deaths=$((deaths + ${d:-0}))
  done
  ratio=$(awk -v k="$kills" -v d="$deaths" 'BEGIN { printf "%.2f", (d > 0 ? k / d : k) }')
  echo "robot.difficulty_${level}.player_kills_per_death ${ratio} (kills ${kills}, deaths ${deaths}, ${seeds} battles, autopilot kind ${kind})"
done
