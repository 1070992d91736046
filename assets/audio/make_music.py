"""Builds the three music modules from the tunes in tunes/*.txt.

usage: make_music.py OUT_DIR          writes OUT_DIR/1.xm, 2.xm, 3.xm
       make_music.py OUT_DIR TUNE.txt NAME.xm   builds a single module

The tune format is described in docs/audio.md. Instruments are synthesised
here; every sample is made at SAMPLE_RATE and tuned with its relative note so
that a note plays at its true pitch.
"""
import math
import os
import random
import re
import sys

import synth
import xm
from synth import TAU, midi_hz

SAMPLE_RATE = 33452        # 4 x 8363 Hz: what C-4 plays at with relative note +24
MODULES = [("1.xm", "menumusic.txt"), ("2.xm", "gamemusic.txt"), ("3.xm", "losemusic.txt")]
MIN_SECONDS = 30.0
HERE = os.path.dirname(os.path.abspath(__file__))


# ---------------------------------------------------------------- instruments

def relative_note(base_midi):
    # A sample holding pitch base_midi at SAMPLE_RATE plays in tune when
    # 8363 * 2^((rel + base - 60) / 12) == SAMPLE_RATE.
    return 84 - base_midi


def looped_tone(base_midi, cycles, detunes, harmonics):
    """A loop holding whole cycles of every oscillator, so it repeats without a seam.

    detunes are extra cycle counts per oscillator (0 = in tune); the small
    differences beat slowly, which makes the pad breathe.
    """
    period = SAMPLE_RATE / midi_hz(base_midi)
    n = int(round(cycles * period))
    out = [0.0] * n
    for extra, osc_gain in detunes:
        k = cycles + extra
        for h, amp in harmonics:
            w = TAU * k * h / n
            g = amp * osc_gain
            for i in range(n):
                out[i] += g * math.sin(w * i)
    return out


def to16(sig, peak=0.9):
    sig = synth.normalize(sig, peak)
    return synth.to_pcm16(sig)


def one_shot(sig, tail=0.03):
    sig = synth.fade_out(sig, SAMPLE_RATE, tail)
    return to16(sig)


class Made:
    def __init__(self, instrument, release_ticks, pitched=True):
        self.instrument = instrument
        self.release_ticks = release_ticks
        self.pitched = pitched


def make_pad():
    sig = looped_tone(60, 400, [(-1, 1.0), (1, 1.0), (0, 0.5)],
                      [(1, 1.0), (2, 0.22), (3, 0.1), (4, 0.035)])
    env = xm.Envelope([(0, 0), (24, 48), (48, 64), (52, 64), (100, 0)], sustain=3)
    ins = xm.Instrument("pad", to16(sig, 0.8), relative_note(60), loop=(0, len(sig)),
                        envelope=env, fadeout=512, panning=112)
    return Made(ins, 48)


def make_warm():
    # Darker, slower pad for the sad tune: mostly fundamental.
    sig = looped_tone(60, 400, [(-1, 1.0), (1, 0.8)], [(1, 1.0), (2, 0.12), (3, 0.05)])
    env = xm.Envelope([(0, 0), (40, 50), (72, 64), (76, 64), (124, 0)], sustain=3)
    ins = xm.Instrument("warm pad", to16(sig, 0.8), relative_note(60), loop=(0, len(sig)),
                        envelope=env, fadeout=256, panning=140)
    return Made(ins, 48)


def make_flute():
    sig = looped_tone(72, 300, [(0, 1.0), (1, 0.18)], [(1, 1.0), (2, 0.28), (3, 0.12), (4, 0.04)])
    env = xm.Envelope([(0, 0), (3, 64), (8, 56), (10, 56), (20, 0)], sustain=3)
    ins = xm.Instrument("flute", to16(sig, 0.8), relative_note(72), loop=(0, len(sig)),
                        envelope=env, fadeout=1024, panning=150, vibrato=(0, 40, 3, 22))
    return Made(ins, 10)


