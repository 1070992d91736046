"""The diver and the seven fish of the game pack.

The game tests contacts with fixed quads and starts bubbles at fixed points
of each picture (the diver's pose table, the fish kinds' hit quads), so the
drawings are placed by those numbers and checked against them: every quad
must lie on the body, the breath point on the helmet's window, the gas point
on the tank's valve.
"""
import math

import cairo

import artkit as K

# Pose table of the unmirrored pictures (the mirrored poses are the same
# picture flipped): hit quad P1..P4, breath point, gas point.
POSES = {
    "vodolaz_str": [(87, 41), (15, 41), (15, 83), (85, 85), (45, 23), (12, 62)],
    "vodolaz_up": [(70, 10), (26, 58), (48, 85), (92, 29), (30, 21), (28, 73)],
    "vodolaz_down": [(37, 23), (19, 39), (62, 85), (88, 66), (71, 25), (22, 32)],
    "vodolaz_dance": [(74, 29), (33, 73), (55, 112), (92, 48), (41, 20), (37, 84)],
}
# Which corner of the level pose each picture's corner is: diving turns the
# diver nose down, so its first corner is the level pose's second.
CORNER_ORDER = {"vodolaz_str": (0, 1, 2, 3), "vodolaz_up": (0, 1, 2, 3),
                "vodolaz_down": (1, 2, 3, 0), "vodolaz_dance": (0, 1, 2, 3)}

# Hit quads of the fish kinds, unmirrored (facing left).
FISH_QUADS = {
    1: [(0, 2), (0, 28), (44, 28), (44, 2)],
    2: [(0, 2), (0, 28), (44, 28), (44, 2)],
    3: [(1, 12), (21, 43), (50, 29), (29, 2)],
    4: [(0, 7), (4, 24), (44, 43), (51, 7)],
    5: [(0, 2), (0, 28), (44, 28), (44, 2)],
    6: [(12, 1), (2, 41), (48, 43), (40, 1)],
    7: [(3, 15), (44, 57), (175, 57), (189, 21)],
}

SUIT = (1.0, 0.78, 0.15)
SUIT_DARK = (0.45, 0.30, 0.05)
BRASS_LIGHT = (1.0, 0.93, 0.6)
BRASS = (0.80, 0.52, 0.12)
FLIPPER = (0.15, 0.55, 0.85)
TANK = (0.55, 0.62, 0.70)


# ---------------------------------------------------------------- placing

def similarity(src, dst, weights):
    """Rotation, uniform scale and shift that best map src points on dst."""
    W = sum(weights)
    sx = sum(w * p[0] for w, p in zip(weights, src)) / W
    sy = sum(w * p[1] for w, p in zip(weights, src)) / W
    dx = sum(w * p[0] for w, p in zip(weights, dst)) / W
    dy = sum(w * p[1] for w, p in zip(weights, dst)) / W
    na = nb = den = 0.0
    for w, (x, y), (u, v) in zip(weights, src, dst):
        x, y, u, v = x - sx, y - sy, u - dx, v - dy
        na += w * (x * u + y * v)
        nb += w * (x * v - y * u)
        den += w * (x * x + y * y)
    a, b = na / den, nb / den
    return cairo.Matrix(a, b, -b, a, dx - (a * sx - b * sy), dy - (b * sx + a * sy))


def pose_matrix(name):
    """Places the level-pose drawing so that it fits the pose's own numbers;
    the breath and gas points weigh most, as bubbles must leave from them."""
    base = POSES["vodolaz_str"]
    order = CORNER_ORDER[name]
    src = [base[i] for i in order] + base[4:]
    return similarity(src, POSES[name], [1, 1, 1, 1, 5, 5])


def alpha_at(surf, x, y):
    surf.flush()
    if not (0 <= x < surf.get_width() and 0 <= y < surf.get_height()):
        return 0
    return surf.get_data()[int(y) * surf.get_stride() + int(x) * 4 + 3]


