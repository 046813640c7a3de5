#!/usr/bin/env python3
"""Draws the calculator's two images and writes them next to this file.

BITMAP0.bmp  343 x 159, 32 bpp, BI_RGB, bottom-up: the bridge rectifier schematic.
ICON0.ico    one 48 x 48 image at 24 bpp with an all-opaque AND mask: a wired diode.
ICON0.png    the same icon picture for the Linux desktop entry.

Only the standard library is used, so the images can be redrawn on any machine
with Python 3; the outputs are committed and the build only embeds them.
Run it again after changing a shape:  python3 resources/draw_images.py [OUT_DIR]
"""

import math
import os
import struct
import sys
import zlib

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
RED = (255, 0, 0)
BLUE = (0, 0, 255)

# Each pixel is split into SUB x SUB samples: lines that sit on the pixel grid
# stay pure black, slanted ones get a light edge that survives the reduction
# of the schematic to 260 x 121 without turning into stairs.
SUB = 4


class Canvas:
    """An RGB raster; shapes are painted by the fraction of samples they cover."""

    def __init__(self, width, height, background=WHITE):
        self.width = width
        self.height = height
        self.rows = [[background] * width for _ in range(height)]

    def paint(self, box, inside, colour):
        """Blends `colour` over every pixel of `box` by the share of its samples
        for which inside(x, y) holds. `box` is (x0, y0, x1, y1) in pixels."""
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)) - 1)
        y0 = max(0, int(math.floor(y0)) - 1)
        x1 = min(self.width, int(math.ceil(x1)) + 1)
        y1 = min(self.height, int(math.ceil(y1)) + 1)
        offsets = [(i + 0.5) / SUB for i in range(SUB)]
        total = SUB * SUB
        for py in range(y0, y1):
            row = self.rows[py]
            for px in range(x0, x1):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if inside(px + ox, py + oy):
                            hits += 1
                if hits:
                    a = hits / total
                    old = row[px]
                    row[px] = tuple(int(round(o + (c - o) * a)) for o, c in zip(old, colour))

    def paint_fn(self, box, shade):
        """Like paint, but shade(x, y) returns a colour or None per sample; the
        samples' colours are averaged over the uncovered ones' old colour."""
        x0, y0, x1, y1 = box
        x0 = max(0, int(math.floor(x0)) - 1)
        y0 = max(0, int(math.floor(y0)) - 1)
        x1 = min(self.width, int(math.ceil(x1)) + 1)
        y1 = min(self.height, int(math.ceil(y1)) + 1)
        offsets = [(i + 0.5) / SUB for i in range(SUB)]
        total = SUB * SUB
        for py in range(y0, y1):
            row = self.rows[py]
            for px in range(x0, x1):
                acc = [0.0, 0.0, 0.0]
                for oy in offsets:
                    for ox in offsets:
                        c = shade(px + ox, py + oy)
                        if c is None:
                            c = row[px]
                        for k in range(3):
                            acc[k] += c[k]
                row[px] = tuple(int(round(v / total)) for v in acc)


# --- shapes -----------------------------------------------------------------

def _segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    qx, qy = ax + t * dx - x, ay + t * dy - y
    return math.hypot(qx, qy)


def wire(canvas, points, width=2.0, colour=BLACK):
    """A polyline with square caps: on whole-pixel coordinates an even width
    fills whole pixel rows or columns, so straight wires come out crisp."""
    h = width / 2.0
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        length = math.hypot(bx - ax, by - ay)
        ux, uy = (bx - ax) / length, (by - ay) / length

        def inside(x, y, ax=ax, ay=ay, ux=ux, uy=uy, length=length):
            s = (x - ax) * ux + (y - ay) * uy
            t = -(x - ax) * uy + (y - ay) * ux
            return -h <= s <= length + h and -h <= t <= h

        canvas.paint((min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h),
                     inside, colour)


def stroke(canvas, points, width=2.0, colour=BLACK):
    """A polyline with round caps and joins, for curves and slanted lines."""
    h = width / 2.0
    segments = list(zip(points, points[1:]))
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        return any(_segment_distance(x, y, a[0], a[1], b[0], b[1]) <= h for a, b in segments)

    canvas.paint((min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h), inside, colour)


