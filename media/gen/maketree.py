#!/usr/bin/python3
"""Makes the install tree: every sound, picture, video and word file the program plays.

Usage: maketree.py DATA_DIR OUT_DIR WORK_DIR

Everything is made from Debian's tools and the data files in DATA_DIR; the same
inputs give byte-equal files (no timestamps, fixed seeds). Work runs in three
rounds of parallel jobs: raw voices, music and pictures first; then the finished
sounds and sung letters; then what is made from those (songs, videos, award).
"""

import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
import time
import wave

import numpy as np

import midi
import pictures

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
FESTIVAL_US = "(voice_cmu_us_slt_arctic_hts)"
FLITE_VOICE = {"int": "awb", "rms": "rms"}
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

# Sung pitch: the US voice (a woman's) sings the tune as written, the
# international voice (a man's) an octave lower.
OCTAVE_SHIFT = {"us": 0, "int": -12}
PITCH_RANGE = {"us": (120.0, 400.0), "int": (60.0, 260.0)}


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

    def raw(self, voice, text):
        key = voice + "-" + hashlib.sha1(text.encode()).hexdigest()[:12]
        path = os.path.join(self.dir, key + ".wav")
        self.wanted[path] = (voice, text)
        return path

    def jobs(self, workers):
        festival = [(p, t) for p, (v, t) in sorted(self.wanted.items()) if v == "us"]
        jobs = []
        # One festival process per chunk: loading the voice costs more than a word.
        chunks = max(1, workers)
        for i in range(chunks):
            part = festival[i::chunks]
            if part:
                jobs.append((self._festival, part, i))
        for p, (v, t) in sorted(self.wanted.items()):
            if v != "us":
                jobs.append((run, ["flite", "-voice", FLITE_VOICE[v], "-t", t, "-o", p]))
        return jobs

    def _festival(self, part, i):
        def q(s):
            return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'
        lines = [FESTIVAL_US]
        for path, text in part:
            lines.append("(utt.save.wave (utt.synth (eval (list 'Utterance 'Text %s))) %s 'riff)" % (q(text), q(path)))
        script = os.path.join(self.dir, "batch%d.scm" % i)
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        run(["festival", "-b", script])


def finish_speech(src, dst, pad=0.03):
    """Mono 16-bit PCM, peak-normalised, leading and trailing silence cut so it sounds at once."""
    sox(src, "-r", SPEECH_RATE, "-c", 1, "-b", 16, dst,
        "highpass", 70, "norm", -1,
        "silence", 1, 0.002, "-45d", "reverse", "silence", 1, 0.01, "-55d",
        # Fading in the reversed sound fades out its end: the length is not known here.
        "fade", "q", 0.015, "reverse", "fade", "q", 0.003, "pad", 0, pad)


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
    """Sings the raw syllable on `key` for `seconds`, then trims and levels it."""
    tmp = os.path.join(work, "sing-" + os.path.basename(dst))
    fmin, fmax = PITCH_RANGE[lang]
    run(["/usr/bin/python3", os.path.join(HERE, "singer.py"), raw, tmp, str(key + OCTAVE_SHIFT[lang]),
         "%.3f" % seconds, str(fmin), str(fmax)])
    sox(tmp, "-r", SPEECH_RATE, "-b", 16, dst, "norm", -1, "silence", 1, 0.002, "-45d",
        "reverse", "fade", "q", 0.04, "reverse", "fade", "q", 0.005)


def render_midi(mid, wav):
    run(["fluidsynth", "-ni", "-q", "-g", "0.8", "-r", str(MUSIC_RATE), "-F", wav, SOUNDFONT, mid])


def music(work, name, notes, programs, bpm):
    """A job that renders notes through the GM sound font, and the path it renders to."""
    mid = os.path.join(work, name + ".mid")
    raw = os.path.join(work, name + ".raw.wav")
    midi.write(mid, notes, programs, bpm=bpm)
    return (render_midi, mid, raw), raw


def finish_music(raw, dst, length, fade=0.25, gain_db=-1):
    """Cuts the rendering to `length` seconds with a fade, drops lead-in silence, levels the peak."""
    sox(raw, "-b", 16, dst, "silence", 1, 0.001, "-60d", "trim", 0, length,
        "fade", "q", 0.002, length, fade, "norm", gain_db)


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
    finish_music(accomp_raw, acc_path, beat * SUNG_BEAT + 0.6, fade=0.5)
    mix = os.path.join(work, "song-mix-%s.wav" % lang)
    # Voice at the front, the piano well below it.
    sox("-m", "-v", 1.0, voice_path, "-v", 0.3, acc_path, mix)
    sox(mix, "-b", 16, dst, "norm", -1)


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
    """The word's voice a moment after the picture appears, padded to the clip's length."""
    sox(wav, dst, "pad", lead, 0, "trim", 0, seconds)


