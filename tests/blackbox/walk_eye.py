#!/usr/bin/python3
"""Eyes and hands of the real-window walks: looks at screenshots of the game
window and swims the diver, so that the walks wait for what the screen shows
instead of for a fixed time (a loaded machine draws fewer frames a second).

usage:
  walk_eye.py wait WIN SECONDS ART X Y [SX SY W H]
      waits until the window shows the picture ART (a PNG of the game's art;
      optionally its part SX SY W H) with its top-left corner at (X, Y);
      exit 1 when SECONDS pass first
  walk_eye.py gone WIN SECONDS ART X Y [SX SY W H]
      waits until the window no longer shows it
  walk_eye.py colour WIN SECONDS X Y W H R G B
      waits until some pixels of the box X Y W H have the colour R G B
      (a caption drawn by the game)
  walk_eye.py shows SHOT ART X Y [SX SY W H]
      exit 0 when the screenshot SHOT shows it
  walk_eye.py collect WIN LEVEL.vdata SECONDS DONE_ART X Y
      swims the diver with the arrow keys over every bonus of the level file,
      round after round, until the window shows DONE_ART at (X, Y)

Pictures are read with ImageMagick (import, convert), keys sent with xdotool.
"""
import math
import struct
import subprocess
import sys
import time

PLAY_H = 520          # the HUD panel lies below
TOLERANCE = 40        # per colour channel, for the picture test
MATCH = 0.75          # share of the picture's opaque sample points that must match


def run(args, **kw):
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, **kw).stdout


