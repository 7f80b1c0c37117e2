"""Brings every sound to its loudness (EBU R128), measured by ffmpeg and applied by sox."""

import re
import threading

from jobs import parallel, run, sox

# Loudness (EBU R128): every voice at one level, so no letter is louder than the
# one before; songs, jingles and notes a little under the voices; no sample
# above -1.5 dBFS.
SPEECH_LUFS = -20.0
SUNG_LUFS = -20.5
MUSIC_LUFS = -21.0
PEAK_CEILING = -1.5
LOUDNESS_BLOCK = 0.4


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
