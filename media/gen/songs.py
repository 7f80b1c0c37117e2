"""The sung letters, and the closing songs: sung syllables joined on the beat over a quiet piano."""

import os

import numpy as np

from jobs import run, sox
from levelling import MUSIC_LUFS, SUNG_LUFS, level
from music import MUSIC_RATE, cut_music, music
from sounding import ONSET_LEAD, ONSET_LONGEST, soften_pulses
from speech import voice_sound
from voices import SPEECH_RATE
from wavs import read_wav, write_wav

HERE = os.path.dirname(os.path.abspath(__file__))

# The sung closing song's pace, from the closing ticks: the second line of the song
# starts as the screen shows its second caption line (about 4 s after the song
# starts), and the song ends before the screen returns to the menu (10 s).
SUNG_BEAT = 0.47

# Sung letters: a short note fits one 0.9 s tick of the automatic sung screens, a long
# note is held a little longer in its two ticks; both stay under the letters' 1.5 s. A
# vowel held much longer than this is heard as another letter's (the recognition bench:
# a long "ee" as "ay", "ex" as "zed").
SUNG_SHORT = 0.75
SUNG_LONG = 0.8
# Every sung letter is voiced at least this long, so that it holds its note (heard on its
# pitch) for 0.3 s: the singer counts as voiced the rough start of a vowel, which is not
# heard on the note. awb's F, S and X would otherwise be barely sung, their vowels short
# between a long murmur and a long consonant. (awb's F is misheard by the recognition bench at
# any length; its X only until its closing hiss is cleared, HISS_ABOVE.)
SUNG_HOLD_LEAST = 0.42
# A sung letter's vowel itself (singer.py's VOWEL_DB) lasts at least this long, so that the note
# a child hears held is its vowel: awb's F, M, S and X go into their vowel with a murmur 12-18 dB
# under it, which would otherwise be most of what they hold, and rms's C and H hold a short vowel
# between long consonants. awb's X holds its "e" a little less: the recognition bench hears it in
# every room at this length (0.31 s on the note), but as "j" or "zed" in its noisiest room at every
# longer one tried, whatever the hold's place, its closing hiss or the pace it is said at.
SUNG_VOWEL_LEAST = 0.36
SUNG_VOWEL_LEAST_LETTER = {("int", "X"): 0.34}
# The voices whose sung letters start from the spoken letter as installed, said at the
# pace that letter settled on: said at its own pace, awb gives b, d, p, t and v too
# briefly to be told apart once sung, while rms is clearer sung from its own pace.
SUNG_FROM_SPOKEN = {"int"}

# Sung pitch: both voices (men's) sing the tune an octave lower than written.
OCTAVE_SHIFT = {"us": -12, "int": -12}
PITCH_RANGE = {"us": (60.0, 260.0), "int": (60.0, 260.0)}
# The part of the vowel each voice holds (singer.py): awb's vowels glide or swell late
# (the "i" of Y, the "e" of X), so it holds where its vowel rests; rms is heard best
# held at the middle of its loud vowel (the recognition bench).
HOLD = {"us": "middle", "int": "steadiest"}
# A sung letter's vowel comes on the tick (the self-running sung screen starts a letter every
# 0.9 s, and an ear follows the vowels): an unvoiced consonant before it lasts no longer than
# this. awb's C, K and Q are heard as well drawn together so; rms's C is not (heard as "g"
# by the recognition bench), and its consonants are short enough as they are.
LEAD_LONGEST = {"us": 0.0, "int": 0.07}
# A sung letter's closing consonant keeps only its hiss above this many Hz (0: all of it). awb's
# "ks" of X carries a low murmur under its hiss, and its /k/ burst a low thump: with the vowel
# held, its X is heard as "zed" (the recognition bench), and as "x" once they are gone.
HISS_ABOVE = {"us": 0.0, "int": 1800.0}


