#!/usr/bin/env python3
"""Writes the two example drawings: a small flat in plan, revision A and B.

    python3 examples/make_examples.py

Units are millimetres. Revision B moves the bedroom door along its wall,
renames the bedroom a study, drops the round table and adds a kitchen window;
everything else is the same.
The files are AutoCAD 2007 DXF (AC1021), so their texts are UTF-8.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

LAYERS = [("0", 7), ("WALL", 7), ("DOOR", 3), ("WINDOW", 4), ("FURNITURE", 6), ("TEXT", 2)]


def pairs(*items):
    return "".join(f"{code}\n{value}\n" for code, value in items)


def line(layer, x1, y1, x2, y2):
    return pairs((0, "LINE"), (8, layer), (10, x1), (20, y1), (30, 0), (11, x2), (21, y2), (31, 0))


def circle(layer, x, y, r):
    return pairs((0, "CIRCLE"), (8, layer), (10, x), (20, y), (30, 0), (40, r))


def arc(layer, x, y, r, start, end):
    return pairs((0, "ARC"), (8, layer), (10, x), (20, y), (30, 0), (40, r), (50, start), (51, end))


def text(x, y, height, content, centred=False):
    items = [(0, "TEXT"), (8, "TEXT"), (10, x), (20, y), (30, 0), (40, height), (1, content)]
    if centred:
        items += [(72, 1), (11, x), (21, y), (31, 0)]
    return pairs(*items)


def mtext(x, y, height, width, content):
    return pairs((0, "MTEXT"), (8, "TEXT"), (10, x), (20, y), (30, 0), (40, height), (41, width),
                 (71, 1), (1, content))


def wall(x1, y1, x2, y2, openings=(), thickness=150):
    """A wall along a horizontal or vertical axis line, as its two faces with
    gaps for the openings (pairs of positions along the wall) and the jambs
    at their ends."""
    horizontal = y1 == y2
    lo, hi = (x1, x2) if horizontal else (y1, y2)
    cuts = [lo] + [p for o in sorted(openings) for p in o] + [hi]
    out = ""
    for a, b in zip(cuts[0::2], cuts[1::2]):
        for off in (0, thickness):
            out += (line("WALL", a, y1 + off, b, y1 + off) if horizontal
                    else line("WALL", x1 + off, a, x1 + off, b))
    for o in openings:
        for p in o:
            out += (line("WALL", p, y1, p, y1 + thickness) if horizontal
                    else line("WALL", x1, p, x1 + thickness, p))
    return out


def door(hinge_x, hinge_y, width, start_angle, leaf_at_end):
    """A door drawn open: its leaf at one end of a quarter swing, the closed
    position at the other."""
    leaf = math.radians(start_angle + (90 if leaf_at_end else 0))
    tip = (hinge_x + width * math.cos(leaf), hinge_y + width * math.sin(leaf))
    return (line("DOOR", hinge_x, hinge_y, round(tip[0], 3), round(tip[1], 3)) +
            arc("DOOR", hinge_x, hinge_y, width, start_angle, start_angle + 90))


def window(x1, x2, y):
    """Three parallel lines across an opening of a horizontal wall."""
    return "".join(line("WINDOW", x1, y + d, x2, y + d) for d in (0, 75, 150))


def entities(rev):
    bedroom_door = 2400 if rev == "A" else 3200
    e = []
    # Outer walls of a 10 m x 8 m flat with their openings, and the inner
    # partitions.
    e.append(wall(0, 0, 10000, 0, [(1500, 3500)] + ([(7200, 8800)] if rev == "B" else [])))
    e.append(wall(0, 8000, 10000, 8000, [(7500, 9000)]))
    e.append(wall(0, 0, 0, 8000))
    e.append(wall(10000, 0, 10000, 8000, [(1200, 2100)]))
    e.append(wall(150, 4500, 6000, 4500, [(bedroom_door, bedroom_door + 800)]))
    e.append(wall(6000, 150, 6000, 8000, [(5200, 6000)]))
    e.append(wall(6150, 3000, 10000, 3000, [(6600, 7500)]))
    e.append(window(1500, 3500, 0))
    e.append(window(7500, 9000, 8000))
    if rev == "B":
        e.append(window(7200, 8800, 0))  # a new kitchen window
    # Doors: entrance, bath, kitchen-to-hall, bedroom (moved along the wall in B).
    e.append(door(10000, 1200, 900, 90, leaf_at_end=True))
    e.append(door(6150, 5200, 800, 0, leaf_at_end=False))
    e.append(door(6600, 3150, 900, 0, leaf_at_end=True))
    e.append(door(bedroom_door, 4650, 800, 0, leaf_at_end=True))
    # Furniture: a round table with four chairs (the table goes in B), a
    # column, the bath tub with its rounded end.
    if rev == "A":
        e.append(circle("FURNITURE", 3000, 2200, 600))
    for dx, dy in ((-900, 0), (900, 0), (0, -900), (0, 900)):
        e.append(circle("FURNITURE", 3000 + dx, 2200 + dy, 250))
    e.append(circle("WALL", 5700, 4300, 150))
    e.append(line("FURNITURE", 7000, 6500, 9400, 6500))
    e.append(line("FURNITURE", 7000, 7300, 9400, 7300))
    e.append(line("FURNITURE", 7000, 6500, 7000, 7300))
    e.append(arc("FURNITURE", 9400, 6900, 400, 270, 90))
    # Room names and the title.
    e.append(text(3000, 3300, 300, "居間 (LIVING)", centred=True))
    e.append(text(3000, 6200, 300, "寝室 (BED)" if rev == "A" else "書斎 (STUDY)", centred=True))
    e.append(text(8000, 1500, 300, "台所 (KITCHEN)", centred=True))
    e.append(text(8000, 5600, 300, "浴室 (BATH)", centred=True))
    e.append(text(10400, 800, 250, "玄関"))
    e.append(text(4500, -700, 250, "10000"))
    e.append(mtext(0, 9200, 350, 6000, f"平面図 Rev {rev}\\Pサンプル集合住宅"))
    return "".join(e)


def drawing(rev):
    header = pairs((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1021"),
                   (9, "$DWGCODEPAGE"), (3, "ANSI_932"), (9, "$INSUNITS"), (70, 4),
                   (0, "ENDSEC"))
    layers = pairs((0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "LAYER"), (70, len(LAYERS)))
    for name, colour in LAYERS:
        layers += pairs((0, "LAYER"), (2, name), (70, 0), (62, colour), (6, "CONTINUOUS"))
    layers += pairs((0, "ENDTAB"), (0, "ENDSEC"))
    body = pairs((0, "SECTION"), (2, "ENTITIES")) + entities(rev) + pairs((0, "ENDSEC"))
    return header + layers + body + pairs((0, "EOF"))


def main():
    for rev, name in (("A", "plan_rev_a.dxf"), ("B", "plan_rev_b.dxf")):
        with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(drawing(rev))


if __name__ == "__main__":
    main()
