"""Cycles' settings and the compositor (vignetting, glare, the guide passes)."""



def build_compositor(scene):
    scene.use_nodes = True
    tree = scene.node_tree
    tree.nodes.clear()
    rl = tree.nodes.new("CompositorNodeRLayers")
    # A soft darkening towards the corners. (No lateral colour: the lens
    # distortion node that makes it leaves a line of another colour along two
    # edges of the frame.)
    mask = tree.nodes.new("CompositorNodeEllipseMask")
    mask.width = mask.height = 1.25
    blur = tree.nodes.new("CompositorNodeBlur")
    blur.filter_type = "GAUSS"
    blur.use_relative = True
    blur.factor_x = blur.factor_y = 40
    fade = tree.nodes.new("CompositorNodeMapRange")
    fade.inputs["To Min"].default_value = 0.82
    fade.inputs["To Max"].default_value = 1.0
    mix = tree.nodes.new("CompositorNodeMixRGB")
    mix.blend_type = "MULTIPLY"
    # A lens scatters a little of the brightest light around it: a faint
    # veil around the highlights on the glaze, the drops and the skins.
    glare = tree.nodes.new("CompositorNodeGlare")
    glare.glare_type = "FOG_GLOW"
    glare.quality = "HIGH"
    glare.threshold = 1.5
    glare.size = 7
    glare.mix = -0.85
    out = tree.nodes.new("CompositorNodeComposite")
    links = tree.links
    links.new(mask.outputs["Mask"], blur.inputs["Image"])
    links.new(blur.outputs["Image"], fade.inputs["Value"])
    links.new(rl.outputs["Image"], glare.inputs["Image"])
    links.new(glare.outputs["Image"], mix.inputs[1])
    links.new(fade.outputs["Value"], mix.inputs[2])
    links.new(mix.outputs["Image"], out.inputs["Image"])
    # What the surfaces are, beside the light they send: their colour, their
    # facing and their distance, for telling the renderer's grain from
    # the picture's detail.
    layer = scene.view_layers[0]
    layer.use_pass_normal = True
    layer.use_pass_z = True
    layer.use_pass_diffuse_color = True
    layer.use_pass_glossy_color = True
    colours = tree.nodes.new("CompositorNodeMixRGB")
    colours.blend_type = "ADD"
    colours.use_clamp = False
    colours.inputs["Fac"].default_value = 1.0
    links.new(rl.outputs["DiffCol"], colours.inputs[1])
    links.new(rl.outputs["GlossCol"], colours.inputs[2])
    guides = tree.nodes.new("CompositorNodeOutputFile")
    guides.format.file_format = "OPEN_EXR"
    guides.format.color_depth = "32"
    guides.format.color_mode = "RGB"
    guides.file_slots.clear()
    for slot, socket in (("albedo", colours.outputs["Image"]), ("normal", rl.outputs["Normal"]),
                         ("depth", rl.outputs["Depth"])):
        guides.file_slots.new(slot)
        links.new(socket, guides.inputs[slot])
    return guides


def configure(scene, args):
    scene.render.engine = "CYCLES"
    c = scene.cycles
    c.device = "CPU"
    c.samples = args.samples
    c.use_adaptive_sampling = True
    # Most of the dish's floor lies in the half-shadow of the window behind
    # the rim, where each sample sees some panes and not others: no path
    # setting makes that grain smaller, only more samples do (the adaptive
    # threshold stops them where the picture has settled). A wider pixel
    # filter does not help: Cycles spreads each sample by the filter rather
    # than sharing it between pixels.
    c.adaptive_threshold = 0.005
    c.adaptive_min_samples = max(16, args.samples // 4)
    c.use_denoising = False
    c.seed = 20170416
    c.use_animated_seed = False
    c.max_bounces = 8
    c.diffuse_bounces = 3
    c.glossy_bounces = 3
    c.transmission_bounces = 8
    c.caustics_reflective = False
    c.caustics_refractive = False
    # A little glossy filtering: the glaze's dull smear mirrors many small
    # panes and would otherwise leave a render's blotches in its shade.
    c.blur_glossy = 0.5
    c.sample_clamp_indirect = 4.0
    # The dull smear on the glaze mirrors the small bright panes: single
    # samples that find one come out as white specks on the dish's floor.
    # A bound well above the tone curve's white takes them and leaves the
    # highlights as bright as they look.
    c.sample_clamp_direct = 8.0
    scene.render.threads_mode = "FIXED"
    scene.render.threads = args.threads
    scene.render.resolution_x = scene.render.resolution_y = args.size
    scene.render.resolution_percentage = 100
    scene.render.filepath = args.out
    scene.render.use_file_extension = False
    if args.border:
        x0, y0, x1, y1 = args.border
        scene.render.use_border = True
        scene.render.use_crop_to_border = True
        scene.render.border_min_x, scene.render.border_min_y = x0, y0
        scene.render.border_max_x, scene.render.border_max_y = x1, y1
    img = scene.render.image_settings
    img.file_format = "PNG"
    img.color_mode = "RGB"
    img.color_depth = "16"
    img.compression = 15
    view = scene.view_settings
    view.view_transform = "Filmic"
    try:
        view.look = "High Contrast"
    except TypeError:
        view.look = "Filmic - High Contrast"
    view.exposure = 0.0
    scene.display_settings.display_device = "sRGB"
