#!/usr/bin/env python3
"""Writes the small WAV clips of the sound manager and of the bosses into assets/audio/ (8 kHz, 8-bit, mono).

    tools/make_audio.py [out_dir]
"""
import math
import os
import struct
import sys
import wave

RATE = 8000


def tone(notes, seconds_per_note, volume=0.3):
    """Square-ish tones for a list of frequencies (0 is a rest), with a short fade at each end."""
    out = bytearray()
    n = int(RATE * seconds_per_note)
    fade = max(1, n // 20)
    for f in notes:
        for i in range(n):
            v = 0.0
            if f > 0:
                v = math.sin(2 * math.pi * f * i / RATE)
                v = volume * (1 if v >= 0 else -1) * 0.5 + volume * 0.5 * v
                v *= min(1.0, i / fade, (n - i) / fade)
            out.append(max(0, min(255, int(128 + 127 * v))))
    return bytes(out)


def click():
    n = int(RATE * 0.04)
    out = bytearray()
    for i in range(n):
        v = 0.6 * math.sin(2 * math.pi * 1800 * i / RATE) * (1 - i / n)
        out.append(int(128 + 127 * v))
    return bytes(out)


def thud(count, gap, volume=0.5):
    """count low, falling thumps (a heavy step each), gap seconds apart."""
    n = int(RATE * gap)
    out = bytearray()
    for _ in range(count):
        for i in range(n):
            t = i / RATE
            f = 90 - 40 * i / n
            v = volume * math.sin(2 * math.pi * f * t) * max(0.0, 1 - t / 0.18)
            out.append(max(0, min(255, int(128 + 127 * v))))
    return bytes(out)


def fall(start, end, seconds, volume=0.4):
    """A tone sliding from start to end Hz, fading out."""
    n = int(RATE * seconds)
    out = bytearray()
    phase = 0.0
    for i in range(n):
        f = start + (end - start) * i / n
        phase += 2 * math.pi * f / RATE
        v = volume * (0.6 * math.sin(phase) + 0.4 * (1 if math.sin(phase) >= 0 else -1)) * (1 - i / n)
        out.append(max(0, min(255, int(128 + 127 * v))))
    return bytes(out)


CLIPS = {
    "UIBtnDown": click(),
    "bgm_lobby": tone([523, 659, 784, 659], 0.25),
    "bgm_pvp": tone([392, 392, 466, 523], 0.25),
    "bgm_pve": tone([440, 0, 554, 659], 0.25),
    "boss_run": thud(3, 0.25),
    "boss_die": fall(330, 60, 0.7),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "audio")
    os.makedirs(out_dir, exist_ok=True)
    for name, frames in CLIPS.items():
        path = os.path.join(out_dir, name + ".wav")
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(1)
            w.setframerate(RATE)
            w.writeframes(frames)
        print(path, len(frames) / RATE, "s")


if __name__ == "__main__":
    main()
