"""Where a berry's seeds grew, and the one seed shape they are made from."""
import numpy as np

from .common import MM
from .meshes import grid_faces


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
