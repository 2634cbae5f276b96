#!/usr/bin/env python3
"""The game scene's 2D screens: one canvas ("UI") in portrait 540x960 reference units holding
the UI manager, its nine panels (title, HUD, pause, continue, result with the coin dial, prize,
coin, garage, gift) and the offline-gold offer drawn over them, plus the UI's sounds and music.

scripts/make_game_scene.py calls `panels()` for the objects, `clips()` for the sounds and
`stage_fields()` for what the stage refers to here.

One look everywhere: DejaVu Sans Bold, white text with a dark outline over the road, rounded
buttons with a darker lip under the face, every tappable thing at least 88 units tall.

A button or field is wired only to what exists in the source tree (a component type, its field,
its scene-callable method): the scene must load on every branch. What is left out is listed by
`unwired()` and printed by make_game_scene.py.
"""
import glob
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))

# ------------------------------------------------------------------ what the code offers
_SOURCES = None


def _scan():
    """Component types with their listed fields and methods, read from the sources: a field list
    lives in the component's own header or source, named after it."""
    global _SOURCES
    if _SOURCES is not None:
        return _SOURCES
    types = {}
    folders = ["engine", "game", "vehicle", "riders", "course", "stage", "economy", "screens",
               "services"]
    for folder in folders:
        for path in glob.glob(os.path.join(ROOT, folder, "**", "*.*"), recursive=True):
            if not path.endswith((".h", ".cpp")):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            stem = os.path.splitext(os.path.basename(path))[0]
            entry = types.setdefault(stem, {"registered": False, "fields": set(), "methods": set()})
            if re.search(r"DASHPILE_COMPONENT\(\s*%s\s*\)" % re.escape(stem), text):
                entry["registered"] = True
            entry["fields"].update(re.findall(r'\.Add\(\s*"(\w+)"', text))
            entry["methods"].update(re.findall(r'\.Method\(\s*"(\w+)"', text))
    _SOURCES = {k: v for k, v in types.items() if v["registered"]}
    return _SOURCES


_UNWIRED = []


def unwired():
    return list(_UNWIRED)


def has_type(name):
    return name in _scan()


def component(type_name, where, **fields):
    """A component of a game type with the given fields; a type or field the sources do not
    list is noted (the scene is then not written) and left out."""
    types = _scan()
    if type_name not in types:
        _UNWIRED.append("%s on %s (no such component type)" % (type_name, where))
        return None
    known = types[type_name]["fields"]
    c = {"type": type_name}
    for k, v in fields.items():
        if k in known:
            c[k] = v
        else:
            _UNWIRED.append("%s.%s on %s" % (type_name, k, where))
    return c


def call(target, type_name, method):
    return (target, type_name, method)


def _calls(calls, where):
    out = []
    types = _scan()
    for target, type_name, method in calls:
        if type_name in types and method in types[type_name]["methods"]:
            out.append({"target": target, "component": type_name, "method": method})
        else:
            _UNWIRED.append("%s -> %s.%s" % (where, type_name, method))
    return out


# ------------------------------------------------------------------ the look
def hexc(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


WHITE = [1, 1, 1, 1]
INK = hexc("#141a2b")                 # outlines and shadows under text
PANEL = hexc("#18203a", 0.88)         # cards over the road
PANEL_EDGE = hexc("#ffffff", 0.14)
DIM = hexc("#070b16", 0.55)           # dims the road behind a modal card
GOLD = hexc("#ffd23f")
GOLD_DARK = hexc("#d08a00")
TRACK = hexc("#ffffff", 0.22)

BUTTONS = {  # face, lip
    "green": (hexc("#3ccf5e"), hexc("#23913c")),
    "orange": (hexc("#ff9f1c"), hexc("#c46a00")),
    "blue": (hexc("#3b8cf0"), hexc("#2459a8")),
    "purple": (hexc("#a45cf0"), hexc("#6c33b0")),
    "red": (hexc("#f0454f"), hexc("#a8232c")),
    "grey": (hexc("#5d6780"), hexc("#394055")),
}

TAP = "Tap"
LIP = 7
MIN_TAP = 88


def rect(size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max if anchor_max else anchor), "pivot": list(pivot),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(inset=0):
    return rect((-2 * inset, -2 * inset), (0, 0), (0, 0), (1, 1))


def image(color, shape=None, radius=0, line=0, fill=None, method="Radial360"):
    c = {"type": "Image", "color": color}
    if shape:
        c["shape"] = shape
    if radius:
        c["cornerRadius"] = radius
    if line:
        c["lineWidth"] = line
    if fill is not None:
        c.update({"imageType": "Filled", "fillMethod": method, "fillAmount": fill})
    return c


def text(s, size=32, color=WHITE, align="MiddleCenter", bold=True, outline=2.5, shadow=True):
    c = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align,
         "bold": bold, "wrap": False}
    if outline:
        c.update({"outlineWidth": outline, "outlineColor": INK})
    if shadow:
        c.update({"shadowColor": hexc("#000000", 0.35), "shadowOffset": [0, -3]})
    return c


def node(name, components=(), children=(), active=None, rotation=None):
    o = {"name": name, "components": [c for c in components if c]}
    if children:
        o["children"] = [c for c in children if c]
    if active is not None:
        o["active"] = active
    if rotation is not None:
        o["rotation"] = [0, 0, rotation]
    return o


def label(name, s, size, pos=(0, 0), box=(400, 60), anchor=(0.5, 0.5), **kw):
    return node(name, [rect(box, pos, anchor), text(s, size, **kw)])


# ------------------------------------------------------------------ icons (shapes)
def coin_icon(name="Coin", size=40, pos=(0, 0), anchor=(0.5, 0.5)):
    return node(name, [rect((size, size), pos, anchor), image(GOLD, "Ellipse")], [
        node("Rim", [stretch(), image(GOLD_DARK, "Ellipse", line=max(2, size * 0.09))]),
        node("Face", [stretch(size * 0.26), image(hexc("#fff1a8", 0.9), "Ellipse", line=size * 0.06)])])


def heart_icon(name, size=46, pos=(0, 0), anchor=(0.5, 0.5)):
    return node(name, [rect((size, size * 0.92), pos, anchor), image(hexc("#ff3b57"), "Heart")], [
        node("Edge", [stretch(), image(hexc("#8e1024"), "Heart", line=2.5)]),
        node("Shine", [rect((size * 0.22, size * 0.16), (-size * 0.18, size * 0.18)),
                       image(hexc("#ffffff", 0.55), "Ellipse")])])


def star_icon(name, size=44, pos=(0, 0), anchor=(0.5, 0.5), active=None):
    return node(name, [rect((size, size), pos, anchor), image(GOLD, "Star")], [
        node("Edge", [stretch(), image(GOLD_DARK, "Star", line=2.5)])], active=active)


def rank_stars(size, gap):
    """Stars 1 to 3 of a rank. The first carries dim stars in the other two places, so three
    places show whenever a rank does, however many stars it earns."""
    slots = [node("Slot%d" % i, [rect((size, size), (gap * (i - 1), 0)),
                                  image(hexc("#ffffff", 0.18), "Star")]) for i in (2, 3)]
    first = star_icon("Star1", size, (-gap, 0))
    first["children"] += slots
    return [first] + [star_icon("Star%d" % i, size, (gap * (i - 2), 0)) for i in (2, 3)]