def read_ppm(data):
    """(width, height, rgb bytes) of a binary PPM."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + 3 * w * h]


def grab(win):
    try:
        return read_ppm(run(["import", "-window", win, "-depth", "8", "ppm:-"]))
    except (subprocess.CalledProcessError, ValueError, IndexError):
        return None


def load_shot(path):
    return read_ppm(run(["convert", path, "-depth", "8", "ppm:-"]))


def art_samples(path, crop):
    """Opaque points of the art picture: [(x, y, (r, g, b))], x and y within the part."""
    args = ["convert", path]
    if crop:
        sx, sy, w, h = crop
        args += ["-crop", "%dx%d+%d+%d" % (w, h, sx, sy), "+repage"]
    w, h = (int(v) for v in run(args + ["-format", "%w %h", "info:"]).split())
    rgba = run(args + ["-depth", "8", "rgba:-"])
    points = []
    step = max(4, int(math.sqrt(w * h / 400)))
    for y in range(step // 2, h, step):
        for x in range(step // 2, w, step):
            o = 4 * (y * w + x)
            if rgba[o + 3] == 255:
                points.append((x, y, tuple(rgba[o:o + 3])))
    return points


def shows(shot, samples, x0, y0):
    return bool(samples) and match(shot, samples, x0, y0) >= MATCH


def match(shot, samples, x0, y0):
    """Share of the sample points the screenshot shows in their colour."""
    w, h, rgb = shot
    good = 0
    for x, y, c in samples:
        sx, sy = x0 + x, y0 + y
        if 0 <= sx < w and 0 <= sy < h:
            o = 3 * (sy * w + sx)
            if all(abs(rgb[o + i] - c[i]) <= TOLERANCE for i in range(3)):
                good += 1
    return good / max(1, len(samples))


def colour_in_box(shot, box, colour, least=20):
    w, h, rgb = shot
    x0, y0, bw, bh = box
    n = 0
    for y in range(max(0, y0), min(h, y0 + bh)):
        for x in range(max(0, x0), min(w, x0 + bw)):
            o = 3 * (y * w + x)
            if all(abs(rgb[o + i] - colour[i]) <= TOLERANCE for i in range(3)):
                n += 1
    return n >= least


def diver_at(shot):
    """Centre of the diver's yellow suit above the panel, or None. The
    median keeps a gold coin or a chest from pulling it away."""
    w, h, rgb = shot
    pts = []
    for y in range(0, min(h, PLAY_H), 2):
        row = 3 * y * w
        for x in range(0, w, 2):
            o = row + 3 * x
            r, g, b = rgb[o], rgb[o + 1], rgb[o + 2]
            if r >= 215 and 160 <= g <= 215 and b <= 90:
                pts.append((x, y))
    if len(pts) < 80:
        return None
    xs = sorted(p[0] for p in pts)
    ys = sorted(p[1] for p in pts)
    mx, my = xs[len(xs) // 2], ys[len(ys) // 2]
    near = [p for p in pts if abs(p[0] - mx) < 60 and abs(p[1] - my) < 60]
    return (sum(p[0] for p in near) / len(near), sum(p[1] for p in near) / len(near))


def level_bonuses(path):
    """Centres of the bonus cells of a level file (128-byte records)."""
    data = open(path, "rb").read()
    rec = lambda i, field=0: struct.unpack_from("<i", data, 128 * i + 4 * field)[0]
    xmax, ymax = rec(0), rec(0, 1)
    cw, ch = rec(1), rec(1, 1)
    cells = (xmax + 1) * (ymax + 1)
    first = 3 + 2 * cells
    out = []
    for i in range(cells):
        if rec(first + i) > 0:
            x, y = i % (xmax + 1), i // (xmax + 1)
            out.append((x * cw + cw / 2, y * ch + ch / 2))
    return out


class Hands:
    def __init__(self):
        self.down = set()

    def hold(self, keys):
        for k in self.down - keys:
            subprocess.run(["xdotool", "keyup", k], check=False)
        for k in keys - self.down:
            subprocess.run(["xdotool", "keydown", k], check=False)
        self.down = set(keys)


def swim_to(win, hands, target, deadline, done):
    """Steers the suit's centre within a few pixels of target: short holds
    in proportion to the distance left, at the speed seen so far. "done"
    when the window shows the end picture on the way; False when the
    diver stops getting closer."""
    speed = 80.0   # pixels a second, learnt on the way
    near = 14
    last = None
    stuck = 0
    while time.time() < deadline:
        shot = grab(win)
        if shot and done(shot):
            hands.hold(set())
            return "done"
        pos = diver_at(shot) if shot else None
        if pos is None:
            hands.hold(set())
            time.sleep(0.2)
            continue
        if last:
            moved = max(abs(pos[0] - last[0][0]), abs(pos[1] - last[0][1]))
            if last[1] > 0.02 and moved > 2:
                speed = 0.5 * speed + 0.5 * max(10.0, moved / last[1])
            stuck = 0 if moved > 2 else stuck + 1
            if stuck >= 25:
                break
        dx, dy = target[0] - pos[0], target[1] - pos[1]
        if abs(dx) <= near and abs(dy) <= near:
            hands.hold(set())
            return True
        keys = set()
        if dx > near:
            keys.add("Right")
        elif dx < -near:
            keys.add("Left")
        if dy < -near:
            keys.add("Up")
        elif dy > near:
            keys.add("Down")
        hold = min(0.6, max(0.04, 0.7 * max(abs(dx), abs(dy)) / speed))
        hands.hold(keys)
        t0 = time.time()
        time.sleep(hold)
        hands.hold(set())
        last = (pos, time.time() - t0)
    hands.hold(set())
    return False


def collect(win, level, seconds, done_art, x0, y0):
    deadline = time.time() + seconds
    samples = art_samples(done_art, None)
    done = lambda shot: shows(shot, samples, x0, y0)
    bonuses = level_bonuses(level)
    hands = Hands()
    for round_no in range(1, 6):
        left = list(bonuses)
        shot = grab(win)
        pos = diver_at(shot) if shot else None
        pos = pos or (400, 300)
        while left and time.time() < deadline:
            left.sort(key=lambda b: math.hypot(b[0] - pos[0], b[1] - pos[1]))
            target = left.pop(0)
            if swim_to(win, hands, target, deadline, done) == "done":
                print("all bonuses taken in round %d" % round_no)
                return 0
            pos = target
        # The level ends in the frame after the last bonus.
        wait_until = min(deadline, time.time() + 3)
        while time.time() < wait_until:
            shot = grab(win)
            if shot and done(shot):
                print("all bonuses taken in round %d" % round_no)
                return 0
            time.sleep(0.2)
        if time.time() >= deadline:
            break
    print("the level did not end: some bonus was never reached")
    return 1


def main(argv):
    if len(argv) >= 7 and argv[1] in ("wait", "gone"):
        wanted = argv[1] == "wait"
        win, seconds, art = argv[2], float(argv[3]), argv[4]
        x0, y0 = int(argv[5]), int(argv[6])
        crop = tuple(int(v) for v in argv[7:11]) if len(argv) >= 11 else None
        samples = art_samples(art, crop)
        deadline = time.time() + seconds
        while time.time() < deadline:
            shot = grab(win)
            if shot and shows(shot, samples, x0, y0) == wanted:
                return 0
            time.sleep(0.25)
        return 1
    if len(argv) == 11 and argv[1] == "colour":
        win, seconds = argv[2], float(argv[3])
        box = tuple(int(v) for v in argv[4:8])
        colour = tuple(int(v) for v in argv[8:11])
        deadline = time.time() + seconds
        while time.time() < deadline:
            shot = grab(win)
            if shot and colour_in_box(shot, box, colour):
                return 0
            time.sleep(0.25)
        return 1
    if len(argv) >= 6 and argv[1] == "shows":
        crop = tuple(int(v) for v in argv[6:10]) if len(argv) >= 10 else None
        share = match(load_shot(argv[2]), art_samples(argv[3], crop), int(argv[4]), int(argv[5]))
        print("%.2f of the picture's points match" % share)
        return 0 if share >= MATCH else 1
    if len(argv) == 8 and argv[1] == "collect":
        return collect(argv[2], argv[3], float(argv[4]), argv[5], int(argv[6]), int(argv[7]))
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
