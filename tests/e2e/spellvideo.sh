#!/usr/bin/env bash
# The spelling screen's videos in the real programs under Xvfb, in each build:
# after a visit to the flash words, database 1's words are spelled one after
# another, each to its video, then one whose video is missing and one whose
# video is corrupt. Every time the next word must come (its stars replace the
# spelled word), and every good video must be seen playing (its picture changes).
# usage: spellvideo.sh BUILD_DIR INSTALL_TREE [WORDS [PROGRAM]]
#   WORDS good words, 30 if not given; PROGRAM plimko2 or plimko1, both if not given
# Exits 77 (skipped) where it cannot run: no install tree, or no Xvfb, xdotool
# or Python with PIL to look at the screen.
set -u
build=${1:?usage: spellvideo.sh BUILD_DIR INSTALL_TREE [WORDS]}
tree=${2:?usage: spellvideo.sh BUILD_DIR INSTALL_TREE [WORDS]}
count=${3:-30}
only=${4:-}
python=/usr/bin/python3
[ -f "$tree/wd/wd.ddt" ] || { echo "SKIP: no install tree at $tree"; exit 77; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: Xvfb or xdotool missing"; exit 77; }
"$python" -c 'import PIL.ImageGrab' 2>/dev/null || { echo "SKIP: $python cannot import PIL (python3-pil)"; exit 77; }

work=$(mktemp -d)
xvfb="" program=""
stop() {  # the program and its display, by their ids
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null && wait "$program" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  program="" xvfb=""
}
trap 'stop; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
unset QT_QPA_PLATFORM

# Types each word, then watches the stage and the letter row until the row
# changes (the next word's stars): prints one line per word.
cat >"$work/watch.py" <<'EOF'
import hashlib, os, subprocess, sys, time
from PIL import ImageGrab
display, stage, row = sys.argv[1], [int(v) for v in sys.argv[2].split(",")], [int(v) for v in sys.argv[3].split(",")]
env = dict(os.environ, DISPLAY=display)
def grab(x, y, w, h):
    return hashlib.md5(ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=display).tobytes()).digest()
for word in sys.argv[4:]:
    start = time.time()
    # Typed as a child types: the next key once the letter before shows (a letter
    # waits for the sound before it, and a spoken letter lasts up to a second).
    spelled = grab(*row)
    for c in word.lower():
        subprocess.run(["xdotool", "key", c], env=env)
        typed = time.time()
        while grab(*row) == spelled and time.time() - typed < 2.0:
            time.sleep(0.03)
        # A letter may come in more than one paint: the row is taken once it stands still.
        spelled, since = grab(*row), time.time()
        while time.time() - since < 0.4:
            time.sleep(0.03)
            now = grab(*row)
            if now != spelled:
                spelled, since = now, time.time()
    frames = set()
    while True:
        frames.add(grab(*stage))
        if grab(*row) != spelled:
            print(f"{word} next {time.time() - start:.1f} {len(frames)}", flush=True)
            break
        if time.time() - start > 25:
            print(f"{word} stuck {time.time() - start:.1f} {len(frames)}", flush=True)
            sys.exit(0)
        time.sleep(0.03)
EOF

