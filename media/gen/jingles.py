"""Jingles: plucked twangs, the creation screen's harp and chime, and the award's fanfare and cheer."""

from jobs import sox
from levelling import MUSIC_LUFS, level
from music import MUSIC_RATE, finish_music, music
from voices import SPEECH_RATE


def plan(tree):
    speech, finish, round1, music_finish, round3, work, P, W = (
        tree.speech, tree.finish, tree.round1, tree.music_finish, tree.round3, tree.work, tree.P, tree.W)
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
