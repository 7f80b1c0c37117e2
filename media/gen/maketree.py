#!/usr/bin/python3
"""Makes the install tree: every sound, picture, video and word file the program plays.

Usage: maketree.py DATA_DIR OUT_DIR WORK_DIR EMOJI_DIR

EMOJI_DIR holds the emoji artwork: sprites/all.svg (Noto Emoji drawings as SVG)
and LICENSE (its packaging's licence).

Everything is made from Debian's tools and the data files in DATA_DIR; the same
inputs give byte-equal files (no timestamps, fixed seeds). Work runs in three
rounds of parallel jobs: raw voices, music and pictures first; then the finished
sounds and sung letters; then what is made from those (songs, videos, award).
"""

import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import threading
import time
import wave

import numpy as np

import midi
import pictures

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
APACHE_LICENSE = "/usr/share/common-licenses/Apache-2.0"
# The voices, by the names the data files use: each language has one voice for its
# letters, numbers, words, songs and prompts (us: flite's rms, int: flite's awb); the
# praise and wrong-key friends take turns among those two and a third, festival's slt.
# rms was chosen by the recognition bench: with flite's slt, kal16 and festival's
# voices it said words and numbers about as well, and its letter names best.
VOICES = {"us": ("flite", "rms"), "int": ("flite", "awb"), "slt": ("festival", "voice_cmu_us_slt_arctic_hts")}
SPEECH_RATE = 22050
MUSIC_RATE = 44100

# The closing songs' pace, from the closing ticks: the second line of the song
# starts as the screen shows its second caption line (about 4 s after the
# sung song starts, 5 s after the piano tune starts), and the song ends before
# the screen returns to the menu (10 s and 13 s).
SUNG_BEAT = 0.47
PIANO_BEAT = 0.66

# Sung letters: a short note fits one 0.9 s tick of the automatic sung screens,
# a long note two; both stay under the letters' 1.5 s.
SUNG_SHORT = 0.75
SUNG_LONG = 1.35
# Piano notes: the automatic piano screens play a letter every 1.4 s.
PIANO_SHORT = 0.8
PIANO_LONG = 1.25

# Sung pitch: both voices (men's) sing the tune an octave lower than written.
OCTAVE_SHIFT = {"us": -12, "int": -12}
PITCH_RANGE = {"us": (60.0, 260.0), "int": (60.0, 260.0)}

# Loudness (EBU R128): every voice at one level, so no letter is louder than the
# one before; songs, jingles and notes a little under the voices; no sample
# above -1.5 dBFS.
SPEECH_LUFS = -20.0
SUNG_LUFS = -20.5
MUSIC_LUFS = -21.0
PEAK_CEILING = -1.5
LOUDNESS_BLOCK = 0.4
# A voice's sound (see sound_bounds()): what stands this far over the voice's own hiss,
# within this range of its loudest; kept from this long before its onset, but from no
# more than ONSET_LEAD before its first sample within 50 dB of the peak (every file that
# a key plays sounds within 20 ms) nor ONSET_LONGEST before its clear part; a silence
# this short within it is a stop's closure.
SOUND_OVER_HISS_DB = 6.0
SOUND_RANGE_DB = -70.0
ONSET_MARGIN = 0.005
ONSET_LEAD = 0.016
ONSET_LONGEST = 0.2
STOP_GAP = 0.1
# Pulses (see pulses()): the band a thump sounds in, and how far it stands out
# (the install-tree test finds 12 dB; softened from 10 dB, so none comes near).
PULSE_BAND = 700.0
PULSE_DB = 10.0

# Spoken letters: each name said slowly and whole, its sounding part in this
# range; the voices' paces (1 = as the voice speaks).
LETTER_SECONDS = (0.45, 0.75)
LETTER_PACE = {"us": 1.2, "int": 1.15}
# The spoken alphabet says a letter a second: no letter lasts longer than this.
LETTER_LONGEST = 0.95
# Recorded voices that say a letter's name, finished as the letters are.
LETTER_VOICES = {"wv/fz.wav", "wv/fze.wav"}