def point_in_quad(px, py, quad):
    inside = False
    n = len(quad)
    for i in range(n):
        (x1, y1), (x2, y2) = quad[i], quad[(i + 1) % n]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def quad_coverage(surf, x0, quad):
    """Share of the quad's pixels that the picture covers (alpha above half)."""
    xs = [p[0] for p in quad]
    ys = [p[1] for p in quad]
    total = hit = 0
    for y in range(int(min(ys)), int(max(ys)) + 1):
        for x in range(int(min(xs)), int(max(xs)) + 1):
            if point_in_quad(x + 0.5, y + 0.5, quad):
                total += 1
                hit += alpha_at(surf, x0 + x, y) > 128
    return hit / max(1, total)


def check_diver(name, surf, tw, tiles):
    """Fails the build when a tile breaks the pose table."""
    p = POSES[name]
    for k in range(tiles):
        cover = quad_coverage(surf, k * tw, p[:4])
        if cover < 0.8:
            raise SystemExit("%s tile %d: the hit quad is only %.0f%% on the body"
                             % (name, k, cover * 100))
        for what, (x, y) in (("breath", p[4]), ("gas", p[5])):
            if alpha_at(surf, k * tw + x, y) < 200:
                raise SystemExit("%s tile %d: the %s point lies off the picture" % (name, k, what))


def check_fish(kind, surf, tw, tiles):
    quad = FISH_QUADS[kind]
    for k in range(tiles):
        cover = quad_coverage(surf, k * tw, quad)
        if cover < 0.6:
            raise SystemExit("fish%d tile %d: the hit quad is only %.0f%% on the body"
                             % (kind, k, cover * 100))


# ---------------------------------------------------------------- the diver

def limb(ctx, pts, width, colour, dark=SUIT_DARK):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.set_source_rgb(*dark)
    ctx.set_line_width(width + 3)
    ctx.stroke_preserve()
    ctx.set_source_rgb(*colour)
    ctx.set_line_width(width)
    ctx.stroke()


def flipper(ctx, x, y, angle, length=16):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.move_to(0, -3)
    ctx.curve_to(length * 0.5, -6, length, -7, length + 2, -4)
    ctx.line_to(length + 2, 5)
    ctx.curve_to(length, 7, length * 0.5, 6, 0, 3)
    ctx.close_path()
    ctx.set_source_rgb(*FLIPPER)
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.OUTLINE, 0.9)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.restore()


def helmet(ctx, cx, cy, r, face="happy", window=(6, 0)):
    # collar
    K.rounded_rect(ctx, cx - r * 0.75, cy + r * 0.72, r * 1.5, r * 0.4, 3)
    ctx.set_source_rgb(*BRASS)
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.OUTLINE, 0.9)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    g = cairo.RadialGradient(cx - r * 0.4, cy - r * 0.45, r * 0.1, cx, cy, r)
    g.add_color_stop_rgb(0, *BRASS_LIGHT)
    g.add_color_stop_rgb(1, *BRASS)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.OUTLINE, 0.95)
    ctx.set_line_width(1.6)
    ctx.stroke()
    # the valve on top
    K.rounded_rect(ctx, cx - 3, cy - r - 4, 6, 6, 2)
    ctx.set_source_rgb(*BRASS)
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.OUTLINE, 0.9)
    ctx.set_line_width(1)
    ctx.stroke()
    # bolts round the window
    wx, wy = cx + window[0], cy + window[1]
    wr = r * 0.6
    for i in range(6):
        a = i * math.pi / 3 + 0.3
        ctx.arc(wx + math.cos(a) * (wr + 2.6), wy + math.sin(a) * (wr + 2.6), 1.1, 0, 2 * math.pi)
        ctx.set_source_rgb(*SUIT_DARK)
        ctx.fill()
    ctx.arc(wx, wy, wr, 0, 2 * math.pi)
    ctx.set_source_rgb(0.55, 0.86, 0.96)
    ctx.fill_preserve()
    ctx.set_source_rgb(*SUIT_DARK)
    ctx.set_line_width(1.8)
    ctx.stroke()
    # the face behind the glass
    ctx.arc(wx - 0.5, wy + 0.5, wr * 0.72, 0, 2 * math.pi)
    ctx.set_source_rgb(1.0, 0.82, 0.68)
    ctx.fill()
    ctx.set_source_rgb(0.1, 0.1, 0.15)
    ctx.set_line_width(1.2)
    for ex in (-2.6, 2.4):
        if face == "dead":
            ctx.move_to(wx + ex - 1.5, wy - 3.5)
            ctx.line_to(wx + ex + 1.5, wy - 0.5)
            ctx.move_to(wx + ex + 1.5, wy - 3.5)
            ctx.line_to(wx + ex - 1.5, wy - 0.5)
            ctx.stroke()
        else:
            ctx.arc(wx + ex, wy - 2, 1.2, 0, 2 * math.pi)
            ctx.fill()
    if face == "dead":
        ctx.arc(wx - 0.5, wy + 4.5, 2.2, 0, 2 * math.pi)
        ctx.stroke()
    else:
        ctx.arc(wx - 0.5, wy + 1.0, 3.2, 0.35, math.pi - 0.35)
        ctx.stroke()
    # glint on the glass
    ctx.arc(wx - wr * 0.45, wy - wr * 0.45, 1.6, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()


def tank(ctx):
    """The gas tank low on the back; its valve is the gas point (12, 62)."""
    K.rounded_rect(ctx, 3, 63, 18, 25, 6)
    ctx.set_source(K.vgradient(63, 88, [(0, K.mix(TANK, (1, 1, 1), 0.35)), (1, TANK)]))
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.OUTLINE, 0.95)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ctx.rectangle(4, 73, 16, 4)
    ctx.set_source_rgb(0.9, 0.25, 0.25)
    ctx.fill()
    # the valve: a brass wheel on the tank's neck
    ctx.rectangle(10, 59, 4, 5)
    ctx.set_source_rgb(*BRASS)
    ctx.fill()
    ctx.arc(12, 61.5, 4.2, 0, 2 * math.pi)
    ctx.set_source_rgb(*BRASS_LIGHT)
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.OUTLINE, 0.95)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.move_to(8.5, 61.5)
    ctx.line_to(15.5, 61.5)
    ctx.move_to(12, 58)
    ctx.line_to(12, 65)
    ctx.set_line_width(1)
    ctx.stroke()


