"""Small synthesis kit shared by the sound and music generators.

Signals are plain lists of floats in -1..1. Everything is deterministic:
noise comes from a random.Random with a fixed seed passed in by the caller.
"""
import math
import struct
import wave

TAU = 2.0 * math.pi


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def silence(n):
    return [0.0] * n


def mix_into(dst, src, at=0, gain=1.0):
    """Adds src into dst starting at sample `at`, growing dst as needed."""
    end = at + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[at + i] += v * gain
    return dst


def partials(rate, freq, seconds, parts, attack=0.002, phase=0.0, release=0.008):
    """Additive tone: parts is a list of (ratio, amplitude, decay per second).

    Each partial decays exponentially on its own, so highs die first as in a
    struck or plucked body.
    """
    n = int(rate * seconds)
    out = [0.0] * n
    for ratio, amp, decay in parts:
        f = freq * ratio
        if f >= rate * 0.45:
            continue  # above the band it would only alias
        w = TAU * f / rate
        k = math.exp(-decay / rate)
        g = amp
        ph = phase
        for i in range(n):
            out[i] += g * math.sin(ph)
            ph += w
            g *= k
    # Notes cut off at their length would click; close each with a short tail.
    return fade_out(apply_attack(out, rate, attack), rate, release)


def apply_attack(sig, rate, attack):
    na = max(1, int(rate * attack))
    for i in range(min(na, len(sig))):
        sig[i] *= i / na
    return sig


def fade_out(sig, rate, seconds):
    """Raised-cosine tail that lands exactly on zero."""
    n = min(len(sig), max(1, int(rate * seconds)))
    start = len(sig) - n
    for i in range(n):
        sig[start + i] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / n)
    return sig


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def one_pole_lowpass(sig, rate, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / rate)
    y = 0.0
    out = []
    for v in sig:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(sig, rate, cutoff):
    low = one_pole_lowpass(sig, rate, cutoff)
    return [v - l for v, l in zip(sig, low)]


def bandpass(sig, rate, low_cut, high_cut):
    return highpass(one_pole_lowpass(one_pole_lowpass(sig, rate, high_cut), rate, high_cut),
                    rate, low_cut)


def exp_env(n, rate, decay):
    k = math.exp(-decay / rate)
    g = 1.0
    out = []
    for _ in range(n):
        out.append(g)
        g *= k
    return out


def remove_dc(sig, rate, cutoff=12.0):
    return highpass(sig, rate, cutoff)


def normalize(sig, peak):
    m = max((abs(v) for v in sig), default=0.0)
    if m <= 0.0:
        return sig
    g = peak / m
    return [v * g for v in sig]


def db(x):
    return 20.0 * math.log10(x)


def to_pcm16(sig):
    return [max(-32767, min(32767, int(round(v * 32767.0)))) for v in sig]


def write_wav(path, rate, sig):
    data = to_pcm16(sig)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(data), *data))
