"""Writer for FastTracker 2 extended modules (.xm, format version 0x0104).

A module is a list of patterns (each a list of rows, each row a list of
cells, one per channel), an order table and instruments with one sample
each. Samples are 16-bit, stored delta-encoded as the format demands.
"""
import struct

NOTE_OFF = 97
ROWS_PER_PATTERN = 64


class Cell:
    __slots__ = ("note", "instrument", "volume")

    def __init__(self, note=0, instrument=0, volume=None):
        self.note = note              # 1..96 (C-0..B-7), NOTE_OFF, or 0
        self.instrument = instrument  # 1-based, 0 = none
        self.volume = volume          # 0..64 or None

    def empty(self):
        return self.note == 0 and self.instrument == 0 and self.volume is None


class Envelope:
    """Up to 12 points of (tick, level 0..64); sustain holds until key-off."""

    def __init__(self, points, sustain=None, loop=None):
        if not 1 <= len(points) <= 12:
            raise ValueError("an envelope has 1 to 12 points")
        self.points = points
        self.sustain = sustain
        self.loop = loop


class Instrument:
    def __init__(self, name, samples16, relative_note=0, finetune=0, loop=None, volume=64,
                 panning=128, envelope=None, fadeout=0, vibrato=(0, 0, 0, 0)):
        self.name = name
        self.data = samples16          # ints -32768..32767
        self.relative_note = relative_note
        self.finetune = finetune
        self.loop = loop               # (start, length) in samples, forward loop
        self.volume = volume
        self.panning = panning
        self.envelope = envelope
        self.fadeout = fadeout
        self.vibrato = vibrato         # type, sweep, depth, rate


def midi_to_xm(midi):
    """MIDI 60 (middle C) is XM C-4, note 49."""
    n = midi - 11
    if not 1 <= n <= 96:
        raise ValueError("note %d is outside the module's range" % midi)
    return n


def _name(text, size):
    raw = text.encode("ascii")[:size]
    return raw + b" " * (size - len(raw)) if size == 20 else raw + b"\0" * (size - len(raw))


def pack_pattern(rows, channels):
    out = bytearray()
    for row in rows:
        for ch in range(channels):
            c = row[ch] if ch < len(row) and row[ch] is not None else Cell()
            if c.empty():
                out.append(0x80)
                continue
            mask = 0x80
            body = bytearray()
            if c.note:
                mask |= 0x01
                body.append(c.note)
            if c.instrument:
                mask |= 0x02
                body.append(c.instrument)
            if c.volume is not None:
                mask |= 0x04
                body.append(0x10 + max(0, min(64, c.volume)))
            out.append(mask)
            out += body
    return bytes(out)


def _instrument_bytes(ins):
    head = bytearray()
    body = bytearray()
    body += _name(ins.name, 22)
    body.append(0)                       # type
    body += struct.pack("<H", 1)         # one sample
    body += struct.pack("<I", 40)        # sample header size
    body += bytes(96)                    # every note uses sample 0
    env = ins.envelope
    pts = env.points if env else [(0, 64)]
    vol_points = bytearray()
    for x, y in pts:
        vol_points += struct.pack("<HH", x, y)
    vol_points += bytes(48 - len(vol_points))
    body += vol_points
    body += bytes(48)                    # no panning envelope
    body.append(len(pts) if env else 0)
    body.append(0)
    body.append(env.sustain if env and env.sustain is not None else 0)
    body.append(env.loop[0] if env and env.loop else 0)
    body.append(env.loop[1] if env and env.loop else 0)
    body += bytes(3)                     # panning sustain and loop
    vol_type = 0
    if env:
        vol_type = 1 | (2 if env.sustain is not None else 0) | (4 if env.loop else 0)
    body.append(vol_type)
    body.append(0)                       # panning envelope off
    body += bytes(ins.vibrato)
    body += struct.pack("<H", ins.fadeout)
    body += bytes(22)                    # reserved
    head += struct.pack("<I", 4 + len(body))

    n = len(ins.data)
    loop_start, loop_len, loop_type = 0, 0, 0
    if ins.loop:
        loop_start, loop_len = ins.loop
        loop_type = 1
        if loop_start < 0 or loop_len <= 0 or loop_start + loop_len > n:
            raise ValueError("loop outside the sample of " + ins.name)
    sample = bytearray()
    sample += struct.pack("<III", n * 2, loop_start * 2, loop_len * 2)
    sample += struct.pack("<Bb", ins.volume, ins.finetune)
    sample.append(loop_type | 0x10)      # 16-bit
    sample += struct.pack("<Bb", ins.panning, ins.relative_note)
    sample.append(0)
    sample += _name(ins.name, 22)

    deltas = bytearray()
    prev = 0
    for v in ins.data:
        v = max(-32768, min(32767, int(v)))
        d = (v - prev) & 0xFFFF
        deltas += struct.pack("<H", d)
        prev = v
    return bytes(head + body + sample + deltas)


def write_module(path, title, channels, speed, bpm, patterns, order, instruments, restart=0):
    if not 1 <= channels <= 32 or channels % 2:
        raise ValueError("channels must be even, 2..32")
    if not 1 <= len(order) <= 256 or not patterns or len(patterns) > 256:
        raise ValueError("bad order table or pattern count")
    out = bytearray()
    out += b"Extended Module: "
    out += _name(title, 20)
    out.append(0x1A)
    out += _name("kvarundia xmwriter", 20)
    out += struct.pack("<H", 0x0104)
    out += struct.pack("<I", 276)
    out += struct.pack("<HHHHHHHH", len(order), restart, channels, len(patterns),
                       len(instruments), 1, speed, bpm)
    out += bytes(order) + bytes(256 - len(order))
    for rows in patterns:
        data = pack_pattern(rows, channels)
        out += struct.pack("<IBHH", 9, 0, len(rows), len(data))
        out += data
    for ins in instruments:
        out += _instrument_bytes(ins)
    with open(path, "wb") as f:
        f.write(out)
    return len(out)


def seconds_before_loop(order_rows, speed, bpm):
    """Playing time of the order table with no tempo effects: a tick is 2.5/BPM s."""
    return sum(order_rows) * speed * 2.5 / bpm
