# The still life behind the reference picture, rendered with Cycles: the
# scene is built by the package stilllife/ beside this file (a module for
# each subject: the berries, their seeds, skins, caps and cut faces, the
# dish, the table, the room, the camera, the render settings, and post/ for
# developing the rendering as a camera would). This script is what Blender
# runs (render.sh runs it); its options are described in stilllife/main.py.
#
#   blender -b --factory-startup -P scene.py -- --out still-life.png
#       [--size 857] [--samples 320] [--border X0 Y0 X1 Y1] [--threads 2]
#       [--keep DIR | --develop DIR]
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from stilllife.main import main  # noqa: E402

if __name__ == "__main__":
    main()
