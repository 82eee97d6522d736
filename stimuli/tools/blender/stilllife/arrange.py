"""Setting the berries down in the dish and on the table, and the drops of
water on them."""
import math

import bpy
import numpy as np
from mathutils import Matrix, Vector

from .berry import Berry
from .common import MM, step
from .flesh import flesh_picture
from .materials import flesh_material
from .meshes import grid_faces, image_from_array, link
from .skin import BEARING, build_berry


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
