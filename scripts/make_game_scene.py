#!/usr/bin/env python3
"""Writes the game scene (assets/scenes/GameScene.json) and the objects it places on the road
(assets/objects/course/*.json): three looks of straight road (city centre, a suburb with parks,
a harbour strip), three crossings, the traffic models with their colour variants, the male and
female pedestrians, obstacles, gold, speed-ups, the waiting passengers and the run-out and
fever pickups.

Everything a designer tunes is a plain value near the top of its section. Run from anywhere:
python3 scripts/make_game_scene.py
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ui  # noqa: E402  the 2D screens

import make_showroom  # noqa: E402  the gift stage and the garage showroom
from scene_parts import box, cyl, mesh, obj, part, renderer, rgb, sphere, wedge  # noqa: E402,F401

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
SCENES = os.path.join(ROOT, "assets", "scenes")
OBJECTS = os.path.join(ROOT, "assets", "objects")
COURSE = os.path.join(OBJECTS, "course")

# ------------------------------------------------------------------ road geometry
UNIT = 20.0          # a straight stretch is a whole number of these long; one road piece each
ROAD_HALF = 8.0      # asphalt from -8 to 8: four lanes of 4
LANE = 4.0
LANE0 = -6.0         # x of the leftmost lane's middle
WALL_X = 8.25
KERB_TOP = 0.22


def course_object(**fields):
    c = {"type": "CourseObject"}
    c.update(fields)
    return c


def box_collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": size}
    if center:
        c["center"] = center
    if trigger:
        c["isTrigger"] = True
    return c


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ------------------------------------------------------------------ road pieces
LOOKS = {
    "City": {"asphalt": "#34363b", "kerb": "#9a9a96", "walk": "#b9b6ae", "verge": "#8f8c86",
             "line": "#ecebe4", "barrier": "#c3c3bf", "stripe": "#e8902a"},
    "Suburb": {"asphalt": "#3b3d40", "kerb": "#a8a8a2", "walk": "#c9c3b4", "verge": "#5f9a48",
               "line": "#f2f0e6", "barrier": "#d7d2c2", "stripe": "#4e9a4a"},
    "Harbour": {"asphalt": "#2e3033", "kerb": "#7f7f7a", "walk": "#8d8a82", "verge": "#6f6a60",
                "line": "#f0d24a", "barrier": "#b6b2a4", "stripe": "#e0c020"},
}


def road_piece_mesh(look, walls=True, zebra=False):
    c = LOOKS[look]
    parts = [box((0, -0.05, 0), (2 * ROAD_HALF, 0.1, UNIT), c["asphalt"])]
    for x in (-LANE, 0, LANE):  # lane dashes: two per piece
        for z in (-5, 5):
            parts.append(box((x, 0.006, z), (0.16, 0.02, 3.2), c["line"]))
    for x in (-ROAD_HALF + 0.45, ROAD_HALF - 0.45):
        parts.append(box((x, 0.006, 0), (0.16, 0.02, UNIT), c["line"]))
    if zebra:
        for i in range(8):
            parts.append(box((-7 + 2 * i, 0.008, 0), (1.1, 0.02, 6), "#f4f4f0"))
    for side in (-1, 1):
        parts.append(box((side * 10.7, KERB_TOP / 2 - 0.1, 0), (4.2, KERB_TOP + 0.1, UNIT), c["walk"]))
        parts.append(box((side * 8.55, KERB_TOP / 2 - 0.08, 0), (0.3, KERB_TOP + 0.14, UNIT), c["kerb"]))
        parts.append(part("plane", (side * 42.8, -0.02, 0), c["verge"], None, size=[60, UNIT]))
        if walls:
            parts.append(box((side * WALL_X, 0.4, 0), (0.5, 0.8, UNIT), c["barrier"]))
            parts.append(box((side * WALL_X, 0.86, 0), (0.54, 0.12, UNIT), c["stripe"]))
            parts.append(box((side * WALL_X, 0.86, 0), (0.56, 0.14, 0.8), "#f2f2f2"))
    return mesh(parts)


# After a crash, the views keep the flung rider in sight past the course's trees, lamps and
# buildings.
CLEAR_VIEW = {"type": "ClearView", "occluders": "Streaming", "minHeight": 1.5, "margin": 0.8,
              "minDistance": 3, "overHeight": 9}


def road_colliders(walls=True):
    # Wide enough that a rider flung off the road lands on the verge rather than falling.
    kids = [obj("Ground", [box_collider([120, 1, UNIT])], position=(0, -0.5, 0), layer="Ground")]
    if walls:
        for side, name in ((-1, "WallLeft"), (1, "WallRight")):
            kids.append(obj(name, [box_collider([0.5, 2, UNIT])], position=(side * WALL_X, 1, 0)))
    return kids


def road_piece(look):
    return obj("Road" + look, [renderer(road_piece_mesh(look)), course_object()],
               road_colliders())


def road_spawner(template):
    return obj("RoadSpawner", [{"type": "ObjectSpawner", "betweenDistanceMin": 0,
                                "betweenDistanceMax": 0, "spawnAtEndLine": True}],
               [template])


# ------------------------------------------------------------------ scenery
def windows(w, h, d, x, z, colour, floors, y0=2.5):
    return [box((x, y0 + 3 * i, z), (w + 0.1, 0.9, d + 0.1), colour) for i in range(floors)]


def tower(name, w, h, d, wall, glass, cap):
    floors = max(1, int((h - 2) / 3))
    parts = [box((0, h / 2, 0), (w, h, d), wall)]
    parts += windows(w, h, d, 0, 0, glass, floors)
    parts.append(box((0, h + 0.15, 0), (w + 0.3, 0.3, d + 0.3), cap))
    parts.append(box((0, 1.2, 0), (w + 0.2, 2.4, d + 0.2), "#2a2e36"))  # shop fronts
    return obj(name, [renderer(mesh(parts)), course_object()])


def tree(name, trunk="#6b4a2e", leaf="#3f7f3a", r=1.4, h=2.2):
    parts = [cyl((0, h / 2, 0), 0.2, h, trunk, 6),
             sphere((0, h + r * 0.7, 0), r, leaf),
             sphere((0.3, h + r * 1.4, -0.2), r * 0.7, leaf)]
    return obj(name, [renderer(mesh(parts)), course_object()])


def lamp(name, colour="#3a3d44"):
    parts = [cyl((0, 2.5, 0), 0.09, 5, colour, 6), box((0.6, 5.0, 0), (1.3, 0.12, 0.2), colour),
             box((1.15, 4.9, 0), (0.4, 0.12, 0.3), "#fff4c0")]
    return obj(name, [renderer(mesh(parts)), course_object()])


def house(name, wall, roof, w=9, d=8):
    parts = [box((0, 2.2, 0), (w, 4.4, d), wall),
             wedge((0, 5.4, 0), [w + 0.6, 2.0, d + 0.6], roof),
             box((0, 1.1, d / 2 + 0.02), (1.2, 2.2, 0.06), "#6b4a32"),
             box((-2.6, 2.6, d / 2 + 0.02), (1.4, 1.2, 0.06), "#a8cce0"),
             box((2.6, 2.6, d / 2 + 0.02), (1.4, 1.2, 0.06), "#a8cce0"),
             box((0, 0.4, 0), (w + 4, 0.8, d + 5), "#4f8f3c")]  # garden hedge plot
    return obj(name, [renderer(mesh(parts)), course_object()], rotation=[0, 90, 0])


def park(name):
    parts = [part("plane", (0, 0.01, 0), "#6aa84f", None, size=[14, 18]),
             cyl((-3, 1.1, -4), 0.2, 2.2, "#6b4a2e"), sphere((-3, 3.2, -4), 1.8, "#3d8a3a"),
             cyl((3, 1.1, 3), 0.2, 2.2, "#6b4a2e"), sphere((3, 3.0, 3), 1.5, "#4c9a40"),
             box((0, 0.45, 0), (3, 0.12, 0.6), "#8a5a30"), box((0, 0.22, 0.25), (0.1, 0.45, 0.1), "#333333"),
             cyl((4, 0.4, -5), 1.4, 0.8, "#9bb7c9", 12)]
    return obj(name, [renderer(mesh(parts)), course_object()])


def warehouse(name, wall, roof):
    parts = [box((0, 4, 0), (12, 8, 22), wall), box((0, 8.3, 0), (12.6, 0.6, 22.6), roof),
             box((6.02, 2.5, -4), (0.06, 5, 5), "#50555c"), box((6.02, 2.5, 4), (0.06, 5, 5), "#50555c")]
    return obj(name, [renderer(mesh(parts)), course_object()])


def containers(name, colours):
    parts = []
    for i, col in enumerate(colours):
        parts.append(box((0, 1.3 + 2.6 * (i // 2), (i % 2) * 6.2 - 3.1), (2.5, 2.6, 6), col))
        parts.append(box((1.27, 1.3 + 2.6 * (i // 2), (i % 2) * 6.2 - 3.1), (0.04, 2.2, 5.6), "#30343a"))
    return obj(name, [renderer(mesh(parts)), course_object()])


def crane(name):
    parts = [box((0, 9, 0), (1.2, 18, 1.2), "#e0a020"), box((-6, 18, 0), (16, 1, 1), "#e0a020"),
             box((-13, 14, 0), (0.15, 8, 0.15), "#333333"), box((-13, 10, 0), (2, 1.4, 2.4), "#2a6fb0"),
             box((0, 0.5, 0), (5, 1, 5), "#707070")]
    return obj(name, [renderer(mesh(parts)), course_object()])


def bollard_row(name):
    parts = [cyl((0, 0.45, z), 0.18, 0.9, "#2b2b2b", 8) for z in (-6, -2, 2, 6)]
    parts += [part("plane", (-12, -0.03, 0), "#2f5f80", None, size=[20, 16])]  # water
    return obj(name, [renderer(mesh(parts)), course_object()])


def side_spawner(name, templates, left, gap=(1, 6), x=(11.5, 16)):
    f = {"type": "ObjectSpawner", "betweenDistanceMin": gap[0], "betweenDistanceMax": gap[1]}
    if left:
        f.update({"alignRightToLine": True, "alignX": [-x[1], -x[0]]})
    else:
        f.update({"alignLeftToLine": True, "alignX": [x[0], x[1]]})
    return obj(name, [f], templates)


def prop_spawner(name, templates, gap=(10, 14), x=9.6):
    f = {"type": "ObjectSpawner", "betweenDistanceMin": gap[0], "betweenDistanceMax": gap[1],
         "lineCount": 2, "lineWidth": 2 * x, "sameLineObjectCountList": [1, 2]}
    return obj(name, [f], [dict(t, position=[-x, 0, 0]) for t in templates])


# ------------------------------------------------------------------ obstacles and walkers
def cone(name="Cone"):
    parts = [wedge((0, 0.4, 0), [0.5, 0.8, 0.5], "#f06a10"), box((0, 0.03, 0), (0.6, 0.06, 0.6), "#222222"),
             box((0, 0.45, 0), (0.36, 0.1, 0.36), "#f4f4f4")]
    return obj(name, [renderer(mesh(parts)), course_object()],
               [obj("Block", [box_collider([0.5, 0.8, 0.5], [0, 0.4, 0])], layer="Obstacle")])


def barrier(name="Barrier"):
    parts = [box((0, 0.75, 0), (3.2, 0.5, 0.25), "#f4f4f4"), box((-1.2, 0.75, 0.13), (0.5, 0.5, 0.02), "#d02020"),
             box((0, 0.75, 0.13), (0.5, 0.5, 0.02), "#d02020"), box((1.2, 0.75, 0.13), (0.5, 0.5, 0.02), "#d02020"),
             box((-1.4, 0.25, 0), (0.15, 0.5, 0.6), "#555555"), box((1.4, 0.25, 0), (0.15, 0.5, 0.6), "#555555")]
    return obj(name, [renderer(mesh(parts)), course_object()],
               # Higher than the board it stands for: a car knocked up onto a box as low as the
               # board stays perched there on its belly, wheels in the air, with no drive.
               [obj("Block", [box_collider([3.2, 2.4, 0.6], [0, 1.2, 0])], layer="Obstacle")])


def roadworks(name="RoadWorks"):
    parts = [box((0, 0.5, 0), (3.6, 1.0, 5.5), "#f0c020"), box((0, 1.05, 0), (3.7, 0.1, 5.6), "#222222"),
             box((0, 1.6, -2.6), (1.8, 1.0, 0.1), "#f4f4f4"), wedge((0, 1.6, -2.66), [1.2, 0.8, 0.05], "#e02020"),
             box((-1.6, 0.3, 2.9), (0.4, 0.6, 0.4), "#f06a10"), box((1.6, 0.3, 2.9), (0.4, 0.6, 0.4), "#f06a10")]
    return obj(name, [renderer(mesh(parts)), course_object()],
               [obj("Block", [box_collider([3.6, 1.6, 5.5], [0, 0.8, 0])], layer="Obstacle")])


def obstacle_spawner(name="Obstacles", easy=(90, 160), counts=(1, 1, 2)):
    """Cones, barriers and road works; `easy` sets how sparse they are on this look's road,
    `counts` how many may stand side by side."""
    f = {"type": "ObjectSpawner", "lineCount": 4, "lineWidth": LANE, "useLevelDifficulty": True,
         "betweenDistanceEasy": list(easy), "betweenDistanceHard": [10, 40],
         "sameLineObjectCountList": list(counts), "noSpawnBeginDist": 10, "noSpawnEndDist": 10,
         "lineRandHeight": 4}
    return obj(name, [f], [dict(t, position=[LANE0, 0, 0]) for t in (cone(), barrier(), roadworks())])


# ------------------------------------------------------------------ figures
WALK = {"name": "Walking", "wrap": "loop", "length": 0.8, "curves": [
    {"path": "Figure/Hip/LegL", "rotation": [[0, 28, 0, 0], [0.4, -28, 0, 0], [0.8, 28, 0, 0]]},
    {"path": "Figure/Hip/LegR", "rotation": [[0, -28, 0, 0], [0.4, 28, 0, 0], [0.8, -28, 0, 0]]},
    {"path": "Figure/Hip/Spine/ArmL", "rotation": [[0, -24, 0, -6], [0.4, 24, 0, -6], [0.8, -24, 0, -6]]},
    {"path": "Figure/Hip/Spine/ArmR", "rotation": [[0, 24, 0, 6], [0.4, -24, 0, 6], [0.8, 24, 0, 6]]},
    {"path": "Figure/Hip", "position": [[0, 0, 0.9, 0], [0.2, 0, 0.95, 0], [0.4, 0, 0.9, 0],
                                        [0.6, 0, 0.95, 0], [0.8, 0, 0.9, 0]]}]}
DEATH = {"name": "Death_02", "wrap": "once", "length": 0.6, "curves": [
    {"path": "Figure", "rotation": [[0, 0, 0, 0], [0.45, -88, 0, 0], [0.6, -84, 0, 0]],
     "position": [[0, 0, 0, 0], [0.45, 0, 0.25, 0], [0.6, 0, 0.2, 0]]},
    {"path": "Figure/Hip/Spine/ArmL", "rotation": [[0, 0, 0, -10], [0.4, 0, 0, -120]]},
    {"path": "Figure/Hip/Spine/ArmR", "rotation": [[0, 0, 0, 10], [0.4, 0, 0, 120]]},
    {"path": "Figure/Hip/LegL", "rotation": [[0, 0, 0, 0], [0.4, 30, 0, -15]]},
    {"path": "Figure/Hip/LegR", "rotation": [[0, 0, 0, 0], [0.4, -10, 0, 15]]}]}


def load_passenger():
    with open(os.path.join(OBJECTS, "passenger.json")) as f:
        return json.load(f)


def retarget(node, old, new):
    """Object paths inside a copied figure start with its root's name."""
    if isinstance(node, dict):
        return {k: retarget(v, old, new) for k, v in node.items()}
    if isinstance(node, list):
        return [retarget(v, old, new) for v in node]
    if isinstance(node, str) and (node == old or node.startswith(old + "/")):
        return new + node[len(old):]
    return node


