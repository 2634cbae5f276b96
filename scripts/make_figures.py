#!/usr/bin/env python3
"""Writes the rider and passenger figures (assets/objects/rider.json, passenger.json).

Every character look is listed once below; the rider's two rigs and the passenger's rig are
built from the same list, so a passenger picked up on the road looks exactly like the rider
copy that takes its place (passenger number k is rider character k: passengerCharacter 0).

Run from anywhere: python3 scripts/make_figures.py
"""
import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
OUT = os.path.join(ROOT, "assets", "objects")


def rgb(h):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


SKIN = {"light": "#f2c9a0", "fair": "#e8b48a", "tan": "#c98e5e", "brown": "#9a6240",
        "dark": "#6b4128"}
DARK = "#222222"

# name, skin, hair colour, hair style, hat, hat colour, shirt, shirt detail, detail colour,
# pants, shoes, sleeves (short/long), extra (backpack/none), girl
LOOKS = [
    # rig 0: riders of the street
    ("Dan", "fair", "#5a3a1e", "short", "cap", "#d33a2c", "#3d7bd9", "stripe", "#ffffff",
     "#2f3b52", "#ffffff", "short", "none", False),
    ("Kofi", "dark", "#111111", "curly", "none", None, "#f2b233", "logo", "#d33a2c",
     "#3b3b3b", "#d33a2c", "short", "backpack", False),
    ("Mia", "light", "#e8c060", "ponytail", "none", None, "#e0508a", "stripe", "#ffe0f0",
     "#40a0c0", "#ffffff", "short", "none", True),
    ("Raj", "brown", "#1a1a1a", "short", "beanie", "#2f9e5a", "#8a5cc7", "logo", "#f2e05a",
     "#5c4a3a", "#333333", "long", "none", False),
    ("Olle", "light", "#c0c0c0", "bald", "tophat", "#202020", "#303a60", "vest", "#c8c8c8",
     "#202020", "#111111", "long", "none", False),
    ("Zed", "tan", "#2a9df4", "mohawk", "none", None, "#1e1e1e", "logo", "#2a9df4",
     "#3a3a3a", "#f24040", "short", "backpack", False),
    ("Ana", "tan", "#3a2010", "long", "headband", "#f2c230", "#2fb39a", "none", None,
     "#f2f2f2", "#2fb39a", "short", "none", True),
    ("Bo", "fair", "#d06020", "spiky", "none", None, "#58b040", "stripe", "#2a6020",
     "#304070", "#ffffff", "short", "none", False),
    ("Gus", "brown", "#404040", "short", "cowboy", "#8a5a2a", "#c83c3c", "vest", "#6a3a1a",
     "#3c4a6a", "#5a3a1a", "long", "none", False),
    ("Lena", "light", "#7a3010", "bun", "none", None, "#f0f0f0", "logo", "#3060d0",
     "#e05050", "#303030", "long", "backpack", True),
    # rig 1: couriers, each with a parcel
    ("Max", "fair", "#3a2a1a", "short", "helmet", "#f0a020", "#f08a20", "strap", "#3a2a1a",
     "#2a2a2a", "#f0f0f0", "short", "none", False),
    ("Yuki", "light", "#101010", "long", "cap", "#3070e0", "#f4f4f4", "strap", "#3070e0",
     "#30364a", "#3070e0", "short", "none", True),
    ("Sam", "dark", "#101010", "bald", "cap", "#f2d020", "#2050b0", "stripe", "#f2d020",
     "#202840", "#f2d020", "long", "none", False),
    ("Ivy", "tan", "#a02a2a", "ponytail", "helmet", "#e03a8a", "#90d040", "strap", "#4a3a2a",
     "#3a3a3a", "#ffffff", "short", "none", True),
    ("Leo", "brown", "#2a1a0a", "curly", "headband", "#e03030", "#e03030", "logo", "#ffffff",
     "#1a1a1a", "#e03030", "short", "backpack", False),
    ("Finn", "light", "#e8d080", "spiky", "beanie", "#d04020", "#40a0a0", "strap", "#2a2a2a",
     "#505a3a", "#6a4a2a", "long", "none", False),
    ("Nora", "fair", "#f0e0b0", "bun", "none", None, "#6040c0", "stripe", "#f0e060",
     "#2a2a50", "#f0f0f0", "short", "backpack", True),
    ("Ace", "tan", "#1a1a1a", "short", "cap", "#20a050", "#2a8a3a", "strap", "#f2e0a0",
     "#e8d8b0", "#2a2a2a", "short", "none", False),
    ("Tom", "fair", "#8a5a2a", "mohawk", "helmet", "#3a3a3a", "#d0d0d0", "logo", "#d03030",
     "#3050a0", "#202020", "long", "none", False),
    ("Rosa", "brown", "#1a0a0a", "long", "cowboy", "#c09060", "#c02050", "vest", "#f0c0d0",
     "#303030", "#8a4a2a", "short", "none", True),
]
RIG_SIZES = (10, 10)
DEFAULT_CHARACTER = 17