# Database 1's words in record order.
mapfile -t words < <("$python" -c '
import sys
d = open(sys.argv[1], "rb").read()
for i in range(len(d) // 21):
    w = d[21 * i:21 * i + 12].decode("latin-1").strip()
    if w != "1": print(w)' "$tree/wd/wd.ddt")
[ "${#words[@]}" -ge $((count + 3)) ] || { echo "FAIL: database 1 holds ${#words[@]} words, fewer than $((count + 3))"; exit 1; }

passed=0 failed=0
say() { if [ "$1" = ok ]; then echo "PASS $2"; passed=$((passed + 1)); else echo "FAIL $2"; failed=$((failed + 1)); fi; }

run() {  # program size stage(x,y,w,h) row(x,y,w,h), in the window's pixels
  local prog=$1 size=$2 stage=$3 row=$4 drive=$work/$1 i failed_before=$failed
  mkdir -p "$drive/qarvix"
  cp -r "$tree/." "$drive/qarvix/"
  install -m 755 "$build/src/$prog" "$build/src/plimko-video" "$drive/qarvix/"
  local missing=${words[$count]} corrupt=${words[$((count + 1))]}
  rm -f "$drive/qarvix/av/$missing.avi"
  head -c 40000 /dev/urandom >"$drive/qarvix/av/$corrupt.avi"

  local fd_file=$work/display
  rm -f "$fd_file"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  xvfb=$!
  for i in $(seq 1 100); do [ -s "$fd_file" ] && break; sleep 0.1; done
  local display=":$(head -1 "$fd_file")"
  TAMBLO_DRIVE_C=$drive DISPLAY=$display "$drive/qarvix/$prog" >"$work/$prog.log" 2>&1 &
  program=$!
  for i in $(seq 1 100); do
    DISPLAY=$display xdotool search --onlyvisible --name "ABC Tamblo v5.1" >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 0.5
  key() { DISPLAY=$display xdotool key "$1"; sleep "${2:-0.7}"; }
  # The flash words first: database 1, upper case, the automatic player for a while.
  key w; key 1; key u; key a 6; key Escape 1
  # Then the spelling screen on database 1.
  key s; key 1 1.5
  # On a loaded machine the screen may come late: wait for it before typing.
  local win="" X=0 Y=0
  for i in $(seq 1 50); do
    win=$(DISPLAY=$display xdotool search --onlyvisible --name "ABC Tamblo -" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] && eval "$(DISPLAY=$display xdotool getwindowgeometry --shell "$win")"
  sleep 1
  local at
  at() { local IFS=,; set -- $1; echo "$((X + $1)),$((Y + $2)),$3,$4"; }

  local next=0 seen=0 stuck=0 after_missing=no after_corrupt=no line
  while read -r line; do
    echo "  $prog: $line"
    set -- $line
    local word=$1 what=$2 frames=$4
    if [ "$what" = stuck ]; then stuck=1; break; fi
    if [ "$word" = "$missing" ]; then after_missing=yes; continue; fi
    if [ "$word" = "$corrupt" ]; then after_corrupt=yes; continue; fi
    next=$((next + 1))
    # A picture, then frames of the video; a stalled one shows one frame or none.
    [ "$frames" -ge 5 ] && seen=$((seen + 1))
  done < <("$python" "$work/watch.py" "$display" "$(at "$stage")" "$(at "$row")" "${words[@]:0:$((count + 2))}")
  if [ "$stuck" = 0 ] && [ "$next" = "$count" ]; then say ok "$prog: the next word came after each of $count videos"; else say fail "$prog: the next word came after $next of $count videos"; fi
  if [ "$seen" = "$count" ]; then say ok "$prog: all $count videos were seen playing"; else say fail "$prog: $seen of $count videos were seen playing"; fi
  if [ "$after_missing" = yes ]; then say ok "$prog: the next word came after $missing, whose video is missing"; else say fail "$prog: stuck after $missing, whose video is missing"; fi
  if [ "$after_corrupt" = yes ]; then say ok "$prog: the next word came after $corrupt, whose video is corrupt"; else say fail "$prog: stuck after $corrupt, whose video is corrupt"; fi
  stop
  # What the program and its player said, for the reason of a failure of this program's checks.
  [ "$failed" -eq "$failed_before" ] || sed "s/^/  $prog said: /" "$work/$prog.log" | tail -n 20
}

# Image1 and Label1 of frmSpell in each build's table, in pixels.
[ -z "$only" ] || [ "$only" = plimko2 ] && run plimko2 1280x1024 304,72,673,440 160,528,960,80
[ -z "$only" ] || [ "$only" = plimko1 ] && run plimko1 1024x768 243,54,538,330 128,396,768,60
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