def arrow_icon(name, size, pos=(0, 0), turn=0, color=WHITE, anchor=(0.5, 0.5)):
    return node(name, [rect(size, pos, anchor), image(color, "Triangle")], rotation=turn)


def lock_icon(name, size=44, pos=(0, 0)):
    return node(name, [rect((size, size), pos)], [
        node("Shackle", [rect((size * 0.62, size * 0.7), (0, size * 0.2)),
                         image(hexc("#c9d2e6"), "Ellipse", line=size * 0.12)]),
        node("Body", [rect((size * 0.86, size * 0.58), (0, -size * 0.16)),
                      image(hexc("#e8b923"), radius=size * 0.1)]),
        node("Hole", [rect((size * 0.14, size * 0.22), (0, -size * 0.16)),
                      image(hexc("#5a4300"), radius=size * 0.07)])])


def ad_badge(name="AdBadge", pos=(0, 0), anchor=(1, 1), active=False):
    """Marks a button whose offer is a rewarded video."""
    return node(name, [rect((62, 34), pos, anchor), image(hexc("#ff3d7f"), radius=10)], [
        arrow_icon("Play", (14, 14), (-13, 0), -90),
        label("Ad", "AD", 17, (10, 0), (36, 30), outline=0, shadow=False)], active=active)


# ------------------------------------------------------------------ buttons
def button(name, caption, style="green", size=(300, 96), pos=(0, 0), anchor=(0.5, 0.5),
           calls=(), text_size=34, children=(), active=None, radius=None, caption_pos=(0, 0),
           interactable=True):
    """Face over a darker lip, with a soft gloss; the whole rect takes the tap."""
    assert size[1] >= MIN_TAP, name + " is too small for a thumb"
    face, lip = BUTTONS[style]
    r = radius if radius is not None else min(26, size[1] / 2)
    parts = [
        node("Face", [rect((0, -LIP), (0, LIP / 2), (0, 0), (1, 1)), image(face, radius=r)]),
        node("Gloss", [rect((-16, size[1] * 0.32), (0, -size[1] * 0.16 - 3), (0, 1), (1, 1)),
                       image(hexc("#ffffff", 0.16), radius=r * 0.7)]),
    ]
    if caption:
        parts.append(node("Label", [rect((0, -LIP), (caption_pos[0], caption_pos[1] + LIP / 2),
                                         (0, 0), (1, 1)), text(caption, text_size)]))
    b = {"type": "Button", "onClick": _calls(calls, name), "clickSound": TAP,
         "pressedColor": [0.8, 0.8, 0.86, 1], "disabledColor": [0.55, 0.55, 0.6, 0.75]}
    if not interactable:
        b["interactable"] = False
    return node(name, [rect(size, pos, anchor), image(lip, radius=r), b],
                parts + list(children), active=active)


def round_button(name, caption, style, pos, icon=None, calls=(), anchor=(0.5, 0.5), active=None):
    """A 96-unit round menu button with an icon and a small caption under it."""
    return button(name, None, style, (96, 96), pos, anchor, calls, radius=48, active=active,
                  children=[c for c in (icon, label("Caption", caption, 17, (0, -64), (140, 28)))
                            if c])


def back_button(name="Back", calls=()):
    return button(name, None, "grey", (96, 96), (62, -64), (0, 1), calls, radius=48,
                  children=[arrow_icon("Arrow", (34, 38), (-3, 4), 90),
                            label("Caption", "BACK", 17, (0, -64), (120, 28))])


def priced(b, path, more=None):
    """Makes button node `b` (at `path`) answer a tap the stored gold cannot pay: its price dims
    while the gold is short, and a tap then shakes it and says so for a moment (a "not enough
    gold" line over it), bumping `more` (the other way to the prize) where there is one. The
    gate's call comes after the button's own, which stays the click's operation."""
    gate = {"type": "PriceGate", "priceText": path + "/Price", "shortMessage": path + "/Short",
            "dimColor": [1, 1, 1, 0.4]}
    if more:
        gate["moreGold"] = more
    b["components"].append(gate)
    click = [c for c in b["components"] if c["type"] == "Button"][0]
    click["onClick"] = click["onClick"] + _calls([(path, "PriceGate", "Tapped")], b["name"])
    height = b["components"][0]["sizeDelta"][1]
    b["children"].append(node("Short", [rect((360, 40), (0, height / 2 + 26)),
                                        text("not enough gold", 28, color=hexc("#ff5a5a"), outline=3)],
                              active=False))
    return b


def card(name, size, pos=(0, 0), children=(), anchor=(0.5, 0.5), color=PANEL):
    return node(name, [rect(size, pos, anchor), image(color, radius=30)],
                [node("Edge", [stretch(), image(PANEL_EDGE, radius=30, line=2)])] + list(children))


def pill(name, size, pos, anchor=(0.5, 0.5), color=hexc("#0c1224", 0.72), children=()):
    return node(name, [rect(size, pos, anchor), image(color, radius=size[1] / 2)], children)


def blocker(name="Blocker", color=DIM):
    """A full-screen backdrop that takes taps, so nothing behind a modal card reacts."""
    return node(name, [stretch(), image(color),
                       {"type": "Button", "pressedColor": [1, 1, 1, 1]}])


def slider(name, size, pos, value=0, fill_color=GOLD, track=hexc("#0c1224", 0.75), handle=None,
           interactable=False, calls=(), max_value=1, whole=False, anchor=(0.5, 0.5), path=None,
           caption=None):
    """A bar: a rounded track, a rounded fill that follows the value, an optional knob and an
    optional caption on its left that comes and goes with it."""
    p = path or name
    r = size[1] / 2
    kids = [node("Track", [stretch(), image(track, radius=r)],
                 [node("Edge", [stretch(), image(hexc("#ffffff", 0.3), radius=r, line=2)])]),
            node("FillArea", [stretch(3)], [node("Fill", [stretch(), image(fill_color, radius=r - 3)])])]
    s = {"type": "Slider", "value": value, "maxValue": max_value, "wholeNumbers": whole,
         "interactable": interactable, "fillRect": p + "/FillArea/Fill",
         "onValueChanged": _calls(calls, name)}
    if handle:
        kids.append(node("HandleArea", [stretch()], [
            # The handle spans the bar's height; its size adds what it stands out.
            node("Handle", [rect((handle, handle - size[1])), image(WHITE, "Ellipse")],
                 [node("Ring", [stretch(), image(hexc("#2a3350"), "Ellipse", line=3)])])]))
        s["handleRect"] = p + "/HandleArea/Handle"
    if caption:
        kids.append(label("Caption", caption, 22, (-size[0] / 2 - 56, 0), (100, 30),
                          color=hexc("#b8c6e8")))
    return node(name, [rect(size, pos, anchor), s], kids)


# ------------------------------------------------------------------ paths
UI = "UI"


def P(*parts):
    return "/".join((UI,) + parts)


