"""The materials: the berries' skin, flesh and seeds, water, the sepals, the
glaze and the oiled planks."""
import math

from .nodes import Nodes


def skin_material():
    m = Nodes("berry skin")
    colour = m.attribute("skin")
    # Fine cells and an uneven wax layer: the skin is not a smooth plastic.
    bump = m.noise_bump(900.0, 3.0, 0.12, 0.0004)
    # Handled and rubbed places have lost their wax: duller, rougher.
    wear = m.node("ShaderNodeSeparateColor", Color=m.attribute("wear").outputs["Color"])
    worn, gloss = wear.outputs["Red"], wear.outputs["Green"]
    rough = m.ranged(m.object_noise(160.0, 2.0).outputs["Fac"], 0.22, 0.42)
    rough = m.math("MULTIPLY_ADD", worn, 0.35, rough)
    rough = m.math("MULTIPLY_ADD", m.math("SUBTRACT", 1.0, gloss), 0.2, rough)
    coat = m.math("MULTIPLY", m.math("SUBTRACT", 1.0, m.math("MULTIPLY", worn, 0.85)), gloss)
    # The light scatters only a little way under the skin: the rims do not
    # glow like wax. The wax coat gives small sharp pictures of the window.
    m.translucent(colour.outputs["Color"], 0.002, (1.0, 0.22, 0.12), **{
        "Specular": 0.35, "Roughness": rough, "Clearcoat": coat, "Clearcoat Roughness": 0.02,
        "Normal": bump.outputs["Normal"]})
    return m.mat


def flesh_material(image):
    m = Nodes("berry flesh")
    tex = m.node("ShaderNodeTexImage")
    tex.image = image
    tex.interpolation = "Cubic"
    bump = m.noise_bump(420.0, 4.0, 0.08, 0.0003)  # beads of juice
    # Juice wets the face in places: sharp small highlights there, a duller
    # torn surface between them.
    # A fresh cut is wet all over, wetter in places; the light scatters
    # less far in the flesh than under the skin, so its pattern stays sharp.
    wet = m.ranged(m.object_noise(260.0, 3.0).outputs["Fac"], 0.2, 2.0)
    wet = m.math("MINIMUM", m.math("MAXIMUM", wet, 0.0), 1.0)
    m.translucent(tex.outputs["Color"], 0.0012, (1.0, 0.35, 0.25), **{
        "Specular": 0.5, "Roughness": 0.16, "Clearcoat": wet, "Clearcoat Roughness": 0.025,
        "Normal": bump.outputs["Normal"], "Clearcoat Normal": bump.outputs["Normal"]})
    return m.mat


def achene_material():
    m = Nodes("achene")
    colour = m.attribute("achene")
    m.principled(**{"Base Color": colour.outputs["Color"], "Roughness": 0.3, "Specular": 0.5})
    return m.mat


def water_material():
    m = Nodes("water")
    m.principled(**{"Base Color": (1.0, 1.0, 1.0), "Transmission": 1.0, "IOR": 1.333,
                    "Roughness": 0.0, "Specular": 0.5})
    return m.mat


