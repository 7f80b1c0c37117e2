#!/usr/bin/env bash
# Runs the benches of a build on a private Xvfb screen of 1280x1024 (black, no
# window manager), each beside its bare reference, and prints their figures.
# usage: bench/run.sh BUILD_DIR INSTALL_TREE [ROUNDS]
set -u
build=$(cd "${1:?usage: run.sh BUILD_DIR INSTALL_TREE [ROUNDS]}" && pwd)
tree=${2:?usage: run.sh BUILD_DIR INSTALL_TREE [ROUNDS]}
rounds=${3:-11}
command -v Xvfb >/dev/null || { echo "Xvfb missing"; exit 1; }

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "== start-up"
SDL_AUDIODRIVER=dummy "$build/bench/bench_startup" "$build/src" "$tree" "$rounds"
echo "== memory over a visit"
SDL_AUDIODRIVER=dummy "$build/bench/bench_memory" "$tree" "$(( (rounds + 1) / 2 ))"
echo "== alphabet key"
if [ -x "$build/bench/bench_alphabet_key" ]; then "$build/bench/bench_alphabet_key" "$tree" "$(( (rounds + 3) / 4 ))"; else echo "not built (no XTest)"; fi
echo "== a word's video"
if [ -x "$build/bench/bench_video" ]; then SDL_AUDIODRIVER=dummy "$build/bench/bench_video" "$tree"; else echo "not built (no XTest)"; fi
echo "== sound latency"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null "$build/bench/bench_sound_latency"
