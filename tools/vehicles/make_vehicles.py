#!/usr/bin/env python3
"""Writes both templates of every vehicle of the catalogue from one table.

    python3 tools/vehicles/make_vehicles.py           write content/templates/vehicles/*.json
    python3 tools/vehicles/make_vehicles.py --check   write nothing; exit 1 naming each stale file

Every vehicle is the same machine (body, life, shots, control sources, animated parts, landing
dust, the self-driving sensor) built round its own picture: wheel hubs, muzzles and the body's
collider come from the mounting points the art scripts draw the body round
(tools/svgsheet/art/fleet.py), and the tuning and sounds come from the table below. The player's
template carries the self-driving parts switched off (--autoplay switches them on); the
self-driving template is the same without UserControl.

Before writing, each vehicle is checked against the course:
  - it clears a crater with a unit to spare at the slowest (the ground at 0.9 x 12 units a second,
    the vehicle steering backwards at full speed);
  - its whole picture stays in view at the left edge of its band, which starts at or left of the
    spawn point x = -10;
  - its forward shot leaves at 0.85 above the ground (rocks and viruses are shot, mines are not);
and the catalogue's vehicles offer more along it (their four figures, each against the best of
the catalogue), as their prices rise.
"""

import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FOLDER = ROOT / "content" / "templates" / "vehicles"
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "tools" / "svgsheet" / "art"))

import fleet  # noqa: E402

# The course the vehicles are tuned for.
GROUND_SPEED = 12.0            # the scroller's speed at place 0.5 in the band
SLOWEST_GROUND = 0.9 * GROUND_SPEED
GRAVITY = 9.81 * 2             # every vehicle's rigid body: mass 1, gravity scale 2
PHYSICS_STEP = 0.02
CRATER_GAP = 2.98              # between the two surfaces of ground/Crater
CRATER_MARGIN = 1.25           # a unit, and a quarter for the moment a press takes to reach the wheels
SCREEN_LEFT = -12.5            # the camera's view, less a little
SPAWN_X = -10.0
SHOT_HEIGHT = 0.85

# One row per vehicle, in catalogue order (content/vehicles.json). `model` names the picture's
# mounting points; `fire` is seconds between shots.
VEHICLES = [
    dict(name="Buggy", model="buggy_1", body="vehicle/buggy_body_1.svg",
         speed=3.0, jump=450, fire=0.5, force=40, range=8, heat=100, shot="bolt", engine="EngineBuggy"),
    # The red one: quick in its band and quick on the trigger.
    dict(name="MoonWalker", model="buggy_2", body="vehicle/buggy_body_2.svg",
         speed=4.05, jump=500, fire=0.35, force=48, range=9.6, heat=110, shot="bolt", engine="EngineMoonWalker"),
    # The green armoured one: a higher jump, a stronger and faster gun.
    dict(name="LunarVehicle", model="buggy_3", body="vehicle/buggy_body_3.svg",
         speed=3.45, jump=495, fire=0.275, force=56, range=11.2, heat=130, shot="bolt", engine="EngineLunarVehicle"),
    # Tiny and light: the quickest in its band and a high hop, a pea-shooter of a gun.
    dict(name="BubbleCar", model="BubbleCar", speed=5.0, jump=525, fire=0.36, force=44, range=8.8, heat=100, shot="bubble", engine="EngineBubbleCar", jumpSound="JumpHop", fireSound="FireBubble"),
    # The old saloon: steady, with a roof-rack gun that carries.
    dict(name="Saloon", model="Saloon", speed=3.9, jump=505, fire=0.28, force=64, range=12.8, heat=125, shot="bolt", engine="EngineSaloon"),
    # The ambulance: quick to the scene; its siren sounds when it sets off.
    dict(name="Ambulance", model="Ambulance", speed=4.5, jump=560, fire=0.27, force=60, range=12, heat=140, shot="bolt", engine="EngineAmbulance",
         sound="Siren", beacon=True),
    # The army truck: heavy guns.
    dict(name="ArmyTruck", model="ArmyTruck", speed=3.6, jump=540, fire=0.24, force=78, range=15.6, heat=150, shot="shell", engine="EngineArmyTruck", jumpSound="JumpHeavy", fireSound="FireCannon"),
    # The big rig: long, so it jumps far; a gun that carries a long way.
    dict(name="BigRig", model="BigRig", speed=3.3, jump=580, fire=0.22, force=86, range=17.2, heat=160, shot="shell", engine="EngineBigRig", jumpSound="JumpHeavy", fireSound="FireCannon"),
    # The monster truck: the highest jump of all on its springs.
    dict(name="MonsterTruck", model="MonsterTruck", speed=4.0, jump=600, fire=0.21, force=80, range=16, heat=170, shot="shell", engine="EngineMonsterTruck", jumpSound="JumpSpring", fireSound="FireCannon",
         wheelDrop=-0.45),
    # The sleigh: the fastest of all, its reindeer galloping ahead; they fly off when it is hit.
    dict(name="Sleigh", model="Sleigh", speed=5.2, jump=590, fire=0.19, force=76, range=15.2, heat=180, shot="snowball", engine="EngineSleigh", jumpSound="JumpBells", fireSound="FireSnowball",
         explosion="effects/SleighExplosion"),
    # The tank: the strongest and fastest gun and the coolest barrel, its engine rumbling.
    dict(name="Tank", model="Tank", speed=3.5, jump=520, fire=0.14, force=100, range=20, heat=220, shot="shell", engine="TankEngine", jumpSound="JumpHeavy", fireSound="FireCannon"),
]

