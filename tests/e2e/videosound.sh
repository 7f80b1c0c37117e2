#!/usr/bin/env bash
# The word's video is heard where a sound server runs, as on a desktop: a
# private PulseAudio server with a null sink, its monitor recorded while the
# real program under Xvfb spells "cat" with praise on. In the recording the
# praise voice (played by SDL) must be found, the word from the video's own
# soundtrack (played by Qt) once that has ended, and then the next word said.
# usage: videosound.sh BUILD_DIR INSTALL_TREE
# Exits 77 (skipped) where no sound server can be started, or a tool is missing.
set -u
build=${1:?usage: videosound.sh BUILD_DIR INSTALL_TREE}
tree=${2:?usage: videosound.sh BUILD_DIR INSTALL_TREE}
python=/usr/bin/python3
[ -f "$tree/wd/wd.ddt" ] || { echo "SKIP: no install tree at $tree"; exit 77; }
for tool in pulseaudio pactl parec Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "SKIP: $tool missing (Debian packages pulseaudio, pulseaudio-utils, xvfb, xdotool)"; exit 77; }
done
"$python" -c 'import numpy' 2>/dev/null || { echo "SKIP: $python cannot import numpy (python3-numpy)"; exit 77; }

work=$(mktemp -d)
server="" recorder="" xvfb="" program=""
stop() {  # each process this script started, by its id, the program first
  local p
  for p in "$program" "$recorder" "$xvfb" "$server"; do
    [ -n "$p" ] && kill -KILL "$p" 2>/dev/null && wait "$p" 2>/dev/null
  done
  program="" recorder="" xvfb="" server=""
}
trap 'stop; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM QT_MEDIA_BACKEND

# A sound server of our own, reached only through its socket.
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run HOME=$work PULSE_SERVER=unix:$work/pulse.sock
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --disallow-exit \
  --log-target=file:"$work/pulse.log" --load="module-null-sink sink_name=tamblo" \
  --load="module-native-protocol-unix socket=$work/pulse.sock auth-anonymous=1" >/dev/null 2>&1 &
server=$!
for i in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "SKIP: no PulseAudio server could be started"; exit 77; }
pactl set-default-sink tamblo

drive=$work/drive
mkdir -p "$drive/qarvix"
cp -r "$tree/." "$drive/qarvix/"
install -m 755 "$build/src/plimko2" "$build/src/plimko-video" "$drive/qarvix/"

rate=22050
parec -d tamblo.monitor --format=s16le --rate=$rate --channels=1 --raw >"$work/heard.raw" &
recorder=$!
rm -f "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for i in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
TAMBLO_DRIVE_C=$drive SDL_AUDIODRIVER=pulseaudio "$drive/qarvix/plimko2" >"$work/program.log" 2>&1 &
program=$!
for i in $(seq 1 100); do
  xdotool search --onlyvisible --name "ABC Tamblo v5.1" >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 0.5
key() { xdotool key "$1"; sleep "${2:-0.7}"; }
# Database 1's first word is CAT; "!" turns praise on; the next word is DOG. The
# letters are typed a second apart, as a child waits for each spoken letter.
key s; key 1 2
# On a loaded machine the screen may come late: wait for it before typing.
for i in $(seq 1 50); do
  xdotool search --onlyvisible --name "ABC Tamblo -" >/dev/null 2>&1 && break
  sleep 0.2
done
sleep 1
key shift+1 1.5
key c 1.2; key a 1.2; key t 12
stop

"$python" - "$work/heard.raw" "$rate" "$tree/wv/friendson.wav" "$tree/wv/verygoo.wav" "$tree/av/CAT.wav" \
  "$tree/av/DOG.wav" <<'EOF'
import sys, wave
import numpy as np
raw, rate = sys.argv[1], int(sys.argv[2])
heard = np.frombuffer(open(raw, "rb").read(), dtype="<i2").astype(float)

def load(path):
    w = wave.open(path)
    assert w.getframerate() == rate and w.getnchannels() == 1 and w.getsampwidth() == 2, path
    return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(float)

def correlate(ref):
    """Normalised cross-correlation of `ref` at each start in the recording."""
    n = len(heard) + len(ref)
    size = 1 << (n - 1).bit_length()
    c = np.fft.irfft(np.fft.rfft(heard, size) * np.conj(np.fft.rfft(ref, size)), size)[: len(heard) - len(ref) + 1]
    sums = np.concatenate(([0.0], np.cumsum(heard * heard)))
    local = sums[len(ref):] - sums[: len(heard) - len(ref) + 1]
    energy = (ref * ref).sum()
    # Quiet stretches are floored at a quarter of the reference's energy, so they never match.
    return c / np.sqrt(np.maximum(local, 0.25 * energy) * energy)

PIECE, SLIP = int(0.12 * rate), int(0.25 * rate)

def found(ref):
    """Start times (s) where the recording holds `ref`. On a loaded machine a
    player late with its next buffer leaves a gap in the sound, which shifts
    what follows: a place the whole sound roughly matches is taken when most
    of its loud pieces are each found close to where they belong."""
    whole = correlate(ref)
    pieces = [(o, correlate(ref[o:o + PIECE])) for o in range(0, len(ref) - PIECE + 1, PIECE)]
    loudest = max((ref[o:o + PIECE] ** 2).sum() for o, _ in pieces)
    pieces = [(o, s) for o, s in pieces if (ref[o:o + PIECE] ** 2).sum() >= 0.05 * loudest]
    times = []
    for i in np.argsort(whole)[::-1][:400]:
        if whole[i] < 0.4:
            break
        if any(abs(i / rate - t) <= 0.5 for t, _ in times):
            continue
        best = [s[max(0, i + o - SLIP): i + o + SLIP + 1].max(initial=0.0) for o, s in pieces]
        if np.mean(np.array(best) >= 0.8) >= 0.75:
            times.append((i / rate, float(np.median(best))))
    return sorted(times)

print(f"recorded {len(heard) / rate:.1f} s, loudest sample {int(np.abs(heard).max()) if len(heard) else 0}")
praise_on, praise, word, next_word = (found(load(p)) for p in sys.argv[3:7])
for name, hits in (("friendson", praise_on), ("praise verygoo", praise), ("CAT", word), ("DOG", next_word)):
    print(f"  {name}: " + (", ".join(f"{t:.2f} s ({s:.2f})" for t, s in hits) or "not heard"))
failed = 0
def check(ok, what):
    global failed
    print(("PASS " if ok else "FAIL ") + what)
    failed += not ok
check(len(praise_on) == 1, "praise is switched on (its jingle is heard)")
check(len(praise) == 1, "the praise voice (SDL) is heard once")
p = praise[0][0] if praise else None
# The video starts with the praise and says its word once the praise is over;
# a loaded machine may take a while to start it.
said = len(load(sys.argv[4])) / rate
video = [t for t, _ in word if p is not None and p + said <= t <= p + 5.0]
check(bool(video), "the word is heard from the video's soundtrack, after the praise it starts with")
check(bool(video) and any(t > video[0] + 1.0 for t, _ in next_word), "the next word is said after the video")
sys.exit(1 if failed else 0)
EOF
rc=$?
# A failed run keeps what was heard, to be looked at afterwards.
if [ "$rc" -ne 0 ]; then
  kept="$build/Testing/Temporary/videosound-failed"
  rm -rf "$kept" && mkdir -p "$kept" && cp "$work/heard.raw" "$work/program.log" "$kept/" && echo "recording kept in $kept"
fi
exit "$rc"
