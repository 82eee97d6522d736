"""The camera's JPEG coder."""
import bpy
import numpy as np


# The luminance and chrominance quantisation tables of the JPEG standard
# (ITU-T T.81, Annex K), for quality 50.
JPEG_LUMA = np.array([
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]).reshape(8, 8)
JPEG_CHROMA = np.array([
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99]).reshape(8, 8)
JPEG_QUALITY = 92


def jpeg_round_trip(rgb, quality=JPEG_QUALITY):
    """rgb (h, w, 3, values 0 to 255) as a camera's JPEG at this quality
    gives it back: YCbCr, colour halved both ways, 8 x 8 cosine blocks
    quantised with the standard's tables scaled the usual way."""
    scale = 5000 / quality if quality < 50 else 200 - 2 * quality
    tables = [np.clip(np.floor((t * scale + 50) / 100), 1, 255) for t in (JPEG_LUMA, JPEG_CHROMA)]
    n = np.arange(8)
    dct = np.sqrt(2 / 8) * np.cos(np.pi * (2 * n[None, :] + 1) * n[:, None] / 16)
    dct[0] /= np.sqrt(2)
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    y = 0.299 * r + 0.587 * g + 0.114 * b
    cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
    cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
    h, w = y.shape

    def coded(plane, table):
        ph, pw = -(-plane.shape[0] // 8) * 8, -(-plane.shape[1] // 8) * 8
        p = np.pad(plane, ((0, ph - plane.shape[0]), (0, pw - plane.shape[1])), mode="edge") - 128
        blocks = p.reshape(ph // 8, 8, pw // 8, 8).transpose(0, 2, 1, 3)
        coef = np.round(dct @ blocks @ dct.T / table) * table
        back = (dct.T @ coef @ dct).transpose(0, 2, 1, 3).reshape(ph, pw) + 128
        return np.clip(np.round(back[:plane.shape[0], :plane.shape[1]]), 0, 255)

    def halved(plane):
        p = np.pad(plane, ((0, plane.shape[0] % 2), (0, plane.shape[1] % 2)), mode="edge")
        return 0.25 * (p[0::2, 0::2] + p[1::2, 0::2] + p[0::2, 1::2] + p[1::2, 1::2])

    def doubled(plane):
        # The decoder's smooth upsampling: each sample spread over its four
        # pixels, weighted 3:1 towards the nearer neighbour.
        p = np.pad(plane, 1, mode="edge")
        out = np.empty((2 * plane.shape[0], 2 * plane.shape[1]))
        for dy in (0, 1):
            for dx in (0, 1):
                oy, ox = (-1 if dy == 0 else 1), (-1 if dx == 0 else 1)
                c = p[1:-1, 1:-1]
                ny = p[1 + oy:p.shape[0] - 1 + oy, 1:-1]
                nx = p[1:-1, 1 + ox:p.shape[1] - 1 + ox]
                nxy = p[1 + oy:p.shape[0] - 1 + oy, 1 + ox:p.shape[1] - 1 + ox]
                out[dy::2, dx::2] = (9 * c + 3 * ny + 3 * nx + nxy) / 16
        return out[:h, :w]

    y = coded(y, tables[0])
    cb = doubled(coded(halved(cb), tables[1]))
    cr = doubled(coded(halved(cr), tables[1]))
    out = np.stack([y + 1.402 * (cr - 128),
                    y - 0.344136 * (cb - 128) - 0.714136 * (cr - 128),
                    y + 1.772 * (cb - 128)], axis=-1)
    return np.clip(np.round(out), 0, 255)


def as_cameras_jpeg(scene, path):
    """The developed picture at path made into what a camera saves: 8 bits
    a channel through its JPEG coder. Written back as a 16-bit PNG of the
    same values, so the importer reads it as it reads any photograph."""
    img = bpy.data.images.load(path)
    img.colorspace_settings.name = "Non-Color"
    w, h = img.size
    px = np.empty(w * h * 4, dtype=np.float32)
    img.pixels.foreach_get(px)
    srgb = np.round(px.reshape(h, w, 4)[..., :3].astype(np.float64) * 255)
    srgb = jpeg_round_trip(srgb) / 255
    # Back to linear light, to be encoded again exactly by the plain sRGB
    # curve when saved.
    linear = np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)
    out = bpy.data.images.new("camera's jpeg", w, h, alpha=False, float_buffer=True)
    rgba = np.ones((h, w, 4), dtype=np.float32)
    rgba[..., :3] = linear
    out.pixels.foreach_set(rgba.ravel())
    view = scene.view_settings
    kept = view.view_transform, view.look, view.exposure, view.gamma
    view.view_transform, view.look, view.exposure, view.gamma = "Standard", "None", 0.0, 1.0
    try:
        out.save_render(path, scene=scene)
    finally:
        view.view_transform, view.look, view.exposure, view.gamma = kept