def sing_file(raw, dst, key, seconds, lang, work, letter=""):
    """Sings the raw syllable, cut to its sound as the spoken sounds are, on `key` for `seconds`, and levels it.

    A sung `letter` (its name; "" for a song's syllable) holds its note and its vowel, comes on the
    tick and ends on a clear hiss (SUNG_HOLD_LEAST, SUNG_VOWEL_LEAST, LEAD_LONGEST, HISS_ABOVE); a
    song's syllable keeps to its beat."""
    tmp = os.path.join(work, "sing-" + os.path.basename(dst))
    said, sr = voice_sound(raw, tmp + ".said.wav")
    write_wav(tmp + ".said.wav", said, sr)
    fmin, fmax = PITCH_RANGE[lang]
    run(["/usr/bin/python3", os.path.join(HERE, "singer.py"), tmp + ".said.wav", tmp, str(key + OCTAVE_SHIFT[lang]),
         "%.3f" % seconds, str(fmin), str(fmax), HOLD[lang],
         str(SUNG_HOLD_LEAST if letter else 0.0), str(LEAD_LONGEST[lang] if letter else 0.0),
         str(HISS_ABOVE[lang] if letter else 0.0),
         str(SUNG_VOWEL_LEAST_LETTER.get((lang, letter), SUNG_VOWEL_LEAST) if letter else 0.0)])
    y, sr = read_wav(tmp)
    # The held note is louder than the spoken letter: its onset is kept from no more than
    # ONSET_LEAD before the first sample within 50 dB of the new peak, nor ONSET_LONGEST
    # before its first 10 ms within 30 dB of the new loudest 10 ms (so it is heard at once).
    sounding = int(np.argmax(np.abs(y) >= np.max(np.abs(y)) * 10 ** (-50 / 20)))
    win = int(0.01 * sr)
    env = np.convolve(y * y, np.ones(win) / win, mode="same")
    clear = int(np.argmax(env >= env.max() * 10 ** (-30 / 10)))
    y = y[max(0, sounding - int(ONSET_LEAD * sr), clear - int(ONSET_LONGEST * sr)):].copy()
    # The note dies away over its last tenth of a second, a half cosine: no step a child hears as a click.
    fade_in, fade_out = int(0.003 * sr), int(0.12 * sr)
    y[:fade_in] *= np.linspace(0.0, 1.0, min(fade_in, len(y)))
    y[-fade_out:] *= np.cos(np.linspace(0.0, np.pi / 2, min(fade_out, len(y))))
    faded = tmp + ".faded.wav"
    write_wav(faded, soften_pulses(y, sr), sr)
    level(faded, dst, SUNG_LUFS)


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


def plan_sung_letters(tree, letters, notes, letter_note):
    """Sung letters on the note each letter has in the tune."""
    speech, sing, P = tree.speech, tree.sing, tree.P
    for letter, us, intl in letters:
        key, long_note = notes[letter_note[letter]]
        seconds = SUNG_LONG if long_note else SUNG_SHORT
        low = letter.lower()
        name = "sze1.wav" if low == "z" else "s%s1.wav" % low
        for lang, text, dst, spoken in (("us", us, P("ts", "s%s.wav" % low), P("wv", letter + ".wav")),
                                        ("int", intl, P("ts", name), P("wv", letter + "e.wav"))):
            if lang in SUNG_FROM_SPOKEN:
                tree.sing_spoken.append((spoken, dst, key, seconds, lang, letter))
            else:
                sing.append((speech.raw(lang, text), dst, key, seconds, lang, letter))


def plan_closing_songs(tree, song):
    """The closing songs: sung syllables over a quiet piano."""
    speech, sing, round1, round3, work, P, W = tree.speech, tree.sing, tree.round1, tree.round3, tree.work, tree.P, tree.W
    song_sung = {"us": [], "int": []}
    for i, (lang, _line, text, key, beats) in enumerate(song):
        dst = W("syl-%s-%02d.wav" % (lang, i))
        sing.append((speech.raw(lang, text), dst, int(key), float(beats) * SUNG_BEAT - 0.04, lang, ""))
        song_sung[lang].append(dst)
    accomp = {}
    for lang in ("us", "int"):
        acc_notes, _ = song_notes(song, lang, 0, 50)
        acc_notes = [n for n in acc_notes if n[3] > 0]
        job, accomp[lang] = music(work, "accomp-" + lang, acc_notes, {0: 0}, 60.0 / SUNG_BEAT)
        round1.append(job)
        round3.append((make_song, song, lang, song_sung[lang], accomp[lang], P("ts", "abc.wav" if lang == "us" else "abc1.wav"), work))
