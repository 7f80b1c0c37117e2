"""Music rendered through the GM sound font, cut to length and levelled."""

import os

import midi
from jobs import run, sox
from levelling import MUSIC_LUFS, level

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
MUSIC_RATE = 44100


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