def make_bass():
    # Plucked string: bright at the attack, each harmonic dying on its own.
    parts = [(h, 1.0 / h ** 1.3, 1.4 + 1.1 * h) for h in range(1, 10)]
    sig = synth.partials(SAMPLE_RATE, midi_hz(36), 1.8, parts, attack=0.003)
    env = xm.Envelope([(0, 64), (2, 64), (8, 0)], sustain=1)
    ins = xm.Instrument("plucked bass", one_shot(sig), relative_note(36), envelope=env,
                        fadeout=2048, panning=128)
    return Made(ins, 6)


def make_marimba():
    rng = random.Random(11)
    parts = [(1.0, 1.0, 4.5), (4.0, 0.35, 16.0), (9.9, 0.08, 40.0)]
    sig = synth.partials(SAMPLE_RATE, midi_hz(72), 1.1, parts, attack=0.001)
    click = synth.one_pole_lowpass(synth.noise(rng, 120), SAMPLE_RATE, 3000.0)
    synth.mix_into(sig, [c * 0.3 * (1 - i / 120) for i, c in enumerate(click)])
    env = xm.Envelope([(0, 64), (2, 64), (14, 0)], sustain=1)
    ins = xm.Instrument("marimba", one_shot(synth.remove_dc(sig, SAMPLE_RATE)),
                        relative_note(72), envelope=env, fadeout=1024, panning=170)
    return Made(ins, 12)


def make_bell():
    parts = [(1.0, 1.0, 1.6), (2.0, 0.3, 2.6), (2.76, 0.25, 3.5), (5.4, 0.1, 6.0), (8.93, 0.04, 9.0)]
    sig = synth.partials(SAMPLE_RATE, midi_hz(72), 2.4, parts, attack=0.006)
    env = xm.Envelope([(0, 64), (2, 64), (30, 0)], sustain=1)
    ins = xm.Instrument("bell", one_shot(sig, 0.1), relative_note(72), envelope=env,
                        fadeout=512, panning=90)
    return Made(ins, 28)


def make_kick():
    n = int(SAMPLE_RATE * 0.35)
    sig = []
    ph = 0.0
    for i in range(n):
        t = i / SAMPLE_RATE
        ph += TAU * (45.0 + 90.0 * math.exp(-t * 28.0)) / SAMPLE_RATE
        sig.append(math.sin(ph) * math.exp(-t * 9.0))
    sig = synth.apply_attack(sig, SAMPLE_RATE, 0.0015)
    ins = xm.Instrument("kick", one_shot(sig), relative_note(60), panning=128)
    return Made(ins, 0, pitched=False)


def make_snare():
    rng = random.Random(12)
    n = int(SAMPLE_RATE * 0.22)
    body = synth.bandpass(synth.noise(rng, n), SAMPLE_RATE, 900.0, 7000.0)
    env = synth.exp_env(n, SAMPLE_RATE, 22.0)
    sig = [b * e * 1.6 for b, e in zip(body, env)]
    tone = synth.partials(SAMPLE_RATE, 190.0, 0.22, [(1.0, 0.6, 30.0), (1.6, 0.3, 40.0)], 0.001)
    synth.mix_into(sig, tone)
    sig = synth.apply_attack(sig, SAMPLE_RATE, 0.001)
    ins = xm.Instrument("snare", one_shot(sig), relative_note(60), panning=120)
    return Made(ins, 0, pitched=False)


def make_hat():
    rng = random.Random(13)
    n = int(SAMPLE_RATE * 0.09)
    sig = synth.highpass(synth.highpass(synth.noise(rng, n), SAMPLE_RATE, 7000.0), SAMPLE_RATE, 7000.0)
    env = synth.exp_env(n, SAMPLE_RATE, 45.0)
    sig = synth.apply_attack([s * e for s, e in zip(sig, env)], SAMPLE_RATE, 0.0008)
    ins = xm.Instrument("hihat", one_shot(sig, 0.01), relative_note(60), panning=150)
    return Made(ins, 0, pitched=False)