def pedestrian(name, look_index, girl, move_type, move_dist=(0, 0, 0), presence=True):
    """A walker in a file of its own (its figure refers to its parts by path), included by name."""
    src = load_passenger()["object"]
    figure = copy.deepcopy(src["children"][0])
    figure["rotation"] = [0, 0, 0]  # walkers face the way they walk
    models = copy.deepcopy(src["children"][1])
    look = models["children"][look_index]
    look["active"] = True
    models["children"] = [look]
    node = {"name": name, "layer": "NPCCharacter",
            "components": [
                course_object(boundX=0.8, boundZ=0.8, minToCenterDist=0.4, centerToMaxDist=0.4),
                {"type": "Rigidbody", "mass": 70, "useGravity": False, "freezeRotationX": True,
                 "freezeRotationZ": True, "freezeRotationY": True},
                box_collider([0.7, 1.8, 0.7], [0, 0.9, 0]),
                {"type": "Animator", "clips": [WALK, DEATH], "defaultState": "Walking"},
                {"type": "CourseNPC", "moveType": move_type, "moveDist": list(move_dist),
                 "isGirl": girl}],
            "children": [figure, models]}
    if presence:  # traffic brakes for walkers on the road
        node["children"].append(obj("Presence", [box_collider([0.9, 1.8, 0.9], [0, 0.9, 0], True)],
                                    layer="NPC"))
    fname = "pedestrian_%s.json" % name
    node = retarget(node, "Passenger", "Walker")
    node["name"] = "Walker"
    write(os.path.join(COURSE, fname), {"//": "Written by scripts/make_game_scene.py.", "object": node})
    return {"include": "../objects/course/" + fname, "name": name}


