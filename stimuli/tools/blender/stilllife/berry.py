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
        self.form = kind
        self.creases = []  # (phi, angular width, depth, how far up from the tip)

    def radius(self, s, phi):
        """Radius at axial fraction s (0 tip, 1 cap) and angle phi."""
        s = np.clip(s, 0, 1)
        core = s ** self.bluntness * (1 - s) ** self.shoulder
        peak_s = self.bluntness / (self.bluntness + self.shoulder)
        core = core / (peak_s ** self.bluntness * (1 - peak_s) ** self.shoulder)
        r = 0.5 * self.width * core
        r = r * (1 + self.wedge * np.cos(2 * (phi - self.wedge_angle)) * smoothstep(0.1, 0.8, s))
        for cphi, cw, depth, reach in self.creases:
            dphi = np.angle(np.exp(1j * (phi - cphi)))
            r = r * (1 - depth * np.exp(-(dphi / cw) ** 2) * (1 - smoothstep(0.15 * reach, reach, s)))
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


# The forms a punnet of berries grows in, and how often each comes.
FORMS = {"round": 0.2, "conic": 0.2, "wedge": 0.14, "doubled": 0.1, "flattened": 0.16,
         "creased": 0.2}


def give_form(berry, own, half=False):
    """The berry grown into a form of its own, from its own generator: round,
    conic, wedge-shaped, doubled (two tips grown into one, wide and cleft),
    flattened, or with a crease or two down from the tip. Every form has
    blunt rounded shoulders (no rim where the side meets the cap) and a
    cross-section without edges; the lumps it had are softened into swells."""
    form = own.choice(list(FORMS), p=list(FORMS.values()))
    berry.form = form
    berry.shoulder = own.uniform(0.4, 0.62)
    berry.bluntness = own.uniform(0.5, 0.8)
    berry.wedge = min(berry.wedge, 0.12) * own.uniform(0.3, 0.8)
    girth = None
    if form == "round":
        girth = own.uniform(0.92, 1.04)
        berry.bluntness = own.uniform(0.42, 0.58)
        berry.shoulder = own.uniform(0.48, 0.65)
    elif form == "conic":
        girth = own.uniform(0.72, 0.84)
        berry.bluntness = own.uniform(0.72, 0.95)
        berry.shoulder = own.uniform(0.38, 0.5)
    elif form == "wedge":
        berry.wedge = own.uniform(0.1, 0.15)
    elif form == "doubled":
        girth = own.uniform(0.95, 1.1)
        berry.wedge = own.uniform(0.14, 0.2)
        for side in (0.5, 1.5):
            berry.creases.append((berry.wedge_angle + side * np.pi, own.uniform(0.3, 0.45),
                                  own.uniform(0.12, 0.22), own.uniform(0.45, 0.75)))
    elif form == "flattened":
        berry.length *= 1.0 if half else own.uniform(0.8, 0.9)
        girth = own.uniform(1.0, 1.14)
        berry.bluntness = own.uniform(0.42, 0.6)
        berry.shoulder = own.uniform(0.5, 0.65)
    if form == "creased" or own.random() < 0.15:
        for _ in range(int(own.integers(1, 3))):
            berry.creases.append((own.uniform(0, 2 * np.pi), own.uniform(0.12, 0.25),
                                  own.uniform(0.04, 0.09), own.uniform(0.4, 1.0)))
    if girth is not None and not half:
        berry.width = berry.length * girth
    berry.lumps = [(ls, lphi, amp * 0.8, max(width, 0.2), max(aw, 0.8))
                   for ls, lphi, amp, width, aw in berry.lumps]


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
