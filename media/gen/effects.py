"""Sounds made with sox alone: the silent file, the "no sound" pop, the street."""

from jobs import sox
from levelling import MUSIC_LUFS, level
from voices import SPEECH_RATE


def plan(tree):
    round1, P, W = tree.round1, tree.P, tree.W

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
