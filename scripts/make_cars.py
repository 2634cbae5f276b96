#!/usr/bin/env python3
"""Writes the player's car models besides the hatchback (assets/objects/car_<model>.json) and
the garage of all of them (assets/objects/cars.json), the children of the shop's carsRoot.

The hatchback, assets/objects/car.json, is the model the others are made from: they take its
driving tuning, sounds, tyre smoke, pass volumes and effect templates as they stand there, and
differ in their body, wheels, the rider's seat and their colours. Tune the handling in car.json
and run this again: python3 scripts/make_cars.py
"""
import copy
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
OBJECTS = os.path.join(ROOT, "assets", "objects")

GLASS = [0.16, 0.22, 0.3]
TRIM = [0.15, 0.15, 0.16]
BUMPER = [0.22, 0.22, 0.24]
GRILLE = [0.08, 0.08, 0.09]
HEAD = [1, 0.96, 0.72]
TAIL = [0.85, 0.06, 0.05]
CHROME = [0.7, 0.72, 0.75]


def box(size, pos, color=None, rot=None):
    part = {"shape": "box", "size": size, "position": pos}
    if rot:
        part["rotation"] = rot
    if color:
        part["color"] = color
    return part


def lights(half_w, y, front_z, back_z):
    """Head and tail lights, the grille and the number plate."""
    return [
        box([0.8, 0.14, 0.05], [0, y - 0.04, front_z], GRILLE),
        box([0.34, 0.13, 0.06], [half_w - 0.3, y, front_z], HEAD),
        box([0.34, 0.13, 0.06], [-(half_w - 0.3), y, front_z], HEAD),
        box([0.34, 0.11, 0.06], [half_w - 0.28, y + 0.02, back_z], TAIL),
        box([0.34, 0.11, 0.06], [-(half_w - 0.28), y + 0.02, back_z], TAIL),
        box([0.2, 0.06, 0.05], [0, y - 0.22, back_z - 0.12], [0.95, 0.85, 0.2]),
    ]


def side_windows(x, y, zs, height=0.3, length=0.72):
    parts = []
    for z in zs:
        for side in (x, -x):
            parts.append(box([0.04, height, length], [side, y, z], GLASS))
    return parts


def sedan_parts(taxi=False):
    parts = [
        box([1.86, 0.4, 4.5], [0, 0.62, 0]),
        box([1.8, 0.12, 1.3], [0, 0.88, 1.55]),
        box([1.64, 0.42, 1.95], [0, 1.1, -0.2]),
        box([1.54, 0.06, 1.7], [0, 1.34, -0.2]),
        box([1.8, 0.12, 0.95], [0, 0.88, -1.75]),
        box([1.5, 0.36, 0.05], [0, 1.12, 0.85], GLASS, [-30, 0, 0]),
        box([1.5, 0.34, 0.05], [0, 1.1, -1.25], GLASS, [28, 0, 0]),
        box([1.74, 0.12, 4.1], [0, 0.4, 0], TRIM),
        box([1.92, 0.2, 0.2], [0, 0.5, 2.24], BUMPER),
        box([1.92, 0.2, 0.2], [0, 0.5, -2.24], BUMPER),
        box([0.06, 0.08, 0.16], [0.94, 1.0, 0.7], GRILLE),
        box([0.06, 0.08, 0.16], [-0.94, 1.0, 0.7], GRILLE),
    ] + side_windows(0.825, 1.12, [0.3, -0.62]) + lights(0.93, 0.72, 2.23, -2.23)
    if taxi:
        parts += [
            box([0.62, 0.2, 0.26], [0, 1.47, 0.45], [1, 0.95, 0.55]),
            box([0.64, 0.04, 0.28], [0, 1.58, 0.45], GRILLE),
        ]
        # the checker band along both sides
        for i in range(10):
            z = -2.0 + i * 0.44
            for side in (0.935, -0.935):
                parts.append(box([0.02, 0.1, 0.22], [side, 0.72, z], GRILLE))
                parts.append(box([0.02, 0.1, 0.22], [side, 0.62, z + 0.22], GRILLE))
    return parts


