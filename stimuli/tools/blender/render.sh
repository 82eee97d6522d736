#!/bin/sh
# Renders the still life with Blender's Cycles and makes the reference
# picture from it the way every photograph is made into one: through the
# importer, with every hue turned by 180 degrees.
#
#   sh stimuli/tools/blender/render.sh <ombrevast_import_reference> <out.bmp> [scene.py options]
#
# e.g. sh stimuli/tools/blender/render.sh build/x/stimuli/ombrevast_import_reference \
#          stimuli/pictures/Image100.bmp
# scene.py options (--samples, --size, --border, --threads) are passed on; the defaults
# make the committed picture. With OMBREVAST_KEEP_RENDER=<path.png> the 16-bit
# rendering is kept there as well.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: render.sh <ombrevast_import_reference> <out.bmp> [scene.py options]" >&2
    exit 2
fi
importer=$1
out=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)

command -v blender >/dev/null 2>&1 ||
    { echo "render.sh: blender not found (Debian: apt-get install blender python3-numpy)" >&2; exit 1; }
[ -x "$importer" ] ||
    { echo "render.sh: $importer: not an executable importer (build ombrevast_import_reference)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
png=$work/still-life.png

# --python-exit-code: a failing script must fail the render, not leave an
# old picture standing.
blender -b --factory-startup --python-exit-code 1 -P "$here/scene.py" -- --out "$png" "$@" \
    >"$work/blender.log" 2>&1 ||
    { tail -n 30 "$work/blender.log" >&2; echo "render.sh: blender failed" >&2; exit 1; }
[ -s "$png" ] || { echo "render.sh: blender wrote no picture to $png" >&2; exit 1; }
grep -E '^ *(Time|Saved):' "$work/blender.log" || true

"$importer" --hue-rotate "$png" "$out"
if [ -n "${OMBREVAST_KEEP_RENDER:-}" ]; then
    cp "$png" "$OMBREVAST_KEEP_RENDER"
fi
echo "render.sh: wrote $out"
