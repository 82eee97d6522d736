# The still life behind the reference picture: ordinary red strawberries in a
# white fluted dish on a plank table by a window, built here from nothing and
# rendered with Cycles. The picture is treated as a photograph: the importer
# turns its hues by 180 degrees, so the berries the participant sees are cyan.
#
#   blender -b --factory-startup -P scene.py -- --out still-life.png
#       [--size 857] [--samples 320] [--border X0 Y0 X1 Y1] [--threads 2]
#       [--keep DIR | --develop DIR]
#
# --border renders only that part of the frame (fractions of the width and
# height, origin bottom left) at the full size, for looking at 100 % crops.
# --keep DIR keeps the linear rendering and its guides; --develop DIR then
# develops them again (the lens, the sensor, the camera's JPEG) without
# rendering, for trying the camera's settings.
# Every random choice comes from one seeded generator and Cycles' own seed is
# fixed, so one Blender version makes the same picture from this script.
import argparse
import math
import os
import sys
import tempfile

import bpy
import numpy as np
from mathutils import Matrix, Vector
from mathutils.kdtree import KDTree

MM = 0.001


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


# ---------------------------------------------------------------- utilities

def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


class ValueNoise:
    """Smooth lattice noise on a periodic grid, for shapes and textures."""

    def __init__(self, rng, size=256):
        self.size = size
        self.table = rng.random((size, size))

    def __call__(self, x, y):
        n = self.size
        xi, yi = np.floor(x), np.floor(y)
        fx, fy = x - xi, y - yi
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        xi, yi = xi.astype(np.int64) % n, yi.astype(np.int64) % n
        x1, y1 = (xi + 1) % n, (yi + 1) % n
        t = self.table
        a = t[xi, yi] * (1 - fx) + t[x1, yi] * fx
        b = t[xi, y1] * (1 - fx) + t[x1, y1] * fx
        return a * (1 - fy) + b * fy

    def fbm(self, x, y, octaves=4):
        total, amp, norm = 0.0, 1.0, 0.0
        for o in range(octaves):
            total = total + amp * self(x * 2 ** o + 17.3 * o, y * 2 ** o + 5.1 * o)
            norm += amp
            amp *= 0.5
        return total / norm


def make_mesh(name, verts, faces, smooth=True):
    mesh = bpy.data.meshes.new(name)
    mesh.vertices.add(len(verts))
    mesh.vertices.foreach_set("co", np.asarray(verts, dtype=np.float32).ravel())
    faces = np.asarray(faces, dtype=np.int32)
    nloops = faces.shape[1]
    mesh.loops.add(faces.size)
    mesh.loops.foreach_set("vertex_index", faces.ravel())
    mesh.polygons.add(len(faces))
    mesh.polygons.foreach_set("loop_start", np.arange(0, faces.size, nloops, dtype=np.int32))
    mesh.polygons.foreach_set("loop_total", np.full(len(faces), nloops, dtype=np.int32))
    mesh.polygons.foreach_set("use_smooth", np.full(len(faces), smooth))
    mesh.update(calc_edges=True)
    mesh.validate()
    return mesh


def add_point_colour(mesh, name, rgb):
    attr = mesh.color_attributes.new(name, "FLOAT_COLOR", "POINT")
    rgba = np.ones((len(rgb), 4), dtype=np.float32)
    rgba[:, :3] = rgb
    attr.data.foreach_set("color", rgba.ravel())


def add_uv(mesh, uv_per_vertex):
    layer = mesh.uv_layers.new(name="UVMap")
    idx = np.empty(len(mesh.loops), dtype=np.int32)
    mesh.loops.foreach_get("vertex_index", idx)
    layer.data.foreach_set("uv", np.asarray(uv_per_vertex, dtype=np.float32)[idx].ravel())


def grid_faces(rows, cols, wrap):
    """Quads over a rows x cols vertex grid, columns closed into a ring if wrap."""
    r, c = np.meshgrid(np.arange(rows - 1), np.arange(cols if wrap else cols - 1), indexing="ij")
    c1 = (c + 1) % cols
    return np.stack([r * cols + c, r * cols + c1, (r + 1) * cols + c1, (r + 1) * cols + c],
                    axis=-1).reshape(-1, 4)


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


def image_from_array(name, rgb):
    """A packed float image from an (h, w, 3) array of linear values."""
    h, w = rgb.shape[:2]
    img = bpy.data.images.new(name, w, h, alpha=False, float_buffer=True)
    rgba = np.ones((h, w, 4), dtype=np.float32)
    rgba[..., :3] = rgb
    img.pixels.foreach_set(rgba.ravel())
    img.pack()
    return img


class Nodes:
    """A material's node tree with terse helpers."""

    def __init__(self, name):
        self.mat = bpy.data.materials.new(name)
        self.mat.use_nodes = True
        self.tree = self.mat.node_tree
        self.tree.nodes.clear()
        self.out = self.node("ShaderNodeOutputMaterial")

    def node(self, kind, **inputs):
        n = self.tree.nodes.new(kind)
        for key, value in inputs.items():
            if isinstance(value, bpy.types.NodeSocket):
                self.tree.links.new(value, n.inputs[key])
            else:
                socket = n.inputs[key]
                if socket.type == "RGBA" and len(value) == 3:
                    value = (*value, 1.0)
                socket.default_value = value
        return n

    def link(self, a, b):
        self.tree.links.new(a, b)

    def principled(self, **inputs):
        p = self.node("ShaderNodeBsdfPrincipled", **inputs)
        p.subsurface_method = "RANDOM_WALK"
        self.link(p.outputs["BSDF"], self.out.inputs["Surface"])
        return p

    def translucent(self, colour, scale, radius, **inputs):
        """A principled surface whose light scatters under it, in its own colour,
        over distances of scale times radius (metres, per channel)."""
        return self.principled(**{"Base Color": colour, "Subsurface Color": colour,
                                  "Subsurface": scale, "Subsurface Radius": radius}, **inputs)

    def math(self, operation, *values):
        n = self.tree.nodes.new("ShaderNodeMath")
        n.operation = operation
        for i, v in enumerate(values):
            if isinstance(v, bpy.types.NodeSocket):
                self.tree.links.new(v, n.inputs[i])
            else:
                n.inputs[i].default_value = v
        return n.outputs["Value"]

    def attribute(self, name):
        n = self.tree.nodes.new("ShaderNodeAttribute")
        n.attribute_name = name
        return n

    def bump(self, height, strength, distance):
        return self.node("ShaderNodeBump", Height=height, Strength=strength, Distance=distance)

    def object_noise(self, scale, detail):
        coords = self.node("ShaderNodeTexCoord")
        return self.node("ShaderNodeTexNoise", Vector=coords.outputs["Object"], Scale=scale,
                         Detail=detail)

    def noise_bump(self, scale, detail, strength, distance):
        return self.bump(self.object_noise(scale, detail).outputs["Fac"], strength, distance)

    def ranged(self, value, low, high):
        """value (0 to 1) mapped onto low to high."""
        n = self.node("ShaderNodeMapRange", Value=value)
        n.inputs["To Min"].default_value = low
        n.inputs["To Max"].default_value = high
        return n.outputs["Result"]


# ---------------------------------------------------------------- materials

def skin_material():
    m = Nodes("berry skin")
    colour = m.attribute("skin")
    # Fine cells and an uneven wax layer: the skin is not a smooth plastic.
    bump = m.noise_bump(900.0, 3.0, 0.12, 0.0004)
    # Handled and rubbed places have lost their wax: duller, rougher.
    wear = m.node("ShaderNodeSeparateColor", Color=m.attribute("wear").outputs["Color"])
    worn, gloss = wear.outputs["Red"], wear.outputs["Green"]
    rough = m.ranged(m.object_noise(160.0, 2.0).outputs["Fac"], 0.22, 0.42)
    rough = m.math("MULTIPLY_ADD", worn, 0.35, rough)
    rough = m.math("MULTIPLY_ADD", m.math("SUBTRACT", 1.0, gloss), 0.2, rough)
    coat = m.math("MULTIPLY", m.math("SUBTRACT", 1.0, m.math("MULTIPLY", worn, 0.85)), gloss)
    m.translucent(colour.outputs["Color"], 0.0035, (1.0, 0.22, 0.12), **{
        "Specular": 0.35, "Roughness": rough, "Clearcoat": coat, "Clearcoat Roughness": 0.035,
        "Normal": bump.outputs["Normal"]})
    return m.mat


def flesh_material(image):
    m = Nodes("berry flesh")
    tex = m.node("ShaderNodeTexImage")
    tex.image = image
    tex.interpolation = "Cubic"
    bump = m.noise_bump(420.0, 4.0, 0.08, 0.0003)  # beads of juice
    # Juice wets the face in places: sharp small highlights there, a duller
    # torn surface between them.
    wet = m.ranged(m.object_noise(260.0, 3.0).outputs["Fac"], -0.6, 1.8)
    wet = m.math("MINIMUM", m.math("MAXIMUM", wet, 0.0), 1.0)
    m.translucent(tex.outputs["Color"], 0.0035, (1.0, 0.35, 0.25), **{
        "Specular": 0.5, "Roughness": 0.3, "Clearcoat": wet, "Clearcoat Roughness": 0.04,
        "Normal": bump.outputs["Normal"], "Clearcoat Normal": bump.outputs["Normal"]})
    return m.mat


def achene_material():
    m = Nodes("achene")
    colour = m.attribute("achene")
    m.principled(**{"Base Color": colour.outputs["Color"], "Roughness": 0.3, "Specular": 0.5})
    return m.mat


def water_material():
    m = Nodes("water")
    m.principled(**{"Base Color": (1.0, 1.0, 1.0), "Transmission": 1.0, "IOR": 1.333,
                    "Roughness": 0.0, "Specular": 0.5})
    return m.mat


def calyx_material():
    m = Nodes("calyx")
    colour = m.attribute("calyx")
    # Veins: a sunken midrib and side veins running out and forward from
    # it, in the sepal's own (along, across) coordinates; between them the
    # blade puckers a little.
    uv = m.node("ShaderNodeSeparateXYZ", Vector=m.node("ShaderNodeUVMap").outputs["UV"])
    along, across = uv.outputs["X"], uv.outputs["Y"]
    side = m.math("ABSOLUTE", across)
    midrib = m.math("SUBTRACT", 1.0, m.math("MINIMUM", m.math("DIVIDE", side, 0.09), 1.0))
    phase = m.math("MULTIPLY_ADD", side, -5.0, m.math("MULTIPLY", along, 14.0))
    wave = m.math("ABSOLUTE", m.math("SINE", m.math("MULTIPLY", phase, math.pi)))
    side_veins = m.math("POWER", m.math("SUBTRACT", 1.0, wave), 12.0)
    veins = m.math("MAXIMUM", midrib, m.math("MULTIPLY", side_veins, 0.6))
    pucker = m.object_noise(900.0, 3.0).outputs["Fac"]
    height = m.math("MULTIPLY_ADD", pucker, 0.4, m.math("MULTIPLY", veins, -1.0))
    bump = m.bump(height, 0.35, 0.0002)
    shade = m.node("ShaderNodeMixRGB", Fac=m.math("MULTIPLY", veins, 0.35),
                   Color1=colour.outputs["Color"], Color2=(0.09, 0.13, 0.05))
    leaf = m.principled(**{"Base Color": shade.outputs["Color"], "Roughness": 0.55, "Specular": 0.35,
                           "Sheen": 0.8, "Sheen Tint": 0.3, "Normal": bump.outputs["Normal"]})
    # A sepal is a thin leaf: some of the light falling on it comes through,
    # so one lying in the light glows a lighter green from behind.
    through = m.node("ShaderNodeBsdfTranslucent", Color=colour.outputs["Color"],
                     Normal=bump.outputs["Normal"])
    mix = m.node("ShaderNodeMixShader", Fac=0.18)
    m.link(leaf.outputs["BSDF"], mix.inputs[1])
    m.link(through.outputs["BSDF"], mix.inputs[2])
    m.link(mix.outputs["Shader"], m.out.inputs["Surface"])
    return m.mat


def dish_material():
    m = Nodes("glazed ceramic")
    # The glaze flows unevenly: long low ripples that bend the reflections.
    # A glaze is glass: a sharp mirror over the white body, so the window
    # shows in it, bent by the flutes.
    bump = m.noise_bump(18.0, 3.0, 0.05, 0.002)
    glaze = m.node("ShaderNodeSeparateColor", Color=m.attribute("glaze").outputs["Color"])
    pool, thin = glaze.outputs["Red"], glaze.outputs["Green"]
    # Thick glaze is a touch greyer and cooler, thin glaze shows the warmer
    # body; iron specks from the clay came up through it here and there.
    body = m.node("ShaderNodeMixRGB", Fac=m.math("MULTIPLY", pool, 0.5),
                  Color1=(0.86, 0.86, 0.85), Color2=(0.8, 0.81, 0.81))
    body = m.node("ShaderNodeMixRGB", Fac=m.math("MULTIPLY", thin, 0.5),
                  Color1=body.outputs["Color"], Color2=(0.86, 0.845, 0.81))
    coords = m.node("ShaderNodeTexCoord")
    cells = m.node("ShaderNodeTexVoronoi", Vector=coords.outputs["Object"], Scale=260.0)
    cells.feature = "F1"
    pick = m.node("ShaderNodeSeparateColor", Color=cells.outputs["Color"]).outputs["Red"]
    chosen = m.node("ShaderNodeMapRange", Value=pick,
                    **{"From Min": 0.965, "From Max": 0.97})
    dot = m.node("ShaderNodeMapRange", Value=cells.outputs["Distance"],
                 **{"From Min": 0.16, "From Max": 0.08})
    speck = m.math("MULTIPLY", chosen.outputs["Result"], dot.outputs["Result"])
    base = m.node("ShaderNodeMixRGB", Fac=speck, Color1=body.outputs["Color"], Color2=(0.2, 0.15, 0.11))
    # Where it was handled the glaze is not quite clean: a faint dull smear.
    smear = m.node("ShaderNodeTexNoise", Vector=coords.outputs["Object"], Scale=9.0, Detail=4.0)
    dull = m.node("ShaderNodeMapRange", Value=smear.outputs["Fac"],
                  **{"From Min": 0.6, "From Max": 0.72, "To Min": 0.01, "To Max": 0.05})
    m.principled(**{"Base Color": base.outputs["Color"], "Roughness": 0.05, "Specular": 0.6,
                    "Clearcoat": 1.0, "Clearcoat Roughness": dull.outputs["Result"],
                    "Normal": bump.outputs["Normal"], "Clearcoat Normal": bump.outputs["Normal"]})
    return m.mat