def part(shape, pos, color, rot=None, **dims):
    p = {"shape": shape}
    p.update(dims)
    p["position"] = [round(v, 4) for v in pos]
    if rot:
        p["rotation"] = rot
    p["color"] = rgb(color)
    return p


def box(pos, size, color, rot=None):
    return part("box", pos, color, rot, size=[round(v, 4) for v in size])


def sphere(pos, r, color):
    return part("sphere", pos, color, radius=r, rings=3, segments=6)


def capsule(pos, r, h, axis, color):
    return part("capsule", pos, color, radius=r, height=h, axis=axis, rings=1, segments=6)


def cyl(pos, r, h, color, segments=8):
    return part("cylinder", pos, color, radius=r, height=h, segments=segments, axis="y")


def mesh(parts):
    return {"shape": "parts", "parts": parts}


class Look:
    def __init__(self, t):
        (self.name, skin, hair, self.style, self.hat, hat, shirt, self.detail, detail, pants,
         shoes, self.sleeves, self.extra, self.girl) = t
        self.skin, self.hair, self.hatc, self.shirt = SKIN[skin], hair, hat, shirt
        self.detailc, self.pants, self.shoes = detail, pants, shoes


# --- the parts of a figure, each in the axes of the bone that carries it ---

def head_parts(k):
    s, hc = k.skin, k.hair
    c = 0.16  # head centre above the neck
    parts = [
        box((0, c, 0), (0.26, 0.28, 0.25), s),
        box((-0.06, c + 0.02, 0.126), (0.045, 0.05, 0.02), DARK),
        box((0.06, c + 0.02, 0.126), (0.045, 0.05, 0.02), DARK),
        box((0, c - 0.03, 0.135), (0.04, 0.05, 0.04), s),
        box((0, c - 0.085, 0.127), (0.08, 0.015, 0.01), "#8a2a2a"),
        box((-0.135, c, 0), (0.03, 0.07, 0.05), s),
        box((0.135, c, 0), (0.03, 0.07, 0.05), s),
    ]
    if k.girl:  # lashes
        parts += [box((-0.06, c + 0.055, 0.128), (0.06, 0.012, 0.02), DARK),
                  box((0.06, c + 0.055, 0.128), (0.06, 0.012, 0.02), DARK)]
    top = (0, c + 0.155, -0.005)
    cap_top = (0.28, 0.06, 0.27)
    st = k.style
    if st in ("short", "ponytail", "bun", "long", "spiky"):
        parts += [box(top, cap_top, hc), box((0, c + 0.05, -0.128), (0.28, 0.22, 0.04), hc),
                  box((-0.133, c + 0.09, -0.03), (0.03, 0.12, 0.2), hc),
                  box((0.133, c + 0.09, -0.03), (0.03, 0.12, 0.2), hc),
                  box((0, c + 0.12, 0.12), (0.28, 0.05, 0.04), hc)]
    if st == "long":
        parts += [box((0, c - 0.06, -0.14), (0.3, 0.36, 0.05), hc),
                  box((-0.148, c - 0.02, -0.05), (0.03, 0.3, 0.16), hc),
                  box((0.148, c - 0.02, -0.05), (0.03, 0.3, 0.16), hc)]
    if st == "ponytail":
        parts += [box((0, c - 0.02, -0.19), (0.08, 0.26, 0.08), hc, [-25, 0, 0]),
                  sphere((0, c + 0.09, -0.16), 0.05, k.detailc or hc)]
    if st == "bun":
        parts += [sphere((0, c + 0.2, -0.07), 0.085, hc)]
    if st == "spiky":
        for i, x in enumerate((-0.09, 0, 0.09)):
            parts.append(box((x, c + 0.2, -0.02), (0.06, 0.09, 0.06), hc, [20 * (i - 1), 0, 45]))
    if st == "mohawk":
        parts += [box((0, c + 0.2, -0.01), (0.06, 0.12, 0.27), hc),
                  box((0, c + 0.05, -0.128), (0.06, 0.2, 0.04), hc)]
    if st == "curly":
        for x in (-0.09, 0, 0.09):
            for z in (-0.08, 0.04):
                parts.append(sphere((x, c + 0.15, z), 0.075, hc))
        parts += [sphere((0, c + 0.05, -0.12), 0.1, hc)]
    if st == "bald":
        parts += [box((0, c - 0.02, -0.127), (0.27, 0.06, 0.03), hc)]
    parts += hat_parts(k, c)
    return parts


