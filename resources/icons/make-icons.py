#!/usr/bin/env python3
"""Draws the program's 16 x 16 command icons and writes them as .ico files (32-bit colour with alpha and mask)
into this folder. Run it again after changing a drawing; the .ico files are committed.

    make-icons.py [--preview out.png]

Every icon is built from the same few pieces (a sheet of paper, a calendar page, a clock face, a folder, a
person, arrows and small badges) in one palette with one-pixel dark outlines, so the toolbars look of a piece.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 16
HERE = os.path.dirname(os.path.abspath(__file__))

# Palette: (fill light, fill dark, outline) per colour family.
PAPER = ((255, 255, 255), (226, 232, 240), (104, 114, 130))
BLUE = ((122, 176, 236), (52, 112, 196), (28, 70, 138))
GREEN = ((132, 210, 104), (58, 156, 52), (26, 98, 26))
RED = ((242, 118, 104), (206, 52, 42), (132, 24, 20))
YELLOW = ((255, 226, 122), (238, 182, 56), (160, 110, 24))
ORANGE = ((255, 190, 110), (238, 128, 40), (160, 76, 10))
GREY = ((222, 226, 232), (164, 170, 180), (88, 94, 104))
BROWN = ((214, 166, 104), (168, 114, 58), (104, 66, 28))
SKIN = ((255, 222, 190), (236, 184, 142), (150, 96, 60))
LINE = (150, 160, 176)
INK = (48, 52, 60)


class Icon:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def put(self, x, y, color, alpha=255):
        if not (0 <= x < SIZE and 0 <= y < SIZE):
            return
        r, g, b = color[:3]
        a = alpha / 255.0
        br, bg, bb, ba = self.px[y][x]
        ba /= 255.0
        out = a + ba * (1 - a)
        if out <= 0:
            self.px[y][x] = (0, 0, 0, 0)
            return
        mix = lambda c, d: int(round((c * a + d * ba * (1 - a)) / out))
        self.px[y][x] = (mix(r, br), mix(g, bg), mix(b, bb), int(round(out * 255)))

    def erase(self, cells):
        for x, y in cells:
            if 0 <= x < SIZE and 0 <= y < SIZE:
                self.px[y][x] = (0, 0, 0, 0)

    def shape(self, cells, family, outline=True, gradient=True, alpha=255, solid=False):
        """Fills a set of cells with a top-to-bottom gradient of the family and outlines its edge. A solid
        outline also takes the cells that touch the outside only at a corner (round shapes look closed)."""
        cells = set(c for c in cells if 0 <= c[0] < SIZE and 0 <= c[1] < SIZE)
        if not cells:
            return cells
        light, dark, edge = family
        top = min(y for _, y in cells)
        bottom = max(y for _, y in cells)
        for x, y in cells:
            t = (y - top) / max(1, bottom - top) if gradient else 0.0
            color = tuple(int(round(l + (d - l) * t)) for l, d in zip(light, dark))
            self.put(x, y, color, alpha)
        if outline:
            for x, y in cells:
                near = ((-1, 0, 1), (-1, 0, 1)) if solid else None
                if solid:
                    edge_cell = any((x + dx, y + dy) not in cells for dx in near[0] for dy in near[1])
                else:
                    edge_cell = any((x + dx, y + dy) not in cells for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                if edge_cell:
                    self.put(x, y, edge, alpha)
        return cells

    def line(self, x0, y0, x1, y1, color, alpha=255):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, color, alpha)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def hline(self, x0, x1, y, color):
        self.line(x0, y, x1, y, color)

    def cells(self, cells, color):
        for x, y in cells:
            self.put(x, y, color)


# Cell sets ---------------------------------------------------------------------------------------------------

def rect(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def ellipse(cx, cy, rx, ry):
    """Cells whose centres lie inside the ellipse (centre and radii in pixel units, edges at whole numbers)."""
    return {(x, y) for x in range(SIZE) for y in range(SIZE)
            if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0}


def polygon(points):
    """Cells whose centres lie inside the polygon (even-odd rule)."""
    out = set()
    n = len(points)
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            inside = False
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    inside = not inside
            if inside:
                out.add((x, y))
    return out


def thick_line(x0, y0, x1, y1, width):
    """Cells within width/2 of the segment."""
    out = set()
    vx, vy = x1 - x0, y1 - y0
    length2 = vx * vx + vy * vy or 1.0
    for y in range(SIZE):
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((px - x0) * vx + (py - y0) * vy) / length2))
            qx, qy = x0 + t * vx, y0 + t * vy
            if (px - qx) ** 2 + (py - qy) ** 2 <= (width / 2.0) ** 2:
                out.add((x, y))
    return out


def arc(cx, cy, r, width, start, end):
    """A ring segment from angle start to end (degrees, counter-clockwise from the right, y up)."""
    out = set()
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x + 0.5 - cx, cy - (y + 0.5)
            d = math.hypot(dx, dy)
            if abs(d - r) > width / 2.0:
                continue
            a = math.degrees(math.atan2(dy, dx)) % 360
            s, e = start % 360, end % 360
            if (s <= e and s <= a <= e) or (s > e and (a >= s or a <= e)):
                out.add((x, y))
    return out


def shifted(cells, dx, dy):
    return {(x + dx, y + dy) for x, y in cells}


# Pieces ------------------------------------------------------------------------------------------------------

def paper(icon, x0=2, y0=0, x1=13, y1=15, fold=4, lines=True):
    body = polygon([(x0, y0), (x1 + 1 - fold, y0), (x1 + 1, y0 + fold), (x1 + 1, y1 + 1), (x0, y1 + 1)])
    icon.shape(body, PAPER)
    # The folded corner.
    corner = polygon([(x1 + 1 - fold, y0), (x1 + 1 - fold, y0 + fold), (x1 + 1, y0 + fold)])
    icon.shape(corner, GREY, gradient=False)
    if lines:
        for y in range(y0 + fold + 2, y1 - 1, 2):
            icon.hline(x0 + 2, x1 - 2, y, LINE)
    return body


def card(icon, x0=1, y0=2, x1=11, y1=13):
    icon.shape(rect(x0, y0, x1, y1), PAPER)
    for y in range(y0 + 3, y1 - 1, 2):
        icon.hline(x0 + 2, x1 - 2, y, LINE)
    icon.hline(x0 + 1, x1 - 1, y0 + 1, BLUE[1])


def calendar(icon, x0=1, y0=1, x1=14, y1=14, grid=True, header=RED):
    icon.shape(rect(x0, y0 + 1, x1, y1), PAPER)
    icon.shape(rect(x0, y0 + 1, x1, y0 + 4), header, gradient=False)
    for rx in (x0 + 3, x1 - 3):
        icon.cells({(rx, y0), (rx, y0 + 1), (rx, y0 + 2)}, INK)
    if grid:
        for y in range(y0 + 6, y1, 3):
            for x in range(x0 + 2, x1 - 1, 3):
                icon.cells(rect(x, y, x + 1, y + 1), LINE)


def clock(icon, cx=8, cy=8, r=7.5, hands=((0, -4), (3, 0))):
    icon.shape(ellipse(cx, cy, r, r), PAPER, solid=True)
    for a in range(0, 360, 90):
        x = int(cx + (r - 2.2) * math.cos(math.radians(a)))
        y = int(cy - (r - 2.2) * math.sin(math.radians(a)))
        icon.put(x, y, LINE)
    hx, hy = int(cx), int(cy)
    for dx, dy in hands:
        icon.line(hx, hy, hx + dx, hy + dy, INK)
    icon.put(hx, hy, RED[1])


def stopwatch(icon, cx=8, cy=9.5, r=6.5):
    icon.shape(rect(int(cx) - 2, 0, int(cx) + 1, 1), GREY, gradient=False)
    icon.shape(rect(int(cx) - 1, 1, int(cx), 3), GREY, outline=False)
    icon.shape(thick_line(cx + 4.6, cy - 6.2, cx + 5.8, cy - 5, 2.2), GREY)
    icon.shape(ellipse(cx, cy, r, r), PAPER, solid=True)
    icon.cells({(int(cx), int(cy) - 4), (int(cx), int(cy) + 4), (int(cx) - 4, int(cy)), (int(cx) + 4, int(cy))},
               LINE)
    icon.line(int(cx), int(cy), int(cx) + 3, int(cy) - 3, RED[1])
    icon.put(int(cx), int(cy), INK)


def folder(icon, x0=0, y0=3, x1=14, y1=14, family=YELLOW, alpha=255):
    tab = rect(x0, y0, x0 + 5, y0 + 1)
    back = rect(x0, y0 + 1, x1, y1)
    icon.shape(tab | back, family, alpha=alpha)
    front = polygon([(x0, y0 + 4), (x1 + 1, y0 + 4), (x1 + 1, y1 + 1), (x0, y1 + 1)])
    icon.shape(front, (family[0], family[0], family[2]), alpha=alpha)


def person(icon, cx, top, family=BLUE, scale=1.0):
    head = ellipse(cx, top + 2.5 * scale, 2.5 * scale, 2.5 * scale)
    body = polygon([(cx - 4.5 * scale, top + 11 * scale), (cx - 4.5 * scale, top + 8 * scale),
                    (cx - 2 * scale, top + 5.5 * scale), (cx + 2 * scale, top + 5.5 * scale),
                    (cx + 4.5 * scale, top + 8 * scale), (cx + 4.5 * scale, top + 11 * scale)])
    icon.shape(body, family)
    icon.shape(head, SKIN)


def arrow_right(icon, x0, y0, x1, y1, family, shaft=None):
    """A block arrow pointing right inside the box."""
    mid = (y0 + y1 + 1) / 2.0
    h = y1 - y0 + 1
    head = x1 + 1 - h / 2.0
    s = shaft if shaft is not None else h / 3.0
    icon.shape(polygon([(x0, mid - s / 2), (head, mid - s / 2), (head, y0), (x1 + 1, mid), (head, y1 + 1),
                        (head, mid + s / 2), (x0, mid + s / 2)]), family)


def arrow_left(icon, x0, y0, x1, y1, family, shaft=None):
    mid = (y0 + y1 + 1) / 2.0
    h = y1 - y0 + 1
    head = x0 + h / 2.0
    s = shaft if shaft is not None else h / 3.0
    icon.shape(polygon([(x1 + 1, mid - s / 2), (head, mid - s / 2), (head, y0), (x0, mid), (head, y1 + 1),
                        (head, mid + s / 2), (x1 + 1, mid + s / 2)]), family)


def arrow_down(icon, x0, y0, x1, y1, family, shaft=None):
    mid = (x0 + x1 + 1) / 2.0
    w = x1 - x0 + 1
    head = y1 + 1 - w / 2.0
    s = shaft if shaft is not None else w / 3.0
    icon.shape(polygon([(mid - s / 2, y0), (mid + s / 2, y0), (mid + s / 2, head), (x1 + 1, head), (mid, y1 + 1),
                        (x0, head), (mid - s / 2, head)]), family)


def arrow_up(icon, x0, y0, x1, y1, family, shaft=None):
    mid = (x0 + x1 + 1) / 2.0
    w = x1 - x0 + 1
    head = y0 + w / 2.0
    s = shaft if shaft is not None else w / 3.0
    icon.shape(polygon([(mid - s / 2, y1 + 1), (mid + s / 2, y1 + 1), (mid + s / 2, head), (x1 + 1, head),
                        (mid, y0), (x0, head), (mid - s / 2, head)]), family)


def plus_badge(icon, cx=12, cy=12):
    cells = rect(cx - 3, cy - 1, cx + 2, cy) | rect(cx - 1, cy - 3, cx, cy + 2)
    icon.erase({(x + dx, y + dy) for x, y in cells for dx in (-1, 0, 1) for dy in (-1, 0, 1)})
    icon.shape(cells, GREEN, gradient=False)


def magnifier(icon, cx=6, cy=6, r=4.5, handle=True):
    if handle:
        icon.shape(thick_line(cx + r * 0.6, cy + r * 0.6, cx + r * 0.6 + 5, cy + r * 0.6 + 5, 2.8), BROWN)
    icon.shape(ellipse(cx, cy, r, r), GREY, gradient=False, solid=True)
    icon.shape(ellipse(cx, cy, r - 1.2, r - 1.2), ((214, 236, 255), (160, 200, 240), (160, 200, 240)),
               outline=False)
    icon.put(int(cx - 1.5), int(cy - 1.5), (255, 255, 255))


def curved_arrow(icon, cx, cy, r, start, end, family, width=2.0, clockwise=False):
    """A ring segment with an arrow head at its end."""
    icon.shape(arc(cx, cy, r, width + 1.2, start, end), family, gradient=False)
    a = math.radians(end if not clockwise else start)
    tip_dir = 1 if not clockwise else -1
    # Tangent direction (counter-clockwise positive), y up.
    tx, ty = -math.sin(a) * tip_dir, math.cos(a) * tip_dir
    bx, by = cx + r * math.cos(a), cy - r * math.sin(a)
    nx, ny = math.cos(a), -math.sin(a)
    w = 3.2
    tip = (bx + tx * 4.0, by - ty * 4.0)
    icon.shape(polygon([(bx + nx * w, by + ny * w), tip, (bx - nx * w, by - ny * w)]), family, gradient=False)


# Icons -------------------------------------------------------------------------------------------------------

def icon_new():
    i = Icon()
    paper(i)
    sparkle = {(2, 0), (2, 4), (0, 2), (4, 2), (1, 1), (3, 1), (1, 3), (3, 3), (2, 1), (2, 2), (2, 3), (1, 2),
               (3, 2)}
    i.erase({(x, y) for x in range(0, 6) for y in range(0, 6)})
    i.shape(sparkle, YELLOW, gradient=False)
    i.put(2, 2, (255, 255, 230))
    return i


def icon_open():
    i = Icon()
    i.shape(rect(0, 2, 5, 3) | rect(0, 3, 12, 14), YELLOW)
    i.shape(polygon([(3, 7), (16, 7), (13, 15), (0, 15)]), ((255, 236, 160), (246, 200, 80), YELLOW[2]))
    return i


def icon_save():
    i = Icon()
    i.shape(polygon([(1, 1), (14, 1), (15, 2), (15, 15), (1, 15)]), BLUE)
    i.shape(rect(4, 1, 12, 7), PAPER, gradient=False)
    i.hline(5, 11, 3, LINE)
    i.hline(5, 11, 5, LINE)
    i.shape(rect(4, 10, 12, 15), GREY, gradient=False)
    i.cells(rect(9, 11, 10, 14), BLUE[2])
    return i


def icon_cut():
    i = Icon()
    i.shape(thick_line(4.5, 1, 10.5, 10, 1.8), GREY, gradient=False)
    i.shape(thick_line(11.5, 1, 5.5, 10, 1.8), GREY, gradient=False)
    for cx in (4, 12):
        ring = ellipse(cx, 12.5, 3.2, 3.2) - ellipse(cx, 12.5, 1.4, 1.4)
        i.shape(ring, RED, gradient=False)
    i.put(8, 7, INK)
    return i


def icon_copy():
    i = Icon()
    paper(i, 0, 0, 9, 11, fold=3)
    paper(i, 5, 4, 15, 15, fold=3)
    return i


def icon_paste():
    i = Icon()
    i.shape(rect(1, 2, 12, 15), BROWN)
    i.shape(rect(4, 0, 9, 3), GREY, gradient=False)
    paper(i, 6, 5, 15, 15, fold=3)
    return i


def icon_report():
    i = Icon()
    paper(i, lines=False)
    i.hline(4, 11, 4, LINE)
    i.shape(rect(4, 10, 5, 13), BLUE, gradient=False)
    i.shape(rect(7, 7, 8, 13), GREEN, gradient=False)
    i.shape(rect(10, 9, 11, 13), ORANGE, gradient=False)
    return i


def icon_find():
    i = Icon()
    magnifier(i, 6, 6, 5)
    return i


def icon_find_next():
    i = Icon()
    magnifier(i, 7, 6, 4.5)
    i.erase(rect(0, 10, 7, 15))
    arrow_right(i, 0, 10, 7, 15, GREEN, shaft=2)
    return i


def icon_locate_schedule():
    i = Icon()
    i.shape(rect(3, 0, 15, 15), PAPER)
    for y in (3, 6, 9, 12):
        i.hline(4, 6, y, LINE)
    i.shape(rect(8, 5, 14, 8), ORANGE, gradient=False)
    i.shape(rect(8, 10, 14, 13), BLUE, gradient=False)
    i.shape(rect(8, 1, 14, 3), GREEN, gradient=False)
    i.erase(rect(0, 4, 6, 9))
    arrow_right(i, 0, 4, 6, 9, RED, shaft=2)
    return i


def icon_locate_category():
    i = Icon()
    folder(i, 3, 3, 15, 14)
    i.erase(rect(0, 7, 7, 13))
    arrow_right(i, 0, 7, 7, 13, RED, shaft=2)
    return i


def icon_transparent_categories():
    i = Icon()
    folder(i, 0, 1, 10, 10)
    folder(i, 5, 5, 15, 15, family=BLUE, alpha=170)
    return i


def icon_calendar_pane():
    i = Icon()
    calendar(i, 1, 1, 14, 14)
    i.shape(rect(9, 9, 11, 11), RED, gradient=False)
    return i


def icon_categories_pane():
    i = Icon()
    i.line(3, 5, 3, 13, LINE)
    i.hline(3, 6, 9, LINE)
    i.hline(3, 6, 13, LINE)
    i.shape(rect(0, 0, 3, 1) | rect(0, 1, 7, 5), YELLOW)
    i.shape(rect(6, 7, 8, 7) | rect(6, 8, 12, 11), YELLOW)
    i.shape(rect(6, 11, 8, 11) | rect(6, 12, 12, 15), YELLOW)
    return i


def icon_daily_plan_pane():
    i = Icon()
    i.shape(rect(0, 0, 15, 15), PAPER)
    i.line(4, 1, 4, 14, LINE)
    for y in (3, 7, 11):
        i.hline(1, 3, y, LINE)
    i.shape(rect(6, 2, 14, 5), BLUE, gradient=False)
    i.shape(rect(6, 8, 14, 13), GREEN, gradient=False)
    return i


def icon_people_pane():
    i = Icon()
    person(i, 10.5, 2, GREEN, 1.0)
    person(i, 5.5, 4, BLUE, 1.0)
    return i


def icon_add():
    i = Icon()
    card(i, 0, 1, 12, 13)
    plus_badge(i, 12, 12)
    return i


def icon_edit():
    i = Icon()
    card(i, 0, 1, 11, 14)
    pencil = thick_line(14.2, 1.8, 6.2, 9.8, 3.0)
    i.shape(pencil, YELLOW, gradient=False)
    i.shape(thick_line(14.2, 1.8, 13, 3, 3.0), RED, gradient=False)
    i.shape(polygon([(4, 12), (5, 8.8), (7.2, 11)]), ((240, 210, 170), (240, 210, 170), INK), gradient=False)
    i.put(4, 11, INK)
    return i


def icon_delete():
    i = Icon()
    i.shape(thick_line(3, 3, 13, 13, 3.6) | thick_line(13, 3, 3, 13, 3.6), RED, gradient=False, solid=True)
    return i


def icon_split():
    i = Icon()
    i.shape(rect(0, 3, 6, 12), PAPER)
    i.shape(rect(9, 3, 15, 12), PAPER)
    for y in (6, 8, 10):
        i.hline(2, 4, y, LINE)
        i.hline(11, 13, y, LINE)
    i.hline(1, 5, 4, BLUE[1])
    i.hline(10, 14, 4, BLUE[1])
    for y in range(0, 16, 2):
        i.put(7, y, RED[1])
        i.put(8, y + 1, RED[1])
    return i


def icon_arrange_deadlines():
    i = Icon()
    calendar(i, 0, 0, 15, 15, grid=False, header=ORANGE)
    i.shape(rect(2, 7, 7, 8), BLUE, gradient=False)
    i.shape(rect(5, 10, 10, 11), BLUE, gradient=False)
    i.shape(rect(8, 13, 12, 14), BLUE, gradient=False)
    i.line(13, 6, 13, 14, RED[1])
    return i


def icon_rebase_estimate():
    i = Icon()
    ruler = polygon([(0, 12), (12, 0), (16, 4), (4, 16)])
    i.shape(ruler, YELLOW, gradient=False)
    for k in range(2, 12, 2):
        x, y = k + 0.5, 12.5 - k
        i.put(int(x + 1), int(y + 1), YELLOW[2])
        if k % 4 == 0:
            i.put(int(x + 2), int(y + 2), YELLOW[2])
    i.erase(rect(7, 10, 15, 15))
    arrow_left(i, 8, 10, 15, 15, BLUE, shaft=2)
    return i


def icon_track_time():
    i = Icon()
    stopwatch(i)
    return i


def icon_import():
    i = Icon()
    i.shape(polygon([(0, 9), (3, 9), (4, 11), (12, 11), (13, 9), (16, 9), (16, 16), (0, 16)]), GREY)
    arrow_down(i, 3, 0, 12, 10, GREEN, shaft=4)
    return i


def icon_export():
    i = Icon()
    i.shape(polygon([(0, 9), (3, 9), (4, 11), (12, 11), (13, 9), (16, 9), (16, 16), (0, 16)]), GREY)
    arrow_up(i, 3, 0, 12, 10, BLUE, shaft=4)
    return i


def icon_recurring():
    i = Icon()
    curved_arrow(i, 8, 8, 5.5, 45, 150, GREEN, width=1.2)
    curved_arrow(i, 8, 8, 5.5, 225, 330, GREEN, width=1.2)
    return i


def icon_day_previous():
    i = Icon()
    arrow_left(i, 1, 2, 14, 13, BLUE, shaft=5)
    return i


def icon_day_next():
    i = Icon()
    arrow_right(i, 1, 2, 14, 13, BLUE, shaft=5)
    return i


def icon_today():
    i = Icon()
    calendar(i, 1, 1, 14, 14, grid=False, header=BLUE)
    i.shape(ellipse(8, 10.5, 3.2, 3.2), ORANGE)
    return i


def icon_start_time():
    i = Icon()
    clock(i, 7.5, 7.5, 7, hands=((0, -4), (3, 0)))
    i.erase(rect(8, 7, 15, 15))
    i.shape(polygon([(9, 7.5), (16, 11.5), (9, 15.5)]), GREEN, gradient=False)
    return i


def icon_stop_time():
    i = Icon()
    clock(i, 7.5, 7.5, 7, hands=((0, -4), (3, 0)))
    i.erase(rect(8, 8, 15, 15))
    i.shape(rect(9, 9, 15, 15), RED, gradient=False)
    return i


def icon_reschedule_tomorrow():
    i = Icon()
    calendar(i, 0, 1, 12, 13, grid=True, header=RED)
    i.erase(rect(6, 7, 15, 14))
    arrow_right(i, 6, 7, 15, 14, GREEN, shaft=3)
    return i


def icon_track_now_name_later():
    i = Icon()
    stopwatch(i, 7, 8.5, 6)
    i.erase(rect(7, 5, 15, 15))
    i.shape(rect(8, 6, 15, 15), YELLOW, gradient=False)
    question = {(10, 7), (11, 7), (12, 7), (9, 8), (13, 8), (13, 9), (12, 10), (11, 11), (11, 13)}
    i.cells(question, INK)
    return i


def icon_new_group():
    i = Icon()
    person(i, 9.5, 1, GREEN, 0.9)
    person(i, 5, 3, BLUE, 0.9)
    plus_badge(i, 12, 12)
    return i


def icon_category():
    i = Icon()
    folder(i, 1, 2, 14, 13)
    return i


def icon_category_open():
    """The selected category: the folder's front flap swung open, a sheet showing inside."""
    i = Icon()
    tab = rect(0, 2, 5, 3)
    back = rect(0, 3, 13, 13)
    i.shape(tab | back, YELLOW)
    i.shape(rect(3, 1, 12, 8), PAPER, gradient=False)
    for y in (3, 5):
        i.hline(5, 10, y, LINE)
    flap = polygon([(3, 7), (16, 7), (13, 14), (0, 14)])
    i.shape(flap, (YELLOW[0], YELLOW[1], YELLOW[2]))
    return i