STAGE = "Stage"
MANAGER = UI  # the UI manager sits on the canvas object
# The screens' logic lives on objects of its own (scripts/make_game_scene.py and
# scripts/make_showroom.py make them); the panels call them and hand them their UI objects.
ECON, OFFLINE = "Economy/Upgrades", "Economy/OfflineGold"
SWITCHER, GARAGE, GIFT = "OtherScenes", "GarageStage", "WinACarStage"
ADS = "Services/Ads"  # the ad manager, from objects/services.json


# ------------------------------------------------------------------ title panel
UPGRADES = ["RUSH", "ENGINE", "FLING"]
# What each does, in a word: more on the road (and more points for it), a faster car, a
# higher flight.
UPGRADE_WORDS = ["harder road,\nmore points", "more power", "higher fling"]
UPGRADE_GAP = 156  # the row fits the narrowest phones (about 480 units across at 9:19.5)


def video_price(name, size, pos, active=False):
    """A rewarded video as the price of an offer: it takes the gold price's place."""
    return node(name, [rect(size, pos), image(hexc("#ff3d7f"), radius=size[1] / 2)], [
        arrow_icon("Play", (18, 18), (-28, 0), -90),
        label("Ad", "AD", 22, (10, 0), (70, 32), outline=0, shadow=False)], active=active)


def upgrade_card(i, name):
    x = (i - 1) * UPGRADE_GAP
    path = P("MainUI", "Upgrades", "Up%d" % i)
    icon = [
        node("Icon", [rect((44, 44), (0, 8))], [
            node("Disc", [stretch(), image(hexc("#ffffff", 0.14), "Ellipse")]),
            [arrow_icon("Up", (24, 24), (0, 2), 0, GOLD),
             arrow_icon("Up", (28, 20), (0, 2), 0, GOLD),
             arrow_icon("Up", (24, 28), (0, 3), 0, GOLD)][i]]),
    ]
    calls = [call(ECON, "LevelUpManager", "LevelUp%d" % i)]
    b = button("Up%d" % i, None, "blue", (148, 196), (x, 0), calls=calls, radius=24, children=[
        label("Name", name, 22, (0, 74), (140, 30)),
        label("What", UPGRADE_WORDS[i], 15, (0, 46), (140, 40), color=hexc("#d8e6ff"),
              outline=1.5),
        *icon,
        label("Level", "Lv.1", 22, (0, -30), (140, 30), color=hexc("#d8e6ff")),
        pill("Price", (124, 40), (0, -68), color=hexc("#0c1224", 0.55), children=[
            coin_icon("Coin", 26, (-40, 0)),
            label("Amount", "100", 22, (12, 0), (86, 32))]),
        video_price("AdBadge", (124, 40), (0, -68)),
    ])
    b["components"].append({"type": "PriceOrVideo", "price": path + "/Price",
                            "amount": path + "/Price/Amount", "videoBadge": path + "/AdBadge"})
    return b


def garage_icon():
    return node("Icon", [rect((58, 40), (0, 2))], [
        node("Body", [rect((58, 20), (0, -4)), image(WHITE, radius=8)]),
        node("Roof", [rect((34, 16), (0, 10)), image(WHITE, radius=6)]),
        node("WheelL", [rect((16, 16), (-16, -14)), image(hexc("#1c2440"), "Ellipse")]),
        node("WheelR", [rect((16, 16), (16, -14)), image(hexc("#1c2440"), "Ellipse")])])


def gift_icon():
    return node("Icon", [rect((46, 46), (0, -2))], [
        node("Box", [rect((46, 34), (0, -6)), image(WHITE, radius=5)]),
        node("Lid", [rect((52, 12), (0, 14)), image(WHITE, radius=4)]),
        node("Ribbon", [rect((9, 46), (0, 0)), image(hexc("#ff3d7f"), radius=2)]),
        node("BowL", [rect((18, 14), (-9, 24)), image(hexc("#ff3d7f"), "Ellipse")]),
        node("BowR", [rect((18, 14), (9, 24)), image(hexc("#ff3d7f"), "Ellipse")])])


def main_ui():
    music_icon = node("Icon", [rect((60, 60))], [
        node("On", [stretch(), text("\u266a", 44, outline=0)]),
        node("Off", [stretch()], [node("Note", [stretch(), text("\u266a", 44, hexc("#ffffff", 0.45),
                                                                     outline=0)]),
                                  node("Slash", [rect((8, 58)), image(hexc("#ff4a4a"), radius=4)],
                                       rotation=40)], active=False)])
    camera_icon = node("Icon", [rect((52, 38), (0, 0))], [
        node("Body", [stretch(), image(WHITE, radius=8)]),
        node("Lens", [rect((24, 24)), image(hexc("#2459a8"), "Ellipse")]),
        node("Top", [rect((16, 8), (-10, 22)), image(WHITE, radius=3)])])
    infinity_icon = node("Icon", [rect((60, 40))], [
        node("L", [rect((30, 26), (-13, 0)), image(WHITE, "Ellipse", line=6)]),
        node("R", [rect((30, 26), (13, 0)), image(WHITE, "Ellipse", line=6)])])
    return node("MainUI", [stretch()], [
        node("TopShade", [rect((0, 210), (0, 0), (0, 1), (1, 1), (0.5, 1)), image(hexc("#070b16", 0.35))]),
        pill("LevelPill", (188, 56), (110, -48), (0, 1), children=[
            node("Level", [rect((180, 50)), text("LEVEL 1", 28),
                           {"type": "StoredNumberText", "key": "Level", "prefix": "LEVEL ",
                            "fallback": 1}])]),
        pill("GoldPill", (188, 56), (-110, -48), (1, 1), children=[
            coin_icon("Coin", 40, (-64, 0)),
            label("Gold", "0", 28, (16, 0), (130, 50), align="MiddleRight")]),
        label("Title", "DASHPILE", 76, (0, -150), (520, 100), (0.5, 1), color=GOLD, outline=5),
        label("Tagline", "stack them high, fling them far", 22, (0, -204), (520, 34), (0.5, 1),
              color=hexc("#e6ecff")),
        pill("BestPill", (230, 48), (0, -252), (0.5, 1), children=[
            label("BestLabel", "BEST", 22, (-44, 0), (90, 40), color=GOLD, align="MiddleRight"),
            label("Best", "0", 26, (60, 0), (110, 40), align="MiddleLeft")]),
        node("StartHint", [rect((420, 120), (0, 70))], [
            node("Ring", [rect((74, 74), (0, 18)), image(hexc("#ffffff", 0.85), "Ellipse", line=5)]),
            node("Dot", [rect((30, 30), (0, 18)), image(hexc("#ffffff", 0.85), "Ellipse")]),
            label("Tap", "TAP TO DRIVE", 34, (0, -44), (420, 46))]),
        node("LeftColumn", [rect((120, 420), (70, 60), (0, 0.5))], [
            round_button("Garage", "GARAGE", "purple", (0, 140), garage_icon(),
                         [call(SWITCHER, "OtherScenes", "ChangeToGarageScene")]),
            round_button("Gift", "GIFT", "red", (0, 0), gift_icon(),
                         [call(SWITCHER, "OtherScenes", "ChangeToWinACarScene")]),
            round_button("Coins", "COINS", "orange", (0, -140), coin_icon("Icon", 52),
                         [call(MANAGER, "UIManager", "OnNeedCoin")]),
        ]),
        node("RightColumn", [rect((120, 420), (-70, 60), (1, 0.5))], [
            round_button("Endless", "ENDLESS", "green", (0, 140), infinity_icon,
                         [call(MANAGER, "UIManager", "PlayEndlessMode")]),
            round_button("View", "VIEW", "blue", (0, 0), camera_icon,
                         [call(MANAGER, "UIManager", "NextGameView")]),
            round_button("Music", "MUSIC", "blue", (0, -140), music_icon,
                         [call(UI + "/Music", "MusicLoop", "Toggle")]),
        ]),
        node("Upgrades", [rect((480, 200), (0, 134), (0.5, 0))],
             [upgrade_card(i, n) for i, n in enumerate(UPGRADES)]),
    ])


