#!/usr/bin/python3
"""How well an offline recogniser understands the install tree's voices.

    bench/speech_recognition.py [--sets WORD[,WORD]] TREE [TREE ...]

Runs pocketsphinx (Debian's, with its US English model) over the spoken and
sung letters, numbers and words of both voices, each set against a closed
grammar of just that set's answers. Each file is heard in three rooms, quiet to
a little noisy (three renderings); per set it prints the renderings recognised,
the files recognised in most renderings and those recognised in none, and then
the answers heard wrongly in most renderings. A second tree prints beside the
first, so a change can be read as before and after; a tree that lacks a set's
files (a tree of raw voices, say) shows "-" there. --sets keeps the sets whose
name holds one of the words ("letters", "US", "sung"). The praise and wrong-key voices are
checked against the phrase each should say, among all of them, and then with the
model's whole vocabulary, so that none is taken for a rude word.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "media", "data")
MODEL = "/usr/share/pocketsphinx/model/en-us"
PACKAGES = ["python3-pocketsphinx", "pocketsphinx-en-us", "sox", "python3-numpy"]
# Each file is heard in a few rooms, from quiet to a little noisy (noise RMS in dB of
# full scale; the voices speak at -20 LUFS): one rendering per room.
ROOMS_DB = (-75, -65, -55)

try:
    from pocketsphinx import Decoder
except ImportError:
    sys.exit("needs Debian's %s: apt-get install %s" % (", ".join(PACKAGES), " ".join(PACKAGES)))

NUMBER_WORDS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
                "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
                "eighteen", "nineteen", "twenty", "thirty"]

# Words the model's dictionary lacks.
EXTRA_PRONUNCIATIONS = {"youch": "Y AW CH"}


def read_tsv(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip() and not line.startswith("#")]


def number_text(n):
    if n <= 20 or n % 10 == 0:
        return NUMBER_WORDS[n] if n <= 20 else NUMBER_WORDS[20 + n // 10 - 2]
    return NUMBER_WORDS[20 + n // 10 - 2] + " " + NUMBER_WORDS[n % 10]


def words_of(text):
    return "".join(c.lower() if c.isalpha() or c == "'" else " " for c in text).split()


def load_dictionary():
    pron = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8") as f:
        for line in f:
            word, _, phones = line.strip().partition(" ")
            pron.setdefault(word, phones)
    return pron


class Recogniser:
    def __init__(self, work):
        self.work = work
        self.pron = load_dictionary()
        self.decoders = {}
        self.open = None

    def decoder(self, name, answers):
        """One decoder per set: its grammar allows exactly one of `answers` (lists of tokens)."""
        if name in self.decoders:
            return self.decoders[name]
        tokens = sorted({t for a in answers for t in a})
        dic = os.path.join(self.work, name + ".dict")
        with open(dic, "w") as f:
            for t in tokens:
                # A letter's name is the dictionary's "b." (the letter), not "b".
                phones = self.pron.get(t + ".") if len(t) == 1 else None
                phones = phones or self.pron.get(t) or EXTRA_PRONUNCIATIONS.get(t)
                if phones is None:
                    raise KeyError("no pronunciation for " + t)
                f.write("%s %s\n" % (t, phones))
        gram = os.path.join(self.work, name + ".gram")
        with open(gram, "w") as f:
            alts = " | ".join(" ".join(a) for a in sorted(set(tuple(a) for a in answers)))
            f.write("#JSGF V1.0;\ngrammar set;\npublic <answer> = %s ;\n" % alts)
        config = Decoder.default_config()
        config.set_string("-hmm", os.path.join(MODEL, "en-us"))
        config.set_string("-dict", dic)
        config.set_string("-jsgf", gram)
        self.decoders[name] = Decoder(self.steady(config))
        return self.decoders[name]

    @staticmethod
    def steady(config):
        """The same answer for a file whatever was heard before it and on every run: the cepstral
        mean from the file alone; no noise tracking and no silence detection, which carry what
        they learnt from one file into the next; and no random dither (the room's noise, drawn
        from a fixed seed, keeps digital silence from having no spectrum)."""
        config.set_string("-logfn", os.devnull)
        config.set_string("-cmn", "batch")
        config.set_boolean("-remove_noise", False)
        config.set_boolean("-remove_silence", False)
        config.set_boolean("-dither", False)
        return config

    def hear_anything(self, wav, room_db=ROOMS_DB[0]):
        """What the model's whole English vocabulary hears: a voice must not be taken for a rude word."""
        if self.open is None:
            config = Decoder.default_config()
            config.set_string("-hmm", os.path.join(MODEL, "en-us"))
            config.set_string("-lm", os.path.join(MODEL, "en-us.lm.bin"))
            config.set_string("-dict", os.path.join(MODEL, "cmudict-en-us.dict"))
            self.open = Decoder(self.steady(config))
        return self._decode(self.open, wav, room_db)

    def hear(self, name, answers, wav, room_db):
        return self._decode(self.decoder(name, answers), wav, room_db)

    @staticmethod
    def _decode(d, wav, room_db):
        # 16 kHz mono with a little of a quiet room either side, as a microphone would give it:
        # a recording cut to its sound and one with its own hiss around it are heard alike.
        # No dither (-D): sox's is random, and a file must be heard alike on every run.
        raw = subprocess.run(["sox", "-D", wav, "-t", "raw", "-r", "16000", "-c", "1", "-b", "16", "-e", "signed", "-",
                              "pad", "0.3", "0.3"], stdout=subprocess.PIPE, check=True).stdout
        x = np.frombuffer(raw, "<i2").astype(np.float64)
        room = np.random.default_rng(len(x)).normal(0.0, 10 ** (room_db / 20) * 32768, len(x))
        raw = np.clip(np.round(x + room), -32768, 32767).astype("<i2").tobytes()
        d.start_utt()
        d.process_raw(raw, False, True)
        d.end_utt()
        hyp = d.hyp()
        return hyp.hypstr.split() if hyp else []