# The task list's row images: a task card with a badge for its state.

def task_card(i):
    card(i, 1, 1, 11, 14)


def icon_task_new():
    i = Icon()
    task_card(i)
    i.shape(ellipse(12, 12, 3.6, 3.6), BLUE, solid=True)
    return i


def icon_task_in_progress():
    i = Icon()
    task_card(i)
    i.shape(ellipse(11.5, 11.5, 4.3, 4.3), ORANGE, solid=True)
    i.cells({(11, 9), (11, 10), (11, 11), (12, 11), (13, 11)}, INK)
    return i


def icon_task_completed():
    i = Icon()
    task_card(i)
    check = thick_line(7.5, 11.5, 10, 14, 2.2) | thick_line(10, 14, 15, 7.5, 2.2)
    i.shape(check, GREEN, gradient=False, solid=True)
    return i


def icon_task_recurring():
    i = Icon()
    task_card(i)
    curved_arrow(i, 11.5, 11, 3.4, 40, 200, GREEN, width=1.4)
    curved_arrow(i, 11.5, 11, 3.4, 220, 20, GREEN, width=1.4)
    return i


def icon_people_group():
    i = Icon()
    folder(i, 0, 3, 14, 14, GREY)
    person(i, 10, 4, GREEN, 0.8)
    person(i, 6, 5.5, BLUE, 0.8)
    return i


