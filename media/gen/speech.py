"""The spoken files: letters, numbers, words and voices, finished from their raw synthesis,
and letters said again at the pace that fits."""

import hashlib
import os
import shutil

import numpy as np

from jobs import parallel, sox
from levelling import SPEECH_LUFS, level
from sounding import closing_consonant, hiss_above, sound_bounds, sounding_seconds, soften_pulses
from voices import SPEECH_RATE, Speech
from wavs import read_wav, write_wav

# Spoken letters: each name said slowly and whole, its sounding part in this
# range; the voices' paces (1 = as the voice speaks).
LETTER_SECONDS = (0.45, 0.75)
LETTER_PACE = {"us": 1.2, "int": 1.15}
# The spoken alphabet says a letter a second: no letter lasts longer than this.
LETTER_LONGEST = 0.95
# Recorded voices that say a letter's name, finished as the letters are.
LETTER_VOICES = {"wv/fz.wav", "wv/fze.wav"}
# Letters whose closing consonant keeps only its hiss above this many Hz: both voices' "f" carries a
# low murmur under its hiss, and with it their F is heard as "zed", "j", "a" or "v" (the recognition
# bench), as "f" in every room without it.
CLOSING_HISS_ABOVE = {"F.": 1000.0}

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


def finish_speech(src, dst, pad, work, longest=None, closing_hiss=None):
    """Mono 16-bit PCM at the speech loudness, cut to its sound so it sounds at once.

    Only the voice's silence is cut (sound_bounds): a quiet consonant at the start or
    the end of a word is part of it. `longest`: the most it may last. `closing_hiss`:
    its closing consonant keeps only what lies above this many Hz."""
    keep_raw(src, dst)
    tmp = os.path.join(work, "fin-%s.wav" % hashlib.sha1((src + dst).encode()).hexdigest()[:12])
    y, sr = voice_sound(src, tmp)
    if longest:
        y = y[:int((longest - pad) * sr)]
    if closing_hiss:
        y = hiss_above(y, sr, closing_consonant(y, sr), closing_hiss)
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


def paces(columns):
    """(US pace, international pace) from a data row's optional pace columns; 1 where none is given."""
    return tuple((list(map(float, columns)) + [1.0, 1.0])[:2])


def plan_spoken(tree, letters, numbers, voices):
    """Spoken letters and numbers, both languages, and the recorded voices."""
    speech, finish, spoken_letters, P = tree.speech, tree.finish, tree.spoken_letters, tree.P
    for letter, us, intl in letters:
        spoken_letters.append(("us", us, P("wv", letter + ".wav")))
        spoken_letters.append(("int", intl, P("wv", letter + "e.wav")))
    for n, text, *pace in numbers:
        us_pace, int_pace = paces(pace)
        finish.append((speech.raw("us", text, us_pace), P("wv", "L%s.wav" % n)))
        finish.append((speech.raw("int", text, int_pace), P("wv", "L%se.wav" % n)))
    for path, voice, text in voices:
        if path in LETTER_VOICES:
            spoken_letters.append((voice, text, P(*path.split("/"))))
        else:
            finish.append((speech.raw(voice, text), P(*path.split("/"))))
    for voice, text, _dst in spoken_letters:
        speech.raw(voice, text, LETTER_PACE[voice])


def plan_words(tree, words):
    """Word sounds (US and international) and the voices of the template videos."""
    speech, finish, W, P = tree.speech, tree.finish, tree.W, tree.P
    for word, _emoji, text, *pace in words:
        us_pace, int_pace = paces(pace)
        finish.append((speech.raw("us", text, us_pace), P("av", word + ".wav")))
        finish.append((speech.raw("int", text, int_pace), P("av", word + "1.wav")))
    welldone = speech.raw("us", "Well done!")
    verygood = speech.raw("us", "Very good!")
    finish.append((welldone, W("welldone.wav")))
    finish.append((verygood, W("verygood.wav")))


class SpokenLetters:
    """Finishes each spoken letter, and says again those heard too fast or too slowly."""

    def __init__(self, spoken_letters, work):
        self.spoken_letters = spoken_letters
        self.work = work
        self.heard = {}
        self.raw = {}  # each letter's raw synthesis as finally said
        self.pace = {dst: LETTER_PACE[voice] for voice, _text, dst in spoken_letters}

    def letter(self, voice, text, dst, speaker):
        self.raw[dst] = speaker.raw(voice, text, self.pace[dst])
        self.heard[dst] = finish_speech(self.raw[dst], dst, 0.03, self.work, LETTER_LONGEST,
                                        CLOSING_HISS_ABOVE.get(text))

    def jobs(self, speaker):
        return [(self.letter, v, t, d, speaker) for v, t, d in self.spoken_letters]

    def say_again(self, workers):
        """How many letters were said again."""
        heard, pace, letter, work, spoken_letters = self.heard, self.pace, self.letter, self.work, self.spoken_letters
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
            parallel(again.jobs(), workers)
            parallel(redo, workers)
        return said_again
