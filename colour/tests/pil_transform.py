"""Transforms pictures from sRGB to a display profile with Pillow's ImageCms.

An implementation independent of the program's: its own reading of the
pictures and of the profile, its own sRGB profile object, its own pixel
handling, Little CMS called through Pillow.

    pil_transform.py PROFILE FLAGS IN.png OUT.png [IN.png OUT.png ...]

FLAGS are Little CMS's transform flags as a number: 0 for Pillow's default
(Little CMS's optimised 8-bit pipeline), 256 (cmsFLAGS_NOOPTIMIZE, Pillow's
NOTPRECALC) to evaluate the transform without sampling it into tables.
Exits 3 when Pillow or ImageCms is missing.
"""
import sys

try:
    from PIL import Image, ImageCms
except ImportError as error:
    print(f"pil_transform: Pillow with ImageCms is missing: {error}", file=sys.stderr)
    sys.exit(3)


def main(argv):
    if len(argv) < 5 or len(argv) % 2 == 0:
        print(__doc__, file=sys.stderr)
        return 2
    profile, flags, pairs = argv[1], int(argv[2]), argv[3:]
    transform = ImageCms.buildTransform(
        ImageCms.createProfile("sRGB"),
        ImageCms.getOpenProfile(profile),
        "RGB",
        "RGB",
        renderingIntent=ImageCms.Intent.RELATIVE_COLORIMETRIC,
        flags=flags,
    )
    for source, target in zip(pairs[0::2], pairs[1::2]):
        with Image.open(source) as picture:
            ImageCms.applyTransform(picture.convert("RGB"), transform).save(target)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
