#!/usr/bin/env bash
# Builds everything and runs every test headless: once plainly, once under the
# address and undefined-behaviour sanitizers. Steps that wait on different
# things overlap: the install tree is made while the plain build compiles, and
# the sanitized build compiles, at the lowest priority, while the plain tests
# run.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
need_packages "${BUILD_PACKAGES[@]}" xvfb x11-utils xdotool imagemagick python3-pil python3-numpy pulseaudio pulseaudio-utils libxtst-dev

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
jobs=$(nproc)
# The install tree (voices, songs, pictures, videos) is made once for both suites.
tree="$PWD/build/install-tree"

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMBLO_WERROR=ON -DTAMBLO_INSTALL_TREE="$tree" "$@" >/dev/null
}

# A step in the background writes to its own log, shown when it is waited for.
logs=$(mktemp -d)
# Whatever still runs in the background when the run stops is ended with it.
# With nothing left to end, kill fails; under errexit that would become the
# run's status, so it is never let through.
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$logs"' EXIT
finish() {  # PID NAME: waits for the step; a step that failed fails the run
  local rc=0
  wait "$1" || rc=$?
  cat "$logs/$2.log"
  [ "$rc" -eq 0 ] || { echo "test.sh: $2 failed ($rc)" >&2; exit "$rc"; }
}

started=$SECONDS
mark() { echo "test.sh: $1 done, $((SECONDS - started)) s in"; }

mkdir -p build
media/build-tree.sh "$tree" >"$logs/install-tree.log" 2>&1 &
tree_job=$!
configure build
cmake --build build -j "$jobs"
mark "plain build"
finish "$tree_job" install-tree
mark "install tree"

configure build-asan -DTAMBLO_SANITIZE=ON
nice -n 19 cmake --build build-asan -j "$jobs" >"$logs/asan-build.log" 2>&1 &
asan_job=$!
# The end-to-end tests judge the real programs by the clock (a letter typed
# once the one before shows, frames seen while a video plays): they run beside
# each other, the longest first, when no other test runs; the sanitized build,
# at the lowest priority, only takes the processors they leave.
e2e='^e2e_'
failed=0
ctest --test-dir build --output-on-failure -j "$jobs" -E "$e2e" || failed=1
mark "plain unit tests"
ctest --test-dir build --output-on-failure -j "$jobs" -R "$e2e" || failed=1
mark "plain end-to-end tests"
finish "$asan_job" asan-build
mark "sanitized build"
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build-asan --output-on-failure -j "$jobs" -E "$e2e" || failed=1
mark "sanitized unit tests"
ctest --test-dir build-asan --output-on-failure -j "$jobs" -R "$e2e" || failed=1
mark "sanitized end-to-end tests"
[ "$failed" -eq 0 ]