# ------------------------------------------------------------------ HUD
def in_game_ui():
    hearts = [heart_icon("Heart%d" % i, 44, (-52 + i * 52, 0)) for i in range(3)]
    hearts.append(heart_flash())
    level_mode = node("LevelMode", [rect((360, 60), (0, -48), (0.5, 1))], [
        slider("Progress", (220, 22), (0, 0), 0.0, hexc("#46e06a"), path=P("InGameUI", "LevelMode", "Progress")),
        node("From", [rect((52, 52), (-138, 0)), image(hexc("#46e06a"), "Ellipse")], [
            node("Edge", [stretch(), image(INK, "Ellipse", line=3)]),
            node("N", [stretch(), text("1", 24)])]),
        node("To", [rect((52, 52), (138, 0)), image(hexc("#2a3350"), "Ellipse")], [
            node("Edge", [stretch(), image(hexc("#46e06a"), "Ellipse", line=3)]),
            node("N", [stretch(), text("2", 24)])]),
    ])
    endless_mode = node("EndlessMode", [rect((300, 60), (0, -44), (0.5, 1))], [
        pill("Tag", (220, 48), (0, 0), children=[label("T", "ENDLESS", 28, box=(210, 44), color=GOLD)])],
        active=False)
    return node("InGameUI", [stretch()], [
        level_mode, endless_mode,
        label("Score", "0", 64, (0, -122), (220, 80), (0.5, 1), outline=4),
        node("Hearts", [rect((170, 50), (0, -184), (0.5, 1))], hearts),
        label("Rank", "", 22, (90, -180), (160, 30), (0, 1), align="MiddleLeft"),
        _with(pill("GoldPill", (150, 48), (90, -128), (0, 1), children=[
            coin_icon("Coin", 34, (-48, 0)),
            node("Gold", [rect((96, 44), (14, 0)), text("0", 26, align="MiddleRight"),
                          {"type": "StoredNumberText", "key": "Gold"}])]),
            # A landing coin bumps the counter.
            component("UiTween", "GoldPill", duration=0.22, scaleFrom=1.3, scaleTo=1,
                      unscaledTime=True)),
        flying_coin(),
        # In the score's row, clear of the level bar's end circle on the tallest phones (where
        # the canvas is narrowest, 490 units at 1170x2532).
        button("Pause", None, "grey", (88, 88), (-56, -128), (1, 1),
               [call(STAGE, "StageManager", "Pause")], radius=44, children=[
                   node("BarL", [rect((12, 34), (-10, 4)), image(WHITE, radius=4)]),
                   node("BarR", [rect((12, 34), (10, 4)), image(WHITE, radius=4)])]),
        arrow_icon("Left", (86, 104), (-170, -150), 90, hexc("#ffffff", 0.9)),
        arrow_icon("Right", (86, 104), (170, -150), -90, hexc("#ffffff", 0.9)),
        so_close(),
        node("ReleaseFinger", [rect((420, 130), (0, 220), (0.5, 0)),
                               # Driven by the car's speed: gone once it is under way.
                               component("UiTween", "ReleaseFinger", alphaFrom=1, alphaTo=0)], [
            node("Ring", [rect((80, 80), (0, 24)), image(hexc("#ffffff", 0.9), "Ellipse", line=6)]),
            node("Dot", [rect((34, 34), (0, 24)), image(hexc("#ffffff", 0.9), "Ellipse")]),
            label("Hold", "HOLD TO DRIVE", 30, (0, -42), (420, 40))]),
        node("DragFly", [rect((460, 60), (0, 84), (0.5, 0))], [
            arrow_icon("L", (30, 34), (-200, 0), 90),
            label("Drag", "DRAG TO STEER", 30, box=(340, 44)),
            arrow_icon("R", (30, 34), (200, 0), -90)]),
    ])


def _with(n, comp):
    if comp:
        n["components"].append(comp)
    return n


def flying_coin():
    """The template of a coin on its way from the car to the gold counter (the HUD's feedback
    sets where from and where to); the counter pulses as it lands."""
    c = coin_icon("FlyingCoin", 34)
    c["active"] = False
    return _with(c, component("UiTween", "FlyingCoin", duration=0.5, move=True, scaleFrom=1.5,
                              scaleTo=0.8, destroyWhenDone=True, unscaledTime=True,
                              onComplete=_calls([call(P("InGameUI", "GoldPill"), "UiTween", "Play")],
                                                "FlyingCoin")))


def heart_flash():
    """The template of a lost heart bursting away where it stood."""
    h = heart_icon("HeartFlash", 44)
    h["active"] = False
    return _with(h, component("UiTween", "HeartFlash", duration=0.5, scaleFrom=1.1, scaleTo=2.4,
                              alphaFrom=1, alphaTo=0, destroyWhenDone=True, unscaledTime=True))


def so_close():
    """The near pass's text and the coin it pays; the stage copies it for each pass and plays
    its pop."""
    return node("SoClose", [rect((360, 110), (0, 150)),
                            component("Animator", "SoClose", clips=["NearPassAni"],
                                      defaultState="NearPassAni")], [
        label("Text", "SO CLOSE!", 46, (0, 18), (360, 60), color=GOLD, outline=4),
        coin_icon("Coin", 30, (-24, -30)),
        label("Pay", "+1", 30, (18, -30), (60, 40))], active=False)


def animation_clips():
    """The HUD's animations: the near-pass text pops up, holds and shrinks away."""
    s = lambda t, v: [t, v, v, 1]
    return {"NearPassAni": {"wrap": "once", "length": 2.0, "curves": [
        {"path": "", "scale": [s(0, 0.2), s(0.12, 1.3), s(0.22, 1.0), s(1.5, 1.0), s(1.8, 0.0)]}]}}


def hud_feedback():
    """The HUD's answers to the run (coins flying to the counter, a hit's heart and camera
    shake, the hold hint's fade), on an object that stays on whatever panel shows."""
    hud = lambda *rest: P("InGameUI", *rest)
    return node("HudFeedback", [component(
        "HudFeedback", P("HudFeedback"), goldPulse=hud("GoldPill"), flyingCoin=hud("FlyingCoin"),
        coinTarget=hud("GoldPill", "Coin"), heartFlash=hud("Hearts", "HeartFlash"),
        holdHint=hud("ReleaseFinger"), holdFadeSpeed=[6, 16], uiManager=UI)])


