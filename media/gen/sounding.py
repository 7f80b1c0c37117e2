"""Where a voice sounds: the bounds of its sound, how long it is heard, its low thumps softened, and its
closing hiss cleared of the murmur under it."""

import numpy as np

# A voice's sound (see sound_bounds()): what stands this far over the voice's own hiss,
# within this range of its loudest; kept from this long before its onset, but from no
# more than ONSET_LEAD before its first sample within 50 dB of the peak (every file that
# a key plays sounds within 20 ms) nor ONSET_LONGEST before its clear part (so it is heard
# within a few hundredths of a second of its key, its own hiss or a lone blip before it cut
# away); a silence this short within it is a stop's closure.
SOUND_OVER_HISS_DB = 6.0
SOUND_RANGE_DB = -70.0
ONSET_MARGIN = 0.005
ONSET_LEAD = 0.016
ONSET_LONGEST = 0.06
STOP_GAP = 0.1
# Pulses (see pulses()): the band a thump sounds in, and how far it stands out
# (the install-tree test finds 12 dB; softened from 10 dB, so none comes near).
PULSE_BAND = 700.0
PULSE_DB = 10.0


def sound_bounds(x, sr):
    """(first, last) sample of a voice's sound, its onset and its end whole.

    The voice's silence is its own floor, the hiss of its quietest tenth: sound is what
    rises SOUND_OVER_HISS_DB over it (and within SOUND_RANGE_DB of the loudest 10 ms).
    The onset is where the sound rises out of that silence and stays up until its clearly
    heard part (within 40 dB of its loudest), kept with ONSET_MARGIN before it, but no more
    than ONSET_LEAD before its first sample within 50 dB of the peak: a slow murmur into a
    vowel is not a pause before it; nor more than ONSET_LONGEST before its first 10 ms within
    30 dB of the loudest: the start of a quiet K is kept, but not a noisy voice's hiss
    before it, nor a breath or a click before a word. The end runs over short silences (a
    stop's closure before its burst: the K of BOOK) up to the last of the sound."""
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


def hiss_above(x, sr, start, above, fade=0.01):
    """x with what follows sample `start` kept above `above` Hz, faded in over `fade` seconds (no step)."""
    spectrum = np.fft.rfft(x)
    spectrum[np.fft.rfftfreq(len(x), 1.0 / sr) < above] = 0
    high = np.fft.irfft(spectrum, len(x))
    w = np.clip((np.arange(len(x)) - start) / max(1.0, fade * sr), 0.0, 1.0)
    return x * (1.0 - w) + high * w


def closing_consonant(x, sr):
    """The first sample of a sound's closing consonant: where, after its last 10 ms within 12 dB of its
    loudest, its level falls 20 dB under the loudest (len(x) when it never does)."""
    win = max(1, int(0.01 * sr))
    rms = np.sqrt(np.convolve(x * x, np.ones(win) / win, mode="same"))
    loud = rms >= 10 ** (-12 / 20) * rms.max()
    end = len(x) - int(np.argmax(loud[::-1]))
    quiet = np.flatnonzero(rms[end:] < 10 ** (-20 / 20) * rms.max())
    return end + int(quiet[0]) if len(quiet) else len(x)
