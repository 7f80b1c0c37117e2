#!/usr/bin/env bash
# Runs the real installed programs under Xvfb on screens of several sizes and
# checks from the outside which program ends up showing its window.
# usage: startup.sh BUILD_DIR
set -u
build=${1:?usage: startup.sh BUILD_DIR}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 1; }

drive=$(mktemp -d)
trap 'pkill -f "$drive/qarvix/" 2>/dev/null; rm -rf "$drive"' EXIT
mkdir -p "$drive/qarvix/wd"
install -m 755 "$build/src/plimko" "$build/src/plimko-notice" "$build/src/plimko1" "$build/src/plimko2" "$build/src/plimko-video" "$drive/qarvix/"
export TAMBLO_DRIVE_C=$drive SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM

passed=0 failed=0
check() {  # size, program expected to run, start of its window title, desktop scale, program started
  local size=$1 want=$2 title=$3 scale=${4:-1} start=${5:-plimko}
  # Xvfb picks a free display and says which once it is ready.
  local fd_file=$drive/display xvfb="" display="" i try
  # A server that did not come up, or does not answer, is started again: with
  # other X servers starting beside it, one has been seen to leave the program
  # no display to open.
  for try in 1 2 3; do
    rm -f "$fd_file"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fd_file" 2>"$drive/xvfb.log" >/dev/null &
    xvfb=$!
    for i in $(seq 1 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
    display=":$(head -1 "$fd_file")"
    [ "$display" != ":" ] && DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    echo "note: X server for $size did not answer (try $try): $(tail -1 "$drive/xvfb.log")"
    kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
  done
  DISPLAY=$display QT_SCALE_FACTOR=$scale "$drive/qarvix/$start" >"$drive/program.log" 2>&1 &
  local shown="" running=""
  # Up to a minute: on a loaded machine (a build beside it) a start can take 20 s.
  for i in $(seq 1 300); do
    sleep 0.2
    running=$(for p in plimko plimko-notice plimko1 plimko2; do pgrep -x -f "$drive/qarvix/$p" >/dev/null && echo -n "$p "; done)
    shown=$(DISPLAY=$display xdotool search --onlyvisible --name "ABC Tamblo" getwindowname %@ 2>/dev/null | head -1)
    [ -n "$shown" ] && [ "$running" = "$want " ] && break
  done
  # The window lies wholly on the screen, a build's and the notice's alike.
  local fits=yes X=0 Y=0 WIDTH=0 HEIGHT=0
  eval "$(DISPLAY=$display xdotool search --onlyvisible --name "ABC Tamblo" getwindowgeometry --shell %1 2>/dev/null)"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "${size%x*}" ] && [ $((Y + HEIGHT)) -le "${size#*x}" ] || fits=no
  if [ "$running" = "$want " ] && [[ "$shown" == "$title"* ]] && [ $fits = yes ]; then
    echo "PASS $size at scale $scale, $start started: $want shows \"$shown\""; passed=$((passed + 1))
  else
    echo "FAIL $size at scale $scale, $start started: wanted $want with \"$title...\", found [$running] showing \"$shown\"" \
      "at ${WIDTH}x${HEIGHT}+$X+$Y on $display"; failed=$((failed + 1))
    sed 's/^/  program: /' "$drive/program.log" | head -20
  fi
  pkill -f "$drive/qarvix/" 2>/dev/null
  kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
}

check 1280x1024 plimko2 "ABC Tamblo v5.1   "
check 1024x768 plimko1 "ABC Tamblo v5.1  www"
check 1920x1080 plimko1 "ABC Tamblo v5.1  www"
# The notice is the window of the launcher's toolkit part, which takes its place.
check 800x600 plimko-notice "ABC Tamblo v4  "
# A scaled desktop counts in the units its windows are laid out in.
check 1280x1024 plimko-notice "ABC Tamblo v4  " 2
check 2560x2048 plimko2 "ABC Tamblo v5.1   " 2
# The builds started directly hand over, or show the notice, the same way.
check 1280x1024 plimko2 "ABC Tamblo v5.1   " 2 plimko2
check 1280x1024 plimko1 "ABC Tamblo v5.1  www" 2 plimko1
check 1280x1024 plimko-notice "ABC Tamblo v4  " 3
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
