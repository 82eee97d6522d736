"""Says which expected picture a screenshot shows at a place, within a tolerance.

    colourcheck.py SHOT.png LEFT TOP DIR TOLERANCE

DIR holds reference.ppm and level1.ppm ... level13.ppm, the pictures as the
display should show them (Pillow's own transform of the stored ones). Prints
"reference", "level K" or "none", then the largest channel difference from
the picture named (or from the nearest one for "none"); exits 0 on a match
within TOLERANCE per channel, 1 otherwise, 3 when Pillow is missing.
"""
import os
import sys

try:
    from PIL import Image, ImageChops
except ImportError as error:
    print(f"colourcheck: Pillow is missing: {error}", file=sys.stderr)
    sys.exit(3)


def largest_difference(a, b):
    return max(high for _, high in ImageChops.difference(a, b).getextrema())


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    shot_path, left, top, folder, tolerance = argv[1], int(argv[2]), int(argv[3]), argv[4], int(argv[5])
    names = ["reference"] + [f"level{k}" for k in range(1, 14)]
    with Image.open(shot_path) as shot:
        shot = shot.convert("RGB")
        best = None
        for name in names:
            with Image.open(os.path.join(folder, name + ".ppm")) as expected:
                expected = expected.convert("RGB")
                width, height = expected.size
                if left + width > shot.width or top + height > shot.height:
                    continue
                region = shot.crop((left, top, left + width, top + height))
                difference = largest_difference(region, expected)
            if best is None or difference < best[1]:
                best = (name, difference)
    if best is None:
        print("none -")
        return 1
    name, difference = best
    shown = "reference" if name == "reference" else "level " + name[len("level"):]
    if difference <= tolerance:
        print(f"{shown} {difference}")
        return 0
    print(f"none {difference}")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