def passenger_item(name="Passenger"):
    src = load_passenger()["object"]
    node = copy.deepcopy(src)
    node["components"].insert(0, {"type": "ItemObject", "itemType": 2})
    # Nothing that costs a life is laid in the lane a second's drive (at top speed) before a
    # passenger, so that a player steering for one is not led into it.
    node["components"].insert(0, course_object(boundX=1, boundZ=1, minToCenterDist=0.5,
                                               centerToMaxDist=0.5, clearAhead=[4, 30]))
    # a ring on the road marks the waiting passenger from afar
    node["children"].append(obj("Marker", [renderer(mesh([
        cyl((0, 0.02, 0), 1.1, 0.04, "#ffd23a", 16), cyl((0, 0.03, 0), 0.85, 0.04, "#fff6c0", 16)]))]))
    write(os.path.join(COURSE, "passenger_item.json"), {"//": "Written by scripts/make_game_scene.py.",
                                                        "object": node})
    return {"include": "../objects/course/passenger_item.json", "name": name}


PEOPLE = None


def people_looks():
    """(index, girl) of every look of the passenger figure."""
    src = load_passenger()["object"]["children"][1]["children"]
    out = []
    for i, look in enumerate(src):
        info = [c for c in look.get("components", []) if c["type"] == "CharacterInfo"]
        out.append((i, bool(info and info[0].get("isGirl", False))))
    return out


def walkers(kind, count=6, move_type=0, move_dist=(0, 0, 0), prefix="Walker", presence=True):
    looks = people_looks()
    men = [i for i, g in looks if not g]
    women = [i for i, g in looks if g]
    out = []
    for k in range(count):
        girl = k % 2 == 1
        pool = women if girl and women else men
        idx = pool[(k * 3 + len(kind)) % len(pool)]
        out.append(pedestrian("%s%s%d" % (prefix, "F" if girl else "M", k), idx, girl, move_type,
                              move_dist, presence))
    return out


def sidewalk_walkers(name="SidewalkWalkers"):
    f = {"type": "ObjectSpawner", "betweenDistanceMin": 8, "betweenDistanceMax": 25, "lineCount": 2,
         "lineWidth": 21, "sameLineObjectCountList": [1, 2], "lineRandWidth": 1.2}
    return obj(name, [f], [dict(t, position=[-10.5, KERB_TOP, 0]) for t in walkers("side", 6, presence=False)])


def road_walkers(name="RoadWalkers", easy=(160, 260)):
    f = {"type": "ObjectSpawner", "lineCount": 4, "lineWidth": LANE, "useLevelDifficulty": True,
         "betweenDistanceEasy": list(easy), "betweenDistanceHard": [30, 70], "noSpawnBeginDist": 10,
         "noSpawnEndDist": 10, "lineRandWidth": 1.5}
    return obj(name, [f], [dict(t, position=[LANE0, 0, 0]) for t in walkers("road", 4, prefix="Jay")])


# ------------------------------------------------------------------ traffic
CAR_COLOURS = ["#d8342c", "#2f6fd6", "#f2f2ee", "#2a2a2e", "#f0c020", "#3f9a5a", "#9a9ea6"]


