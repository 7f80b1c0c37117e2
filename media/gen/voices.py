"""The voices that say the install tree's texts, and their synthesis by flite and festival."""

import hashlib
import os

from jobs import run

# The voices, by the names the data files use: each language has one voice for its
# letters, numbers, words, songs and prompts (us: flite's rms, int: flite's awb); the
# praise and wrong-key friends take turns among those two and a third, festival's slt.
# rms was chosen by the recognition bench: with flite's slt, kal16 and festival's
# voices it said words and numbers about as well, and its letter names best.
VOICES = {"us": ("flite", "rms"), "int": ("flite", "awb"), "slt": ("festival", "voice_cmu_us_slt_arctic_hts")}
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

    def jobs(self, workers):
        jobs = []
        for voice in sorted({v for v, _t, _p in self.wanted.values() if VOICES[v][0] == "festival"}):
            festival = [(p, t, pace) for p, (v, t, pace) in sorted(self.wanted.items()) if v == voice]
            # One festival process per chunk: loading the voice costs more than a word.
            chunks = max(1, workers)
            for i in range(chunks):
                part = festival[i::chunks]
                if part:
                    jobs.append((self._festival, VOICES[voice][1], part, "%s%d" % (voice, i), self.dir))
        for p, (v, t, pace) in sorted(self.wanted.items()):
            if VOICES[v][0] == "flite":
                jobs.append((flite, VOICES[v][1], t, pace, p))
        return jobs

    @staticmethod
    def _festival(voice, part, i, work):
        def q(s):
            return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'
        # The HTS engine's speed (-r) is set per utterance: below 1 is slower.
        lines = ["(%s)" % voice, "(set! tamblo_hts_params hts_engine_params)"]
        for path, text, pace in part:
            lines.append('(set! hts_engine_params (append tamblo_hts_params (list (list "-r" %.4f))))' % (1.0 / pace))
            lines.append("(utt.save.wave (utt.synth (eval (list 'Utterance 'Text %s))) %s 'riff)" % (q(text), q(path)))
        script = os.path.join(work, "batch%s.scm" % i)
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        run(["festival", "-b", script])


def flite(voice, text, pace, dst):
    run(["flite", "-voice", voice, "--setf", "duration_stretch=%.4f" % pace, "-t", text, "-o", dst])
