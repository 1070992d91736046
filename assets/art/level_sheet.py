#!/usr/bin/python3
"""Puts the first play frames of the 27 levels on one page, with their
numbers, stages and titles, for review.

usage: level_sheet.py LEVEL_SOURCES_DIR SHOTS_DIR OUT.png
SHOTS_DIR holds level01.png .. level27.png (drawn by level_shots).
"""
import os
import sys

import cairo

LEVELS = 27
COLS = 6
SCALE = 0.3
MARGIN, LABEL_H = 14, 24


def title(sources, n):
    path = os.path.join(sources, "level%02d.txt" % n)
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("title "):
                    return line[len("title "):].strip()
    except OSError:
        pass
    return "?"


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    sources, shots, out = argv[1:]
    cell_w, cell_h = int(800 * SCALE), int(600 * SCALE)
    rows = (LEVELS + COLS - 1) // COLS
    page_w = MARGIN + COLS * (cell_w + MARGIN)
    page_h = MARGIN + rows * (cell_h + LABEL_H + MARGIN)
    page = cairo.ImageSurface(cairo.FORMAT_RGB24, page_w, page_h)
    ctx = cairo.Context(page)
    ctx.set_source_rgb(0.16, 0.17, 0.19)
    ctx.paint()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(13)
    missing = []
    for n in range(1, LEVELS + 1):
        col, row = (n - 1) % COLS, (n - 1) // COLS
        x = MARGIN + col * (cell_w + MARGIN)
        y = MARGIN + row * (cell_h + LABEL_H + MARGIN)
        ctx.set_source_rgb(0.92, 0.92, 0.85)
        ctx.move_to(x, y + 16)
        ctx.show_text("%d (этап %d) %s" % (n, (n + 2) // 3, title(sources, n)))
        path = os.path.join(shots, "level%02d.png" % n)
        if not os.path.exists(path):
            missing.append(n)
            ctx.set_source_rgb(0.6, 0.1, 0.1)
            ctx.rectangle(x, y + LABEL_H, cell_w, cell_h)
            ctx.fill()
            continue
        pic = cairo.ImageSurface.create_from_png(path)
        ctx.save()
        ctx.translate(x, y + LABEL_H)
        ctx.scale(cell_w / pic.get_width(), cell_h / pic.get_height())
        ctx.set_source_surface(pic, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
    page.write_to_png(out)
    if missing:
        sys.stderr.write("level_sheet: no picture of level %s\n" % ", ".join(map(str, missing)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