def hose(ctx):
    ctx.move_to(14, 60)
    ctx.curve_to(8, 44, 14, 26, 24, 24)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgb(*K.OUTLINE)
    ctx.set_line_width(4)
    ctx.stroke_preserve()
    ctx.set_source_rgb(0.25, 0.28, 0.32)
    ctx.set_line_width(2.4)
    ctx.stroke()


def torso(ctx, suit=SUIT):
    """The round suit, drawn over the level pose's hit quad."""
    ctx.move_to(22, 40)
    ctx.curve_to(42, 33, 64, 35, 74, 46)
    ctx.curve_to(80, 58, 78, 76, 64, 84)
    ctx.curve_to(46, 90, 26, 89, 15, 83)
    ctx.curve_to(10, 68, 12, 50, 22, 40)
    ctx.close_path()
    g = cairo.LinearGradient(0, 36, 0, 89)
    g.add_color_stop_rgb(0, *K.mix(suit, (1, 1, 0.85), 0.35))
    g.add_color_stop_rgb(1, *K.mix(suit, (0.6, 0.3, 0.0), 0.35))
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.OUTLINE, 0.95)
    ctx.set_line_width(1.6)
    ctx.stroke()
    # belt with its buckle
    ctx.move_to(15, 64)
    ctx.curve_to(35, 70, 58, 70, 77, 62)
    ctx.set_source_rgb(0.35, 0.22, 0.05)
    ctx.set_line_width(4)
    ctx.stroke()
    K.rounded_rect(ctx, 44, 65, 8, 6, 1.5)
    ctx.set_source_rgb(*BRASS_LIGHT)
    ctx.fill()


