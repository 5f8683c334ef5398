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


def noise_burst(seconds, volume=0.5, seed=1):
    """A short burst of noise, fading out (a hit, a blast)."""
    n = int(RATE * seconds)
    out = bytearray()
    x = seed
    for i in range(n):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        v = volume * ((x >> 16) / 32767.5 - 1) * (1 - i / n) ** 2
        out.append(max(0, min(255, int(128 + 127 * v))))
    return bytes(out)


CLIPS = {
    "UIBtnDown": click(),
    "UIPageShift": fall(900, 500, 0.08, 0.3),
    # The battle: attacks and hits, placing, summoning and merging heroes, level-ups, the bosses' attacks,
    # instant kills, transforms, blasts and picked-up SP.
    "PlayerAtkSound": fall(1200, 700, 0.06, 0.25),
    "PlayerBehitSound": noise_burst(0.06, 0.35),
    "HeroPlaceSound": thud(1, 0.12, 0.5),
    "ZhaohuanHeroSound": tone([523, 784, 1047], 0.06),
    "PlayerHeChengSound": tone([659, 880, 1175, 1568], 0.05),
    "PlayerFLevelUpSound": tone([440, 554, 659, 880], 0.06),
    "PlayerLevelUpSound": tone([523, 659, 784, 1047, 1319], 0.07),
    "HeroInfoSound": tone([880, 660], 0.05, 0.2),
    "BossAtkSound": fall(220, 50, 0.4, 0.5),
    "BossAtkSound_cm": fall(300, 80, 0.35, 0.45),
    "BossAtkSound_jx": fall(180, 40, 0.45, 0.5),
    "BossAtkSound_zh": tone([196, 0, 196, 147], 0.08),
    "BossAtkSound_sjzh": tone([147, 131, 110], 0.1),
    "HeroMiaoshaSound": fall(1600, 200, 0.2, 0.4),
    "HeroBianshenSound": tone([392, 523, 659, 784, 1047], 0.05),
    "BombSound": noise_burst(0.35, 0.6, 7),
    "HeroBombDieSound": noise_burst(0.25, 0.5, 11),
    "PickupSound": tone([1319, 1760], 0.04, 0.2),
    # The settlements and rewards.
    "WinSound": tone([523, 659, 784, 1047, 0, 1047], 0.12),
    "LoseSound": tone([392, 370, 349, 330], 0.18),
    "PveJiesuanSound": tone([440, 554, 659, 880], 0.12),
    "GetCoinSound": tone([1568, 2093], 0.05, 0.25),
    "GetCardSound": tone([784, 1175], 0.06, 0.25),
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