def word_database(words, path):
    """wd.ddt: 999 records of 21 bytes; words from record 1, free records after; language US."""
    out = bytearray()
    for i in range(999):
        word = words[i] if i < len(words) else "1"
        out += word.ljust(12)[:12].encode("latin-1") + b"A" + bytes(8)
    with open(path, "wb") as f:
        f.write(out)


def main():
    data, out, work = sys.argv[1:4]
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
    sing = []     # (raw, dst, key, seconds, lang)
    round1 = []
    round3 = []

    # Spoken letters and numbers, both languages.
    for letter, us, intl in letters:
        finish.append((speech.raw("us", us), P("wv", letter + ".wav")))
        finish.append((speech.raw("int", intl), P("wv", letter + "e.wav")))
    for n, text in numbers:
        finish.append((speech.raw("us", text), P("wv", "L%s.wav" % n)))
        finish.append((speech.raw("int", text), P("wv", "L%se.wav" % n)))
    for path, voice, text in voices:
        finish.append((speech.raw(voice, text), P(*path.split("/"))))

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
        sox(W("award-join.wav"), "-r", MUSIC_RATE, "-c", 2, "-b", 16, P("gf", "award.wav"), "norm", -1)
    round3.append((award,))

    # Sounds made with sox alone: the silent file, the "no sound" pop, the street.
    def blank():
        sox("-n", "-r", SPEECH_RATE, "-c", 1, "-b", 16, P("wv", "blank.wav"), "trim", 0, 0.1)

    def pop():
        sox("-n", "-r", SPEECH_RATE, "-c", 1, "-b", 16, P("wd", "pop.wav"),
            "synth", 0.09, "sine", "700-180", "fade", "q", 0.002, 0.09, 0.07, "norm", -2)

    def street():
        # Traffic rumble passing by, and two toots of a car horn.
        sox("-n", "-r", SPEECH_RATE, "-c", 1, W("traffic.wav"), "synth", 3.0, "brownnoise",
            "lowpass", 900, "fade", "t", 1.2, 3.0, 1.2)
        sox("-n", "-r", SPEECH_RATE, "-c", 1, W("horn.wav"), "synth", 0.25, "square", 415, "synth", 0.25,
            "square", "mix", 523, "lowpass", 2500, "fade", "q", 0.01, 0.25, 0.04, "pad", 0.9, 0, "repeat", 1)
        # Noise sounds louder than a voice at the same peak: kept a little lower.
        sox("-m", W("traffic.wav"), "-v", 0.35, W("horn.wav"), "-b", 16, P("wd", "sample.wav"), "norm", -4)
    round1 += [(blank,), (pop,), (street,)]

    # Pictures: every word's, and the creation templates.
    pics = []
    for word, emoji, _text in words:
        pics.append((pictures.word_picture, word, emoji, P("av", word + ".jpg"), W("pic-" + word + ".png")))
    pics.append((pictures.scene, ["1F3E0", "1F333", "1F697", "1F6A6", "1F3E1"], "STREET", P("wd", "sample.jpg"), W("pic-sample.png")))
    pics.append((pictures.word_picture, "WORD", "1F524", P("wd", "word.jpg"), W("pic-word.png"), True))
    pics.append((pictures.word_picture, "NAME", "1F9D2", P("wd", "name.jpg"), W("pic-name.png"), True))
    pics.append((pictures.word_picture, "WELL DONE", "1F31F", None, W("pic-welldone.png")))
    pics.append((pictures.word_picture, "VERY GOOD", "1F44D", None, W("pic-verygood.png")))
    pics.append((pictures.plain, None, W("pic-novideo.png")))
    round1 += pics

    # Word sounds (US and international) and the voices of the template videos.
    for word, _emoji, text in words:
        finish.append((speech.raw("us", text), P("av", word + ".wav")))
        finish.append((speech.raw("int", text), P("av", word + "1.wav")))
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

    for word, _emoji, _text in words:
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
    round2 = [(finish_speech, s, d) for s, d in finish] + music_finish
    round2 += [(sing_file, r, d, k, s, lang, work) for r, d, k, s, lang in sing]
    parallel(round2, workers)
    t2 = time.monotonic()
    # Round 3: what is made from finished sounds.
    parallel(round3, workers)
    t3 = time.monotonic()
    print("maketree: %d workers; rounds took %.1f s, %.1f s, %.1f s" % (workers, t1 - t0, t2 - t1, t3 - t2),
          file=sys.stderr)

    # Word files and texts.
    word_database([w[0] for w in words], P("wd", "wd.ddt"))
    shutil.copyfile(os.path.join(data, "create.txt"), P("wd", "create.txt"))
    shutil.copyfile(os.path.join(data, "readme.txt"), P("readme.txt"))


if __name__ == "__main__":
    main()
