"""The piano: one file per note, and the tune for the piano screens' closing."""

from music import finish_music, music
from songs import song_notes

# The piano tune's pace, from the closing ticks: the second line of the song starts
# as the screen shows its second caption line (about 5 s after the tune starts), and
# the tune ends before the screen returns to the menu (13 s).
PIANO_BEAT = 0.66

# Piano notes: the automatic piano screens play a letter every 1.4 s.
PIANO_SHORT = 0.8
PIANO_LONG = 1.25


def plan(tree, notes, song):
    round1, music_finish, work, P = tree.round1, tree.music_finish, tree.work, tree.P
    for name, (key, long_note) in sorted(notes.items()):
        held = 1.0 if long_note else 0.55
        job, raw = music(work, "note-" + name, [(0, held, key, 100, 0)], {0: 0}, 60.0)
        round1.append(job)
        music_finish.append((finish_music, raw, P("wv", name + ".wav"), PIANO_LONG if long_note else PIANO_SHORT, 0.2))
    tune, beats = song_notes(song, "us", 100, 55)
    job, raw = music(work, "abcplay", tune, {0: 0}, 60.0 / PIANO_BEAT)
    round1.append(job)
    music_finish.append((finish_music, raw, P("ts", "abcplay.wav"), beats * PIANO_BEAT + 0.8, 0.8))
