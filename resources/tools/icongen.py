#!/usr/bin/python3
"""Draws the menu, toolbar and tree pictograms (32x32 RGBA PNG) and the quick-setup
wizard's pictures into resources/images.

Standard library only. Each picture is drawn with a few shapes on a 4x finer grid (2x for
the large ones) and box-filtered down, which gives smooth edges; the output is
byte-for-byte reproducible.

  resources/tools/icongen.py                 writes every picture
  resources/tools/icongen.py --out DIR       writes them elsewhere
  resources/tools/icongen.py --list          prints the file names
  resources/tools/icongen.py edit_Cut ...    writes only the named ones
"""
import argparse
import math
import os
import struct
import sys
import zlib

SIZE = 32
SS = 4  # samples per pixel along each axis

# The palette: dark ink for outlines and strokes, a few flat fills.
INK = (43, 52, 64)
WHITE = (255, 255, 255)
PAPER = (250, 250, 246)
LIGHT = (214, 222, 230)
GREY = (132, 144, 156)
BLUE = (38, 118, 206)
SKY = (120, 180, 236)
GREEN = (36, 150, 74)
RED = (212, 56, 52)
AMBER = (242, 166, 30)
YELLOW = (250, 218, 94)
BROWN = (156, 104, 56)


class Canvas:
    def __init__(self, width=SIZE, height=SIZE, ss=SS):
        self.width, self.height, self.ss = width, height, ss
        self.n = width * ss  # samples per row
        self.rows = height * ss
        self.px = [None] * (self.n * self.rows)  # None = transparent, else (r, g, b, a)

    # -- the one primitive: fill every sample whose centre passes the test
    def fill(self, inside, box, col, alpha=255):
        x0, y0, x1, y1 = box
        n, ss = self.n, self.ss
        sx0 = max(0, int(math.floor(x0 * ss)) - 1)
        sy0 = max(0, int(math.floor(y0 * ss)) - 1)
        sx1 = min(n, int(math.ceil(x1 * ss)) + 1)
        sy1 = min(self.rows, int(math.ceil(y1 * ss)) + 1)
        c = (col[0], col[1], col[2], alpha)
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / ss
            row = sy * n
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / ss
                if inside(x, y):
                    if alpha == 255 or self.px[row + sx] is None:
                        self.px[row + sx] = c
                    else:
                        b = self.px[row + sx]
                        a = alpha / 255.0
                        self.px[row + sx] = (round(b[0] * (1 - a) + col[0] * a),
                                             round(b[1] * (1 - a) + col[1] * a),
                                             round(b[2] * (1 - a) + col[2] * a), b[3])

    def clear(self, inside, box):
        x0, y0, x1, y1 = box
        n, ss = self.n, self.ss
        for sy in range(max(0, int(y0 * ss) - 1), min(self.rows, int(math.ceil(y1 * ss)) + 1)):
            for sx in range(max(0, int(x0 * ss) - 1), min(n, int(math.ceil(x1 * ss)) + 1)):
                if inside((sx + 0.5) / ss, (sy + 0.5) / ss):
                    self.px[sy * n + sx] = None

    # -- shapes, in pixel units of the final picture
    def rect(self, x0, y0, x1, y1, col, alpha=255):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1), col, alpha)

    def rrect(self, x0, y0, x1, y1, r, col):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.fill(inside, (x0, y0, x1, y1), col)

    def box(self, x0, y0, x1, y1, fill, edge=INK, w=1.5, r=1.5):
        """A filled rounded rectangle with an outline."""
        self.rrect(x0, y0, x1, y1, r, edge)
        self.rrect(x0 + w, y0 + w, x1 - w, y1 - w, max(0.0, r - w * 0.5), fill)

    def circle(self, cx, cy, r, col):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r,
                  (cx - r, cy - r, cx + r, cy + r), col)

    def ring(self, cx, cy, r, w, col, a0=None, a1=None):
        """An annulus of width w centred on radius r; a0..a1 limits it to an arc
        (degrees, counter-clockwise from 3 o'clock, screen y down)."""
        ri, ro = r - w / 2.0, r + w / 2.0

        def inside(x, y):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if not (ri * ri <= d <= ro * ro):
                return False
            if a0 is None:
                return True
            a = math.degrees(math.atan2(cy - y, x - cx)) % 360
            lo, hi = a0 % 360, a1 % 360
            return lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
        self.fill(inside, (cx - ro, cy - ro, cx + ro, cy + ro), col)

    def ellipse(self, cx, cy, rx, ry, col):
        self.fill(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1,
                  (cx - rx, cy - ry, cx + rx, cy + ry), col)

    def line(self, x0, y0, x1, y1, w, col, cap=True):
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1e-9
        h = w / 2.0

        def inside(x, y):
            t = ((x - x0) * dx + (y - y0) * dy) / ll
            if not cap and (t < 0 or t > 1):
                return False
            t = min(1.0, max(0.0, t))
            px, py = x0 + t * dx - x, y0 + t * dy - y
            return px * px + py * py <= h * h
        self.fill(inside, (min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h,
                           max(y0, y1) + h), col)

    def hline(self, x0, x1, y, w, col):
        self.rect(x0, y - w / 2.0, x1, y + w / 2.0, col)

    def vline(self, x, y0, y1, w, col):
        self.rect(x - w / 2.0, y0, x + w / 2.0, y1, col)

    def poly(self, pts, col, alpha=255):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]

        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), col, alpha)

    def polyline(self, pts, w, col):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], w, col)

    def png(self):
        n, ss, out = self.n, self.ss, bytearray()
        k = ss * ss
        for py in range(self.height):
            out.append(0)  # filter: none
            for px in range(self.width):
                r = g = b = a = 0
                for sy in range(py * ss, py * ss + ss):
                    for sx in range(px * ss, px * ss + ss):
                        p = self.px[sy * n + sx]
                        if p is not None:
                            r += p[0] * p[3]
                            g += p[1] * p[3]
                            b += p[2] * p[3]
                            a += p[3]
                if a:
                    out += bytes((round(r / a), round(g / a), round(b / a), round(a / k)))
                else:
                    out += b'\0\0\0\0'

        def chunk(tag, data):
            body = tag + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
        return (b'\x89PNG\r\n\x1a\n' +
                chunk(b'IHDR', struct.pack('>IIBBBBB', self.width, self.height, 8, 6, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(bytes(out), 9)) + chunk(b'IEND', b''))


# ---- a small stroke font for the few letters the pictograms carry (grid 0..4 x 0..6)
GLYPHS = {
    'S': [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6),
           (1, 6), (0, 5)]],
    'R': [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    'D': [[(0, 0), (0, 6), (2.5, 6), (4, 4.5), (4, 1.5), (2.5, 0), (0, 0)]],
    'C': [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    'T': [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    'F': [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    'B': [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)],
          [(0, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
    'L': [[(0, 0), (0, 6), (4, 6)]],
    'N': [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    'P': [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    'i': [[(2, 2.5), (2, 6)]],
    'X': [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    'Y': [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    'Q': [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)],
          [(2.5, 4.5), (4.2, 6.3)]],
    'V': [[(0, 0), (2, 6), (4, 0)]],
}


def text(c, s, x, y, h, col, w=1.6):
    """Writes s with its top-left at x,y, letter height h."""
    k = h / 6.0
    for ch in s:
        for stroke in GLYPHS[ch]:
            c.polyline([(x + px * k, y + py * k) for px, py in stroke], w, col)
        x += 5.6 * k


# ---- shared parts

def arrow(c, x0, y0, x1, y1, col, w=3.0, head=6.0):
    """A straight arrow from x0,y0 to a pointed tip at x1,y1."""
    dx, dy = x1 - x0, y1 - y0
    ll = math.hypot(dx, dy)
    ux, uy = dx / ll, dy / ll
    bx, by = x1 - ux * head, y1 - uy * head
    c.line(x0, y0, bx + ux * 0.5, by + uy * 0.5, w, col, cap=False)
    c.poly([(x1, y1), (bx - uy * head * 0.75, by + ux * head * 0.75),
            (bx + uy * head * 0.75, by - ux * head * 0.75)], col)


def badge_plus(c, col=GREEN):
    c.circle(25, 25, 6.5, WHITE)
    c.circle(25, 25, 5.5, col)
    c.hline(21.5, 28.5, 25, 2.2, WHITE)
    c.vline(25, 21.5, 28.5, 2.2, WHITE)


def badge_minus(c):
    c.circle(25, 25, 6.5, WHITE)
    c.circle(25, 25, 5.5, RED)
    c.hline(21.5, 28.5, 25, 2.4, WHITE)


def badge_x(c):
    c.circle(25, 25, 6.5, WHITE)
    c.circle(25, 25, 5.5, RED)
    c.line(22.6, 22.6, 27.4, 27.4, 2.0, WHITE)
    c.line(27.4, 22.6, 22.6, 27.4, 2.0, WHITE)


def badge_check(c):
    c.circle(25, 25, 6.5, WHITE)
    c.circle(25, 25, 5.5, GREEN)
    c.polyline([(22, 25.2), (24.3, 27.5), (28.2, 22.6)], 2.0, WHITE)


def badge_info(c):
    c.circle(25, 25, 6.5, WHITE)
    c.circle(25, 25, 5.5, BLUE)
    c.circle(25, 21.9, 1.2, WHITE)
    c.vline(25, 23.8, 28.6, 2.1, WHITE)


def sheet(c, x0=6, y0=3, x1=24, y1=29, lines=True):
    """A page with a folded corner."""
    f = 6
    c.poly([(x0, y0), (x1 - f, y0), (x1, y0 + f), (x1, y1), (x0, y1)], INK)
    c.poly([(x0 + 1.5, y0 + 1.5), (x1 - f - 0.6, y0 + 1.5), (x1 - 1.5, y0 + f + 0.6),
            (x1 - 1.5, y1 - 1.5), (x0 + 1.5, y1 - 1.5)], PAPER)
    c.poly([(x1 - f, y0), (x1, y0 + f), (x1 - f, y0 + f)], INK)
    c.poly([(x1 - f + 1.2, y0 + 2.5), (x1 - 2.5, y0 + f - 1.2), (x1 - f + 1.2, y0 + f - 1.2)],
           LIGHT)
    if lines:
        for i, y in enumerate(range(y0 + 10, y1 - 3, 4)):
            c.hline(x0 + 4, x1 - (4 if i % 2 == 0 else 7), y, 1.5, GREY)


def plc(c, x0=4, y0=15, x1=28, y1=29):
    """A controller: grey housing, terminal strip, status lamps."""
    c.box(x0, y0, x1, y1, LIGHT, r=2)
    c.rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y0 + 4.5, GREY)
    for i in range(int((x1 - x0 - 4) / 3)):
        c.rect(x0 + 3 + i * 3, y0 + 2.3, x0 + 4.5 + i * 3, y0 + 3.7, PAPER)
    c.circle(x0 + 5, y1 - 4.5, 1.6, GREEN)
    c.circle(x0 + 9.5, y1 - 4.5, 1.6, AMBER)
    c.rect(x1 - 11, y1 - 6.5, x1 - 4, y1 - 2.5, INK)


def gear(c, cx, cy, r, col, teeth=8, hole=WHITE):
    tw = math.pi / teeth * 0.9
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        pts = []
        for da, rr in ((-tw * 0.7, r * 0.8), (-tw * 0.45, r * 1.22), (tw * 0.45, r * 1.22),
                       (tw * 0.7, r * 0.8)):
            pts.append((cx + rr * math.cos(a + da), cy + rr * math.sin(a + da)))
        c.poly(pts, col)
    c.circle(cx, cy, r, col)
    if hole:
        c.circle(cx, cy, r * 0.42, hole)


def outlined_gear(c, cx, cy, r, col, teeth=8):
    """A gear with a dark rim, which keeps light gears apart from a grey toolbar."""
    gear(c, cx, cy, r + 1.3, INK, teeth, None)
    gear(c, cx, cy, r, col, teeth, None)
    c.circle(cx, cy, r * 0.42 + 1.2, INK)
    c.circle(cx, cy, r * 0.42, WHITE)


def pencil(c, x0, y0, x1, y1, w=4.0):
    """A pencil lying from its tip x0,y0 up to its end x1,y1."""
    dx, dy = x1 - x0, y1 - y0
    ll = math.hypot(dx, dy)
    ux, uy = dx / ll, dy / ll
    nx, ny = -uy * w / 2, ux * w / 2
    t = 5.0  # tip length
    bx, by = x0 + ux * t, y0 + uy * t
    c.poly([(bx + nx * 1.35, by + ny * 1.35), (x1 + nx * 1.35, y1 + ny * 1.35),
            (x1 - nx * 1.35, y1 - ny * 1.35), (bx - nx * 1.35, by - ny * 1.35)], INK)
    c.poly([(bx + nx, by + ny), (x1 - ux * 3 + nx, y1 - uy * 3 + ny),
            (x1 - ux * 3 - nx, y1 - uy * 3 - ny), (bx - nx, by - ny)], AMBER)
    c.poly([(x1 - ux * 2.6 + nx, y1 - uy * 2.6 + ny), (x1 - ux * 0.7 + nx, y1 - uy * 0.7 + ny),
            (x1 - ux * 0.7 - nx, y1 - uy * 0.7 - ny), (x1 - ux * 2.6 - nx, y1 - uy * 2.6 - ny)],
           RED)
    c.poly([(x0, y0), (bx + nx * 1.35, by + ny * 1.35), (bx - nx * 1.35, by - ny * 1.35)], INK)
    c.poly([(x0 + ux * 1.8, y0 + uy * 1.8), (bx + nx, by + ny), (bx - nx, by - ny)],
           (236, 206, 160))
    c.poly([(x0, y0), (x0 + ux * 2 + nx * 0.45, y0 + uy * 2 + ny * 0.45),
            (x0 + ux * 2 - nx * 0.45, y0 + uy * 2 - ny * 0.45)], INK)


def magnifier(c, cx=13, cy=13, r=8, handle=True):
    c.circle(cx, cy, r + 1.6, INK)
    c.circle(cx, cy, r - 0.6, (214, 234, 250))
    c.ring(cx - r * 0.2, cy - r * 0.2, r * 0.55, 1.4, WHITE, 100, 170)
    if handle:
        k = r * 0.707
        c.line(cx + k + 1.2, cy + k + 1.2, cx + k + 8.5, cy + k + 8.5, 4.2, INK)
        c.line(cx + k + 3.2, cy + k + 3.2, cx + k + 8, cy + k + 8, 2.2, BROWN)


def eye(c, cx=16, cy=16, w=13, h=8):
    def lid(x, y):
        t = (x - cx) / w
        if abs(t) >= 1:
            return False
        return abs(y - cy) <= h * (1 - t * t)
    c.fill(lid, (cx - w, cy - h, cx + w, cy + h), INK)
    c.fill(lambda x, y: abs((x - cx) / (w - 2.2)) < 1 and
           abs(y - cy) <= (h - 1.8) * (1 - ((x - cx) / (w - 2.2)) ** 2),
           (cx - w, cy - h, cx + w, cy + h), WHITE)
    c.circle(cx, cy, h * 0.75, BLUE)
    c.circle(cx, cy, h * 0.36, INK)
    c.circle(cx - h * 0.22, cy - h * 0.25, h * 0.16, WHITE)


def table(c, x0, y0, x1, y1, rows=4, cols=2, head=BLUE, hl=None):
    c.rect(x0, y0, x1, y1, INK)
    c.rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, PAPER)
    rh = (y1 - y0) / rows
    c.rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y0 + rh, head)
    if hl is not None:
        c.rect(x0 + 1.5, y0 + rh * hl, x1 - 1.5, y0 + rh * (hl + 1), hl_col(hl))
    for i in range(1, rows):
        c.hline(x0, x1, y0 + rh * i, 1.2, INK)
    for j in range(1, cols):
        c.vline(x0 + (x1 - x0) * j / cols, y0, y1, 1.2, INK)


def hl_col(_):
    return SKY


def rung(c, x0=1, x1=31, y=16, col=INK, w=2.0):
    c.hline(x0, x1, y, w, col)


def contact(c, col=INK):
    """-| |- : the rung with a gap between two contact bars."""
    rung(c, 1, 11)
    rung(c, 21, 31)
    c.vline(11, 7, 25, 2.6, col)
    c.vline(21, 7, 25, 2.6, col)


def coil(c, fill=None):
    """-( )- : the rung through a pair of arcs."""
    rung(c, 1, 10)
    rung(c, 22, 31)
    c.ring(19.5, 16, 9, 2.4, INK, 135, 225)
    c.ring(12.5, 16, 9, 2.4, INK, -45, 45)
    if fill:
        text(c, fill, 13.2, 11.4, 9.2, BLUE if fill == 'S' else RED, 1.9)


def plc_arrow_down(c, col=BLUE):
    plc(c, 3, 17, 29, 30)
    c.rect(13, 2, 19, 9, col)
    c.poly([(8.5, 8.5), (23.5, 8.5), (16, 16.5)], col)


def ladder_rails(c, x0=4, x1=28, y0=3, y1=29):
    c.vline(x0, y0, y1, 2.4, INK)
    c.vline(x1, y0, y1, 2.4, INK)


# ---- the pictograms

ICONS = {}


SIZES = {}  # pictures other than SIZE x SIZE: name -> (width, height)


def icon(name, size=None):
    def reg(f):
        ICONS[name] = f
        if size:
            SIZES[name] = size
        return f
    return reg


# File
@icon('new')
def _new(c):
    sheet(c, 5, 2, 23, 28)
    c.poly([(25, 3), (26.3, 6.7), (30, 8), (26.3, 9.3), (25, 13), (23.7, 9.3), (20, 8),
            (23.7, 6.7)], AMBER)


@icon('open')
def _open(c):
    c.poly([(2, 7), (11, 7), (13.5, 9.5), (26, 9.5), (26, 14), (2, 14)], INK)
    c.poly([(2, 8), (3, 7), (10.5, 7), (13, 9.5), (25, 9.5), (26, 10.5), (26, 27), (2, 27)], INK)
    c.poly([(3.5, 8.5), (10, 8.5), (12.5, 11), (24.5, 11), (24.5, 25.5), (3.5, 25.5)], BROWN)
    c.poly([(6.5, 14), (31, 14), (26.5, 27), (2, 27)], INK)
    c.poly([(7.6, 15.5), (29, 15.5), (25.4, 25.5), (4.2, 25.5)], AMBER)


@icon('close')
def _close(c):
    sheet(c, 4, 2, 22, 28)
    badge_x(c)


@icon('save')
def _save(c):
    c.poly([(3, 3), (25, 3), (29, 7), (29, 29), (3, 29)], INK)
    c.poly([(4.5, 4.5), (24.4, 4.5), (27.5, 7.6), (27.5, 27.5), (4.5, 27.5)], BLUE)
    c.rect(8, 4.5, 23, 12, LIGHT)
    c.rect(18, 6, 21, 10.5, INK)
    c.rect(7, 16, 25, 27.5, PAPER)
    c.hline(9.5, 22.5, 20, 1.4, GREY)
    c.hline(9.5, 22.5, 23.5, 1.4, GREY)


@icon('saveas')
def _saveas(c):
    _save(c)
    c.clear(lambda x, y: (x - 25) ** 2 + (y - 25) ** 2 <= 56 and x + y > 40, (14, 14, 32, 32))
    pencil(c, 15, 30, 30, 15, 4.2)


@icon('exit')
def _exit(c):
    c.rect(3, 3, 19, 29, INK)
    c.rect(4.5, 4.5, 17.5, 29, GREY)
    c.poly([(4.5, 4.5), (13, 7.5), (13, 29), (4.5, 29)], BROWN)
    c.circle(11, 17.5, 1.2, YELLOW)
    arrow(c, 15, 16, 30, 16, GREEN, 3.6, 7)


# Edit
def curved_arrow(c, mirror):
    """A return arrow: out along the top, round the right-hand bend, back along the bottom."""
    def m(x):
        return 32 - x if mirror else x
    c.ring(m(18), 16, 8, 3.8, BLUE, 270, 450) if not mirror else \
        c.ring(m(18), 16, 8, 3.8, BLUE, 90, 270)
    c.rect(min(m(12), m(18.5)), 6.1, max(m(12), m(18.5)), 9.9, BLUE)
    c.rect(min(m(7), m(18.5)), 22.1, max(m(7), m(18.5)), 25.9, BLUE)
    c.poly([(m(3), 8), (m(13), 1), (m(13), 15)], BLUE)


@icon('edit_Undo')
def _undo(c):
    curved_arrow(c, False)


@icon('edit_Redo')
def _redo(c):
    curved_arrow(c, True)


@icon('edit_Cut')
def _cut(c):
    c.line(10, 3, 20.5, 21, 3.2, GREY)
    c.line(22, 3, 11.5, 21, 3.2, GREY)
    c.line(10, 3, 20.5, 21, 1.2, LIGHT)
    c.line(22, 3, 11.5, 21, 1.2, LIGHT)
    c.circle(16, 14.5, 1.4, INK)
    for x in (9, 23):
        c.ring(x, 24, 4.5, 2.8, RED)


@icon('edit_Copy')
def _copy(c):
    c.box(3, 3, 19, 23, PAPER)
    for y in (9, 13, 17):
        c.hline(6.5, 15.5, y, 1.4, GREY)
    c.box(12, 10, 28, 30, PAPER)
    for y in (16, 20, 24):
        c.hline(15.5, 24.5, y, 1.4, BLUE)


@icon('edit_Paste')
def _paste(c):
    c.box(4, 5, 26, 30, BROWN, r=2)
    c.box(10, 2, 20, 9, LIGHT, r=1.5)
    c.box(12, 11, 29, 31, PAPER, r=1)
    for y in (17, 21, 25):
        c.hline(15.5, 25.5, y, 1.4, BLUE)


def red_x(c, x0, y0, x1, y1, w=4.2):
    c.line(x0, y0, x1, y1, w, RED)
    c.line(x1, y0, x0, y1, w, RED)


@icon('edit_Del')
def _del(c):
    red_x(c, 7, 7, 25, 25)


def grid_cells(c, hl_row=None, hl_col_=None, col=SKY):
    x0, y0, x1, y1 = 2, 3, 26, 25
    c.rect(x0, y0, x1, y1, INK)
    c.rect(x0 + 1.5, y0 + 1.5, x1 - 1.5, y1 - 1.5, PAPER)
    if hl_row is not None:
        c.rect(x0 + 1.5, y0 + 1.5 + hl_row * 6.7, x1 - 1.5, y0 + 1.5 + (hl_row + 1) * 6.7, col)
    if hl_col_ is not None:
        c.rect(x0 + 1.5 + hl_col_ * 7, y0 + 1.5, x0 + 1.5 + (hl_col_ + 1) * 7, y1 - 1.5, col)
    for i in (1, 2):
        c.hline(x0, x1, y0 + 1.5 + i * 6.7, 1.2, INK)
        c.vline(x0 + 1.5 + i * 7, y0, y1, 1.2, INK)


@icon('edit_InsertRow')
def _insrow(c):
    grid_cells(c, hl_row=1)
    badge_plus(c)


@icon('edit_DelRow')
def _delrow(c):
    grid_cells(c, hl_row=1, col=(246, 180, 176))
    badge_minus(c)


@icon('edit_InsertCol')
def _inscol(c):
    grid_cells(c, hl_col_=1)
    badge_plus(c)


@icon('edit_DelCol')
def _delcol(c):
    grid_cells(c, hl_col_=1, col=(246, 180, 176))
    badge_minus(c)


def small_network(c):
    ladder_rails(c, 3, 27, 3, 23)
    c.hline(3, 27, 12, 1.8, INK)
    c.vline(11, 7.5, 16.5, 2.0, INK)
    c.vline(15, 7.5, 16.5, 2.0, INK)
    c.rect(12, 10, 14, 14, WHITE, 0)


@icon('edit_AddNetwork')
def _addnet(c):
    small_network(c)
    badge_plus(c)


@icon('edit_DelNetwork')
def _delnet(c):
    small_network(c)
    badge_minus(c)


@icon('edit_InsertInstructions')
def _insins(c):
    rung(c, 1, 9, 12)
    rung(c, 17, 25, 12)
    c.vline(9, 4, 20, 2.6, INK)
    c.vline(17, 4, 20, 2.6, INK)
    badge_plus(c)


def note(c, x0, y0, x1, y1):
    c.poly([(x0, y0), (x1, y0), (x1, y1 - 5), (x1 - 5, y1), (x0, y1)], INK)
    c.poly([(x0 + 1.5, y0 + 1.5), (x1 - 1.5, y0 + 1.5), (x1 - 1.5, y1 - 5.6), (x1 - 5.6, y1 - 1.5),
            (x0 + 1.5, y1 - 1.5)], YELLOW)
    c.poly([(x1 - 1.5, y1 - 5), (x1 - 5, y1 - 5), (x1 - 5, y1 - 1.5)], AMBER)


@icon('edit_AddNetworkAnnotation')
def _netnote(c):
    note(c, 3, 3, 27, 27)
    for y, x1 in ((9, 22), (13.5, 22), (18, 17)):
        c.hline(7, x1, y, 1.6, BROWN)
    pencil(c, 15, 30, 30, 15, 4.0)


@icon('edit_AddComponentAnnotation')
def _compnote(c):
    note(c, 12, 1, 31, 16)
    c.hline(15.5, 27.5, 5.5, 1.5, BROWN)
    c.hline(15.5, 23, 9.5, 1.5, BROWN)
    rung(c, 1, 8, 24)
    rung(c, 17, 26, 24)
    c.vline(8, 18, 30, 2.6, INK)
    c.vline(17, 18, 30, 2.6, INK)


@icon('edit_Find')
def _find(c):
    magnifier(c, 12.5, 12.5, 8)


@icon('edit_Replace')
def _replace(c):
    magnifier(c, 10, 10, 6.5)
    c.ring(21, 21, 6.5, 2.6, GREEN, -90, 90)
    c.poly([(21, 10.5), (21, 18.5), (16.5, 14.5)], GREEN)
    c.ring(21, 21, 6.5, 2.6, BLUE, 185, 260)
    c.poly([(14.5, 22), (12, 27.5), (17.2, 26)], BLUE)


@icon('edit_Goto')
def _goto(c):
    c.vline(26, 3, 29, 3.0, INK)
    c.hline(3, 29, 26, 1.4, GREY)
    c.hline(3, 29, 6, 1.4, GREY)
    arrow(c, 3, 16, 23, 16, BLUE, 4.0, 8)


# PLC
@icon('PLC_DownLoad')
def _download(c):
    plc_arrow_down(c)


@icon('PLC_UpLoad')
def _upload(c):
    plc(c, 3, 17, 29, 30)
    c.rect(13, 8.5, 19, 16, GREEN)
    c.poly([(8.5, 9), (23.5, 9), (16, 1)], GREEN)


@icon('PLC_Compile')
def _compile(c):
    outlined_gear(c, 14, 14, 8, LIGHT)
    badge_check(c)


@icon('PLC_AllCompile')
def _allcompile(c):
    outlined_gear(c, 10.5, 10.5, 6.5, LIGHT)
    outlined_gear(c, 20.5, 19.5, 5, BLUE, 7)
    badge_check(c)


@icon('PLC_Run')
def _run(c):
    c.poly([(7, 3), (28, 16), (7, 29)], INK)
    c.poly([(9, 6.6), (24.3, 16), (9, 25.4)], GREEN)


@icon('PLC_Stop')
def _stop(c):
    c.rrect(5, 5, 27, 27, 2.5, INK)
    c.rrect(6.8, 6.8, 25.2, 25.2, 1.5, RED)


@icon('PLC_OnlineModification')
def _onlinemod(c):
    plc(c, 2, 15, 26, 29)
    pencil(c, 13, 16, 29, 1, 4.2)


@icon('PLC_CleanStorage')
def _cleanstorage(c):
    def chip():
        c.rect(5, 5, 23, 23, INK)
        c.rect(7, 7, 21, 21, GREY)
        for i in range(4):
            p = 8 + i * 4
            c.rect(p, 1.5, p + 1.8, 5, INK)
            c.rect(p, 23, p + 1.8, 26.5, INK)
            c.rect(1.5, p, 5, p + 1.8, INK)
            c.rect(23, p, 26.5, p + 1.8, INK)
    chip()
    # eraser
    c.poly([(14, 25), (24, 15), (31, 22), (21, 32)], INK)
    c.poly([(16.2, 25), (24, 17.2), (28.8, 22), (21, 29.8)], (240, 128, 132))
    c.poly([(16.2, 25), (20.1, 21.1), (24.9, 25.9), (21, 29.8)], WHITE)


@icon('PLC_TimeSet')
def _timeset(c):
    c.circle(16, 16, 14, INK)
    c.circle(16, 16, 12, PAPER)
    for i in range(12):
        a = math.pi * 2 * i / 12
        r0 = 9.2 if i % 3 else 8.2
        c.line(16 + r0 * math.cos(a), 16 + r0 * math.sin(a), 16 + 10.6 * math.cos(a),
               16 + 10.6 * math.sin(a), 1.3, GREY)
    c.line(16, 16, 16, 7.5, 2.2, INK)
    c.line(16, 16, 22, 19, 2.2, INK)
    c.circle(16, 16, 1.8, RED)


@icon('PLC_LookMessage')
def _lookmsg(c):
    plc(c, 2, 8, 26, 24)
    badge_info(c)


@icon('PLC_ResetDevice')
def _warmstart(c):
    # restart: a power sign inside a turning arrow
    c.ring(16, 17, 11.5, 3.6, AMBER, 120, 410)
    c.poly([(11.5, 0.5), (4, 9.5), (14.5, 12)], AMBER)
    c.ring(16, 17, 5.5, 2.4, INK, 125, 415)
    c.vline(16, 9.5, 17, 2.4, INK)


@icon('PLC_BDLookMessage')
def _bdinfo(c):
    c.rect(2, 6, 26, 24, (20, 110, 60))
    c.rect(3.5, 7.5, 24.5, 22.5, (44, 150, 88))
    c.rect(6, 10, 13, 17, INK)
    for x in range(5, 24, 3):
        c.rect(x, 22.5, x + 1.6, 26, AMBER)
    c.hline(13, 22, 11, 1.2, YELLOW)
    c.hline(13, 20, 15, 1.2, YELLOW)
    badge_info(c)


@icon('PLC_UpGrade')
def _upgrade(c):
    c.rect(3, 13, 21, 29, INK)
    c.rect(5, 15, 19, 27, GREY)
    for i in range(3):
        p = 16 + i * 4
        c.rect(0.5, p, 3, p + 1.6, INK)
        c.rect(21, p, 23.5, p + 1.6, INK)
    c.rect(21, 11, 28, 26, GREEN)
    c.poly([(17, 12), (32, 12), (24.5, 2)], GREEN)


@icon('PLC_Recover')
def _recover(c):
    plc(c, 2, 8, 26, 24)
    badge_x(c)


# Debug
@icon('debug_Monitoring')
def _monitor(c):
    eye(c)


@icon('debug_Monitoring_Write')
def _monitorwrite(c):
    eye(c, 13, 12, 12, 7.5)
    pencil(c, 14, 31, 30, 15, 4.2)


@icon('debug_SequenceMonitoring')
def _sequence(c):
    c.box(1, 3, 31, 29, PAPER)
    c.polyline([(4, 13), (9, 13), (9, 7), (16, 7), (16, 13), (22, 13), (22, 7), (28, 7)],
               2.0, BLUE)
    c.polyline([(4, 25), (12, 25), (12, 19), (20, 19), (20, 25), (28, 25)], 2.0, GREEN)
    c.vline(16, 5, 27, 1.0, RED)


@icon('debug_TransportControlTrajectory')
def _trajectory(c):
    c.vline(4, 3, 28, 2.0, INK)
    c.hline(3, 29, 27, 2.0, INK)
    c.poly([(4, 1), (1.5, 5), (6.5, 5)], INK)
    c.poly([(31, 27), (27, 24.5), (27, 29.5)], INK)
    pts = []
    for i in range(41):
        t = i / 40.0
        pts.append((6 + 21 * t, 24 - 18 * (3 * t * t - 2 * t * t * t)))
    c.polyline(pts, 2.4, BLUE)
    c.circle(16.5, 15, 2.8, RED)


@icon('debug_FaultDiagnosis')
def _fault(c):
    c.poly([(13, 1.5), (25.5, 24), (0.5, 24)], INK)
    c.poly([(13, 5), (22.6, 22.3), (3.4, 22.3)], AMBER)
    c.vline(13, 9.5, 17, 2.6, INK)
    c.circle(13, 19.6, 1.5, INK)
    magnifier(c, 21.5, 21.5, 4.8, handle=False)
    c.line(25.5, 25.5, 30, 30, 3.4, INK)


@icon('debug_Write')
def _write(c):
    c.box(2, 8, 28, 22, PAPER, r=1.5)
    for i, x in enumerate((6, 11, 16)):
        c.rect(x, 12, x + 3, 18, BLUE if i < 2 else GREY)
    pencil(c, 16, 31, 31, 16, 4.2)


@icon('debug_AddToMonitorTable')
def _fastmon(c):
    table(c, 2, 3, 26, 27, 4, 2)
    c.circle(24, 24, 7.5, WHITE)
    eye(c, 24, 24, 7.2, 4.4)


@icon('debug_AddToQuickMonitorTable')
def _quickmon(c):
    table(c, 2, 3, 26, 27, 4, 2)
    badge_plus(c)


@icon('debug_Simulating')
def _simulating(c):
    c.box(2, 3, 30, 23, (44, 60, 80), r=1.5)
    c.rect(4, 5, 28, 21, (210, 232, 250))
    c.poly([(12, 7.5), (21.5, 13), (12, 18.5)], GREEN)
    c.rect(13, 23, 19, 27, INK)
    c.rrect(8, 26.5, 24, 29.5, 1.2, INK)


# Ladder instructions
@icon('instruction_normal_open_small')
def _no(c):
    contact(c)


@icon('instruction_normal_close_small')
def _nc(c):
    contact(c)
    c.line(9, 25, 23, 7, 2.2, INK)


def edge_contact(c, up):
    contact(c)
    if up:
        c.vline(16, 12, 24, 2.2, BLUE)
        c.poly([(16, 7), (12, 13), (20, 13)], BLUE)
    else:
        c.vline(16, 8, 20, 2.2, BLUE)
        c.poly([(16, 25), (12, 19), (20, 19)], BLUE)


@icon('instruction_pulse_small')
def _pulse(c):
    edge_contact(c, True)


@icon('instruction_fall_small')
def _fall(c):
    edge_contact(c, False)


@icon('instruction_output_small')
def _out(c):
    coil(c)


@icon('instruction_set_small')
def _set(c):
    coil(c, 'S')


@icon('instruction_reset_small')
def _reset(c):
    coil(c, 'R')


@icon('instruction_recombination_small')
def _appins(c):
    rung(c, 1, 6)
    c.vline(7, 7, 25, 2.4, INK)
    c.hline(7, 11, 8, 2.0, INK)
    c.hline(7, 11, 24, 2.0, INK)
    c.vline(25, 7, 25, 2.4, INK)
    c.hline(21, 25, 8, 2.0, INK)
    c.hline(21, 25, 24, 2.0, INK)
    for y, x1 in ((13, 22), (19, 18)):
        c.hline(10.5, x1, y, 2.0, BLUE)


@icon('instruction_subprogram_small')
def _sub(c):
    rung(c, 1, 6)
    c.box(6, 6, 26, 26, (226, 238, 250))
    arrow(c, 9, 16, 22.5, 16, BLUE, 2.6, 6)
    c.vline(22.5, 11, 21, 2.2, BLUE)


@icon('instruction_programlib_small')
def _lib(c):
    rung(c, 1, 5)
    for i, col in enumerate((BLUE, GREEN, AMBER)):
        x = 6 + i * 7
        c.rect(x, 6, x + 6, 27, INK)
        c.rect(x + 1.3, 7.3, x + 4.7, 25.7, col)
        c.hline(x + 1.3, x + 4.7, 11, 1.2, WHITE)
    c.poly([(27, 8), (31, 9.2), (28.5, 27.5), (24.5, 26.6)], INK)
    c.poly([(27.8, 9.8), (29.6, 10.3), (27.5, 26), (25.8, 25.5)], BROWN)


@icon('instruction_h_line_small')
def _hline(c):
    rung(c, 2, 30, 16, INK, 3.0)


@icon('instruction_pulse_OnOff_small')
def _rpulse(c):
    rung(c, 1, 31)
    c.vline(16, 11, 25, 2.4, BLUE)
    c.poly([(16, 5), (11, 12.5), (21, 12.5)], BLUE)


@icon('instruction_fall_OffOn_small')
def _rfall(c):
    rung(c, 1, 31)
    c.vline(16, 7, 21, 2.4, BLUE)
    c.poly([(16, 27), (11, 19.5), (21, 19.5)], BLUE)


@icon('instruction_inversion_small')
def _inv(c):
    rung(c, 1, 31)
    c.line(11, 26, 21, 6, 2.6, INK)


@icon('instruction_v_line_small')
def _vline(c):
    c.vline(16, 2, 30, 3.0, INK)


@icon('instruction_v_line_remove_small')
def _vline_rm(c):
    c.vline(12, 2, 30, 3.0, GREY)
    badge_x(c)


@icon('instruction_delete')
def _insdel(c):
    for x0, y0, x1, y1 in ((4, 4, 28, 5.4), (4, 26.6, 28, 28), (4, 4, 5.4, 28), (26.6, 4, 28, 28)):
        for k in range(0, 24, 4):
            if x1 - x0 > y1 - y0:
                c.rect(x0 + k, y0, x0 + k + 2.5, y1, GREY)
            else:
                c.rect(x0, y0 + k, x1, y0 + k + 2.5, GREY)
    red_x(c, 9, 9, 23, 23, 4.0)


@icon('instruction_right_line_31')
def _railmark(c):
    # The marker at the head of each network row.
    c.poly([(10, 9), (22, 16), (10, 23)], GREY)


# SFC
@icon('SFC_icon_Step')
def _step(c):
    c.vline(16, 1, 6, 2.0, INK)
    c.vline(16, 26, 31, 2.0, INK)
    c.box(7, 6, 25, 26, PAPER, w=2, r=0.5)
    c.rect(10, 9, 22, 23, INK)
    c.rect(12, 11, 20, 21, PAPER)


@icon('SFC_icon_TR')
def _tr(c):
    c.vline(16, 1, 31, 2.2, INK)
    c.hline(6, 26, 16, 3.4, INK)
    text(c, 'T', 20, 4, 8, BLUE, 1.6)


@icon('SFC_icon_JUMP_OUT')
def _jumpout(c):
    c.vline(16, 1, 14, 2.2, INK)
    c.poly([(16, 29), (7, 14), (25, 14)], INK)
    c.poly([(16, 25.5), (10.2, 16), (21.8, 16)], BLUE)


@icon('SFC_icon_JUMP_RST')
def _jumprst(c):
    c.vline(8, 1, 14, 2.2, INK)
    c.poly([(8, 29), (1, 14), (15, 14)], INK)
    c.poly([(8, 25.5), (3.8, 16), (12.2, 16)], RED)
    text(c, 'R', 19, 9, 14, RED, 2.2)


def branch(c, diverge, double):
    y = 14 if diverge else 18
    if diverge:
        c.vline(16, 1, y, 2.2, INK)
        c.vline(6, y, 31, 2.2, INK)
        c.vline(26, y, 31, 2.2, INK)
    else:
        c.vline(6, 1, y, 2.2, INK)
        c.vline(26, y - 17, y, 2.2, INK)
        c.vline(16, y, 31, 2.2, INK)
    if double:
        c.hline(5, 27, y - 1.8, 1.5, INK)
        c.hline(5, 27, y + 1.8, 1.5, INK)
    else:
        c.hline(5, 27, y, 2.2, INK)
    text(c, 'D' if diverge else 'C', 12.6, 18 if diverge else 6, 9, BLUE, 1.8)


@icon('SFC_icon_D_Double')
def _ddouble(c):
    branch(c, True, True)


@icon('SFC_icon_C_Double')
def _cdouble(c):
    branch(c, False, True)


@icon('SFC_icon_D_Single')
def _dsingle(c):
    branch(c, True, False)


@icon('SFC_icon_C_Single')
def _csingle(c):
    branch(c, False, False)


@icon('SFC_icon_Ver_Line')
def _sfcvline(c):
    c.vline(16, 2, 30, 3.0, INK)
    c.hline(11, 21, 2.8, 1.4, GREY)
    c.hline(11, 21, 29.2, 1.4, GREY)


# Tool and project tree
@icon('commConfig')
def _comm(c):
    # a serial plug with its cable and a settings gear
    c.polyline([(13, 17), (13, 23), (10, 27), (2, 27)], 3.0, GREY)
    c.poly([(2, 3), (24, 3), (21, 14), (5, 14)], INK)
    c.poly([(4, 4.7), (22, 4.7), (19.7, 12.3), (6.3, 12.3)], LIGHT)
    for x in (7.5, 10.5, 13.5, 16.5):
        c.circle(x + 1, 7, 1, INK)
    for x in (9, 12, 15):
        c.circle(x + 1, 10.2, 1, INK)
    c.rect(9, 14, 17, 18, INK)
    outlined_gear(c, 24.5, 24, 5, BLUE)


@icon('tree_icon_program')
def _tprog(c):
    sheet(c, 5, 2, 27, 30, lines=False)
    c.vline(9, 10, 26, 1.6, INK)
    c.hline(9, 23, 15, 1.6, INK)
    c.hline(9, 23, 22, 1.6, INK)
    for y in (15, 22):
        c.vline(13, y - 3, y + 3, 1.8, BLUE)
        c.vline(16, y - 3, y + 3, 1.8, BLUE)
        c.rect(13.9, y - 1.5, 15.1, y + 1.5, PAPER)


@icon('tree_icon_left_programblock')
def _tblock(c):
    c.box(2, 4, 30, 28, (226, 238, 250), r=2)
    c.rect(3.5, 5.5, 28.5, 10, BLUE)
    c.vline(7, 12, 25, 1.8, INK)
    c.vline(25, 12, 25, 1.8, INK)
    for y in (15, 22):
        c.hline(7, 25, y, 1.6, INK)
        c.vline(13, y - 3, y + 3, 1.8, BLUE)
        c.vline(17, y - 3, y + 3, 1.8, BLUE)
        c.rect(13.9, y - 1.5, 16.1, y + 1.5, (226, 238, 250))


@icon('tree_icon_left_subroutine')
def _tsub(c):
    sheet(c, 9, 6, 29, 30, lines=True)
    arrow(c, 2, 5, 15, 18, GREEN, 3.0, 7)


@icon('tree_icon_left_interrupt')
def _tint(c):
    c.poly([(19, 1), (5, 18), (14.5, 18), (11, 31), (27, 12), (17, 12), (22, 1)], INK)
    c.poly([(19.6, 2.8), (7.8, 16.7), (16.3, 16.7), (13.6, 27.5), (24.2, 13.4), (15, 13.4),
            (20.4, 2.8)], AMBER)


@icon('tree_icon_left_funblock')
def _tfb(c):
    for y in (11, 21):
        c.hline(1, 8, y, 2.0, INK)
        c.hline(24, 31, y, 2.0, INK)
    c.box(7, 4, 25, 28, (226, 238, 250), r=1)
    c.rect(8.5, 5.5, 23.5, 10, GREEN)
    text(c, 'FB', 9.8, 14, 8.5, INK, 1.8)


@icon('tree_icon_left_symbol')
def _tsym(c):
    c.poly([(2, 10), (8, 4), (29, 4), (29, 16), (8, 16)], INK)
    c.poly([(4.2, 10), (8.6, 5.5), (27.5, 5.5), (27.5, 14.5), (8.6, 14.5)], YELLOW)
    c.circle(8.5, 10, 1.6, INK)
    c.hline(12, 25, 10, 1.6, BROWN)
    c.poly([(2, 24), (8, 18), (29, 18), (29, 30), (8, 30)], INK)
    c.poly([(4.2, 24), (8.6, 19.5), (27.5, 19.5), (27.5, 28.5), (8.6, 28.5)], SKY)
    c.circle(8.5, 24, 1.6, INK)
    c.hline(12, 22, 24, 1.6, BLUE)


@icon('tree_icon_left_statuschart')
def _tstat(c):
    table(c, 2, 3, 30, 29, 5, 3)
    c.rect(21.5, 14, 28.5, 18.6, GREEN)
    c.rect(21.5, 24.4, 28.5, 27.5, RED)


@icon('tree_icon_left_crossreference')
def _txref(c):
    table(c, 2, 2, 20, 20, 3, 2, head=GREY)
    c.box(13, 13, 30, 30, PAPER, r=1)
    c.rect(14.5, 14.5, 28.5, 18.5, BLUE)
    arrow(c, 6, 24, 12.5, 24, GREEN, 2.4, 5)
    arrow(c, 24, 9, 24, 3, GREEN, 2.4, 5)
    c.hline(17, 26, 22.5, 1.4, GREY)
    c.hline(17, 24, 26, 1.4, GREY)


@icon('tree_icon_left_systemblock')
def _tsys(c):
    plc(c, 2, 4, 22, 18)
    outlined_gear(c, 22.5, 22.5, 5.6, BLUE)


@icon('tree_icon_left_communication')
def _tcomm(c):
    for x, y in ((7, 7), (25, 7), (16, 25)):
        c.line(16, 16, x, y, 2.4, GREY)
    c.circle(16, 16, 4, INK)
    c.circle(16, 16, 2.5, AMBER)
    for x, y in ((7, 7), (25, 7), (16, 25)):
        c.circle(x, y, 5.5, INK)
        c.circle(x, y, 4, BLUE)


@icon('tree_icon_left_cam')
def _tcam(c):
    c.ellipse(15, 14, 12, 10, INK)
    c.ellipse(15, 14, 10.4, 8.4, AMBER)
    c.circle(11, 14, 3, INK)
    c.circle(11, 14, 1.6, LIGHT)
    c.vline(15, 24, 31, 3.0, GREY)
    c.rrect(10, 24, 20, 27, 1, INK)


@icon('tree_icon_left_batch_monitor')
def _tbatch(c):
    table(c, 2, 10, 30, 30, 4, 2, head=GREEN)
    eye(c, 16, 6, 10, 5.5)


@icon('tree_icon_ethercat')
def _tecat(c):
    c.hline(4, 28, 16, 2.4, INK)
    for x in (5, 16, 27):
        c.box(x - 4.5, 10, x + 4.5, 22, LIGHT, r=1.2)
        c.rect(x - 2.5, 12.5, x + 2.5, 15.5, BLUE)
        c.circle(x, 19, 1.3, GREEN)


@icon('new features')
def _features(c):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 14.5 if i % 2 == 0 else 6.2
        pts.append((16 + r * math.cos(a), 17 + r * math.sin(a)))
    c.poly(pts, INK)
    inner = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 12 if i % 2 == 0 else 5
        inner.append((16 + r * math.cos(a), 17 + r * math.sin(a)))
    c.poly(inner, YELLOW)


# ---- the pictures of the quick-setup wizard (360x360 page pictures, a 60x60 slot icon)

def screw(c, cx, cy, r):
    """A terminal screw seen from the front: a ring with a slot."""
    c.circle(cx, cy, r, INK)
    c.circle(cx, cy, r - r * 0.28, PAPER)
    c.line(cx - r * 0.5, cy + r * 0.5, cx + r * 0.5, cy - r * 0.5, r * 0.3, INK)


def terminal_strip(c, x0, y0, x1, y1, count):
    """A row of screw terminals on a dark strip; returns the screws' centres."""
    c.rrect(x0, y0, x1, y1, (y1 - y0) * 0.2, INK)
    c.rect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, GREY)
    pitch = (x1 - x0) / count
    r = min(pitch, y1 - y0) * 0.34
    centres = [(x0 + pitch * (i + 0.5), (y0 + y1) / 2.0) for i in range(count)]
    for cx, cy in centres:
        screw(c, cx, cy, r)
    return centres


def controller(c, x0, y0, x1, y1):
    """The compact controller: a light housing with input terminals along the top, output
    terminals along the bottom, an LED per channel and a programming port."""
    w, h = x1 - x0, y1 - y0
    e = max(2.0, w / 70.0)  # outline width
    c.box(x0, y0, x1, y1, LIGHT, w=e, r=w * 0.04)
    s = h * 0.17  # strip height
    ins = terminal_strip(c, x0 + w * 0.04, y0 + h * 0.05, x1 - w * 0.04, y0 + h * 0.05 + s, 10)
    outs = terminal_strip(c, x0 + w * 0.04, y1 - h * 0.05 - s, x1 - w * 0.04, y1 - h * 0.05, 10)
    lr = w * 0.012
    for i, (cx, _) in enumerate(ins):
        c.circle(cx, y0 + h * 0.05 + s + h * 0.07, lr + 1, INK)
        c.circle(cx, y0 + h * 0.05 + s + h * 0.07, lr, GREEN if i % 3 == 0 else LIGHT)
    for i, (cx, _) in enumerate(outs):
        c.circle(cx, y1 - h * 0.05 - s - h * 0.07, lr + 1, INK)
        c.circle(cx, y1 - h * 0.05 - s - h * 0.07, lr, AMBER if i % 4 == 1 else LIGHT)
    # model plate and status lamps on the left of the face, the port on the right
    my = y0 + h * 0.5
    c.rrect(x0 + w * 0.07, my - h * 0.09, x0 + w * 0.36, my + h * 0.09, 3, WHITE)
    text(c, 'QV', x0 + w * 0.1, my - h * 0.055, h * 0.11, INK, max(1.6, w / 110.0))
    c.circle(x0 + w * 0.29, my - h * 0.03, w * 0.018, GREEN)
    c.circle(x0 + w * 0.29, my + h * 0.04, w * 0.018, RED)
    c.rrect(x1 - w * 0.26, my - h * 0.08, x1 - w * 0.08, my + h * 0.08, 3, INK)
    c.rect(x1 - w * 0.23, my - h * 0.04, x1 - w * 0.11, my + h * 0.04, GREY)
    return ins, outs


@icon('navigation', (360, 360))
def _navigation(c):
    ins, outs = controller(c, 30, 95, 330, 265)
    # signals come in at the inputs and leave at the outputs
    for cx, cy in ins[1:-1:2]:
        arrow(c, cx, 22, cx, cy - 14, BLUE, 5, 13)
    for cx, cy in outs[1:-1:2]:
        arrow(c, cx, cy + 14, cx, 338, AMBER, 5, 13)
    text(c, 'X', 34, 30, 30, BLUE, 5)
    text(c, 'Y', 34, 300, 30, AMBER, 5)


@icon('navigation_BD', (360, 360))
def _navigation_bd(c):
    controller(c, 30, 185, 330, 340)
    # the board above the slot in the controller's top edge, about to go in
    c.rrect(124, 180, 236, 194, 3, INK)
    c.box(118, 20, 242, 150, GREEN, w=5, r=8)
    for x in range(134, 226, 12):
        c.rect(x, 148, x + 6, 170, AMBER)
    c.rect(150, 40, 210, 84, INK)
    for y in range(47, 82, 10):
        c.hline(141, 150, y, 3, GREY)
        c.hline(210, 219, y, 3, GREY)
    for x in (140, 220):
        c.polyline([(x, 96), (x, 140)], 3, (150, 212, 160))
    text(c, 'BD', 158, 96, 34, WHITE, 5)
    arrow(c, 290, 40, 290, 160, BLUE, 6, 18)


@icon('navigation_Extend', (60, 60))
def _navigation_extend(c):
    # the controller with two expansion modules clipped on its right; the new one in blue
    c.box(2, 8, 32, 52, LIGHT, w=2, r=2.5)
    for y0 in (10.5, 44.5):
        c.rect(4.5, y0, 29.5, y0 + 5, GREY)
        for i in range(6):
            c.rect(6 + i * 4, y0 + 1.5, 8 + i * 4, y0 + 3.5, PAPER)
    c.circle(9, 30, 2.2, GREEN)
    c.circle(9, 37, 2.2, AMBER)
    c.rect(17, 26, 27, 34, INK)
    for x0, top in ((32, GREY), (44, BLUE)):
        c.box(x0, 8, x0 + 12.5, 52, LIGHT, w=2, r=2)
        c.rect(x0 + 2, 10, x0 + 10.5, 17, top)
        for y in (24, 30, 36):
            c.circle(x0 + 6.25, y, 1.6, INK)
        c.circle(x0 + 6.25, 45, 1.6, GREEN)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--out', default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  '..', 'images'))
    ap.add_argument('--list', action='store_true')
    ap.add_argument('names', nargs='*')
    args = ap.parse_args()
    if args.list:
        for name in sorted(ICONS):
            print(name + '.png')
        return 0
    names = args.names or sorted(ICONS)
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        if name not in ICONS:
            print('unknown picture: ' + name, file=sys.stderr)
            return 1
        w, h = SIZES.get(name, (SIZE, SIZE))
        # Large pictures take fewer samples: their edges are long enough to stay smooth.
        c = Canvas(w, h, SS if w * h <= 64 * 64 else 2)
        ICONS[name](c)
        path = os.path.join(args.out, name + '.png')
        with open(path, 'wb') as f:
            f.write(c.png())
    print('wrote %d pictures to %s' % (len(names), os.path.normpath(args.out)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
