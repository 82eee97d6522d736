"""A berry's skin: its colour, its wear, its pits and seeds, and the half's cut
face."""
import bpy
import numpy as np
from mathutils import Matrix, Vector
from mathutils.kdtree import KDTree

from .berry import cut_plane, surface_frame
from .calyx import build_calyx
from .common import MM, smoothstep
from .meshes import add_point_colour, add_uv, grid_faces, make_mesh
from .seeds import achene_template, place_achenes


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


def crowd(berry, seed_s, seed_phi, spacing, noise, own):
    """The seeds drawn together in some patches and apart in others, as the
    flesh swelled unevenly under them: each moves up the slope of a smooth
    field over the skin (in space, so it has no seam), by up to about a
    spacing."""
    o = own.uniform(0, 200, 3)
    scale = own.uniform(5.0, 8.0) * MM

    def field(s, phi):
        p = berry.surface(np.clip(s, 0, 1), phi) / scale
        return (noise(p[..., 0] + o[0], p[..., 2] + o[1]) +
                noise(p[..., 1] + o[2], p[..., 2] * 0.8 + 50.5)) * 0.5

    e = 2e-3
    along = (berry.surface(np.clip(seed_s + e, 0, 1), seed_phi) -
             berry.surface(np.clip(seed_s - e, 0, 1), seed_phi))
    around = berry.surface(seed_s, seed_phi + e) - berry.surface(seed_s, seed_phi - e)
    la = np.maximum(np.linalg.norm(along, axis=-1), 1e-9)
    lr = np.maximum(np.linalg.norm(around, axis=-1), 1e-9)
    # The slope per metre of skin, and the move along it.
    ga = (field(seed_s + e, seed_phi) - field(seed_s - e, seed_phi)) / la
    gr = (field(seed_s, seed_phi + e) - field(seed_s, seed_phi - e)) / lr
    k = own.uniform(0.9, 1.4) * spacing * scale
    move_a = np.clip(k * ga, -spacing, spacing)
    move_r = np.clip(k * gr, -spacing, spacing)
    # Back from metres of skin into the skin's own s and phi.
    seed_s = np.clip(seed_s + move_a * 2 * e / la, 0.02, 0.97)
    seed_phi = seed_phi + move_r * 2 * e / lr
    return seed_s, seed_phi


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
    scattered = (seed_s, seed_phi)
    seed_s, seed_phi = crowd(berry, seed_s, seed_phi, spacing, noise,
                             np.random.default_rng([20170416, 263, int(name.split()[-1])]))
    fallen = var.random(len(seeds)) < var.uniform(0.04, 0.14) + \
        np.random.default_rng([20170416, 239, int(name.split()[-1])]).uniform(0.0, 0.22)
    seed_p, seed_n, seed_t = surface_frame(berry, seed_s, seed_phi)
    before_scatter, _, _ = surface_frame(berry, np.array([q[3] for q in seeds]),
                                         np.array([q[4] for q in seeds]))

    _, vn, _ = surface_frame(berry, S.ravel(), P.ravel())
    poles = np.concatenate([berry.surface(np.array([0.0]), np.array([0.0])),
                            berry.surface(np.array([1.0]), np.array([0.0]))])

    def pitted(seed_p, seed_size, sink=0.3, pts=pts):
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
    sink = var.uniform(0.45, 0.65)
    if half:
        # A half came to rest on its skin before the seeds crowded.
        before_crowd, _, _ = surface_frame(berry, *scattered)
        verts = np.concatenate([pitted(before_crowd, seed_size, sink)[0], poles])
    # A ripe berry's sides are full, not drawn with a ruler from the tip to
    # the shoulder: the skin swells out a little between them. The berries
    # came to rest on the skin before it swelled (a few tenths of a
    # millimetre), so where they lie stays as it was.
    fullness = np.random.default_rng([20170416, 269, int(name.split()[-1])]).uniform(0.02, 0.04)
    swell = fullness * berry.radius(S.ravel(), P.ravel()) * (4 * S.ravel() * (1 - S.ravel())) ** 1.5
    seed_p = seed_p + seed_n * (fullness * berry.radius(seed_s, seed_phi) *
                                (4 * seed_s * (1 - seed_s)) ** 1.5)[:, None]
    pitted_pts, nearest, pit_w = pitted(seed_p, seed_size, sink, pts=pts + vn * swell[:, None])
    full = np.concatenate([pitted_pts, poles])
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
        o = var.uniform(0, 100)

        def flattened(verts):
            on_back = verts[:, 1] < plane(verts[:, 0], verts[:, 2])
            fx, fz = verts[on_back, 0] / MM, verts[on_back, 2] / MM
            give = (0.25 * (noise(fx / 9 + o, fz / 9) - 0.5) +
                    0.08 * (noise(fx / 2 + o, fz / 2) - 0.5)) * MM
            verts[on_back, 1] = plane(verts[on_back, 0], verts[on_back, 2]) + give
            return on_back

        flattened(verts)
        BEARING[name] = verts  # the half came to rest before it swelled
        cut_face = flattened(full)
    verts = full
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