def wood_material(colour_image, relief_image, ring_image, length_mm, width_mm):
    m = Nodes("oiled planks")
    colour = m.node("ShaderNodeTexImage")
    colour.image = colour_image
    relief = m.node("ShaderNodeTexImage")
    relief.image = relief_image
    relief.image.colorspace_settings.name = "Non-Color"
    rings = m.node("ShaderNodeTexImage")
    rings.image = ring_image
    rings.image.colorspace_settings.name = "Non-Color"
    rings.interpolation = "Cubic"
    sep = m.node("ShaderNodeSeparateColor", Color=relief.outputs["Color"])
    phase = m.node("ShaderNodeSeparateColor", Color=rings.outputs["Color"]).outputs["Red"]
    within = m.math("FRACT", phase)
    year = m.math("FLOOR", phase)
    # Each year its own share of dense late wood and its own darkness.
    share = m.node("ShaderNodeTexWhiteNoise", W=year)
    share.noise_dimensions = "1D"
    dark_by = m.node("ShaderNodeTexWhiteNoise", W=m.math("ADD", year, 0.5))
    dark_by.noise_dimensions = "1D"
    # Each year the wood darkens gradually from the pale early wood into a
    # band of dense late wood, which ends sharply where the next spring's
    # wood begins. The band is not evenly dark along the grain: its colour
    # comes and goes with the fibres.
    uv = m.node("ShaderNodeTexCoord")
    start = m.ranged(share.outputs["Value"], 0.45, 0.72)
    rise = m.node("ShaderNodeMapRange", Value=within, **{"From Min": start, "From Max": 0.97})
    rise.interpolation_type = "SMOOTHSTEP"
    fall = m.node("ShaderNodeMapRange", Value=within, **{"From Min": 0.97, "From Max": 1.0,
                                                          "To Min": 1.0, "To Max": 0.0})
    late = m.math("MULTIPLY", rise.outputs["Result"], fall.outputs["Result"])
    along = m.node("ShaderNodeMapping", Vector=uv.outputs["UV"],
                   Scale=(length_mm / 60.0, width_mm / 6.0, 1.0))
    comes = m.node("ShaderNodeTexNoise", Vector=along.outputs["Vector"], Scale=1.0, Detail=2.0)
    late = m.math("MULTIPLY", late, m.ranged(comes.outputs["Fac"], 0.25, 1.25))
    late = m.math("MULTIPLY", late, m.ranged(dark_by.outputs["Value"], 0.35, 0.8))
    late = m.math("MULTIPLY", late, sep.outputs["Blue"])  # no rings inside a knot
    # Open pores and fibres: fine dark dashes drawn out along the grain,
    # finer than the pictures' pixels.
    mm = m.node("ShaderNodeMapping", Vector=uv.outputs["UV"],
                Scale=(length_mm / 25.0, width_mm / 0.8, 1.0))
    fibres = m.node("ShaderNodeTexNoise", Vector=mm.outputs["Vector"], Scale=1.0, Detail=3.0,
                    Roughness=0.6)
    pores = m.node("ShaderNodeMapRange", Value=fibres.outputs["Fac"],
                   **{"From Min": 0.5, "From Max": 0.75, "To Min": 0.0, "To Max": 0.55})
    late = m.math("MAXIMUM", late, pores.outputs["Result"])
    tint = m.node("ShaderNodeMixRGB", Fac=late, Color1=(1.0, 1.0, 1.0), Color2=(0.5, 0.37, 0.29))
    base = m.node("ShaderNodeMixRGB", Fac=1.0, Color1=colour.outputs["Color"],
                  Color2=tint.outputs["Color"])
    base.blend_type = "MULTIPLY"
    # Oiled and worn, the soft early wood has sunk a little below the late.
    height = m.math("MULTIPLY_ADD", late, 0.5, sep.outputs["Red"])
    bump = m.bump(height, 0.35, 0.0006)
    rough = m.ranged(sep.outputs["Green"], 0.32, 0.75)
    m.principled(**{"Base Color": base.outputs["Color"], "Roughness": rough,
                    "Specular": 0.45, "Normal": bump.outputs["Normal"]})
    return m.mat


def plain_material(name, colour, roughness=0.8):
    m = Nodes(name)
    m.principled(**{"Base Color": colour, "Roughness": roughness})
    return m.mat


# ---------------------------------------------------------------- the dish

DISH_RIM = 0.105
DISH_BOTTOM = 0.062
DISH_DEPTH = 0.05
DISH_THICKNESS = 0.006


def build_dish(rng, noise):
    """A fluted bowl thrown by hand: the flutes differ a little in depth and
    spacing, and the rim is not quite level or round. One closed surface of
    revolution: the inside, a rounded rim, the outside and the foot."""
    around = 720  # even: the fans at the middle take two steps at a time
    flutes = 20
    theta = np.linspace(0, 2 * np.pi, around, endpoint=False)
    # Irregular spacing and depth, each smooth around the ring.
    phase_jitter = 0.035 * (noise(theta * 3.0, 1.5) - 0.5) + 0.02 * (noise(theta * 7.0, 9.5) - 0.5)
    depth_jitter = 0.75 + 0.5 * noise(theta * 4.0, 4.5)
    # The berries were set down on the dish's smoother first draft; the
    # finger marks below change its surface by under a millimetre.
    bearing_flute = np.cos(flutes * (theta + phase_jitter)) * depth_jitter
    bearing_tilt = 0.0015 * np.cos(theta - 0.4) + 0.0012 * (noise(theta * 2.0, 20.5) - 0.5)
    # Each flute pressed by a finger of its own: its own width and depth
    # (a generator of the dish's own, so the berries lie where they lay).
    own = np.random.default_rng([20170416, 181])
    at = np.arange(flutes + 1) * 2 * np.pi / flutes
    shift = own.normal(0, 0.06, flutes + 1)
    shift[-1] = shift[0]
    press = own.uniform(0.45, 1.6, flutes + 1)
    press[-1] = press[0]
    phase_jitter = phase_jitter + np.interp(theta, at, shift)
    depth_jitter = depth_jitter * np.interp(theta, at, press)
    flute = np.cos(flutes * (theta + phase_jitter)) * depth_jitter
    wobble = (1 + 0.008 * np.cos(2 * theta + 0.7) + 0.004 * np.cos(3 * theta + 2.1) +
              0.004 * (noise(theta * 9.0, 31.5) - 0.5))
    rim_tilt = (0.0015 * np.cos(theta - 0.4) + 0.0012 * (noise(theta * 2.0, 20.5) - 0.5) +
                0.002 * (noise(theta * 5.0, 41.5) - 0.5) +
                0.0012 * (noise(theta * 14.0, 27.5) - 0.5) + 0.0005 * (noise(theta * 40.0, 37.5) - 0.5))

    # The inside's profile: flat floor, a rounded turn, a wall leaning out.
    T = DISH_THICKNESS
    floor = np.linspace(0, DISH_BOTTOM, 30)[1:]
    q = np.linspace(0, 1, 90)[1:]
    wall_r = DISH_BOTTOM + (DISH_RIM - DISH_BOTTOM) * (0.55 * q + 0.45 * q ** 1.8)
    wall_z = DISH_DEPTH * (1 - (1 - q) ** 1.7)
    inner = np.concatenate([np.stack([floor, np.zeros_like(floor)], -1),
                            np.stack([wall_r, wall_z], -1)]) + [0, T]
    d = np.gradient(inner, axis=0)
    out_n = np.stack([d[:, 1], -d[:, 0]], -1)
    out_n /= np.linalg.norm(out_n, axis=1, keepdims=True)
    outer = inner + T * out_n
    outer[:, 1] = np.maximum(outer[:, 1], 0.0)
    # A foot ring a little in from the floor's edge; the bottom inside it
    # stands just clear of the table.
    foot = smoothstep(DISH_BOTTOM - 0.016, DISH_BOTTOM - 0.01, outer[:, 0])
    outer[:, 1] = np.where(outer[:, 0] < DISH_BOTTOM, 0.0015 * (1 - foot), outer[:, 1])
    mid, half_t = (inner[-1] + outer[-1]) / 2, T / 2
    tang = inner[-1] - inner[-2]
    tang /= np.linalg.norm(tang)
    a = np.linspace(0, np.pi, 14)[1:-1]
    rim = mid - np.outer(np.cos(a), out_n[-1]) * half_t + np.outer(np.sin(a), tang) * half_t
    profile = np.concatenate([inner, rim, outer[::-1]])
    height = np.clip((profile[:, 1] - T) / DISH_DEPTH, 0, 1)
    on_wall = smoothstep(0.02, 0.45, height)[:, None]
    def shaped(flute, rim_tilt):
        r = profile[:, 0:1] * (1 + 0.03 * on_wall * flute[None, :]) * wobble[None, :]
        z = profile[:, 1:2] + height[:, None] ** 3 * (0.0025 * flute[None, :] + rim_tilt[None, :])
        return r * np.cos(theta)[None, :], r * np.sin(theta)[None, :], z

    bx, by, bz = shaped(bearing_flute, bearing_tilt)
    bearing = np.stack([bx, by, np.broadcast_to(bz, bx.shape)], axis=-1).reshape(-1, 3)
    x, y, z = shaped(flute, rim_tilt)
    rows = len(profile)
    verts = np.stack([x, y, np.broadcast_to(z, x.shape)], axis=-1).reshape(-1, 3)
    verts = np.concatenate([verts, [[0, 0, T], [0, 0, 0.0015]]])
    top, bottom = rows * around, rows * around + 1
    # The middle of the floor and of the underside: fans of quads, each over
    # two steps of the ring (a quad that repeats a corner is dropped by
    # validate() and leaves a hole).
    last = (rows - 1) * around
    faces = list(grid_faces(rows, around, wrap=True))
    for c in range(0, around, 2):
        c1, c2 = (c + 1) % around, (c + 2) % around
        faces.append([top, c2, c1, c])
        faces.append([bottom, last + c, last + c1, last + c2])
    mesh = make_mesh("dish", verts, np.array(faces))
    # The glaze ran down the walls while it was fired: it pooled thick in
    # the flutes' hollows and at the foot of the wall, and thinned on the
    # crests and the rim, where the body shows through a little.
    pool = np.clip(0.5 - 0.5 * flute[None, :] * on_wall, 0, 1) * (0.4 + 0.6 * (1 - height[:, None]))
    pool = pool + 0.5 * np.exp(-((height[:, None] - 0.06) / 0.06) ** 2)
    thin = np.broadcast_to(smoothstep(0.9, 1.0, height)[:, None], pool.shape) * (0.5 + 0.5 * flute[None, :])
    glaze = np.zeros((rows, around, 3))
    glaze[..., 0] = np.clip(pool, 0, 1)
    glaze[..., 1] = np.clip(thin, 0, 1)
    glaze = np.concatenate([glaze.reshape(-1, 3), [[0.6, 0, 0], [0, 0, 0]]])
    add_point_colour(mesh, "glaze", glaze)
    obj = link(bpy.data.objects.new("dish", mesh))
    obj.data.materials.append(dish_material())
    # The inside, for setting the berries down on it.
    return obj, bearing[: len(inner) * around]


# ---------------------------------------------------------------- the berries

class Berry:
    """One strawberry's shape, drawn from the generator.

    Local frame: the axis runs along +z from the tip (z = 0) to the cap."""

    def __init__(self, rng, kind):
        self.rng = rng
        self.kind = kind
        self.length = rng.uniform(30, 42) * MM * (0.8 if kind == "small" else 1.0)
        self.width = self.length * rng.uniform(0.78, 0.98)  # widest diameter
        self.bluntness = rng.uniform(0.45, 0.85)  # tip exponent
        self.shoulder = rng.uniform(0.18, 0.3)
        self.wedge = rng.uniform(0.0, 0.12) if kind != "wedge" else rng.uniform(0.15, 0.28)
        self.wedge_angle = rng.uniform(0, np.pi)
        self.lean = rng.uniform(-0.06, 0.06, 2)
        self.lumps = []
        n_lumps = rng.integers(3, 6) if kind == "misshapen" else rng.integers(0, 3)
        for _ in range(n_lumps):
            self.lumps.append((rng.uniform(0.2, 0.9), rng.uniform(0, 2 * np.pi),
                               rng.uniform(0.04, 0.12) * (1.8 if kind == "misshapen" else 1.0),
                               rng.uniform(0.12, 0.25), rng.uniform(0.5, 1.0)))
        self.redness = rng.uniform(0.0, 1.0)
        self.white_shoulders = rng.random() < 0.12
        self.dimple = rng.uniform(1.5, 3.0) * MM

    def radius(self, s, phi):
        """Radius at axial fraction s (0 tip, 1 cap) and angle phi."""
        s = np.clip(s, 0, 1)
        core = s ** self.bluntness * (1 - s) ** self.shoulder
        peak_s = self.bluntness / (self.bluntness + self.shoulder)
        core = core / (peak_s ** self.bluntness * (1 - peak_s) ** self.shoulder)
        r = 0.5 * self.width * core
        r = r * (1 + self.wedge * np.cos(2 * (phi - self.wedge_angle)) * smoothstep(0.1, 0.8, s))
        for ls, lphi, amp, width, aw in self.lumps:
            dphi = np.angle(np.exp(1j * (phi - lphi)))
            r = r * (1 + amp * np.exp(-((s - ls) / width) ** 2 - (dphi / aw) ** 2))
        return r

    def surface(self, s, phi):
        r = self.radius(s, phi)
        z = self.length * s - self.dimple * smoothstep(0.86, 1.0, s) ** 1.5
        bend = (1 - s) ** 2 * self.length
        x = r * np.cos(phi) + self.lean[0] * bend
        y = r * np.sin(phi) + self.lean[1] * bend
        return np.stack(np.broadcast_arrays(x, y, z), axis=-1)


