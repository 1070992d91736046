#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets into fuzz/corpus/.

Run again after a format change; the files are kept in the repository.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ALPHABET = "K3M9Q1T7W5Z2B8D4F6H0JLNPRSVXACEG"  # app/codec.cpp


def encode(text: bytes) -> bytes:
    bits = "".join(format(b, "08b") for b in text)
    bits = "0" * ((5 - len(bits) % 5) % 5) + bits
    return "".join(ALPHABET[int(bits[i:i + 5], 2)] for i in range(0, len(bits), 5)).encode()


def filled(v: bytes, unit: int) -> bytes:
    return v + b"%" * ((unit - len(v) % unit) % unit)


def config(profiles, extra=b"", volume=b"4"):
    values = [b"true", b"false", filled(volume, 10), filled(extra, 5), b""]
    for i in range(1, 11):
        values += [filled("Игрок".encode("cp1251") + str(i).encode(), 5),
                   filled(str(2000 - 100 * i).encode(), 5)]
    values += [filled(str(len(profiles)).encode(), 10), filled(b"0", 10)]
    for name, progress in profiles:
        values += [filled(name.encode("cp1251"), 10), filled(str(progress).encode(), 10)]
    return [encode(v) if v else b"" for v in values]


def png(w, h):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + b"\x10\x20\x30\xff" * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def pack(items):
    out = b"OIL1" + struct.pack("<I", len(items))
    for name, tw, th, transparent, picture in items:
        n = name.encode("cp1251")
        out += struct.pack("<H", len(n)) + n + struct.pack("<IIBI", tw, th, transparent, len(picture))
        out += picture
    return out


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    whole = config([("Вася", 4), ("Маша", 10)], extra=b"50%")
    write("settings", "two_profiles", b"\r\n".join(whole) + b"\r\n")
    write("settings", "no_profiles", b"\r\n".join(config([])) + b"\r\n")
    damaged = list(whole)
    damaged[2] = b"#x?"
    damaged[25] = encode(filled(b"7a", 10))
    write("settings", "damaged_lines", b"\r\n".join(damaged) + b"\r\n")
    write("settings", "cut_short", b"\r\n".join(whole[:29]))
    write("settings", "empty", b"")

    write("oil_pack", "one_picture", pack([("logo", 0, 0, 1, png(4, 2))]))
    write("oil_pack", "tiles", pack([("button", 2, 2, 1, png(4, 4)), ("фон", 0, 0, 0, png(3, 3))]))
    write("oil_pack", "cut_short", pack([("a", 1, 1, 1, png(2, 2))])[:-7])
    write("oil_pack", "magic_only", b"OIL1")

    write("codec", "symbols", encode("Кварундия%".encode("cp1251")))
    write("codec", "true", encode(b"true"))
    write("codec", "mixed", b"K3M9 q1\r\n%%" + bytes(range(0, 256, 7)))
    write("codec", "empty", b"")


if __name__ == "__main__":
    main()