def sets():
    """(set name, [(file, expected tokens)]) per set, in print order."""
    letters = read_tsv("letters.tsv")
    numbers = read_tsv("numbers.tsv")
    words = read_tsv("words.tsv")
    voices = read_tsv("voices.tsv")
    out = []
    for lang, suffix, zname in (("US", "", "z"), ("INT", "e", "zed")):
        out.append(("letters " + lang,
                    [("wv/%s%s.wav" % (l, suffix), [zname if l == "Z" else l.lower()]) for l, _, _ in letters]))
    for lang, suffix, zname in (("US", "", "z"), ("INT", "1", "zed")):
        out.append(("sung " + lang, [("ts/s%s%s.wav" % ("ze" if l == "Z" and lang == "INT" else l.lower(), suffix),
                                      [zname if l == "Z" else l.lower()]) for l, _, _ in letters]))
    for lang, suffix in (("US", ""), ("INT", "e")):
        out.append(("numbers " + lang, [("wv/L%s%s.wav" % (n, suffix), number_text(int(n)).split())
                                        for n, *_ in numbers]))
    for lang, suffix in (("US", ""), ("INT", "1")):
        out.append(("words " + lang, [("av/%s%s.wav" % (r[0], suffix), words_of(r[2])) for r in words]))
    out.append(("voices", [(path, words_of(text)) for path, _, text in voices]))
    return out


def score(rec, name, items, tree, wrong):
    """The cell of one set in one tree: renderings right, files right in most renderings, files right in none."""
    if not all(os.path.isfile(os.path.join(tree, rel)) for rel, _ in items):
        return "-"
    answers = [expected for _, expected in items]
    right = most = none = 0
    for rel, expected in items:
        heard = [rec.hear(name.replace(" ", "-"), answers, os.path.join(tree, rel), db) for db in ROOMS_DB]
        hits = sum(h == expected for h in heard)
        right += hits
        most += 2 * hits > len(heard)
        none += hits == 0
        misheard = [" ".join(h) or "nothing" for h in heard if h != expected]
        if 2 * len(misheard) > len(heard):
            wrong.setdefault(tree, []).append("%s: %s as %s" % (rel, " ".join(expected), ", ".join(misheard)))
    total = len(items) * len(ROOMS_DB)
    return "%3d/%-3d %2d/%-2d %2d" % (right, total, most, len(items), none)


def main(argv):
    args = argv[1:]
    wanted = None
    if len(args) >= 2 and args[0] == "--sets":
        wanted = args[1].split(",")
        args = args[2:]
    trees = args
    if not trees:
        sys.exit("usage: speech_recognition.py [--sets WORD[,WORD]] TREE [TREE ...]")
    chosen = [(n, items) for n, items in sets() if wanted is None or any(w in n.split() for w in wanted)]
    with tempfile.TemporaryDirectory() as work:
        rec = Recogniser(work)
        print("per tree: renderings right, files right in most renderings, files right in none")
        print("%-12s" % "set" + "".join("%22s" % os.path.basename(os.path.normpath(t))[:21] for t in trees))
        wrong = {}
        for name, items in chosen:
            print("%-12s" % name + "".join("%22s" % score(rec, name, items, t, wrong) for t in trees), flush=True)
        for tree in trees:
            print("\nheard wrongly in most renderings in %s:" % tree)
            for w in wrong.get(tree, []):
                print("  " + w)
        if not any(n == "voices" for n, _ in chosen):
            return
        for tree in trees:
            print("\npraise and wrong-key voices, heard with the whole vocabulary, in %s:" % tree)
            for rel, expected in dict(sets())["voices"]:
                if not os.path.isfile(os.path.join(tree, rel)):
                    continue
                heard = rec.hear_anything(os.path.join(tree, rel))
                if heard != expected:
                    print("  %s: %s as %s" % (rel, " ".join(expected), " ".join(heard) or "nothing"))


if __name__ == "__main__":
    main(sys.argv)