# ------------------------------------------------------------------ pause
def pause_ui():
    return node("PauseUI", [stretch()], [
        blocker(),
        card("Card", (420, 420), (0, 20), [
            label("Title", "PAUSED", 56, (0, 140), (380, 70), color=GOLD, outline=4),
            button("Resume", "RESUME", "green", (320, 104), (0, 10),
                   calls=[call(STAGE, "StageManager", "Play")], text_size=40),
            button("Restart", "RESTART", "orange", (320, 96), (0, -120),
                   calls=[call(STAGE, "StageManager", "Restart")]),
        ]),
    ], active=False)


# ------------------------------------------------------------------ continue offer
def save_me_ui():
    return node("SaveMeUI", [stretch()], [
        node("Dim", [stretch(), image(hexc("#070b16", 0.45))]),
        label("Title", "CONTINUE?", 60, (0, -170), (520, 80), (0.5, 1), color=GOLD, outline=4),
        node("Timer", [rect((230, 230), (0, 90))], [
            node("Disc", [stretch(10), image(hexc("#101830", 0.85), "Ellipse")]),
            node("Track", [stretch(), image(TRACK, "Ellipse", line=18)]),
            node("Ring", [stretch(), image(GOLD, "Ellipse", line=18, fill=1)]),
            node("Number", [stretch(), text("1", 110, outline=4)]),
        ]),
        priced(button("CoinContinue", None, "green", (340, 110), (0, -120),
                      calls=[call(STAGE, "StageManager", "SaveMeCoin")], children=[
                          label("Caption", "CONTINUE", 34, (0, 18), (320, 44)),
                          coin_icon("Coin", 32, (-40, -22)),
                          label("Price", "200", 30, (38, -22), (110, 40), align="MiddleLeft")]),
               P("SaveMeUI", "CoinContinue")),
        button("NoThanks", "No thanks", "grey", (260, 88), (0, -250),
               calls=[call(MANAGER, "UIManager", "NoThanks")], text_size=28),
        node("DragFly", [rect((460, 50), (0, 90), (0.5, 0))], [
            label("Hint", "keep your stack: drive on!", 24, box=(460, 40), color=hexc("#e6ecff"))]),
    ], active=False)


# ------------------------------------------------------------------ result with the coin dial
# The arrow turns from +80 degrees (the x2 end, left) to -80 (the x5 end, right); zones by the
# casino's rule: x2 above 32, x3 from -16 to 32, x4 from -48 to -16, x5 below -48.
DIAL_ZONES = [("x2", 32, 80, "#3ccf5e"), ("x3", -16, 32, "#3b8cf0"), ("x4", -48, -16, "#a45cf0"),
              ("x5", -80, -48, "#ff3d7f")]
DIAL_R = 150


def casino():
    import math
    zones = []
    for name, lo, hi, colour in DIAL_ZONES:
        # A radial fill sweeps clockwise from 12 o'clock: turned to the zone's upper edge, it
        # covers the zone.
        zones.append(node("Zone" + name, [stretch(), image(hexc(colour), "Ellipse", line=46,
                                                            fill=(hi - lo) / 360.0)], rotation=hi))
        mid = math.radians((lo + hi) / 2)
        r = DIAL_R - 23
        zones.append(label("Label" + name, name, 26, (-math.sin(mid) * r, math.cos(mid) * r),
                           (70, 36), outline=2.5))
    return node("Casino", [rect((2 * DIAL_R, 2 * DIAL_R + 150), (0, -20)),
                           component("CoinCasino", "UI/ResultUI/Casino", arrow=P("ResultUI", "Casino", "Dial", "Arrow"),
                                     coinParticle=P("ResultUI", "Casino", "CoinBurst"),
                                     shop="Shop", coinText=P("ResultUI", "Casino", "Payout", "Amount"),
                                     arrowSpeed=2),
                           {"type": "BankedGold", "coinCasino": P("ResultUI", "Casino"),
                            "shown": P("ResultUI", "Casino", "Banked"),
                            "amount": P("ResultUI", "Casino", "Banked", "Amount"),
                            "stopButton": P("ResultUI", "Casino", "Stop"), "countSeconds": 0.6}], [
        node("Dial", [rect((2 * DIAL_R, 2 * DIAL_R), (0, 10))], [
            node("Back", [rect((2 * DIAL_R + 16, 2 * DIAL_R + 16)),
                          image(hexc("#101830", 0.9), "Ellipse", line=62, fill=172 / 360.0)],
                 rotation=86),
            *zones,
            node("Arrow", [rect((34, DIAL_R - 8), (0, 0), pivot=(0.5, 0.0)), image(WHITE, "Triangle")],
                 [node("Edge", [stretch(), image(INK, "Triangle", line=2.5)])]),
            node("Hub", [rect((40, 40)), image(WHITE, "Ellipse")],
                 [node("Dot", [stretch(10), image(hexc("#ff3d7f"), "Ellipse")])]),
        ]),
        pill("Payout", (230, 56), (0, -38), children=[
            coin_icon("Coin", 40, (-74, 0)),
            label("Amount", "+0", 34, (18, 0), (160, 50), color=GOLD)]),
        button("Stop", "STOP!", "orange", (240, 96), (0, -120),
               calls=[call(UI + "/ResultUI/Casino", "CoinCasino", "RequestBonus")],
               children=[ad_badge(pos=(-4, 16), active=True)]),
        # After the bonus, in the stop button's place: the gold as it will be banked.
        pill("Banked", (320, 84), (0, -120), color=hexc("#0c1224", 0.85), children=[
            label("Caption", "GOLD", 24, (-100, 0), (90, 40), color=hexc("#b8c6e8")),
            coin_icon("Coin", 48, (-36, 0)),
            label("Amount", "0", 44, (70, 0), (170, 60), color=GOLD, align="MiddleLeft")])
        | {"active": False},
        node("CoinBurst", [rect((300, 200), (0, 40))],
             [coin_icon("C%d" % i, s, p) for i, (s, p) in enumerate(
                 [(46, (-110, 30)), (38, (-60, 90)), (52, (0, 50)), (36, (70, 96)), (44, (116, 20)),
                  (30, (-130, -40)), (34, (120, -50))])], active=False),
    ], active=False)


def result_ui():
    return node("ResultUI", [stretch()], [
        node("Shade", [stretch(), image(hexc("#070b16", 0.35))]),
        node("StageClear", [rect((520, 90), (0, -70), (0.5, 1))], [
            node("Ribbon", [rect((460, 76)), image(hexc("#ff3d7f"), radius=16)]),
            label("T", "STAGE CLEAR!", 50, box=(500, 70), color=GOLD, outline=4)], active=False),
        card("ScoreCard", (440, 190), (0, -230), [
            label("ScoreLabel", "SCORE", 24, (0, 62), (300, 30), color=hexc("#b8c6e8")),
            label("Score", "0", 72, (0, 8), (400, 86), outline=4),
            label("BestLabel", "BEST", 24, (-40, -62), (100, 30), color=GOLD, align="MiddleRight"),
            label("Best", "0", 26, (100, -62), (160, 30), align="MiddleLeft"),
            node("NewBest", [rect((160, 46), (170, 86)), image(hexc("#ff3b57"), radius=14),
                             text("NEW BEST!", 24)], active=False, rotation=-12),
        ], anchor=(0.5, 1)),
        casino(),
        node("Buttons", [rect((540, 300), (0, 150), (0.5, 0))], [
            button("Restart", "RETRY", "orange", (300, 104), (0, 65),
                   calls=[call(STAGE, "StageManager", "Restart")], text_size=38),
            # In place of the retry button when the level was cleared: the way on is the next level.
            button("Next", "NEXT LEVEL", "green", (300, 104), (0, 65),
                   calls=[call(STAGE, "StageManager", "NextGame")], text_size=38, active=False),
            round_button("Garage", "GARAGE", "purple", (-170, -50), garage_icon(),
                         [call(SWITCHER, "OtherScenes", "ChangeToGarageScene")]),
            round_button("Gift", "GIFT", "red", (0, -50), gift_icon(),
                         [call(SWITCHER, "OtherScenes", "ChangeToWinACarScene")]),
            round_button("Coins", "COINS", "orange", (170, -50), coin_icon("Icon", 50),
                         [call(MANAGER, "UIManager", "OnNeedCoin")]),
        ], active=False),
    ], active=False)


