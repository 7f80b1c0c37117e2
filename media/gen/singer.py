"""Turns a spoken syllable into a sung note.

Pitch-synchronous overlap-add (TD-PSOLA): the voiced part of the recording is
cut into two-period grains at its own pitch marks and laid down again at the
period of the target note, stretched to the note's length; the unvoiced
consonants keep their own timing. The voice keeps its timbre (the grains carry
the formants) while the melody comes from the note alone.
"""

import numpy as np

from sounding import hiss_above as keep_hiss_above

# The part of the vowel that is held: from this far into its loud voiced run, this share of
# the run, and no longer than this many seconds.
HOLD_FROM = 0.4
HOLD_PART = 0.3
HOLD_LONGEST = 0.1
# The steadiest hold: this long, and not within this share of the vowel from either end.
STEADY_SECONDS = 0.06
STEADY_MARGIN = 0.15
# A vowel is what lies within this many dB of the loudest: a voice's quiet murmur into its
# vowel (awb's "e" of F, S and X starts 15 dB under it) is on the note, but it is not the vowel.
VOWEL_DB = 12.0


def _frame_pitch(x, sr, fmin, fmax, hop):
    """Per-frame period in samples (0 where unvoiced), by normalised autocorrelation."""
    win = int(sr * 0.04)
    lag_lo, lag_hi = int(sr / fmax), int(sr / fmin)
    n = max(1, (len(x) - win) // hop + 1)
    periods = np.zeros(n)
    energy_floor = 0.02 * np.max(np.abs(x)) if len(x) else 0.0
    for i in range(n):
        seg = x[i * hop:i * hop + win]
        if len(seg) < win or np.sqrt(np.mean(seg * seg)) < energy_floor * 0.3:
            continue
        seg = seg - seg.mean()
        spectrum = np.fft.rfft(seg, 2 * win)
        ac = np.fft.irfft(spectrum * np.conj(spectrum))[:win]
        if ac[0] <= 0:
            continue
        ac = ac / ac[0]
        # Correct for the shrinking overlap at longer lags.
        ac = ac / np.maximum(1.0 - np.arange(win) / win, 0.25)
        lo, hi = lag_lo, min(lag_hi, win - 2)
        lag = lo + int(np.argmax(ac[lo:hi]))
        if ac[lag] < 0.45:
            continue
        # Prefer the shortest lag that is nearly as strong: avoids octave drops.
        for div in (3, 2):
            sub = int(round(lag / div))
            if sub >= lo and ac[sub] > 0.85 * ac[lag]:
                lag = sub
                break
        periods[i] = lag
    # Fill single-frame gaps and drop single-frame islands.
    for i in range(1, n - 1):
        if periods[i] == 0 and periods[i - 1] and periods[i + 1]:
            periods[i] = 0.5 * (periods[i - 1] + periods[i + 1])
        elif periods[i] and not periods[i - 1] and not periods[i + 1]:
            periods[i] = 0
    return periods


def _pitch_marks(x, periods, hop):
    """Pitch marks (sample index, period) through the voiced runs; unvoiced runs get none."""
    marks = []
    n = len(x)
    i = 0
    frames = len(periods)
    while i < frames:
        if not periods[i]:
            i += 1
            continue
        j = i
        while j < frames and periods[j]:
            j += 1
        start, end = i * hop, min(n, j * hop + int(periods[j - 1]))
        p = int(periods[i])
        t = start + int(np.argmax(np.abs(x[start:start + p]))) if start + p <= n else start
        while t < end:
            p = int(periods[min(frames - 1, t // hop)] or p)
            marks.append((t, p))
            guess = t + p
            lo, hi = guess - p // 5, guess + p // 5 + 1
            if hi >= n:
                break
            t = lo + int(np.argmax(np.abs(x[lo:hi])))
        i = j
    return marks


def _longest_run(mask):
    """(start, end) of the longest run of True in mask."""
    edges = np.flatnonzero(np.diff(np.concatenate([[0], mask.astype(np.int8), [0]])))
    starts, ends = edges[0::2], edges[1::2]
    k = int(np.argmax(ends - starts))
    return int(starts[k]), int(ends[k])


def _middle_hold(x, sr, voiced, rms, win):
    """(start, length) of the held part: the middle of the longest loud voiced run, past the
    consonant's transition into it and before a glide or a closing consonant."""
    loud = voiced & (rms >= 0.3 * rms.max())
    if loud.sum() < win:
        loud = voiced
    start, end = _longest_run(loud)
    width = max(win, min(int(HOLD_PART * (end - start)), int(HOLD_LONGEST * sr)))
    return start + int(HOLD_FROM * (end - start)), width


def _steadiest_hold(x, sr, voiced, rms, win):
    """(start, length) of the held part: the STEADY_SECONDS of the vowel (the longest voiced run
    within VOWEL_DB of the loudest) whose spectral envelope changes least, away from its ends. A
    voice whose vowels glide (a diphthong, or a vowel that swells late) is held where it rests,
    not where the middle of its loud part happens to fall, nor in a steady murmur before it."""
    start, end = _longest_run(voiced & (rms >= 10 ** (-VOWEL_DB / 20) * rms.max()))
    frame, hop = int(0.025 * sr), int(0.005 * sr)
    width = max(win, min(int(STEADY_SECONDS * sr), end - start))
    frames = list(range(start, max(start + 1, end - frame), hop))
    envelopes = []
    for f in frames:
        seg = x[f:f + frame]
        spectrum = np.log(np.abs(np.fft.rfft(np.pad(seg, (0, frame - len(seg))) * np.hanning(frame), 1024)) + 1e-6)
        # The envelope alone (low quefrencies), not the harmonics the pitch puts in it, up to 5 kHz.
        cepstrum = np.fft.irfft(spectrum)
        cepstrum[30:-30] = 0
        envelopes.append(np.fft.rfft(cepstrum).real[:int(5000.0 / sr * 1024)])
    if len(envelopes) < 2:
        return start, width
    change = np.mean(np.diff(np.array(envelopes), axis=0) ** 2, axis=1)  # change[i]: frame i to i + 1
    span = max(1, width // hop)
    margin = int(STEADY_MARGIN * (end - start)) // hop
    best, best_at = None, start
    for i in range(margin, max(margin + 1, len(change) - span - margin + 1)):
        c = change[i:i + span - 1].sum()
        if best is None or c < best:
            best, best_at = c, frames[min(i, len(frames) - 1)]
    return best_at, width


def sing(x, sr, midi_key, seconds, fmin=70.0, fmax=400.0, vibrato_cents=10.0, hold="middle", hold_least=0.0,
         lead_longest=None, hiss_above=None, vowel_least=0.0):
    """Returns the recording x (float mono, cut to its sound) sung on midi_key for about `seconds`.

    `hold`: which part of the vowel is held, "middle" (_middle_hold) or "steadiest" (_steadiest_hold).
    `hold_least`: the note (its voiced sound) lasts at least this long, even where that makes it
    longer than `seconds` (a long consonant or murmur around a short vowel would leave it too little).
    `vowel_least`: its vowel (voiced, within VOWEL_DB of the loudest voiced sound) lasts at least
    this long: what is held is the vowel, not a quiet murmur before it.
    `lead_longest`: an unvoiced consonant before the first voiced sound is drawn together to last
    no longer than this, so the sung vowel comes on the beat.
    `hiss_above`: what follows the last voiced sound (a closing consonant such as the "ks" of X) is
    kept above this many Hz: a low murmur under a hiss is heard as a voiced one."""
    x = np.asarray(x, dtype=np.float64)
    hop = int(sr * 0.005)
    periods = _frame_pitch(x, sr, fmin, fmax, hop)
    marks = _pitch_marks(x, periods, hop)
    if len(marks) < 3:
        return x
    voiced = np.zeros(len(x), dtype=bool)
    for t, p in marks:
        voiced[max(0, t - p // 2):t + p // 2 + 1] = True
    # A voiced run is voiced from mark to mark: a gap between two marks would
    # take an unvoiced grain, which the voiced grains around it do not cancel,
    # and it sounds as a thump.
    for (t0, p0), (t1, p1) in zip(marks, marks[1:]):
        if t1 - t0 <= 1.5 * max(p0, p1):
            voiced[t0:t1 + 1] = True
    if hiss_above:
        x = keep_hiss_above(x, sr, len(x) - int(np.argmax(voiced[::-1])), hiss_above)
    # Only the vowel's nucleus is held (_middle_hold, _steadiest_hold). Everything else keeps
    # its spoken timing, so the letter keeps its consonant and vowel: stretching a transition
    # or a voiced consonant (b, v, z, l) blurs it into another letter.
    win = max(1, int(sr * 0.02))
    rms = np.sqrt(np.convolve(x * x, np.ones(win) / win, mode="same"))
    lo, width = (_steadiest_hold if hold == "steadiest" else _middle_hold)(x, sr, voiced, rms, win)
    held = np.zeros(len(x), dtype=bool)
    held[lo:lo + width] = True
    # Output samples per input sample outside the held part: 1, but less over a long lead-in
    # (a noise such as the S of "C" keeps its sound when laid down at a quicker pace).
    pace = np.ones(len(x))
    lead = int(np.argmax(voiced))
    if lead_longest is not None and lead > lead_longest * sr:
        pace[:lead] = lead_longest * sr / lead
    h_len = max(held.sum() / sr, 1e-3)
    rest = pace[~held].sum() / sr
    voiced_rest = pace[voiced & ~held].sum() / sr
    vowel = voiced & (rms >= 10 ** (-VOWEL_DB / 20) * rms[voiced].max())
    vowel_rest = pace[vowel & ~held].sum() / sr
    stretch = max(1.0, (seconds - rest) / h_len, (hold_least - voiced_rest) / h_len,
                  (vowel_least - vowel_rest) / h_len)

    # Output time -> input time: held samples advance 1/stretch, the rest 1/pace.
    step = np.where(held, stretch, pace)
    out_pos = np.concatenate([[0.0], np.cumsum(step)])  # output sample of each input sample
    out_len = int(out_pos[-1]) + 1
    mark_t = np.array([m[0] for m in marks])

    f0 = 440.0 * 2.0 ** ((midi_key - 69) / 12.0)
    y = np.zeros(out_len + 2 * int(sr / fmin))
    wsum = np.zeros_like(y)
    t_out = 0.0
    unv_hop = hop * 2
    while t_out < out_len:
        ti = int(np.searchsorted(out_pos, t_out))
        ti = min(ti, len(x) - 1)
        if voiced[ti]:
            k = int(np.argmin(np.abs(mark_t - ti)))
            centre, p_in = marks[k]
            # A gentle vibrato that starts after the onset, as a singer's does.
            sec = t_out / sr
            depth = vibrato_cents * min(1.0, max(0.0, (sec - 0.15) / 0.2))
            f = f0 * 2.0 ** (depth * np.sin(2 * np.pi * 5.5 * sec) / 1200.0)
            p_out = sr / f
            # Grains no wider than two output periods: wider ones overlap out of
            # phase when the pitch goes up, and the vowel sinks under the
            # unvoiced grains beside it.
            half = int(min(p_in, p_out))
            advance = p_out
        else:
            centre, half, advance = ti, unv_hop, unv_hop
        lo, hi = centre - half, centre + half
        if lo < 0 or hi > len(x):
            t_out += advance
            continue
        w = np.hanning(hi - lo)
        grain = x[lo:hi] * w
        o = int(round(t_out)) - half
        if o >= 0 and o + len(grain) <= len(y):
            y[o:o + len(grain)] += grain
            wsum[o:o + len(grain)] += w
        t_out += advance
    # Even out the overlap so raising the pitch does not raise the level.
    y = y / np.maximum(wsum, 0.5)
    return y[:out_len]


def main(argv):
    """singer.py IN.wav OUT.wav MIDI_KEY SECONDS [FMIN FMAX [HOLD [HOLD_LEAST LEAD_LONGEST [HISS_ABOVE
    [VOWEL_LEAST]]]]]: writes a WAV of the sung note; a LEAD_LONGEST of 0 leaves the lead-in as it is, a
    HISS_ABOVE of 0 the closing sound."""
    import wave
    src, dst, key, seconds = argv[1], argv[2], int(argv[3]), float(argv[4])
    fmin = float(argv[5]) if len(argv) > 5 else 70.0
    fmax = float(argv[6]) if len(argv) > 6 else 400.0
    hold = argv[7] if len(argv) > 7 else "middle"
    hold_least = float(argv[8]) if len(argv) > 8 else 0.0
    lead_longest = float(argv[9]) if len(argv) > 9 and float(argv[9]) > 0 else None
    hiss_above = float(argv[10]) if len(argv) > 10 and float(argv[10]) > 0 else None
    vowel_least = float(argv[11]) if len(argv) > 11 else 0.0
    with wave.open(src) as w:
        sr, ch = w.getframerate(), w.getnchannels()
        x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float64) / 32768.0
    if ch > 1:
        x = x.reshape(-1, ch).mean(axis=1)
    y = sing(x, sr, key, seconds, fmin, fmax, hold=hold, hold_least=hold_least, lead_longest=lead_longest,
             hiss_above=hiss_above, vowel_least=vowel_least)
    peak = np.max(np.abs(y)) or 1.0
    with wave.open(dst, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(np.round(y / peak * 0.89 * 32767).astype("<i2").tobytes())


if __name__ == "__main__":
    import sys
    main(sys.argv)