def icon_people_group_selected():
    i = Icon()
    folder(i, 0, 3, 14, 14, YELLOW)
    person(i, 10, 4, GREEN, 0.8)
    person(i, 6, 5.5, BLUE, 0.8)
    return i


def icon_person():
    i = Icon()
    person(i, 8, 2, BLUE, 1.15)
    return i


def lens_badge(icon, plus):
    """A magnifier over a time grid; a plus or a minus in the lens."""
    icon.shape(rect(0, 0, 11, 11), PAPER)
    for y in (3, 6, 9):
        icon.hline(1, 10, y, LINE)
    icon.line(3, 1, 3, 10, LINE)
    icon.erase(rect(3, 3, 15, 15))
    magnifier(icon, 8.5, 8.5, 5, handle=False)
    icon.shape(thick_line(11.8, 11.8, 15, 15, 2.6), BROWN)
    icon.hline(6, 11, 8, INK)
    icon.hline(6, 11, 9, INK)
    if plus:
        icon.line(8, 6, 8, 11, INK)
        icon.line(9, 6, 9, 11, INK)


def icon_zoom_in():
    i = Icon()
    lens_badge(i, True)
    return i


def icon_zoom_out():
    i = Icon()
    lens_badge(i, False)
    return i


def icon_day_as_list():
    i = Icon()
    i.shape(rect(0, 0, 15, 15), PAPER)
    for n, y in enumerate((2, 6, 10)):
        i.shape(rect(2, y, 4, y + 2), GREEN if n == 0 else GREY, gradient=False)
        i.hline(6, 13, y + 1, INK if n == 0 else LINE)
    i.put(3, 3, (255, 255, 255))
    i.hline(2, 13, 14, LINE)
    return i


