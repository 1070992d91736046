"""Synthesises the seven sound effects into OUT_DIR/s1.wav .. s7.wav.

usage: make_sounds.py OUT_DIR

44100 Hz, 16-bit mono. Each effect starts and ends on zero (short attack,
cosine tail) and peaks a few dB under full scale, so nothing clicks or clips.
"""
import math
import os
import random
import sys

import synth
from synth import midi_hz

RATE = 44100


def bell_parts(decay):
    # Bright glassy partials; the inharmonic ones give the sparkle.
    return [(1.0, 1.0, decay), (2.0, 0.35, decay * 1.6), (2.76, 0.22, decay * 2.2),
            (5.4, 0.10, decay * 3.5), (8.93, 0.05, decay * 5.0)]


def brass_parts(decay):
    return [(h, 1.0 / h ** 1.1, decay * (1.0 + 0.25 * h)) for h in range(1, 9)]


def note(midi, seconds, parts, attack=0.004):
    return synth.partials(RATE, midi_hz(midi), seconds, parts, attack=attack)


def check1():
    # Ordinary click: a tiny wooden tick, pitch falling fast.
    n = int(RATE * 0.07)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 700.0 + 900.0 * math.exp(-t * 90.0)
        ph += synth.TAU * f / RATE
        out.append(math.sin(ph) * math.exp(-t * 55.0) + 0.25 * math.sin(2.0 * ph) * math.exp(-t * 120.0))
    return out, 0.0015, 0.02, -4.0


def check2():
    # Confirm: two quick rising blips, a fifth apart.
    out = []
    synth.mix_into(out, note(81, 0.09, bell_parts(30.0)), 0)
    synth.mix_into(out, note(88, 0.16, bell_parts(22.0)), int(RATE * 0.055))
    return out, 0.002, 0.04, -4.0


def coin():
    # Bonus: a fast sparkly arpeggio of bell tones over a shimmer.
    out = []
    steps = [83, 88, 91, 95, 100]
    for k, m in enumerate(steps):
        synth.mix_into(out, note(m, 0.55 - 0.05 * k, bell_parts(7.0 + k)), int(RATE * 0.035 * k),
                       gain=0.75 + 0.05 * k)
    rng = random.Random(3)
    shimmer = synth.highpass(synth.noise(rng, int(RATE * 0.35)), RATE, 6000.0)
    env = synth.exp_env(len(shimmer), RATE, 14.0)
    synth.mix_into(out, [s * e * 0.12 for s, e in zip(shimmer, env)], int(RATE * 0.03))
    return out, 0.002, 0.08, -2.0


def levcompl():
    # Level complete: ta-ta-ta-taaa in C major, the last chord held and ringing.
    out = []
    beat = 0.14
    lead = [(72, 0), (76, 1), (79, 2), (84, 3)]
    for m, k in lead:
        length = 1.45 if k == 3 else beat * 1.4
        synth.mix_into(out, note(m, length, brass_parts(2.2 if k == 3 else 8.0), 0.01),
                       int(RATE * beat * k), gain=0.55)
    for m in (60, 64, 67, 72):
        synth.mix_into(out, note(m, 1.45, brass_parts(1.6), 0.02), int(RATE * beat * 3), gain=0.22)
    for k, m in enumerate((88, 91, 96)):
        synth.mix_into(out, note(m, 1.2, bell_parts(3.0)), int(RATE * (beat * 3 + 0.06 * k)), gain=0.25)
    synth.mix_into(out, note(48, 1.5, brass_parts(1.8), 0.02), int(RATE * beat * 3), gain=0.3)
    return out, 0.003, 0.35, -2.0


def begin():
    # Level intro: a rising "get ready" run ending on a bright open fifth.
    out = []
    step = 0.11
    run = [67, 69, 71, 74, 76]
    for k, m in enumerate(run):
        synth.mix_into(out, note(m, 0.22, brass_parts(9.0), 0.006), int(RATE * step * k), gain=0.5)
    top = int(RATE * step * len(run))
    for m in (79, 86):
        synth.mix_into(out, note(m, 0.7, brass_parts(3.5), 0.008), top, gain=0.42)
    synth.mix_into(out, note(91, 0.6, bell_parts(5.0)), top, gain=0.2)
    synth.mix_into(out, note(55, 0.7, brass_parts(3.0), 0.01), top, gain=0.3)
    return out, 0.003, 0.15, -2.0


def bite():
    # Fish bite: two crunchy snaps of filtered noise over a low thump.
    rng = random.Random(6)
    out = []
    for k, at in enumerate((0.0, 0.11)):
        n = int(RATE * 0.12)
        crunch = synth.bandpass(synth.noise(rng, n), RATE, 700.0, 3500.0)
        # Grainy amplitude makes the noise sound like something breaking.
        grain = [1.0 if rng.random() < 0.45 else 0.35 for _ in range(n // 60 + 1)]
        env = synth.exp_env(n, RATE, 38.0)
        chomp = [c * e * grain[i // 60] * 3.0 for i, (c, e) in enumerate(zip(crunch, env))]
        thump = []
        ph = 0.0
        for i in range(n):
            t = i / RATE
            ph += synth.TAU * (170.0 - 90.0 * t / 0.12) / RATE
            thump.append(math.sin(ph) * math.exp(-t * 30.0))
        synth.mix_into(out, chomp, int(RATE * at), gain=0.8 if k == 0 else 1.0)
        synth.mix_into(out, thump, int(RATE * at), gain=0.7)
    return out, 0.001, 0.03, -2.0


def back():
    # Back/Escape: a soft sine blip gliding down.
    n = int(RATE * 0.16)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 880.0 * 2.0 ** (-t / 0.16)
        ph += synth.TAU * f / RATE
        out.append((math.sin(ph) + 0.15 * math.sin(2.0 * ph)) * math.exp(-t * 14.0))
    return out, 0.003, 0.05, -5.0


EFFECTS = [("s1.wav", check1), ("s2.wav", check2), ("s3.wav", coin), ("s4.wav", levcompl),
           ("s5.wav", begin), ("s6.wav", bite), ("s7.wav", back)]


def finish(sig, attack, tail, peak_db):
    sig = synth.remove_dc(sig, RATE)
    sig = synth.apply_attack(sig, RATE, attack)
    sig = synth.fade_out(sig, RATE, tail)
    sig = synth.normalize(sig, 10.0 ** (peak_db / 20.0))
    sig[0] = 0.0
    sig[-1] = 0.0
    return sig


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for name, make in EFFECTS:
        sig, attack, tail, peak_db = make()
        synth.write_wav(os.path.join(out_dir, name), RATE, finish(sig, attack, tail, peak_db))


if __name__ == "__main__":
    main()
