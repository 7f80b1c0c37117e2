#!/usr/bin/env bash
# A child's first path through the real program under Xvfb, in each build:
# the main menu, "a" for the "ABC 123" menu, "a" for the alphabet, then "a"
# and "b" typed; judged by the colours of the tiles on the screen.
# usage: alphabet.sh BUILD_DIR
set -u
build=${1:?usage: alphabet.sh BUILD_DIR}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null ||
  { echo "Xvfb, xdotool or ImageMagick missing"; exit 1; }

drive=$(mktemp -d)
trap 'pkill -f "$drive/qarvix/" 2>/dev/null; rm -rf "$drive"' EXIT
mkdir -p "$drive/qarvix/wd"
install -m 755 "$build/src/plimko1" "$build/src/plimko2" "$build/src/plimko-video" "$drive/qarvix/"
export TAMBLO_DRIVE_C=$drive SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM

passed=0 failed=0
say() { if [ "$1" = ok ]; then echo "PASS $2"; passed=$((passed + 1)); else echo "FAIL $2"; failed=$((failed + 1)); fi; }

# The colour of one screen pixel, as #RRGGBB.
pixel() { DISPLAY=$display import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -1; }

# Waits until the pixel shows the colour; says whether it did.
await() {  # x y colour
  local i
  for i in $(seq 1 50); do [ "$(pixel "$1" "$2")" = "$3" ] && return 0; sleep 0.1; done
  return 1
}

run() {  # size program tileA_x tileA_y tileB_x tileB_y (centres, in the window)
  local size=$1 program=$2 fd_file=$drive/display
  rm -f "$fd_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  local xvfb=$! i
  for i in $(seq 1 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  display=":$(head -1 "$fd_file")"
  DISPLAY=$display "$drive/qarvix/$program" >/dev/null 2>&1 &
  local win=""
  for i in $(seq 1 100); do
    win=$(DISPLAY=$display xdotool search --onlyvisible --name "ABC Tamblo v5.1" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { say fail "$size: no main menu"; kill $xvfb; return; }
  sleep 0.5
  DISPLAY=$display xdotool key a; sleep 0.7
  DISPLAY=$display xdotool key a; sleep 0.7
  # The board's window, and where its tiles lie on the screen.
  local board x y
  board=$(DISPLAY=$display xdotool search --onlyvisible --name "ABC Tamblo -" 2>/dev/null | head -1)
  eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$board" 2>/dev/null)"
  x=${X:-0} y=${Y:-0}
  if await $((x + $3)) $((y + $4)) "#FF0000"; then say ok "$size: the board shows A untyped"; else say fail "$size: no board"; fi
  DISPLAY=$display xdotool key a
  if await $((x + $3)) $((y + $4)) "#000000"; then say ok "$size: a lights A"; else say fail "$size: a did not light A"; fi
  sleep 0.5  # the letter's sound ends first, or B is not taken
  DISPLAY=$display xdotool key B
  if await $((x + $5)) $((y + $6)) "#000000" && [ "$(pixel $((x + $3)) $((y + $4)))" = "#FF0F00" ]; then
    say ok "$size: B lights B, A is done"
  else
    say fail "$size: B did not move the light on"
  fi
  pkill -f "$drive/qarvix/" 2>/dev/null
  kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
}

# Tile centres, from the tables: A and B of the first row, low in the tile
# so the letter's own white strokes are missed.
run 1280x1024 plimko2 $((128 + 10)) $((248 + 120)) $((240 + 10)) $((248 + 120))
run 1024x768 plimko1 $((88 + 8)) $((168 + 108)) $((184 + 8)) $((168 + 108))
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
