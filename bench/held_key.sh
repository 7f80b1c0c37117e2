#!/usr/bin/env bash
# Holds a key for two seconds on each keyboard screen of the real program under
# Xvfb, with X's own auto-repeat and SDL's disk audio, then presses Esc. Prints
# how many sounds the held key started (counted at the audio output under gdb)
# and how long Esc took to close the screen.
# usage: held_key.sh BUILD_DIR [HOLD_SECONDS]   (a Debug build: gdb needs its symbols)
set -u
build=${1:?usage: held_key.sh BUILD_DIR [HOLD_SECONDS]}
hold=${2:-2}
# Each tool with the Debian package that has it.
for pair in Xvfb:xvfb xdotool:xdotool xset:x11-xserver-utils xwininfo:x11-utils xev:x11-utils gdb:gdb; do
  command -v "${pair%%:*}" >/dev/null || { echo "${pair%%:*} missing: apt-get install ${pair#*:}"; exit 1; }
done
tree=$build/install-tree
[ -d "$tree/wv" ] || tree=$(sed -n 's/^TAMBLO_INSTALL_TREE:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -d "$tree/wv" ] || { echo "no install tree"; exit 1; }

work=$(mktemp -d)
drive=$work/drive
mkdir -p "$drive/qarvix"
cp -r "$tree/." "$drive/qarvix/"
install -m 755 "$build/src/plimko2" "$build/src/plimko-video" "$drive/qarvix/"

fd_file=$work/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$fd_file")"
xset r on
xset r rate 660 25  # X's defaults: 660 ms before the first repeat, then 25 a second

# The server repeats a key that xdotool holds down, as a keyboard's would be.
xev -geometry 100x100+0+0 >"$work/xev.log" 2>&1 &
xevpid=$!
for _ in $(seq 1 50); do
  tester=$(xdotool search --onlyvisible --name 'Event Tester' 2>/dev/null | head -1)
  [ -n "$tester" ] && break
  sleep 0.1
done
xdotool windowfocus --sync "$tester"
sleep 0.3
xdotool keydown x
sleep 2
xdotool keyup x
sleep 0.2
kill $xevpid
wait $xevpid 2>/dev/null
echo "X sent $(grep -c '^KeyPress' "$work/xev.log") presses for x held 2 s"

# Every clip handed to SDL, by the path the program asked for.
cat >"$work/gdb.cmd" <<'EOF'
set pagination off
set breakpoint pending on
break tamblo::SdlOutput::play
commands
silent
frame 1
printf "PLAY "
output *path.d.ptr@path.d.size
printf "\n"
continue
end
run
EOF
plays=$work/plays.log
TAMBLO_DRIVE_C=$drive SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw \
  gdb -q -batch -x "$work/gdb.cmd" "$drive/qarvix/plimko2" >"$plays" 2>&1 &
gdbpid=$!
stop() {
  local program
  program=$(pgrep -P $gdbpid)
  [ -n "$program" ] && kill -KILL $program 2>/dev/null
  kill $gdbpid $xvfb 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap stop EXIT

# The id of the one visible window whose title starts so; waits for it.
window() {
  local w="" i
  for i in $(seq 1 150); do
    w=$(xdotool search --onlyvisible --name "^$1" 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}
count() { grep -c '^PLAY' "$plays"; }
now() { date +%s%N; }

menu=$(window "ABC Tamblo v5.1")
[ -n "$menu" ] || { echo "no main menu"; exit 1; }
sleep 1

measure() {  # name, keys that lead there, key to hold
  local name=$1 way=$2 key=$3 w before after t0 t1 k
  for k in $way; do xdotool key "$k"; sleep 1.2; done
  w=$(window "ABC Tamblo -")
  sleep 2.5  # whatever the screen says as it opens has ended
  before=$(count)
  if [ "$key" != - ]; then
    xdotool keydown "$key"
    sleep "$hold"
    xdotool keyup "$key"
  fi
  t0=$(now)
  xdotool key Escape
  while xwininfo -id "$w" 2>/dev/null | grep -q IsViewable; do
    [ $(($(now) - t0)) -gt 60000000000 ] && break
    sleep 0.01
  done
  t1=$(now)
  sleep 0.5
  after=$(count)
  # The Esc itself cuts the sound with the silent blank.wav.
  local esc
  esc=$(tail -n +"$((before + 1))" <(grep '^PLAY' "$plays") | grep -ci 'blank.wav')
  printf '%-22s %-12s %3d sounds, Esc answered after %5d ms\n' "$name" \
    "$([ "$key" = - ] && echo "nothing held" || echo "\"$key\" ${hold}s")" $((after - before - esc)) \
    $(((t1 - t0) / 1000000))
  # Back to the main menu.
  for k in 1 2 3; do
    [ -n "$(xdotool search --onlyvisible --name '^ABC Tamblo v5.1' 2>/dev/null)" ] && break
    xdotool key Escape
    sleep 1.2
  done
}

# From the main menu: a ABC 123 menu; there a alphabet, r random letters, n numbers.
measure "alphabet board" "a a" 1
measure "alphabet board" "a a" a
measure "random letters" "a r" 1
measure "random letters" "a r" b
measure "letter test" "a r bracketright" 1
measure "numbers" "a n" x
measure "spelling" "s 1" 1
# "-" holds nothing: how soon Esc answers on a quiet screen.
measure "numbers" "a n" -
