"""Small things every part of the still life uses: the millimetre, a smooth
step, value noise and the progress line."""
import numpy as np


MM = 0.001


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


def step(what, _start=[None]):
    import time
    now = time.monotonic()
    if _start[0] is None:
        _start[0] = now
    print(f"scene.py: {now - _start[0]:6.1f} s  {what}", flush=True)
