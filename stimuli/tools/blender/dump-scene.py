"""Dumps what a scene script builds, without rendering it, so that two
versions of the script can be compared: every object (its kind, place,
modifiers, mesh size and a checksum of its vertex coordinates, colour
attributes and UVs), every material's nodes (their settings and links),
every picture's checksum, the lights, camera, world, render and
compositor settings, and the seeds every generator was made from.

    blender -b --factory-startup --python-exit-code 1 \\
        -P stimuli/tools/blender/dump-scene.py -- stimuli/tools/blender/scene.py out.json
    diff before.json after.json
"""
import hashlib
import json
import re
import runpy
import sys
import tempfile

import bpy
import numpy as np

argv = sys.argv[sys.argv.index("--") + 1:]
script, out = argv[0], argv[1]
seeds = []
made = np.random.default_rng


def recording(seed=None, *a, **k):
    seeds.append(repr(seed))
    return made(seed, *a, **k)


np.random.default_rng = recording


class Built(Exception):
    pass


def stop(*a, **k):
    raise Built


# bpy.ops hands out a new proxy on every look-up, so the render operator is
# caught where the proxies are made.
ops_lookup = bpy.ops.__getattr__


class RenderStopped:
    render = staticmethod(stop)


bpy.ops.__getattr__ = lambda name: RenderStopped if name == "render" else ops_lookup(name)
sys.argv = [sys.argv[0], "--", "--out", "/nonexistent/unused.png"]


def digest(values, decimals=7):
    a = np.round(np.asarray(values, dtype=np.float64), decimals)
    a[a == 0] = 0.0  # -0 and 0 alike
    return hashlib.sha256(a.tobytes()).hexdigest()[:16]


def plain(v):
    if isinstance(v, str):
        # The render's temporary folder is named afresh on every run.
        return re.sub(r"^" + re.escape(tempfile.gettempdir()) + r"/tmp\w+", "<temporary>", v)
    if isinstance(v, (bool, int)) or v is None:
        return v
    if isinstance(v, float):
        return round(v, 7)
    if hasattr(v, "name") and isinstance(getattr(v, "name"), str):
        return "<" + v.name + ">"
    try:
        return [plain(x) for x in v]
    except TypeError:
        return repr(v)


def props(thing):
    d = {}
    for p in thing.bl_rna.properties:
        if p.identifier in ("rna_type", "location", "width", "height", "dimensions",
                            "select", "show_options", "show_preview", "hide", "is_active_output",
                            "name", "label", "internal_links", "inputs", "outputs", "parent",
                            "width_hidden", "bl_idname", "bl_label", "bl_description", "bl_icon",
                            "bl_static_type", "bl_width_default", "bl_width_min", "bl_width_max",
                            "bl_height_default", "bl_height_min", "bl_height_max", "type",
                            "show_texture", "use_custom_color", "color", "mute"):
            continue
        if p.type == "POINTER" and p.identifier not in ("image", "node_tree"):
            continue
        if p.type == "COLLECTION":
            continue
        d[p.identifier] = plain(getattr(thing, p.identifier))
    return d


def tree(nt):
    nodes = sorted(nt.nodes, key=lambda n: n.name)
    names = {n.name: f"{n.bl_idname}#{i}" for i, n in enumerate(nodes)}
    return {
        "nodes": [{"kind": n.bl_idname, "settings": props(n),
                   "inputs": {s.identifier: plain(getattr(s, "default_value", None))
                              for s in n.inputs if not s.is_linked}} for n in nodes],
        "links": sorted(f"{names[l.from_node.name]}.{l.from_socket.identifier} -> "
                        f"{names[l.to_node.name]}.{l.to_socket.identifier}" for l in nt.links),
    }


def mesh(m):
    d = {"vertices": len(m.vertices), "polygons": len(m.polygons)}
    co = np.empty(len(m.vertices) * 3)
    m.vertices.foreach_get("co", co)
    d["co"] = digest(co, 6)
    loops = np.empty(len(m.loops), dtype=np.int64)
    m.loops.foreach_get("vertex_index", loops)
    d["loops"] = digest(loops, 0)
    mi = np.empty(len(m.polygons), dtype=np.int64)
    m.polygons.foreach_get("material_index", mi)
    d["material_index"] = digest(mi, 0)
    for a in m.color_attributes:
        c = np.empty(len(a.data) * 4)
        a.data.foreach_get("color", c)
        d["colour " + a.name] = digest(c, 5)
    for uv in m.uv_layers:
        c = np.empty(len(uv.data) * 2)
        uv.data.foreach_get("uv", c)
        d["uv " + uv.name] = digest(c, 5)
    d["materials"] = [x.name for x in m.materials]
    return d


try:
    runpy.run_path(script, run_name="__main__")
    raise SystemExit("dump-scene.py: the script ended without rendering")
except Built:
    pass

scene = bpy.context.scene
dump = {"seeds": seeds, "objects": {}, "materials": {}, "images": {}}
for o in sorted(scene.objects, key=lambda o: o.name):
    d = {"type": o.type, "matrix": digest(np.array(o.matrix_world), 6),
         "modifiers": [dict(props(m), kind=m.type) for m in o.modifiers]}
    if o.type == "MESH":
        d["mesh"] = mesh(o.data)
    elif o.type in ("LIGHT", "CAMERA"):
        d["data"] = props(o.data)
        if o.type == "CAMERA":
            d["dof"] = props(o.data.dof)
    dump["objects"][o.name] = d
for m in sorted(bpy.data.materials, key=lambda m: m.name):
    dump["materials"][m.name] = tree(m.node_tree) if m.use_nodes else {}
for i in sorted(bpy.data.images, key=lambda i: i.name):
    px = np.empty(i.size[0] * i.size[1] * i.channels, dtype=np.float32)
    if len(px):
        i.pixels.foreach_get(px)
    dump["images"][i.name] = {"size": list(i.size), "pixels": digest(px, 5),
                              "colorspace": i.colorspace_settings.name}
dump["world"] = tree(scene.world.node_tree)
dump["compositor"] = tree(scene.node_tree)
dump["cycles"] = props(scene.cycles)
dump["render"] = props(scene.render)
dump["view"] = props(scene.view_settings)
with open(out, "w") as f:
    json.dump(dump, f, indent=1, sort_keys=True)
print(f"dump-scene.py: {len(dump['objects'])} objects, {len(seeds)} generators -> {out}")
