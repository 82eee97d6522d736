#!/usr/bin/python3
"""The lab edition's screen as a screenshot shows it, against the layout:

    fullscreenpixels.py layout SHOT.png LEFT TOP SCREEN_W SCREEN_H SURROUND

LEFT TOP is where the reference picture was found in SHOT (the stimulus
view's place). The window's layout (the client's size and the stimulus
view's place in it, read from their home, ui/windowlayout.h) must lie in
the middle of the screen, unchanged, and every pixel outside it be SURROUND (RRGGBB, as the sidecar gives it), the
colour the program fills the rest with. Only colours the program fills
itself are compared: the surround and, by its place, the picture. Exits 0
when all holds, 1 saying what does not.
"""

import pathlib
import re
import sys

from PIL import Image

LAYOUT = pathlib.Path(__file__).resolve().parents[2] / "ui" / "windowlayout.h"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def layout_fact(name):
    """The first two numbers of `name(x, y...)` in the window's layout."""
    found = re.search(rf"\b{name}\((\d+),\s*(\d+)", LAYOUT.read_text())
    if not found:
        fail(f"{LAYOUT} does not give {name}")
    return int(found.group(1)), int(found.group(2))


CLIENT = layout_fact("clientSize")
VIEW = layout_fact("stimulusView")


def layout(shot_path, left, top, width, height, surround):
    shot = Image.open(shot_path).convert("RGB")
    if shot.size != (width, height):
        fail(f"the shot is {shot.size[0]} x {shot.size[1]}, the screen {width} x {height}")
    x0, y0 = left - VIEW[0], top - VIEW[1]
    # Centred: the spare pixels halved, an odd one on either side.
    for at, spare, axis in ((x0, width - CLIENT[0], "left"), (y0, height - CLIENT[1], "top")):
        if at not in (spare // 2, (spare + 1) // 2):
            fail(f"the layout's {axis} edge at {at}, not in the middle ({spare / 2})")
    hexes = surround.lstrip("#")
    colour = tuple(int(hexes[i:i + 2], 16) for i in (0, 2, 4))
    pixels = shot.load()
    wrong = 0
    first = None
    for y in range(height):
        inside_rows = y0 <= y < y0 + CLIENT[1]
        for x in range(width):
            if inside_rows and x0 <= x < x0 + CLIENT[0]:
                continue
            if pixels[x, y] != colour:
                wrong += 1
                first = first or (x, y, pixels[x, y])
    if wrong:
        fail(f"{wrong} pixels around the layout are not the surround {surround}, the first at "
             f"{first[0]}, {first[1]}: {first[2]}")
    print(f"layout in the middle at {x0}, {y0}; the {width * height - CLIENT[0] * CLIENT[1]} "
          f"pixels around it all {surround}")


if __name__ == "__main__":
    if len(sys.argv) != 8 or sys.argv[1] != "layout":
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    layout(sys.argv[2], *map(int, sys.argv[3:7]), sys.argv[7])
