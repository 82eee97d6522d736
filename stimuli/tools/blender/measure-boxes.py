#!/usr/bin/python3
"""Measures again the boxes the reference picture's test looks in, after a
render that moved the scene.

    /usr/bin/python3 stimuli/tools/blender/measure-boxes.py \\
        stimuli/pictures/Image100.bmp build/x/stimuli/pictures/Image30.bmp \\
        stimuli/tests/tst_reference.cpp

For each box of the test it keeps the box where it is if the surface it
stands for fills it with a margin, or else moves it (same size, or
narrower where no place that wide is left) to the nearest place that
does; it prints the test's tables with the new boxes, to paste over the
old ones. Needs Pillow and NumPy (Debian: python3-pil,
python3-numpy). The surfaces are told apart by the test's own rules:
berries cyan, and left without cyan at level 30; the dish without colour of
its own, light and neutral where lit; the wood bluish.
"""
import re
import sys

import numpy as np
from PIL import Image

MARGIN = 3  # pixels round a box that must be of its surface too
NEED = 0.92  # share of a box and its margin that must be (the test asks 0.8)


def hsl(rgb):
    r, g, b = (rgb[..., i] / 255.0 for i in range(3))
    hi, lo = rgb.max(axis=-1) / 255.0, rgb.min(axis=-1) / 255.0
    c = hi - lo
    safe = np.where(c > 0, c, 1)
    h = np.where(hi == r, 60 * np.mod((g - b) / safe + 6, 6),
                 np.where(hi == g, 60 * ((b - r) / safe + 2), 60 * ((r - g) / safe + 4)))
    h = np.where(c > 0, h, 0)
    light = (hi + lo) / 2
    s = np.where(c == 0, 0, c / np.maximum(1 - np.abs(2 * light - 1), 1e-9))
    return h, s


def lab(rgb):
    v = rgb / 255.0
    lin = np.where(v <= 0.04045, v / 12.92, ((v + 0.055) / 1.055) ** 2.4)
    r, g, b = lin[..., 0], lin[..., 1], lin[..., 2]
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = lambda t: np.where(t > 216 / 24389, np.cbrt(t), (24389 / 27 * t + 16) / 116)
    a, bb = 500 * (f(x) - f(y)), 200 * (f(y) - f(z))
    return 116 * f(y) - 16, np.hypot(a, bb)


def masks(picture, level30):
    rgb = picture.astype(np.float64)
    h, s = hsl(rgb)
    light, chroma = lab(rgb)
    mixed = level30.astype(np.int64)
    no_cyan = (mixed[..., 1] <= mixed[..., 0]) & (mixed[..., 2] <= mixed[..., 0])
    return {
        # (HSL calls a white with a faint tint saturated: a berry is coloured
        # in CIELAB too, and the dish, even in shade, is no dark gap.)
        "kBerrySkin": (h > 160) & (h < 215) & (s > 0.15) & no_cyan & (chroma > 20),
        "kDishLit": (light > 85) & (chroma < 4),
        "kDish": (chroma < 10) & (light > 40),
        # (The test takes bluish hues from 180 degrees; the cyan berries lie
        # below about 196, the bluish wood above, so a wood box keeps off them.)
        "kWood": (rgb[..., 2] > rgb[..., 0]) & (h > 196) & (h < 250),
    }


def fits(integral, box, size):
    left, top, right, bottom = box
    l, t = max(left - MARGIN, 0), max(top - MARGIN, 0)
    r, b = min(right + MARGIN, size), min(bottom + MARGIN, size)
    inside = integral[b, r] - integral[t, r] - integral[b, l] + integral[t, l]
    return inside >= NEED * (r - l) * (b - t)


def moved(integral, box, size, taken):
    left, top, right, bottom = box
    w, h = right - left, bottom - top
    best = None
    for y in range(0, size - h + 1, 2):
        for x in range(0, size - w + 1, 2):
            candidate = (x, y, x + w, y + h)
            if any(x < t[2] and t[0] < x + w and y < t[3] and t[1] < y + h for t in taken):
                continue  # the boxes of one surface sample different places
            if not fits(integral, candidate, size):
                continue
            d = (x - left) ** 2 + (y - top) ** 2
            if best is None or d < best[0]:
                best = (d, candidate)
    return best[1] if best else None


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: measure-boxes.py PICTURE.bmp LEVEL30.bmp tst_reference.cpp")
    picture = np.asarray(Image.open(sys.argv[1]).convert("RGB"))
    level30 = np.asarray(Image.open(sys.argv[2]).convert("RGB"))
    size = picture.shape[0]
    source = open(sys.argv[3], encoding="utf-8").read()
    surfaces = masks(picture, level30)
    failed = False
    for name, mask in surfaces.items():
        found = re.search(r"constexpr Box " + name + r"\[\] = \{(.*?)\n\};", source, re.S)
        if not found:
            sys.exit(f"measure-boxes: no table {name} in {sys.argv[3]}")
        boxes = [tuple(map(int, m)) for m in
                 re.findall(r"\{(\d+), (\d+), (\d+), (\d+)\}", found.group(1))]
        integral = np.pad(mask.astype(np.int64).cumsum(0).cumsum(1), ((1, 0), (1, 0)))
        out = []
        for box in boxes:
            if fits(integral, box, size):
                out.append(box)
                continue
            new = moved(integral, box, size, out)
            # A surface that no longer holds a box this wide holds a
            # narrower one: halve the width until one fits.
            narrower = box
            while new is None and narrower[2] - narrower[0] >= 48:
                narrower = (narrower[0], narrower[1], narrower[0] + (narrower[2] - narrower[0]) // 2,
                            narrower[3])
                new = moved(integral, narrower, size, out)
            if new is None:
                print(f"measure-boxes: {name} {box}: no place of that size fits", file=sys.stderr)
                failed = True
                new = box
            else:
                print(f"measure-boxes: {name} {box} -> {new}", file=sys.stderr)
            out.append(new)
        print(f"constexpr Box {name}[] = {{")
        print("\n".join(f"    {{{a}, {b}, {c}, {d}}}," for a, b, c, d in out))
        print("};")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
