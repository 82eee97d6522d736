"""The plank table: the boards' pictures and their meshes."""
import bpy
import numpy as np

from .common import MM, smoothstep
from .materials import wood_material
from .meshes import add_uv, image_from_array, link, make_mesh
from .nodes import Nodes


def wood_pictures(rng, noise, planks, length, width, gap):
    """Colour, relief and growth-ring pictures for all planks, side by side:
    each plank is flat-sawn from its own log, with its own ring spacing,
    colour, knots and wear. The rings are kept as a smooth phase (years from
    the log's axis) and drawn sharp in the shader, since a ring edge drawn into
    a picture is only as fine as the picture's pixels."""
    # Finer than the camera's pixels on the nearest boards, so that what goes
    # soft in the picture is softened by the lens, not by the pictures.
    per_mm = 3.2
    h = int(width * 1000 * per_mm)
    w = int(length * 1000 * per_mm)
    colour = np.zeros((h * planks, w, 3), dtype=np.float32)
    relief = np.zeros((h * planks, w, 3), dtype=np.float32)
    phase = np.zeros((h * planks, w), dtype=np.float32)
    u = (np.arange(w) + 0.5) / per_mm  # mm along the plank
    v = (np.arange(h) + 0.5) / per_mm - width * 500  # mm across, from the centre line
    U, V = np.meshgrid(u, v)
    # How each plank was sawn from its log. Flat-sawn: the face runs a little
    # askew to the log's axis, close above it, so the rings come up through
    # the face in nested arches. Quarter-sawn: the face runs out from the
    # axis, so the rings cross it as fine straight lines along the plank.
    # Rift-sawn lies between.
    cuts = ["quarter", "flat", "rift", "flat", "quarter", "flat"]
    for k in range(planks):
        # The plank's own draws come from its own generator, so that the
        # shared one (and with it the dish and the berries) stays as it was.
        own = np.random.default_rng([20170416, 31, k])
        # How far the board itself reaches across its strip of the pictures
        # (build_table planes each narrower than the strip, from this draw).
        half = (width - gap * np.random.default_rng([20170416, 191, k]).uniform(0.3, 2.8)) * 500
        off = rng.uniform(0, 200)
        rng.uniform(25, 70), rng.uniform(-0.02, 0.02), rng.uniform(-40, 40)
        middle = length * 500 + own.uniform(-150, 150)
        if cuts[k] == "flat":
            depth = own.uniform(18, 30) + own.choice([-1, 1]) * own.uniform(0.035, 0.06) * (U - middle)
            depth = np.maximum(depth, 6.0)
            centre = own.uniform(-20, 20)
            spacing = own.uniform(2.2, 3.6)
        elif cuts[k] == "quarter":
            depth = own.uniform(10, 30) + 0.01 * (U - middle)
            centre = own.choice([-1, 1]) * own.uniform(160, 260)
            spacing = own.uniform(1.1, 1.8)
        else:
            depth = own.uniform(20, 40) + 0.02 * (U - middle)
            centre = own.choice([-1, 1]) * own.uniform(60, 90)
            spacing = own.uniform(1.6, 2.4)
        # The log's axis wanders slowly.
        depth = depth + 12 * (noise(U / 400 + off, 1.5) - 0.5)
        centre = centre + 15 * (noise(U / 500 + off, 8.5) - 0.5)
        Vd = V.copy()
        knots = []
        for _ in range(int(rng.integers(0, 3))):
            ku, kv, kr = rng.uniform(80, length * 1000 - 80), rng.uniform(-0.35, 0.35) * width * 1000, rng.uniform(3, 9)
            knots.append((ku, kv, kr, own.uniform(1.1, 3.2), own.random() < 0.6))
            du, dv = U - ku, V - kv
            # The grain parts around a knot.
            Vd = Vd + 2.2 * kr * kr * dv / (du * du * 0.25 + dv * dv + kr * kr)
        # The fibres sway gently along the plank; slow in both directions, so
        # a ring line stays one continuous line instead of breaking into steps
        # where it runs along the plank's width.
        Vd = (Vd + 1.6 * (noise(U / 90 + off, V / 40 + 3.3) - 0.5) +
              0.5 * (noise(U / 23 + off, V / 17 + 9.1) - 0.5))
        rho = np.sqrt((Vd - centre) ** 2 + depth ** 2)
        rng.uniform(3.0, 7.0)
        # Years differ in width. The phase must still grow with rho everywhere
        # (the added terms' slopes stay below 1), or rings fold back on
        # themselves into the closed islands of a contour map.
        phase[k * h:(k + 1) * h] = (rho + 8 * (noise(rho / 30 + off, 3.7) - 0.5) +
                                    2.5 * (noise(rho / 9 + off, 11.2) - 0.5)) / spacing
        # The edge of a year's late wood is not drawn with a pen: fibres
        # ragged along it, the band wider in some places than in others.
        phase[k * h:(k + 1) * h] += (0.12 * (noise(U / 4.0 + off + 50, V / 1.1 + 40) - 0.5) +
                                     0.1 * (noise(U / 40.0 + off + 70, V / 12.0 + 10) - 0.5))
        pores = noise(U / 1.8 + off, V * 1.3) * 0.5 + noise(U / 25 + off, V * 3.1) * 0.5
        # Fibre streaks: long and fine, along the plank.
        streak = (0.45 * noise(U / 150 + off, V / 2.0) + 0.35 * noise(U / 45 + off, V / 0.9) +
                  0.2 * noise(U / 12 + off, V / 0.6))
        base = np.array([0.2, 0.095, 0.04]) * rng.uniform(0.75, 1.2)
        base = base * np.array([1.0, rng.uniform(0.9, 1.1), rng.uniform(0.8, 1.15)])
        # Boards from different trees: each its own shade and tone.
        base = base * own.uniform(0.6, 1.05) * np.array([1.0, own.uniform(0.88, 1.08),
                                                           own.uniform(0.8, 1.1)])
        col = (np.broadcast_to(base, U.shape + (3,)) * (0.62 + 0.75 * streak[..., None]) *
               (0.8 + 0.38 * pores[..., None]))
        bump = 0.15 * pores
        rings = np.ones_like(U)
        for ku, kv, kr, stretch, checked in knots:
            d = np.sqrt(((U - ku) / stretch) ** 2 + (V - kv) ** 2)
            inside = 1 - smoothstep(kr * 0.8, kr * 1.1, d)
            kring = 0.5 + 0.5 * np.cos(d * 2.2)
            kc = base * 0.6 * (0.8 + 0.3 * kring[..., None])
            col = col * (1 - inside[..., None]) + kc * inside[..., None]
            halo = np.exp(-(d / (kr * 2.2)) ** 2) * (1 - inside)
            col = col * (1 - 0.12 * halo[..., None])
            bump = bump * (1 - inside) + inside * (0.3 + 0.3 * kring)
            rings = rings * (1 - inside)
            # A small check across the knot.
            crack = np.exp(-((V - kv) / 0.35) ** 2) * (1 - smoothstep(kr * 0.3, kr * 1.6, np.abs(U - ku)))
            col = col * (1 - 0.7 * checked * crack[..., None])
        # Wear: lighter, smoother patches where hands and dishes go, dents,
        # and fine scratches, most along the grain.
        worn = smoothstep(0.55, 0.8, noise(U / 120 + off + 30, V / 40 + 30))
        col = col * (1 + 0.4 * worn[..., None]) + 0.02 * worn[..., None]
        rough = 0.45 + 0.35 * (1 - worn) * 0.6
        scratches = np.zeros_like(U)
        for _ in range(60):
            su, sv = rng.uniform(0, length * 1000), rng.uniform(-width * 500, width * 500)
            ang = rng.normal(0, 0.25) + (np.pi / 2 if rng.random() < 0.15 else 0)
            ln = rng.uniform(10, 70)
            ca, sa = np.cos(ang), np.sin(ang)
            along = (U - su) * ca + (V - sv) * sa
            across = -(U - su) * sa + (V - sv) * ca
            scratches = np.maximum(scratches, np.exp(-(across / 0.18) ** 2) * (np.abs(along) < ln) *
                                   rng.uniform(0.3, 1.0))
        col = col * (1 + 0.35 * scratches[..., None])
        bump = bump - 0.5 * scratches
        # Years of use: knife cuts any way across, with dirt in them, dents
        # where things were dropped, and dirt ground into the soft wood.
        cuts_in = np.zeros_like(U)
        for _ in range(int(own.integers(15, 35))):
            su, sv = own.uniform(0, length * 1000), own.uniform(-width * 500, width * 500)
            ang = own.uniform(0, np.pi)
            ln = own.uniform(4, 40)
            ca, sa = np.cos(ang), np.sin(ang)
            along = (U - su) * ca + (V - sv) * sa
            across = -(U - su) * sa + (V - sv) * ca
            fade = np.clip(1 - np.abs(along) / ln, 0, 1) ** 0.5
            cuts_in = np.maximum(cuts_in, np.exp(-(across / own.uniform(0.12, 0.3)) ** 2) * fade *
                                 own.uniform(0.4, 1.0))
        dents = np.zeros_like(U)
        for _ in range(int(own.integers(8, 25))):
            du, dv = U - own.uniform(0, length * 1000), V - own.uniform(-width * 500, width * 500)
            r = own.uniform(0.6, 3.5)
            e = own.uniform(0.5, 2.0)
            dents = np.maximum(dents, np.exp(-((du * e) ** 2 + (dv / e) ** 2) / r ** 2) * own.uniform(0.3, 1.0))
        # (Drawn out along the grain, as dirt works into the soft wood, and
        # faint: round dark blotches look like a stretched picture.)
        grime = smoothstep(0.55, 0.75, noise(U / 30 + off + 90, V / 1.2 + 90)) * (1 - worn)
        col = col * (1 - 0.6 * cuts_in[..., None]) * (1 - 0.3 * dents[..., None]) * \
            (1 - 0.2 * grime[..., None])
        bump = bump - 0.8 * cuts_in - 0.6 * dents
        # Older dirt and darkening towards the edges, where the planks meet.
        edge = smoothstep(half - 6, half, np.abs(V))
        col = col * (1 - 0.35 * edge[..., None])
        # The edges were planed by hand and have been knocked since: each
        # side worn back further in some places than in others, slowly along
        # the board (the gap bows and tapers), and chipped here and there.
        side = np.sign(V)
        back = (3.4 * noise(U / 260 + off + 60, side * 7 + 60) + 0.9 * noise(U / 30 + off + 65, side * 7 + 65))
        chips = np.zeros_like(U)
        for _ in range(int(own.integers(3, 9))):
            cu, cs = own.uniform(0, length * 1000), own.choice([-1, 1])
            cl, cd = own.uniform(1.5, 9), own.uniform(0.6, 2.2)
            chips = np.maximum(chips, (side == cs) * cd * np.clip(1 - ((U - cu) / cl) ** 2, 0, 1) ** 0.7 *
                               (0.7 + 0.6 * noise(U / 0.8 + off, cs * 3 + 80)))
        lost = smoothstep(half - back - chips - 0.35, half - back - chips, np.abs(V))
        col = col * (1 - 0.85 * lost[..., None])
        bump = bump - 1.5 * lost
        # Crumbs and dust packed along the edges, unevenly, and loose crumbs
        # and specks of flour and dust caught in the worn edge.
        inner = half - back - chips
        packed = (smoothstep(inner - 2.0, inner - 0.2, np.abs(V) + 1.5 *
                             (noise(U / 3 + off + 20, V / 2 + 20) - 0.5)) *
                  smoothstep(0.35, 0.6, noise(U / 20 + off + 40, V + 40)))
        col = col * (1 - packed[..., None]) + np.array([0.055, 0.045, 0.036]) * packed[..., None]
        near = smoothstep(inner - 3.0, inner - 0.5, np.abs(V))
        specks = smoothstep(0.78, 0.86, noise(U / 0.6 + off + 5, V / 0.6 + 5)) * near
        pale = own.uniform(0.16, 0.3)
        col = col * (1 - specks[..., None]) + np.array([pale, pale * 0.9, pale * 0.75]) * specks[..., None]
        bump = bump + 0.6 * specks
        # Rings left by wet glasses and cups, faded by wiping; other spills
        # were wiped off (drawn all the same, so the rings lie where they lay).
        for _ in range(int(own.integers(1, 4))):
            du, dv = U - own.uniform(0, length * 1000), V - own.uniform(-width * 400, width * 400)
            r = own.uniform(6, 40)
            ring = own.random() < 0.4
            strength = own.uniform(0.1, 0.22)
            if ring:
                wob = 1 + 0.25 * (noise(U / 15 + off + 110, V / 15 + 110) - 0.5)
                d = np.sqrt(du * du + dv * dv) / (r * wob)
                stain = np.exp(-((d - 1) / 0.03) ** 2) * 0.8 + 0.15 * (d < 1)
                col = col * (1 - strength * stain[..., None])
        rows = slice(k * h, (k + 1) * h)
        colour[rows] = col
        relief[rows, :, 0] = bump
        relief[rows, :, 1] = np.clip(rough + 0.1 * scratches, 0, 1)
        relief[rows, :, 2] = rings
    return (image_from_array("wood colour", colour), image_from_array("wood relief", relief),
            image_from_array("wood rings", np.repeat(phase[..., None], 3, axis=2)))


