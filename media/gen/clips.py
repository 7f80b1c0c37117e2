"""The pictures of the words and the creation templates, and the video clips made from them."""

import os

import pictures
from jobs import run, sox


def video(picture, audio, dst, seconds, zoom=0.1, size="480x360"):
    """A slow zoom into the picture with the sound; MJPEG and PCM in AVI, which GStreamer plays."""
    frames = int(seconds * 15)
    # Most of the crop comes off the bottom margin, none off the word beneath the picture.
    vf = ("[0:v]scale=1920:1440,zoompan=z='1+%f*on/%d':x='iw/2-(iw/zoom/2)':y='(ih-ih/zoom)*0.3'"
          ":d=1:s=%s:fps=15,format=yuvj420p[v]" % (zoom, frames, size))
    cmd = ["ffmpeg", "-v", "error", "-y", "-loop", "1", "-framerate", "15", "-i", picture]
    if audio:
        cmd += ["-i", audio]
    else:
        cmd += ["-f", "lavfi", "-i", "anullsrc=r=22050:cl=mono"]
    cmd += ["-filter_complex", vf, "-map", "[v]", "-map", "1:a", "-t", "%.3f" % seconds,
            "-c:v", "mjpeg", "-q:v", "3", "-c:a", "pcm_s16le", "-ar", "22050", "-ac", "1",
            "-threads", "1", "-map_metadata", "-1",
            "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-f", "avi", dst]
    run(cmd)


# The spelling screen starts a word's video together with its praise voice (the
# longest says about 1.25 s): the word in the video waits until the praise is
# over, so the two are heard one after the other, not over each other.
WORD_LEAD = 1.5


def video_audio(wav, dst, lead, seconds):
    """The word's voice `lead` seconds after the picture appears, padded with silence to the clip's length."""
    sox(wav, dst, "pad", lead, seconds, "trim", 0, seconds)


def plan_pictures(tree, words):
    """Pictures: every word's, and the creation templates."""
    round1, P, W = tree.round1, tree.P, tree.W
    pics = []
    for word, emoji, *_said in words:
        pics.append((pictures.word_picture, word, emoji, P("av", word + ".jpg"), W("pic-" + word + ".png")))
    pics.append((pictures.scene, ["1F3E0", "1F333", "1F697", "1F6A6", "1F3E1"], "STREET", P("wd", "sample.jpg"), W("pic-sample.png")))
    pics.append((pictures.word_picture, "WORD", "1F524", P("wd", "word.jpg"), W("pic-word.png"), True))
    pics.append((pictures.word_picture, "NAME", "1F9D2", P("wd", "name.jpg"), W("pic-name.png"), True))
    pics.append((pictures.word_picture, "WELL DONE", "1F31F", None, W("pic-welldone.png")))
    pics.append((pictures.word_picture, "VERY GOOD", "1F44D", None, W("pic-verygood.png")))
    pics.append((pictures.plain, None, W("pic-novideo.png")))
    round1 += pics


def plan_clips(tree, words):
    """A clip for every word, and the creation templates' clips."""
    round3, P, W = tree.round3, tree.P, tree.W

    def clip(picture, voice, dst, seconds=3.0, lead=WORD_LEAD):
        audio = None
        if voice:
            audio = dst + ".audio.wav"
            video_audio(voice, audio, lead, seconds)
        video(picture, audio, dst, seconds)
        if audio:
            os.remove(audio)

    for word, *_rest in words:
        round3.append((clip, W("pic-" + word + ".png"), P("av", word + ".wav"), P("av", word + ".avi")))
    round3.append((clip, W("pic-sample.png"), P("wd", "sample.wav"), P("wd", "sample.avi"), 3.0, 0.0))
    round3.append((clip, W("pic-welldone.png"), W("welldone.wav"), P("wd", "WellDone.avi")))
    round3.append((clip, W("pic-verygood.png"), W("verygood.wav"), P("wd", "VeryGood.avi")))
    round3.append((clip, W("pic-novideo.png"), None, P("wd", "NoVideo.avi"), 1.0))
