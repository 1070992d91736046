#!/usr/bin/env python3
"""Writes the seed corpus of the level-file fuzz target: a few small
hand-built level files, legal ones and each kind of damage."""
import os
import struct
import sys

REC = 128


def rec(*ints):
    return struct.pack("<%di" % len(ints), *ints).ljust(REC, b"\0")


def fish(kind, x, y, points, speed):
    body = struct.pack("<3i", kind, x, y).ljust(32, b"\0")
    body += struct.pack("<i", len(points))
    flat = [c for p in points for c in p] + [0] * (20 - 2 * len(points))
    body += struct.pack("<20i", *flat[:20])
    body = body.ljust(120, b"\0") + struct.pack("<d", speed)
    return body


def level(xmax, ymax, cells, fishes):
    out = rec(xmax, ymax) + rec(40, 40) + rec(300, 200)
    for layer in cells:
        out += b"".join(rec(c) for c in layer)
    return out + rec(len(fishes)) + b"".join(fishes)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    n = 4 * 3
    grid = [[(i * 7) % 16 for i in range(n)], [20 + i % 5 for i in range(n)],
            [40 + i % 7 if i % 3 == 0 else 0 for i in range(n)]]
    seeds = {
        "one_cell_no_fish": level(0, 0, [[1], [20], [44]], []),
        "one_cell_two_fish": level(0, 0, [[10], [22], [40]],
                                   [fish(3, 100, 120, [(200, 120), (200, 300)], 1.5),
                                    fish(7, 400, 300, [], 0.0)]),
        "grid_4x3_fish": level(3, 2, grid, [fish(k, 50 * k, 60, [(10 * k, 20)] * k, 0.5 * k)
                                            for k in range(1, 8)]),
        "ends_inside_layers": level(3, 2, grid, [])[: REC * (3 + 16)],
        "ends_after_layers": level(0, 0, [[2], [21], [45]], [])[:-REC],
        "negative_size": rec(-1, 5) + rec(40, 40) + rec(10, 10) + rec(1)
                         + fish(2, 1, 1, [(5, 5)], 2.0),
        "short_last_record": level(0, 0, [[1], [20], [44]], [fish(1, 1, 1, [], 1.0)])[:-9],
        "refused_kind": level(0, 0, [[1], [20], [44]], [fish(9, 1, 1, [], 1.0)]),
        "refused_size": rec(41, 0) + rec(40, 40) + rec(1, 1),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name + ".vdata"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                            "corpus", "level_file"))
