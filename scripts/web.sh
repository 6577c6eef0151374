#!/usr/bin/env bash
# Builds the game for phone browsers into build-web/site/ (index.html, js, wasm, data, manifest,
# icons, service worker). Installs emscripten, chromium and playwright-core when missing; builds
# SDL2, SDL2_ttf, FreeType, Bullet, zlib and GoogleTest from Debian's source packages into a cache that
# later runs and other clones reuse (TB_WEB_DEPS, default /var/tmp/tank-battle-web-deps).
#   scripts/web.sh            dependencies, the game and its release site (build-web/site/)
#   scripts/web.sh --probe    the site of the browser tests and figures (build-web/site-probe/): the
#                             release page with the test hook tb_probe built in
#   scripts/web.sh --tests    that site, and the suites that run under node (build-web/game/bin/test_*.js)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
with_tests=OFF
probe=OFF
site=$root/build-web/site
case "${1:-}" in
  --tests) with_tests=ON probe=ON ;;
  --probe) probe=ON ;;
esac
[ "$probe" = ON ] && site=$root/build-web/site-probe

scripts/setup.sh
missing=()
for p in emscripten chromium dpkg-dev fonttools; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Some machines carry a Node.js that bundles npm; Debian's own needs the npm package.
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]} > 0)); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
(cd web && [ -d node_modules/playwright-core ] || npm install --no-package-lock --no-audit --no-fund --loglevel=error)

# emscripten's JavaScript helpers live where Node 20 does not look on its own.
export NODE_PATH=/usr/share/nodejs
jobs=${TB_JOBS:-4}
deps=${TB_WEB_DEPS:-/var/tmp/tank-battle-web-deps}
prefix=$deps/prefix
mkdir -p "$deps/src" "$prefix/include"
# One build of the cache at a time; others wait and then reuse it.
exec 9>"$deps/.lock"
flock 9
# Release, wasm SIMD; everything is bitcode so the game's link optimises across the libraries.
dep_flags="-O3 -msimd128 -flto"

# A deb-src list made from the machine's own apt sources, used through private options so the
# system's apt set-up is left as it is.
apt_private() {
  apt-get -o Dir::Etc::SourceList="$deps/apt/web.sources" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$deps/apt/lists" "$@"
}
prepare_sources() {
  [ -f "$deps/apt/web.sources" ] && return
  mkdir -p "$deps/apt/lists/partial"
  local list=$deps/apt/web.sources.new
  : >"$list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >>"$list" && echo >>"$list"
  done
  # One-line entries become stanzas too, so one list file serves both formats.
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb[[:space:]]' "$f" | while read -r _ rest; do
      local opts="" signed=""
      if [[ $rest == \[* ]]; then opts=${rest%%]*}; opts=${opts#[}; rest=${rest#*] }; fi
      [[ $opts =~ signed-by=([^[:space:]]+) ]] && signed=${BASH_REMATCH[1]}
      read -r uri suite comps <<<"$rest"
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$comps" >>"$list"
      [ -n "$signed" ] && printf 'Signed-By: %s\n' "$signed" >>"$list"
      echo >>"$list"
    done
  done
  mv "$list" "$deps/apt/web.sources"
  apt_private update
}

# Fetches and unpacks a source package once; prints its folder.
unpack() {
  local pkg=$1
  local dir
  dir=$(find "$deps/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  if [ -z "$dir" ]; then
    prepare_sources >&2
    (cd "$deps/src" && apt_private source --download-only "$pkg" >&2 &&
      dpkg-source --no-check -x "$(ls "${pkg}"_*.dsc | head -n1)" >&2)
    dir=$(find "$deps/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  fi
  echo "$dir"
}

# Where a package's own configuration goes in its source tree.
declare -A own_target=([freetype]=include/freetype/config)
# FreeType options the game's one plain TrueType face does without: compressed (WOFF) fonts and
# font variations. Turned off in the unpacked ftoption.h, which FreeType's configure reads.
freetype_off=(FT_CONFIG_OPTION_USE_ZLIB TT_CONFIG_OPTION_GX_VAR_SUPPORT)

# Builds one source package with emcmake into the prefix unless its stamp matches.
build_dep() {
  local pkg=$1
  shift
  local stamp="$deps/stamps/$pkg"
  local dir
  dir=$(unpack "$pkg")
  # A package may bring a configuration of ours (cmake/web/PACKAGE/), copied over its own.
  local own=$root/cmake/web/$pkg
  local want
  want="$(basename "$dir") $dep_flags $*"
  if [ -d "$own" ]; then
    cp "$own"/* "$dir/${own_target[$pkg]}/"
    want+=" $(cat "$own"/* | md5sum | cut -c1-12)"
  fi
  if [ "$pkg" = freetype ]; then
    for option in "${freetype_off[@]}"; do
      sed -i -E "s|^#define ${option}\$|/* #define ${option} */|" "$dir/include/freetype/config/ftoption.h"
    done
    want+=" off: ${freetype_off[*]}"
  fi
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && return
  echo "== building $pkg for the web"
  rm -rf "$deps/build/$pkg"
  emcmake cmake -S "$dir" -B "$deps/build/$pkg" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$dep_flags" -DCMAKE_CXX_FLAGS="$dep_flags" "$@" >"$deps/$pkg.log"
  cmake --build "$deps/build/$pkg" -j"$jobs" >>"$deps/$pkg.log"
  cmake --install "$deps/build/$pkg" >>"$deps/$pkg.log"
  mkdir -p "$deps/stamps"
  echo "$want" >"$stamp"
}

# Sound goes through OpenAL and drawing through GL: SDL's own audio and 2D renderer stay out.
build_dep libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
  -DSDL_RENDER=OFF -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
build_dep freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON
build_dep libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
build_dep bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON
if [ "$with_tests" = ON ]; then
  # The suites use EXPECT_THROW, so GoogleTest is built with exceptions.
  build_dep googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS="$dep_flags -fexceptions"
fi
# zlib's CMake build wants the Windows resource files that Debian's source leaves out, and
# emscripten's own zlib port downloads (its cache is frozen here): the static library comes from
# zlib's configure script instead.
build_zlib() {
  local stamp="$deps/stamps/zlib"
  local dir want
  dir=$(unpack zlib)
  want="$(basename "$dir") $dep_flags"
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && return
  echo "== building zlib for the web"
  rm -rf "$deps/build/zlib"
  mkdir -p "$deps/build"
  cp -r "$dir" "$deps/build/zlib"
  (cd "$deps/build/zlib" && CFLAGS="$dep_flags" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$jobs" install) >"$deps/zlib.log" 2>&1
  mkdir -p "$deps/stamps"
  echo "$want" >"$stamp"
}
build_zlib
# Header-only pieces come from the installed -dev packages; they do not depend on the architecture.
for h in glm stb libnoise; do ln -sfn "/usr/include/$h" "$prefix/include/$h"; done
flock -u 9

echo "== building the game for the web"
mkdir -p build-web
emcmake cmake -S . -B build-web/game -DCMAKE_BUILD_TYPE=Release -DTB_WEB_DEPS="$prefix" \
  -DTB_TESTS="$with_tests" -DTB_BENCH=OFF -DTB_PAGE_PROBE="$probe" -DTB_SITE_DIR="$site" \
  >build-web/game.log || { cat build-web/game.log; exit 1; }
targets=(tank-battle-site battle-sim)
[ "$with_tests" = ON ] && targets+=(web-tests)
cmake --build build-web/game -j"$jobs" --target "${targets[@]}"
echo "site: $site"
