"""Taking the renderer's sampling grain out of the light."""
import numpy as np

from .filters import gauss_blur, shifted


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