def calyx_material():
    m = Nodes("calyx")
    colour = m.attribute("calyx")
    # Veins: a sunken midrib and side veins running out and forward from
    # it, in the sepal's own (along, across) coordinates; between them the
    # blade puckers a little.
    uv = m.node("ShaderNodeSeparateXYZ", Vector=m.node("ShaderNodeUVMap").outputs["UV"])
    along, across = uv.outputs["X"], uv.outputs["Y"]
    side = m.math("ABSOLUTE", across)
    midrib = m.math("SUBTRACT", 1.0, m.math("MINIMUM", m.math("DIVIDE", side, 0.09), 1.0))
    phase = m.math("MULTIPLY_ADD", side, -5.0, m.math("MULTIPLY", along, 14.0))
    wave = m.math("ABSOLUTE", m.math("SINE", m.math("MULTIPLY", phase, math.pi)))
    side_veins = m.math("POWER", m.math("SUBTRACT", 1.0, wave), 12.0)
    veins = m.math("MAXIMUM", midrib, m.math("MULTIPLY", side_veins, 0.6))
    pucker = m.object_noise(900.0, 3.0).outputs["Fac"]
    height = m.math("MULTIPLY_ADD", pucker, 0.4, m.math("MULTIPLY", veins, -1.0))
    bump = m.bump(height, 0.35, 0.0002)
    shade = m.node("ShaderNodeMixRGB", Fac=m.math("MULTIPLY", veins, 0.35),
                   Color1=colour.outputs["Color"], Color2=(0.09, 0.13, 0.05))
    leaf = m.principled(**{"Base Color": shade.outputs["Color"], "Roughness": 0.55, "Specular": 0.35,
                           "Sheen": 0.8, "Sheen Tint": 0.3, "Normal": bump.outputs["Normal"]})
    # A sepal is a thin leaf: some of the light falling on it comes through,
    # so one lying in the light glows a lighter green from behind.
    through = m.node("ShaderNodeBsdfTranslucent", Color=colour.outputs["Color"],
                     Normal=bump.outputs["Normal"])
    mix = m.node("ShaderNodeMixShader", Fac=0.18)
    m.link(leaf.outputs["BSDF"], mix.inputs[1])
    m.link(through.outputs["BSDF"], mix.inputs[2])
    m.link(mix.outputs["Shader"], m.out.inputs["Surface"])
    return m.mat


def dish_material():
    m = Nodes("glazed ceramic")
    # The glaze flows unevenly: long low ripples that bend the reflections.
    # A glaze is glass: a sharp mirror over the white body, so the window
    # shows in it, bent by the flutes.
    # Over those, a faint finer waviness where it ran thinner and thicker.
    ripples = m.math("MULTIPLY_ADD", m.object_noise(75.0, 2.0).outputs["Fac"], 0.35,
                     m.object_noise(18.0, 3.0).outputs["Fac"])
    bump = m.bump(ripples, 0.06, 0.002)
    glaze = m.node("ShaderNodeSeparateColor", Color=m.attribute("glaze").outputs["Color"])
    pool, thin = glaze.outputs["Red"], glaze.outputs["Green"]
    # Thick glaze is a touch greyer and cooler, thin glaze shows the warmer
    # body; iron specks from the clay came up through it here and there.
    body = m.node("ShaderNodeMixRGB", Fac=m.math("MULTIPLY", pool, 0.5),
                  Color1=(0.86, 0.86, 0.85), Color2=(0.8, 0.81, 0.81))
    body = m.node("ShaderNodeMixRGB", Fac=m.math("MULTIPLY", thin, 0.5),
                  Color1=body.outputs["Color"], Color2=(0.86, 0.845, 0.81))
    coords = m.node("ShaderNodeTexCoord")
    cells = m.node("ShaderNodeTexVoronoi", Vector=coords.outputs["Object"], Scale=260.0)
    cells.feature = "F1"
    pick = m.node("ShaderNodeSeparateColor", Color=cells.outputs["Color"]).outputs["Red"]
    chosen = m.node("ShaderNodeMapRange", Value=pick,
                    **{"From Min": 0.95, "From Max": 0.955})
    dot = m.node("ShaderNodeMapRange", Value=cells.outputs["Distance"],
                 **{"From Min": 0.2, "From Max": 0.1})
    speck = m.math("MULTIPLY", chosen.outputs["Result"], dot.outputs["Result"])
    base = m.node("ShaderNodeMixRGB", Fac=speck, Color1=body.outputs["Color"], Color2=(0.2, 0.15, 0.11))
    # Where it was handled the glaze is not quite clean: a faint dull smear.
    smear = m.node("ShaderNodeTexNoise", Vector=coords.outputs["Object"], Scale=9.0, Detail=4.0)
    dull = m.node("ShaderNodeMapRange", Value=smear.outputs["Fac"],
                  **{"From Min": 0.6, "From Max": 0.72, "To Min": 0.01, "To Max": 0.05})
    m.principled(**{"Base Color": base.outputs["Color"], "Roughness": 0.05, "Specular": 0.6,
                    "Clearcoat": 1.0, "Clearcoat Roughness": dull.outputs["Result"],
                    "Normal": bump.outputs["Normal"], "Clearcoat Normal": bump.outputs["Normal"]})
    return m.mat


