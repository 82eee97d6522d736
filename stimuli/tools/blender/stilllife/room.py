"""The window, the sun through it and the room beyond."""
import math

import bpy
from mathutils import Vector

from .materials import plain_material
from .meshes import link


def window_pane(name, size, energy, colour, location):
    """One pane of a window: a rectangular area light facing the dish."""
    light = bpy.data.lights.new(name, "AREA")
    light.shape = "RECTANGLE"
    light.size, light.size_y = size
    light.energy = energy
    light.color = colour
    obj = link(bpy.data.objects.new(name, light))
    obj.location = location
    direction = Vector((0, 0, 0.03)) - obj.location
    obj.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    return obj


def build_room():
    # A window on the left: four panes with bars between them, seen in the glaze.
    for row in range(2):
        for col in range(2):
            window_pane(f"pane {row}{col}", (0.3, 0.42), 20, (1.0, 0.99, 0.97),
                        (-1.25, -0.05 + (col - 0.5) * 0.47, 0.75 + (row - 0.5) * 0.6))
    # Late-afternoon sun through the window: a hard light from one side,
    # so the berries throw shadows with edges, not a studio's soft glow.
    sun = bpy.data.lights.new("sun through the window", "SUN")
    sun.energy = 2.6
    sun.angle = math.radians(1.2)
    sun.color = (1.0, 0.985, 0.96)
    sun_obj = link(bpy.data.objects.new("sun through the window", sun))
    sun_obj.location = (-1.2, 0.1, 0.8)
    towards = Vector((0, 0, 0)) - Vector(sun_obj.location)
    sun_obj.rotation_euler = towards.to_track_quat("-Z", "Y").to_euler()
    # A second, smaller window further back on the same side: a little
    # more light into the shadows, and the one the glaze on the far side of
    # the dish mirrors.
    for col in range(2):
        window_pane(f"back pane {col}", (0.38, 0.62), 9, (0.98, 0.99, 1.0),
                    (-1.05 + 0.24 * col, 0.95 + 0.29 * col, 0.45))
    # The room beyond: a wall in shade opposite the window and a dim sky,
    # so little light comes back into the shadows.
    bpy.ops.mesh.primitive_plane_add(size=2.5, location=(1.4, 0.2, 0.8), rotation=(0, math.radians(-90), 0))
    wall = bpy.context.active_object
    wall.name = "wall"
    wall.data.materials.append(plain_material("wall", (0.42, 0.42, 0.4), 0.9))
    world = bpy.data.worlds.new("room")
    world.use_nodes = True
    bg = world.node_tree.nodes["Background"]
    bg.inputs["Color"].default_value = (0.55, 0.56, 0.58, 1)
    bg.inputs["Strength"].default_value = 0.2
    bpy.context.scene.world = world
