#!/usr/bin/env python3
"""The 3D stages of the game scene's sub-screens, for scripts/make_game_scene.py: the gift
screen's stage (a podium with the present box, the point where the prize stands, the burst of
confetti when the box opens, its own light and camera) and the garage's showroom (a turntable
floor under a row of display cars, its light and camera). Both stand far off the road, beyond
the run's cameras, and are switched on only on their screens (the scene switcher hides them at
start), so their cameras and lights take part only there.

The panels over them (buttons, sliders, stars, the offer dialog) come from scripts/make_ui.py,
which wires them into the fields of WinACarScene, GarageScene and OtherScenes.
"""
import json
import os

from scene_parts import box, cyl, mesh, obj, part, renderer, rgb

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
OBJECTS = os.path.join(ROOT, "assets", "objects")

START_Z = -5000
GIFT_AT = [1500, 0, START_Z]     # x far beyond the road's far clip (420) and its catch ground
GARAGE_AT = [-1500, 0, START_Z]
DISPLAY_TURN = [0, 145, 0]       # the prize and the shown car turn their front to the camera
BETWEEN_DIST = 7.0               # spacing of the garage's display cars


def parts_renderer(parts):
    return renderer(mesh(parts))


def camera(position, look_down, yaw=0, fov=50, depth=1, clear="#2a2f4a"):
    # Drawn over the run's camera while its stage is shown; the stage's own backdrop fills it.
    return obj("Camera", [{"type": "Camera", "fieldOfView": fov, "nearClip": 0.3, "farClip": 200,
                           "depth": depth, "clearFlags": 1, "clearColor": rgb(clear) + [1]}],
               position=position, rotation=[look_down, yaw, 0])


def light(rotation, color=(1, 0.96, 0.9), intensity=0.55):
    return obj("Light", [{"type": "Light", "color": list(color), "intensity": intensity}],
               rotation=rotation)


# ------------------------------------------------------------------ car ranks

def car_models():
    """(path under the scene, rank stars, rider path) of every car template, in garage order."""
    with open(os.path.join(OBJECTS, "cars.json")) as f:
        garage = json.load(f)["object"]
    models = []
    for child in garage["children"]:
        with open(os.path.join(OBJECTS, child["include"])) as f:
            model = json.load(f)["object"]
        controller = next(c for c in model["components"] if c["type"] == "vehicleController")
        stars = controller.get("rankStar", -1)
        if stars not in (1, 2, 3):
            raise SystemExit(f"car model {child['name']} has rank {stars}; give it 1 to 3 stars "
                             "in scripts/make_cars.py")
        path = f"Cars/{child['name']}"
        rider = controller["ragdollPlayer"].replace(model["name"] + "/", path + "/", 1)
        models.append((path, stars, rider))
    return models


def rank_lists():
    lists = {1: [], 2: [], 3: []}
    for path, stars, _ in car_models():
        lists[stars].append(path)
    for stars, paths in lists.items():
        if not paths:
            raise SystemExit(f"no car model has {stars} stars: the gift screen draws from every rank")
    return lists


# ------------------------------------------------------------------ the gift stage

def present_box():
    red, ribbon, shade = "#e23b4e", "#ffd54a", "#b82a3c"
    parts = [
        box([0, 0.8, 0], [1.6, 1.6, 1.6], red),
        box([0, 1.68, 0], [1.8, 0.32, 1.8], shade),
        box([0, 0.82, 0], [1.64, 1.62, 0.34], ribbon),
        box([0, 0.82, 0], [0.34, 1.62, 1.64], ribbon),
        box([0, 1.7, 0], [1.84, 0.36, 0.38], ribbon),
        box([0, 1.7, 0], [0.38, 0.36, 1.84], ribbon),
        box([0.32, 2.02, 0], [0.56, 0.3, 0.22], ribbon, [0, 0, 28]),
        box([-0.32, 2.02, 0], [0.56, 0.3, 0.22], ribbon, [0, 0, -28]),
        box([0, 1.98, 0], [0.24, 0.24, 0.26], "#f2b21e"),
    ]
    return obj("PresentBox", [parts_renderer(parts)], position=[0, 0.6, 0], rotation=[0, 30, 0])


