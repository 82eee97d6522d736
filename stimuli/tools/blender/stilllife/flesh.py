"""The picture of a half's cut face."""
import math

import numpy as np

from .berry import cut_outline, cut_plane
from .common import MM, smoothstep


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
    # Each half's own variety and ripeness (a generator of its own, so the
    # draws above stay as they were): some are red nearly to the core, some
    # a deep rose, few as pale as a blush.
    own = np.random.default_rng([20170416, 257, int(berry.length * 1e7)])
    ripe = own.uniform(0.4, 0.95)
    pink = pink * (1 - ripe) + np.array([0.5, 0.055, 0.05]) * own.uniform(0.85, 1.15) * ripe
    red = red * own.uniform(0.6, 0.9)
    deep = deep * own.uniform(0.55, 0.9)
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
    # The red band under the skin: its own depth in each half, thicker in
    # some places than others round the face.
    band = own.uniform(0.05, 0.16) * (0.6 + 0.8 * noise(theta * 2.5 + 140 * ripe, 12.5))
    rim = smoothstep(0.97 - band - 0.06, 0.97 - 0.4 * band, t)[..., None]
    c = c * (1 - rim) + deep * rim
    # The strands show plainly in some berries, faintly in others.
    strands = strands * own.uniform(0.45, 0.8)
    c = c * (1 - strands[..., None]) + strand * strands[..., None]
    # The pith is fibrous, not chalk: fine pale and translucent streaks
    # running lengthwise, and a blush where it meets the flesh.
    fibre = noise(dx / MM * 3.0 + 40, dz / MM * 0.5)
    pith_c = pale[None, None, :] * (0.82 + 0.3 * fibre[..., None])
    blush = (pith * (1 - pith))[..., None] * 4
    pith_c = pith_c * (1 - 0.3 * blush) + pink * 0.3 * blush
    # Piths differ as much as the flesh does: in one berry it is nearly as
    # red as the flesh round it, in another a chalky white, wide or narrow
    # (a generator of its own).
    core = np.random.default_rng([20170416, 271, int(berry.length * 1e7)])
    tone = core.uniform(0.0, 1.0)
    if tone < 0.35:
        pith_c = pith_c * 0.45 + pink[None, None, :] * 0.55
    elif tone > 0.7:
        pith_c = pith_c * 0.6 + np.array([0.86, 0.62, 0.54]) * 0.4
    pith = pith * core.uniform(0.7, 1.0)
    c = c * (1 - pith[..., None]) + pith_c * pith[..., None]
    # Large berries are often hollow along the pith: a ragged dim slit.
    if var.random() < 0.5 and seen > 0.08:
        slit = 1 - smoothstep(0.12, 0.22, reach(dx * squeeze * 2.2, dz * 1.3)[1] +
                              0.1 * (noise(theta * 6 + 70, 7.5) - 0.5))
        slit = slit * var.uniform(0.5, 0.9)
        c = c * (1 - slit[..., None]) + np.array([0.4, 0.12, 0.1]) * slit[..., None]
    # Where each strand meets its seed at the skin, the knife shows its
    # trace: a pale dot just inside the rim, some larger, some missing.
    dots = np.zeros_like(t)
    for k in range(count):
        if own.random() < 0.35:
            continue
        at = 2 * np.pi * (k + own.uniform(-0.3, 0.3)) / count
        d_at = np.angle(np.exp(1j * (theta - at)))
        deep_at = own.uniform(0.9, 0.965)
        r_dot = own.uniform(0.12, 0.3) * MM
        dist_mm = np.hypot(d_at * t * np.hypot(dx, dz) / np.maximum(t, 1e-6), (t - deep_at) *
                           np.hypot(dx, dz) / np.maximum(t, 1e-6))
        dots = np.maximum(dots, np.exp(-(dist_mm / r_dot) ** 2) * own.uniform(0.3, 0.8))
    c = c * (1 - dots[..., None]) + np.array([0.8, 0.55, 0.32]) * dots[..., None]
    o = var.uniform(0, 100)
    grain = noise(X / MM * 2.2 + o, Z / MM * 2.2)
    # Juice: wetter, redder places where the flesh bled on the face.
    juice = smoothstep(0.6, 0.85, noise(X / MM * 0.4 + o, Z / MM * 0.4 + o))[..., None] * var.uniform(0.2, 0.5)
    c = c * (1 - juice) + red * juice
    return c * (0.9 + 0.2 * grain[..., None])