def read_tsv(data, name):
    rows = []
    with open(os.path.join(data, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                rows.append(line.split("\t"))
    return rows


def run(cmd, **kw):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if r.returncode != 0:
        raise RuntimeError("%s failed: %s" % (cmd[0], r.stderr.decode(errors="replace")[-2000:]))
    return r


def sox(*args):
    # -R: repeatable noise and dither; -D: no dither, so a file is fixed by its input.
    run(["sox", "-R", "-D", "-q"] + [str(a) for a in args])


def parallel(jobs, workers):
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for f in [pool.submit(fn, *args) for fn, *args in jobs]:
            f.result()


class Speech:
    """Collects what each voice must say, so each text is synthesised once."""

    def __init__(self, work):
        self.dir = os.path.join(work, "speech")
        os.makedirs(self.dir, exist_ok=True)
        self.wanted = {}

    def raw(self, voice, text, pace=1.0):
        """The raw synthesis of `text`; `pace` above 1 says it more slowly (1.5: half as long again)."""
        key = "%s-%s-%.3f" % (voice, hashlib.sha1(text.encode()).hexdigest()[:12], pace)
        path = os.path.join(self.dir, key + ".wav")
        self.wanted[path] = (voice, text, pace)
        return path

    def jobs(self, workers):
        jobs = []
        for voice in sorted({v for v, _t, _p in self.wanted.values() if VOICES[v][0] == "festival"}):
            festival = [(p, t, pace) for p, (v, t, pace) in sorted(self.wanted.items()) if v == voice]
            # One festival process per chunk: loading the voice costs more than a word.
            chunks = max(1, workers)
            for i in range(chunks):
                part = festival[i::chunks]
                if part:
                    jobs.append((self._festival, VOICES[voice][1], part, "%s%d" % (voice, i), self.dir))
        for p, (v, t, pace) in sorted(self.wanted.items()):
            if VOICES[v][0] == "flite":
                jobs.append((flite, VOICES[v][1], t, pace, p))
        return jobs

    @staticmethod
    def _festival(voice, part, i, work):
        def q(s):
            return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'
        # The HTS engine's speed (-r) is set per utterance: below 1 is slower.
        lines = ["(%s)" % voice, "(set! tamblo_hts_params hts_engine_params)"]
        for path, text, pace in part:
            lines.append('(set! hts_engine_params (append tamblo_hts_params (list (list "-r" %.4f))))' % (1.0 / pace))
            lines.append("(utt.save.wave (utt.synth (eval (list 'Utterance 'Text %s))) %s 'riff)" % (q(text), q(path)))
        script = os.path.join(work, "batch%s.scm" % i)
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        run(["festival", "-b", script])


def flite(voice, text, pace, dst):
    run(["flite", "-voice", voice, "--setf", "duration_stretch=%.4f" % pace, "-t", text, "-o", dst])


def loudness(paths):
    """[(integrated loudness in LUFS, sample peak in dBFS)] of each file, by EBU R128 as ffmpeg's
    ebur128 filter measures it; one ffmpeg measures many files, as its start costs more than a file.

    A sound shorter than one 400 ms gating block is measured as if padded with
    silence to one block, so a short letter and a long word are weighed alike."""
    cmd = ["ffmpeg", "-hide_banner", "-nostats"]
    for p in paths:
        cmd += ["-i", p]
    cmd += ["-filter_complex", ";".join("[%d:a]apad=whole_dur=%.1f,ebur128=peak=sample[m%d]" % (i, LOUDNESS_BLOCK, i)
                                        for i in range(len(paths)))]
    for i in range(len(paths)):
        cmd += ["-map", "[m%d]" % i, "-f", "null", "-"]
    log = run(cmd).stderr.decode(errors="replace")
    found = {}
    # Each file's chain is apad then ebur128: the ebur128 of file i is filter 2i+1.
    for m in re.finditer(r"\[Parsed_ebur128_(\d+) @ [^\]]*\] Summary:\s*Integrated loudness:\s*I:\s+(-?[0-9.]+) LUFS"
                         r".*?Peak:\s+(-?[0-9.]+|-inf) dBFS", log, re.S):
        found[(int(m.group(1)) - 1) // 2] = (float(m.group(2)), float(m.group(3)))
    if len(found) != len(paths):
        raise RuntimeError("ffmpeg measured the loudness of %d of %d files" % (len(found), len(paths)))
    return [found[i] for i in range(len(paths))]


class Leveller:
    """Levels sounds by loudness, not by peak, so a loud plosive does not make its
    letter quieter than the next one: each file at its target loudness, or lower
    where its peak would pass PEAK_CEILING. Files are gathered while a round runs
    and levelled together after it."""

    def __init__(self):
        self.pending = []
        self.lock = threading.Lock()

    def add(self, src, dst, target):
        with self.lock:
            # A sound made again (a letter said at another pace) replaces the one before.
            self.pending = [p for p in self.pending if p[1] != dst] + [(src, dst, target)]

    def run(self, workers):
        with self.lock:
            todo, self.pending = self.pending, []
        groups = [todo[i:i + 24] for i in range(0, len(todo), 24)]
        measured = {}

        def measure(group):
            for (src, _dst, _t), m in zip(group, loudness([g[0] for g in group])):
                measured[src] = m
        parallel([(measure, g) for g in groups], workers)

        def apply(src, dst, target):
            lufs, peak = measured[src]
            sox(src, "-b", 16, dst, "gain", "%.2f" % min(target - lufs, PEAK_CEILING - peak))
        parallel([(apply, *t) for t in todo], workers)


LEVEL = Leveller()


def level(src, dst, target):
    LEVEL.add(src, dst, target)


def sound_bounds(x, sr):
    """(first, last) sample of a voice's sound, its onset and its end whole.

    The voice's silence is its own floor, the hiss of its quietest tenth: sound is what
    rises SOUND_OVER_HISS_DB over it (and within SOUND_RANGE_DB of the loudest 10 ms).
    The onset is where the sound rises out of that silence and stays up until its clearly
    heard part (within 40 dB of its loudest), kept with ONSET_MARGIN before it, but no more
    than ONSET_LEAD before its first sample within 50 dB of the peak: a slow murmur into a
    vowel is not a pause before it; nor more than ONSET_LONGEST before its first 10 ms within
    30 dB of the loudest: a quiet K's onset is kept, a long breath before a noisy voice's I
    is not. The end runs over short silences (a stop's closure before its burst: the K of
    BOOK) up to the last of the sound."""
    win = max(1, int(sr * 0.01))
    if len(x) < 8 * win:
        return 0, len(x)
    env = np.sqrt(np.convolve(x * x, np.ones(win) / win, mode="same"))
    frames = np.sqrt(np.mean(x[:len(x) // win * win].reshape(-1, win) ** 2, axis=1))
    hiss = np.percentile(frames, 10)
    threshold = max(env.max() * 10.0 ** (SOUND_RANGE_DB / 20.0), hiss * 10.0 ** (SOUND_OVER_HISS_DB / 20.0))
    heard = np.flatnonzero(env > env.max() * 0.01)
    if len(heard) == 0:
        return 0, len(x)
    quiet_before = np.flatnonzero(env[:heard[0]] <= threshold)
    first = int(quiet_before[-1]) + 1 if len(quiet_before) else 0
    clear = first + int(np.argmax(env[first:] >= env.max() * 10 ** (-30 / 20)))
    first = max(0, first - int(ONSET_MARGIN * sr), clear - int(ONSET_LONGEST * sr))
    sounding = first + int(np.argmax(np.abs(x[first:]) >= np.max(np.abs(x)) * 10 ** (-50 / 20)))
    first = max(first, sounding - int(ONSET_LEAD * sr))
    last = int(heard[-1])
    for i in np.flatnonzero(env[last:] > threshold) + last:
        if i - last > STOP_GAP * sr:
            break
        last = int(i)
    return first, last + 1


def sounding_seconds(x, sr):
    """How long a sound is heard: from the first to the last 10 ms within 40 dB of its loudest 10 ms."""
    win = max(1, sr // 100)
    n = len(x) // win
    if n == 0:
        return 0.0
    energy = np.sum(np.asarray(x[:n * win]).reshape(n, win) ** 2, axis=1)
    heard = np.nonzero(energy >= energy.max() * 1e-4)[0]
    return (heard[-1] - heard[0] + 1) / 100.0


# TAMBLO_RAW_TREE names a folder that gets each spoken file's raw synthesis under its
# installed name, so the recognition bench can score the raw voice beside the finished one.
RAW_TREE = os.environ.get("TAMBLO_RAW_TREE")
OUT = None


def keep_raw(src, dst):
    if RAW_TREE and OUT and dst.startswith(OUT + os.sep):
        rel = os.path.relpath(dst, OUT)
        os.makedirs(os.path.join(RAW_TREE, os.path.dirname(rel)), exist_ok=True)
        shutil.copyfile(src, os.path.join(RAW_TREE, rel))


def voice_sound(src, dst):
    """The raw voice as mono 16-bit PCM at the speech rate, cut to its sound (sound_bounds)."""
    sox(src, "-r", SPEECH_RATE, "-c", 1, "-b", 16, dst, "highpass", 70, "norm", -1)
    x, sr = read_wav(dst)
    first, last = sound_bounds(x, sr)
    return x[first:min(len(x), last + int(0.02 * sr))].copy(), sr


def finish_speech(src, dst, pad, work, longest=None):
    """Mono 16-bit PCM at the speech loudness, cut to its sound so it sounds at once.

    Only the voice's silence is cut (sound_bounds): a quiet consonant at the start or
    the end of a word is part of it. `longest`: the most it may last."""
    keep_raw(src, dst)
    tmp = os.path.join(work, "fin-%s.wav" % hashlib.sha1((src + dst).encode()).hexdigest()[:12])
    y, sr = voice_sound(src, tmp)
    if longest:
        y = y[:int((longest - pad) * sr)]
    fade_in, fade_out = int(0.003 * sr), int(0.02 * sr)
    y[:fade_in] *= np.linspace(0.0, 1.0, min(fade_in, len(y)))
    y[-fade_out:] *= np.cos(np.linspace(0.0, np.pi / 2, min(fade_out, len(y))))
    y = np.concatenate([y, np.zeros(int(pad * sr))])
    write_wav(tmp, soften_pulses(y, sr), sr)
    level(tmp, dst, SPEECH_LUFS)
    return sounding_seconds(y, sr)


def letter_pace(pace, heard):
    """The pace that brings a letter heard for `heard` seconds into LETTER_SECONDS, or None when it is."""
    lo, hi = LETTER_SECONDS
    if lo <= heard <= hi:
        return None
    # Only as much slower (or faster) as it takes: a name drawn out too long is no clearer.
    want = lo + 0.05 if heard < lo else hi - 0.1
    return min(max(pace * want / max(heard, 0.1), 0.8), 4.0)


def pulses(x, sr):
    """Isolated low pulses (start sample, length): a thump that a child hears in a fading sound.

    A pulse is 20 ms whose sound under 700 Hz is at least PULSE_DB above the 40 ms
    around it (20 ms either side), and within 20 dB of the loudest 20 ms."""
    spectrum = np.fft.rfft(x)
    spectrum[np.fft.rfftfreq(len(x), 1.0 / sr) > PULSE_BAND] = 0
    low = np.fft.irfft(spectrum, len(x))
    n = int(0.02 * sr)
    c = np.concatenate([[0.0], np.cumsum(low * low)])
    if len(x) < 3 * n:
        return []
    energy = (c[n:] - c[:-n]) / n  # energy[i]: the 20 ms from sample i
    loudest = energy.max()
    found = []
    i = n
    step = max(1, n // 4)
    while i + 2 * n <= len(x):
        around = (energy[i - n] + energy[i + n]) / 2
        if energy[i] > loudest * 10 ** (-20 / 10) and energy[i] >= around * 10 ** (PULSE_DB / 10):
            found.append((i, n))
            i += 2 * n
        else:
            i += step
    return found


def soften_pulses(x, sr):
    """Brings isolated low pulses (the vocoder leaves one where voicing stops) down to the sound around them."""
    y = np.array(x, dtype=np.float64)
    for _ in range(3):
        found = pulses(y, sr)
        if not found:
            break
        for i, n in found:
            around = np.sqrt((np.mean(y[i - n:i] ** 2) + np.mean(y[i + n:i + 2 * n] ** 2)) / 2)
            here = np.sqrt(np.mean(y[i:i + n] ** 2)) or 1.0
            gain = min(1.0, 2.0 * around / here)
            # A smooth dip over the pulse, so softening it makes no click of its own.
            dip = 1.0 - (1.0 - gain) * np.sin(np.linspace(0.0, np.pi, 2 * n)) ** 2
            y[i - n // 2:i - n // 2 + 2 * n] *= dip[:len(y[i - n // 2:i - n // 2 + 2 * n])]
    return y


def read_wav(path):
    with wave.open(path) as w:
        sr, ch = w.getframerate(), w.getnchannels()
        x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float64) / 32768.0
    if ch > 1:
        x = x.reshape(-1, ch).mean(axis=1)
    return x, sr


def write_wav(path, x, sr, channels=1):
    x = np.asarray(x)
    peak = np.max(np.abs(x)) if len(x) else 0.0
    if peak > 0:
        x = x / peak * 0.89  # -1 dBFS
    data = np.round(x * 32767).astype("<i2")
    if channels == 2:
        data = np.repeat(data, 2)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data.tobytes())


def sing_file(raw, dst, key, seconds, lang, work):
    """Sings the raw syllable, cut to its sound as the spoken sounds are, on `key` for `seconds`, and levels it."""
    tmp = os.path.join(work, "sing-" + os.path.basename(dst))
    said, sr = voice_sound(raw, tmp + ".said.wav")
    write_wav(tmp + ".said.wav", said, sr)
    fmin, fmax = PITCH_RANGE[lang]
    run(["/usr/bin/python3", os.path.join(HERE, "singer.py"), tmp + ".said.wav", tmp, str(key + OCTAVE_SHIFT[lang]),
         "%.3f" % seconds, str(fmin), str(fmax)])
    y, sr = read_wav(tmp)
    # The held note is louder than the spoken letter: its onset is kept from no more than
    # ONSET_LEAD before the first sample within 50 dB of the new peak.
    sounding = int(np.argmax(np.abs(y) >= np.max(np.abs(y)) * 10 ** (-50 / 20)))
    y = y[max(0, sounding - int(ONSET_LEAD * sr)):].copy()
    # The note dies away over its last tenth of a second, a half cosine: no step a child hears as a click.
    fade_in, fade_out = int(0.003 * sr), int(0.12 * sr)
    y[:fade_in] *= np.linspace(0.0, 1.0, min(fade_in, len(y)))
    y[-fade_out:] *= np.cos(np.linspace(0.0, np.pi / 2, min(fade_out, len(y))))
    faded = tmp + ".faded.wav"
    write_wav(faded, soften_pulses(y, sr), sr)
    level(faded, dst, SUNG_LUFS)


def render_midi(mid, wav):
    run(["fluidsynth", "-ni", "-q", "-g", "0.8", "-r", str(MUSIC_RATE), "-F", wav, SOUNDFONT, mid])


def music(work, name, notes, programs, bpm):
    """A job that renders notes through the GM sound font, and the path it renders to."""
    mid = os.path.join(work, name + ".mid")
    raw = os.path.join(work, name + ".raw.wav")
    midi.write(mid, notes, programs, bpm=bpm)
    return (render_midi, mid, raw), raw


def cut_music(raw, dst, length, fade):
    """Cuts the rendering to `length` seconds with a fade and drops lead-in silence."""
    sox(raw, "-b", 16, dst, "silence", 1, 0.001, "-60d", "trim", 0, length,
        "fade", "q", 0.002, length, fade, "norm", -1)


def finish_music(raw, dst, length, fade=0.25):
    """The rendering cut to `length` seconds, at the music's loudness."""
    cut_music(raw, raw + ".cut.wav", length, fade)
    level(raw + ".cut.wav", dst, MUSIC_LUFS)


# The alphabet song's two closing lines under a simple left hand: (beat, chord).
CHORDS = [(0, (48, 52, 55)), (2, (48, 52, 55)), (4, (48, 53, 57)), (6, (48, 52, 55)),
          (8, (41, 53, 57)), (10, (48, 52, 55)), (12, (43, 50, 55)), (14, (48, 52, 55))]


def song_notes(song, lang, melody_vel, chord_vel):
    notes = []
    beat = 0.0
    for _lang, _line, _text, key, beats in (r for r in song if r[0] == lang):
        notes.append((beat, float(beats) * 0.95, int(key), melody_vel, 0))
        beat += float(beats)
    for start, chord in CHORDS:
        for k in chord:
            notes.append((start, 1.9, k, chord_vel, 0))
    return notes, beat


def place(parts, sr, total):
    """Mixes (start_seconds, samples) into one track of `total` seconds."""
    y = np.zeros(int(total * sr))
    for start, x in parts:
        o = int(start * sr)
        n = min(len(x), len(y) - o)
        if n > 0:
            y[o:o + n] += x[:n]
    return y


def make_song(song, lang, sung, accomp_raw, dst, work):
    """Joins the sung syllables on the beat over a quiet piano accompaniment."""
    parts = []
    beat = 0.0
    for (row, path) in zip([r for r in song if r[0] == lang], sung):
        x, sr = read_wav(path)
        parts.append((beat * SUNG_BEAT, x))
        beat += float(row[4])
    voice = place(parts, SPEECH_RATE, beat * SUNG_BEAT + 0.6)
    voice_path = os.path.join(work, "song-voice-%s.wav" % lang)
    write_wav(voice_path + ".22k.wav", voice, SPEECH_RATE)
    sox(voice_path + ".22k.wav", "-r", MUSIC_RATE, "-c", 2, voice_path)
    acc_path = os.path.join(work, "song-acc-%s.wav" % lang)
    cut_music(accomp_raw, acc_path, beat * SUNG_BEAT + 0.6, 0.5)
    mix = os.path.join(work, "song-mix-%s.wav" % lang)
    # Voice at the front, the piano well below it.
    sox("-m", "-v", 1.0, voice_path, "-v", 0.3, acc_path, mix)
    level(mix, dst, MUSIC_LUFS)


def video(picture, audio, dst, seconds, zoom=0.1, size="480x360"):
    """A slow zoom into the picture with the sound; MJPEG and PCM in AVI, which GStreamer plays."""
    frames = int(seconds * 15)
    # Most of the crop comes off the bottom margin, none off the word beneath the picture.
    vf = ("[0:v]scale=1920:1440,zoompan=z='1+%f*on/%d':x='iw/2-(iw/zoom/2)':y='(ih-ih/zoom)*0.3'"
          ":d=1:s=%s:fps=15,format=yuvj420p[v]" % (zoom, frames, size))
    cmd = ["ffmpeg", "-v", "error", "-y", "-loop", "1", "-framerate", "15", "-i", picture]
    if audio:
        cmd += ["-i", audio]
    else:
        cmd += ["-f", "lavfi", "-i", "anullsrc=r=22050:cl=mono"]
    cmd += ["-filter_complex", vf, "-map", "[v]", "-map", "1:a", "-t", "%.3f" % seconds,
            "-c:v", "mjpeg", "-q:v", "3", "-c:a", "pcm_s16le", "-ar", "22050", "-ac", "1",
            "-threads", "1", "-map_metadata", "-1",
            "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-f", "avi", dst]
    run(cmd)


def video_audio(wav, dst, lead, seconds):
    """The word's voice a moment after the picture appears, padded with silence to the clip's length."""
    sox(wav, dst, "pad", lead, seconds, "trim", 0, seconds)


def word_database(words, path):
    """wd.ddt: 999 records of 21 bytes; words from record 1, free records after; language US."""
    out = bytearray()
    for i in range(999):
        word = words[i] if i < len(words) else "1"
        out += word.ljust(12)[:12].encode("latin-1") + b"A" + bytes(8)
    with open(path, "wb") as f:
        f.write(out)


def main():
    global OUT
    data, out, work, emoji_dir = sys.argv[1:5]
    OUT = os.path.normpath(out)
    pictures.use_sprites(os.path.join(emoji_dir, "sprites", "all.svg"))
    workers = int(os.environ.get("MEDIA_JOBS", len(os.sched_getaffinity(0))))
    for d in ("wv", "ts", "gf", "wd", "av"):
        os.makedirs(os.path.join(out, d), exist_ok=True)
    os.makedirs(work, exist_ok=True)
    P = lambda *p: os.path.join(out, *p)
    W = lambda *p: os.path.join(work, *p)

    letters = read_tsv(data, "letters.tsv")
    numbers = read_tsv(data, "numbers.tsv")
    voices = read_tsv(data, "voices.tsv")
    words = read_tsv(data, "words.tsv")
    notes = {r[0]: (int(r[1]), r[2] == "yes") for r in read_tsv(data, "notes.tsv")}
    letter_note = dict(read_tsv(data, "letternotes.tsv"))
    song = read_tsv(data, "song.tsv")

    speech = Speech(work)
    finish = []   # (raw, dst): spoken files
    spoken_letters = []  # (voice, text, dst)
    sing = []     # (raw, dst, key, seconds, lang)
    round1 = []
    round3 = []

    # Spoken letters and numbers, both languages.
    for letter, us, intl in letters:
        spoken_letters.append(("us", us, P("wv", letter + ".wav")))
        spoken_letters.append(("int", intl, P("wv", letter + "e.wav")))
    for n, text in numbers:
        finish.append((speech.raw("us", text), P("wv", "L%s.wav" % n)))
        finish.append((speech.raw("int", text), P("wv", "L%se.wav" % n)))
    for path, voice, text in voices:
        if path in LETTER_VOICES:
            spoken_letters.append((voice, text, P(*path.split("/"))))
        else:
            finish.append((speech.raw(voice, text), P(*path.split("/"))))
    for voice, text, _dst in spoken_letters:
        speech.raw(voice, text, LETTER_PACE[voice])

    # Sung letters on the note each letter has in the tune.
    for letter, us, intl in letters:
        key, long_note = notes[letter_note[letter]]
        seconds = SUNG_LONG if long_note else SUNG_SHORT
        low = letter.lower()
        sing.append((speech.raw("us", us), P("ts", "s%s.wav" % low), key, seconds, "us"))
        name = "sze1.wav" if low == "z" else "s%s1.wav" % low
        sing.append((speech.raw("int", intl), P("ts", name), key, seconds, "int"))

    # The closing songs: sung syllables over a quiet piano.
    song_sung = {"us": [], "int": []}
    for i, (lang, _line, text, key, beats) in enumerate(song):
        dst = W("syl-%s-%02d.wav" % (lang, i))
        sing.append((speech.raw(lang, text), dst, int(key), float(beats) * SUNG_BEAT - 0.04, lang))
        song_sung[lang].append(dst)
    accomp = {}
    for lang in ("us", "int"):
        acc_notes, _ = song_notes(song, lang, 0, 50)
        acc_notes = [n for n in acc_notes if n[3] > 0]
        job, accomp[lang] = music(work, "accomp-" + lang, acc_notes, {0: 0}, 60.0 / SUNG_BEAT)
        round1.append(job)
        round3.append((make_song, song, lang, song_sung[lang], accomp[lang], P("ts", "abc.wav" if lang == "us" else "abc1.wav"), work))

    # Piano: one file per note, and the tune for the piano screens' closing.
    music_finish = []
    for name, (key, long_note) in sorted(notes.items()):
        held = 1.0 if long_note else 0.55
        job, raw = music(work, "note-" + name, [(0, held, key, 100, 0)], {0: 0}, 60.0)
        round1.append(job)
        music_finish.append((finish_music, raw, P("wv", name + ".wav"), PIANO_LONG if long_note else PIANO_SHORT, 0.2))
    tune, beats = song_notes(song, "us", 100, 55)
    job, raw = music(work, "abcplay", tune, {0: 0}, 60.0 / PIANO_BEAT)
    round1.append(job)
    music_finish.append((finish_music, raw, P("ts", "abcplay.wav"), beats * PIANO_BEAT + 0.8, 0.8))

    # Jingles: plucked twangs, the creation screen's harp and chime, the award fanfare.
    jingles = {
        "twang2": ({0: 106}, [(0, 0.3, 64, 110, 0), (0.3, 0.9, 57, 110, 0)], 0.9),
        "twang4": ({0: 105}, [(0, 0.25, 67, 110, 0), (0.25, 0.9, 72, 110, 0)], 0.9),
        "twang6": ({0: 107}, [(0, 0.3, 50, 120, 0), (0.3, 0.9, 45, 120, 0)], 1.0),
    }
    for name, (progs, nts, length) in jingles.items():
        job, raw = music(work, name, nts, progs, 120.0)
        round1.append(job)
        music_finish.append((finish_music, raw, P("wv", name + ".wav"), length, 0.2))
    harp = [(i * 0.12, 1.5, k, 90, 0) for i, k in enumerate([48, 52, 55, 60, 64, 67, 72, 76, 79, 84])]
    job, raw = music(work, "harp", harp, {0: 46}, 60.0)
    round1.append(job)
    music_finish.append((finish_music, raw, P("wd", "harp.wav"), 2.6, 0.6))
    job, raw = music(work, "name", [(0, 0.4, 79, 100, 0), (0.35, 0.9, 84, 100, 0)], {0: 8}, 60.0)
    round1.append(job)
    music_finish.append((finish_music, raw, P("wd", "name.wav"), 1.3, 0.3))
    fanfare = [(0, 0.22, 60, 110, 0), (0.25, 0.22, 64, 110, 0), (0.5, 0.22, 67, 110, 0),
               (0.75, 0.6, 72, 120, 0), (1.5, 0.22, 67, 110, 0), (1.75, 1.6, 72, 127, 0),
               (1.75, 1.6, 64, 100, 1), (1.75, 1.6, 67, 100, 1), (1.75, 1.6, 48, 100, 2)]
    job, fanfare_raw = music(work, "fanfare", fanfare, {0: 56, 1: 61, 2: 47}, 120.0)
    round1.append(job)
    fanfare_wav = W("fanfare.wav")
    music_finish.append((finish_music, fanfare_raw, fanfare_wav, 2.6, 0.6))
    hooray = speech.raw("us", "Hooray! Well done!")
    hooray_wav = W("hooray.wav")
    finish.append((hooray, hooray_wav))

    def award():
        sox(fanfare_wav, "-r", SPEECH_RATE, "-c", 1, W("fanfare-mono.wav"))
        sox(W("fanfare-mono.wav"), hooray_wav, W("award-join.wav"))
        sox(W("award-join.wav"), "-r", MUSIC_RATE, "-c", 2, "-b", 16, W("award-stereo.wav"))
        level(W("award-stereo.wav"), P("gf", "award.wav"), MUSIC_LUFS)
    round3.append((award,))

    # Sounds made with sox alone: the silent file, the "no sound" pop, the street.
    def blank():
        sox("-n", "-r", SPEECH_RATE, "-c", 1, "-b", 16, P("wv", "blank.wav"), "trim", 0, 0.1)

    def pop():
        sox("-n", "-r", SPEECH_RATE, "-c", 1, "-b", 16, W("pop.wav"),
            "synth", 0.09, "sine", "700-180", "fade", "q", 0.002, 0.09, 0.07, "norm", -2)
        level(W("pop.wav"), P("wd", "pop.wav"), MUSIC_LUFS)

    def street():
        # Traffic rumble passing by, and two toots of a car horn.
        sox("-n", "-r", SPEECH_RATE, "-c", 1, W("traffic.wav"), "synth", 3.0, "brownnoise",
            "lowpass", 900, "fade", "t", 1.2, 3.0, 1.2)
        sox("-n", "-r", SPEECH_RATE, "-c", 1, W("horn.wav"), "synth", 0.25, "square", 415, "synth", 0.25,
            "square", "mix", 523, "lowpass", 2500, "fade", "q", 0.01, 0.25, 0.04, "pad", 0.9, 0, "repeat", 1)
        sox("-m", W("traffic.wav"), "-v", 0.35, W("horn.wav"), "-b", 16, W("street.wav"), "norm", -1)
        level(W("street.wav"), P("wd", "sample.wav"), MUSIC_LUFS)
    round1 += [(blank,), (pop,), (street,)]

    # Pictures: every word's, and the creation templates.
    pics = []
    for word, emoji, *_said in words:
        pics.append((pictures.word_picture, word, emoji, P("av", word + ".jpg"), W("pic-" + word + ".png")))
    pics.append((pictures.scene, ["1F3E0", "1F333", "1F697", "1F6A6", "1F3E1"], "STREET", P("wd", "sample.jpg"), W("pic-sample.png")))
    pics.append((pictures.word_picture, "WORD", "1F524", P("wd", "word.jpg"), W("pic-word.png"), True))
    pics.append((pictures.word_picture, "NAME", "1F9D2", P("wd", "name.jpg"), W("pic-name.png"), True))
    pics.append((pictures.word_picture, "WELL DONE", "1F31F", None, W("pic-welldone.png")))
    pics.append((pictures.word_picture, "VERY GOOD", "1F44D", None, W("pic-verygood.png")))
    pics.append((pictures.plain, None, W("pic-novideo.png")))
    round1 += pics

    # Word sounds (US and international) and the voices of the template videos.
    for word, _emoji, text, *paces in words:
        us_pace, int_pace = (list(map(float, paces)) + [1.0, 1.0])[:2]
        finish.append((speech.raw("us", text, us_pace), P("av", word + ".wav")))
        finish.append((speech.raw("int", text, int_pace), P("av", word + "1.wav")))
    welldone = speech.raw("us", "Well done!")
    verygood = speech.raw("us", "Very good!")
    finish.append((welldone, W("welldone.wav")))
    finish.append((verygood, W("verygood.wav")))

    def clip(picture, voice, dst, seconds=3.0, lead=0.5):
        audio = None
        if voice:
            audio = dst + ".audio.wav"
            video_audio(voice, audio, lead, seconds)
        video(picture, audio, dst, seconds)
        if audio:
            os.remove(audio)

    for word, *_rest in words:
        round3.append((clip, W("pic-" + word + ".png"), P("av", word + ".wav"), P("av", word + ".avi")))
    round3.append((clip, W("pic-sample.png"), P("wd", "sample.wav"), P("wd", "sample.avi"), 3.0, 0.0))
    round3.append((clip, W("pic-welldone.png"), W("welldone.wav"), P("wd", "WellDone.avi")))
    round3.append((clip, W("pic-verygood.png"), W("verygood.wav"), P("wd", "VeryGood.avi")))
    round3.append((clip, W("pic-novideo.png"), None, P("wd", "NoVideo.avi"), 1.0))

    t0 = time.monotonic()
    # Round 1: raw voices, music and pictures.
    parallel(speech.jobs(workers) + round1, workers)
    t1 = time.monotonic()
    # Round 2: finished voices, notes and sung letters.
    round2 = [(finish_speech, s, d, 0.03, work) for s, d in finish] + music_finish
    heard = {}
    pace = {dst: LETTER_PACE[voice] for voice, _text, dst in spoken_letters}

    def letter(voice, text, dst, speaker):
        heard[dst] = finish_speech(speaker.raw(voice, text, pace[dst]), dst, 0.03, work, LETTER_LONGEST)
    round2 += [(letter, v, t, d, speech) for v, t, d in spoken_letters]
    round2 += [(sing_file, r, d, k, s, lang, work) for r, d, k, s, lang in sing]
    parallel(round2, workers)
    # Letters said too fast or too slowly are said again at the pace that fits; a voice
    # does not stretch every sound alike, so it may take another go.
    said_again = 0
    for attempt in range(3):
        again = Speech(os.path.join(work, "again%d" % attempt))
        redo = []
        for voice, text, dst in spoken_letters:
            better = letter_pace(pace[dst], heard[dst])
            if better:
                pace[dst] = better
                redo.append((letter, voice, text, dst, again))
                again.raw(voice, text, better)
        if not redo:
            break
        said_again += len(redo)
        parallel(again.jobs(workers), workers)
        parallel(redo, workers)
    LEVEL.run(workers)
    t2 = time.monotonic()
    # Round 3: what is made from finished sounds.
    parallel(round3, workers)
    LEVEL.run(workers)
    t3 = time.monotonic()
    print("maketree: %d workers; rounds took %.1f s, %.1f s, %.1f s; %d letters said again"
          % (workers, t1 - t0, t2 - t1, t3 - t2, said_again), file=sys.stderr)

    # Word files and texts.
    word_database([w[0] for w in words], P("wd", "wd.ddt"))
    shutil.copyfile(os.path.join(data, "create.txt"), P("wd", "create.txt"))
    shutil.copyfile(os.path.join(data, "readme.txt"), P("readme.txt"))
    # The pictures' artwork is Noto Emoji's, under the Apache License 2.0: its notice goes beside them.
    with open(P("av", "pictures-licence.txt"), "w", encoding="utf-8") as f:
        with open(os.path.join(data, "pictures-licence.txt"), encoding="utf-8") as notice:
            f.write(notice.read())
        with open(os.path.join(emoji_dir, "LICENSE"), encoding="utf-8") as packaging:
            f.write("\n\nThe SVG packaging of the artwork (svgmoji):\n\n" + packaging.read())
        with open(APACHE_LICENSE, encoding="utf-8") as apache:
            f.write("\n\nApache License 2.0:\n\n" + apache.read())


if __name__ == "__main__":
    main()
