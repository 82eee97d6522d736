"""The cap: sepals and a short stem."""
import math

import bpy
import numpy as np

from .berry import cut_plane, surface_frame
from .common import MM, smoothstep
from .meshes import add_point_colour, add_uv, grid_faces, make_mesh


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