def make_shaker():
    rng = random.Random(14)
    n = int(SAMPLE_RATE * 0.12)
    sig = synth.bandpass(synth.noise(rng, n), SAMPLE_RATE, 3000.0, 9000.0)
    sig = [s * math.sin(math.pi * i / n) ** 2 for i, s in enumerate(sig)]
    ins = xm.Instrument("shaker", one_shot(sig, 0.01), relative_note(60), panning=100)
    return Made(ins, 0, pitched=False)


INSTRUMENTS = {"pad": make_pad, "warm": make_warm, "flute": make_flute, "bass": make_bass,
               "marimba": make_marimba, "bell": make_bell, "kick": make_kick,
               "snare": make_snare, "hat": make_hat, "shaker": make_shaker}
_made = {}


def instrument(name):
    if name not in _made:
        _made[name] = INSTRUMENTS[name]()
    return _made[name]


# ---------------------------------------------------------------- tune text

NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class TuneError(Exception):
    pass


def parse_note(text):
    """'C4' is middle C (MIDI 60); 'F#3', 'Bb2' as usual."""
    if not text or text[0].upper() not in NOTE_STEPS:
        raise TuneError("bad note %r" % text)
    m = NOTE_STEPS[text[0].upper()]
    i = 1
    while i < len(text) and text[i] in "#b":
        m += 1 if text[i] == "#" else -1
        i += 1
    try:
        octave = int(text[i:])
    except ValueError:
        raise TuneError("bad note %r" % text) from None
    return m + 12 * (octave + 1)


class Voice:
    def __init__(self, name, instrument_name, channels, volume):
        self.name = name
        self.instrument_name = instrument_name
        self.channels = channels
        self.volume = volume


class Tune:
    def __init__(self):
        self.title = "untitled"
        self.bpm = 125
        self.speed = 6
        self.bar_rows = 16
        self.voices = {}
        self.voice_order = []
        self.sections = {}
        self.song = []


def parse_tune(text):
    tune = Tune()
    section = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        # A comment starts at a '#' that begins a word; 'C#4' is a note.
        line = re.split(r"(?:^|\s)#", raw, maxsplit=1)[0].strip()
        if not line:
            continue
        words = line.split()
        key = words[0]
        try:
            if key == "title":
                tune.title = " ".join(words[1:])
            elif key in ("bpm", "speed", "bar"):
                value = int(words[1])
                setattr(tune, {"bpm": "bpm", "speed": "speed", "bar": "bar_rows"}[key], value)
            elif key == "voice":
                name, ins, channels, volume = words[1], words[2], int(words[3]), int(words[4])
                if ins not in INSTRUMENTS:
                    raise TuneError("unknown instrument %r" % ins)
                tune.voices[name] = Voice(name, ins, channels, volume)
                tune.voice_order.append(name)
            elif key == "section":
                section = {}
                tune.sections[words[1]] = section
            elif key == "end":
                section = None
            elif key == "song":
                tune.song = words[1:]
            elif section is not None and key in tune.voices:
                bars = [b.split() for b in " ".join(words[1:]).split("|")]
                section.setdefault(key, []).extend(b for b in bars if b)
            else:
                raise TuneError("unexpected %r" % key)
        except (IndexError, ValueError) as e:
            raise TuneError("line %d: %s" % (lineno, e)) from None
        except TuneError as e:
            raise TuneError("line %d: %s" % (lineno, e)) from None
    for name in tune.song:
        if name not in tune.sections:
            raise TuneError("song names unknown section %r" % name)
    if not tune.song:
        raise TuneError("no song line")
    return tune


def voice_events(tune, voice):
    """(row, token) of every token that is not a hold, over the whole song."""
    events = []
    row = 0
    for name in tune.song:
        section = tune.sections[name]
        length = max(len(b) for b in section.values())
        bars = section.get(voice.name, [])
        for i in range(length):
            tokens = bars[i] if i < len(bars) else ["-"]
            if tune.bar_rows % len(tokens):
                raise TuneError("section %s, voice %s: %d steps do not divide a bar of %d rows"
                                % (name, voice.name, len(tokens), tune.bar_rows))
            step = tune.bar_rows // len(tokens)
            for k, tok in enumerate(tokens):
                if tok != ".":
                    events.append((row + k * step, tok))
            row += tune.bar_rows
    return events, row