def hat_parts(k, c):
    h, hat = k.hatc, k.hat
    if hat == "cap":
        return [box((0, c + 0.17, -0.005), (0.29, 0.08, 0.28), h),
                box((0, c + 0.14, 0.18), (0.26, 0.02, 0.14), h),
                box((0, c + 0.215, 0), (0.04, 0.02, 0.04), "#ffffff")]
    if hat == "beanie":
        return [box((0, c + 0.17, -0.005), (0.3, 0.13, 0.29), h),
                box((0, c + 0.105, -0.005), (0.31, 0.04, 0.3), "#ffffff"),
                sphere((0, c + 0.26, 0), 0.045, "#ffffff")]
    if hat == "tophat":
        return [cyl((0, c + 0.15, 0), 0.2, 0.02, h, 10), cyl((0, c + 0.27, 0), 0.12, 0.24, h),
                cyl((0, c + 0.19, 0), 0.125, 0.04, "#b02020")]
    if hat == "helmet":
        return [box((0, c + 0.16, -0.01), (0.31, 0.13, 0.31), h),
                box((0, c + 0.235, -0.01), (0.24, 0.04, 0.25), h),
                box((0, c + 0.17, -0.01), (0.05, 0.06, 0.33), "#ffffff"),
                box((0, c + 0.1, 0.15), (0.3, 0.03, 0.04), DARK)]
    if hat == "cowboy":
        return [cyl((0, c + 0.15, 0), 0.26, 0.025, h, 12),
                box((0, c + 0.22, 0), (0.24, 0.13, 0.22), h),
                box((0, c + 0.18, 0), (0.25, 0.03, 0.23), DARK)]
    if hat == "headband":
        return [box((0, c + 0.09, 0), (0.275, 0.04, 0.265), h)]
    return []


