#!/usr/bin/env python3
"""Writes Velmora Hotel's sound effects and music as WAV files into content/Audio/.

Every clip named in content/Audio/clips.json gets a sound of its catalogue length (music: a
seamless loop), synthesised here from sine, square and noise voices with simple envelopes. The
output is deterministic, so the files can be regenerated at any time. Only the standard library is
used. A clip's catalogue file "Audio/sfx/coin.ogg" is written as "Audio/sfx/coin.wav": the game's
mixer backend finds the WAV of the same name.

usage: tools/audio/generate_sounds.py [--content DIR] [--only NAME ...]
"""
import argparse
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 22050  # samples per second, mono, 16 bit
MUSIC_LOOP_SECONDS = 16.0  # music is a loop the backend repeats, not the whole catalogue length


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12.0)


def envelope(t, length, attack=0.005, release=0.08):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freq, length, volume=0.5, kind="sine", attack=0.005, release=0.08, slide=0.0, decay=0.0):
    """A single voice; `slide` glides the pitch (ratio per second), `decay` fades it (per second)."""
    out = []
    phase = 0.0
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        f = freq * (1.0 + slide * t)
        phase += 2 * math.pi * f / RATE
        if kind == "sine":
            s = math.sin(phase)
        elif kind == "square":
            s = 0.6 if math.sin(phase) >= 0 else -0.6
        elif kind == "triangle":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:  # soft bell: sine with a quieter octave
            s = 0.75 * math.sin(phase) + 0.25 * math.sin(2 * phase)
        amp = volume * envelope(t, length, attack, release) * math.exp(-decay * t)
        out.append(s * amp)
    return out


def noise(length, volume=0.3, seed=1, low_pass=0.2, decay=0.0, attack=0.005, release=0.05):
    rng = random.Random(seed)
    out = []
    y = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        y += low_pass * (rng.uniform(-1, 1) - y)
        out.append(y * volume * envelope(t, length, attack, release) * math.exp(-decay * t))
    return out


def mix(length, *parts):
    """parts: (start_seconds, samples)"""
    out = [0.0] * int(length * RATE)
    for start, samples in parts:
        offset = int(start * RATE)
        for i, s in enumerate(samples):
            if 0 <= offset + i < len(out):
                out[offset + i] += s
    return out


def arpeggio(length, steps, step_len, volume=0.35, kind="bell", decay=4.0):
    parts = []
    for k, semis in enumerate(steps):
        parts.append((k * step_len, tone(note(semis), min(step_len * 2.5, length - k * step_len),
                                         volume, kind, release=0.05, decay=decay)))
    return mix(length, *parts)


