"""One strawberry's shape, the knife's plane through a half, and the frame on
its skin."""
import numpy as np

from .common import MM, smoothstep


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