# Each class of machine fires its own shot: shots/<template>Horizontal and ...Vertical.
SHOTS = {"bolt": "PlayerShot", "bubble": "PlayerBubble", "shell": "PlayerShell", "snowball": "PlayerSnowball"}

PRICES = [0, 1500, 4000, 6500, 9000, 12000, 15500, 19500, 24000, 29000, 35000]


def world(m, p):
    ox, oy = m["origin"]
    return [round((p[0] - ox) / 100.0, 3), round((oy - p[1]) / 100.0, 3)]


def tidy(v):
    return int(v) if float(v) == int(v) else v


class Layout:
    """A vehicle's parts in world units, relative to its root."""

    def __init__(self, v):
        m = fleet.MOUNTS[v["model"]]
        self.m = m
        oy = m["origin"][1]
        ground = oy + fleet.GROUND
        self.wheels = [(world(m, (x, ground - r)), r / 100.0, kind) for x, r, kind in m["wheels"]]
        self.runners = [(world(m, (x, ground - r)), r / 100.0) for x, r in m.get("runners", [])]
        self.road = [(world(m, (x, ground - 4 - r)), r / 100.0) for x, r in m.get("road", [])]
        self.reindeer = [world(m, p) for p in m.get("reindeer", [])]
        self.front = world(m, m["front"])
        self.top = world(m, m["top"])
        x0, y0, x1, y1 = m["box"]
        a, b = world(m, (x0, y1)), world(m, (x1, y0))
        self.box_size = [round(b[0] - a[0], 3), round(b[1] - a[1], 3)]
        self.box_offset = [round((a[0] + b[0]) / 2, 3), round((a[1] + b[1]) / 2, 3)]
        w, h = m["size"]
        self.body_position = world(m, (w / 2.0, h / 2.0))
        self.rear = m["origin"][0] / 100.0  # how far the picture reaches behind the root
        feet = [(p[0], r) for p, r, _ in self.wheels] + [(p[0], r) for p, r in self.runners]
        self.feet = feet
        self.foot_rear = min(x - r for x, r in feet)
        self.foot_front = max(x + r for x, r in feet)
        self.nose = max(self.foot_front, self.box_offset[0] + self.box_size[0] / 2)


