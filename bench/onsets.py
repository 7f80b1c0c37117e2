#!/usr/bin/python3
"""How soon the install tree's sounds are heard, and how the sung letters keep the beat.

    bench/onsets.py [--files] TREE [TREE ...]

Onset: the first 10 ms window within 30 dB of the file's loudest 10 ms window, in
seconds from the file's start (what a child hears after the key). Per set (the
spoken files of wv/, the word sounds of av/, the sung letters of ts/, and every other
WAV in wv/ and av/: notes, jingles, the words' templates) it prints the
median and the largest onset and how many files start later than 80 ms, then the
files that do.

Sung letters: how long each holds its note on its vowel (10 ms frames within 30 dB
of the loudest whose pitch lies within 50 cents of the letter's note, counting those
within 12 dB of the loudest of them), where it starts to sing (the first such frame
on the note), and, on the self-running sung screen's 0.9 s
tick, the gaps between one letter's sung onset and the next, less the extra ticks a
long note takes: how many are off the tick by more than 0.1 s. A second tree prints
beside the first. --files prints every file's onset as well.
"""

import os
import sys
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "media", "data")

HEARD_DB = 30.0
LATE = 0.08
TICK = 0.9
OFF_TICK = 0.1
ON_PITCH_CENTS = 50.0
# A quiet murmur into a vowel is on the note, but not the vowel held: this far under the loudest on it.
VOWEL_DB = 12.0
# Both voices sing the tune an octave lower than written.
SUNG_OCTAVE = -12


