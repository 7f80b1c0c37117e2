#!/usr/bin/env bash
# Builds everything and runs every test headless: once plainly, once under the
# address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
need_packages "${BUILD_PACKAGES[@]}" xvfb x11-utils xdotool imagemagick python3-pil python3-numpy pulseaudio pulseaudio-utils libxtst-dev

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMBLO_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The install tree (voices, songs, pictures, videos) is made once for both suites.
tree="$PWD/build/install-tree"
media/build-tree.sh "$tree"

run_suite build -DTAMBLO_INSTALL_TREE="$tree"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DTAMBLO_SANITIZE=ON -DTAMBLO_INSTALL_TREE="$tree"