def torso_parts(k, width):
    w, sh, d = width, k.shirt, k.detailc
    parts = [box((0, 0.21, 0), (w, 0.42, 0.24), sh),
             cyl((0, 0.45, 0), 0.06, 0.08, k.skin),
             box((0, 0.395, 0.115), (0.12, 0.05, 0.02), k.skin)]
    if k.girl:
        parts += [box((0, 0.3, 0.13), (w - 0.1, 0.1, 0.03), sh)]
    if k.detail == "stripe":
        parts += [box((0, 0.24, 0), (w + 0.01, 0.07, 0.25), d)]
    elif k.detail == "logo":
        parts += [box((0, 0.27, 0.122), (0.12, 0.12, 0.01), d),
                  box((0, 0.27, -0.122), (0.18, 0.18, 0.01), d)]
    elif k.detail == "vest":
        parts += [box((-w / 2 + 0.06, 0.22, 0.122), (0.1, 0.4, 0.015), d),
                  box((w / 2 - 0.06, 0.22, 0.122), (0.1, 0.4, 0.015), d),
                  box((0, 0.22, -0.122), (w - 0.02, 0.4, 0.015), d)]
    elif k.detail == "strap":
        parts += [box((0, 0.23, 0.123), (0.06, 0.5, 0.012), d, [0, 0, 40]),
                  box((0, 0.23, -0.123), (0.06, 0.5, 0.012), d, [0, 0, -40]),
                  box((w / 2 - 0.02, 0.03, 0.05), (0.1, 0.14, 0.16), d)]
    if k.extra == "backpack":
        parts += [box((0, 0.25, -0.18), (0.26, 0.3, 0.12), d or "#404040"),
                  box((0, 0.18, -0.245), (0.2, 0.12, 0.02), "#303030")]
    return parts


def hip_parts(k, width):
    parts = [box((0, 0, 0), (width - 0.02, 0.2, 0.24), k.pants),
             box((0, 0.09, 0), (width - 0.01, 0.04, 0.245), "#2a2a2a")]
    if k.girl:
        parts += [box((0, -0.03, 0.02), (width + 0.06, 0.16, 0.32), k.pants)]
    return parts


def arm_colour(k):
    return k.shirt if k.sleeves == "long" else k.skin


# Seated rider: upper arms hang down, forearms rest forward, legs stretched forward.
def rider_bone_meshes(k, width):
    sleeve, fore = k.shirt, arm_colour(k)
    upper_arm = [capsule((0, -0.15, 0), 0.065, 0.32, "y", sleeve)]
    lower_arm = [capsule((0, 0, 0.14), 0.055, 0.3, "z", fore),
                 box((0, 0, 0.31), (0.09, 0.09, 0.1), k.skin)]
    upper_leg = [capsule((0, 0, 0.2), 0.085, 0.46, "z", k.pants)]
    shin = k.skin if k.girl else k.pants
    lower_leg = [capsule((0, 0, 0.18), 0.07, 0.42, "z", shin),
                 box((0, 0.04, 0.41), (0.13, 0.17, 0.09), k.shoes)]
    return {"Hip": hip_parts(k, width), "Spine": torso_parts(k, width),
            "Head": head_parts(k), "UpperArmL": upper_arm, "LowerArmL": lower_arm,
            "UpperArmR": upper_arm, "LowerArmR": lower_arm, "UpperLegL": upper_leg,
            "LowerLegL": lower_leg, "UpperLegR": upper_leg, "LowerLegR": lower_leg}


# Standing passenger: one bone per arm and per leg, hanging straight down.
def passenger_bone_meshes(k, width):
    arm = [capsule((0, -0.16, 0), 0.065, 0.34, "y", k.shirt),
           capsule((0, -0.43, 0), 0.055, 0.28, "y", arm_colour(k)),
           box((0, -0.6, 0.01), (0.09, 0.1, 0.09), k.skin)]
    shin = k.skin if k.girl else k.pants
    leg = [capsule((0, -0.22, 0), 0.085, 0.46, "y", k.pants),
           capsule((0, -0.6, 0), 0.07, 0.4, "y", shin),
           box((0, -0.82, 0.04), (0.13, 0.09, 0.22), k.shoes)]
    return {"Hip": hip_parts(k, width), "Spine": torso_parts(k, width),
            "Head": head_parts(k), "ArmL": arm, "ArmR": arm, "LegL": leg, "LegR": leg}


RIDER_BONES = ["Hip", "Spine", "Head", "UpperArmL", "LowerArmL", "UpperArmR", "LowerArmR",
               "UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR"]