def diver_figure(ctx, k, mood="swim"):
    """The diver in the level pose, facing right; k is the animation tile."""
    phase = k * math.pi / 2
    kick = math.sin(phase)
    stroke = math.cos(phase)
    suit = SUIT if mood != "dead" else K.mix(SUIT, (0.6, 0.65, 0.7), 0.55)
    if mood == "dance":
        kick, stroke = math.sin(phase) * 1.4, math.sin(phase)
    # back leg, behind the body
    limb(ctx, [(40, 80), (26 - 4 * kick, 84), (14 - 6 * kick, 86)], 8,
         K.mix(suit, (0.6, 0.4, 0.1), 0.25))
    flipper(ctx, 14 - 6 * kick, 86, math.pi * 0.95 + 0.2 * kick, 11)
    hose(ctx)
    torso(ctx, suit)
    tank(ctx)
    # front leg, kicking forward under the body
    limb(ctx, [(52, 76), (72 + 2 * kick, 78 - kick), (84, 80 - 2 * kick)], 13, suit)
    flipper(ctx, 84, 81 - 2 * kick, -0.2 * kick, 10)
    # the arm: paddling forward, waving while dancing, limp when dead
    if mood == "dance":
        hand = (88 + 3 * stroke, 30 - 10 * stroke)
        limb(ctx, [(58, 52), (76, 46), hand], 11, suit)
    elif mood == "dead":
        hand = (86, 58 + 2 * stroke)
        limb(ctx, [(58, 52), (76, 56), hand], 11, suit)
    else:
        hand = (90, 49 + 5 * stroke)
        limb(ctx, [(58, 52), (76, 51 + 2 * stroke), hand], 11, suit)
    ctx.arc(hand[0], hand[1], 4, 0, 2 * math.pi)
    ctx.set_source_rgb(*BRASS)
    ctx.fill_preserve()
    ctx.set_source_rgba(*K.OUTLINE, 0.9)
    ctx.set_line_width(1)
    ctx.stroke()
    helmet(ctx, 40, 21, 18, "dead" if mood == "dead" else "happy")


def draw_diver(name, mood="swim"):
    def draw(ctx, k, w, h):
        ctx.save()
        if name != "vodolaz_dead":
            ctx.transform(pose_matrix(name))
        elif k % 2:
            # a killed diver drifts up and wobbles a little
            ctx.translate(50, 45)
            ctx.rotate(math.radians(4 if k == 1 else -4))
            ctx.translate(-50, -45)
        diver_figure(ctx, k, mood)
        ctx.restore()
    return draw


# ---------------------------------------------------------------- fish