def plank_mesh(name, width, length, thickness, own, segments=80):
    """A board along y, its middle at the origin: its long edges not
    ruler-straight but planed back unevenly, each side its own way (never
    wider than width, so neighbours never meet)."""
    y = np.linspace(-length / 2, length / 2, segments + 1)
    t = (y + length / 2) / length
    edges = []
    for side in (-1, 1):
        back = np.zeros_like(y)
        for _ in range(3):
            back += own.uniform(0.0, 0.6 * MM) * (0.5 + 0.5 * np.sin(2 * np.pi * own.uniform(0.4, 2.5) * t +
                                                                     own.uniform(0, 2 * np.pi)))
        edges.append(side * (width / 2 - back))
    bow = own.uniform(-0.5, 0.5) * MM * np.sin(np.pi * t)
    left, right = edges[0] + bow, edges[1] + bow
    verts, straight = [], []
    for i in range(segments + 1):
        for x, sx, z in ((left[i], edges[0][i], 0.5), (right[i], edges[1][i], 0.5),
                         (right[i], edges[1][i], -0.5), (left[i], edges[0][i], -0.5)):
            verts.append((x, y[i], z * thickness))
            straight.append(sx)
    faces = []
    for i in range(segments):
        a, b = 4 * i, 4 * (i + 1)
        faces += [[a, a + 1, b + 1, b],          # top
                  [a + 1, a + 2, b + 2, b + 1],  # right side
                  [a + 2, a + 3, b + 3, b + 2],  # bottom
                  [a + 3, a, b, b + 3]]          # left side
    last = 4 * segments
    faces += [[3, 2, 1, 0], [last, last + 1, last + 2, last + 3]]
    mesh = make_mesh(name, np.array(verts), np.array(faces), smooth=False)
    return mesh, np.array(straight)


