"""What the lens and the sensor do to the light the renderer computed."""
import bpy
import numpy as np

from ..common import step
from .denoise import remove_grain
from .filters import gauss_blur, load_linear, resample
from .jpeg import as_cameras_jpeg


# The sensor: an APS-C camera at ISO 2000, indoors by a window. A linear
# value of 1 in the rendering (about where the tone curve's shoulder begins)
# collects this many electrons in a green photosite; red and blue collect
# fewer under daylight and are amplified more by the white balance, so they
# are noisier. The read noise is the electronics' own, in electrons; at this
# gain it is what the darks are made of.
ISO = 2000
ELECTRONS_PER_UNIT = 1800.0 * 800 / ISO
CHANNEL_SHARE = np.array([0.5, 1.0, 0.66])  # red, green, blue
READ_NOISE = 2.5


def develop(scene, linear_path, guide_paths, out_path, args):
    """What the lens and the sensor do to the light the renderer computed,
    in linear light, then the tone curve: the 16-bit PNG at out_path."""
    rgb = load_linear(linear_path)
    h, w = rgb.shape[:2]
    g = {k: load_linear(v) for k, v in guide_paths.items()}
    rgb = remove_grain(rgb, g["albedo"], g["normal"], g["depth"])
    step("grain removed")
    # Pixel positions in the whole frame (rows from the bottom), so a crop
    # gets the corners' faults where the whole picture has them.
    x0, y0 = (args.border[0], args.border[1]) if args.border else (0.0, 0.0)
    ox, oy = round(x0 * args.size), round(y0 * args.size)
    centre = args.size / 2
    X, Y = np.meshgrid(np.arange(w) + 0.5 + ox - centre, np.arange(h) + 0.5 + oy - centre)
    r2 = (X * X + Y * Y) / (2 * centre * centre)  # 1 in the corners
    # The lens is sharpest in the middle and softer towards the corners.
    soft = gauss_blur(rgb, 0.9)
    k = np.clip(r2, 0, 1)[..., None] ** 1.5 * 0.8
    rgb = rgb * (1 - k) + soft * k
    # Lateral colour: red drawn a little larger than green, blue a little
    # smaller, about half a pixel apart in the corners.
    for c, scale in ((0, 1 + 0.0006), (2, 1 - 0.0005)):
        rgb[..., c] = resample(rgb[..., c], X * scale + centre - ox - 0.5,
                               Y * scale + centre - oy - 0.5)
    # The camera's own sharpening, a small radius, as in its JPEGs, done
    # after its noise reduction: on the light, not on the grain.
    rgb = np.clip(rgb + 0.35 * (rgb - gauss_blur(rgb, 1.0)), 0, None)
    # The sensor: photon shot noise and read noise, each photosite its own.
    # Demosaicing shares neighbours' values, so the grain comes out a little
    # coarser than a pixel; the camera's noise reduction takes out more of
    # its colour than of its brightness.
    own = np.random.default_rng([20170416, 113, ox, oy, w, h])
    scale = ELECTRONS_PER_UNIT * CHANNEL_SHARE
    expected = np.clip(rgb, 0, None) * scale
    counted = own.poisson(expected) + own.normal(0, READ_NOISE, expected.shape)
    noise = (counted - expected) / scale
    noise = 0.5 * noise + 0.5 * 2.2 * gauss_blur(noise, 0.7)
    luma = noise @ np.array([0.2126, 0.7152, 0.0722])
    chroma = noise - luma[..., None]
    noise = luma[..., None] + 0.25 * 2.0 * gauss_blur(chroma, 1.2)
    rgb = np.clip(rgb + noise, 0, None)
    out = bpy.data.images.new("developed", w, h, alpha=False, float_buffer=True)
    rgba = np.ones((h, w, 4), dtype=np.float32)
    rgba[..., :3] = rgb
    out.pixels.foreach_set(rgba.ravel())
    settings = scene.render.image_settings
    settings.file_format = "PNG"
    settings.color_mode = "RGB"
    settings.color_depth = "16"
    settings.compression = 15
    out.save_render(out_path, scene=scene)
    as_cameras_jpeg(scene, out_path)