def band_left(layout):
    return round(max(-11.0, SCREEN_LEFT + layout.rear), 2)


# Template parts ----------------------------------------------------------------------------------

def animator(kind, sprites, time, probe, drop=-0.3, lift=0.1):
    c = {"type": kind, "sprites": sprites, "animationTime": time, "parent": "."}
    if probe:
        c.update({"m_GroundCheck": probe, "m_WhatIsGround": ["Ground"]})
    c.update({"maxYoffset": lift, "minYoffset": drop, "initialOffset": -0.1})
    return c


def probe_height(centre_above_root):
    """Where a part's probe goes: ground following puts the part's centre at 0.7 - d, d being the
    probe's distance to the ground, so a part CENTRE_ABOVE_ROOT over the root (whose ground is
    0.93 below it) rests where it was drawn."""
    return round(0.7 - (centre_above_root + 0.93), 3)


def player_template(v):
    lay = Layout(v)
    children, animators = [], []
    children.append({"name": "Body", "layer": "Player", "position": lay.body_position,
                     "components": [{"type": "SpriteRenderer", "sprite": v.get("body") or fleet.body_sprite(v["model"]),
                                     "sortingLayer": 50}]})
    if lay.body_position == [0, 0]:
        del children[-1]["position"]
    children.append({"name": "GroundCheck", "layer": "Player", "position": [0, -0.85]})
    children.append({"name": "FrontMuzzle", "layer": "Player", "position": lay.front, "rotation": 0})
    children.append({"name": "TopMuzzle", "layer": "Player", "position": lay.top, "rotation": 90})
    for i, (p, r, kind) in enumerate(lay.wheels):
        children.append({"name": f"Probe{i}", "layer": "Player", "position": [p[0], probe_height(p[1])]})
    wheel_parts = []
    for i, (p, r, kind) in enumerate(lay.wheels):
        sprites = [fleet.wheel_sprite(kind, f) for f in range(4)]
        wheel_parts.append({
            "name": f"Wheel{i}", "layer": "Player", "position": p,
            "components": [{"type": "SpriteRenderer", "sprite": sprites[0], "sortingLayer": 51},
                           animator("SpriteAnimator", sprites, round(0.04 * r / 0.3, 3), f"Probe{i}",
                                    drop=v.get("wheelDrop", -0.3))]})
        animators.append(f"Wheel{i}")
    for i, (p, r) in enumerate(lay.road):
        sprites = [fleet.wheel_sprite("road", f) for f in range(4)]
        # Inside the track: they turn but do not follow the ground.
        wheel_parts.append({
            "name": f"RoadWheel{i}", "layer": "Player", "position": p,
            "components": [{"type": "SpriteRenderer", "sprite": sprites[0], "sortingLayer": 51},
                           animator("SpriteAnimator", sprites, 0.03, None, drop=-0.2, lift=0.0)]})
        animators.append(f"RoadWheel{i}")
    for i, p in enumerate(lay.reindeer):
        children.append({"name": f"ReindeerProbe{i}", "layer": "Player", "position": [p[0], probe_height(p[1])]})
    for i, p in enumerate(lay.reindeer):
        sprites = [f"vehicle/reindeer_{f}.svg" for f in range(4)]
        start = sprites[(2 * i) % 4]
        wheel_parts.append({
            "name": f"Reindeer{i}", "layer": "Player", "position": p,
            "components": [{"type": "SpriteRenderer", "sprite": start, "sortingLayer": 50},
                           animator("ReindeerAnimator", sprites, 0.09, f"ReindeerProbe{i}", drop=-0.1, lift=0.15)]})
        animators.append(f"Reindeer{i}")
    children.extend(wheel_parts)
    if v.get("beacon"):
        children.append({"name": "Beacon", "layer": "Player", "position": world(lay.m, lay.m["beacon"]),
                         "components": [{"type": "SpriteRenderer", "sprite": "vehicle/beacon_0.svg", "sortingLayer": 52},
                                        {"type": "LampAnimator", "sprites": ["vehicle/beacon_0.svg", "vehicle/beacon_1.svg"],
                                         "animationTime": 0.25}]})
    dust_x = round(lay.foot_rear - 0.4, 3)
    children.append({"name": "DustProbe", "layer": "Player", "position": [dust_x, 0.4]})
    children.append({
        "name": "Dust", "layer": "Player", "position": [dust_x, -0.55],
        "components": [{"type": "SpriteRenderer", "sprite": "vehicle/dust_0.svg", "sortingLayer": 49,
                        "color": [1, 1, 1, 0.8]},
                       dict(animator("DustAnimator", [f"vehicle/dust_{f}.svg" for f in range(4)], 0.08, "DustProbe",
                                     drop=-0.1, lift=0.05),
                            m_DustPrefab="vehicles/DustPuff", DustGroundPositions=["DustRear", "DustFront"])]})
    animators.append("Dust")
    xs = [x for x, _ in lay.feet]
    children.append({"name": "DustRear", "layer": "Player", "position": [min(xs), -0.93]})
    children.append({"name": "DustFront", "layer": "Player", "position": [max(xs), -0.93]})
    # The sensor: a low box a little ahead of the front foot (craters, mines, targets on the
    # ground) and a narrow tall one right over the upward gun. The vehicle fires once as a target
    # comes into the sensor, so an attacker above is shot as it crosses the gun's line, where the
    # upward shot cannot miss it, whatever the vehicle's length.
    sensor_x = round(lay.foot_front + 1.15, 3)
    cover = 0.5
    middle = lay.top[0]
    children.append({
        "name": "Sensor", "layer": "Player", "position": [sensor_x, -0.95],
        "components": [{"type": "BoxCollider2D", "size": [0.3, 0.7], "isTrigger": True},
                       {"type": "BoxCollider2D", "size": [cover, 7.0], "offset": [round(middle - sensor_x, 3), 5.5],
                        "isTrigger": True},
                       {"type": "AISensor"}],
        "active": False})

    components = [
        {"type": "Rigidbody2D", "mass": 1, "gravityScale": 2, "fixedRotation": True},
        {"type": "PlayerController", "m_MaxSpeed": tidy(v["speed"]), "m_JumpForce": tidy(v["jump"]),
         "m_AirControl": False, "m_WhatIsGround": ["Ground"], "minPositionX": tidy(band_left(lay)),
         "maxPositionX": -3, "fireRate": tidy(v["fire"]), "maxGunTemperature": tidy(v["heat"]),
         "m_ProjectileForce": tidy(v["force"]), "m_ProjectileRange": tidy(v["range"]),
         "m_ProjectileHorizontalPrefab": f"shots/{SHOTS[v['shot']]}Horizontal",
         "m_ProjectileVerticalPrefab": f"shots/{SHOTS[v['shot']]}Vertical", "m_FrontMuzzle": "FrontMuzzle",
         "m_TopMuzzle": "TopMuzzle", "jumpSoundName": v.get("jumpSound", "Jump"),
         "fireSoundName": v.get("fireSound", "Fire"), "wheelAnimators": animators},
        {"type": "Player", "soundName": "PlayerDeath",
         "explosionPrefab": v.get("explosion", "effects/VehicleExplosion")},
        {"type": "UserControl"},
        {"type": "AIControl", "speed": 0.6, "planAhead": True, "enabled": False},
    ]
    # The engine's voice, its pitch following the pace, and a sound of its own on setting off.
    components.append({"type": "EngineSound", "soundName": v["engine"], "followSpeed": True})
    if v.get("sound"):
        components.append({"type": "EngineSound", "soundName": v["sound"]})
    for p, r, _ in lay.wheels:
        components.append({"type": "CircleCollider2D", "radius": r, "offset": p, "friction": 0.0})
    for p, r in lay.runners:
        components.append({"type": "CircleCollider2D", "radius": r, "offset": p, "friction": 0.0})
    box = {"type": "BoxCollider2D", "size": lay.box_size, "offset": lay.box_offset, "friction": 0.0}
    components.append(box)
    return {"version": 1, "root": {"name": v["name"], "tag": "Player", "layer": "Player",
                                   "components": components, "children": children}}