def cut_plane(berry):
    """The knife's plane through a half, as y over x and z in the berry's
    frame: off the axis by some way and a little askew (berry.cut)."""
    d, ax, az = getattr(berry, "cut", (0.0, 0.0, 0.0))
    return lambda x, z: d + ax * x + az * (z - 0.5 * berry.length)


def cut_outline(berry):
    """Where the skin crosses the knife's plane: the (x, z) of its right and
    left edges, tip to cap."""
    plane = cut_plane(berry)
    prof_s = np.linspace(0.002, 0.998, 400)
    phi = np.linspace(-np.pi / 2, 3 * np.pi / 2, 721)
    S, P = np.meshgrid(prof_s, phi, indexing="ij")
    pts = berry.surface(S, P)
    f = pts[..., 1] - plane(pts[..., 0], pts[..., 2])
    right, left = [], []
    for i in range(len(prof_s)):
        cross = np.flatnonzero(np.sign(f[i, :-1]) != np.sign(f[i, 1:]))
        if len(cross) < 2:
            continue
        a = f[i, cross] / (f[i, cross] - f[i, cross + 1])
        xz = pts[i, cross][:, [0, 2]] * (1 - a[:, None]) + pts[i, cross + 1][:, [0, 2]] * a[:, None]
        right.append(xz[np.argmax(xz[:, 0])])
        left.append(xz[np.argmin(xz[:, 0])])
    return np.array(right), np.array(left)


def place_achenes(berry, rng, own):
    """Rings of seeds over the skin, each ring turned half a spacing from the
    last, then scattered so that no grid shows: each seed where it grew,
    (s, phi, size) and the same seed before the scatter."""
    spacing = berry.length * rng.uniform(0.07, 0.085)
    prof_s = np.linspace(0, 1, 400)
    prof = berry.surface(prof_s, np.zeros_like(prof_s))
    arc = np.concatenate([[0], np.cumsum(np.linalg.norm(np.diff(prof, axis=0), axis=1))])
    seeds = []
    ring = 0
    a = spacing * 0.8
    while a < arc[-1] * 0.93:
        s = np.interp(a, arc, prof_s)
        circumference = 2 * np.pi * float(berry.radius(s, 0.0))
        n = max(3, int(round(circumference / spacing)))
        offset = (ring % 2) * 0.5
        for k in range(n):
            phi = 2 * np.pi * (k + offset + rng.uniform(-0.18, 0.18)) / n
            ss = float(np.interp(a + rng.uniform(-0.2, 0.2) * spacing, arc, prof_s))
            size = rng.uniform(0.75, 1.25)
            jphi = phi + 2 * np.pi * own.uniform(-0.28, 0.28) / n
            js = float(np.interp(a + own.uniform(-0.32, 0.32) * spacing, arc, prof_s))
            seeds.append((js, jphi, size, ss, phi))
        a += spacing * 0.87
        ring += 1
    return seeds, spacing


def surface_frame(berry, s, phi):
    """Point, outward normal and the direction towards the tip on the skin."""
    e = 1e-4
    p = berry.surface(np.array(s), np.array(phi))
    ds = berry.surface(np.array(s + e), np.array(phi)) - berry.surface(np.array(s - e), np.array(phi))
    dp = berry.surface(np.array(s), np.array(phi + e)) - berry.surface(np.array(s), np.array(phi - e))
    n = np.cross(dp, ds)
    # At the poles the circle shrinks to a point; the axis is the normal there.
    axis = np.where((np.asarray(s) < 0.5)[..., None], [0.0, 0.0, -1.0], [0.0, 0.0, 1.0])
    length = np.linalg.norm(n, axis=-1, keepdims=True)
    n = np.where(length > 1e-12, n / np.maximum(length, 1e-12), axis)
    t = -ds / np.maximum(np.linalg.norm(ds, axis=-1, keepdims=True), 1e-12)
    return p, n, t


ACHENE_TEMPLATE = None


def achene_template():
    global ACHENE_TEMPLATE
    if ACHENE_TEMPLATE is None:
        rows, cols = 7, 10
        v = np.linspace(0.0, np.pi, rows)[:, None]
        u = np.linspace(0, 2 * np.pi, cols, endpoint=False)[None, :]
        # A seed a little flattened and pointed at one end.
        x = np.sin(v) * np.cos(u) * 0.32
        y = np.sin(v) * np.sin(u) * 0.24
        z = np.cos(v) * 0.62 * (1 + 0.25 * np.cos(v))
        verts = np.stack(np.broadcast_arrays(x, y, z), axis=-1).reshape(-1, 3)
        ACHENE_TEMPLATE = (verts * MM, grid_faces(rows, cols, wrap=True))
    return ACHENE_TEMPLATE


def berry_skin_colour(berry, s, phi, noise, rng, var):
    """Deepest red at the tip, paler towards the cap (the less ripe the
    berry, the further down, and each berry to its own pale: orange, pink or
    nearly white), redder on the side that had the sun; a few berries keep
    white shoulders. Over that the skin's own mottle, and a bruise or two."""
    deep = np.array([0.24, 0.007, 0.012]) * np.array([1.0, var.uniform(0.7, 1.4), var.uniform(0.8, 1.5)])
    ripe = np.array([0.5, 0.03, 0.022]) * np.array([1.0, var.uniform(0.75, 1.35), var.uniform(0.8, 1.3)])
    pale = (np.array([0.74, 0.2, 0.07]) * (1 - (q := var.random())) +
            np.array([0.72, 0.3, 0.2]) * q) * var.uniform(0.85, 1.1)
    white = np.array([0.8, 0.66, 0.46])
    k = berry.redness
    # Some berries were picked a day late: darker, a deep crimson.
    late = var.random() ** 1.5
    deep = deep * (1 - 0.45 * late) * np.array([1.0, 0.8, 1.15]) ** late
    ripe = ripe * (1 - 0.4 * late) * np.array([1.0, 0.75, 1.1]) ** late
    tip_side = smoothstep(0.05, 0.8, 1 - s)[:, None] ** 1.3
    c = ripe * (1 - tip_side) + deep * tip_side
    c = c * (0.85 + 0.3 * k)
    reach = var.uniform(-0.12, 0.15)
    cap_side = (smoothstep(0.55 + 0.2 * k + reach, 1.0, s)[:, None] * (0.55 + 0.45 * (1 - k)) *
                var.uniform(0.35, 1.1))
    c = c * (1 - cap_side) + pale * cap_side
    if berry.white_shoulders:
        w = smoothstep(0.76, 0.95, s + 0.08 * (noise(phi * 3, s * 8 + 40) - 0.5))[:, None]
        c = c * (1 - w) + white * w
    # The side away from the sun ripened less.
    shade_side = noise(phi * 0.8 + 23 * k, s * 1.5 + 3 * k)[:, None]
    c = c * (1 - 0.35 * shade_side) + pale * 0.35 * shade_side * smoothstep(0.3, 0.9, s)[:, None]
    blotch = noise(phi * 2.5 + 11 * k, s * 6 + 7 * k)[:, None]
    c = c * (0.85 + 0.3 * blotch)
    # The skin's fine mottle: cells ripened a little unevenly, some
    # towards orange, some towards crimson.
    o = var.uniform(0, 200)
    fine = noise(phi * 14 + o, s * 26 + o)[:, None] - 0.5
    finer = noise(phi * 40 + o, s * 70 + 2 * o)[:, None] - 0.5
    c = c * (1 + 0.22 * fine + 0.12 * finer) * np.array([1.0, 1.0, 1.0])
    c[:, 1:2] *= 1 + 0.45 * (noise(phi * 9 + 3 * o, s * 17)[:, None] - 0.5)
    # Bruises: soft, darker, a little purple patches where it was pressed.
    for _ in range(int(var.integers(0, 3))):
        bs, bp, bw = var.uniform(0.2, 0.85), var.uniform(0, 2 * np.pi), var.uniform(0.06, 0.14)
        d = ((s - bs) / bw) ** 2 + (np.angle(np.exp(1j * (phi - bp))) / (bw * 2.5)) ** 2
        b = (np.exp(-d) * var.uniform(0.3, 0.6))[:, None]
        c = c * (1 - b) + c * np.array([0.55, 0.7, 1.1]) * b
    return c


def skin_wear(berry, s, phi, noise, var):
    """0 where the wax bloom is whole, up to 1 where the skin was rubbed."""
    o = var.uniform(0, 200)
    w = smoothstep(0.62, 0.85, noise(phi * 2 + o, s * 4 + o)) * var.uniform(0.3, 1.0)
    for _ in range(int(var.integers(0, 3))):
        bs, bp = var.uniform(0.15, 0.85), var.uniform(0, 2 * np.pi)
        d = ((s - bs) / 0.08) ** 2 + (np.angle(np.exp(1j * (phi - bp))) / 0.3) ** 2
        w = np.maximum(w, np.exp(-d) * var.uniform(0.5, 1.0))
    return np.clip(w, 0, 1)


# What each berry's skin bears on, in its own frame, by name.
BEARING = {}


def build_berry(name, berry, rng, noise, mats, half=False):
    rows, cols = 130, 260
    s = np.linspace(0, 1, rows)
    s = 0.5 - 0.5 * np.cos(np.pi * s)  # denser at both poles
    phi = np.linspace(0, 2 * np.pi, cols, endpoint=False)
    S, P = np.meshgrid(s, phi, indexing="ij")
    pts = berry.surface(S, P).reshape(-1, 3)
    own = np.random.default_rng([20170416, 53, int(name.split()[-1])])
    # This berry's own looks (seeds, colour, wear, cut) come from a generator
    # of its own, so where the berries lie stays as it was.
    var = np.random.default_rng([20170416, 131, int(name.split()[-1])])
    seeds, spacing = place_achenes(berry, rng, own)
    seed_s = np.array([q[0] for q in seeds])
    seed_phi = np.array([q[1] for q in seeds])
    seed_size = np.array([q[2] for q in seeds])
    first_draft = (seed_s, seed_phi, seed_size)
    # Seeds grow unevenly: some stand further apart, some are smaller or
    # larger than their neighbours, a few have fallen out of their pits.
    r_seed = np.maximum(berry.radius(seed_s, seed_phi), 2 * MM)
    seed_phi = seed_phi + var.normal(0, 0.4, len(seeds)) * spacing / r_seed
    seed_s = np.clip(seed_s + var.normal(0, 0.3, len(seeds)) * spacing / berry.length, 0.02, 0.97)
    seed_size = seed_size * np.exp(var.normal(0, 0.4, len(seeds)))
    fallen = var.random(len(seeds)) < var.uniform(0.04, 0.14) + \
        np.random.default_rng([20170416, 239, int(name.split()[-1])]).uniform(0.0, 0.22)
    seed_p, seed_n, seed_t = surface_frame(berry, seed_s, seed_phi)
    before_scatter, _, _ = surface_frame(berry, np.array([q[3] for q in seeds]),
                                         np.array([q[4] for q in seeds]))

    _, vn, _ = surface_frame(berry, S.ravel(), P.ravel())
    poles = np.concatenate([berry.surface(np.array([0.0]), np.array([0.0])),
                            berry.surface(np.array([1.0]), np.array([0.0]))])

    def pitted(seed_p, seed_size, sink=0.3):
        """The skin with pits: every point sinks towards the seed nearest
        to it. Pits about as wide as a seed is long: the skin dips towards
        each seed and the rim around it catches the light."""
        tree = KDTree(len(seed_p))
        for i, q in enumerate(seed_p):
            tree.insert(q, i)
        tree.balance()
        nearest = np.empty(len(pts))
        which = np.empty(len(pts), dtype=np.int64)
        for i, q in enumerate(pts):
            _, j, d = tree.find(q)
            nearest[i], which[i] = d, j
        pit_w = spacing * 0.33 * seed_size[which]
        depth = sink * MM * seed_size[which] * smoothstep(0.03, 0.15, S.ravel()) * \
            (1 - smoothstep(0.9, 0.97, S.ravel()))
        return pts - vn * (depth * np.exp(-(nearest / pit_w) ** 2))[:, None], nearest, pit_w

    # A whole berry came to rest on the skin of its first draft, before its
    # seeds were moved about: they change its surface by a tenth of a
    # millimetre, and where the berries lie stays as it was.
    if not half:
        first_p, _, _ = surface_frame(berry, first_draft[0], first_draft[1])
        BEARING[name] = np.concatenate([pitted(first_p, first_draft[2])[0], poles])
    # Ripe berries swell round their seeds: the pits deeper than the first
    # draft's, each seed down in its own.
    pitted_pts, nearest, pit_w = pitted(seed_p, seed_size, var.uniform(0.45, 0.65))
    verts = np.concatenate([pitted_pts, poles])
    if half:
        BEARING[name] = verts
    tip, cap = len(pts), len(pts) + 1
    faces = list(grid_faces(rows, cols, wrap=True))
    for c in range(cols):
        c1 = (c + 1) % cols
        faces.append([tip, c1, c, c])
        faces.append([cap, (rows - 1) * cols + c, (rows - 1) * cols + c1, (rows - 1) * cols + c1])
    faces = np.array(faces)
    colour = berry_skin_colour(berry, S.ravel(), P.ravel(), noise, rng, var)
    # The pits hold a little shade of their own.
    colour = colour * (1 - 0.6 * np.exp(-(nearest / pit_w) ** 2))[:, None]
    colour = np.concatenate([colour, colour[:1], colour[-cols:].mean(axis=0, keepdims=True)])
    wear = skin_wear(berry, S.ravel(), P.ravel(), noise, var)
    wear = np.concatenate([wear, wear[:1], wear[-cols:].mean(keepdims=True)])

    cut_face = None
    if half:
        # Everything behind the knife's plane is flattened onto it: the cut
        # face, not quite flat, since the flesh gives under a knife.
        plane = cut_plane(berry)
        on_back = verts[:, 1] < plane(verts[:, 0], verts[:, 2])
        fx, fz = verts[on_back, 0] / MM, verts[on_back, 2] / MM
        o = var.uniform(0, 100)
        give = (0.25 * (noise(fx / 9 + o, fz / 9) - 0.5) + 0.08 * (noise(fx / 2 + o, fz / 2) - 0.5)) * MM
        verts[on_back, 1] = plane(verts[on_back, 0], verts[on_back, 2]) + give
        cut_face = on_back
    mesh = make_mesh(name, verts, faces)
    add_point_colour(mesh, "skin", colour)
    # How glossy this berry is: fresh and waxy, or dull from days in the
    # punnet (green channel; red is the wear).
    gloss = np.random.default_rng([20170416, 223, int(name.split()[-1])]).uniform(0.25, 1.0)
    add_point_colour(mesh, "wear", np.stack([wear, np.full_like(wear, gloss), wear], axis=1))
    mesh.materials.append(mats["skin"])
    if half:
        mesh.materials.append(mats["flesh"][name])
        fidx = np.asarray(faces)
        on_face = cut_face[fidx].all(axis=1)
        mesh.polygons.foreach_set("material_index", on_face.astype(np.int32))
        # Across the cut, x and z map onto the flesh picture.
        extent = berry.width * 0.75
        uv = np.stack([(verts[:, 0] / extent + 1) / 2, verts[:, 2] / berry.length], axis=-1)
        add_uv(mesh, uv)
    skin = bpy.data.objects.new(name, mesh)

    # The seeds sit low in the pits, the lower half sunk in the flesh,
    # pointing to the tip. (Which seeds a half keeps is decided before the
    # scatter as well, so the shared generator is drawn from as often.)
    keep = ~fallen
    drawn = np.ones(len(seed_p), dtype=bool)
    if half:
        drawn = before_scatter[:, 1] > 0.6 * MM
        # The knife went through the seeds on its line: those are kept, cut.
        keep = keep & (seed_p[:, 1] > plane(seed_p[:, 0], seed_p[:, 2]) - 0.35 * MM)
    tv, tf = achene_template()
    av, af, ac = [], [], []
    base = 0
    dark_seeds = var.uniform(0.1, 0.9)  # some berries' seeds are browner
    for i in range(len(seed_p)):
        if drawn[i]:
            shade = rng.uniform(0.0, 1.0) ** 2.5  # most are yellow, a few darker
        else:
            shade = var.uniform(0.0, 1.0) ** 2.5
        if not keep[i]:
            continue
        n, t = seed_n[i], seed_t[i]
        b = np.cross(n, t)
        # Each seed lies at its own slant in its pit.
        tilt = Matrix.Rotation(var.normal(0, 0.3), 3, Vector(b)) @ Matrix.Rotation(
            var.normal(0, 0.35), 3, Vector(n))
        tilt = np.array(tilt)
        n, t = tilt @ n, tilt @ t
        b = np.cross(n, t)
        rot = np.stack([b, n, t], axis=1)  # template x->b, y->n, z->t
        sc = seed_size[i] * (0.9 if seed_s[i] > 0.2 else 0.7)
        pos = seed_p[i] - n * var.uniform(0.25, 0.6) * MM * sc
        sv = tv * sc @ rot.T + pos
        if half:
            sv[:, 1] = np.maximum(sv[:, 1], plane(sv[:, 0], sv[:, 2]))
        av.append(sv)
        af.append(tf + base)
        base += len(tv)
        shade = min(1.0, shade + dark_seeds * var.random() ** 2)
        ripe_seed = np.array([0.4, 0.24, 0.06]) * (1 - shade) + np.array([0.3, 0.08, 0.03]) * shade
        ripe_seed = ripe_seed * np.exp(var.normal(0, 0.3)) * np.array(
            [1.0, np.exp(var.normal(0, 0.18)), np.exp(var.normal(0, 0.25))])
        if var.random() < 0.1:  # a dead seed, dark red-brown
            ripe_seed = np.array([0.2, 0.05, 0.025]) * var.uniform(0.6, 1.4)
        if berry.white_shoulders and seed_s[i] > 0.8:
            ripe_seed = np.array([0.6, 0.55, 0.25])
        elif seed_s[i] > 0.85 and var.random() < 0.5:  # unripe, near the cap
            ripe_seed = ripe_seed * 0.5 + np.array([0.5, 0.5, 0.18]) * 0.5
        ac.append(np.tile(ripe_seed, (len(tv), 1)))
    amesh = make_mesh(name + " seeds", np.concatenate(av), np.concatenate(af))
    add_point_colour(amesh, "achene", np.concatenate(ac))
    amesh.materials.append(mats["achene"])
    seeds_obj = bpy.data.objects.new(name + " seeds", amesh)

    parts = [skin, seeds_obj]
    if not half or rng.random() < 0.7:
        parts.append(build_calyx(name, berry, rng, noise, mats, half))
    return parts