def icon_day_as_grid():
    i = Icon()
    i.shape(rect(0, 0, 15, 15), PAPER)
    i.shape(rect(1, 1, 14, 3), BLUE, gradient=False)
    i.line(4, 4, 4, 14, LINE)
    i.line(9, 4, 9, 14, LINE)
    for y in (6, 9, 12):
        i.hline(1, 14, y, LINE)
    i.shape(rect(5, 5, 8, 10), ORANGE, gradient=False)
    i.shape(rect(10, 8, 13, 13), GREEN, gradient=False)
    return i


# A darker grey for marks that must read on white.
SLATE = ((128, 136, 150), (128, 136, 150), (72, 78, 90))


def entry_status(icon, family, mark):
    """A plan entry's clock face in the family's colour, with a mark: a play head, a tick or nothing."""
    icon.shape(ellipse(8, 8, 7.5, 7.5), family, solid=True)
    icon.shape(ellipse(8, 8, 5.2, 5.2), PAPER, outline=False, gradient=False)
    if mark == "play":
        icon.shape(polygon([(6, 4.5), (11.5, 8), (6, 11.5)]), GREEN, gradient=False)
    elif mark == "tick":
        icon.shape(thick_line(5, 8, 7.2, 10.5, 1.8) | thick_line(7.2, 10.5, 11.2, 5.2, 1.8), SLATE, outline=False,
                   gradient=False)
    else:
        icon.line(8, 8, 8, 4, INK)
        icon.line(8, 8, 10, 8, INK)
        icon.put(8, 8, RED[1])