def wheels(track, zs, r=0.38):
    ps = []
    for z in zs:
        for s in (-1, 1):
            ps.append(cyl((s * track, r, z), r, 0.3, "#18181a", 10, "x"))
            ps.append(cyl((s * (track + 0.02), r, z), r * 0.55, 0.32, "#b0b4ba", 8, "x"))
    return ps


def traffic_model(name, body_parts, size, colours, velocity=(8, 14), mass=1200, lights_z=None):
    materials = [{"color": rgb(c)} for c in colours]
    w, h, l = size
    return obj(name, [
        course_object(),
        {"type": "Rigidbody", "mass": mass, "useGravity": False, "freezeRotationX": True,
         "freezeRotationZ": True, "drag": 0.1, "angularDrag": 2},
        box_collider([w, h * 0.8, l], [0, h * 0.5, 0]),
        {"type": "NPCCar", "minVelocityZ": velocity[0], "maxVelocityZ": velocity[1],
         "NPCCarTriggerTemplate": "./Sensor"},
        {"type": "AudioSource", "clip": "TrafficHorn", "playOnAwake": False, "volume": 0.6},
        {"type": "VehicleMaterial", "materials": materials}],
        [obj("Body", [renderer(mesh(body_parts), materials[0]),
                      {"type": "RandomMaterial", "materials": materials}]),
         obj("Sensor", [box_collider([w * 0.8, h * 0.6, 6], [0, h * 0.5, 0], True),
                        {"type": "NPCCarTrigger"}], position=(0, 0, l / 2 + 3.2), active=False)],
        layer="NPCCar")


def sedan(name="Sedan", colours=CAR_COLOURS[:5]):
    body = [box((0, 0.62, 0), (1.8, 0.5, 4.3)), box((0, 1.12, -0.25), (1.58, 0.5, 2.2)),
            box((0, 1.13, 0.86), (1.5, 0.42, 0.05), "#1d2633", [-30, 0, 0]),
            box((0, 1.13, -1.36), (1.5, 0.4, 0.05), "#1d2633", [25, 0, 0]),
            box((0.8, 1.12, -0.25), (0.03, 0.34, 1.9), "#1d2633"), box((-0.8, 1.12, -0.25), (0.03, 0.34, 1.9), "#1d2633"),
            box((0.6, 0.7, 2.16), (0.34, 0.14, 0.04), "#fff2b0"), box((-0.6, 0.7, 2.16), (0.34, 0.14, 0.04), "#fff2b0"),
            box((0.62, 0.72, -2.16), (0.34, 0.12, 0.04), "#c01010"), box((-0.62, 0.72, -2.16), (0.34, 0.12, 0.04), "#c01010"),
            box((0, 0.42, 0), (1.84, 0.14, 4.36), "#202022")] + wheels(0.84, (1.35, -1.35))
    return traffic_model(name, body, (1.9, 1.5, 4.4), colours, velocity=(9.5, 11))


def taxi(name="Taxi"):
    body = sedan()["children"][0]["components"][0]["mesh"]["parts"]
    body = body + [box((0, 1.48, -0.2), (0.7, 0.22, 0.34), "#ffffff"), box((0, 0.78, 0), (1.82, 0.1, 4.32), "#202020")]
    return traffic_model(name, body, (1.9, 1.7, 4.4), ["#f2c218", "#f0d040"], velocity=(10, 11.5))


def van(name="Van"):
    body = [box((0, 1.15, -0.2), (2.0, 1.7, 4.0)), wedge((0, 0.95, 2.15), [2.0, 1.3, 0.9]),
            box((0, 1.55, 1.55), (1.8, 0.6, 0.05), "#1d2633", [-20, 0, 0]),
            box((1.01, 1.5, 0.6), (0.03, 0.5, 1.2), "#1d2633"), box((-1.01, 1.5, 0.6), (0.03, 0.5, 1.2), "#1d2633"),
            box((0.7, 0.7, 2.55), (0.3, 0.16, 0.04), "#fff2b0"), box((-0.7, 0.7, 2.55), (0.3, 0.16, 0.04), "#fff2b0"),
            box((0, 0.38, 0), (2.04, 0.16, 5.1), "#202022")] + wheels(0.92, (1.6, -1.5), 0.42)
    return traffic_model(name, body, (2.1, 2.1, 5.2), ["#f2f2ee", "#2f6fd6", "#9a9ea6"], velocity=(9, 10.5),
                         mass=1800)


def bus(name="Bus"):
    body = [box((0, 1.75, 0), (2.5, 2.9, 11)), box((0, 2.35, 0), (2.54, 0.9, 10.4), "#1d2633"),
            box((0, 2.35, 5.52), (2.3, 1.1, 0.05), "#1d2633"), box((0, 3.25, 0), (2.4, 0.12, 10.6), "#e8e8e8"),
            box((0, 3.35, 5.4), (1.6, 0.34, 0.1), "#f0a020"),
            box((0.9, 0.8, 5.52), (0.4, 0.2, 0.04), "#fff2b0"), box((-0.9, 0.8, 5.52), (0.4, 0.2, 0.04), "#fff2b0"),
            box((0, 0.45, 0), (2.52, 0.3, 11.02), "#2a2a2a")] + wheels(1.1, (3.8, -3.4), 0.55)
    return traffic_model(name, body, (2.6, 3.4, 11.1), ["#e23b2e", "#2d9a5a", "#f0b020"], velocity=(8.5, 9.5),
                         mass=9000)


def truck(name="Truck"):
    body = [box((0, 1.55, 2.9), (2.4, 2.2, 2.2)), box((0, 2.0, 4.02), (2.2, 0.9, 0.05), "#1d2633"),
            box((0, 2.0, -1.5), (2.5, 3.0, 6.6), "#d8d8d4"), box((0, 2.0, -1.5), (2.54, 0.3, 6.64), "#404040"),
            box((0.8, 0.9, 4.02), (0.35, 0.18, 0.04), "#fff2b0"), box((-0.8, 0.9, 4.02), (0.35, 0.18, 0.04), "#fff2b0"),
            box((0, 0.45, 0.3), (2.3, 0.3, 8.2), "#262626")] + wheels(1.05, (3.0, -0.4, -3.6), 0.5)
    return traffic_model(name, body, (2.6, 3.6, 8.6), ["#2f6fd6", "#d8342c", "#3f9a5a", "#f2f2ee"],
                         velocity=(8.5, 9.5), mass=8000)