def build_calyx(name, berry, rng, noise, mats, half):
    """Leafy sepals that start round the stem, lie back on the shoulder and
    lift or curl at the tips, a little toothed at the edges, and a short
    thick stem."""
    own = np.random.default_rng([20170416, 71, int(name.split()[-1])])
    # Each cap its own: how long since picking (dry, brown tips and edges),
    # and each sepal its own length, stance, curl and tears.
    var = np.random.default_rng([20170416, 173, int(name.split()[-1])])
    wilt = var.uniform(0.0, 1.0) ** 1.5
    n = int(rng.integers(8, 12))
    prof_s = np.linspace(1, 0.3, 200)
    all_v, all_f, all_c, all_uv = [], [], [], []
    base = 0
    green = np.array([0.035, 0.1, 0.02]) * var.uniform(0.75, 1.25)
    dry = np.array([0.18, 0.17, 0.05])
    start = rng.uniform(0, 2 * np.pi)
    curl_all = rng.uniform(0.2, 1.0)
    for k in range(n):
        phi0 = start + 2 * np.pi * (k + rng.uniform(-0.2, 0.2)) / n
        if half and math.sin(phi0) < 0.15:
            continue
        length = berry.length * rng.uniform(0.28, 0.42)
        rng.uniform(0.17, 0.26)
        # Lance-shaped: about half as wide as long.
        width = length * own.uniform(0.45, 0.66)
        curl = curl_all * rng.uniform(0.5, 1.5)
        length *= math.exp(var.normal(0, 0.2))
        width *= math.exp(var.normal(0, 0.15))
        curl *= var.uniform(0.3, 1.9)
        if var.random() < 0.1:  # broken off short
            length *= var.uniform(0.3, 0.55)
        L, W = 30, 9
        l = np.linspace(0, 1, L)[:, None]
        w = np.linspace(-1, 1, W)[None, :]
        # Narrow where it grows from the cap, widest a quarter of the way
        # out, then tapering to a point; small teeth along the outer edges.
        shape = np.sqrt(l + 0.15) * (1 - l) ** 0.9 / 0.4886
        teeth = 1 - 0.12 * np.abs(np.sin(np.pi * own.uniform(4.5, 6.5) * l)) * smoothstep(0.3, 0.6, l)
        half_w = 0.5 * width * shape * teeth + 0.2 * MM
        if var.random() < 0.3:  # torn: a piece of one side missing
            side, at = var.choice([-1, 1]), var.uniform(0.35, 0.8)
            gone = smoothstep(at, at + 0.06, l) * (1 - smoothstep(at + 0.15, at + 0.5, l) * var.random())
            half_w = half_w * (1 - 0.75 * gone * (w * side > 0))
        # No two alike: the margin waves, one side wider than the other,
        # and the whole sepal sweeps off to one side as it grew.
        wave = 1 + var.uniform(0.08, 0.3) * np.sin(l * var.uniform(5, 15) + var.uniform(0, 2 * np.pi))
        half_w = half_w * wave * (1 + var.uniform(-0.3, 0.3) * np.sign(w))
        sweep = var.normal(0, 0.35) * l ** 1.5
        phi = phi0 + sweep + (w * half_w) / np.maximum(berry.radius(0.93, phi0) * 0.9, 3 * MM)
        # Arc length down the shoulder from the cap to l * length.
        prof = berry.surface(prof_s, np.full_like(prof_s, phi0))
        arc = np.concatenate([[0], np.cumsum(np.linalg.norm(np.diff(prof, axis=0), axis=1))])
        s = np.interp(l * length, arc, prof_s)
        s = np.broadcast_to(s, (L, W))
        P, N, _ = surface_frame(berry, s, np.broadcast_to(phi, (L, W)))
        # Lying back on the shoulder, cupped a little across with a raised
        # midrib; the outer third lifts or rolls up. Each sepal at its own
        # height so neighbours overlap instead of cutting through.
        lift = (0.4 * MM + 0.15 * MM * (k % 3) + 0.5 * curl * length * smoothstep(0.5, 1.0, l) ** 1.6 +
                0.45 * MM * w ** 2 * (0.3 + l) + 0.15 * MM * np.exp(-(w / 0.2) ** 2))
        # Some stand off the shoulder, some are twisted about the midrib,
        # and the edges of a wilting one roll in.
        lift = (lift + (var.uniform(0.1, 0.6) * length * l ** 1.3 if var.random() < 0.5 else 0.0) +
                var.normal(0, 0.9) * MM * w * l + wilt * 1.2 * MM * np.abs(w) ** 3 * l +
                var.uniform(0.0, 1.4) * MM * w ** 2 * l + var.normal(0, 0.6) * MM * np.sin(6 * l) * l)
        droop = rng.uniform(-0.3, 0.3) * length * l ** 2 * 0.4
        pos = P + N * lift[..., None]
        pos[..., 2] += droop
        if half:
            pos[..., 1] = np.maximum(pos[..., 1], cut_plane(berry)(pos[..., 0], pos[..., 2]))
        all_v.append(pos.reshape(-1, 3))
        all_f.append(grid_faces(L, W, wrap=False) + base)
        tipness = np.broadcast_to(l, (L, W)).ravel()[:, None]
        tone = rng.uniform(0.8, 1.2) * own.uniform(0.85, 1.15)
        c = green * tone * (1 - 0.45 * tipness ** 2) + dry * 0.5 * tipness ** 2
        # Drying starts at the tip and the margins, each sepal its own way.
        dried = np.clip(wilt * var.uniform(0.3, 1.6), 0, 1)
        edge = np.abs(np.broadcast_to(w, (L, W)).ravel()[:, None])
        brown = smoothstep(1.05 - dried, 1.25 - 0.5 * dried, tipness + 0.35 * edge ** 4) * min(1.0, 0.4 + dried)
        c = c * (1 - brown) + np.array([0.16, 0.1, 0.04]) * var.uniform(0.7, 1.3) * brown
        # The midrib and the margin are paler.
        c = c * (1 + 0.25 * np.exp(-(np.broadcast_to(w, (L, W)).ravel()[:, None] / 0.18) ** 2))
        all_c.append(c)
        # Where on the sepal each point lies (along, across), for the veins;
        # shifted by a draw of its own so no two sepals share a pattern.
        all_uv.append(np.stack([np.broadcast_to(l, (L, W)).ravel() + var.uniform(0, 5),
                                np.broadcast_to(w, (L, W)).ravel()], axis=-1))
        base += L * W
    sepals = np.concatenate(all_v)

    # The stem: a tapering bent cylinder rising from the cap.
    stem_len = rng.uniform(3, 10) * MM if not half else rng.uniform(2, 5) * MM
    top = berry.surface(np.array(1.0), np.array(0.0))
    rings, around = 14, 12
    t = np.linspace(0, 1, rings)[:, None]
    a = np.linspace(0, 2 * np.pi, around, endpoint=False)[None, :]
    rad = (1.25 + 0.9 * np.exp(-t * 6)) * MM * rng.uniform(0.8, 1.2)
    bend = rng.uniform(-1, 1, 2) * stem_len * 0.4
    sx = top[0] + bend[0] * t ** 2 + rad * np.cos(a)
    sy = top[1] + bend[1] * t ** 2 + rad * np.sin(a)
    sz = np.broadcast_to(top[2] - 0.5 * MM + stem_len * t, sx.shape)
    sv = np.stack([sx, sy, sz], axis=-1).reshape(-1, 3)
    if half:
        sv[:, 1] = np.maximum(sv[:, 1], cut_plane(berry)(sv[:, 0], sv[:, 2]))
    # The cut end closed: a fan of quads over two steps of the last ring.
    end = len(sv)
    sv = np.concatenate([sv, sv[-around:].mean(axis=0, keepdims=True)])
    last = (rings - 1) * around
    fan = [[end, last + c, last + (c + 1) % around, last + (c + 2) % around]
           for c in range(0, around, 2)]
    sf = np.concatenate([grid_faces(rings, around, wrap=True), np.array(fan)]) + len(sepals)
    stem_c = np.tile(np.array([0.09, 0.17, 0.04]), (len(sv), 1))
    stem_c[-around - 1:] = [0.13, 0.16, 0.07]  # the cut end, dried
    mesh = make_mesh(name + " calyx", np.concatenate([sepals, sv]),
                     np.concatenate(all_f + [sf]))
    add_point_colour(mesh, "calyx", np.concatenate(all_c + [stem_c]))
    add_uv(mesh, np.concatenate(all_uv + [np.zeros((len(sv), 2))]))
    mesh.materials.append(mats["calyx"])
    obj = bpy.data.objects.new(name + " calyx", mesh)
    solid = obj.modifiers.new("thickness", "SOLIDIFY")
    solid.thickness = 0.5 * MM
    solid.offset = 0
    return obj


