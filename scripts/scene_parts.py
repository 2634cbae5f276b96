"""The small builders every scene script shares: colours, mesh parts, renderers and objects
in the scene files' JSON form."""


def rgb(h):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


def part(shape, pos, color=None, rot=None, **dims):
    p = {"shape": shape, "position": [round(v, 3) for v in pos]}
    if color is not None:
        p["color"] = rgb(color) if isinstance(color, str) else color
    if rot:
        p["rotation"] = rot
    p.update(dims)
    return p


def box(pos, size, color=None, rot=None):
    return part("box", pos, color, rot, size=[round(v, 3) for v in size])


def cyl(pos, r, h, color=None, segments=8, axis=None):
    p = part("cylinder", pos, color, None, radius=r, height=h, segments=segments)
    if axis:
        p["axis"] = axis
    return p


def sphere(pos, r, color=None, rings=3, segments=7):
    return part("sphere", pos, color, None, radius=r, rings=rings, segments=segments)


def wedge(pos, size, color=None, rot=None):
    return part("wedge", pos, color, rot, size=size)


def mesh(parts):
    return {"shape": "parts", "parts": parts}


def renderer(m, material="Plain"):
    return {"type": "MeshRenderer", "mesh": m, "material": material}


def obj(name, components=None, children=None, position=None, rotation=None, layer=None,
        active=None, scale=None):
    o = {"name": name}
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o
