"""Reads and writes the 16-bit WAV files the install tree's sounds are made through."""

import wave

import numpy as np


def read_wav(path):
    with wave.open(path) as w:
        sr, ch = w.getframerate(), w.getnchannels()
        x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float64) / 32768.0
    if ch > 1:
        x = x.reshape(-1, ch).mean(axis=1)
    return x, sr


def write_wav(path, x, sr, channels=1):
    x = np.asarray(x)
    peak = np.max(np.abs(x)) if len(x) else 0.0
    if peak > 0:
        x = x / peak * 0.89  # -1 dBFS
    data = np.round(x * 32767).astype("<i2")
    if channels == 2:
        data = np.repeat(data, 2)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data.tobytes())
