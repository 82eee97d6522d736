"""The white fluted dish, thrown by hand."""
import bpy
import numpy as np

from .common import smoothstep
from .materials import dish_material
from .meshes import add_point_colour, grid_faces, link, make_mesh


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
