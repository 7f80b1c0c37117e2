"""The voices that say the install tree's texts, and their synthesis by flite."""

import hashlib
import os

from jobs import run

# The voices, by the names the data files use: each language has one voice for its
# letters, numbers, words, songs and prompts (us: flite's rms, int: flite's awb), and the
# praise and wrong-key friend is one voice too, the US one: those files serve both
# languages, and a child hears one friend. rms was chosen by the recognition bench: with
# flite's slt, kal16 and festival's voices it said words and numbers about as well, and
# its letter names best.
VOICES = {"us": "rms", "int": "awb"}
SPEECH_RATE = 22050


class Speech:
    """Collects what each voice must say, so each text is synthesised once."""

    def __init__(self, work):
        self.dir = os.path.join(work, "speech")
        os.makedirs(self.dir, exist_ok=True)
        self.wanted = {}

    def raw(self, voice, text, pace=1.0):
        """The raw synthesis of `text`; `pace` above 1 says it more slowly (1.5: half as long again)."""
        key = "%s-%s-%.3f" % (voice, hashlib.sha1(text.encode()).hexdigest()[:12], pace)
        path = os.path.join(self.dir, key + ".wav")
        self.wanted[path] = (voice, text, pace)
        return path

    def jobs(self):
        return [(flite, VOICES[v], t, pace, p) for p, (v, t, pace) in sorted(self.wanted.items())]


def flite(voice, text, pace, dst):
    run(["flite", "-voice", voice, "--setf", "duration_stretch=%.4f" % pace, "-t", text, "-o", dst])
