#!/usr/bin/python3
"""Makes the install tree: every sound, picture, video and word file the program plays.

Usage: maketree.py DATA_DIR OUT_DIR WORK_DIR EMOJI_DIR

EMOJI_DIR holds the emoji artwork: sprites/all.svg (Noto Emoji drawings as SVG)
and LICENSE (its packaging's licence).

Everything is made from Debian's tools and the data files in DATA_DIR; the same
inputs give byte-equal files (no timestamps, fixed seeds). Work runs in three
rounds of parallel jobs: raw voices, music and pictures first; then the finished
sounds and sung letters; then what is made from those (songs, videos, award).

The making of each kind of file lives beside this driver, one module a kind:
speech (with voices, sounding), songs, piano, jingles, effects, clips (with
pictures) and wordfiles; music, levelling, wavs and jobs serve them all.
"""

import os
import sys
import time

import clips
import effects
import jingles
import piano
import pictures
import songs
import speech
import wordfiles
from jobs import parallel
from levelling import LEVEL
from voices import Speech


def read_tsv(data, name):
    rows = []
    with open(os.path.join(data, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                rows.append(line.split("\t"))
    return rows


class Tree:
    """Where the tree and its work go, and what each of the three rounds must make."""

    def __init__(self, out, work):
        self.out = out
        self.work = work
        self.speech = Speech(work)
        self.finish = []          # (raw, dst): spoken files
        self.spoken_letters = []  # (voice, text, dst)
        self.sing = []            # (raw, dst, key, seconds, lang, letter): a sung letter ("" for a song's syllable)
        self.sing_spoken = []     # (spoken letter, dst, key, seconds, lang, letter): sung once the letter is said
        self.round1 = []
        self.music_finish = []
        self.round3 = []

    def P(self, *p):
        return os.path.join(self.out, *p)

    def W(self, *p):
        return os.path.join(self.work, *p)


def main():
    data, out, work, emoji_dir = sys.argv[1:5]
    speech.OUT = os.path.normpath(out)
    pictures.use_sprites(os.path.join(emoji_dir, "sprites", "all.svg"))
    workers = int(os.environ.get("MEDIA_JOBS", len(os.sched_getaffinity(0))))
    for d in ("wv", "ts", "gf", "wd", "av"):
        os.makedirs(os.path.join(out, d), exist_ok=True)
    os.makedirs(work, exist_ok=True)
    tree = Tree(out, work)

    letters = read_tsv(data, "letters.tsv")
    numbers = read_tsv(data, "numbers.tsv")
    voices = read_tsv(data, "voices.tsv")
    words = read_tsv(data, "words.tsv")
    notes = {r[0]: (int(r[1]), r[2] == "yes") for r in read_tsv(data, "notes.tsv")}
    letter_note = dict(read_tsv(data, "letternotes.tsv"))
    song = read_tsv(data, "song.tsv")

    speech.plan_spoken(tree, letters, numbers, voices)
    songs.plan_sung_letters(tree, letters, notes, letter_note)
    songs.plan_closing_songs(tree, song)
    piano.plan(tree, notes, song)
    jingles.plan(tree)
    effects.plan(tree)
    clips.plan_pictures(tree, words)
    speech.plan_words(tree, words)
    clips.plan_clips(tree, words)

    t0 = time.monotonic()
    # Round 1: raw voices, music and pictures.
    parallel(tree.speech.jobs() + tree.round1, workers)
    t1 = time.monotonic()
    # Round 2: finished voices, notes and sung letters.
    round2 = [(speech.finish_speech, s, d, 0.03, work) for s, d in tree.finish] + tree.music_finish
    letters_said = speech.SpokenLetters(tree.spoken_letters, work)
    round2 += letters_said.jobs(tree.speech)
    round2 += [(songs.sing_file, r, d, k, s, lang, work, letter) for r, d, k, s, lang, letter in tree.sing]
    parallel(round2, workers)
    said_again = letters_said.say_again(workers)
    parallel([(songs.sing_file, letters_said.raw[s], d, k, secs, lang, work, letter)
              for s, d, k, secs, lang, letter in tree.sing_spoken], workers)
    LEVEL.run(workers)
    t2 = time.monotonic()
    # Round 3: what is made from finished sounds.
    parallel(tree.round3, workers)
    LEVEL.run(workers)
    t3 = time.monotonic()
    print("maketree: %d workers; rounds took %.1f s, %.1f s, %.1f s; %d letters said again"
          % (workers, t1 - t0, t2 - t1, t3 - t2, said_again), file=sys.stderr)

    wordfiles.write(data, emoji_dir, words, tree.P)


if __name__ == "__main__":
    main()