# ------------------------------------------------------------------ prize panel
def prize_ui():
    ticks = [node("Tick%d" % i, [rect((4, 30), (-160 + 80 * i, 0)), image(hexc("#0c1224", 0.8))])
             for i in range(1, 5)]
    return node("PrizeUI", [stretch()], [
        node("TopShade", [rect((0, 300), (0, 0), (0, 1), (1, 1), (0.5, 1)), image(hexc("#070b16", 0.45))]),
        label("Title", "NEW CAR", 60, (0, -90), (520, 80), (0.5, 1), color=GOLD, outline=4),
        label("Sub", "clear 5 levels to win it", 26, (0, -144), (520, 36), (0.5, 1)),
        node("Bar", [rect((400, 40), (0, -210), (0.5, 1))], [
            slider("Slider", (400, 40), (0, 0), 0.0, hexc("#46e06a"), path=P("PrizeUI", "Bar", "Slider")),
            *ticks,
            node("Edge", [stretch(), image(WHITE, radius=20, line=3)])]),
        node("UnlockMsg", [rect((460, 70), (0, 330), (0.5, 0))], [
            node("Ribbon", [rect((440, 64)), image(hexc("#ff3d7f"), radius=16)]),
            label("T", "IT'S READY TO UNLOCK!", 32, box=(440, 56))], active=False),
        button("Next", "NEXT", "green", (300, 104), (0, 200), (0.5, 0),
               calls=[call(UI + "/PrizeUI", "PrizeUI", "Next")], text_size=40, active=False),
        button("Unlock", "UNLOCK", "purple", (320, 104), (0, 210), (0.5, 0),
               calls=[call(ADS, "ADManagerForThisGame", "RequestUnlockPrize")], text_size=40,
               children=[ad_badge(pos=(8, 10), active=True)], active=False),
        button("LoseIt", "Lose it", "grey", (240, 88), (0, 96), (0.5, 0),
               calls=[call(UI + "/PrizeUI", "PrizeUI", "LoseIt")], text_size=28, active=False),
    ], active=False)


# ------------------------------------------------------------------ coin panel
def coin_ui():
    tips = ["Grab the gold coins on the road", "Pass traffic close for a coin",
            "Stop the dial after a run: up to x5", "Come back later for a gift of gold"]
    rows = []
    for i, t in enumerate(tips):
        rows.append(node("Tip%d" % i, [rect((400, 56), (0, 70 - i * 70))], [
            coin_icon("Coin", 34, (-176, 0)),
            label("T", t, 20, (24, 0), (350, 50), align="MiddleLeft", bold=False, outline=0,
                  shadow=False)]))
    return node("CoinUI", [stretch()], [
        blocker(),
        card("Card", (460, 560), (0, 10), [
            label("Title", "GOLD", 56, (0, 220), (400, 70), color=GOLD, outline=4),
            coin_icon("BigCoin", 96, (-86, 130)),
            node("Gold", [rect((200, 70), (70, 130)), text("0", 56, align="MiddleLeft"),
                          {"type": "StoredNumberText", "key": "Gold"}]),
            *rows,
            button("Ok", "OK", "green", (260, 96), (0, -212),
                   calls=[call(MANAGER, "UIManager", "BackToEXScene")], text_size=38),
        ]),
    ], active=False)


# ------------------------------------------------------------------ garage
def picker(name, title, pos, calls_left, calls_right, slider_calls, select_calls, path,
           lock_name, select_name, selected_name):
    return node(name, [rect((520, 180), pos, (0.5, 0))], [
        label("Title", title, 24, (0, 72), (300, 32), color=hexc("#b8c6e8")),
        button("Left", None, "blue", (88, 88), (-206, 10), calls=calls_left, radius=44,
               children=[arrow_icon("A", (30, 36), (-3, 4), 90)]),
        button("Right", None, "blue", (88, 88), (206, 10), calls=calls_right, radius=44,
               children=[arrow_icon("A", (30, 36), (3, 4), -90)]),
        slider("Slider", (280, 24), (0, 30), 0, hexc("#3b8cf0"), handle=44, interactable=True,
               calls=slider_calls, whole=True, path=path + "/Slider"),
        button(select_name, "SELECT", "green", (220, 88), (0, -38), calls=select_calls, text_size=30),
        node(selected_name, [rect((220, 88), (0, -38))], [
            node("Back", [stretch(), image(hexc("#0c1224", 0.7), radius=26)]),
            label("T", "\u2713 IN USE", 30, box=(210, 60), color=hexc("#46e06a"))], active=False),
        node(lock_name, [rect((220, 88), (0, -38))], [
            node("Back", [stretch(), image(hexc("#0c1224", 0.7), radius=26)]),
            lock_icon("Lock", 40, (-66, 2)),
            label("T", "LOCKED", 30, (22, 0), (140, 60), color=hexc("#c9d2e6"))], active=False),
    ])


def garage_ui():
    g = GARAGE
    return node("GarageUI", [stretch(), {"type": "GarageCaption", "garage": g,
                                         "carName": P("GarageUI", "CarName"),
                                         "lockHint": P("GarageUI", "LockHint")}], [
        node("TopShade", [rect((0, 190), (0, 0), (0, 1), (1, 1), (0.5, 1)), image(hexc("#070b16", 0.4))]),
        # Under the buttons: a swipe across the car steps the row as the arrows do.
        node("Swipe", [rect((0, 330), (0, 560), (0, 0), (1, 0)),
                       {"type": "SwipeArea", "minDistance": 0.08,
                        "onSwipeLeft": _calls([call(g, "GarageScene", "Right")], "Swipe"),
                        "onSwipeRight": _calls([call(g, "GarageScene", "Left")], "Swipe")}]),
        back_button(calls=[call(MANAGER, "UIManager", "LeaveSubPanel")]),
        label("Title", "GARAGE", 50, (0, -64), (300, 70), (0.5, 1), color=GOLD, outline=4),
        node("Stats", [rect((460, 80), (0, -192), (0.5, 1))], [
            node("Stars", [rect((160, 44), (-130, 0))], rank_stars(40, 50)),
            slider("Speed", (150, 20), (150, 0), 0.5, GOLD, path=P("GarageUI", "Stats", "Speed"),
                   caption="SPEED")]),
        # The row's place, kept for the garage's logic and not drawn: the car slider shows it.
        node("Row", [rect((360, 16), (0, 392), (0.5, 0))], [
            node("Bar", [stretch()], [node("Handle", [stretch()])]),
            {"name": "Scroll", "components": [stretch(), {"type": "Scrollbar", "size": 0.15,
                                                           "interactable": False,
                                                           "handleRect": P("GarageUI", "Row", "Bar", "Handle")}]}]),
        label("CarName", "", 34, (0, -136), (500, 46), (0.5, 1)),
        label("LockHint", "get it from the GIFT box,\nor as the prize every 5 levels", 20,
              (0, -248), (500, 60), (0.5, 1), color=hexc("#ffe9a8"), outline=2.5) | {"active": False},
        picker("Car", "CAR", (0, 282),
               [call(g, "GarageScene", "Left")], [call(g, "GarageScene", "Right")],
               [call(g, "GarageScene", "OnChangeVehicleSlider")],
               [call(g, "GarageScene", "SelectCurrentCar")], P("GarageUI", "Car"),
               "Locked", "Select", "Selected"),
        picker("Rider", "RIDER", (0, 98),
               [call(g, "GarageScene", "LeftCharacter")], [call(g, "GarageScene", "RightCharacter")],
               [call(g, "GarageScene", "OnChangeCharacterSlider")],
               [call(g, "GarageScene", "SelectCurrentCharacter")], P("GarageUI", "Rider"),
               "Locked", "Select", "Selected"),
    ], active=False)