def hatch(name="Hatch"):
    body = [box((0, 0.6, 0.1), (1.7, 0.48, 3.6)), box((0, 1.08, -0.35), (1.55, 0.48, 1.9)),
            box((0, 1.1, 0.64), (1.45, 0.4, 0.05), "#1d2633", [-32, 0, 0]),
            box((0.79, 1.08, -0.35), (0.03, 0.32, 1.6), "#1d2633"), box((-0.79, 1.08, -0.35), (0.03, 0.32, 1.6), "#1d2633"),
            box((0.55, 0.68, 1.92), (0.3, 0.14, 0.04), "#fff2b0"), box((-0.55, 0.68, 1.92), (0.3, 0.14, 0.04), "#fff2b0"),
            box((0, 0.4, 0.1), (1.74, 0.14, 3.66), "#202022")] + wheels(0.8, (1.2, -1.1), 0.36)
    return traffic_model(name, body, (1.8, 1.4, 3.8), ["#3f9a5a", "#e07a20", "#7a4ac0", "#2f6fd6"], velocity=(9.5, 11.5))


def traffic_templates():
    return [sedan(), hatch(), taxi(), van(), bus(), truck(), sedan("Sedan2", CAR_COLOURS[2:])]


def police(name, x, z, rot):
    body = [box((0, 0.62, 0), (1.8, 0.5, 4.3), "#f4f4f4"), box((0, 1.12, -0.25), (1.58, 0.5, 2.2), "#f4f4f4"),
            box((0, 0.66, 0), (1.82, 0.22, 4.32), "#1f3fa0"), box((0, 1.13, 0.86), (1.5, 0.42, 0.05), "#1d2633", [-30, 0, 0]),
            box((-0.35, 1.45, -0.25), (0.5, 0.16, 0.3), "#e02020"), box((0.35, 1.45, -0.25), (0.5, 0.16, 0.3), "#2050ff"),
            box((0, 0.42, 0), (1.84, 0.14, 4.36), "#202022")] + wheels(0.84, (1.35, -1.35))
    return obj(name, [renderer(mesh(body))], position=(x, KERB_TOP, z), rotation=[0, rot, 0])


# ------------------------------------------------------------------ pickups
def coin_mesh():
    return mesh([cyl((0, 0, 0), 0.5, 0.12, "#ffcc22", 14, "z"), cyl((0, 0, 0), 0.34, 0.14, "#ffe070", 14, "z")])


SPIN = {"name": "Spin", "wrap": "loop", "length": 1.6,
        "curves": [{"path": "", "rotation": [[0, 0, 0, 0], [1.6, 0, 360, 0]]}]}


def coin(name, z):
    # The coin spins as a picture only: its trigger stays still, so physics has nothing to
    # follow each frame.
    spin = obj("Spin", [renderer(coin_mesh(), {"color": [1, 1, 1], "emission": [0.25, 0.18, 0.02]}),
                        {"type": "Animation", "clips": ["Spin"], "clip": "Spin"}])
    return obj(name, [box_collider([1.2, 1.2, 1.2], None, True), {"type": "ItemObject", "itemType": 0}],
               [spin], position=(0, 1.0, z))


def coin_row(name, count=5, spacing=2.5):
    half = (count - 1) * spacing / 2
    kids = [coin("Coin%d" % i, -half + i * spacing) for i in range(count)]
    return obj(name, [course_object(boundX=1, boundZ=2 * half + 1, minToCenterDist=half + 0.5,
                                    centerToMaxDist=half + 0.5)], kids)


def speed_up(name="SpeedUp"):
    parts = [box((0, 0.03, 0), (3.2, 0.06, 4.2), "#1a4fd0"),
             wedge((0, 0.07, 0.9), [1.8, 0.06, 1.4], "#7fe0ff", [90, 0, 0]),
             wedge((0, 0.07, -0.7), [1.8, 0.06, 1.4], "#7fe0ff", [90, 0, 0])]
    return obj(name, [course_object(),
                      renderer(mesh(parts), {"color": [1, 1, 1], "emission": [0.05, 0.15, 0.3]}),
                      box_collider([3, 1.4, 4], [0, 0.7, 0], True),
                      {"type": "ItemObject", "itemType": 1}])


def pickup_spawner(name, templates, easy, hard, counts=(1,), lines=4, **extra):
    f = {"type": "ObjectSpawner", "lineCount": lines, "lineWidth": LANE, "useLevelDifficulty": True,
         "betweenDistanceEasy": list(easy), "betweenDistanceHard": list(hard),
         "sameLineObjectCountList": list(counts)}
    f.update(extra)
    return obj(name, [f], [dict(t, position=[LANE0, 0, 0]) for t in templates], active=False)


# ------------------------------------------------------------------ courses and crossings
def city_course():
    towers = [tower("TowerA", 12, 24, 16, "#c9c1b0", "#2d3a4a", "#a89f8e"),
              tower("TowerB", 10, 36, 12, "#8fa2b6", "#22303f", "#6f8092"),
              tower("TowerC", 14, 15, 18, "#b86a54", "#2a2f38", "#8f4e3e"),
              tower("TowerD", 9, 45, 11, "#dcdcd6", "#3a4a5a", "#b0b0aa")]
    # The first levels' road: walkers keep to the pavements and the zebra crossings, and
    # obstacles stand alone, so that traffic (two cars side by side at most) and an obstacle
    # never close all four lanes together.
    return obj("CityCentre", [{"type": "Course", "randomSpawners": ["./Obstacles"]}],
               [road_spawner(road_piece("City")),
                side_spawner("LeftBlocks", copy.deepcopy(towers), True, (0.5, 3), (12.8, 13.6)),
                side_spawner("RightBlocks", copy.deepcopy(towers), False, (0.5, 3), (12.8, 13.6)),
                prop_spawner("Lamps", [lamp("Lamp")], (18, 22)),
                sidewalk_walkers(), obstacle_spawner(counts=(1,))], active=False)


def suburb_course():
    homes = [house("HouseA", "#f2e6cf", "#b5523a"), house("HouseB", "#cfe0ea", "#4a5a6a"),
             house("HouseC", "#f0d6e0", "#7a4a3a", 10, 9), park("Park")]
    trees = [tree("Oak"), tree("Birch", "#d8d0c0", "#6ab04c", 1.1, 2.6), tree("Pine", leaf="#2f6a3a", r=1.2, h=3)]
    return obj("Suburb", [{"type": "Course", "randomSpawners": ["./RoadWalkers", "./Obstacles"]}],
               [road_spawner(road_piece("Suburb")),
                side_spawner("LeftHomes", copy.deepcopy(homes), True, (3, 9), (14, 16)),
                side_spawner("RightHomes", copy.deepcopy(homes), False, (3, 9), (14, 16)),
                prop_spawner("Trees", trees, (7, 13)),
                sidewalk_walkers(), road_walkers(easy=(120, 200)), obstacle_spawner(easy=(70, 130))],
               active=False)


def harbour_course():
    sheds = [warehouse("ShedA", "#8a9aa8", "#5a6670"), warehouse("ShedB", "#b89a70", "#6e5a40"),
             containers("Stack", ["#c0392b", "#2980b9", "#27ae60", "#f39c12"]), crane("Crane")]
    water = [bollard_row("Quay"), containers("StackB", ["#16a085", "#8e44ad", "#d35400", "#7f8c8d"])]
    return obj("Harbour", [{"type": "Course", "randomSpawners": ["./RoadWalkers", "./Obstacles"]}],
               [road_spawner(road_piece("Harbour")),
                side_spawner("LeftSheds", copy.deepcopy(sheds), True, (2, 8), (13, 15)),
                side_spawner("RightQuay", water, False, (4, 10), (11.5, 12.5)),
                prop_spawner("Lamps", [lamp("Lamp", "#5a5a50")], (24, 30)),
                sidewalk_walkers(), road_walkers(easy=(120, 200)), obstacle_spawner(easy=(35, 80))],
               active=False)