def flesh_picture(berry, rng, noise, size=384):
    """The cut face of a half, in the berry's own x and z: a pale pith in the
    middle that follows the berry's outline, pale strands running out from it
    to the seeds under the skin and bending towards the tip, pink flesh that
    reddens outwards and a deep red rim under the skin."""
    var = np.random.default_rng([20170416, 151, int(berry.length * 1e7)])
    extent = berry.width * 0.75
    u = (np.arange(size) + 0.5) / size
    X, Z = np.meshgrid((u * 2 - 1) * extent, u * berry.length)
    # The outline of the cut: the skin where it crosses the plane of the cut.
    right, left = cut_outline(berry)
    outline = np.concatenate([right, left[::-1]])
    # Everything is measured along rays from a centre a little above the
    # middle, as a share of the way out to the skin.
    mid = int(len(right) * 0.6)
    centre = np.array([0.5 * (right[mid, 0] + left[mid, 0]), 0.5 * (right[mid, 1] + left[mid, 1])])
    # The core grew where it grew, not in the middle: off to one side and
    # up or down a little.
    centre = centre + np.array([var.uniform(-0.14, 0.14) * berry.width,
                                var.uniform(-0.1, 0.06) * berry.length])
    # A cut off the axis passes beside the pith and shows less of it.
    off = abs(cut_plane(berry)(0.0, 0.5 * berry.length)) / (0.5 * berry.width)
    pith_share = 0.5 / var.uniform(1.8, 3.6)
    seen = math.sqrt(max(pith_share ** 2 - off ** 2, 0.0)) / math.sqrt(max(1 - off ** 2, 0.2))
    # (Seen from the side a narrow pith would show as a white streak down
    # the face; the flesh round it is pale too, so it widens instead.)
    squeeze = min(0.5 / max(seen, 0.06), 1.45)
    pith_strength = smoothstep(0.0, 0.12, seen)
    rel = outline - centre
    ang = np.arctan2(rel[:, 0], rel[:, 1])
    order = np.argsort(ang)
    ang, dist = ang[order], np.hypot(rel[:, 0], rel[:, 1])[order]

    def reach(dx, dz):
        theta = np.arctan2(dx, dz)
        return theta, np.hypot(dx, dz) / np.maximum(np.interp(theta, ang, dist, period=2 * np.pi), 1e-6)

    dx, dz = X - centre[0], Z - centre[1]
    theta, t = reach(dx, dz)
    # The pith: the same outline shrunk, narrower than long, its edge frayed.
    _, t_pith = reach(dx * squeeze, dz * var.uniform(0.9, 1.15))
    wob = noise(theta * 4 + 30 * berry.redness, 5.5) - 0.5
    pith = (1 - smoothstep(0.42, 0.56, t_pith + var.uniform(0.08, 0.2) * wob)) * pith_strength
    # The vessels from the stem down into the pith, under the cap.
    neck = ((1 - smoothstep(0.1, 0.35, np.abs(dx) / (0.5 * berry.width))) *
            smoothstep(0.1, 0.4, dz / berry.length) * smoothstep(0.55, 0.9, t))
    pith = np.maximum(pith, var.uniform(0.2, 0.5) * neck)
    # Strands: one to each seed, leaving the pith and bending towards the tip.
    count = int(var.integers(30, 56))
    a = (theta / (2 * np.pi) * count - var.uniform(0.6, 1.6) * np.sign(dx) * t ** 2 +
         0.35 * (noise(t * 5, theta * 3 + 60) - 0.5) + 0.6 * (noise(theta * 7, 33.3) - 0.5))
    nearest = np.round(a)
    width = 0.15 * (1.25 - 0.7 * t) * (0.6 + 0.8 * noise(nearest * 3.1, 80.5))
    strands = np.exp(-((a - nearest) / width) ** 2)
    strands *= smoothstep(0.3, 0.5, t) * (1 - smoothstep(0.82, 0.95, t))
    strands *= (0.3 + 0.7 * noise(nearest * 1.7, 90.5 + t * 6) ** 1.5) * var.uniform(0.6, 1.3)
    deep = np.array([0.36, 0.01, 0.013]) * var.uniform(0.8, 1.15)
    red = np.array([0.52, 0.028, 0.025]) * np.array([1.0, var.uniform(0.7, 1.5), 1.0])
    pink = np.array([0.7, 0.2, 0.15]) * np.array([1.0, var.uniform(0.75, 1.25), var.uniform(0.8, 1.2)])
    # The pith: from nearly white in a firm berry to a pale red in a soft one.
    whiteness = var.uniform(0.0, 0.5)
    pale = (np.array([0.8, 0.5, 0.44]) * whiteness + np.array([0.66, 0.2, 0.16]) * (1 - whiteness)) * \
        np.array([1.0, var.uniform(0.85, 1.12), var.uniform(0.85, 1.12)])
    strand = np.array([0.84, 0.52, 0.45]) * var.uniform(0.9, 1.08)
    # How far the red reaches in: some varieties are red nearly through,
    # others pale to the rim.
    red_in = var.uniform(-0.25, 0.2)
    outward = smoothstep(0.35 + red_in, 0.88 + 0.5 * red_in,
                         t + 0.05 * (noise(theta * 9, t * 4 + 20) - 0.5))[..., None]
    c = pink * (1 - outward) + red * outward
    rim = smoothstep(0.86, 0.975, t)[..., None]
    c = c * (1 - rim) + deep * rim
    c = c * (1 - 0.7 * strands[..., None]) + strand * 0.7 * strands[..., None]
    # The pith is fibrous, not chalk: fine pale and translucent streaks
    # running lengthwise, and a blush where it meets the flesh.
    fibre = noise(dx / MM * 3.0 + 40, dz / MM * 0.5)
    pith_c = pale[None, None, :] * (0.82 + 0.3 * fibre[..., None])
    blush = (pith * (1 - pith))[..., None] * 4
    pith_c = pith_c * (1 - 0.3 * blush) + pink * 0.3 * blush
    c = c * (1 - pith[..., None]) + pith_c * pith[..., None]
    # Large berries are often hollow along the pith: a ragged dim slit.
    if var.random() < 0.5 and seen > 0.08:
        slit = 1 - smoothstep(0.12, 0.22, reach(dx * squeeze * 2.2, dz * 1.3)[1] +
                              0.1 * (noise(theta * 6 + 70, 7.5) - 0.5))
        slit = slit * var.uniform(0.5, 0.9)
        c = c * (1 - slit[..., None]) + np.array([0.4, 0.12, 0.1]) * slit[..., None]
    o = var.uniform(0, 100)
    grain = noise(X / MM * 2.2 + o, Z / MM * 2.2)
    # Juice: wetter, redder places where the flesh bled on the face.
    juice = smoothstep(0.6, 0.85, noise(X / MM * 0.4 + o, Z / MM * 0.4 + o))[..., None] * var.uniform(0.2, 0.5)
    c = c * (1 - juice) + red * juice
    return c * (0.9 + 0.2 * grain[..., None])


# ---------------------------------------------------------------- the table

def wood_pictures(rng, noise, planks, length, width, gap):
    """Colour, relief and growth-ring pictures for all planks, side by side:
    each plank is flat-sawn from its own log, with its own ring spacing,
    colour, knots and wear. The rings are kept as a smooth phase (years from
    the log's axis) and drawn sharp in the shader, since a ring edge drawn into
    a picture is only as fine as the picture's pixels."""
    # Finer than the camera's pixels on the nearest boards, so that what goes
    # soft in the picture is softened by the lens, not by the pictures.
    per_mm = 3.2
    h = int(width * 1000 * per_mm)
    w = int(length * 1000 * per_mm)
    colour = np.zeros((h * planks, w, 3), dtype=np.float32)
    relief = np.zeros((h * planks, w, 3), dtype=np.float32)
    phase = np.zeros((h * planks, w), dtype=np.float32)
    u = (np.arange(w) + 0.5) / per_mm  # mm along the plank
    v = (np.arange(h) + 0.5) / per_mm - width * 500  # mm across, from the centre line
    U, V = np.meshgrid(u, v)
    # How each plank was sawn from its log. Flat-sawn: the face runs a little
    # askew to the log's axis, close above it, so the rings come up through
    # the face in nested arches. Quarter-sawn: the face runs out from the
    # axis, so the rings cross it as fine straight lines along the plank.
    # Rift-sawn lies between.
    cuts = ["quarter", "flat", "rift", "flat", "quarter", "flat"]
    for k in range(planks):
        # The plank's own draws come from its own generator, so that the
        # shared one (and with it the dish and the berries) stays as it was.
        own = np.random.default_rng([20170416, 31, k])
        # How far the board itself reaches across its strip of the pictures
        # (build_table planes each narrower than the strip, from this draw).
        half = (width - gap * np.random.default_rng([20170416, 191, k]).uniform(0.3, 2.8)) * 500
        off = rng.uniform(0, 200)
        rng.uniform(25, 70), rng.uniform(-0.02, 0.02), rng.uniform(-40, 40)
        middle = length * 500 + own.uniform(-150, 150)
        if cuts[k] == "flat":
            depth = own.uniform(18, 30) + own.choice([-1, 1]) * own.uniform(0.035, 0.06) * (U - middle)
            depth = np.maximum(depth, 6.0)
            centre = own.uniform(-20, 20)
            spacing = own.uniform(2.2, 3.6)
        elif cuts[k] == "quarter":
            depth = own.uniform(10, 30) + 0.01 * (U - middle)
            centre = own.choice([-1, 1]) * own.uniform(160, 260)
            spacing = own.uniform(1.1, 1.8)
        else:
            depth = own.uniform(20, 40) + 0.02 * (U - middle)
            centre = own.choice([-1, 1]) * own.uniform(60, 90)
            spacing = own.uniform(1.6, 2.4)
        # The log's axis wanders slowly.
        depth = depth + 12 * (noise(U / 400 + off, 1.5) - 0.5)
        centre = centre + 15 * (noise(U / 500 + off, 8.5) - 0.5)
        Vd = V.copy()
        knots = []
        for _ in range(int(rng.integers(0, 3))):
            ku, kv, kr = rng.uniform(80, length * 1000 - 80), rng.uniform(-0.35, 0.35) * width * 1000, rng.uniform(3, 9)
            knots.append((ku, kv, kr, own.uniform(1.1, 3.2), own.random() < 0.6))
            du, dv = U - ku, V - kv
            # The grain parts around a knot.
            Vd = Vd + 2.2 * kr * kr * dv / (du * du * 0.25 + dv * dv + kr * kr)
        # The fibres sway gently along the plank; slow in both directions, so
        # a ring line stays one continuous line instead of breaking into steps
        # where it runs along the plank's width.
        Vd = (Vd + 1.6 * (noise(U / 90 + off, V / 40 + 3.3) - 0.5) +
              0.5 * (noise(U / 23 + off, V / 17 + 9.1) - 0.5))
        rho = np.sqrt((Vd - centre) ** 2 + depth ** 2)
        rng.uniform(3.0, 7.0)
        # Years differ in width. The phase must still grow with rho everywhere
        # (the added terms' slopes stay below 1), or rings fold back on
        # themselves into the closed islands of a contour map.
        phase[k * h:(k + 1) * h] = (rho + 8 * (noise(rho / 30 + off, 3.7) - 0.5) +
                                    2.5 * (noise(rho / 9 + off, 11.2) - 0.5)) / spacing
        # The edge of a year's late wood is not drawn with a pen: fibres
        # ragged along it, the band wider in some places than in others.
        phase[k * h:(k + 1) * h] += (0.12 * (noise(U / 4.0 + off + 50, V / 1.1 + 40) - 0.5) +
                                     0.1 * (noise(U / 40.0 + off + 70, V / 12.0 + 10) - 0.5))
        pores = noise(U / 1.8 + off, V * 1.3) * 0.5 + noise(U / 25 + off, V * 3.1) * 0.5
        # Fibre streaks: long and fine, along the plank.
        streak = (0.45 * noise(U / 150 + off, V / 2.0) + 0.35 * noise(U / 45 + off, V / 0.9) +
                  0.2 * noise(U / 12 + off, V / 0.6))
        base = np.array([0.2, 0.095, 0.04]) * rng.uniform(0.75, 1.2)
        base = base * np.array([1.0, rng.uniform(0.9, 1.1), rng.uniform(0.8, 1.15)])
        # Boards from different trees: each its own shade and tone.
        base = base * own.uniform(0.6, 1.05) * np.array([1.0, own.uniform(0.88, 1.08),
                                                           own.uniform(0.8, 1.1)])
        col = (np.broadcast_to(base, U.shape + (3,)) * (0.62 + 0.75 * streak[..., None]) *
               (0.8 + 0.38 * pores[..., None]))
        bump = 0.15 * pores
        rings = np.ones_like(U)
        for ku, kv, kr, stretch, checked in knots:
            d = np.sqrt(((U - ku) / stretch) ** 2 + (V - kv) ** 2)
            inside = 1 - smoothstep(kr * 0.8, kr * 1.1, d)
            kring = 0.5 + 0.5 * np.cos(d * 2.2)
            kc = base * 0.6 * (0.8 + 0.3 * kring[..., None])
            col = col * (1 - inside[..., None]) + kc * inside[..., None]
            halo = np.exp(-(d / (kr * 2.2)) ** 2) * (1 - inside)
            col = col * (1 - 0.12 * halo[..., None])
            bump = bump * (1 - inside) + inside * (0.3 + 0.3 * kring)
            rings = rings * (1 - inside)
            # A small check across the knot.
            crack = np.exp(-((V - kv) / 0.35) ** 2) * (1 - smoothstep(kr * 0.3, kr * 1.6, np.abs(U - ku)))
            col = col * (1 - 0.7 * checked * crack[..., None])
        # Wear: lighter, smoother patches where hands and dishes go, dents,
        # and fine scratches, most along the grain.
        worn = smoothstep(0.55, 0.8, noise(U / 120 + off + 30, V / 40 + 30))
        col = col * (1 + 0.4 * worn[..., None]) + 0.02 * worn[..., None]
        rough = 0.45 + 0.35 * (1 - worn) * 0.6
        scratches = np.zeros_like(U)
        for _ in range(60):
            su, sv = rng.uniform(0, length * 1000), rng.uniform(-width * 500, width * 500)
            ang = rng.normal(0, 0.25) + (np.pi / 2 if rng.random() < 0.15 else 0)
            ln = rng.uniform(10, 70)
            ca, sa = np.cos(ang), np.sin(ang)
            along = (U - su) * ca + (V - sv) * sa
            across = -(U - su) * sa + (V - sv) * ca
            scratches = np.maximum(scratches, np.exp(-(across / 0.18) ** 2) * (np.abs(along) < ln) *
                                   rng.uniform(0.3, 1.0))
        col = col * (1 + 0.35 * scratches[..., None])
        bump = bump - 0.5 * scratches
        # Years of use: knife cuts any way across, with dirt in them, dents
        # where things were dropped, and dirt ground into the soft wood.
        cuts_in = np.zeros_like(U)
        for _ in range(int(own.integers(15, 35))):
            su, sv = own.uniform(0, length * 1000), own.uniform(-width * 500, width * 500)
            ang = own.uniform(0, np.pi)
            ln = own.uniform(4, 40)
            ca, sa = np.cos(ang), np.sin(ang)
            along = (U - su) * ca + (V - sv) * sa
            across = -(U - su) * sa + (V - sv) * ca
            fade = np.clip(1 - np.abs(along) / ln, 0, 1) ** 0.5
            cuts_in = np.maximum(cuts_in, np.exp(-(across / own.uniform(0.12, 0.3)) ** 2) * fade *
                                 own.uniform(0.4, 1.0))
        dents = np.zeros_like(U)
        for _ in range(int(own.integers(8, 25))):
            du, dv = U - own.uniform(0, length * 1000), V - own.uniform(-width * 500, width * 500)
            r = own.uniform(0.6, 3.5)
            e = own.uniform(0.5, 2.0)
            dents = np.maximum(dents, np.exp(-((du * e) ** 2 + (dv / e) ** 2) / r ** 2) * own.uniform(0.3, 1.0))
        grime = smoothstep(0.55, 0.75, noise(U / 6 + off + 90, V / 3 + 90)) * (1 - worn)
        col = col * (1 - 0.6 * cuts_in[..., None]) * (1 - 0.3 * dents[..., None]) * \
            (1 - 0.35 * grime[..., None])
        bump = bump - 0.8 * cuts_in - 0.6 * dents
        # Older dirt and darkening towards the edges, where the planks meet.
        edge = smoothstep(half - 6, half, np.abs(V))
        col = col * (1 - 0.35 * edge[..., None])
        # The edges were planed by hand and have been knocked since: each
        # side worn back further in some places than in others, slowly along
        # the board (the gap bows and tapers), and chipped here and there.
        side = np.sign(V)
        back = (3.4 * noise(U / 260 + off + 60, side * 7 + 60) + 0.9 * noise(U / 30 + off + 65, side * 7 + 65))
        chips = np.zeros_like(U)
        for _ in range(int(own.integers(3, 9))):
            cu, cs = own.uniform(0, length * 1000), own.choice([-1, 1])
            cl, cd = own.uniform(1.5, 9), own.uniform(0.6, 2.2)
            chips = np.maximum(chips, (side == cs) * cd * np.clip(1 - ((U - cu) / cl) ** 2, 0, 1) ** 0.7 *
                               (0.7 + 0.6 * noise(U / 0.8 + off, cs * 3 + 80)))
        lost = smoothstep(half - back - chips - 0.35, half - back - chips, np.abs(V))
        col = col * (1 - 0.85 * lost[..., None])
        bump = bump - 1.5 * lost
        # Crumbs and dust packed along the edges, unevenly, and loose crumbs
        # and specks of flour and dust caught in the worn edge.
        inner = half - back - chips
        packed = (smoothstep(inner - 2.0, inner - 0.2, np.abs(V) + 1.5 *
                             (noise(U / 3 + off + 20, V / 2 + 20) - 0.5)) *
                  smoothstep(0.35, 0.6, noise(U / 20 + off + 40, V + 40)))
        col = col * (1 - packed[..., None]) + np.array([0.055, 0.045, 0.036]) * packed[..., None]
        near = smoothstep(inner - 3.0, inner - 0.5, np.abs(V))
        specks = smoothstep(0.78, 0.86, noise(U / 0.6 + off + 5, V / 0.6 + 5)) * near
        pale = own.uniform(0.16, 0.3)
        col = col * (1 - specks[..., None]) + np.array([pale, pale * 0.9, pale * 0.75]) * specks[..., None]
        bump = bump + 0.6 * specks
        # Rings left by wet glasses and cups, faded by wiping; other spills
        # were wiped off (drawn all the same, so the rings lie where they lay).
        for _ in range(int(own.integers(1, 4))):
            du, dv = U - own.uniform(0, length * 1000), V - own.uniform(-width * 400, width * 400)
            r = own.uniform(6, 40)
            ring = own.random() < 0.4
            strength = own.uniform(0.1, 0.22)
            if ring:
                wob = 1 + 0.25 * (noise(U / 15 + off + 110, V / 15 + 110) - 0.5)
                d = np.sqrt(du * du + dv * dv) / (r * wob)
                stain = np.exp(-((d - 1) / 0.03) ** 2) * 0.8 + 0.15 * (d < 1)
                col = col * (1 - strength * stain[..., None])
        rows = slice(k * h, (k + 1) * h)
        colour[rows] = col
        relief[rows, :, 0] = bump
        relief[rows, :, 1] = np.clip(rough + 0.1 * scratches, 0, 1)
        relief[rows, :, 2] = rings
    return (image_from_array("wood colour", colour), image_from_array("wood relief", relief),
            image_from_array("wood rings", np.repeat(phase[..., None], 3, axis=2)))