def note_token(tok, default_volume):
    notes, _, vol = tok.partition(":")
    volume = int(vol) if vol else default_volume
    return [parse_note(n) for n in notes.split("+")], volume


def build(tune):
    total_rows = None
    base = 0
    voice_base = {}
    for name in tune.voice_order:
        voice_base[name] = base
        base += tune.voices[name].channels
    channels = base + (base % 2)
    ins_names = []
    for name in tune.voice_order:
        if tune.voices[name].instrument_name not in ins_names:
            ins_names.append(tune.voices[name].instrument_name)

    grid = {}

    def put(row, ch, cell, replace=False):
        if (row, ch) in grid and not replace:
            return False
        grid[(row, ch)] = cell
        return True

    for name in tune.voice_order:
        voice = tune.voices[name]
        made = instrument(voice.instrument_name)
        ins_no = ins_names.index(voice.instrument_name) + 1
        events, rows = voice_events(tune, voice)
        total_rows = rows
        chans = list(range(voice_base[name], voice_base[name] + voice.channels))
        if not made.pitched:
            turn = 0
            for row, tok in events:
                if tok == "-":
                    continue
                accent = {"x": 0, "X": 14, "o": -20}.get(tok)
                if accent is None:
                    raise TuneError("voice %s: drum steps are x, X, o, '.', '-'" % name)
                put(row, chans[turn % len(chans)],
                    xm.Cell(xm.midi_to_xm(60), ins_no, max(0, min(64, voice.volume + accent))))
                turn += 1
            continue
        release_rows = -(-made.release_ticks // tune.speed)
        free_at = {c: 0 for c in chans}      # row from which the channel is quiet
        for idx, (row, tok) in enumerate(events):
            if tok == "-":
                continue
            notes, volume = note_token(tok, voice.volume)
            end = events[idx + 1][0] if idx + 1 < len(events) else rows - 1
            # Take quiet channels first, oldest first; new notes never land on a
            # channel whose note is still ringing, so nothing is cut mid-sound.
            ready = sorted((c for c in chans if free_at[c] <= row), key=lambda c: free_at[c])
            if len(ready) < len(notes):
                raise TuneError("voice %s needs more channels at row %d" % (name, row))
            for midi, ch in zip(notes, ready):
                put(row, ch, xm.Cell(xm.midi_to_xm(midi), ins_no, volume), replace=True)
                put(end, ch, xm.Cell(xm.NOTE_OFF))
                free_at[ch] = end + release_rows

    npat = -(-total_rows // xm.ROWS_PER_PATTERN)
    patterns = []
    order_rows = []
    for p in range(npat):
        first = p * xm.ROWS_PER_PATTERN
        count = min(xm.ROWS_PER_PATTERN, total_rows - first)
        rows = [[grid.get((first + r, ch)) for ch in range(channels)] for r in range(count)]
        patterns.append(rows)
        order_rows.append(count)
    instruments = [instrument(n).instrument for n in ins_names]
    return channels, patterns, list(range(npat)), instruments, order_rows


def make_module(tune_path, out_path):
    with open(tune_path, encoding="utf-8") as f:
        tune = parse_tune(f.read())
    channels, patterns, order, instruments, order_rows = build(tune)
    seconds = xm.seconds_before_loop(order_rows, tune.speed, tune.bpm)
    if seconds < MIN_SECONDS:
        raise TuneError("%s plays %.1f s before it loops, under %.0f s"
                        % (tune_path, seconds, MIN_SECONDS))
    xm.write_module(out_path, tune.title, channels, tune.speed, tune.bpm, patterns, order,
                    instruments)
    return seconds


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    jobs = MODULES if len(sys.argv) < 4 else [(sys.argv[3], sys.argv[2])]
    for out_name, tune_name in jobs:
        tune_path = tune_name if os.path.isabs(tune_name) else os.path.join(HERE, "tunes", tune_name)
        try:
            make_module(tune_path, os.path.join(out_dir, out_name))
        except TuneError as e:
            sys.exit("%s: %s" % (tune_name, e))


if __name__ == "__main__":
    main()