# ------------------------------------------------------------------ gift
def win_a_car_ui():
    import make_figures  # the riders' names, by character number
    w = GIFT
    reveal = {"type": "GiftReveal", "gift": w, "stars": P("WinACarUI", "Stats", "Stars"),
              "caption": P("WinACarUI", "Prize"), "kind": P("WinACarUI", "Prize", "Kind", "T"),
              "prizeName": P("WinACarUI", "Prize", "Name"), "dialog": P("WinACarUI", "Dialog"),
              "characterNames": [look[0].upper() for look in make_figures.LOOKS],
              "buildUpSeconds": 0.9, "shakeDegrees": 14, "shakeHertz": 7, "popSeconds": 0.25}
    return node("WinACarUI", [stretch(), reveal], [
        node("TopShade", [rect((0, 190), (0, 0), (0, 1), (1, 1), (0.5, 1)), image(hexc("#070b16", 0.4))]),
        back_button(calls=[call(MANAGER, "UIManager", "LeaveSubPanel")]),
        label("Title", "GIFT", 50, (0, -64), (300, 70), (0.5, 1), color=GOLD, outline=4),
        pill("GoldPill", (160, 56), (-96, -64), (1, 1), children=[
            coin_icon("Coin", 40, (-50, 0)),
            node("Gold", [rect((110, 50), (20, 0)), text("0", 28, align="MiddleRight"),
                          {"type": "StoredNumberText", "key": "Gold"}])]),
        # Shown with the prize once the box has burst: what it is and its name.
        node("Prize", [rect((500, 110), (0, -160), (0.5, 1))], [
            node("Kind", [rect((220, 40), (0, 26)), image(hexc("#ff3d7f"), radius=14)], [
                label("T", "NEW RIDER", 26, box=(210, 36))]),
            label("Name", "", 40, (0, -22), (500, 52), color=GOLD, outline=3.5)], active=False),
        node("Stats", [rect((460, 70), (0, -252), (0.5, 1))], [
            # Hidden until a prize is on show: the gift's draw shows what it earned.
            node("Stars", [rect((170, 48), (-120, 0))],
                 [dict(st, active=False) for st in rank_stars(44, 55)], active=False),
            slider("Speed", (140, 20), (150, 0), 0.333, GOLD, path=P("WinACarUI", "Stats", "Speed"),
                   caption="SPEED") | {"active": False}]),
        node("Open", [rect((520, 260), (0, 150), (0.5, 0))], [
            label("Hint", "a car or a rider inside!", 26, (0, 104), (500, 36)),
            priced(button("Buy", None, "orange", (360, 104), (0, 30),
                          calls=[call(w, "WinACarScene", "WinNewCarPurchase")], children=[
                              label("Caption", "OPEN", 36, (-60, 0), (160, 50)),
                              coin_icon("Coin", 36, (40, 0)),
                              label("Price", "200", 34, (100, 0), (100, 50))]),
                   P("WinACarUI", "Open", "Buy"), more=P("WinACarUI", "Open", "Video")),
            button("Video", None, "purple", (360, 96), (0, -90),
                   calls=[call(ADS, "ADManagerForThisGame", "RequestOpenGift")], children=[
                       label("Caption", "OPEN FREE", 32, (-20, 0), (260, 50)),
                       ad_badge(pos=(8, 10), active=True)]),
        ]),
        card("Dialog", (460, 250), (0, 190), [
            label("Q", "RIDE IT NOW?", 40, (0, 64), (420, 56), color=GOLD, outline=3),
            button("Yes", "YES", "green", (180, 96), (-100, -40),
                   calls=[call(w, "WinACarScene", "SelectCurrentCar")], text_size=36),
            button("No", "LATER", "grey", (180, 96), (100, -40),
                   calls=[call(w, "WinACarScene", "NoSelectCurrentCar")], text_size=32),
        ], anchor=(0.5, 0)) | {"active": False},
    ], active=False)


# ------------------------------------------------------------------ offline gold
EARN_GOLD = 50  # the offer's labels until the offline gold fills them in


def offline_ui():
    return node("OfflineUI", [stretch()], [
        blocker(color=hexc("#070b16", 0.7)),
        card("Card", (440, 600), (0, 0), [
            label("Title", "WELCOME BACK!", 44, (0, 236), (420, 60), color=GOLD, outline=4),
            label("Sub", "your riders found gold", 24, (0, 188), (420, 34)),
            coin_icon("BigCoin", 110, (0, 96)),
            label("Amount", str(2 * EARN_GOLD), 64, (0, 0), (300, 80), outline=4),
            button("Collect", "COLLECT", "green", (320, 104), (0, -106),
                   calls=[call(OFFLINE, "OfflineGold", "Gain2XGold")], text_size=40),
            button("Plain", None, "grey", (260, 88), (0, -222),
                   calls=[call(OFFLINE, "OfflineGold", "GainOriginalGold")], children=[
                       label("Caption", "just", 24, (-56, 0), (80, 40), color=hexc("#c9d2e6")),
                       coin_icon("Coin", 28, (-4, 0)),
                       label("Amount", str(EARN_GOLD), 28, (44, 0), (80, 40))]),
        ]),
    ], active=False)