PASSENGER_BONES = ["Hip", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"]
WHITE = {"color": [1, 1, 1]}


def bone_name(path):
    parts = path.split("/")
    return parts[-2] if parts[-1] == "Pose" else parts[-1]


def model(name, k, bone_paths, meshes, active):
    return {"name": name, "active": active, "components": [
        {"type": "SkinnedMeshRenderer", "bones": bone_paths,
         "boneMeshes": [mesh(meshes[bone_name(b)]) for b in bone_paths],
         "material": WHITE},
        {"type": "CharacterInfo", "isGirl": k.girl}]}


# --- the rider's ragdoll ---

def body(mass, drag=0.05, angular=0.3):
    return {"type": "Rigidbody", "mass": mass, "drag": drag, "angularDrag": angular}


def relay(hip_path, dead):
    return {"type": "RagdollCollider", "isTouchDead": dead, "boneHip": hip_path}


def char_joint(parent, axis, low, high, swing1, swing2):
    return {"type": "CharacterJoint", "connectedBody": parent, "axis": axis,
            "swingAxis": [0, 1, 0] if axis != [0, 1, 0] else [1, 0, 0],
            "lowTwistLimit": {"limit": low}, "highTwistLimit": {"limit": high},
            "swing1Limit": {"limit": swing1}, "swing2Limit": {"limit": swing2}}


def fixed(plate):
    return {"type": "FixedJoint", "connectedBody": plate}


def bone(name, pos, comps, children=()):
    o = {"name": name, "layer": "RagDoll", "position": [round(v, 4) for v in pos],
         "components": comps}
    if children:
        o["children"] = list(children)
    return o


# While the figure rides, a limb without a body of its own is drawn at its pose child, which
# swings against the car's pushes within the limb's joint limits.
SWINGING = ["Hip/Spine/Head", "Hip/Spine/UpperArmL", "Hip/Spine/UpperArmL/LowerArmL",
            "Hip/Spine/UpperArmR", "Hip/Spine/UpperArmR/LowerArmR", "Hip/UpperLegL",
            "Hip/UpperLegL/LowerLegL", "Hip/UpperLegR", "Hip/UpperLegR/LowerLegR"]
POSE = {"name": "Pose"}


def skeleton(rig, width, shoulder):
    p = f"Rider/{rig}"
    hip, spine, plate = f"{p}/Hip", f"{p}/Hip/Spine", f"{p}/AttachPlate"

    def arm(side, x):
        up = f"{spine}/UpperArm{side}"
        return bone(f"UpperArm{side}", (x, 0.38, 0), [
            body(0.6),
            {"type": "CapsuleCollider", "radius": 0.065, "height": 0.32, "direction": 1,
             "center": [0, -0.15, 0]},
            char_joint(spine, [0, 0, 1], -70, 70, 50, 50), relay(hip, False)], [
            bone(f"LowerArm{side}", (0, -0.3, 0), [
                body(0.4),
                {"type": "CapsuleCollider", "radius": 0.055, "height": 0.34, "direction": 2,
                 "center": [0, 0, 0.16]},
                char_joint(up, [1, 0, 0], -90, 10, 15, 15), fixed(plate),
                relay(hip, False)], [POSE]), POSE])

    def leg(side, x):
        up = f"{hip}/UpperLeg{side}"
        return bone(f"UpperLeg{side}", (x, -0.04, 0.02), [
            body(1.2),
            {"type": "CapsuleCollider", "radius": 0.085, "height": 0.46, "direction": 2,
             "center": [0, 0, 0.2]},
            char_joint(hip, [1, 0, 0], -40, 60, 25, 25), relay(hip, False)], [
            bone(f"LowerLeg{side}", (0, 0, 0.4), [
                body(0.9),
                {"type": "CapsuleCollider", "radius": 0.07, "height": 0.44, "direction": 2,
                 "center": [0, 0, 0.2]},
                char_joint(up, [1, 0, 0], 0, 100, 10, 10), fixed(plate),
                relay(hip, False)], [POSE]), POSE])

    return bone("Hip", (0, 0.14, 0), [
        body(3),
        {"type": "BoxCollider", "size": [width - 0.02, 0.2, 0.24]},
        # Rocks forward and back on the plate once the stiff joints let go.
        {"type": "HingeJoint", "connectedBody": plate, "axis": [1, 0, 0], "useLimits": True,
         "limits": {"min": -30, "max": 30}, "useSpring": True,
         "spring": {"spring": 80, "damper": 6, "targetPosition": 0}},
        fixed(plate), relay(hip, True), SHADOW], [
        bone("Spine", (0, 0.1, 0), [
            body(3),
            {"type": "BoxCollider", "size": [width, 0.42, 0.24], "center": [0, 0.21, 0]},
            char_joint(hip, [1, 0, 0], -25, 35, 15, 20), fixed(plate), relay(hip, True)], [
            bone("Head", (0, 0.46, 0), [
                body(1),
                {"type": "SphereCollider", "radius": 0.15, "center": [0, 0.16, 0]},
                char_joint(spine, [1, 0, 0], -30, 30, 40, 25), fixed(plate),
                relay(hip, True)], [POSE]),
            arm("L", -shoulder), arm("R", shoulder)]),
        leg("L", -0.11), leg("R", 0.11)])


# A soft spot on the ground under every figure, following its hip wherever it is flung.
SHADOW = {"type": "BlobShadow", "size": [0.7, 0.5], "opacity": 0.45, "fadeHeight": 7}


def parcel():
    card, tape = "#b98a55", "#e8d8a8"
    return {"name": "DeliveryBox", "active": False, "components": [
        # Carried kinematic so it rides with the plate; dropping it makes it a free body.
        {"type": "Rigidbody", "mass": 0.8, "isKinematic": True},
        {"type": "BoxCollider", "size": [0.26, 0.22, 0.26]},
        {"type": "MeshRenderer", "material": WHITE, "mesh": mesh([
            box((0, 0, 0), (0.3, 0.24, 0.3), card),
            box((0, 0.121, 0), (0.06, 0.005, 0.3), tape),
            box((0, 0, 0.151), (0.06, 0.24, 0.005), tape),
            box((0, 0, -0.151), (0.06, 0.24, 0.005), tape),
            box((0.07, 0.02, 0.152), (0.1, 0.07, 0.004), "#ffffff"),
            box((0.151, -0.04, 0), (0.004, 0.05, 0.12), "#d03030")])}]}


def rig(index, looks, first, width, shoulder, active, with_box, selected):
    name = f"Rig{index}"
    p = f"Rider/{name}"
    drawn_at = ["Hip", "Hip/Spine"] + [path + "/Pose" for path in SWINGING]
    bone_paths = [p + "/" + path for path in drawn_at]
    models = [model(f"Look{first + i:02d}", k, bone_paths, rider_bone_meshes(k, width),
                    first + i == selected) for i, k in enumerate(looks)]
    chosen = selected - first if 0 <= selected - first < len(looks) else None
    plate = {"name": "AttachPlate", "position": [0, 0.14, 0],
             "components": [{"type": "Rigidbody", "mass": 5, "isKinematic": True}]}
    if with_box:
        plate["children"] = [parcel()]
    rig_list = {"type": "CharacterList",
                "characters": [f"{p}/Models/Look{first + i:02d}" for i in range(len(looks))],
                "boneHip": f"{p}/Hip", "boneSpine03": f"{p}/Hip/Spine",
                "attachPlate": f"{p}/AttachPlate", "removeFixedPoint": f"{p}/Hip",
                # Everything but the hip's hinge: the figure sits still until let go.
                "removeFixedPoints": [f"{p}/Hip/Spine", f"{p}/Hip/Spine/Head",
                                      f"{p}/Hip/Spine/UpperArmL/LowerArmL",
                                      f"{p}/Hip/Spine/UpperArmR/LowerArmR",
                                      f"{p}/Hip/UpperLegL/LowerLegL",
                                      f"{p}/Hip/UpperLegR/LowerLegR"],
                # Riding let go, the torso bends and sways on its own joint; the head, arms
                # and legs ride stiff with the torso or the hip until the crash.
                "looseBones": [f"{p}/Hip/Spine"],
                "limbPoses": [f"{p}/{path}/Pose" for path in SWINGING]}
    if chosen is not None:
        rig_list["selectedCharacter"] = f"{p}/Models/Look{selected:02d}"
        rig_list["selectedCharacterRoot"] = f"{p}/Models"
    if with_box:
        rig_list["deliveryBox"] = f"{p}/AttachPlate/DeliveryBox"
    return {"name": name, "active": active, "components": [rig_list], "children": [
        plate, skeleton(name, width, shoulder),
        {"name": "Models", "active": chosen is not None, "children": models}]}


def rider_file(looks):
    a, b = RIG_SIZES
    sel = DEFAULT_CHARACTER
    rigs = [rig(0, looks[:a], 0, 0.4, 0.25, sel < a, False, sel),
            rig(1, looks[a:a + b], a, 0.36, 0.22, sel >= a, True, sel)]
    return {"//": "Written by scripts/make_figures.py; edit the looks there.",
            "object": {"name": "Rider", "components": [
                {"type": "RagdollPlayer", "characterLists": ["Rider/Rig0", "Rider/Rig1"],
                 "passengerCharacter": 0, "selectedCharacter": sel,
                 "selectedCharacterList": "Rider/Rig1" if sel >= a else "Rider/Rig0"}],
                "children": rigs}}


# --- the waiting passenger ---

def key(t, x, y, z):
    return [t, x, y, z]


def idle_clips():
    arm = "Figure/Hip/Spine/Arm"
    wave = {"name": "Wave", "wrap": "loop", "length": 1.2, "curves": [
        {"path": arm + "R", "rotation": [key(0, 0, 0, 150), key(0.3, 0, 0, 170),
                                         key(0.6, 0, 0, 135), key(0.9, 0, 0, 170),
                                         key(1.2, 0, 0, 150)]},
        {"path": arm + "L", "rotation": [key(0, 0, 0, -8), key(1.2, 0, 0, -8)]},
        {"path": "Figure/Hip/Spine/Head", "rotation": [key(0, 0, 0, 0), key(0.6, 0, 0, -8),
                                                       key(1.2, 0, 0, 0)]}]}
    look = {"name": "LookAround", "wrap": "loop", "length": 3.0, "curves": [
        {"path": "Figure/Hip/Spine/Head", "rotation": [
            key(0, 0, 0, 0), key(0.7, 5, 55, 0), key(1.3, 5, 55, 0), key(1.8, 0, 0, 0),
            key(2.3, 5, -55, 0), key(2.7, 5, -55, 0), key(3.0, 0, 0, 0)]},
        {"path": "Figure/Hip/Spine", "rotation": [key(0, 0, 0, 0), key(1.0, 0, 15, 0),
                                                  key(2.5, 0, -15, 0), key(3.0, 0, 0, 0)]},
        {"path": arm + "L", "rotation": [key(0, 0, 0, -10), key(3.0, 0, 0, -10)]},
        {"path": arm + "R", "rotation": [key(0, 0, 0, 10), key(3.0, 0, 0, 10)]}]}
    hop = {"name": "Hop", "wrap": "loop", "length": 0.6, "curves": [
        {"path": "Figure", "position": [key(0, 0, 0, 0), key(0.3, 0, 0.28, 0),
                                        key(0.6, 0, 0, 0)]},
        {"path": arm + "L", "rotation": [key(0, 0, 0, -20), key(0.3, 0, 0, -120),
                                         key(0.6, 0, 0, -20)]},
        {"path": arm + "R", "rotation": [key(0, 0, 0, 20), key(0.3, 0, 0, 120),
                                         key(0.6, 0, 0, 20)]},
        {"path": "Figure/Hip/LegL", "rotation": [key(0, 0, 0, 0), key(0.3, -25, 0, 0),
                                                 key(0.6, 0, 0, 0)]},
        {"path": "Figure/Hip/LegR", "rotation": [key(0, 0, 0, 0), key(0.3, -25, 0, 0),
                                                 key(0.6, 0, 0, 0)]}]}
    cheer = {"name": "Cheer", "wrap": "loop", "length": 0.8, "curves": [
        {"path": arm + "L", "rotation": [key(0, 0, 0, -150), key(0.4, 0, 0, -175),
                                         key(0.8, 0, 0, -150)]},
        {"path": arm + "R", "rotation": [key(0, 0, 0, 175), key(0.4, 0, 0, 150),
                                         key(0.8, 0, 0, 175)]},
        {"path": "Figure/Hip/Spine", "rotation": [key(0, 0, 0, 0), key(0.4, -8, 0, 0),
                                                  key(0.8, 0, 0, 0)]}]}
    return [wave, look, hop, cheer]


def passenger_file(looks):
    bone_paths = ["Passenger/Figure/Hip", "Passenger/Figure/Hip/Spine",
                  "Passenger/Figure/Hip/Spine/Head", "Passenger/Figure/Hip/Spine/ArmL",
                  "Passenger/Figure/Hip/Spine/ArmR", "Passenger/Figure/Hip/LegL",
                  "Passenger/Figure/Hip/LegR"]
    a = RIG_SIZES[0]
    models = [model(f"Look{i:02d}", k, bone_paths,
                    passenger_bone_meshes(k, 0.4 if i < a else 0.36), False)
              for i, k in enumerate(looks)]
    # Waiting figures face the oncoming car, which drives towards +z.
    figure = {"name": "Figure", "rotation": [0, 180, 0], "children": [
        {"name": "Hip", "position": [0, 0.9, 0], "components": [SHADOW], "children": [
            {"name": "Spine", "position": [0, 0.1, 0], "children": [
                {"name": "Head", "position": [0, 0.46, 0]},
                {"name": "ArmL", "position": [-0.25, 0.38, 0]},
                {"name": "ArmR", "position": [0.25, 0.38, 0]}]},
            {"name": "LegL", "position": [-0.11, -0.05, 0]},
            {"name": "LegR", "position": [0.11, -0.05, 0]}]}]}
    return {"//": "Written by scripts/make_figures.py; edit the looks there.",
            "object": {"name": "Passenger", "components": [
                {"type": "Passenger", "characterList": "Passenger", "animator": "Passenger"},
                {"type": "CharacterList",
                 "characters": [f"Passenger/Models/Look{i:02d}" for i in range(len(looks))]},
                {"type": "Animator", "clips": idle_clips()},
                {"type": "BoxCollider", "isTrigger": True, "size": [1.0, 1.9, 1.0],
                 "center": [0, 0.95, 0]}],
                "children": [figure, {"name": "Models", "children": models}]}}


def readable(data):
    """Indented JSON with each mesh part and each number list on one line."""
    text = json.dumps(data, indent=1)
    text = re.sub(r"\[\s+([-\d.e,\s]+?)\s+\]",
                  lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", text)
    text = re.sub(r"\{\s+(\"shape\": \"(?:box|sphere|capsule|cylinder)\"[^{}]*?)\s+\}",
                  lambda m: "{" + " ".join(m.group(1).split()) + "}", text)
    return text


def write(name, data):
    path = os.path.join(OUT, name)
    os.makedirs(OUT, exist_ok=True)
    with open(path, "w") as f:
        f.write(readable(data) + "\n")
    print("wrote", os.path.relpath(path, ROOT))


def main():
    looks = [Look(t) for t in LOOKS]
    assert len(looks) == sum(RIG_SIZES) and DEFAULT_CHARACTER < len(looks)
    write("rider.json", rider_file(looks))
    write("passenger.json", passenger_file(looks))


if __name__ == "__main__":
    main()