def ai_template(player):
    t = json.loads(json.dumps(player))
    root = t["root"]
    root["name"] += "AI"
    root["components"] = [c for c in root["components"] if c["type"] != "UserControl"]
    for c in root["components"]:
        if c["type"] == "AIControl":
            del c["enabled"]
    for child in root["children"]:
        if child["name"] == "Sensor":
            del child["active"]
    return t


# Checks against the course ------------------------------------------------------------------------

def check(v):
    lay = Layout(v)
    faults = []
    rise = v["jump"] * PHYSICS_STEP  # one physics step of the jump force on a body of mass 1
    air = 2 * rise / GRAVITY
    travel = (SLOWEST_GROUND - v["speed"]) * air
    need = (lay.foot_front - lay.foot_rear) + CRATER_GAP + CRATER_MARGIN
    if travel < need:
        faults.append(f"jumps {travel:.2f} over a crater at the slowest, needs {need:.2f}")
    left = band_left(lay)
    if left > SPAWN_X:
        faults.append(f"reaches {lay.rear:.2f} behind its root: its band would start right of the spawn point")
    if abs(lay.front[1] + 0.93 - SHOT_HEIGHT) > 0.011:
        faults.append(f"forward muzzle at {lay.front[1] + 0.93:.2f} above the ground, not {SHOT_HEIGHT}")
    for p, r, _ in lay.wheels:
        if abs(p[1] - r + 0.93) > 0.011:
            faults.append(f"a wheel at {p} does not stand on the ground")
    return faults, travel - need