def disc(canvas, cx, cy, r, colour=BLACK):
    canvas.paint((cx - r, cy - r, cx + r, cy + r),
                 lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)


def ring(canvas, cx, cy, r, width=1.5, colour=BLACK, fill=WHITE):
    """A small circle (a terminal): filled with `fill` so a wire ending at its
    centre stops at its edge."""
    outer = r + width / 2.0
    disc(canvas, cx, cy, outer, colour)
    disc(canvas, cx, cy, r - width / 2.0, fill)


def rect(canvas, x0, y0, x1, y1, colour=BLACK):
    canvas.paint((x0, y0, x1, y1), lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, colour)


def plus_sign(canvas, cx, cy, size, width, colour):
    h = size / 2.0
    w = width / 2.0
    rect(canvas, cx - h, cy - w, cx + h, cy + w, colour)
    rect(canvas, cx - w, cy - h, cx + w, cy + h, colour)


def minus_sign(canvas, cx, cy, size, width, colour):
    rect(canvas, cx - size / 2.0, cy - width / 2.0, cx + size / 2.0, cy + width / 2.0, colour)


def tilde(canvas, cx, cy, width, height, line=2.0, colour=BLACK):
    """One full period of a sine wave: the mark of an alternating voltage."""
    steps = 24
    points = []
    for i in range(steps + 1):
        u = i / steps
        points.append((cx - width / 2.0 + u * width, cy - height / 2.0 * math.sin(2 * math.pi * u)))
    stroke(canvas, points, line, colour)


def diode(canvas, ax, ay, kx, ky, length=16.0, half_width=9.0, line=1.8):
    """A diode symbol centred between anode point A and cathode point K of a
    wire: a triangle pointing from A to K, with the bar at its tip."""
    mx, my = (ax + kx) / 2.0, (ay + ky) / 2.0
    d = math.hypot(kx - ax, ky - ay)
    ux, uy = (kx - ax) / d, (ky - ay) / d
    nx, ny = -uy, ux
    base = (mx - ux * length / 2.0, my - uy * length / 2.0)
    tip = (mx + ux * length / 2.0, my + uy * length / 2.0)
    b1 = (base[0] + nx * half_width, base[1] + ny * half_width)
    b2 = (base[0] - nx * half_width, base[1] - ny * half_width)

    def in_triangle(x, y):
        # Inside when on the same side of all three edges.
        def side(p, q):
            return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])
        s1, s2, s3 = side(b1, b2), side(b2, tip), side(tip, b1)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    xs = [b1[0], b2[0], tip[0]]
    ys = [b1[1], b2[1], tip[1]]
    canvas.paint((min(xs), min(ys), max(xs), max(ys)), in_triangle, BLACK)
    bar1 = (tip[0] + nx * half_width, tip[1] + ny * half_width)
    bar2 = (tip[0] - nx * half_width, tip[1] - ny * half_width)
    stroke(canvas, [bar1, bar2], line + 0.6)


# --- the schematic ------------------------------------------------------------

def draw_schematic():
    c = Canvas(343, 159)

    # The diamond of diodes; its corners: T top, B bottom, L left (-), R right (+).
    cx, cy, half = 142, 74, 56
    T, B = (cx, cy - half), (cx, cy + half)
    L, R = (cx - half, cy), (cx + half, cy)
    upper_rail, lower_rail = R[1], 148
    cap_x = 262
    term_x = 312
    in_x = 14

    # Input leads from the left to the top and bottom corners.
    wire(c, [(in_x, T[1]), T])
    wire(c, [(in_x, B[1]), B])
    ring(c, in_x, T[1], 3.5)
    ring(c, in_x, B[1], 3.5)
    tilde(c, in_x + 6, cy, 24, 10, 2.4)

    # Diamond edges, each carrying a diode that conducts towards R, away from L.
    for a, k in ((L, T), (T, R), (L, B), (B, R)):
        stroke(c, [a, k], 2.0)
        diode(c, a[0], a[1], k[0], k[1])

    # Outputs: L down to the lower rail, R straight on as the upper rail.
    wire(c, [L, (L[0], lower_rail), (term_x, lower_rail)])
    wire(c, [R, (term_x, upper_rail)])

    # Polarised smoothing capacitor across the rails, its "+" plate on top.
    plate_half, gap = 14, 8
    plate_mid = (upper_rail + lower_rail) // 2
    top_plate, bottom_plate = plate_mid - gap // 2, plate_mid + gap // 2
    wire(c, [(cap_x, upper_rail), (cap_x, top_plate)])
    wire(c, [(cap_x, bottom_plate), (cap_x, lower_rail)])
    rect(c, cap_x - plate_half, top_plate - 3, cap_x + plate_half, top_plate)
    rect(c, cap_x - plate_half, bottom_plate, cap_x + plate_half, bottom_plate + 3)
    plus_sign(c, cap_x - plate_half - 7, top_plate - 9, 8, 2, BLACK)

    # Output terminals and their polarity marks.
    ring(c, term_x, upper_rail, 4)
    ring(c, term_x, lower_rail, 4)
    plus_sign(c, term_x + 15, upper_rail, 12, 3, RED)
    minus_sign(c, term_x + 15, lower_rail, 12, 3, BLUE)

    # Junctions.
    for x, y in (T, B, L, R, (cap_x, upper_rail), (cap_x, lower_rail)):
        disc(c, x, y, 3.6)
    return c