def crossing_piece(name, length, look, stripes, extra_parts=()):
    c = LOOKS[look]
    parts = [box((0, -0.05, 0), (2 * ROAD_HALF, 0.1, length), c["asphalt"]),
             box((0, -0.049, 0), (120, 0.1, 16), c["asphalt"])]
    for x in (-60, -40, -20, 20, 40, 60):
        parts.append(box((x, 0.006, 0), (4, 0.02, 0.16), c["line"]))
    if stripes:
        for i in range(8):
            parts.append(box((-7 + 2 * i, 0.008, -10), (1.1, 0.02, 3.5), "#f4f4f0"))
            parts.append(box((-7 + 2 * i, 0.008, 10), (1.1, 0.02, 3.5), "#f4f4f0"))
    for side in (-1, 1):
        for zc, zl in ((-(length / 2 + 8) / 2 - 0.0, (length - 16) / 2),):
            pass
        sl = (length - 16) / 2
        for zs in (-1, 1):
            zc = zs * (8 + sl / 2)
            parts.append(box((side * 10.7, KERB_TOP / 2 - 0.1, zc), (4.2, KERB_TOP + 0.1, sl), c["walk"]))
            parts.append(part("plane", (side * 42.8, -0.02, zc), c["verge"], None, size=[60, sl]))
        parts.append(box((side * 9, 0.01, 0), (0.3, 0.02, 16), "#f4f4f0"))  # stop lines
    parts.extend(extra_parts)
    kids = [obj("Ground", [box_collider([130, 1, length])], position=(0, -0.5, 0), layer="Ground")]
    return obj(name, [renderer(mesh(parts)), course_object()], kids)


def cross_traffic(name, direction, z_margin):
    """Traffic driving across the road on the crossing, in one direction."""
    models = [sedan("X" + name + "Sedan", CAR_COLOURS), hatch("X" + name + "Hatch"), van("X" + name + "Van")]
    for m in models:
        car = [c for c in m["components"] if c["type"] == "NPCCar"][0]
        car.update({"minVelocityZ": 0, "maxVelocityZ": 0,
                    "minVelocityX": 9 * direction, "maxVelocityX": 14 * direction,
                    "NPCCarTriggerTemplate": "./Sensor"})
        m["rotation"] = [0, 90 * direction, 0]
        m["position"] = [-38 * direction, 0, 0]
    f = {"type": "ObjectSpawner", "betweenDistanceMin": 500, "betweenDistanceMax": 500,
         "noSpawnBeginDist": z_margin[0], "noSpawnEndDist": z_margin[1], "lineRandWidth": 30,
         "spawnAtEndLine": True}
    return obj(name, [f], models)


def zebra_walkers(name, length):
    left = walkers("zebra", 4, 1, (0.02, 0, 0), "ZebraE")
    right = walkers("zebra2", 4, 1, (-0.02, 0, 0), "ZebraW")
    for w in left:
        w["position"] = [-10, KERB_TOP, 0]
        w["rotation"] = [0, 90, 0]
    for w in right:
        w["position"] = [10, KERB_TOP, 0]
        w["rotation"] = [0, -90, 0]
    f = {"type": "ObjectSpawner", "betweenDistanceMin": 1.2, "betweenDistanceMax": 2.5,
         "lineCount": 1, "noSpawnBeginDist": length / 2 + 8.5, "noSpawnEndDist": length / 2 - 11.5,
         "lineRandWidth": 6}
    return obj(name, [f], left + right)


def traffic_light(name, x, z, rot):
    parts = [cyl((0, 2, 0), 0.1, 4, "#2a2a2a", 6), box((0, 4.3, 0), (0.5, 1.3, 0.4), "#222222"),
             sphere((0, 4.7, 0.21), 0.14, "#ff3020"), sphere((0, 4.3, 0.21), 0.14, "#3a3a20"),
             sphere((0, 3.9, 0.21), 0.14, "#20402a")]
    return obj(name, [renderer(mesh(parts)), course_object()], position=(x, KERB_TOP, z), rotation=[0, rot, 0])


def fixed_spawner(name, template, pivot_from_begin, near):
    """One object per crossing, its pivot `pivot_from_begin` past the crossing's start (`near`:
    its extent before the pivot)."""
    f = {"type": "ObjectSpawner", "betweenDistanceMin": 1000, "betweenDistanceMax": 1000,
         "noSpawnBeginDist": pivot_from_begin - near, "noSpawnEndDist": 0, "spawnAtEndLine": True}
    return obj(name, [f], [template])


def crossings():
    L = 48.0
    zebra = obj("ZebraCrossing", [{"type": "Course", "courseDist": L}],
                [fixed_spawner("Piece", crossing_piece("ZebraPiece", L, "City", True), L / 2, L / 2),
                 zebra_walkers("ZebraWalkers", L),
                 fixed_spawner("Lights", traffic_light("Light", 9.4, 0, 180), L / 2 - 12, 0.25)], active=False)
    inter = obj("Intersection", [{"type": "Course", "courseDist": L,
                                  "randomSpawners": ["./EastBound", "./WestBound"]}],
                [fixed_spawner("Piece", crossing_piece("CrossPiece", L, "Suburb", False), L / 2, L / 2),
                 cross_traffic("EastBound", 1, (L / 2 - 6, L / 2 + 4)),
                 cross_traffic("WestBound", -1, (L / 2 + 2, L / 2 - 8)),
                 fixed_spawner("Lights", traffic_light("Light", -9.4, 0, 0), L / 2 + 8, 0.25)], active=False)
    rail_parts = [box((0, 0.02, z), (120, 0.06, 0.25), "#6a5a4a") for z in (-1.2, 1.2)]
    rail_parts += [box((x, 0.01, 0), (0.3, 0.03, 3.4), "#5a4634") for x in range(-60, 61, 2)]
    rail = obj("RailCrossing", [{"type": "Course", "courseDist": L}],
               [fixed_spawner("Piece", crossing_piece("RailPiece", L, "Harbour", False, rail_parts), L / 2, L / 2),
                cross_traffic("Tram", 1, (L / 2 - 2, L / 2 + 1)),
                zebra_walkers("RailWalkers", L)], active=False)
    for m in rail["children"][1]["children"]:
        car = [c for c in m["components"] if c["type"] == "NPCCar"][0]
        car.update({"minVelocityX": 6, "maxVelocityX": 8})
    return [zebra, inter, rail], [1, 4, 7]


