"""The still life behind the reference picture: ordinary red strawberries in a
white fluted dish on a plank table by a window, built here from nothing and
rendered with Cycles. The picture is treated as a photograph: the importer
turns its hues by 180 degrees, so the berries the participant sees are cyan.

  blender -b --factory-startup -P scene.py -- --out still-life.png
      [--size 857] [--samples 320] [--border X0 Y0 X1 Y1] [--threads 2]
      [--keep DIR | --develop DIR]

--border renders only that part of the frame (fractions of the width and
height, origin bottom left) at the full size, for looking at 100 % crops.
--keep DIR keeps the linear rendering and its guides; --develop DIR then
develops them again (the lens, the sensor, the camera's JPEG) without
rendering, for trying the camera's settings.
Every random choice comes from one seeded generator and Cycles' own seed is
fixed, so one Blender version makes the same picture from this script."""
import argparse
import os
import sys
import tempfile

import bpy
import numpy as np

from .arrange import Heights, arrange
from .camera import build_camera
from .common import ValueNoise, step
from .dish import build_dish
from .materials import achene_material, calyx_material, skin_material, water_material
from .post.develop import develop
from .render import build_compositor, configure
from .room import build_room
from .table import build_table


def parse_args():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    p = argparse.ArgumentParser(prog="scene.py")
    p.add_argument("--out", required=True, help="16-bit PNG to write")
    p.add_argument("--size", type=int, default=857)
    p.add_argument("--samples", type=int, default=320)
    p.add_argument("--border", type=float, nargs=4, metavar=("X0", "Y0", "X1", "Y1"))
    p.add_argument("--threads", type=int, default=2, help="render threads")
    p.add_argument("--keep", metavar="DIR",
                   help="keep the linear rendering and its guides in DIR")
    p.add_argument("--develop", metavar="DIR",
                   help="only develop the rendering kept in DIR by --keep (same --size, --border)")
    a = p.parse_args(argv)
    if a.size < 16:
        p.error("--size must be at least 16")
    if a.samples < 1:
        p.error("--samples must be at least 1")
    if a.threads < 1:
        p.error("--threads must be at least 1")
    return a


def main():
    args = parse_args()
    step("start")
    scene = bpy.context.scene
    for obj in list(scene.objects):
        bpy.data.objects.remove(obj)
    configure(scene, args)
    if args.develop:
        develop_kept(scene, args.develop, args)
        step("developed")
        return
    rng = np.random.default_rng(20170416)
    noise = ValueNoise(rng)
    heights = Heights()
    build_table(rng, noise)
    step("table")
    dish, dish_verts = build_dish(rng, noise)
    heights.add(dish_verts)
    step("dish")
    mats = {"skin": skin_material(), "achene": achene_material(), "calyx": calyx_material(),
            "water": water_material(), "flesh": {}}
    arrange(rng, noise, mats, heights)
    step("berries")
    build_room()
    build_camera(focus_z=0.07)
    guides = build_compositor(scene)
    # Cycles renders into linear light, denoised; the camera's own faults
    # (lens softness, lateral colour, the sensor's noise) are then added in
    # linear light, and only then does the picture go through the tone curve.
    with tempfile.TemporaryDirectory() as temporary:
        work = args.keep or temporary
        os.makedirs(work, exist_ok=True)
        guides.base_path = work
        scene.render.filepath = os.path.join(work, "linear.exr")
        scene.render.image_settings.file_format = "OPEN_EXR"
        scene.render.image_settings.color_depth = "32"
        scene.render.image_settings.exr_codec = "ZIP"
        bpy.ops.render.render(write_still=True)
        step("rendered")
        develop_kept(scene, work, args)
    step("developed")


def develop_kept(scene, work, args):
    frame = scene.frame_current
    develop(scene, os.path.join(work, "linear.exr"),
            {k: os.path.join(work, f"{k}{frame:04d}") for k in ("albedo", "normal", "depth")},
            args.out, args)
