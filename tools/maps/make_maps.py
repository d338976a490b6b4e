#!/usr/bin/env python3
"""Writes the six maps after Classic: content/maps/<Map>.json and their piece templates under
content/templates/<folder>/ (ground, scenery, backgrounds), and the catalogue content/maps/maps.json.

    python3 tools/maps/make_maps.py            (writes the files; the same run gives the same files)
    python3 tools/maps/make_maps.py --report   (also prints what each stage holds on each level)

Every map keeps Classic's piece ids (0 flat, 2 crater, 4 and 8 rise, 5 fall, 7 saucer, ... see
make_classic.py), so the course rules, the self-driving vehicle and the generated map treat all
maps alike; what differs is the art of each piece, the scenery in slots 18 to 20, the sky and
tints, and each map's hazards mix and rhythm (how many of which hazard each level adds, how far
apart they stand, how hilly the ground is). Layouts are made by Classic's layout passes.

The pieces of a map are Classic's templates copied with the map's own pictures: a template
that stands on flat ground gets the map's flat ground, a crater the map's crater, and so on; the
rocks, boulders and mines they carry or release are the map's own copies of Classic's, with the
map's pictures of them (the same shapes and colliders on every map).
"""

import copy
import json
import random
import re
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True
import make_classic as C  # noqa: E402

ROOT = HERE.parents[1]
TEMPLATES = ROOT / "content" / "templates"
MAPS_DIR = ROOT / "content" / "maps"

# Classic's ground templates and the pictures a map replaces in them.
GROUND_TEMPLATES = ["ground/Flat", "ground/Flat2", "ground/Bumpy", "ground/Crater", "ground/Rise", "ground/Fall",
                    "ground/Mine"]
GROUND_SPRITES = ["ground_flat", "ground_flat2", "ground_bumpy", "ground_crater", "ground_rise", "ground_fall",
                  "ground_mine_base", "ground_rocks"]
# Pieces copied for every map (with the map's ground under them), by Classic's ids.
COPIED = {3: "classic/Rock", 7: "pieces/UfoZone", 8: "classic/RiseMast", 9: "pieces/TankPost",
          10: "pieces/BunkerPost", 11: "pieces/SpeederZone", 12: "pieces/BoulderRoll", 13: "pieces/RockRain",
          14: "pieces/VirusZone", 15: "pieces/BonusCrater", 16: "pieces/RockFall", 17: "classic/BonusStar"}

(FLAT, BUMPY, CRATER, ROCK, RISE, FALL, MINE, UFO, RISE_MAST, TANK, BUNKER, SPEEDER, BOULDER, ROCK_RAIN, VIRUS,
 BONUS_CRATER, ROCK_FALL, BONUS, SCENERY_A, SCENERY_B, SCENERY_C) = range(21)


def load(name):
    return json.loads((TEMPLATES / f"{name}.json").read_text())


def rewrite(node, templates, sprites):
    """Copies a template tree with template references (pieces and the obstacles they release)
    and sprite paths replaced."""
    if isinstance(node, dict):
        out = {}
        for k, v in node.items():
            if k in ("template", "obstaclePrefab") and isinstance(v, str):
                out[k] = templates.get(v, v)
            elif k == "sprite" and isinstance(v, str):
                out[k] = sprites.get(v, v)
            elif k == "sprites" and isinstance(v, list):
                out[k] = [sprites.get(x, x) for x in v]
            else:
                out[k] = rewrite(v, templates, sprites)
        return out
    if isinstance(node, list):
        return [rewrite(x, templates, sprites) for x in node]
    return node


def write(path, record):
    path.parent.mkdir(parents=True, exist_ok=True)
    text = json.dumps(record, indent=2, ensure_ascii=False)
    text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    path.write_text(text + "\n")


def piece(name, children, components=None):
    root = {"name": name, "layer": "Ground"}
    if components:
        root["components"] = components
    root["children"] = children
    return {"version": 1, "root": root}