def build_table(rng, noise):
    planks, length, width, gap = 6, 1.1, 0.125, 0.003
    colour, relief, rings = wood_pictures(rng, noise, planks, length, width, gap)
    mat = wood_material(colour, relief, rings, length * 1000, planks * width * 1000)
    objs = []
    for k in range(planks):
        # Boards planed by hand and laid by eye: each a little wider or
        # narrower, a little askew, so the gaps between them are not even.
        own = np.random.default_rng([20170416, 191, k])
        board, straight = plank_mesh(f"plank {k}", width - gap * own.uniform(0.3, 2.8), length,
                                     0.03, np.random.default_rng([20170416, 233, k]))
        obj = link(bpy.data.objects.new(f"plank {k}", board))
        y_shift = rng.uniform(-0.05, 0.05)
        obj.location = ((k - (planks - 1) / 2) * width + own.uniform(-0.0008, 0.0008), y_shift,
                        -0.015 + rng.uniform(-0.0006, 0.0006))
        obj.rotation_euler = (rng.uniform(-0.002, 0.002), rng.uniform(-0.003, 0.003),
                              own.normal(0, 0.0012))
        bev = obj.modifiers.new("worn edge", "BEVEL")
        bev.width = 0.001
        bev.segments = 3
        bev.limit_method = "ANGLE"
        # UV: the top face maps onto this plank's strip of the pictures, as
        # if the board were straight, so the wear follows its edges.
        co = np.empty(len(board.vertices) * 3)
        board.vertices.foreach_get("co", co)
        co = co.reshape(-1, 3)
        uvx = (co[:, 1] + length / 2) / length
        uvy = (k + (straight + width / 2) / width) / planks
        add_uv(board, np.stack([uvx, uvy], axis=-1))
        board.materials.append(mat)
        objs.append(obj)
    # The rails under the planks, deep in their shadow: what shows through
    # the gaps between them.
    bpy.ops.mesh.primitive_plane_add(size=2.0, location=(0, 0, -0.034))
    under = bpy.context.active_object
    under.name = "under the planks"
    # Deep in the gaps: dust, crumbs and the dark rails, not one even black.
    m = Nodes("rails")
    dirt = m.object_noise(60.0, 4.0)
    shade = m.node("ShaderNodeMixRGB", Fac=m.ranged(dirt.outputs["Fac"], -0.6, 1.4),
                   Color1=(0.02, 0.013, 0.009), Color2=(0.085, 0.066, 0.05))
    m.principled(**{"Base Color": shade.outputs["Color"], "Roughness": 0.9})
    under.data.materials.append(m.mat)
    return objs