def icon_entry_not_started():
    i = Icon()
    entry_status(i, BLUE, None)
    return i


def icon_entry_running():
    i = Icon()
    entry_status(i, GREEN, "play")
    return i


def icon_entry_over():
    i = Icon()
    entry_status(i, GREY, "tick")
    return i


def check_box(icon, ticked):
    icon.shape(rect(2, 2, 13, 13), PAPER, solid=True)
    if ticked:
        icon.shape(thick_line(4.5, 8, 7, 11, 2.0) | thick_line(7, 11, 11.8, 4.5, 2.0), GREEN, outline=False,
                   gradient=False)


def icon_check_clear():
    i = Icon()
    check_box(i, False)
    return i


def icon_check_ticked():
    i = Icon()
    check_box(i, True)
    return i


def icon_sort_ascending():
    i = Icon()
    i.shape(polygon([(3, 11), (8, 4.5), (13, 11)]), SLATE, gradient=False, solid=True)
    return i


def icon_sort_descending():
    i = Icon()
    i.shape(polygon([(3, 5), (13, 5), (8, 11.5)]), SLATE, gradient=False, solid=True)
    return i


def icon_report_file():
    """A report stylesheet: a page of markup, its angle brackets in blue."""
    i = Icon()
    paper(i, lines=False)
    i.cells({(5, 7), (4, 8), (5, 9), (6, 6), (6, 10), (6, 7), (5, 8), (6, 9)}, BLUE[2])
    i.cells({(10, 7), (11, 8), (10, 9), (9, 6), (9, 10), (9, 7), (10, 8), (9, 9)}, BLUE[2])
    i.hline(4, 11, 3, LINE)
    i.hline(4, 11, 12, LINE)
    return i