# ------------------------------------------------------------------ the stage
def stage(courses, crosses, appear):
    names = [c["name"] for c in courses]
    cnames = [c["name"] for c in crosses]
    spawners = [
        pickup_spawner("NpcSpawner", traffic_templates(), (80, 125), (4, 12), (1, 1, 1, 2, 2),
                       noSpawnBeginDist=4, lineRandHeight=3, lineRandWidth=0.4),
        pickup_spawner("ItemSpawner", [coin_row("Coins"), coin_row("CoinsShort", 3), speed_up()],
                       (45, 80), (25, 45), (1, 1, 2), noSpawnBeginDist=6),
        # Passengers close enough together on the first levels that a stack of five or more is
        # there for a player who steers for them.
        pickup_spawner("PassengerSpawner", [passenger_item()], (36, 58), (70, 120), (1,),
                       noSpawnBeginDist=10, lineRandWidth=1),
        pickup_spawner("EndItemSpawner", [coin_row("RunOutCoins", 6), speed_up("RunOutBoost")],
                       (6, 10), (6, 10), (1, 2, 4)),
        pickup_spawner("FeverSpawner", [coin_row("FeverCoins", 7, 2.0), speed_up("FeverBoost")],
                       (20, 35), (15, 30), (1, 2, 3)),
    ]
    fields = {"type": "StageManager", "level": 1, "maxLevel": 20, "carMaxLevel": 50,
              "levelLength": [1000, 5000],
              "forwardPivot": "Stage/ForwardPivot", "BehindPivot": "Stage/BehindPivot",
              "courses": ["Stage/" + n for n in names], "sameCourseCount": 5,
              "crossCourses": ["Stage/" + n for n in cnames], "crossApearLevel": appear,
              "courseDistEasy": [120, 200], "courseDistHard": [220, 360], "courseUnit": UNIT,
              "npcSpawner": "Stage/NpcSpawner", "itemSpawner": "Stage/ItemSpawner",
              "passengerSpawner": "Stage/PassengerSpawner", "endItemSpawner": "Stage/EndItemSpawner",
              "feverTimeSpawner": "Stage/FeverSpawner",
              "startEngineSound": "StartEngine", "saveMeSuccessSound": "SaveMe", "successSound": "Success",
              "font": "Digits", "pauseTimerText": "Hud/Countdown",
              "endLine": "EndLine", "endLineEffect": "EndLine/Confetti",
              "polices": ["Police/PoliceA", "Police/PoliceB", "Police/PoliceC"],
              "tutorialPassenger": "TutorialPassenger", "uiManager": "UI",
              # The fatal crash plays at a third of the speed for 0.7 real seconds.
              "soCloseText": "UI/InGameUI/SoClose", "crashSlowScale": 0.3, "crashSlowTime": 0.7}
    kids = [obj("ForwardPivot", position=(0, 0, 170)), obj("BehindPivot", position=(0, 0, -30))]
    kids += courses + crosses + spawners
    return obj("Stage", [fields, {"type": "AudioSource", "playOnAwake": False}], kids)


def end_line():
    parts = []
    for i in range(16):
        for j in range(2):
            col = "#111111" if (i + j) % 2 else "#f4f4f4"
            parts.append(box((-7.5 + i, 0.01, -0.5 + j), (1, 0.02, 1), col))
    for s in (-1, 1):
        parts.append(box((s * 8.6, 3.2, 0), (0.5, 6.4, 0.5), "#d8d8d8"))
    parts.append(box((0, 6.6, 0), (17.7, 1.0, 0.4), "#e0302a"))
    for i in range(12):
        parts.append(box((-6.6 + i * 1.2, 6.6, 0.21), (0.6, 0.6, 0.02), "#ffffff" if i % 2 else "#ffd23a"))
    confetti = obj("Confetti", [{"type": "ParticleSystem", "playOnAwake": True, "looping": True,
                                 "emissionRate": 60, "startLifetime": [1.5, 2.5], "startSpeed": [4, 8],
                                 "startSize": [0.15, 0.3], "startColor": [1, 0.3, 0.2, 1],
                                 "startColorMax": [0.2, 0.6, 1, 1], "gravityModifier": 0.4,
                                 "shape": 0, "shapeAngle": 40, "maxParticles": 300, "seed": 5}],
                   position=(0, 6, 0), rotation=[-90, 0, 0], active=False)
    return obj("EndLine", [renderer(mesh(parts)), box_collider([16, 3, 1], [0, 1.5, 0], True)],
               [confetti], position=(0, 0, -3750), layer="EndLine")


def banner(name, caption, y, colour, size=64):
    """A big word that pops in over the flying stack."""
    return obj(name, [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                       "pivot": [0.5, 0.5], "sizeDelta": [520, 110], "anchoredPosition": [0, y]},
                      {"type": "Text", "text": caption, "fontSize": size, "color": colour,
                       "alignment": "MiddleCenter", "bold": True, "wrap": False, "outlineWidth": 5,
                       "outlineColor": [0.08, 0.1, 0.17, 1], "shadowColor": [0, 0, 0, 0.35],
                       "shadowOffset": [0, -4]},
                      {"type": "UiTween", "duration": 0.45, "scaleFrom": 0, "scaleTo": 1,
                       "overshoot": 2.2, "unscaledTime": True}], active=False)


def moments():
    """Stage clear and a new best, shown as they happen, over the panels: stage clear in the
    road's middle (the HUD stays through a clear's fling) with a new best under it; after a
    crash a new best at the top, above the continue offer's title and its countdown ring."""
    return obj("Moments", [{"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5,
                            "sortOrder": 2},
                           {"type": "RunMoments", "stageClearBanner": "Moments/StageClear",
                            "newBestBanner": "Moments/NewBest",
                            "newBestOnClearBanner": "Moments/NewBestOnClear", "uiManager": "UI"}],
               [banner("StageClear", "STAGE CLEAR!", 40, [0.27, 0.88, 0.42, 1]),
                banner("NewBest", "NEW BEST!", 410, [1, 0.82, 0.23, 1], 54),
                banner("NewBestOnClear", "NEW BEST!", -50, [1, 0.82, 0.23, 1], 54)])


# A hit jolts the view.
SHAKE = {"type": "CameraShake", "amplitude": 0.22, "duration": 0.3, "frequency": 20}