def podium():
    parts = [
        cyl([0, 0.3, 0], 8, 0.6, "#e9e4f2", 32),
        cyl([0, 0.62, 0], 8.15, 0.06, "#f2b84a", 32),
        cyl([0, 0.64, 0], 7.4, 0.04, "#d9d2ea", 32),
        cyl([0, -0.05, 0], 40, 0.1, "#2c3156", 32),
    ]
    # a back wall of soft stripes and a string of bulbs, so the prize stands in a room
    for i in range(9):
        parts.append(box([-24 + i * 6, 9, 14], [6, 18, 0.4], "#47508a" if i % 2 else "#3c4478"))
    for i in range(13):
        parts.append(part("sphere", [-18 + i * 3, 13 + (0.9 if i % 2 else 0), 13.6],
                          ["#ffe27a", "#ff8fa3", "#8fd3ff"][i % 3], radius=0.35, rings=3, segments=7))
    return obj("Podium", [parts_renderer(parts)])


def confetti():
    return obj("NewCarEffect", [{"type": "ParticleSystem", "playOnAwake": True, "looping": False,
                                 "duration": 1.2, "emissionRate": 0,
                                 "bursts": [{"time": 0, "count": 140}, {"time": 0.35, "count": 80}],
                                 "startLifetime": [1.6, 2.6], "startSpeed": [7, 13],
                                 "startSize": [0.22, 0.45], "startColor": [1, 0.35, 0.45, 1],
                                 "startColorMax": [0.35, 0.8, 1, 1], "gravityModifier": 0.55,
                                 "shape": 0, "shapeAngle": 38, "simulationSpace": 1,
                                 "maxParticles": 400, "seed": 17}],
               position=[0, 0.8, 0], rotation=[-90, 0, 0], active=False)


def gift_stage():
    lists = rank_lists()
    gift = {"type": "WinACarScene", "carsRoot": "Cars",
            "newCarPoint": "WinACarStage/NewCarPoint", "presentBox": "WinACarStage/PresentBox",
            "winCarSound1": "WinCar1", "winCarSound2": "WinCar2", "winCarSound3": "WinCar3",
            "newCarEffect": "WinACarStage/NewCarEffect",
            "star1Cars": lists[1], "star2Cars": lists[2], "star3Cars": lists[3],
            # the first car's rider template lends its figures: its numbering is the car's
            "star1Characters": [car_models()[0][2]]}
    return obj("WinACarStage", [gift, {"type": "AudioSource", "playOnAwake": False}], [
        podium(),
        present_box(),
        obj("NewCarPoint", position=[0, 0.68, 0], rotation=DISPLAY_TURN),
        confetti(),
        light([38, -35, 0], (1, 0.95, 0.88), 0.7),
        camera([0, 9, -29], 12, 0, 42),
    ], position=GIFT_AT)


# ------------------------------------------------------------------ the garage

def showroom_floor():
    parts = [
        box([0, -0.05, 0], [120, 0.1, 60], "#2d3038"),
        cyl([0, 0.06, 0], 4.2, 0.12, "#e8902a", 32),
        cyl([0, 0.13, 0], 3.95, 0.02, "#8e929c", 32),
    ]
    # lane marks under the row, one bay per display car
    for i in range(-8, 9):
        parts.append(box([i * BETWEEN_DIST + BETWEEN_DIST / 2, 0.01, 0], [0.12, 0.02, 7], "#5a5f6b"))
    for i in range(12):
        parts.append(box([-55 + i * 10, 7, 12], [9.6, 14, 0.4], "#3b3f4a" if i % 2 else "#34383f"))
        parts.append(box([-55 + i * 10, 11.5, 11.7], [6, 0.25, 0.1], "#f4f1e6"))
    return obj("Floor", [parts_renderer(parts)])


def garage():
    return obj("GarageStage", [{"type": "GarageScene", "carsRoot": "Cars",
                                "carCenterPosition": "GarageStage/CarCenterPosition",
                                "betweenDist": BETWEEN_DIST}], [
        showroom_floor(),
        obj("CarCenterPosition", position=[0, 0.14, 0], rotation=DISPLAY_TURN),
        light([42, -30, 0], (1, 0.97, 0.92), 0.65),
        camera([0, 3.6, -10.5], 11, 0, 46, clear="#23262e"),
    ], position=GARAGE_AT)


# ------------------------------------------------------------------ the scene's part

def switcher():
    # winACarUI, garageUI, coinUI and uiManager are the panels' (scripts/make_ui.py).
    return obj("OtherScenes", [{"type": "OtherScenes", "winACarScene": "WinACarStage",
                                "garageScene": "GarageStage"}])


def objects():
    return [gift_stage(), garage(), switcher()]


def clips():
    return {
        "WinCar1": {"synth": "jingle", "seconds": 0.9, "frequency": 523, "notes": [0, 4, 7, 12], "volume": 0.6},
        "WinCar2": {"synth": "jingle", "seconds": 1.1, "frequency": 392, "notes": [0, 7, 12, 16, 19], "volume": 0.6},
        "WinCar3": {"synth": "coin", "seconds": 0.5, "volume": 0.6},
    }