def icon_template_file():
    """A new-document template: a page holding a small category tree, a star for a starting point."""
    i = Icon()
    paper(i, lines=False)
    i.shape(rect(4, 4, 7, 6), YELLOW, gradient=False)
    i.cells({(5, y) for y in range(7, 13)}, LINE)
    i.hline(6, 11, 9, LINE)
    i.hline(6, 11, 12, LINE)
    i.shape(rect(9, 8, 11, 10), GREEN, gradient=False)
    i.shape(rect(9, 11, 11, 13), GREEN, gradient=False)
    return i


ICONS = [
    (132, "new", icon_new),
    (133, "open", icon_open),
    (134, "save", icon_save),
    (203, "cut", icon_cut),
    (204, "copy", icon_copy),
    (205, "paste", icon_paste),
    (12906, "report", icon_report),
    (207, "find", icon_find),
    (208, "find-next", icon_find_next),
    (209, "locate-schedule", icon_locate_schedule),
    (210, "locate-category", icon_locate_category),
    (194, "transparent-categories", icon_transparent_categories),
    (12904, "calendar-pane", icon_calendar_pane),
    (227, "categories-pane", icon_categories_pane),
    (228, "daily-plan-pane", icon_daily_plan_pane),
    (232, "people-pane", icon_people_pane),
    (135, "add", icon_add),
    (136, "edit", icon_edit),
    (12905, "delete", icon_delete),
    (12901, "split", icon_split),
    (12902, "arrange-deadlines", icon_arrange_deadlines),
    (229, "rebase-estimate", icon_rebase_estimate),
    (198, "track-time", icon_track_time),
    (225, "import", icon_import),
    (224, "export", icon_export),
    (222, "recurring", icon_recurring),
    (219, "day-previous", icon_day_previous),
    (221, "day-next", icon_day_next),
    (220, "today", icon_today),
    (196, "start-time", icon_start_time),
    (197, "stop-time", icon_stop_time),
    (230, "reschedule-tomorrow", icon_reschedule_tomorrow),
    (263, "track-now-name-later", icon_track_now_name_later),
    (274, "new-group", icon_new_group),
    (144, "category", icon_category),
    (145, "category-open", icon_category_open),
    (140, "task-new", icon_task_new),
    (141, "task-in-progress", icon_task_in_progress),
    (142, "task-completed", icon_task_completed),
    (262, "task-recurring", icon_task_recurring),
    (270, "people-group", icon_people_group),
    (271, "people-group-selected", icon_people_group_selected),
    (273, "person", icon_person),
    (261, "zoom-in", icon_zoom_in),
    (260, "zoom-out", icon_zoom_out),
    (716, "day-as-list", icon_day_as_list),
    (717, "day-as-grid", icon_day_as_grid),
    (137, "entry-not-started", icon_entry_not_started),
    (138, "entry-running", icon_entry_running),
    (139, "entry-over", icon_entry_over),
    (171, "check-clear", icon_check_clear),
    (172, "check-ticked", icon_check_ticked),
    (187, "sort-ascending", icon_sort_ascending),
    (188, "sort-descending", icon_sort_descending),
    (150, "report-file", icon_report_file),
    (149, "template-file", icon_template_file),
]