def offers():
    best = dict(speed=max(v["speed"] for v in VEHICLES), jump=max(v["jump"] for v in VEHICLES),
                force=max(v["force"] for v in VEHICLES), fire=min(v["fire"] for v in VEHICLES))
    return [(v["speed"] / best["speed"] + v["jump"] / best["jump"] + v["force"] / best["force"] +
             best["fire"] / v["fire"]) / 4 for v in VEHICLES]


def dumps(value, indent=0):
    """JSON with short arrays and objects on one line, as the hand-written templates are."""
    flat = json.dumps(value)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dumps(x, indent + 2) for x in value) + "\n" + " " * indent + "]"
    return "{\n" + ",\n".join(f"{pad}{json.dumps(k)}: {dumps(x, indent + 2)}" for k, x in value.items()) + \
        "\n" + " " * indent + "}"


def main():
    checking = "--check" in sys.argv[1:]
    faults = []
    for v in VEHICLES:
        f, spare = check(v)
        faults += [f"{v['name']}: {x}" for x in f]
        if not checking:
            print(f"{v['name']:>13}: {spare + CRATER_MARGIN:.2f} to spare over a crater at the slowest")
    o = offers()
    for i in range(1, len(VEHICLES)):
        if o[i] <= o[i - 1]:
            faults.append(f"{VEHICLES[i]['name']} offers no more than {VEHICLES[i - 1]['name']} "
                          f"({o[i]:.3f} against {o[i - 1]:.3f}) but costs more")
    if faults:
        print("\n".join(faults), file=sys.stderr)
        return 1
    stale = []
    for v in VEHICLES:
        player = player_template(v)
        for t in (player, ai_template(player)):
            out = FOLDER / f"{t['root']['name']}.json"
            text = dumps(t) + "\n"
            if checking:
                if not out.exists() or json.loads(out.read_text()) != t:
                    stale.append(str(out.relative_to(ROOT)))
            else:
                out.write_text(text)
                print(f"wrote {out.relative_to(ROOT)}")
    if stale:
        print("stale (run python3 tools/vehicles/make_vehicles.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