def read_tsv(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


def read_wav(path):
    with wave.open(path) as w:
        sr, ch, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        data = w.readframes(w.getnframes())
    if width != 2:
        raise ValueError("%s: not 16-bit" % path)
    x = np.frombuffer(data, "<i2").astype(np.float64) / 32768.0
    if ch > 1:
        x = x.reshape(-1, ch).mean(axis=1)
    return x, sr


def frame_energy(x, sr, seconds=0.01):
    win = max(1, int(sr * seconds))
    n = len(x) // win
    return np.sum(x[:n * win].reshape(n, win) ** 2, axis=1), win


def onset(x, sr):
    """Seconds to the first 10 ms window within HEARD_DB of the loudest 10 ms window."""
    energy, win = frame_energy(x, sr)
    if len(energy) == 0 or energy.max() <= 0:
        return None
    return int(np.argmax(energy >= energy.max() * 10 ** (-HEARD_DB / 10))) * win / sr


def frame_pitch(seg, sr, fmin=60.0, fmax=400.0):
    """The period's frequency of one frame by normalised autocorrelation, or 0 where it is not voiced."""
    seg = seg - seg.mean()
    n = len(seg)
    spectrum = np.fft.rfft(seg, 2 * n)
    ac = np.fft.irfft(spectrum * np.conj(spectrum))[:n]
    if ac[0] <= 0:
        return 0.0
    ac = ac / ac[0] / np.maximum(1.0 - np.arange(n) / n, 0.5)
    lo, hi = int(sr / fmax), min(int(sr / fmin), n - 2)
    lag = lo + int(np.argmax(ac[lo:hi]))
    if ac[lag] < 0.5:
        return 0.0
    # The shortest lag nearly as strong is the period: a multiple of it would read an octave or two low.
    for div in (4, 3, 2):
        sub = int(round(lag / div))
        if sub >= lo and ac[sub - 1:sub + 2].max() > 0.85 * ac[lag]:
            lag = sub - 1 + int(np.argmax(ac[sub - 1:sub + 2]))
            break
    # Parabolic interpolation: a cent is a small fraction of a sample at these lags.
    a, b, c = ac[lag - 1], ac[lag], ac[lag + 1]
    shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c else 0.0
    return sr / (lag + shift)


def on_pitch(x, sr, key):
    """(seconds on the note, first second on it or None). On the note: 10 ms frames within HEARD_DB of
    the loudest whose pitch (40 ms around them) lies within ON_PITCH_CENTS of midi `key`; the seconds
    count only those within VOWEL_DB of the loudest of them, the vowel: a quiet murmur into it is on
    the note from the first, but it is not the vowel a child hears held."""
    energy, win = frame_energy(x, sr)
    f0 = 440.0 * 2 ** ((key - 69) / 12.0)
    span = int(0.04 * sr)
    hits = []
    for k in np.flatnonzero(energy >= energy.max() * 10 ** (-HEARD_DB / 10)):
        centre = k * win + win // 2
        seg = x[max(0, centre - span // 2):centre + span // 2]
        if len(seg) < span:
            continue
        f = frame_pitch(seg, sr)
        if f and abs(1200 * np.log2(f / f0)) <= ON_PITCH_CENTS:
            hits.append(k)
    if not hits:
        return 0.0, None
    vowel = max(energy[hits]) * 10 ** (-VOWEL_DB / 10)
    return sum(energy[k] >= vowel for k in hits) * win / sr, hits[0] * win / sr


def spoken_sets():
    """(set name, [file]) per set, in print order."""
    letters, numbers, words, voices = (read_tsv(name + ".tsv") for name in ("letters", "numbers", "words", "voices"))
    sets = []
    for lang, suffix in (("US", ""), ("INT", "e")):
        files = ["wv/%s%s.wav" % (l, suffix) for l, *_ in letters]
        files += ["wv/L%s%s.wav" % (n, suffix) for n, *_ in numbers]
        files += ["wv/fz.wav" if lang == "US" else "wv/fze.wav"]
        sets.append(("wv " + lang, files))
    sets.append(("wv voices", [p for p, *_ in voices if p not in ("wv/fz.wav", "wv/fze.wav")]))
    for lang, suffix in (("US", ""), ("INT", "1")):
        sets.append(("av " + lang, ["av/%s%s.wav" % (r[0], suffix) for r in words]))
    for lang in ("US", "INT"):
        sets.append(("sung " + lang, [sung_file(l, lang) for l, *_ in letters]))
    return sets


def sung_file(letter, lang):
    low = letter.lower()
    if lang == "US":
        return "ts/s%s.wav" % low
    return "ts/sze1.wav" if low == "z" else "ts/s%s1.wav" % low


def other_wavs(tree, listed):
    """Every WAV in wv/ and av/ that no set lists (so a new file is not missed)."""
    found = []
    for d in ("wv", "av"):
        for name in sorted(os.listdir(os.path.join(tree, d))):
            rel = d + "/" + name
            if name.lower().endswith(".wav") and rel not in listed:
                found.append(rel)
    return found


def onset_rows(tree, sets, each):
    """Per set: 'median max late/n'; and the late files."""
    cells, late = [], []
    listed = {f for _, files in sets for f in files}
    for name, files in sets + [("wv/av other", other_wavs(tree, listed))]:
        onsets = []
        for rel in files:
            path = os.path.join(tree, rel)
            if not os.path.isfile(path):
                continue
            x, sr = read_wav(path)
            t = onset(x, sr)
            if t is None:
                continue
            onsets.append(t)
            if t > LATE:
                late.append("%s %.2f" % (rel, t))
            if each:
                print("  %-22s %.3f" % (rel, t))
        if onsets:
            cells.append((name, "%.3f %.3f %2d/%-3d" % (np.median(onsets), max(onsets),
                                                        sum(t > LATE for t in onsets), len(onsets))))
        else:
            cells.append((name, "-"))
    return cells, late


def sung_rows(tree, lang):
    """Per sung letter (letter, onset, sung onset, seconds on pitch) and the tick gaps."""
    notes = {r[0]: int(r[1]) for r in read_tsv("notes.tsv")}
    letter_note = dict(read_tsv("letternotes.tsv"))
    rows = []
    for letter, *_ in read_tsv("letters.tsv"):
        path = os.path.join(tree, sung_file(letter, lang))
        if not os.path.isfile(path):
            return None
        x, sr = read_wav(path)
        held, first = on_pitch(x, sr, notes[letter_note[letter]] + SUNG_OCTAVE)
        rows.append((letter, onset(x, sr), first, held))
    gaps = []
    for k in range(25):
        a, b = rows[k][2], rows[k + 1][2]
        if a is None or b is None:
            gaps.append(None)
            continue
        # A long note's extra tick is the tune's: the gap is measured from its own tick's end.
        gaps.append(TICK + b - a)
    return rows, gaps


def main(argv):
    args = argv[1:]
    each = "--files" in args
    trees = [a for a in args if a != "--files"]
    if not trees:
        sys.exit(__doc__)
    sets = spoken_sets()
    print("onset: first 10 ms within %d dB of the loudest 10 ms; per set: median, largest, later than %d ms"
          % (HEARD_DB, LATE * 1000))
    print("%-12s" % "set" + "".join("%24s" % os.path.basename(os.path.normpath(t))[:23] for t in trees))
    table, lates = [], []
    for tree in trees:
        if each:
            print(tree + ":")
        cells, late = onset_rows(tree, sets, each)
        table.append(cells)
        lates.append(late)
    for i, (name, _) in enumerate(table[0]):
        print("%-12s" % name + "".join("%24s" % cells[i][1] for cells in table))
    for tree, late in zip(trees, lates):
        print("\nlater than %d ms in %s (%d):" % (LATE * 1000, tree, len(late)))
        for k in range(0, len(late), 6):
            print("  " + ", ".join(late[k:k + 6]))

    for lang in ("US", "INT"):
        print("\nsung letters %s: onset / sung onset / seconds on the note (within %d cents) on the vowel (%d dB)"
              % (lang, ON_PITCH_CENTS, VOWEL_DB))
        results = [sung_rows(t, lang) for t in trees]
        print("%-6s" % "letter" + "".join("%24s" % os.path.basename(os.path.normpath(t))[:23] for t in trees))
        for k, (letter, *_) in enumerate(read_tsv("letters.tsv")):
            cells = []
            for r in results:
                if r is None:
                    cells.append("-")
                    continue
                _, on, sung, held = r[0][k]
                cells.append("%.2f %s %.2f" % (on, "%.2f" % sung if sung is not None else "  - ", held))
            print("%-6s" % letter + "".join("%24s" % c for c in cells))
        summary = []
        for r in results:
            if r is None:
                summary.append(("-", "-", "-"))
                continue
            rows, gaps = r
            sung = [s for _, _, s, _ in rows if s is not None]
            held = [h for _, _, _, h in rows]
            known = [g for g in gaps if g is not None]
            off = sum(abs(g - TICK) > OFF_TICK for g in known)
            summary.append(("%.2f med %.2f max" % (np.median(sung), max(sung)) if sung else "-",
                            "%.2f min %.2f med" % (min(held), np.median(held)),
                            "%.2f-%.2f, %d/%d off" % (min(known), max(known), off, len(known)) if known else "-"))
        for label, i in (("sung onset", 0), ("on note", 1), ("tick gaps", 2)):
            print("%-12s" % label + "".join("%24s" % s[i] for s in summary))


if __name__ == "__main__":
    main(sys.argv)