# Files -------------------------------------------------------------------------------------------------------

def ico_bytes(icon):
    rows = []
    mask_rows = []
    for y in reversed(range(SIZE)):
        row = b""
        bits = 0
        mask = bytearray(4)
        for x in range(SIZE):
            r, g, b, a = icon.px[y][x]
            row += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(row)
        mask_rows.append(bytes(mask))
    pixels = b"".join(rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    image = header + pixels
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    return directory + image


def png_bytes(width, height, rgb_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgb_rows)
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def preview(icons, path, scale=8):
    """A sheet of every icon, enlarged over a checker board and at its real size on a toolbar grey."""
    cols = 6
    cell = SIZE * scale + 8
    rows_n = (len(icons) + cols - 1) // cols
    width, height = cols * cell, rows_n * (cell + SIZE + 6)
    img = [[(240, 240, 240)] * width for _ in range(height)]
    for n, (_, _, icon) in enumerate(icons):
        ox, oy = (n % cols) * cell + 4, (n // cols) * (cell + SIZE + 6) + 4
        for y in range(SIZE * scale):
            for x in range(SIZE * scale):
                r, g, b, a = icon.px[y // scale][x // scale]
                bg = (255, 255, 255) if ((x // 8) + (y // 8)) % 2 else (210, 210, 210)
                img[oy + y][ox + x] = tuple(int((c * a + d * (255 - a)) / 255) for c, d in zip((r, g, b), bg))
        for y in range(SIZE):
            for x in range(SIZE):
                r, g, b, a = icon.px[y][x]
                bg = (236, 233, 216)
                img[oy + SIZE * scale + 2 + y][ox + x] = tuple(
                    int((c * a + d * (255 - a)) / 255) for c, d in zip((r, g, b), bg))
    flat = [[c for px in row for c in px] for row in img]
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, flat))


def main():
    built = [(number, name, draw()) for number, name, draw in ICONS]
    for number, name, icon in built:
        with open(os.path.join(HERE, name + ".ico"), "wb") as f:
            f.write(ico_bytes(icon))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(built, sys.argv[2])
    print("%d icons written" % len(built))


if __name__ == "__main__":
    main()