def loop_sound(length, maker):
    """A looping effect whose end joins its start without a click."""
    s = maker(length)
    fade = int(0.05 * RATE)
    for i in range(min(fade, len(s) // 2)):
        w = i / fade
        s[i] = s[i] * w + s[len(s) - fade + i] * (1 - w)
    return s[: len(s) - fade] if len(s) > 2 * fade else s


def music(length, tempo, chords, melody_seed, bright):
    """A light loop: bass on the beat, chord pads, a pentatonic melody from a fixed seed."""
    beat = 60.0 / tempo
    bars = max(1, int(length / (beat * 4)))
    length = bars * 4 * beat  # whole bars, so that the loop lands on its first beat
    rng = random.Random(melody_seed)
    parts = []
    scale = [0, 2, 4, 7, 9, 12, 14, 16]
    for bar in range(bars):
        root = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        for b in range(4):
            parts.append((t0 + b * beat, tone(note(root - 24), beat * 0.9, 0.22, "triangle",
                                              release=0.1, decay=2.0)))
        for semis in (0, 4, 7):
            parts.append((t0, tone(note(root + semis - 12), beat * 4, 0.06, "sine", attack=0.2,
                                   release=0.4)))
        for step in range(8):
            # The melody rests on the last half beat so the loop's seam stays quiet.
            if bar == bars - 1 and step == 7:
                continue
            if rng.random() < 0.7:
                semis = root + rng.choice(scale) + (12 if bright else 0)
                parts.append((t0 + step * beat / 2, tone(note(semis), beat * 0.45, 0.12, "bell",
                                                         release=0.06, decay=3.0)))
    return mix(length, *parts)


def recipe(name, length):
    """The sound of each clip by what its name says it is."""
    if name.startswith("music_"):
        if "rush" in name:
            return music(length, 150, [0, 5, 7, 5], 11, True)
        if "level" in name:
            return music(length, 120, [0, -3, 5, 7], 7, True)
        return music(length, 96, [0, 5, -3, 7], 3, False)
    if name.endswith("_loop"):
        if "sizzle" in name or "grill" in name:
            return loop_sound(length, lambda l: noise(l, 0.25, seed=2, low_pass=0.6))
        if "coffee" in name:
            return loop_sound(length, lambda l: [a + b for a, b in zip(
                noise(l, 0.15, seed=3, low_pass=0.05), tone(90, l, 0.1, "triangle"))])
        if "vacuum" in name:
            return loop_sound(length, lambda l: [a + b for a, b in zip(
                noise(l, 0.2, seed=4, low_pass=0.3), tone(140, l, 0.12, "square"))])
        if "fireplace" in name:
            def crackle(l):
                base = noise(l, 0.12, seed=5, low_pass=0.04)
                rng = random.Random(6)
                pops = [(rng.uniform(0, l - 0.05), noise(0.03, 0.5, seed=rng.randint(0, 999),
                                                          low_pass=0.9)) for _ in range(int(l * 6))]
                return mix(l, (0, base), *pops)
            return loop_sound(length, crackle)
        return loop_sound(length, lambda l: noise(l, 0.2, seed=7, low_pass=0.2))
    table = {
        "button_click": lambda l: tone(1200, l, 0.4, "sine", release=0.05, decay=30),
        "popup_open": lambda l: tone(500, l, 0.35, "sine", slide=1.6, release=0.1),
        "popup_close": lambda l: tone(900, l, 0.35, "sine", slide=-1.4, release=0.1),
        "coin": lambda l: mix(l, (0, tone(note(14), 0.1, 0.35, "square", decay=8)),
                             (0.08, tone(note(19), l - 0.08, 0.35, "square", decay=7))),
        "coin_collect_many": lambda l: arpeggio(l, [12, 16, 19, 24, 19, 24, 28, 31], l / 9, 0.3,
                                                "square", 6),
        "cash_register": lambda l: mix(l, (0, noise(0.12, 0.4, seed=8, low_pass=0.7)),
                                      (0.15, tone(note(19), l - 0.15, 0.4, "bell", decay=4))),
        "like": lambda l: arpeggio(l, [7, 12, 16], l / 3.5, 0.35),
        "heart": lambda l: arpeggio(l, [4, 9, 12], l / 3.5, 0.35),
        "star": lambda l: arpeggio(l, [12, 19, 24, 28], l / 4.5, 0.3),
        "checkin_bell": lambda l: tone(note(22), l, 0.45, "bell", attack=0.002, release=0.2,
                                       decay=3.5),
        "door_open": lambda l: mix(l, (0, noise(l, 0.3, seed=9, low_pass=0.08, decay=3)),
                                  (0, tone(180, l, 0.15, "triangle", slide=0.8, decay=4))),
        "door_close": lambda l: mix(l, (0, noise(0.15, 0.5, seed=10, low_pass=0.3, decay=10)),
                                   (0, tone(90, l, 0.3, "sine", decay=9))),
        "footstep": lambda l: noise(l, 0.35, seed=11, low_pass=0.15, decay=18),
        "guest_happy": lambda l: arpeggio(l, [0, 4, 7, 12], l / 4.5, 0.32, "sine", 3),
        "guest_angry": lambda l: mix(l, (0, tone(note(-9), l, 0.3, "square", slide=-0.35)),
                                    (0, tone(note(-8), l, 0.2, "square", slide=-0.35))),
        "order_pop": lambda l: tone(600, l, 0.4, "sine", slide=2.5, release=0.08, decay=6),
        "item_pickup": lambda l: tone(700, l, 0.35, "triangle", slide=1.8, decay=8),
        "item_drop": lambda l: tone(500, l, 0.35, "triangle", slide=-1.5, decay=8),
        "trash": lambda l: mix(l, (0, noise(l, 0.4, seed=12, low_pass=0.5, decay=6)),
                              (0, tone(120, l, 0.2, "square", slide=-0.8, decay=6))),
        "pour": lambda l: noise(l, 0.3, seed=13, low_pass=0.12, attack=0.1, release=0.2),
        "phone_ring": lambda l: mix(l, *[(k * 0.25, tone(note(19 if k % 2 else 16), 0.2, 0.3,
                                                         "square", release=0.02))
                                        for k in range(int(l / 0.25))]),
        "taxi_horn": lambda l: mix(l, (0, tone(note(-2), l, 0.3, "square", release=0.1)),
                                  (0, tone(note(2), l, 0.25, "square", release=0.1))),
        "flower_water": lambda l: noise(l, 0.25, seed=14, low_pass=0.35, attack=0.05,
                                        release=0.3),
        "upgrade": lambda l: arpeggio(l, [0, 4, 7, 12, 16, 19], l / 6.5, 0.3, "square", 4),
        "reward_open": lambda l: mix(l, (0, noise(0.3, 0.25, seed=15, low_pass=0.4)),
                                    (0.25, arpeggio(l - 0.25, [12, 16, 19, 24, 28],
                                                    (l - 0.25) / 6, 0.3))),
        "energy_refill": lambda l: tone(note(-5), l, 0.35, "sine", slide=1.2, attack=0.05,
                                        release=0.2),
        "timer_warning": lambda l: mix(l, (0, tone(note(12), 0.12, 0.35, "square")),
                                      (0.25, tone(note(12), 0.12, 0.35, "square"))),
        "level_win": lambda l: arpeggio(l, [0, 4, 7, 12, 7, 12, 16, 19, 24], l / 10, 0.32,
                                        "square", 2.5),
        "level_lose": lambda l: arpeggio(l, [7, 6, 5, 4, 0, -5], l / 7, 0.32, "triangle", 2),
        "error_hand": lambda l: mix(l, (0, tone(note(-14), l, 0.3, "square", release=0.06)),
                                   (0.0, tone(note(-13), l, 0.2, "square", release=0.06))),
        "bubble_down": lambda l: tone(700, l, 0.35, "sine", slide=-1.2, release=0.08, decay=5),
    }
    if name in table:
        return table[name](length)
    return tone(note(3), length, 0.3, "bell", decay=5)  # a gentle blip for clips added later


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples)) if samples else 1
    gain = min(1.0, 0.9 / peak)
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767))
                      for s in samples)
    tmp = path + ".part"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    os.replace(tmp, path)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", default=os.path.normpath(os.path.join(here, "..", "..",
                                                                           "content")))
    parser.add_argument("--only", nargs="*", default=None)
    args = parser.parse_args()
    catalog_path = os.path.join(args.content, "Audio", "clips.json")
    try:
        with open(catalog_path, encoding="utf-8") as f:
            clips = json.load(f)["clips"]
    except (OSError, ValueError, KeyError) as e:
        print(f"generate_sounds: cannot read {catalog_path}: {e}", file=sys.stderr)
        return 1
    root = os.path.realpath(args.content)
    for clip in clips:
        name = clip["name"]
        if args.only and name not in args.only:
            continue
        rel = os.path.splitext(clip["file"])[0] + ".wav"
        path = os.path.realpath(os.path.join(root, rel))
        if not path.startswith(root + os.sep):
            print(f"generate_sounds: skipping {name}: {clip['file']} is outside the content folder",
                  file=sys.stderr)
            continue
        length = float(clip["length"])
        if clip.get("music"):
            length = min(length, MUSIC_LOOP_SECONDS)
        write_wav(path, recipe(name, length))
        print(f"{name}: {os.path.relpath(path, root)} ({length:.2f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
