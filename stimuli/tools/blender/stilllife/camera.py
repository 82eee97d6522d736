"""The camera, taken by hand from the side."""
import math

import bpy
from mathutils import Matrix, Vector

from .meshes import link


CAMERA_TURN = 12.0  # degrees round the dish, from the front
CAMERA_AIM = (0.004, -0.03, 0.0)  # the frame's middle from the point in focus, metres
CAMERA_ROLL = -1.5  # degrees off level


def build_camera(focus_z):
    cam = bpy.data.cameras.new("50 mm")
    cam.lens = 50
    cam.sensor_width = 36
    cam.sensor_fit = "HORIZONTAL"
    cam.dof.use_dof = True
    cam.dof.aperture_fstop = 8.0
    cam.dof.aperture_blades = 7
    cam.dof.aperture_rotation = math.radians(10)
    obj = link(bpy.data.objects.new("camera", cam))
    # Taken by hand from the side, not from a stand at the table's middle:
    # turned a little round the dish, so the boards run aslant, the dish off
    # the frame's middle, and the camera not quite level.
    focus = Vector((0.0, -0.005, focus_z))
    turn = Matrix.Rotation(math.radians(CAMERA_TURN), 3, "Z")
    obj.location = focus + turn @ Vector((0.0, -0.27, 0.32))
    aim = focus + turn @ Vector(CAMERA_AIM)
    obj.rotation_euler = (aim - obj.location).to_track_quat("-Z", "Y").to_euler()
    obj.rotation_euler.rotate(Matrix.Rotation(math.radians(CAMERA_ROLL), 3, aim - obj.location))
    cam.dof.focus_distance = (focus - obj.location).length
    bpy.context.scene.camera = obj