def pickup_parts():
    return [
        box([1.94, 0.5, 4.8], [0, 0.78, 0]),
        box([1.9, 0.2, 1.3], [0, 1.12, 1.75]),
        box([1.86, 0.66, 1.45], [0, 1.35, 0.45]),
        box([1.76, 0.06, 1.3], [0, 1.7, 0.45]),
        box([1.6, 0.42, 0.05], [0, 1.38, 1.18], GLASS, [-22, 0, 0]),
        box([1.6, 0.36, 0.05], [0, 1.4, -0.29], GLASS),
        box([0.1, 0.42, 2.05], [0.92, 1.23, -1.33]),
        box([0.1, 0.42, 2.05], [-0.92, 1.23, -1.33]),
        box([1.94, 0.42, 0.1], [0, 1.23, -2.35]),
        box([1.74, 0.05, 2.05], [0, 1.04, -1.33], TRIM),
        box([1.8, 0.14, 4.5], [0, 0.47, 0], TRIM),
        box([2.0, 0.24, 0.22], [0, 0.6, 2.44], CHROME),
        box([2.0, 0.24, 0.22], [0, 0.6, -2.44], BUMPER),
        box([0.08, 0.1, 0.2], [1.0, 1.3, 1.05], GRILLE),
        box([0.08, 0.1, 0.2], [-1.0, 1.3, 1.05], GRILLE),
    ] + side_windows(0.935, 1.42, [0.5], 0.34, 1.0) + lights(0.96, 0.92, 2.41, -2.41)


def van_parts():
    return [
        box([1.92, 0.5, 4.6], [0, 0.72, 0]),
        box([1.9, 1.1, 3.6], [0, 1.5, -0.45]),
        box([1.84, 0.06, 3.4], [0, 2.07, -0.45]),
        box([1.9, 0.5, 0.8], [0, 1.2, 1.9]),
        box([1.7, 0.62, 0.05], [0, 1.58, 1.38], GLASS, [-28, 0, 0]),
        box([1.78, 0.12, 4.3], [0, 0.42, 0], TRIM),
        box([1.96, 0.22, 0.2], [0, 0.55, 2.34], BUMPER),
        box([1.96, 0.22, 0.2], [0, 0.55, -2.34], BUMPER),
        box([0.04, 0.4, 0.7], [0.955, 1.6, 0.85], GLASS),
        box([0.04, 0.4, 0.7], [-0.955, 1.6, 0.85], GLASS),
        box([0.04, 0.38, 1.6], [0.955, 1.6, -0.7], GLASS),
        box([0.04, 0.38, 1.6], [-0.955, 1.6, -0.7], GLASS),
        box([0.02, 0.08, 3.5], [0.96, 1.1, -0.45], [0.95, 0.95, 0.95]),
        box([0.02, 0.08, 3.5], [-0.96, 1.1, -0.45], [0.95, 0.95, 0.95]),
        box([0.06, 0.1, 0.18], [1.0, 1.5, 1.3], GRILLE),
        box([0.06, 0.1, 0.18], [-1.0, 1.5, 1.3], GRILLE),
    ] + lights(0.95, 0.82, 2.31, -2.26)


def sports_parts():
    return [
        box([1.98, 0.34, 4.3], [0, 0.5, 0]),
        box([1.9, 0.1, 1.6], [0, 0.7, 1.25], None, [-4, 0, 0]),
        box([1.5, 0.3, 1.5], [0, 0.82, -0.4]),
        box([1.42, 0.05, 1.2], [0, 0.98, -0.45]),
        box([1.42, 0.3, 0.05], [0, 0.83, 0.43], GLASS, [-45, 0, 0]),
        box([1.4, 0.26, 0.05], [0, 0.82, -1.22], GLASS, [40, 0, 0]),
        box([1.9, 0.12, 0.9], [0, 0.72, -1.65]),
        box([1.8, 0.05, 0.36], [0, 1.05, -1.95], GRILLE),
        box([0.08, 0.32, 0.08], [0.7, 0.88, -1.95], GRILLE),
        box([0.08, 0.32, 0.08], [-0.7, 0.88, -1.95], GRILLE),
        box([1.86, 0.1, 3.9], [0, 0.3, 0], TRIM),
        box([2.0, 0.16, 0.16], [0, 0.4, 2.12], GRILLE),
        box([2.0, 0.16, 0.16], [0, 0.4, -2.12], GRILLE),
        box([0.04, 0.22, 1.1], [0.76, 0.84, -0.4], GLASS),
        box([0.04, 0.22, 1.1], [-0.76, 0.84, -0.4], GLASS),
        box([0.3, 0.05, 0.08], [0.25, 0.38, -2.2], CHROME),
        box([0.3, 0.05, 0.08], [-0.25, 0.38, -2.2], CHROME),
    ] + lights(0.98, 0.56, 2.13, -2.13)


