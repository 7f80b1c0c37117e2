"""A minimal Standard MIDI File writer: one track, enough for fluidsynth to render."""

import struct

DIVISION = 480  # ticks per quarter note


def _varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def write(path, notes, programs, bpm=120.0, tail_beats=2.0):
    """notes: (start_beat, length_beats, key, velocity, channel); programs: {channel: GM program 0-127}."""
    events = []  # (tick, order, bytes): note-offs sort before note-ons at the same tick
    for ch, prog in sorted(programs.items()):
        events.append((0, 0, bytes([0xC0 | ch, prog])))
        # Reverb on, chorus off: a plain, warm room.
        events.append((0, 0, bytes([0xB0 | ch, 91, 40])))
        events.append((0, 0, bytes([0xB0 | ch, 93, 0])))
    end = 0
    for start, length, key, vel, ch in notes:
        on = int(round(start * DIVISION))
        off = int(round((start + length) * DIVISION))
        events.append((on, 2, bytes([0x90 | ch, key, vel])))
        events.append((off, 1, bytes([0x80 | ch, key, 0])))
        end = max(end, off)
    events.sort(key=lambda e: (e[0], e[1], e[2]))
    tempo = int(round(60_000_000 / bpm))
    track = bytearray(b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big"))
    now = 0
    for tick, _, data in events:
        track += _varlen(tick - now) + data
        now = tick
    # A silent stretch at the end lets the last note ring out before the file ends.
    track += _varlen(end + int(tail_beats * DIVISION) - now) + b"\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, DIVISION))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + bytes(track))