def plank_mesh(name, width, length, thickness, own, segments=80):
    """A board along y, its middle at the origin: its long edges not
    ruler-straight but planed back unevenly, each side its own way (never
    wider than width, so neighbours never meet)."""
    y = np.linspace(-length / 2, length / 2, segments + 1)
    t = (y + length / 2) / length
    edges = []
    for side in (-1, 1):
        back = np.zeros_like(y)
        for _ in range(3):
            back += own.uniform(0.0, 0.6 * MM) * (0.5 + 0.5 * np.sin(2 * np.pi * own.uniform(0.4, 2.5) * t +
                                                                     own.uniform(0, 2 * np.pi)))
        edges.append(side * (width / 2 - back))
    bow = own.uniform(-0.5, 0.5) * MM * np.sin(np.pi * t)
    left, right = edges[0] + bow, edges[1] + bow
    verts, straight = [], []
    for i in range(segments + 1):
        for x, sx, z in ((left[i], edges[0][i], 0.5), (right[i], edges[1][i], 0.5),
                         (right[i], edges[1][i], -0.5), (left[i], edges[0][i], -0.5)):
            verts.append((x, y[i], z * thickness))
            straight.append(sx)
    faces = []
    for i in range(segments):
        a, b = 4 * i, 4 * (i + 1)
        faces += [[a, a + 1, b + 1, b],          # top
                  [a + 1, a + 2, b + 2, b + 1],  # right side
                  [a + 2, a + 3, b + 3, b + 2],  # bottom
                  [a + 3, a, b, b + 3]]          # left side
    last = 4 * segments
    faces += [[3, 2, 1, 0], [last, last + 1, last + 2, last + 3]]
    mesh = make_mesh(name, np.array(verts), np.array(faces), smooth=False)
    return mesh, np.array(straight)


def build_table(rng, noise):
    planks, length, width, gap = 6, 1.1, 0.125, 0.003
    colour, relief, rings = wood_pictures(rng, noise, planks, length, width, gap)
    mat = wood_material(colour, relief, rings, length * 1000, planks * width * 1000)
    objs = []
    for k in range(planks):
        # Boards planed by hand and laid by eye: each a little wider or
        # narrower, a little askew, so the gaps between them are not even.
        own = np.random.default_rng([20170416, 191, k])
        board, straight = plank_mesh(f"plank {k}", width - gap * own.uniform(0.3, 2.8), length,
                                     0.03, np.random.default_rng([20170416, 233, k]))
        obj = link(bpy.data.objects.new(f"plank {k}", board))
        y_shift = rng.uniform(-0.05, 0.05)
        obj.location = ((k - (planks - 1) / 2) * width + own.uniform(-0.0008, 0.0008), y_shift,
                        -0.015 + rng.uniform(-0.0006, 0.0006))
        obj.rotation_euler = (rng.uniform(-0.002, 0.002), rng.uniform(-0.003, 0.003),
                              own.normal(0, 0.0012))
        bev = obj.modifiers.new("worn edge", "BEVEL")
        bev.width = 0.001
        bev.segments = 3
        bev.limit_method = "ANGLE"
        # UV: the top face maps onto this plank's strip of the pictures, as
        # if the board were straight, so the wear follows its edges.
        co = np.empty(len(board.vertices) * 3)
        board.vertices.foreach_get("co", co)
        co = co.reshape(-1, 3)
        uvx = (co[:, 1] + length / 2) / length
        uvy = (k + (straight + width / 2) / width) / planks
        add_uv(board, np.stack([uvx, uvy], axis=-1))
        board.materials.append(mat)
        objs.append(obj)
    # The rails under the planks, deep in their shadow: what shows through
    # the gaps between them.
    bpy.ops.mesh.primitive_plane_add(size=2.0, location=(0, 0, -0.034))
    under = bpy.context.active_object
    under.name = "under the planks"
    # Deep in the gaps: dust, crumbs and the dark rails, not one even black.
    m = Nodes("rails")
    dirt = m.object_noise(60.0, 4.0)
    shade = m.node("ShaderNodeMixRGB", Fac=m.ranged(dirt.outputs["Fac"], -0.6, 1.4),
                   Color1=(0.02, 0.013, 0.009), Color2=(0.085, 0.066, 0.05))
    m.principled(**{"Base Color": shade.outputs["Color"], "Roughness": 0.9})
    under.data.materials.append(m.mat)
    return objs


# ---------------------------------------------------------------- arranging

class Heights:
    """The highest surface so far over a grid on the table, for setting each
    berry down where it first touches what is already there."""

    def __init__(self, half_size=0.3, cell=0.001):
        self.cell = cell
        self.half = half_size
        n = int(2 * half_size / cell)
        self.h = np.zeros((n, n))

    def index(self, pts):
        i = np.clip(((pts[:, 0] + self.half) / self.cell).astype(int), 0, self.h.shape[0] - 1)
        j = np.clip(((pts[:, 1] + self.half) / self.cell).astype(int), 0, self.h.shape[1] - 1)
        return i, j

    def add(self, pts):
        i, j = self.index(pts)
        np.maximum.at(self.h, (i, j), pts[:, 2])

    def drop(self, pts):
        """How far the points can fall before the first touches."""
        i, j = self.index(pts)
        return float(np.min(pts[:, 2] - self.h[i, j]))


def world_points(obj):
    mesh = obj.data
    co = np.empty(len(mesh.vertices) * 3)
    mesh.vertices.foreach_get("co", co)
    co = co.reshape(-1, 3)
    m = np.array(obj.matrix_world)
    return co @ m[:3, :3].T + m[:3, 3]


def bearing_points(skin):
    m = np.array(skin.matrix_world)
    return BEARING[skin.name] @ m[:3, :3].T + m[:3, 3]


def settle(skin, rot, centre, x, y, heights, rng, tries=14):
    """Of a few ways the berry could come down at (x, y), the one that leaves
    it lowest: a berry let go rolls off a rim or a neighbour's shoulder
    until it lies, so none is left standing on its tip or balanced on an
    edge."""
    co = BEARING[skin.name][::7] - np.array(centre)
    best, best_z = rot, None
    for k in range(tries):
        if k == 0:
            r = rot
        else:
            r = (Matrix.Rotation(rng.uniform(0, 2 * np.pi), 4, "Z") @
                 Matrix.Rotation(math.radians(rng.uniform(60, 120)), 4, "Y") @
                 Matrix.Rotation(rng.uniform(0, 2 * np.pi), 4, "Z"))
        m = np.array(r)[:3, :3]
        pts = co @ m.T + [x, y, 0.3]
        z = float(np.mean(pts[:, 2])) - heights.drop(pts)
        if best_z is None or z < best_z - 0.5 * MM:
            best, best_z = r, z
    return best


def add_droplets(skins, heights, material):
    """Drops of water left from rinsing, on the uncovered upper sides of most
    whole berries: small flattened beads that sit in the skin a little.
    They draw on a generator of their own, so nothing else moves."""
    own = np.random.default_rng([20170416, 97])
    bead_v, bead_f = [], []
    rings, around = 6, 14
    t = np.linspace(0, np.pi / 2, rings + 1)[:-1, None]
    a = np.linspace(0, 2 * np.pi, around, endpoint=False)[None, :]
    # A bead: a dome over a flat foot, z up, closed by a fan at the top.
    dome = np.stack([np.broadcast_to(np.cos(t) * np.cos(a), (rings, around)),
                     np.broadcast_to(np.cos(t) * np.sin(a), (rings, around)),
                     np.broadcast_to(np.sin(t), (rings, around))], axis=-1).reshape(-1, 3)
    dome = np.concatenate([dome, [[0.0, 0.0, 1.0]]])
    top, last = len(dome) - 1, (rings - 1) * around
    dome_f = [list(f) for f in grid_faces(rings, around, wrap=True)]
    dome_f += [[last + c, last + (c + 1) % around, top] for c in range(around)]
    dome_f.append(list(range(around - 1, -1, -1)))  # the foot
    base = 0
    for skin in skins:
        if own.random() < 0.35:  # dried already, or never wet
            continue
        mesh = skin.data
        co = world_points(skin)
        nor = np.empty(len(mesh.vertices) * 3)
        mesh.vertices.foreach_get("normal", nor)
        rot = np.array(skin.matrix_world)[:3, :3]
        nor = nor.reshape(-1, 3) @ rot.T
        nor /= np.linalg.norm(nor, axis=1, keepdims=True)
        i, j = heights.index(co)
        open_sky = (nor[:, 2] > 0.4) & (co[:, 2] > heights.h[i, j] - 0.3 * MM)
        where = np.flatnonzero(open_sky)
        if len(where) == 0:
            continue
        for v in own.choice(where, size=min(len(where), int(own.integers(2, 10))), replace=False):
            n = nor[v]
            r = own.uniform(0.45, 1.5) * MM
            e1 = np.cross(n, [0.3, 0.5, 0.8])
            e1 /= np.linalg.norm(e1)
            e2 = np.cross(n, e1)
            local = dome * [r * own.uniform(0.85, 1.15), r, r * own.uniform(0.45, 0.65)]
            local[:, 2] -= 0.2 * r
            bead_v.append(co[v] + local[:, :1] * e1 + local[:, 1:2] * e2 + local[:, 2:] * n)
            bead_f += [[k + base for k in f] for f in dome_f]
            base += len(dome)
    if not bead_v:
        return None
    mesh = bpy.data.meshes.new("drops of water")
    mesh.from_pydata(np.concatenate(bead_v).tolist(), [], bead_f)
    mesh.polygons.foreach_set("use_smooth", np.ones(len(mesh.polygons), dtype=bool))
    mesh.validate()
    mesh.materials.append(material)
    return link(bpy.data.objects.new("drops of water", mesh))