# name, file, parts, wheel radius, half track, front z, back z, rider seat, colours, rank stars
# (1 to 3: the garage's stars and the gift screen's odds, 60/30/10 %), speed figure (the
# template's `level`: the garage's speed bar shows four times it; the stage sets it in a run).
# The hatchback in car.json is one star at 0.11.
MODELS = [
    ("Sedan", "car_sedan.json", sedan_parts(), 0.37, 0.84, 1.45, -1.45, [0, 1.39, -0.25],
     [("Silver", [0.74, 0.76, 0.8]), ("Night", [0.12, 0.13, 0.16]),
      ("Wine", [0.55, 0.08, 0.14]), ("Navy", [0.14, 0.2, 0.45])], 2, 0.17),
    ("Pickup", "car_pickup.json", pickup_parts(), 0.44, 0.9, 1.6, -1.55, [0, 1.75, 0.4],
     [("Red", [0.8, 0.12, 0.1]), ("Forest", [0.16, 0.4, 0.22]),
      ("Sand", [0.86, 0.74, 0.52]), ("Sky", [0.4, 0.68, 0.92])], 2, 0.21),
    ("Van", "car_van.json", van_parts(), 0.38, 0.86, 1.55, -1.5, [0, 2.12, -0.6],
     [("White", [0.93, 0.93, 0.92]), ("Ice", [0.6, 0.8, 0.95]),
      ("Tangerine", [0.98, 0.5, 0.12])], 1, 0.13),
    ("Sports", "car_sports.json", sports_parts(), 0.34, 0.88, 1.35, -1.3, [0, 1.03, -0.45],
     [("Racing", [0.9, 0.06, 0.08]), ("Lemon", [1, 0.86, 0.1]), ("Lime", [0.5, 0.9, 0.18]),
      ("Violet", [0.5, 0.25, 0.8]), ("Carbon", [0.1, 0.1, 0.11])], 3, 0.25),
    ("Taxi", "car_taxi.json", sedan_parts(taxi=True), 0.37, 0.84, 1.45, -1.45,
     [0, 1.39, -0.45],
     [("Cab", [1, 0.78, 0.05]), ("Mint", [0.3, 0.75, 0.55]), ("Ink", [0.1, 0.1, 0.12])], 2, 0.19),
]


def rename_refs(value, old, new):
    """Object paths inside a model file start with its root's name."""
    if isinstance(value, str) and value.startswith(old + "/"):
        return new + value[len(old):]
    if isinstance(value, list):
        return [rename_refs(v, old, new) for v in value]
    if isinstance(value, dict):
        return {k: rename_refs(v, old, new) for k, v in value.items()}
    return value


def make_model(base, name, parts, radius, half_track, front_z, back_z, seat, colours, stars, speed):
    obj = copy.deepcopy(base["object"])
    obj["name"] = "Car"
    paints = [f"{name}Paint{c}" for c, _ in colours]
    controller = next(c for c in obj["components"] if c["type"] == "vehicleController")
    controller["rankStar"] = stars
    controller["level"] = speed
    for c in obj["components"]:
        if c["type"] == "VehicleMaterial":
            c["materials"] = paints
    scale = radius / 0.36  # the hatchback's tyre mesh
    children = []
    for child in obj["children"]:
        n = child["name"]
        if n == "Body":
            child["components"] = [{"type": "MeshRenderer", "mesh": f"{name}BodyMesh",
                                    "material": paints[0]}, {"type": "PaintPart"}]
            child["children"] = [{"include": "rider.json", "name": "Rider", "position": seat}]
        elif n.startswith("Wheel"):
            x = half_track if n.endswith("RF") or n.endswith("RB") else -half_track
            z = front_z if n.endswith("F") else back_z
            child["position"] = [x, radius, z]
            child["scale"] = round(scale, 4)
        elif n in ("SkidMarks", "Shadow"):
            # On the road: the car object rides at the wheels' centre height.
            child["position"] = [0, -radius, 0]
            for mark in child.get("children", []):
                m = mark["name"]
                mark["position"] = [half_track if m.startswith("R") else -half_track, 0,
                                    front_z if m.endswith("F") else back_z]
        children.append(child)
    obj["children"] = children
    return {
        "//": f"A player's car model: the {name.lower()}, with the hatchback's handling, sounds "
              "and effects (written by scripts/make_cars.py; edit the looks there).",
        "assets": {
            "materials": {p: {"color": rgb} for p, (_, rgb) in zip(paints, colours)},
            "meshes": {f"{name}BodyMesh": {"shape": "parts", "parts": parts}},
        },
        "object": obj,
    }


def main():
    with open(os.path.join(OBJECTS, "car.json")) as f:
        base = json.load(f)
    garage = [{"include": "car.json", "name": "Hatchback", "active": False}]
    for name, file, parts, radius, half, fz, bz, seat, colours, stars, speed in MODELS:
        model = make_model(base, name, parts, radius, half, fz, bz, seat, colours, stars, speed)
        with open(os.path.join(OBJECTS, file), "w") as f:
            json.dump(model, f, indent=1)
            f.write("\n")
        garage.append({"include": file, "name": name, "active": False})
    cars = {
        "//": "The player's car models, the children of the shop's carsRoot, in numbering order: "
              "each comes in the colours of its VehicleMaterial (written by scripts/make_cars.py).",
        "object": {"name": "Cars", "children": garage},
    }
    with open(os.path.join(OBJECTS, "cars.json"), "w") as f:
        json.dump(cars, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