def wood_material(colour_image, relief_image, ring_image, length_mm, width_mm):
    m = Nodes("oiled planks")
    colour = m.node("ShaderNodeTexImage")
    colour.image = colour_image
    relief = m.node("ShaderNodeTexImage")
    relief.image = relief_image
    relief.image.colorspace_settings.name = "Non-Color"
    rings = m.node("ShaderNodeTexImage")
    rings.image = ring_image
    rings.image.colorspace_settings.name = "Non-Color"
    rings.interpolation = "Cubic"
    sep = m.node("ShaderNodeSeparateColor", Color=relief.outputs["Color"])
    phase = m.node("ShaderNodeSeparateColor", Color=rings.outputs["Color"]).outputs["Red"]
    within = m.math("FRACT", phase)
    year = m.math("FLOOR", phase)
    # Each year its own share of dense late wood and its own darkness.
    share = m.node("ShaderNodeTexWhiteNoise", W=year)
    share.noise_dimensions = "1D"
    dark_by = m.node("ShaderNodeTexWhiteNoise", W=m.math("ADD", year, 0.5))
    dark_by.noise_dimensions = "1D"
    # Each year the wood darkens gradually from the pale early wood into a
    # band of dense late wood, which ends sharply where the next spring's
    # wood begins. The band is not evenly dark along the grain: its colour
    # comes and goes with the fibres.
    uv = m.node("ShaderNodeTexCoord")
    start = m.ranged(share.outputs["Value"], 0.45, 0.72)
    rise = m.node("ShaderNodeMapRange", Value=within, **{"From Min": start, "From Max": 0.97})
    rise.interpolation_type = "SMOOTHSTEP"
    fall = m.node("ShaderNodeMapRange", Value=within, **{"From Min": 0.97, "From Max": 1.0,
                                                          "To Min": 1.0, "To Max": 0.0})
    late = m.math("MULTIPLY", rise.outputs["Result"], fall.outputs["Result"])
    along = m.node("ShaderNodeMapping", Vector=uv.outputs["UV"],
                   Scale=(length_mm / 60.0, width_mm / 6.0, 1.0))
    comes = m.node("ShaderNodeTexNoise", Vector=along.outputs["Vector"], Scale=1.0, Detail=2.0)
    late = m.math("MULTIPLY", late, m.ranged(comes.outputs["Fac"], 0.25, 1.25))
    late = m.math("MULTIPLY", late, m.ranged(dark_by.outputs["Value"], 0.35, 0.8))
    late = m.math("MULTIPLY", late, sep.outputs["Blue"])  # no rings inside a knot
    # Open pores and fibres: fine dark dashes drawn out along the grain,
    # finer than the pictures' pixels.
    mm = m.node("ShaderNodeMapping", Vector=uv.outputs["UV"],
                Scale=(length_mm / 25.0, width_mm / 0.8, 1.0))
    fibres = m.node("ShaderNodeTexNoise", Vector=mm.outputs["Vector"], Scale=1.0, Detail=3.0,
                    Roughness=0.6)
    pores = m.node("ShaderNodeMapRange", Value=fibres.outputs["Fac"],
                   **{"From Min": 0.5, "From Max": 0.75, "To Min": 0.0, "To Max": 0.55})
    late = m.math("MAXIMUM", late, pores.outputs["Result"])
    tint = m.node("ShaderNodeMixRGB", Fac=late, Color1=(1.0, 1.0, 1.0), Color2=(0.5, 0.37, 0.29))
    base = m.node("ShaderNodeMixRGB", Fac=1.0, Color1=colour.outputs["Color"],
                  Color2=tint.outputs["Color"])
    base.blend_type = "MULTIPLY"
    # Oiled and worn, the soft early wood has sunk a little below the late.
    height = m.math("MULTIPLY_ADD", late, 0.5, sep.outputs["Red"])
    bump = m.bump(height, 0.35, 0.0006)
    rough = m.ranged(sep.outputs["Green"], 0.32, 0.75)
    m.principled(**{"Base Color": base.outputs["Color"], "Roughness": rough,
                    "Specular": 0.45, "Normal": bump.outputs["Normal"]})
    return m.mat


def plain_material(name, colour, roughness=0.8):
    m = Nodes(name)
    m.principled(**{"Base Color": colour, "Roughness": roughness})
    return m.mat