# ------------------------------------------------------------------ the canvas
def manager():
    r = P
    return component(
        "UIManager", UI,
        mainUI=r("MainUI"), inGameUI=r("InGameUI"), pauseUI=r("PauseUI"), saveMeUI=r("SaveMeUI"),
        resultUI=r("ResultUI"), garageUI=r("GarageUI"), winACarUI=r("WinACarUI"),
        coinUI=r("CoinUI"), prizeUI=r("PrizeUI"),
        gameOverSE="GameOver", gameOverSE2="GameOver2",
        score1=r("InGameUI", "Score"), score2=r("ResultUI", "ScoreCard", "Score"),
        coinText=r("MainUI", "GoldPill", "Gold"),
        bestScore1=r("MainUI", "BestPill", "Best"), bestScore2=r("ResultUI", "ScoreCard", "Best"),
        newBestScore=r("ResultUI", "ScoreCard", "NewBest"),
        levelSlider=r("InGameUI", "LevelMode", "Progress"),
        saveMeCoinButton=r("SaveMeUI", "CoinContinue"),
        saveMeCoinText=r("SaveMeUI", "CoinContinue", "Price"),
        levelModeUI=r("InGameUI", "LevelMode"), endlessModeUI=r("InGameUI", "EndlessMode"),
        stageClear=r("ResultUI", "StageClear"), nextStageButton=r("ResultUI", "Buttons", "Next"),
        restartButton=r("ResultUI", "Buttons", "Restart"),
        currentLevel=r("InGameUI", "LevelMode", "From", "N"),
        nextLevel=r("InGameUI", "LevelMode", "To", "N"),
        resultButtonUI=r("ResultUI", "Buttons"),
        gameViews=["Views/MainCamera", "Views/ChaseCamera"],
        rank=r("InGameUI", "Rank"),
        heart=[r("InGameUI", "Hearts", "Heart%d" % i) for i in range(3)],
        coinCasino=r("ResultUI", "Casino"))


def panel_components():
    """The panel components sit on their panels."""
    return {
        "InGameUI": component("InGameUI", P("InGameUI"), left=P("InGameUI", "Left"),
                              right=P("InGameUI", "Right"),
                              releaseFinger=P("InGameUI", "ReleaseFinger"),
                              dragFly=P("InGameUI", "DragFly")),
        "SaveMeUI": component("SaveMeUI", P("SaveMeUI"), timerImage=P("SaveMeUI", "Timer", "Ring"),
                              timerText=P("SaveMeUI", "Timer", "Number"), countTime=1,
                              dragFly=P("SaveMeUI", "DragFly")),
        "PrizeUI": component("PrizeUI", P("PrizeUI"), clearSlider=P("PrizeUI", "Bar", "Slider"),
                             nextButton=P("PrizeUI", "Next"), unlockButton=P("PrizeUI", "Unlock"),
                             loseItButton=P("PrizeUI", "LoseIt"), animTime=1, loseItTime=2,
                             unlockMsg=P("PrizeUI", "UnlockMsg"), winACarScene=GIFT,
                             otherScenes=SWITCHER),
    }


def wiring():
    """The UI objects the screens' logic components expect, by the path of the object that
    carries the component and its type: {path: {"type": ..., field: value}}. The objects
    themselves (with their tuning and 3D content) are made elsewhere."""
    up = lambda i, *rest: P("MainUI", "Upgrades", "Up%d" % i, *rest)
    comps = {
        ECON: component(
            "LevelUpManager", ECON,
            levelUpButtons=[up(i) for i in range(3)],
            levelUpADs=[up(i, "AdBadge") for i in range(3)],
            levelUpLV=[up(i, "Level") for i in range(3)],
            levelUpPrice=[up(i, "Price", "Amount") for i in range(3)]),
        OFFLINE: component("OfflineGold", OFFLINE, offlineUI=P("OfflineUI"),
                           goldText=P("OfflineUI", "Card", "Amount"),
                           goldOriginalText=P("OfflineUI", "Card", "Plain", "Amount"),
                           originalGoldButton=P("OfflineUI", "Card", "Plain")),
        SWITCHER: component("OtherScenes", SWITCHER, winACarUI=P("WinACarUI"),
                            garageUI=P("GarageUI"), coinUI=P("CoinUI"), uiManager=UI),
        GARAGE: component(
            "GarageScene", GARAGE, scrollbar=P("GarageUI", "Row", "Scroll"),
            speedBar=P("GarageUI", "Stats", "Speed"), selectCar=P("GarageUI", "Car", "Select"),
            lockImage=P("GarageUI", "Car", "Locked"), selectedCar=P("GarageUI", "Car", "Selected"),
            rankStar1Image=P("GarageUI", "Stats", "Stars", "Star1"),
            rankStar2Image=P("GarageUI", "Stats", "Stars", "Star2"),
            rankStar3Image=P("GarageUI", "Stats", "Stars", "Star3"),
            selectCharacter=P("GarageUI", "Rider", "Select"),
            lockImageCharacter=P("GarageUI", "Rider", "Locked"),
            selectedCharacter=P("GarageUI", "Rider", "Selected"),
            characterSlider=P("GarageUI", "Rider", "Slider"),
            vehicleSlider=P("GarageUI", "Car", "Slider")),
        GIFT: component(
            "WinACarScene", GIFT, speedBar=P("WinACarUI", "Stats", "Speed"),
            winACarButton=P("WinACarUI", "Open"), changeToNewCarDialog=P("WinACarUI", "Dialog"),
            rankStar1Image=P("WinACarUI", "Stats", "Stars", "Star1"),
            rankStar2Image=P("WinACarUI", "Stats", "Stars", "Star2"),
            rankStar3Image=P("WinACarUI", "Stats", "Stars", "Star3")),
    }
    return {k: v for k, v in comps.items() if v}


def helpers():
    """Objects of the canvas that carry no panel: the music loop."""
    return [node("Music", [{"type": "MusicLoop", "clip": "Music", "volume": 0.35, "playOnAwake": True,
                            "storeKey": "Music",
                            "onSign": P("MainUI", "RightColumn", "Music", "Icon", "On"),
                            "offSign": P("MainUI", "RightColumn", "Music", "Icon", "Off")}])]


def _attach(panel, comp):
    if comp:
        panel["components"].append(comp)
    return panel


def panels():
    """The canvas with everything on it, as one scene object."""
    del _UNWIRED[:]
    comps = panel_components()
    children = [
        main_ui(), _attach(in_game_ui(), comps["InGameUI"]), pause_ui(),
        _attach(save_me_ui(), comps["SaveMeUI"]), result_ui(), _attach(prize_ui(), comps["PrizeUI"]),
        coin_ui(), garage_ui(), win_a_car_ui(), offline_ui(),
    ] + helpers() + [hud_feedback()]
    # Before the UI manager switches anything, only the title panel shows.
    for c in children[1:9]:
        c["active"] = False
    canvas = [{"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5,
               "sortOrder": 1},
              {"type": "AudioSource", "playOnAwake": False, "volume": 0.7},
              manager()]
    return node(UI, canvas, children)


def stage_fields():
    """What the stage refers to on the screens, when its field list has it."""
    c = component("StageManager", STAGE, uiManager=UI)
    return {k: v for k, v in (c or {}).items() if k != "type"}


def clips():
    """The UI's sounds: a tap, the two game-over clips and the music."""
    return {
        TAP: {"synth": "tone", "seconds": 0.06, "frequency": 1320, "volume": 0.45, "fade": 0.02},
        "GameOver": {"synth": "jingle", "seconds": 1.1, "frequency": 392, "notes": [7, 4, 0, -5], "volume": 0.35},
        "GameOver2": {"synth": "crash", "seconds": 0.6, "frequency": 60, "volume": 0.25},
        "Music": {"synth": "music", "tempo": 118, "rate": 22050, "drums": 0.45, "arpeggio": 0.5},
    }