# --- the icon ---------------------------------------------------------------

def draw_icon():
    size = 48
    c = Canvas(size, size)
    # The diode lies along the diagonal; s runs along it from the centre
    # (towards the lower right), t across it.
    mid = size / 2.0
    ux = uy = 1.0 / math.sqrt(2.0)
    body_half, radius = 11.0, 6.5
    band_from, band_to = 5.0, 8.5           # the cathode band, near the lower-right end
    lead_half_width = 1.3

    def shade(x, y):
        dx, dy = x - mid, y - mid
        s = dx * ux + dy * uy
        t = -dx * uy + dy * ux
        # Rounded ends make the body read as a cylinder seen from the side.
        ends = max(0.0, abs(s) - (body_half - radius * 0.45))
        if abs(t) <= radius and (ends / (radius * 0.45)) ** 2 + (t / radius) ** 2 <= 1.0:
            # Light from the upper right: a bright streak off the axis.
            k = t / radius
            light = math.cos(min(1.0, abs(k + 0.35)) * math.pi / 2.0)
            if band_from <= s <= band_to:
                v = int(175 + 70 * light)
                return (v, v, min(255, v + 6))
            v = int(28 + 80 * light ** 3)
            return (v, v, v + 4)
        if abs(t) <= lead_half_width:
            v = int(150 - 40 * (t / lead_half_width) ** 2)
            return (v, v, v)
        return None

    c.paint_fn((0, 0, size, size), shade)
    return c


# --- file writers -------------------------------------------------------------

def bmp_32(canvas):
    """BITMAPFILEHEADER + BITMAPINFOHEADER + bottom-up BGRX rows (X = 0)."""
    w, h = canvas.width, canvas.height
    pixels = bytearray()
    for row in reversed(canvas.rows):
        for r, g, b in row:
            pixels += bytes((b, g, r, 0))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 32, 0, len(pixels), 3780, 3780, 0, 0)
    offset = 14 + len(info)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def ico_24(canvas):
    """ICONDIR with one entry; the image is a DIB of doubled height: 24-bit
    colour rows bottom-up, then a 1-bit AND mask of zeros (all opaque)."""
    w, h = canvas.width, canvas.height
    xor_stride = (w * 24 + 31) // 32 * 4
    and_stride = (w + 31) // 32 * 4
    xor = bytearray()
    for row in reversed(canvas.rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += bytes(xor_stride - len(line))
        xor += line
    mask = bytes(and_stride * h)
    info = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + mask
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w % 256, h % 256, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


def png_rgb(canvas):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in canvas.rows:
        raw.append(0)  # filter: none
        for px in row:
            raw += bytes(px)
    header = struct.pack('>IIBBBBB', canvas.width, canvas.height, 8, 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out_dir, exist_ok=True)
    icon = draw_icon()
    outputs = {
        'BITMAP0.bmp': bmp_32(draw_schematic()),
        'ICON0.ico': ico_24(icon),
        'ICON0.png': png_rgb(icon),
    }
    for name, data in outputs.items():
        with open(os.path.join(out_dir, name), 'wb') as f:
            f.write(data)
        print(f'{name}: {len(data)} bytes')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