def hud():
    return obj("Hud", [{"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}],
               [obj("Countdown", [{"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                   "pivot": [0.5, 0.5], "sizeDelta": [300, 260], "anchoredPosition": [0, 120]},
                                  {"type": "Text", "text": "3", "fontSize": 200, "color": [1, 1, 1, 1],
                                   "alignment": "MiddleCenter", "bold": True, "font": "Digits",
                                   "outlineWidth": 6, "outlineColor": [0.08, 0.1, 0.17, 1]}],
                    active=False)])


# The economy's scene data. A run pays some 20 coins on the road and its score at the result,
# 50-300 gold in all: the first step of an upgrade takes a run or two, the last one (550 gold)
# several, and a whole upgrade (3250 gold) a few dozen runs.
UPGRADE_BASE_PRICES = [100, 100, 100]
UPGRADE_ADD_PRICES = [50, 50, 50]
UPGRADE_MAX = [10, 10, 10]
# Gold for 20 minutes or more away; the offer's headline doubles it.
OFFLINE_GOLD = 50


def economy(wiring=None):
    """The upgrade manager and offline gold with its time stamp, always on. Their buttons,
    labels and panels belong to the UI (scripts/make_ui.py); `wiring` gives those reference
    fields by component type and field name, e.g. {"LevelUpManager": {"levelUpButtons": [...]},
    "OfflineGold": {"offlineUI": "...", "goldText": "...", "originalGoldButton": "..."}}."""
    wiring = wiring or {}
    upgrades = dict({"type": "LevelUpManager", "levelUpBasePrices": UPGRADE_BASE_PRICES,
                     "levelUpAddPrices": UPGRADE_ADD_PRICES, "levelUpMax": UPGRADE_MAX, "shop": "Shop"},
                    **wiring.get("LevelUpManager", {}))
    offline = dict({"type": "OfflineGold", "timeStamp": "Economy/OfflineGold", "earnGold": OFFLINE_GOLD,
                    "shop": "Shop"}, **wiring.get("OfflineGold", {}))
    return obj("Economy", None, [obj("Upgrades", [upgrades]),
                                 obj("OfflineGold", [{"type": "TimeStamp", "unit": 1}, offline])])


def wire(objects, wiring):
    """Merges the UI's references into the components they belong to ({object path: fields})."""
    for path, fields in wiring.items():
        names, node = path.split("/"), {"children": objects}
        for name in names:
            node = next(o for o in node["children"] if o.get("name") == name)
        comp = next(c for c in node["components"] if c["type"] == fields["type"])
        comp.update({k: v for k, v in fields.items() if k != "type"})


def services():
    """The ad adapters and manager, the reminders, the social and review wrappers: the object of
    objects/services.json (the services sandbox includes the same file), placed here whole so
    that the game can wire it to its screens."""
    with open(os.path.join(OBJECTS, "services.json")) as f:
        return json.load(f)["object"]


def services_wiring():
    """The gift screen's video button, hidden once a video has paid the gift; the stage's ad
    manager and review prompt."""
    return {"Services/Ads": {"type": "ADManagerForThisGame",
                             "freeWinGiftButton": make_ui.P("WinACarUI", "Open", "Video")},
            "Stage": {"type": "StageManager", "adManager": "Services/Ads",
                      "googleReview": "Services/Review"}}


def scene():
    with open(os.path.join(SCENES, "test_road.json")) as f:
        road = json.load(f)
    crosses, appear = crossings()
    courses = [city_course(), suburb_course(), harbour_course()]
    start_z = -5000
    objects = [
        stage(courses, crosses, appear),
        obj("Streaming", [{"type": "StreamingManager"}]),
        obj("Sun", [{"type": "Light", "color": [1, 0.96, 0.88], "intensity": 1.0}], rotation=[50, 30, 0]),
        end_line(),
        # Under the whole level: a rider flung past the road's edge, or past the laid road, lands
        # and the run ends.
        obj("CatchGround", [box_collider([600, 1, 14000])], position=(0, -0.5, 0), layer="Ground"),
        # The player's car models; the shop builds the chosen one at the start line.
        {"include": "../objects/cars.json", "position": [LANE0 + 2 * LANE, 0, start_z]},
        obj("Shop", [{"type": "Shop", "carsRoot": "Cars", "stageManager": "Stage",
                      "streamingManager": "Streaming", "carFollow": "CameraRig", "uiManager": "UI"}]),
        dict(passenger_item("TutorialPassenger"), position=[2, 0, start_z + 14], rotation=[0, 180, 0]),
        obj("Police", None, [police("PoliceA", -10.6, start_z - 6, 0), police("PoliceB", 10.6, start_z + 4, 180),
                             police("PoliceC", -10.6, start_z + 10, 0)]),
        obj("CameraRig", [{"type": "CarFollow", "distance": 4, "forwardVector": [0, 0, 1], "addPos": [0, 0, 0],
                           "smoothFollow": "Views/MainCamera", "passengerAddPos": [0, 0.6, 1.2]}]),
        # The UI manager keeps one of the views on and remembers the choice.
        obj("Views", None, [
            # The clear view comes before the follow, so that the follow's pose is back in place
            # when the follow takes its next step.
            obj("MainCamera", [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 420},
                               CLEAR_VIEW, {"type": "SmoothFollow", "distance": 12, "height": 7, "rotationDamping": 2.5,
                                "heightDamping": 3}, {"type": "AudioListener"}, SHAKE], position=(0, 7, start_z - 12)),
            obj("ChaseCamera", [{"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 420},
                                CLEAR_VIEW, {"type": "cam", "followPosition": [0, 2.6, -6.5],
                                 "lookAtOffset": [0, 1.1, 3], "useCarRotation": True, "followSpeed": 6,
                                 "FieldOfViewEffect": 0.45}, {"type": "AudioListener"}, SHAKE],
                position=(0, 3, start_z - 7), active=False)]),
        hud(),
        moments(),
        services(),
        economy(),
    ]
    objects.insert(len(objects) - 1, make_ui.panels())
    objects[0]["components"][0].update(make_ui.stage_fields())
    objects += make_showroom.objects()
    wire(objects, make_ui.wiring())
    wire(objects, services_wiring())
    return {
        "name": "GameScene",
        "//": "Written by scripts/make_game_scene.py: edit the script, not this file.",
        "layers": road["layers"],
        "physics": road["physics"],
        "render": {"ambient": [0.48, 0.5, 0.56], "skyColor": [0.6, 0.79, 0.97], "fog": True,
                   "fogDensity": 0.004, "fogColor": [0.74, 0.84, 0.95]},
        "assets": {
            "materials": {"Plain": {"color": [1, 1, 1]}},
            "animationClips": {"Spin": {k: v for k, v in SPIN.items() if k != "name"},
                               **make_ui.animation_clips()},
            "fonts": {"Digits": {"pointSampling": False}},
            "clips": {
                "StartEngine": {"synth": "engine", "seconds": 0.9, "frequency": 70, "volume": 0.35},
                "SaveMe": {"synth": "jingle", "seconds": 0.6, "frequency": 523, "notes": [0, 4, 7, 12], "volume": 0.45},
                "Success": {"synth": "jingle", "seconds": 0.8, "frequency": 440, "notes": [0, 4, 7, 12, 16], "volume": 0.45},
                "TrafficHorn": {"synth": "engine", "seconds": 0.35, "frequency": 220, "volume": 0.5},
                **make_ui.clips(), **make_showroom.clips()},
        },
        "objects": objects,
    }


def main():
    data = scene()
    # The panels name the game's components, fields and methods as the sources list them; one
    # the sources lack is a slip of a name, and the scene is not written with it.
    missing = make_ui.unwired()
    for line in missing:
        print("make_game_scene: not in the sources:", line, file=sys.stderr)
    if missing:
        sys.exit(1)
    write(os.path.join(SCENES, "GameScene.json"), data)


if __name__ == "__main__":
    main()