def outline(ctx, width=1.3, alpha=0.9):
    ctx.set_source_rgba(*K.OUTLINE, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def eye(ctx, x, y, r, look=-1):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    outline(ctx, max(0.8, r * 0.25))
    ctx.arc(x + look * r * 0.3, y, r * 0.55, 0, 2 * math.pi)
    ctx.set_source_rgb(0.05, 0.08, 0.15)
    ctx.fill()
    ctx.arc(x + look * r * 0.1, y - r * 0.3, r * 0.2, 0, 2 * math.pi)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def body_fill(ctx, top, bottom, y0, y1):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    ctx.set_source(g)
    ctx.fill_preserve()
    outline(ctx)


def tail(ctx, x, y, h, wag, colour, length=12):
    """A forked tail at the fish's back end (the right, as fish face left)."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(wag)
    ctx.move_to(0, 0)
    ctx.curve_to(length * 0.5, -h * 0.2, length * 0.8, -h * 0.55, length, -h * 0.55)
    ctx.curve_to(length * 0.7, -h * 0.1, length * 0.7, h * 0.1, length, h * 0.55)
    ctx.curve_to(length * 0.8, h * 0.55, length * 0.5, h * 0.2, 0, 0)
    ctx.close_path()
    ctx.set_source_rgb(*colour)
    ctx.fill_preserve()
    outline(ctx)
    ctx.restore()


def oval_fish(ctx, k, body, light, fin, stripes=None, teeth=False):
    """Kinds 1, 2 and 5: a 45 x 30 fish whose hit quad is its whole box."""
    wag = math.sin(k * 2 * math.pi / 9) * 0.28
    flap = math.sin(k * 2 * math.pi / 9 + 1.2)
    tail(ctx, 33, 15, 26, wag, fin, 11)
    # dorsal and belly fins
    ctx.move_to(12, 5)
    ctx.curve_to(18, -1, 28, 0, 33, 7)
    ctx.line_to(14, 8)
    ctx.close_path()
    ctx.set_source_rgb(*fin)
    ctx.fill_preserve()
    outline(ctx, 1)
    ctx.move_to(16, 25)
    ctx.curve_to(20, 30, 26, 30, 29, 25)
    ctx.close_path()
    ctx.set_source_rgb(*fin)
    ctx.fill_preserve()
    outline(ctx, 1)
    ctx.save()
    ctx.translate(19.5, 15)
    ctx.scale(19, 12)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    body_fill(ctx, light, body, 3, 27)
    if stripes:
        ctx.save()
        ctx.translate(19.5, 15)
        ctx.scale(19, 12)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.clip()
        for sx in stripes:
            ctx.rectangle(sx, 0, 4.5, 30)
            ctx.set_source_rgb(1, 1, 1)
            ctx.fill_preserve()
            ctx.set_source_rgba(*K.OUTLINE, 0.7)
            ctx.set_line_width(0.8)
            ctx.stroke()
        ctx.reset_clip()
    # side fin beating
    ctx.move_to(20, 17)
    ctx.curve_to(24, 16 + flap * 3, 27, 19 + flap * 4, 25, 22)
    ctx.close_path()
    ctx.set_source_rgb(*fin)
    ctx.fill_preserve()
    outline(ctx, 0.8)
    eye(ctx, 8, 12, 3.4)
    if teeth:
        ctx.move_to(1.5, 17)
        ctx.line_to(10, 19)
        ctx.set_source_rgba(*K.OUTLINE, 0.9)
        ctx.set_line_width(1.2)
        ctx.stroke()
        for tx in (3, 5.5, 8):
            ctx.move_to(tx - 1.2, 17.5 + (tx - 1.5) * 0.2)
            ctx.line_to(tx, 20.5)
            ctx.line_to(tx + 1.2, 17.8 + (tx - 1.5) * 0.2)
            ctx.close_path()
            ctx.set_source_rgb(1, 1, 1)
            ctx.fill()
    else:
        ctx.arc(4.5, 17, 2.2, 0.2, 1.9)
        ctx.set_source_rgba(*K.OUTLINE, 0.9)
        ctx.set_line_width(1)
        ctx.stroke()


def fish1(ctx, k, w, h):
    """Clownfish: orange with white bands."""
    oval_fish(ctx, k, (0.95, 0.42, 0.05), (1.0, 0.72, 0.35), (0.95, 0.35, 0.05), stripes=[9, 21])


def fish2(ctx, k, w, h):
    """Blue tang: blue with a yellow tail."""
    oval_fish(ctx, k, (0.10, 0.30, 0.85), (0.40, 0.65, 1.0), (1.0, 0.85, 0.15))
    ctx.move_to(12, 9)
    ctx.curve_to(20, 6, 28, 10, 30, 16)
    ctx.curve_to(24, 13, 18, 12, 12, 9)
    ctx.set_source_rgb(0.05, 0.1, 0.35)
    ctx.fill()


def fish5(ctx, k, w, h):
    """Piranha: red belly, dark back, teeth."""
    oval_fish(ctx, k, (0.85, 0.12, 0.18), (0.55, 0.58, 0.66), (0.45, 0.12, 0.15), teeth=True)


def fish3(ctx, k, w, h):
    """Puffer: a round yellow ball with spikes, tilted like its quad."""
    wag = math.sin(k * 2 * math.pi / 9) * 0.3
    puff = 1 + 0.04 * math.sin(k * 2 * math.pi / 9)
    cx, cy, r = 25, 22.5, 17.5 * puff
    tail(ctx, cx + r - 3, cy + 4, 18, wag + 0.35, (0.95, 0.6, 0.1), 10)
    for i in range(14):
        a = i * 2 * math.pi / 14
        ctx.move_to(cx + math.cos(a - 0.12) * r, cy + math.sin(a - 0.12) * r)
        ctx.line_to(cx + math.cos(a) * (r + 4), cy + math.sin(a) * (r + 4))
        ctx.line_to(cx + math.cos(a + 0.12) * r, cy + math.sin(a + 0.12) * r)
        ctx.close_path()
        ctx.set_source_rgb(0.85, 0.55, 0.1)
        ctx.fill()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    body_fill(ctx, (1.0, 0.95, 0.45), (0.95, 0.70, 0.10), cy - r, cy + r)
    for sx, sy in ((30, 14), (34, 24), (26, 30), (18, 26)):
        ctx.arc(sx, sy, 1.6, 0, 2 * math.pi)
        ctx.set_source_rgb(0.7, 0.45, 0.05)
        ctx.fill()
    eye(ctx, 15, 17, 4.5)
    ctx.arc(11, 25, 2.8, 0, 2 * math.pi)
    ctx.set_source_rgb(0.9, 0.35, 0.35)
    ctx.fill_preserve()
    outline(ctx, 1)


def fish4(ctx, k, w, h):
    """Angelfish: a purple wedge with yellow bands and a long sweeping fin."""
    wag = math.sin(k * 2 * math.pi / 9) * 0.22
    sweep = math.sin(k * 2 * math.pi / 9 + 0.8) * 2
    tail(ctx, 46, 14, 16, wag, (0.95, 0.8, 0.2), 6)
    # the sail-like fins, top and bottom
    ctx.move_to(8, 7)
    ctx.curve_to(20, 0, 40, 1, 51, 4)
    ctx.line_to(44, 10)
    ctx.close_path()
    ctx.set_source_rgb(0.55, 0.25, 0.75)
    ctx.fill_preserve()
    outline(ctx, 1)
    ctx.move_to(8, 24)
    ctx.curve_to(24, 32, 38, 40, 45 + sweep, 44)
    ctx.curve_to(46, 34, 48, 24, 46, 16)
    ctx.close_path()
    ctx.set_source_rgb(0.55, 0.25, 0.75)
    ctx.fill_preserve()
    outline(ctx, 1)
    ctx.move_to(0, 12)
    ctx.curve_to(2, 6, 10, 5, 20, 5)
    ctx.line_to(49, 6)
    ctx.curve_to(51, 14, 50, 26, 46, 36)
    ctx.curve_to(30, 34, 12, 28, 3, 22)
    ctx.curve_to(0, 19, -0.5, 15, 0, 12)
    ctx.close_path()
    body_fill(ctx, (0.80, 0.55, 1.0), (0.45, 0.20, 0.70), 5, 36)
    for sx in (15, 27, 39):
        ctx.move_to(sx, 5.5)
        ctx.curve_to(sx + 2, 14, sx + 2, 24, sx - 1 + sx * 0.08, 30 + sx * 0.1)
        ctx.set_source_rgb(1.0, 0.85, 0.25)
        ctx.set_line_width(3.5)
        ctx.stroke()
    eye(ctx, 8, 12, 3.4)
    ctx.arc(3, 17, 1.8, 0.2, 1.9)
    ctx.set_source_rgba(*K.OUTLINE, 0.9)
    ctx.set_line_width(1)
    ctx.stroke()


def fish6(ctx, k, w, h):
    """Octopus: a red dome with eight wavy arms spread below."""
    t = k * 2 * math.pi / 9
    for i in range(8):
        x0 = 13 + i * 3.5
        x1 = 2 + i * 6.6
        wave = math.sin(t + i * 0.9) * 2.5
        ctx.move_to(x0 - 2, 22)
        ctx.curve_to(x0 - 2 + wave, 32, x1 + wave, 34, x1, 43)
        ctx.curve_to(x1 + 2.5, 43, x1 + 3 + wave, 34, x0 + 2.5, 22)
        ctx.close_path()
        ctx.set_source_rgb(0.92, 0.30, 0.25) if i % 2 else ctx.set_source_rgb(0.85, 0.22, 0.20)
        ctx.fill_preserve()
        outline(ctx, 0.9)
    ctx.move_to(4, 30)
    ctx.curve_to(4, 9, 12, 0, 26, 0.5)
    ctx.curve_to(40, 1, 48, 9, 48, 30)
    ctx.curve_to(36, 35, 16, 35, 4, 30)
    ctx.close_path()
    body_fill(ctx, (1.0, 0.55, 0.45), (0.85, 0.20, 0.18), 0, 34)
    for sx, sy in ((30, 8), (36, 14), (24, 5)):
        ctx.arc(sx, sy, 2.2, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 0.85, 0.8, 0.7)
        ctx.fill()
    eye(ctx, 14, 19, 4.2)
    eye(ctx, 26, 19, 4.2)
    ctx.arc(20, 26, 2.5, 0.3, math.pi - 0.3)
    ctx.set_source_rgba(*K.OUTLINE, 0.9)
    ctx.set_line_width(1.1)
    ctx.stroke()


def fish7(ctx, k, w, h):
    """Shark: long and grey-blue, nose to the left, a grin of white teeth."""
    wag = math.sin(k * 2 * math.pi / 9) * 0.18
    # tail fin
    ctx.save()
    ctx.translate(172, 34)
    ctx.rotate(wag)
    ctx.move_to(-6, -4)
    ctx.curve_to(4, -14, 10, -26, 17, -33)
    ctx.curve_to(18, -18, 15, -6, 12, 0)
    ctx.curve_to(15, 6, 17, 14, 14, 22)
    ctx.curve_to(8, 16, 2, 10, -6, 6)
    ctx.close_path()
    ctx.set_source_rgb(0.38, 0.50, 0.64)
    ctx.fill_preserve()
    outline(ctx)
    ctx.restore()
    # dorsal fin
    ctx.move_to(84, 17)
    ctx.curve_to(92, 8, 100, 1, 112, 0)
    ctx.curve_to(110, 8, 112, 14, 120, 20)
    ctx.close_path()
    ctx.set_source_rgb(0.38, 0.50, 0.64)
    ctx.fill_preserve()
    outline(ctx)
    # body
    ctx.move_to(2, 22)
    ctx.curve_to(8, 12, 40, 11, 90, 15)
    ctx.curve_to(130, 18, 160, 24, 178, 31)
    ctx.curve_to(160, 44, 140, 56, 100, 58)
    ctx.curve_to(60, 60, 30, 54, 14, 44)
    ctx.curve_to(4, 38, 0, 30, 2, 22)
    ctx.close_path()
    body_fill(ctx, (0.62, 0.74, 0.86), (0.36, 0.48, 0.62), 11, 58)
    # white belly
    ctx.move_to(12, 40)
    ctx.curve_to(40, 46, 90, 50, 150, 46)
    ctx.curve_to(130, 54, 100, 58, 70, 58)
    ctx.curve_to(40, 56, 22, 50, 12, 40)
    ctx.close_path()
    ctx.set_source_rgb(0.93, 0.96, 1.0)
    ctx.fill()
    # pectoral fin, flapping
    flap = math.sin(k * 2 * math.pi / 9 + 1) * 3
    ctx.move_to(58, 44)
    ctx.curve_to(66, 52, 70, 58 + flap, 82, 59 + flap)
    ctx.curve_to(80, 52, 78, 46, 76, 42)
    ctx.close_path()
    ctx.set_source_rgb(0.42, 0.55, 0.70)
    ctx.fill_preserve()
    outline(ctx)
    # gills
    for gx in (44, 50, 56):
        ctx.move_to(gx, 28)
        ctx.curve_to(gx - 2, 33, gx - 2, 37, gx, 40)
        ctx.set_source_rgba(*K.OUTLINE, 0.5)
        ctx.set_line_width(1.2)
        ctx.stroke()
    # grin
    ctx.move_to(8, 36)
    ctx.curve_to(16, 41, 24, 41, 32, 37)
    ctx.set_source_rgba(*K.OUTLINE, 0.9)
    ctx.set_line_width(1.6)
    ctx.stroke()
    for i in range(6):
        tx = 10 + i * 3.8
        ty = 37.5 + math.sin(i / 5 * math.pi) * 2.6
        ctx.move_to(tx - 1.4, ty)
        ctx.line_to(tx, ty + 3)
        ctx.line_to(tx + 1.4, ty)
        ctx.close_path()
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    eye(ctx, 24, 25, 4)
    # eyebrow: a shark, but a friendly one
    ctx.move_to(19, 18.5)
    ctx.curve_to(22, 17, 26, 17, 29, 19)
    ctx.set_source_rgba(*K.OUTLINE, 0.9)
    ctx.set_line_width(1.4)
    ctx.stroke()


FISH_DRAWINGS = {1: fish1, 2: fish2, 3: fish3, 4: fish4, 5: fish5, 6: fish6, 7: fish7}