def arrange(rng, noise, mats, heights):
    kinds = ["normal"] * 14 + ["wedge"] * 4 + ["misshapen"] * 2 + ["small"] * 3
    rng.shuffle(kinds)
    spots = []
    # Rings of places from the middle of the dish outwards, then a few on
    # the table beside it.
    for ring, count, rad in [(0, 2, 0.016), (1, 7, 0.046), (2, 10, 0.071)]:
        for k in range(count):
            a = 2 * np.pi * (k + rng.uniform(-0.2, 0.2)) / count + ring * 0.4
            spots.append(("dish", rad * np.cos(a), rad * np.sin(a)))
    spots = [spots[i] for i in np.argsort([-(x * x + y * y) for _, x, y in spots])]
    # A second layer over the middle, so the berries lie in a heap.
    on_top = [("dish", 0.03 * np.cos(a), 0.03 * np.sin(a)) for a in (0.9, 3.0, 5.1)]
    # Two that were left out of the dish lie where they were put down, in
    # front of it, not at the frame's edges: one whole, one cut.
    table_spots = [("table", -0.092, -0.105)]
    half_spots = [("half", 0.03, -0.05), ("half", -0.042, -0.038), ("half", 0.066, 0.006),
                  ("half", 0.1, -0.112)]
    order = spots + on_top + half_spots + table_spots
    objects, skins = [], []
    for index, (where, x, y) in enumerate(order):
        half = where == "half"
        kind = kinds[index % len(kinds)]
        berry = Berry(rng, "normal" if half else kind)
        name = f"berry {index}"
        if not half:
            # Bought in one punnet, not made in one mould: each whole berry
            # stretched, fattened, blunted or given a neck by a draw of its own.
            shape = np.random.default_rng([20170416, 211, index])
            grow = shape.uniform(0.86, 1.16)
            berry.length *= grow
            berry.width *= grow * shape.uniform(0.86, 1.12)
            berry.bluntness = float(np.clip(berry.bluntness * shape.uniform(0.7, 1.4), 0.3, 1.1))
            berry.shoulder = float(np.clip(berry.shoulder * shape.uniform(0.6, 1.6), 0.1, 0.45))
            berry.wedge += shape.uniform(0.0, 0.08)
        if half:
            knife = np.random.default_rng([20170416, 167, index])
            # No two halves from one mould: each berry before the knife its
            # own length, girth, wedge and lumps.
            berry.length *= knife.uniform(0.78, 1.2)
            berry.width = berry.length * knife.uniform(0.7, 1.05)
            berry.bluntness = knife.uniform(0.35, 0.95)
            berry.shoulder = knife.uniform(0.12, 0.38)
            berry.wedge = knife.uniform(0.05, 0.3)
            berry.wedge_angle = knife.uniform(0, np.pi)
            berry.lumps = [(knife.uniform(0.2, 0.9), knife.uniform(0, 2 * np.pi),
                            knife.uniform(0.06, 0.2), knife.uniform(0.12, 0.3), knife.uniform(0.5, 1.0))
                           for _ in range(int(knife.integers(1, 5)))]
            berry.cut = (knife.uniform(-0.16, 0.12) * berry.width, knife.normal(0, 0.08),
                         knife.normal(0, 0.08))
            mats["flesh"][name] = flesh_material(
                image_from_array(name + " flesh", flesh_picture(berry, rng, noise)))
        parts = build_berry(name, berry, rng, noise, mats, half=half)
        if half:
            # Cut face up, as it fell from the knife: tipped any way and
            # pointing anywhere. (The shared generator is drawn from as
            # before, so the others lie where they lay.)
            rng.uniform(8, 22), rng.uniform(-0.6, 0.6)
            fell = np.random.default_rng([20170416, 229, index])
            rot = (Matrix.Rotation(math.radians(fell.uniform(4, 34)), 4, "X") @
                   Matrix.Rotation(fell.uniform(0, 2 * np.pi), 4, "Z") @
                   Matrix.Rotation(math.radians(-90), 4, "X") @
                   Matrix.Rotation(math.radians(90), 4, "Y"))
        else:
            # On its side, cap raised a little or dipping, turned any way.
            tilt = rng.uniform(55, 100)
            rot = (Matrix.Rotation(rng.uniform(0, 2 * np.pi), 4, "Z") @
                   Matrix.Rotation(math.radians(tilt), 4, "Y") @
                   Matrix.Rotation(rng.uniform(0, 2 * np.pi), 4, "Z"))
        centre = Vector((0, 0, berry.length * 0.5))
        if not half:
            rot = settle(parts[0], rot, centre, x, y, heights,
                         np.random.default_rng([20170416, index]))
        for p in parts:
            link(p)
            p.matrix_world = Matrix.Translation(Vector((x, y, 0.3))) @ rot @ Matrix.Translation(-centre)
        bpy.context.view_layer.update()
        # The skin alone bears and is borne: sepals and stems give way.
        fall = heights.drop(bearing_points(parts[0])) + 0.4 * MM  # settle into what bears it
        for p in parts:
            p.location.z -= fall
        bpy.context.view_layer.update()
        heights.add(bearing_points(parts[0]))
        objects.extend(parts)
        if not half:
            skins.append(parts[0])
        step(name)
    drops = add_droplets(skins, heights, mats["water"])
    if drops:
        objects.append(drops)
    return objects


# ---------------------------------------------------------------- light, lens

def window_pane(name, size, energy, colour, location):
    """One pane of a window: a rectangular area light facing the dish."""
    light = bpy.data.lights.new(name, "AREA")
    light.shape = "RECTANGLE"
    light.size, light.size_y = size
    light.energy = energy
    light.color = colour
    obj = link(bpy.data.objects.new(name, light))
    obj.location = location
    direction = Vector((0, 0, 0.03)) - obj.location
    obj.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    return obj


def build_room():
    # A window on the left: four panes with bars between them, seen in the glaze.
    for row in range(2):
        for col in range(2):
            window_pane(f"pane {row}{col}", (0.3, 0.42), 20, (1.0, 0.99, 0.97),
                        (-1.25, -0.05 + (col - 0.5) * 0.47, 0.75 + (row - 0.5) * 0.6))
    # Late-afternoon sun through the window: a hard light from one side,
    # so the berries throw shadows with edges, not a studio's soft glow.
    sun = bpy.data.lights.new("sun through the window", "SUN")
    sun.energy = 2.6
    sun.angle = math.radians(1.2)
    sun.color = (1.0, 0.985, 0.96)
    sun_obj = link(bpy.data.objects.new("sun through the window", sun))
    sun_obj.location = (-1.2, 0.1, 0.8)
    towards = Vector((0, 0, 0)) - Vector(sun_obj.location)
    sun_obj.rotation_euler = towards.to_track_quat("-Z", "Y").to_euler()
    # A second, smaller window further back on the same side: a little
    # more light into the shadows, and the one the glaze on the far side of
    # the dish mirrors.
    for col in range(2):
        window_pane(f"back pane {col}", (0.38, 0.62), 9, (0.98, 0.99, 1.0),
                    (-1.05 + 0.24 * col, 0.95 + 0.29 * col, 0.45))
    # The room beyond: a wall in shade opposite the window and a dim sky,
    # so little light comes back into the shadows.
    bpy.ops.mesh.primitive_plane_add(size=2.5, location=(1.4, 0.2, 0.8), rotation=(0, math.radians(-90), 0))
    wall = bpy.context.active_object
    wall.name = "wall"
    wall.data.materials.append(plain_material("wall", (0.42, 0.42, 0.4), 0.9))
    world = bpy.data.worlds.new("room")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs["Color"].default_value = (0.55, 0.56, 0.58, 1)
    bg.inputs["Strength"].default_value = 0.2
    bpy.context.scene.world = world


CAMERA_TURN = 12.0  # degrees round the dish, from the front
CAMERA_AIM = (0.004, -0.03, 0.0)  # the frame's middle from the point in focus, metres
CAMERA_ROLL = -1.5  # degrees off level


def build_camera(focus_z):
    cam = bpy.data.cameras.new("50 mm")
    cam.lens = 50
    cam.sensor_width = 36
    cam.sensor_fit = "HORIZONTAL"
    cam.dof.use_dof = True
    cam.dof.aperture_fstop = 8.0
    cam.dof.aperture_blades = 7
    cam.dof.aperture_rotation = math.radians(10)
    obj = link(bpy.data.objects.new("camera", cam))
    # Taken by hand from the side, not from a stand at the table's middle:
    # turned a little round the dish, so the boards run aslant, the dish off
    # the frame's middle, and the camera not quite level.
    focus = Vector((0.0, -0.005, focus_z))
    turn = Matrix.Rotation(math.radians(CAMERA_TURN), 3, "Z")
    obj.location = focus + turn @ Vector((0.0, -0.27, 0.32))
    aim = focus + turn @ Vector(CAMERA_AIM)
    obj.rotation_euler = (aim - obj.location).to_track_quat("-Z", "Y").to_euler()
    obj.rotation_euler.rotate(Matrix.Rotation(math.radians(CAMERA_ROLL), 3, aim - obj.location))
    cam.dof.focus_distance = (focus - obj.location).length
    bpy.context.scene.camera = obj


def build_compositor(scene):
    scene.use_nodes = True
    tree = scene.node_tree
    tree.nodes.clear()
    rl = tree.nodes.new("CompositorNodeRLayers")
    # A soft darkening towards the corners. (No lateral colour: the lens
    # distortion node that makes it leaves a line of another colour along two
    # edges of the frame.)
    mask = tree.nodes.new("CompositorNodeEllipseMask")
    mask.width = mask.height = 1.25
    blur = tree.nodes.new("CompositorNodeBlur")
    blur.filter_type = "GAUSS"
    blur.use_relative = True
    blur.factor_x = blur.factor_y = 40
    fade = tree.nodes.new("CompositorNodeMapRange")
    fade.inputs["To Min"].default_value = 0.82
    fade.inputs["To Max"].default_value = 1.0
    mix = tree.nodes.new("CompositorNodeMixRGB")
    mix.blend_type = "MULTIPLY"
    # A lens scatters a little of the brightest light around it: a faint
    # veil around the highlights on the glaze, the drops and the skins.
    glare = tree.nodes.new("CompositorNodeGlare")
    glare.glare_type = "FOG_GLOW"
    glare.quality = "HIGH"
    glare.threshold = 1.5
    glare.size = 7
    glare.mix = -0.85
    out = tree.nodes.new("CompositorNodeComposite")
    links = tree.links
    links.new(mask.outputs["Mask"], blur.inputs["Image"])
    links.new(blur.outputs["Image"], fade.inputs["Value"])
    links.new(rl.outputs["Image"], glare.inputs["Image"])
    links.new(glare.outputs["Image"], mix.inputs[1])
    links.new(fade.outputs["Value"], mix.inputs[2])
    links.new(mix.outputs["Image"], out.inputs["Image"])
    # What the surfaces are, beside the light they send: their colour, their
    # facing and their distance, for telling the renderer's grain from
    # the picture's detail.
    layer = scene.view_layers[0]
    layer.use_pass_normal = True
    layer.use_pass_z = True
    layer.use_pass_diffuse_color = True
    layer.use_pass_glossy_color = True
    colours = tree.nodes.new("CompositorNodeMixRGB")
    colours.blend_type = "ADD"
    colours.use_clamp = False
    colours.inputs["Fac"].default_value = 1.0
    links.new(rl.outputs["DiffCol"], colours.inputs[1])
    links.new(rl.outputs["GlossCol"], colours.inputs[2])
    guides = tree.nodes.new("CompositorNodeOutputFile")
    guides.format.file_format = "OPEN_EXR"
    guides.format.color_depth = "32"
    guides.format.color_mode = "RGB"
    guides.file_slots.clear()
    for slot, socket in (("albedo", colours.outputs["Image"]), ("normal", rl.outputs["Normal"]),
                         ("depth", rl.outputs["Depth"])):
        guides.file_slots.new(slot)
        links.new(socket, guides.inputs[slot])
    return guides


