#!/usr/bin/python3
"""Draws every picture of a manifest with its name and tiles, for review.

usage: contact_sheet.py MANIFEST OUT.png
Writes OUT.png and, when one page is not enough, OUT_2.png, OUT_3.png, ...
"""
import os
import sys

import cairo

PAGE_W, PAGE_H = 1800, 1300
MARGIN, LABEL_H = 16, 22
MAX_W = 820  # wider pictures are scaled down


def read_manifest(path):
    base = os.path.dirname(os.path.abspath(path))
    items = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            name, png, tw, th, transparent = line.split("\t")
            items.append((name, os.path.join(base, png), int(tw), int(th), transparent == "1"))
    return items


def checker(ctx, x, y, w, h):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    for yy in range(int(y), int(y + h), 8):
        for xx in range(int(x), int(x + w), 8):
            c = 0.78 if ((xx - int(x)) // 8 + (yy - int(y)) // 8) % 2 else 0.62
            ctx.set_source_rgb(c, c, c)
            ctx.rectangle(xx, yy, 8, 8)
            ctx.fill()
    ctx.restore()


def new_page():
    s = cairo.ImageSurface(cairo.FORMAT_RGB24, PAGE_W, PAGE_H)
    c = cairo.Context(s)
    c.set_source_rgb(0.16, 0.17, 0.19)
    c.paint()
    return s, c


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    items = read_manifest(argv[1])
    out = argv[2]
    stem, ext = os.path.splitext(out)
    pages = []
    surf, ctx = new_page()
    x = y = MARGIN
    row_h = 0
    for name, png, tw, th, transparent in items:
        pic = cairo.ImageSurface.create_from_png(png)
        w, h = pic.get_width(), pic.get_height()
        scale = min(1.0, MAX_W / w)
        dw, dh = w * scale, h * scale
        if x + dw > PAGE_W - MARGIN:
            x, y, row_h = MARGIN, y + row_h + MARGIN, 0
        if y + dh + LABEL_H > PAGE_H - MARGIN:
            pages.append(surf)
            surf, ctx = new_page()
            x, y, row_h = MARGIN, MARGIN, 0
        checker(ctx, x, y + LABEL_H, dw, dh)
        ctx.save()
        ctx.translate(x, y + LABEL_H)
        ctx.scale(scale, scale)
        ctx.set_source_surface(pic, 0, 0)
        ctx.paint()
        # tile borders
        ctx.set_source_rgba(1, 0.2, 0.3, 0.9)
        ctx.set_line_width(1 / scale)
        tw = tw or w
        th = th or h
        for tx in range(0, w - tw + 1, tw):
            for ty in range(0, h - th + 1, th):
                ctx.rectangle(tx, ty, tw, th)
        ctx.stroke()
        ctx.restore()
        tiles = (w // tw) * (h // th)
        label = "%s  %dx%d x %d%s" % (name, tw, th, tiles, "" if transparent else "  opaque")
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(13)
        ctx.set_source_rgb(1, 1, 1)
        ctx.move_to(x, y + 15)
        ctx.show_text(label)
        label_w = ctx.text_extents(label).x_advance
        x += max(dw, label_w) + MARGIN
        row_h = max(row_h, dh + LABEL_H)
    pages.append(surf)
    for i, page in enumerate(pages):
        page.write_to_png(out if i == 0 else "%s_%d%s" % (stem, i + 1, ext))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
