"""Meshes, their per-point colours and UVs, and packed pictures, made from
NumPy arrays."""
import bpy
import numpy as np


def make_mesh(name, verts, faces, smooth=True):
    mesh = bpy.data.meshes.new(name)
    mesh.vertices.add(len(verts))
    mesh.vertices.foreach_set("co", np.asarray(verts, dtype=np.float32).ravel())
    faces = np.asarray(faces, dtype=np.int32)
    nloops = faces.shape[1]
    mesh.loops.add(faces.size)
    mesh.loops.foreach_set("vertex_index", faces.ravel())
    mesh.polygons.add(len(faces))
    mesh.polygons.foreach_set("loop_start", np.arange(0, faces.size, nloops, dtype=np.int32))
    mesh.polygons.foreach_set("loop_total", np.full(len(faces), nloops, dtype=np.int32))
    mesh.polygons.foreach_set("use_smooth", np.full(len(faces), smooth))
    mesh.update(calc_edges=True)
    mesh.validate()
    return mesh


def add_point_colour(mesh, name, rgb):
    attr = mesh.color_attributes.new(name, "FLOAT_COLOR", "POINT")
    rgba = np.ones((len(rgb), 4), dtype=np.float32)
    rgba[:, :3] = rgb
    attr.data.foreach_set("color", rgba.ravel())


def add_uv(mesh, uv_per_vertex):
    layer = mesh.uv_layers.new(name="UVMap")
    idx = np.empty(len(mesh.loops), dtype=np.int32)
    mesh.loops.foreach_get("vertex_index", idx)
    layer.data.foreach_set("uv", np.asarray(uv_per_vertex, dtype=np.float32)[idx].ravel())


def grid_faces(rows, cols, wrap):
    """Quads over a rows x cols vertex grid, columns closed into a ring if wrap."""
    r, c = np.meshgrid(np.arange(rows - 1), np.arange(cols if wrap else cols - 1), indexing="ij")
    c1 = (c + 1) % cols
    return np.stack([r * cols + c, r * cols + c1, (r + 1) * cols + c1, (r + 1) * cols + c],
                    axis=-1).reshape(-1, 4)


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


def image_from_array(name, rgb):
    """A packed float image from an (h, w, 3) array of linear values."""
    h, w = rgb.shape[:2]
    img = bpy.data.images.new(name, w, h, alpha=False, float_buffer=True)
    rgba = np.ones((h, w, 4), dtype=np.float32)
    rgba[..., :3] = rgb
    img.pixels.foreach_set(rgba.ravel())
    img.pack()
    return img
