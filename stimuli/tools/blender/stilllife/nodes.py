"""A material's node tree with terse helpers."""
import bpy


class Nodes:
    """A material's node tree with terse helpers."""

    def __init__(self, name):
        self.mat = bpy.data.materials.new(name)
        self.mat.use_nodes = True
        self.tree = self.mat.node_tree
        self.tree.nodes.clear()
        self.out = self.node("ShaderNodeOutputMaterial")

    def node(self, kind, **inputs):
        n = self.tree.nodes.new(kind)
        for key, value in inputs.items():
            if isinstance(value, bpy.types.NodeSocket):
                self.tree.links.new(value, n.inputs[key])
            else:
                socket = n.inputs[key]
                if socket.type == "RGBA" and len(value) == 3:
                    value = (*value, 1.0)
                socket.default_value = value
        return n

    def link(self, a, b):
        self.tree.links.new(a, b)

    def principled(self, **inputs):
        p = self.node("ShaderNodeBsdfPrincipled", **inputs)
        p.subsurface_method = "RANDOM_WALK"
        self.link(p.outputs["BSDF"], self.out.inputs["Surface"])
        return p

    def translucent(self, colour, scale, radius, **inputs):
        """A principled surface whose light scatters under it, in its own colour,
        over distances of scale times radius (metres, per channel)."""
        return self.principled(**{"Base Color": colour, "Subsurface Color": colour,
                                  "Subsurface": scale, "Subsurface Radius": radius}, **inputs)

    def math(self, operation, *values):
        n = self.tree.nodes.new("ShaderNodeMath")
        n.operation = operation
        for i, v in enumerate(values):
            if isinstance(v, bpy.types.NodeSocket):
                self.tree.links.new(v, n.inputs[i])
            else:
                n.inputs[i].default_value = v
        return n.outputs["Value"]

    def attribute(self, name):
        n = self.tree.nodes.new("ShaderNodeAttribute")
        n.attribute_name = name
        return n

    def bump(self, height, strength, distance):
        return self.node("ShaderNodeBump", Height=height, Strength=strength, Distance=distance)

    def object_noise(self, scale, detail):
        coords = self.node("ShaderNodeTexCoord")
        return self.node("ShaderNodeTexNoise", Vector=coords.outputs["Object"], Scale=scale,
                         Detail=detail)

    def noise_bump(self, scale, detail, strength, distance):
        return self.bump(self.object_noise(scale, detail).outputs["Fac"], strength, distance)

    def ranged(self, value, low, high):
        """value (0 to 1) mapped onto low to high."""
        n = self.node("ShaderNodeMapRange", Value=value)
        n.inputs["To Min"].default_value = low
        n.inputs["To Max"].default_value = high
        return n.outputs["Result"]
