#!/usr/bin/env python3
"""Writes the templates of the vehicles bought in the vehicle screen from the first vehicle's.

    python3 tools/vehicles/make_vehicles.py

The free vehicle's two templates (content/templates/vehicles/Buggy.json, driven by the player, and
BuggyAI.json, the menu's self-driving copy) are the model: every bought vehicle is the same
machine with its own body picture and its own tuning, so a change to the Buggy's parts (wheels,
dust, muzzles, sensor) reaches every vehicle when this script runs again. The tuning below is
relative to the Buggy's, so the vehicles keep their character when the Buggy is retuned.
"""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FOLDER = ROOT / "content" / "templates" / "vehicles"

# name, body picture, and the factors applied to the Buggy's PlayerController tuning (fire rate is
# seconds between shots, so a smaller factor fires faster).
VEHICLES = [
    # The red one: quick in its band and quick on the trigger, a little lighter on the jump.
    dict(name="MoonWalker", body="vehicle/buggy_body_2.svg",
         tuning={"m_MaxSpeed": 1.35, "m_JumpForce": 1.0, "fireRate": 0.7, "m_ProjectileForce": 1.2,
                 "maxGunTemperature": 1.1}),
    # The green armoured one: the highest jump, the strongest and fastest gun, the coolest barrel.
    dict(name="LunarVehicle", body="vehicle/buggy_body_3.svg",
         tuning={"m_MaxSpeed": 1.15, "m_JumpForce": 1.1, "fireRate": 0.55, "m_ProjectileForce": 1.4,
                 "maxGunTemperature": 1.3}),
]


def derive(model, name, body, tuning):
    t = json.loads(json.dumps(model))
    root = t["root"]
    root["name"] = name
    for c in root.get("components", []):
        if c.get("type") == "PlayerController":
            for field, factor in tuning.items():
                if field not in c:
                    raise SystemExit(f"the Buggy's PlayerController sets no {field}")
                value = round(c[field] * factor, 3)
                c[field] = int(value) if value == int(value) else value
    bodies = 0
    for child in root.get("children", []):
        for c in child.get("components", []):
            if c.get("type") == "SpriteRenderer" and c.get("sprite", "").startswith("vehicle/buggy_body_"):
                c["sprite"] = body
                bodies += 1
    if bodies != 1:
        raise SystemExit(f"{name}: expected one body picture in the Buggy, found {bodies}")
    return t


def main():
    for suffix in ("", "AI"):
        model = json.loads((FOLDER / f"Buggy{suffix}.json").read_text())
        for v in VEHICLES:
            out = FOLDER / f"{v['name']}{suffix}.json"
            t = derive(model, v["name"] + suffix, v["body"], v["tuning"])
            out.write_text(json.dumps(t, indent=2) + "\n")
            print(f"wrote {out.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