def sprite_object(name, sprite, position, layer=35, pivot=(0.5, 0), tinted=False, order=0):
    c = {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": layer, "pivot": list(pivot)}
    if order:
        c["sortingOrder"] = order
    return {"name": name, "layer": "Background", "position": list(position), "components": [c]}


def lamp_object(name, frames, position, time=0.5, pivot=(0.5, 0)):
    return {"name": name, "layer": "Background", "position": list(position), "components": [
        {"type": "SpriteRenderer", "sprite": frames[0], "sortingLayer": 35, "pivot": list(pivot)},
        {"type": "LampAnimator", "sprites": list(frames), "animationTime": time}]}


def rising_object(name, sprite, x, low, high, speed, depth=4.4):
    """Scenery that rises out of the ground and sinks back into it (JungleTree), behind the ground."""
    return {"name": name, "layer": "Background", "position": [x, -depth], "children": [
        {"name": "Picture", "components": [
            {"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": 35, "pivot": [0.5, 0]},
            {"type": "JungleTree", "minHeight": [0, low, 0], "maxHeight": [0, high, 0], "animationSpeed": speed}]}]}


SPRITES = ROOT / "content" / "sprites"


def sky_room(sprite, usual_height):
    """How much higher a hill or far picture's middle stands because it is drawn taller than
    USUAL_HEIGHT (in SVG units) with the extra room above its band (smoke over Vulcano's cones):
    placed this much higher, its band stays where every map's band is."""
    text = (SPRITES / sprite).read_text()
    height = float(re.search(r'<svg[^>]*\bheight="([0-9.]+)"', text).group(1))
    return round((height - usual_height) / 200.0, 4)


def background(name, sprite, colour_slot, extra=(), y=-5.5, layer=20):
    slots = {"objectsToBeUpdated": [], "objectsToBeUpdatedColor2": [], "objectsToBeUpdatedColor3": []}
    slots[colour_slot].append("Picture")
    picture = {"name": "Picture", "layer": "Background", "position": [0, y],
               "components": [{"type": "SpriteRenderer", "sprite": sprite, "sortingLayer": layer}]}
    return {"version": 1, "root": {"name": name, "layer": "Background",
                                   "components": [dict(type="ApplyColor", **slots)],
                                   "children": [picture] + list(extra)}}


# ---------------------------------------------------------------- the maps

def hex_stage_colours(base):
    """Seven stage records' colours from a map's list of (foreground, background, far, posts)."""
    return {s: base[s] for s in range(7)}


def levels(*adds):
    return list(adds)


MAPS = {}

# City: a ruined moon-base city. More bunkers and tanks; the hazards stand a little further apart
# (there is more to shoot) and the ground is flatter, as streets are.
MAPS["City"] = dict(
    folder="city", sky="#0A0F24", name="Maps.Name.City", prices=[1000, 1500, 2500, 4000, 6000],
    leaderboard="leaderboard_map_city", achievement="achievement_mission_completed_on_map_city",
    gaps=[3, 3, 3, 2, 2], hills=0.7, special_far=1,
    colours=[("#FFFFFF", "#E8ECFF", "#D0D8FF", "#FFD77A"), ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFD77A"),
             ("#FFF4E0", "#FFE2B8", "#F0C8A0", "#FFC870"), ("#E8F4FF", "#C8E0FF", "#A8C4F0", "#9CD8FF"),
             ("#FFE8E0", "#F0C0B8", "#D8A0A0", "#FFA890"), ("#F0E8FF", "#D8C8FF", "#B8A8F0", "#D8B8FF"),
             ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFD77A")],
    stage1=[{CRATER: 6, MINE: 2, ROCK: 4, UFO: 1, BONUS: 2, BONUS_CRATER: 1, ROCK_FALL: 1, VIRUS: 1},
            {CRATER: 2, ROCK: 1, TANK: 2, UFO: 1},
            {MINE: 2, SPEEDER: 1, TANK: 1, BUNKER: 1, ROCK_RAIN: 1},
            {CRATER: 1, BUNKER: 1, SPEEDER: 1, TANK: 1, VIRUS: 1},
            {MINE: 1, BUNKER: 1, TANK: 1, UFO: 1, SPEEDER: 1}],
    later=[{CRATER: 6, MINE: 3, ROCK: 3, UFO: 2, TANK: 1, VIRUS: 1, BONUS: 2, BONUS_CRATER: 1},
           {CRATER: 2, TANK: 2, UFO: 1, ROCK_FALL: 1},
           {MINE: 2, SPEEDER: 1, TANK: 1, BUNKER: 2, ROCK_RAIN: 1},
           {CRATER: 1, BUNKER: 1, SPEEDER: 1, TANK: 1, UFO: 1},
           {MINE: 1, BUNKER: 1, TANK: 1, SPEEDER: 1, UFO: 1}],
    menu={CRATER: 8, MINE: 3, ROCK: 5, BONUS: 2, BONUS_CRATER: 2, ROCK_FALL: 1, VIRUS: 1},
)

# Vulcano: lava fields, falling rocks and boulders. Rocks rain and fall more than anywhere; the
# ground is hilly and the hazards come close together.
MAPS["Vulcano"] = dict(
    folder="vulcano", sky="#1E0604", name="Maps.Name.Vulcano", prices=[1500, 2000, 3000, 5000, 7000],
    leaderboard="leaderboard_map_vulcano", achievement="achievement_mission_completed_on_map_vulcano",
    gaps=[3, 2, 2, 2, 2], hills=1.2, special_far=None,
    colours=[("#FFE8D8", "#FFC8A8", "#F0A080", "#FFB070"), ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFB070"),
             ("#FFD8C0", "#FFB090", "#E08870", "#FFA060"), ("#FFE0D0", "#F09070", "#C86050", "#FF9060"),
             ("#FFC8B8", "#E07058", "#B04838", "#FF7850"), ("#FFD0C8", "#D86050", "#A03830", "#FF6040"),
             ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFB070")],
    stage1=[{CRATER: 7, MINE: 1, ROCK: 5, ROCK_FALL: 4, BOULDER: 2, BONUS: 2, BONUS_CRATER: 1, UFO: 1},
            {CRATER: 2, ROCK_FALL: 1, BOULDER: 1, ROCK_RAIN: 1, UFO: 1},
            {ROCK: 1, ROCK_FALL: 1, BOULDER: 1, ROCK_RAIN: 1, SPEEDER: 1, TANK: 1},
            {CRATER: 1, BOULDER: 1, ROCK_RAIN: 1, ROCK_FALL: 1, UFO: 1},
            {CRATER: 1, BOULDER: 1, ROCK_RAIN: 1, SPEEDER: 1, TANK: 1}],
    later=[{CRATER: 6, MINE: 1, ROCK: 4, ROCK_FALL: 3, BOULDER: 2, UFO: 1, BONUS: 2, BONUS_CRATER: 1},
           {CRATER: 2, ROCK_FALL: 1, BOULDER: 1, ROCK_RAIN: 1, UFO: 1},
           {ROCK: 1, ROCK_FALL: 1, BOULDER: 1, ROCK_RAIN: 1, TANK: 1},
           {CRATER: 1, BOULDER: 1, ROCK_RAIN: 1, SPEEDER: 1, UFO: 1},
           {CRATER: 1, BOULDER: 1, ROCK_RAIN: 1, TANK: 1, BUNKER: 1}],
    menu={CRATER: 8, ROCK: 5, ROCK_FALL: 3, BOULDER: 2, BONUS: 2, BONUS_CRATER: 2},
)

# Jungle: an overgrown crater world; viruses live in the trees, boulders roll and speeders come
# out of the undergrowth. Trees rise and sink beside the track.
MAPS["Jungle"] = dict(
    folder="jungle", sky="#04160F", name="Maps.Name.Jungle", prices=[2000, 2500, 4000, 6000, 8000],
    leaderboard="leaderboard_map_jungle", achievement="achievement_mission_completed_on_map_jungle",
    gaps=[3, 3, 2, 2, 2], hills=1.0, special_far=None,
    colours=[("#F0FFE8", "#D8F8C8", "#C0E8C8", "#D8FF9A"), ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#D8FF9A"),
             ("#FFF8D8", "#F0F0A8", "#D0E0A0", "#F0F080"), ("#E0FFF0", "#B0F0D0", "#90D8C8", "#A0FFD8"),
             ("#F8FFE0", "#D8E8A0", "#B8C890", "#E8E070"), ("#E8F0FF", "#C0D8F0", "#A0C0E0", "#B8E0FF"),
             ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#D8FF9A")],
    stage1=[{CRATER: 7, MINE: 2, ROCK: 3, VIRUS: 3, BOULDER: 2, BONUS: 2, BONUS_CRATER: 1, ROCK_FALL: 1},
            {CRATER: 1, VIRUS: 2, SPEEDER: 1, BOULDER: 1},
            {MINE: 1, VIRUS: 1, SPEEDER: 1, BOULDER: 1, UFO: 1, TANK: 1},
            {CRATER: 1, VIRUS: 2, SPEEDER: 1, UFO: 1},
            {MINE: 1, VIRUS: 1, SPEEDER: 1, BOULDER: 1, BUNKER: 1}],
    later=[{CRATER: 7, MINE: 2, ROCK: 3, VIRUS: 4, BOULDER: 2, UFO: 1, BONUS: 2, BONUS_CRATER: 1},
           {CRATER: 1, VIRUS: 2, SPEEDER: 1, BOULDER: 1},
           {MINE: 1, VIRUS: 1, SPEEDER: 1, UFO: 1, TANK: 1},
           {CRATER: 1, VIRUS: 2, SPEEDER: 1, BOULDER: 1},
           {MINE: 1, VIRUS: 1, SPEEDER: 1, UFO: 1, BUNKER: 1}],
    menu={CRATER: 8, MINE: 2, ROCK: 4, VIRUS: 4, BOULDER: 2, BONUS: 2, BONUS_CRATER: 2},
)

# Winter: ice and snow; mines buried under the snow, speeders on the ice, long hills.
MAPS["Winter"] = dict(
    folder="winter", sky="#162445", name="Maps.Name.Winter", prices=[2500, 3000, 4500, 7000, 9000],
    leaderboard="leaderboard_map_winter", achievement="achievement_mission_completed_on_winter_map",
    gaps=[3, 3, 2, 2, 2], hills=1.3, special_far=None,
    colours=[("#FFFFFF", "#F0F6FF", "#E0ECFF", "#BFE3FF"), ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#BFE3FF"),
             ("#FFF8F0", "#FFF0E0", "#F0E0D8", "#FFE0B0"), ("#F0FFFF", "#D8F8FF", "#C0ECFF", "#A0F0FF"),
             ("#FFF0F4", "#F8D8E8", "#E0C0D8", "#FFC0D8"), ("#F0F0FF", "#D8D8FF", "#C0C4F8", "#C8C8FF"),
             ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#BFE3FF")],
    stage1=[{CRATER: 5, MINE: 4, ROCK: 3, UFO: 1, BONUS: 2, BONUS_CRATER: 1, ROCK_FALL: 1, VIRUS: 1},
            {CRATER: 1, MINE: 2, SPEEDER: 1, UFO: 1},
            {MINE: 2, SPEEDER: 1, TANK: 1, BOULDER: 1},
            {CRATER: 1, MINE: 1, SPEEDER: 1, UFO: 1, BUNKER: 1},
            {MINE: 1, SPEEDER: 2, TANK: 1, ROCK_RAIN: 1}],
    later=[{CRATER: 5, MINE: 4, ROCK: 3, UFO: 2, BONUS: 2, BONUS_CRATER: 1, VIRUS: 1, TANK: 1},
           {CRATER: 1, MINE: 2, SPEEDER: 1, UFO: 1},
           {MINE: 2, SPEEDER: 1, TANK: 1, BOULDER: 1},
           {CRATER: 1, MINE: 1, SPEEDER: 1, BUNKER: 1},
           {MINE: 1, SPEEDER: 2, TANK: 1, UFO: 1}],
    menu={CRATER: 6, MINE: 3, ROCK: 4, BONUS: 2, BONUS_CRATER: 2, ROCK_FALL: 1},
)

# VirusCity: the city overrun; viruses everywhere, saucers over the ruins.
MAPS["VirusCity"] = dict(
    folder="viruscity", sky="#06140A", name="Maps.Name.VirusCity", prices=[4000, 5000, 7000, 10000, 14000],
    leaderboard="leaderboard_map_virus_city", achievement="achievement_mission_completed_on_virus_city_map",
    gaps=[3, 2, 2, 2, 2], hills=0.8, special_far=None,
    colours=[("#F0FFF0", "#D8FFD0", "#C0F0C0", "#B8FF8A"), ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#B8FF8A"),
             ("#FFFFE0", "#F0FFB0", "#D8F0A0", "#E8FF70"), ("#E0FFF0", "#B8FFD8", "#98E8C0", "#90FFC0"),
             ("#F8FFE8", "#D0F0B0", "#B0D890", "#C8F070"), ("#F0FFE0", "#C8F0A0", "#A0D080", "#A8F060"),
             ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#B8FF8A")],
    stage1=[{CRATER: 6, MINE: 2, ROCK: 2, VIRUS: 6, UFO: 1, BONUS: 2, BONUS_CRATER: 1},
            {CRATER: 1, VIRUS: 3, UFO: 1, TANK: 1},
            {MINE: 1, VIRUS: 2, SPEEDER: 1, BUNKER: 1, UFO: 1},
            {CRATER: 1, VIRUS: 2, BUNKER: 1, SPEEDER: 1},
            {MINE: 1, VIRUS: 2, UFO: 1, TANK: 1, SPEEDER: 1}],
    later=[{CRATER: 6, MINE: 2, ROCK: 2, VIRUS: 7, UFO: 2, BONUS: 2, BONUS_CRATER: 1},
           {CRATER: 1, VIRUS: 3, UFO: 1, TANK: 1},
           {MINE: 1, VIRUS: 2, SPEEDER: 1, BUNKER: 1},
           {CRATER: 1, VIRUS: 2, BUNKER: 1, UFO: 1},
           {MINE: 1, VIRUS: 2, UFO: 1, TANK: 1, SPEEDER: 1}],
    menu={CRATER: 8, MINE: 2, ROCK: 3, VIRUS: 6, BONUS: 2, BONUS_CRATER: 2},
)

# Random: the generated map. Only the first six entries of each stage are authored; the rest is
# rewritten from the typed name and the level by the ground scroller's generator, which draws
# any piece id of the map's list (13 and 15 become flat, 4, 5 and 8 keep the ground level
# balanced). Its list is therefore a set that combines safely in any order: slots that would
# bring a hazard too hard to meet straight after another (saucers, tanks, bunkers, speeders,
# rock rain, boulders) hold plain ground or scenery on this map.
MAPS["Random"] = dict(
    folder="random", sky="#0E0624", name="Maps.Name.Random", prices=[3000, 3500, 5000, 8000, 10000],
    leaderboard="leaderboard_map_randomized", achievement="", random=True,
    colours=[("#FFFFFF", "#F0E8FF", "#E0D0FF", "#B3F6FF"), ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#B3F6FF"),
             ("#FFF0F8", "#FFD0F0", "#F0B0E0", "#FFB3F0"), ("#E8FFFF", "#C0F8FF", "#A0E8FF", "#80F0FF"),
             ("#FFF8E8", "#F8E0C0", "#E8C0B0", "#FFD8A0"), ("#F0F0FF", "#D0D0FF", "#B0B0F8", "#C0C0FF"),
             ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#B3F6FF")],
)


# The hazards that lie on the ground, drawn in each map's materials (tools/svgsheet/art/hazards.py):
# Classic's templates and pictures, and the names of each map's copies.
HAZARD_TEMPLATES = {"hazards/Rock": "RockObstacle", "hazards/Boulder": "BoulderObstacle", "hazards/Mine": "GroundMine"}
HAZARD_SPRITES = ["rock", "boulder", "mine"]


def ground_names(folder):
    names = {g: f"{folder}/{g.split('/')[1]}" for g in GROUND_TEMPLATES}
    names.update({h: f"{folder}/{name}" for h, name in HAZARD_TEMPLATES.items()})
    return names


def sprite_names(folder):
    names = {f"ground/{s}.svg": f"maps/{folder}/{s}.svg" for s in GROUND_SPRITES}
    names.update({f"enemies/{s}.svg": f"maps/{folder}/{s}.svg" for s in HAZARD_SPRITES})
    return names


def scenery_pieces(folder, g):
    """The three scenery pieces (ids 18 to 20) of a map, and any extras, by file name."""
    s = lambda name: f"maps/{folder}/{name}.svg"  # noqa: E731
    ground = lambda name="Flat2": {"template": g[f"ground/{name}"], "name": "Ground"}  # noqa: E731
    if folder == "city":
        lamps = [s(f"lamp_{i}") for i in range(3)]
        return {
            "Sign": piece("Sign", [ground("Bumpy"), sprite_object("Sign", s("sign"), [-1.5, -0.1], pivot=(0.5, 0))]),
            "Lamps": piece("Lamps", [ground(), lamp_object("LampLeft", lamps, [-3, 0]),
                                     lamp_object("LampRight", lamps, [2, 0], time=0.45)]),
            "Street": piece("Street", [ground(), lamp_object("Lamp", lamps, [-3.5, 0], time=0.6),
                                       {"template": "scenery/RisingMast", "name": "Mast", "position": [0.5, -3]},
                                       lamp_object("Lamp2", lamps, [3.5, 0], time=0.4)]),
        }, ("Sign", "Lamps", "Street")
    if folder == "vulcano":
        vent = [s(f"vent_{i}") for i in range(3)]
        return {
            "Spire": piece("Spire", [ground("Bumpy"), sprite_object("Spire", s("spire"), [-2, -0.1])]),
            "Vent": piece("Vent", [ground(), lamp_object("Vent", vent, [-1.5, -0.15], time=0.3)]),
            "Vents": piece("Vents", [ground(), lamp_object("VentLeft", vent, [-3.2, -0.15], time=0.35),
                                     sprite_object("Spire", s("spire"), [0, -0.1]),
                                     lamp_object("VentRight", vent, [3.2, -0.15], time=0.25)]),
        }, ("Spire", "Vent", "Vents")
    if folder == "jungle":
        return {
            "Fern": piece("Fern", [ground("Bumpy"), sprite_object("Fern", s("fern"), [-2, -0.1]),
                                   sprite_object("Fern2", s("fern"), [2.5, -0.1])]),
            "Tree": piece("Tree", [ground(), rising_object("Tree", s("tree_0"), -2, 0.8, 4.3, 1.2)]),
            "Grove": piece("Grove", [ground(), rising_object("TreeLeft", s("tree_1"), -3.2, 0.6, 4.2, 0.9),
                                     sprite_object("Fern", s("fern"), [0, -0.1], order=1),
                                     rising_object("TreeRight", s("tree_0"), 3, 1.0, 4.4, 1.4)]),
            # A virus lives in the trees: its piece has a tree rising behind it.
            "VirusTree": piece("VirusTree", [ground(), rising_object("Tree", s("tree_1"), 4, 1.2, 4.4, 1.0),
                                             {"template": "hazards/Virus", "position": [4, 0.45]}]),
        }, ("Fern", "Tree", "Grove")
    if folder == "winter":
        return {
            "Snowman": piece("Snowman", [ground("Bumpy"), sprite_object("Snowman", s("snowman"), [-2, -0.1])]),
            "Ice": piece("Ice", [ground(), sprite_object("Ice", s("ice_crystals"), [1.5, -0.1])]),
            "Beacons": piece("Beacons", [ground(), {"template": "scenery/Lamp", "name": "Lamp", "position": [-3.5, 0]},
                                         sprite_object("Ice", s("ice_crystals"), [0.5, -0.1]),
                                         {"template": "scenery/Lamp", "name": "Lamp2", "position": [3.5, 0]}]),
        }, ("Snowman", "Ice", "Beacons")
    if folder == "viruscity":
        lamps = [s(f"lamp_{i}") for i in range(3)]
        return {
            "Pod": piece("Pod", [ground("Bumpy"), sprite_object("Pod", s("pod"), [-2, -0.1])]),
            "Lamp": piece("Lamp", [ground(), lamp_object("Lamp", lamps, [-2.5, 0], time=0.15)]),
            "Ruins": piece("Ruins", [ground(), lamp_object("Lamp", lamps, [-3.5, 0], time=0.25),
                                     sprite_object("Pod", s("pod"), [1.5, -0.1])]),
        }, ("Pod", "Lamp", "Ruins")
    # random
    obelisk = [s(f"obelisk_{i}") for i in range(3)]
    return {
        "Shard": piece("Shard", [ground("Bumpy"), sprite_object("Shard", s("shard"), [-2, -0.1])]),
        "Obelisk": piece("Obelisk", [ground(), lamp_object("Obelisk", obelisk, [-1.5, 0], time=0.35)]),
        "Shards": piece("Shards", [ground(), sprite_object("Shard", s("shard"), [-3, -0.1]),
                                   lamp_object("Obelisk", obelisk, [2.5, 0], time=0.3)]),
    }, ("Shard", "Obelisk", "Shards")


# The generated map's slots of the attackers it leaves out, and what stands in them.
GENERATED_STAND_INS = {UFO: CRATER, TANK: ROCK, BUNKER: MINE, SPEEDER: VIRUS, BOULDER: ROCK, ROCK_FALL: BONUS,
                       ROCK_RAIN: FLAT}


def write_templates(title, plan):
    """Writes the map's templates; returns its ground, background and far-background lists."""
    folder = plan["folder"]
    g = ground_names(folder)
    sprites = sprite_names(folder)
    for name in GROUND_TEMPLATES + list(HAZARD_TEMPLATES):
        t = rewrite(load(name), g, sprites)
        write(TEMPLATES / f"{g[name]}.json", t)
    copied = {}
    for pid, name in COPIED.items():
        t = rewrite(load(name), g, sprites)
        copied[pid] = f"{folder}/{name.split('/')[1]}"
        write(TEMPLATES / f"{copied[pid]}.json", t)
    extras, (a, b, c) = scenery_pieces(folder, g)
    for name, t in extras.items():
        write(TEMPLATES / folder / f"{name}.json", t)
    ground = [g["ground/Flat2"], g["ground/Bumpy"], g["ground/Crater"], copied[ROCK], g["ground/Rise"],
              g["ground/Fall"], g["ground/Mine"], copied[UFO], copied[RISE_MAST], copied[TANK], copied[BUNKER],
              copied[SPEEDER], copied[BOULDER], copied[ROCK_RAIN], copied[VIRUS], copied[BONUS_CRATER],
              copied[ROCK_FALL], copied[BONUS], f"{folder}/{a}", f"{folder}/{b}", f"{folder}/{c}"]
    if folder == "jungle":
        ground[VIRUS] = f"{folder}/VirusTree"
    if plan.get("random"):
        # What the generator may draw: hazards that stand where their piece is and can be met
        # one at a time with the flat ground the generator leaves after each piece (craters,
        # mines, rocks to shoot or jump, viruses, bonuses) and scenery. Attackers that come from
        # behind or fly over, and rocks that land pieces ahead, could arrive together with the
        # next piece's hazard: their slots hold more of those that stand still, so that a
        # generated stage meets about as many hazards as the other maps' stages of its level
        # (rock rain's slot is never drawn).
        for pid, stand_in in GENERATED_STAND_INS.items():
            ground[pid] = ground[stand_in]

    # Backgrounds: three hills and three far ranges, each a piece; a fourth of each with more.
    bg = []
    for i in range(3):
        name = f"Hills{i}"
        sprite = f"maps/{folder}/hills_{i}.svg"
        write(TEMPLATES / folder / f"{name}.json",
              background(name, sprite, "objectsToBeUpdatedColor2", y=round(-5.5 + sky_room(sprite, 400), 4)))
        bg.append(f"{folder}/{name}")
    far = []
    for i in range(3):
        name = f"Far{i}"
        extra = []
        if folder == "winter":
            # Snow falls over the far ranges.
            extra.append({"name": "Snow", "layer": "Background", "position": [0, -1.5], "components": [
                {"type": "SpriteRenderer", "sprite": f"maps/{folder}/snow_0.svg", "sortingLayer": 10,
                 "sortingOrder": 5},
                {"type": "LampAnimator", "sprites": [f"maps/{folder}/snow_{k}.svg" for k in range(4)],
                 "animationTime": 0.18}]})
        if folder == "city" and i == 1:
            extra.append(sprite_object("Earth", f"maps/{folder}/earth.svg", [-3, 0.4], layer=10, pivot=(0.5, 0.5),
                                       order=-1))
        sprite = f"maps/{folder}/far_{i}.svg"
        write(TEMPLATES / folder / f"{name}.json",
              background(name, sprite, "objectsToBeUpdatedColor3", extra, y=round(-5.6 + sky_room(sprite, 500), 4),
                         layer=10))
        far.append(f"{folder}/{name}")
    return ground, bg, far


def stage_plans(plan):
    """The seven stage plans of an authored map, in Classic's form."""
    hills = plan["hills"]
    later = plan["later"]

    def scaled(level_adds, extra):
        # Later stages add one more of the level-0 hazards per stage, for a rising pace.
        out = [dict(x) for x in level_adds]
        for p in extra:
            out[0][p] = out[0].get(p, 0) + 1
        return out
    base_seed = sum(ord(ch) for ch in plan["folder"]) * 10
    stages = {
        0: dict(length=120, seed=base_seed, hills=round(6 * hills), scenery=16, end=None,
                levels=[plan["menu"], {}, {}, {}, {}]),
        1: dict(length=130, seed=base_seed + 1, hills=round(6 * hills), scenery=12, end=104, levels=plan["stage1"]),
        2: dict(length=135, seed=base_seed + 2, hills=round(7 * hills), scenery=13, end=104, levels=scaled(later, [])),
        3: dict(length=140, seed=base_seed + 3, hills=round(7 * hills), scenery=12, end=104,
                levels=scaled(later, [ROCK])),
        4: dict(length=145, seed=base_seed + 4, hills=round(7 * hills), scenery=11, end=104,
                levels=scaled(later, [ROCK, CRATER])),
        5: dict(length=160, seed=base_seed + 5, hills=round(8 * hills), scenery=12, end=124,
                levels=scaled(later, [ROCK, CRATER, VIRUS])),
        6: dict(length=133, seed=base_seed + 6, hills=round(7 * hills), scenery=14, end=104,
                levels=scaled(plan["stage1"], [])),
    }
    return stages


# What the self-driving vehicle (and a new player) cannot meet on the easy levels: a pit or mine
# straight after another (the vehicle is still in the air when the second one's mark passes under
# its sensor), a target to shoot within two pieces of a slope (the shot flies over or under it)
# or of a pit, and bunkers before level 2 (two shots at close range).
JUMP_PIECES = {CRATER, MINE, BONUS_CRATER}
TARGET_PIECES = {ROCK, ROCK_FALL, BOULDER, VIRUS, ROCK_RAIN}
SLOPES = {RISE, RISE_MAST, FALL}


def easy_faults(entries, end):
    faults = []
    last = end if end is not None else len(entries)
    for level in (0, 1):
        ids = [e % 100 if e <= 100 * level + 100 else 0 for e in entries[:last]]
        for i, p in enumerate(ids):
            if p in JUMP_PIECES and any(q in JUMP_PIECES for q in ids[i + 1:i + 4]):
                faults.append((level, i, "pit after pit"))
            if p in TARGET_PIECES and any(q in SLOPES | JUMP_PIECES for q in ids[max(0, i - 2):i]):
                faults.append((level, i, "target after a slope or pit"))
            if p == BUNKER and level < 2:
                faults.append((level, i, "bunker"))
    return faults


def fair_slot(i, piece, level, hazards, base):
    """Refuses the slots easy_faults would find fault with, as the layout is made."""
    if level > 1:
        return True
    if piece == BUNKER:
        return False
    near = {j: p for j, (p, lv) in hazards.items() if lv <= 1}
    if piece in JUMP_PIECES and any(near.get(j) in JUMP_PIECES for j in range(i - 3, i + 4) if j != i):
        return False
    if piece in TARGET_PIECES:
        if any(base[j] in SLOPES or near.get(j) in JUMP_PIECES for j in (i - 1, i - 2) if j >= 0):
            return False
    # Nothing to jump or shoot just before a slope or just after one.
    if piece in TARGET_PIECES | JUMP_PIECES and level == 0:
        if any(base[j] in SLOPES for j in (i - 2, i - 1, i + 1, i + 2) if 0 <= j < len(base)):
            return False
    if piece in JUMP_PIECES and any(near.get(j) in TARGET_PIECES for j in (i + 1, i + 2)):
        return False
    return True


def lay_out_easy(s, stage_plan, scenery, gaps):
    """Classic's layout passes, tried from the stage's seed on until the easy levels are fair."""
    plan = dict(stage_plan)
    for attempt in range(200):
        plan["seed"] = stage_plan["seed"] + 7919 * attempt
        entries, hazards = C.lay_out(s, plan, scenery=scenery, gaps=gaps, fair=fair_slot)
        if not easy_faults(entries, plan["end"]):
            return entries, hazards
    sys.exit(f"stage {s}: no fair layout in 200 seeds; the last had {easy_faults(entries, plan['end'])}")


def random_stage(s, folder):
    """A stage of the generated map: flat ground to start on, the rest rewritten when played."""
    length = {0: 120, 5: 160}.get(s, 130 + 2 * s)
    return [0] * length


def make_map(title, plan, report):
    print(f"{title}:", end=" ", flush=True)
    ground, bg, far = write_templates(title, plan)
    scenery = [BUMPY, BUMPY, SCENERY_A, SCENERY_B, SCENERY_C]
    stages = []
    plans = None if plan.get("random") else stage_plans(plan)
    for s in range(7):
        fg, bgc, farc, milestone = plan["colours"][s]
        rng = random.Random(sum(ord(ch) for ch in plan["folder"]) + 1000 + s)
        if plans or s == 0:
            stage_plan = plans[s] if plans else dict(length=120, seed=900, hills=6, scenery=16, end=None, levels=[
                {CRATER: 8, MINE: 3, ROCK: 5, BONUS: 2, BONUS_CRATER: 2, VIRUS: 2, ROCK_FALL: 2}, {}, {}, {}, {}])
            entries, hazards = lay_out_easy(s, stage_plan, scenery, plan.get("gaps", C.GAP))
            if report:
                for level in range(5):
                    active = sorted(p for p, lv in hazards.values() if lv <= level)
                    print(f"{title} stage {s} level {level}: {len(active)} hazards")
        else:
            entries = random_stage(s, plan["folder"])
        stages.append({
            "menu": s == 0,
            "level": entries,
            "background": C.backgrounds(rng, 14 + s, [0, 1, 2, 0, 1, 2]),
            "farBackground": C.backgrounds(rng, 11 if s in (0, 5) else 10, [0, 1, 2]),
            "foregroundColor": fg,
            "backgroundColor": bgc,
            "farBackgroundColor": farc,
            "skyColor": plan["sky"],
            "milestoneColor": milestone,
        })
    record = {
        "version": 1,
        "mapName": plan["name"],
        "icon": f"ui/map_icon_{plan['folder']}.svg",
        "difficulty": 0,
        "levelToPlay": 0,
        "foregroundColor": plan["colours"][1][0],
        "backgroundColor": plan["colours"][1][1],
        "farBackgroundColor": plan["colours"][1][2],
        "skyColor": plan["sky"],
        "milestoneColor": plan["colours"][1][3],
        "prefabs": ground,
        "backgroundPrefabs": bg,
        "farBackgroundPrefabs": far,
        "stages": stages,
        "prices": plan["prices"],
        "random": bool(plan.get("random")),
        "seed": "",
        "leaderboardName": plan["leaderboard"],
        "achievementName": plan["achievement"],
    }
    write(MAPS_DIR / f"{title}.json", record)
    print(f"wrote content/maps/{title}.json")


# The catalogue's order is the order of the progress store's map records.
CATALOGUE = ["Classic", "City", "Vulcano", "Jungle", "Winter", "Random", "VirusCity"]


def main():
    report = "--report" in sys.argv
    only = [a for a in sys.argv[1:] if not a.startswith("--")]
    for title, plan in MAPS.items():
        if not only or title in only:
            make_map(title, plan, report)
    listed = [m for m in CATALOGUE if (MAPS_DIR / f"{m}.json").exists()]
    (MAPS_DIR / "maps.json").write_text(json.dumps({"version": 1, "maps": listed}, indent=2) + "\n")
    print("wrote content/maps/maps.json: " + ", ".join(listed))


if __name__ == "__main__":
    main()