def configure(scene, args):
    scene.render.engine = "CYCLES"
    c = scene.cycles
    c.device = "CPU"
    c.samples = args.samples
    c.use_adaptive_sampling = True
    # Most of the dish's floor lies in the half-shadow of the window behind
    # the rim, where each sample sees some panes and not others: no path
    # setting makes that grain smaller, only more samples do (the adaptive
    # threshold stops them where the picture has settled). A wider pixel
    # filter does not help: Cycles spreads each sample by the filter rather
    # than sharing it between pixels.
    c.adaptive_threshold = 0.005
    c.adaptive_min_samples = max(16, args.samples // 4)
    c.use_denoising = False
    c.seed = 20170416
    c.use_animated_seed = False
    c.max_bounces = 8
    c.diffuse_bounces = 3
    c.glossy_bounces = 3
    c.transmission_bounces = 8
    c.caustics_reflective = False
    c.caustics_refractive = False
    # A little glossy filtering: the glaze's dull smear mirrors many small
    # panes and would otherwise leave a render's blotches in its shade.
    c.blur_glossy = 0.5
    c.sample_clamp_indirect = 4.0
    # The dull smear on the glaze mirrors the small bright panes: single
    # samples that find one come out as white specks on the dish's floor.
    # A bound well above the tone curve's white takes them and leaves the
    # highlights as bright as they look.
    c.sample_clamp_direct = 8.0
    scene.render.threads_mode = "FIXED"
    scene.render.threads = args.threads
    scene.render.resolution_x = scene.render.resolution_y = args.size
    scene.render.resolution_percentage = 100
    scene.render.filepath = args.out
    scene.render.use_file_extension = False
    if args.border:
        x0, y0, x1, y1 = args.border
        scene.render.use_border = True
        scene.render.use_crop_to_border = True
        scene.render.border_min_x, scene.render.border_min_y = x0, y0
        scene.render.border_max_x, scene.render.border_max_y = x1, y1
    img = scene.render.image_settings
    img.file_format = "PNG"
    img.color_mode = "RGB"
    img.color_depth = "16"
    img.compression = 15
    view = scene.view_settings
    view.view_transform = "Filmic"
    try:
        view.look = "High Contrast"
    except TypeError:
        view.look = "Filmic - High Contrast"
    view.exposure = 0.0
    scene.display_settings.display_device = "sRGB"


# ---------------------------------------------------------------- the camera

# The sensor: an APS-C camera at ISO 2000, indoors by a window. A linear
# value of 1 in the rendering (about where the tone curve's shoulder begins)
# collects this many electrons in a green photosite; red and blue collect
# fewer under daylight and are amplified more by the white balance, so they
# are noisier. The read noise is the electronics' own, in electrons; at this
# gain it is what the darks are made of.
ISO = 2000
ELECTRONS_PER_UNIT = 1800.0 * 800 / ISO
CHANNEL_SHARE = np.array([0.5, 1.0, 0.66])  # red, green, blue
READ_NOISE = 2.5


def gauss_blur(a, sigma, axes=(0, 1)):
    """A separable Gaussian blur, the edges continued."""
    if sigma <= 0:
        return a
    r = max(1, int(math.ceil(3 * sigma)))
    k = np.exp(-0.5 * (np.arange(-r, r + 1) / sigma) ** 2)
    k /= k.sum()
    for ax in axes:
        pad = [(0, 0)] * a.ndim
        pad[ax] = (r, r)
        p = np.pad(a, pad, mode="edge")
        out = np.zeros_like(a)
        for i, w in enumerate(k):
            sl = [slice(None)] * a.ndim
            sl[ax] = slice(i, i + a.shape[ax])
            out += w * p[tuple(sl)]
        a = out
    return a


def resample(channel, x, y):
    """channel (h, w) read at pixel positions x, y (bilinear, edges held)."""
    h, w = channel.shape
    x = np.clip(x, 0, w - 1.001)
    y = np.clip(y, 0, h - 1.001)
    x0, y0 = np.floor(x).astype(np.int64), np.floor(y).astype(np.int64)
    fx, fy = x - x0, y - y0
    a = channel[y0, x0] * (1 - fx) + channel[y0, x0 + 1] * fx
    b = channel[y0 + 1, x0] * (1 - fx) + channel[y0 + 1, x0 + 1] * fx
    return a * (1 - fy) + b * fy


def load_linear(path):
    src = bpy.data.images.load(path)
    w, h = src.size
    px = np.empty(w * h * 4, dtype=np.float32)
    src.pixels.foreach_get(px)
    return px.reshape(h, w, 4)[..., :3].astype(np.float64)


def shifted(a, dy, dx):
    """a moved by (dy, dx) pixels, the edges continued."""
    h, w = a.shape[:2]
    ys = np.clip(np.arange(h) + dy, 0, h - 1)
    xs = np.clip(np.arange(w) + dx, 0, w - 1)
    return a[ys][:, xs]


def remove_grain(rgb, albedo, normal, depth, passes=2):
    """The renderer's sampling grain taken out of the light, the picture's
    detail kept: the light divided by the surfaces' colour is smoothed
    (an edge-avoiding a-trous filter), between pixels of the same surface
    (same facing, distance and colour) whose light is alike within the
    grain's own spread, and multiplied by the colour again."""
    albedo = np.clip(albedo, 0, None)
    base = np.maximum(albedo, 0.03)
    light = rgb / base
    lum = lambda a: a @ np.array([0.2126, 0.7152, 0.0722])
    # Single samples that found a small bright light stand out of an even
    # surface as lone bright pixels; they are put back to their
    # neighbourhood's median where colour and facing say the surface is
    # one (a seed's or a drop's highlight is a surface of its own).
    near = [(dy, dx) for dy in (-1, 0, 1) for dx in (-1, 0, 1)]
    median = np.median(np.stack([shifted(light, dy, dx) for dy, dx in near]), axis=0)
    apart = np.max(np.stack([np.sum((shifted(albedo, dy, dx) - albedo) ** 2, axis=-1) +
                             np.sum((shifted(normal, dy, dx) - normal) ** 2, axis=-1) * 0.05
                             for dy, dx in near]), axis=0)
    spike = (lum(light) > 1.3 * lum(median) + 0.005) & (apart < 0.002)
    light = np.where(spike[..., None], median, light)
    # The grain's spread, from how far each pixel stands off its neighbours.
    lm = lum(light)
    grain = np.sqrt(gauss_blur((lm - gauss_blur(lm, 1.0)) ** 2, 2.0)) * 1.1 + 1e-4
    z = np.where(np.isfinite(depth[..., 0]), depth[..., 0], 1e3)
    kernel = np.array([1, 4, 6, 4, 1]) / 16.0
    for p in range(passes):
        step_px = 2 ** p
        total = np.zeros_like(light)
        weight = np.zeros(light.shape[:2])
        lm = lum(light)
        for i, ky in enumerate(kernel):
            for j, kx in enumerate(kernel):
                dy, dx = (i - 2) * step_px, (j - 2) * step_px
                ln = shifted(light, dy, dx)
                wgt = ky * kx * np.exp(
                    -np.sum((shifted(normal, dy, dx) - normal) ** 2, axis=-1) / 0.05 -
                    np.abs(shifted(z, dy, dx) - z) / (0.01 * z) -
                    np.sum((shifted(albedo, dy, dx) - albedo) ** 2, axis=-1) / 0.002 -
                    (lum(ln) - lm) ** 2 / (2 * grain ** 2))
                total += wgt[..., None] * ln
                weight += wgt
        light = total / weight[..., None]
        grain = grain * 0.55
    return light * base


def develop(scene, linear_path, guide_paths, out_path, args):
    """What the lens and the sensor do to the light the renderer computed,
    in linear light, then the tone curve: the 16-bit PNG at out_path."""
    rgb = load_linear(linear_path)
    h, w = rgb.shape[:2]
    g = {k: load_linear(v) for k, v in guide_paths.items()}
    rgb = remove_grain(rgb, g["albedo"], g["normal"], g["depth"])
    step("grain removed")
    # Pixel positions in the whole frame (rows from the bottom), so a crop
    # gets the corners' faults where the whole picture has them.
    x0, y0 = (args.border[0], args.border[1]) if args.border else (0.0, 0.0)
    ox, oy = round(x0 * args.size), round(y0 * args.size)
    centre = args.size / 2
    X, Y = np.meshgrid(np.arange(w) + 0.5 + ox - centre, np.arange(h) + 0.5 + oy - centre)
    r2 = (X * X + Y * Y) / (2 * centre * centre)  # 1 in the corners
    # The lens is sharpest in the middle and softer towards the corners.
    soft = gauss_blur(rgb, 0.9)
    k = np.clip(r2, 0, 1)[..., None] ** 1.5 * 0.8
    rgb = rgb * (1 - k) + soft * k
    # Lateral colour: red drawn a little larger than green, blue a little
    # smaller, about half a pixel apart in the corners.
    for c, scale in ((0, 1 + 0.0006), (2, 1 - 0.0005)):
        rgb[..., c] = resample(rgb[..., c], X * scale + centre - ox - 0.5,
                               Y * scale + centre - oy - 0.5)
    # The camera's own sharpening, a small radius, as in its JPEGs, done
    # after its noise reduction: on the light, not on the grain.
    rgb = np.clip(rgb + 0.35 * (rgb - gauss_blur(rgb, 1.0)), 0, None)
    # The sensor: photon shot noise and read noise, each photosite its own.
    # Demosaicing shares neighbours' values, so the grain comes out a little
    # coarser than a pixel; the camera's noise reduction takes out more of
    # its colour than of its brightness.
    own = np.random.default_rng([20170416, 113, ox, oy, w, h])
    scale = ELECTRONS_PER_UNIT * CHANNEL_SHARE
    expected = np.clip(rgb, 0, None) * scale
    counted = own.poisson(expected) + own.normal(0, READ_NOISE, expected.shape)
    noise = (counted - expected) / scale
    noise = 0.5 * noise + 0.5 * 2.2 * gauss_blur(noise, 0.7)
    luma = noise @ np.array([0.2126, 0.7152, 0.0722])
    chroma = noise - luma[..., None]
    noise = luma[..., None] + 0.25 * 2.0 * gauss_blur(chroma, 1.2)
    rgb = np.clip(rgb + noise, 0, None)
    out = bpy.data.images.new("developed", w, h, alpha=False, float_buffer=True)
    rgba = np.ones((h, w, 4), dtype=np.float32)
    rgba[..., :3] = rgb
    out.pixels.foreach_set(rgba.ravel())
    settings = scene.render.image_settings
    settings.file_format = "PNG"
    settings.color_mode = "RGB"
    settings.color_depth = "16"
    settings.compression = 15
    out.save_render(out_path, scene=scene)
    as_cameras_jpeg(scene, out_path)


# The luminance and chrominance quantisation tables of the JPEG standard
# (ITU-T T.81, Annex K), for quality 50.
JPEG_LUMA = np.array([
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]).reshape(8, 8)
JPEG_CHROMA = np.array([
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99]).reshape(8, 8)
JPEG_QUALITY = 92


def jpeg_round_trip(rgb, quality=JPEG_QUALITY):
    """rgb (h, w, 3, values 0 to 255) as a camera's JPEG at this quality
    gives it back: YCbCr, colour halved both ways, 8 x 8 cosine blocks
    quantised with the standard's tables scaled the usual way."""
    scale = 5000 / quality if quality < 50 else 200 - 2 * quality
    tables = [np.clip(np.floor((t * scale + 50) / 100), 1, 255) for t in (JPEG_LUMA, JPEG_CHROMA)]
    n = np.arange(8)
    dct = np.sqrt(2 / 8) * np.cos(np.pi * (2 * n[None, :] + 1) * n[:, None] / 16)
    dct[0] /= np.sqrt(2)
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
    cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
    h, w = y.shape

    def coded(plane, table):
        ph, pw = -(-plane.shape[0] // 8) * 8, -(-plane.shape[1] // 8) * 8
        p = np.pad(plane, ((0, ph - plane.shape[0]), (0, pw - plane.shape[1])), mode="edge") - 128
        blocks = p.reshape(ph // 8, 8, pw // 8, 8).transpose(0, 2, 1, 3)
        coef = np.round(dct @ blocks @ dct.T / table) * table
        back = (dct.T @ coef @ dct).transpose(0, 2, 1, 3).reshape(ph, pw) + 128
        return np.clip(np.round(back[:plane.shape[0], :plane.shape[1]]), 0, 255)

    def halved(plane):
        p = np.pad(plane, ((0, plane.shape[0] % 2), (0, plane.shape[1] % 2)), mode="edge")
        return 0.25 * (p[0::2, 0::2] + p[1::2, 0::2] + p[0::2, 1::2] + p[1::2, 1::2])

    def doubled(plane):
        # The decoder's smooth upsampling: each sample spread over its four
        # pixels, weighted 3:1 towards the nearer neighbour.
        p = np.pad(plane, 1, mode="edge")
        out = np.empty((2 * plane.shape[0], 2 * plane.shape[1]))
        for dy in (0, 1):
            for dx in (0, 1):
                oy, ox = (-1 if dy == 0 else 1), (-1 if dx == 0 else 1)
                c = p[1:-1, 1:-1]
                ny = p[1 + oy:p.shape[0] - 1 + oy, 1:-1]
                nx = p[1:-1, 1 + ox:p.shape[1] - 1 + ox]
                nxy = p[1 + oy:p.shape[0] - 1 + oy, 1 + ox:p.shape[1] - 1 + ox]
                out[dy::2, dx::2] = (9 * c + 3 * ny + 3 * nx + nxy) / 16
        return out[:h, :w]

    y = coded(y, tables[0])
    cb = doubled(coded(halved(cb), tables[1]))
    cr = doubled(coded(halved(cr), tables[1]))
    out = np.stack([y + 1.402 * (cr - 128),
                    y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128),
                    y + 1.772 * (cb - 128)], axis=-1)
    return np.clip(np.round(out), 0, 255)


def as_cameras_jpeg(scene, path):
    """The developed picture at path made into what a camera saves: 8 bits
    a channel through its JPEG coder. Written back as a 16-bit PNG of the
    same values, so the importer reads it as it reads any photograph."""
    img = bpy.data.images.load(path)
    img.colorspace_settings.name = "Non-Color"
    w, h = img.size
    px = np.empty(w * h * 4, dtype=np.float32)
    img.pixels.foreach_get(px)
    srgb = np.round(px.reshape(h, w, 4)[..., :3].astype(np.float64) * 255)
    srgb = jpeg_round_trip(srgb) / 255
    # Back to linear light, to be encoded again exactly by the plain sRGB
    # curve when saved.
    linear = np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)
    out = bpy.data.images.new("camera's jpeg", w, h, alpha=False, float_buffer=True)
    rgba = np.ones((h, w, 4), dtype=np.float32)
    rgba[..., :3] = linear
    out.pixels.foreach_set(rgba.ravel())
    view = scene.view_settings
    kept = view.view_transform, view.look, view.exposure, view.gamma
    view.view_transform, view.look, view.exposure, view.gamma = "Standard", "None", 0.0, 1.0
    try:
        out.save_render(path, scene=scene)
    finally:
        view.view_transform, view.look, view.exposure, view.gamma = kept


def step(what, _start=[None]):
    import time
    now = time.monotonic()
    if _start[0] is None:
        _start[0] = now
    print(f"scene.py: {now - _start[0]:6.1f} s  {what}", flush=True)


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


if __name__ == "__main__":
    main()
