#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12; skips what is already there.
set -euo pipefail

packages=(
  cmake g++ pkgconf libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev zlib1g-dev libepoxy-dev libstb-dev libbullet-dev libopenal-dev libnoise-dev libglm-dev
  xvfb xauth xdotool libgl1-mesa-dri libegl-mesa0 mesa-utils fonts-wqy-microhei
  strace clang
  libboost-dev libboost-system-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} > 0)); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
