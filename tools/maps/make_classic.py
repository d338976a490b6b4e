#!/usr/bin/env python3
"""Writes content/maps/Classic.json, the first map: its pieces, its seven stages and their layouts.

    python3 tools/maps/make_classic.py            (writes the file; the same run gives the same file)
    python3 tools/maps/make_classic.py --report   (also prints what each stage holds on each level)

A layout entry is 100 x L + piece id: the piece appears from level L up and shows as flat ground
below it. Each stage is laid out in three passes, from a random generator of its own with a fixed
seed:
  1. the terrain: hills that rise and come down again (slopes are never gated, so every level has
     the same ground heights, and each hill comes back down before the layout loops);
  2. the hazards, level by level: the pieces of level 0 first, then those that level 1 adds, and
     so on, each on a free flat slot and far enough from the hazards already there. Every level
     thus has all the hazards of the levels below it and more of its own;
  3. scenery on the flat ground that is left (bumpy ground, flags, lamps, beacons), the same on
     every level.
The layouts are longer than a stage (a stage of 1000 units reads about 110 entries), so nothing
repeats within a stage. Tune the tables below and run the script again.
"""

import json
import random
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "maps" / "Classic.json"

# ---------------------------------------------------------------- pieces

# Ground pieces by id. 4 and 8 rise, 5 falls (the course raises and lowers the ground after them).
GROUND = [
    "ground/Flat2",         # 0  flat ground; also what a gated entry shows below its level
    "ground/Bumpy",         # 1  flat, bumpy surface (scenery)
    "ground/Crater",        # 2  crater: jump it
    "classic/Rock",         # 3  a rock on the ground: shoot it or jump it
    "ground/Rise",          # 4  rise
    "ground/Fall",          # 5  fall
    "ground/Mine",          # 6  a mine: jump it (or shoot it)
    "pieces/UfoZone",       # 7  a saucer flies in from behind and bombs
    "classic/RiseMast",     # 8  rise with a mast beside it
    "pieces/TankPost",      # 9  a tank that shells the vehicle
    "pieces/BunkerPost",    # 10 a bunker: two shots to break
    "pieces/SpeederZone",   # 11 a speeder comes from behind and charges
    "pieces/BoulderRoll",   # 12 a boulder rolls in
    "pieces/RockRain",      # 13 rocks fall in a row (longer on higher levels)
    "pieces/VirusZone",     # 14 a virus drifts in
    "pieces/BonusCrater",   # 15 a crater with a bonus star above it
    "pieces/RockFall",      # 16 a rock falls ahead
    "classic/BonusStar",    # 17 a bonus star to drive through
    "classic/Flag",         # 18 a flag (scenery)
    "classic/Lamps",        # 19 a blinking lamp (scenery)
    "pieces/Beacons",       # 20 beacons and a rising mast (scenery)
]
BACKGROUND = ["classic/Hills0", "classic/Hills1", "classic/Hills2", "classic/HillsMast"]
FAR_BACKGROUND = ["classic/Mountains0", "classic/Mountains1", "classic/Mountains2", "classic/MountainsPlanet"]

FLAT, BUMPY, CRATER, ROCK, RISE, FALL, MINE, UFO, RISE_MAST, TANK, BUNKER, SPEEDER, BOULDER, ROCK_RAIN, \
    VIRUS, BONUS_CRATER, ROCK_FALL, BONUS, FLAG, LAMPS, BEACONS = range(len(GROUND))
SCENERY = [BUMPY, BUMPY, FLAG, LAMPS, BEACONS]

# Pieces that bring an attacker to life; two of one kind stay apart on the easy levels.
ATTACKERS = {UFO, TANK, BUNKER, SPEEDER, VIRUS, BOULDER}
# Things on the ground to shoot, and how many pieces ahead of their own piece they land (rocks
# and boulders are released ahead of the vehicle). The gun needs a moment between two shots, so
# on the easy levels two of them never arrive together.
TARGETS = {ROCK: 0, ROCK_FALL: 2, ROCK_RAIN: 2, BOULDER: 2, VIRUS: 0}
TARGET_GAP = 5
# Pits and mines to jump: a target that arrives while the vehicle is in the air is hard to hit.
JUMPS = {CRATER: 0, MINE: 0, BONUS_CRATER: 0}
JUMP_GAP = 3

# ---------------------------------------------------------------- stages

# What each level adds to a stage: {piece: count}. Level 0 is Beginner, 4 Expert.
STAGE_1 = [
    {CRATER: 7, MINE: 3, ROCK: 5, UFO: 1, BONUS: 2, BONUS_CRATER: 2, ROCK_FALL: 2, VIRUS: 1, BOULDER: 1},
    {CRATER: 2, ROCK: 1, TANK: 1, VIRUS: 1, ROCK_FALL: 1, UFO: 1},
    {MINE: 2, SPEEDER: 1, TANK: 1, BOULDER: 1, UFO: 1, ROCK_RAIN: 1},
    {CRATER: 1, BUNKER: 1, SPEEDER: 1, TANK: 1, VIRUS: 1},
    {MINE: 1, BUNKER: 1, SPEEDER: 1, UFO: 1, ROCK_RAIN: 1},
]
STAGES = {
    # The menu's attract stage: the self-driving vehicle shows off on what it handles well (it does
    # not look up, so no saucers: a death here would stop the menu's course).
    0: dict(length=120, seed=100, hills=6, scenery=16, end=None, levels=[
        {CRATER: 8, MINE: 3, ROCK: 5, BONUS: 2, BONUS_CRATER: 2, VIRUS: 2, ROCK_FALL: 2, BOULDER: 1}, {}, {}, {}, {}]),
    1: dict(length=130, seed=101, hills=6, scenery=12, end=104, levels=STAGE_1),
    2: dict(length=135, seed=102, hills=7, scenery=13, end=104, levels=[
        {CRATER: 7, MINE: 4, ROCK: 4, UFO: 2, VIRUS: 2, BONUS: 2, BONUS_CRATER: 1, ROCK_FALL: 1},
        {CRATER: 2, ROCK: 1, TANK: 1, VIRUS: 1, ROCK_FALL: 1, UFO: 1, BOULDER: 1},
        {MINE: 2, SPEEDER: 1, TANK: 1, BOULDER: 1, UFO: 1, ROCK_RAIN: 1},
        {CRATER: 1, BUNKER: 1, SPEEDER: 1, TANK: 1, VIRUS: 1},
        {MINE: 1, BUNKER: 1, SPEEDER: 1, UFO: 1, ROCK_RAIN: 1},
    ]),
    3: dict(length=140, seed=103, hills=7, scenery=12, end=104, levels=[
        {CRATER: 7, MINE: 4, ROCK: 4, UFO: 2, VIRUS: 2, TANK: 1, ROCK_FALL: 2, BONUS: 2, BONUS_CRATER: 1},
        {CRATER: 2, MINE: 1, TANK: 1, VIRUS: 1, BOULDER: 1, UFO: 1},
        {MINE: 2, SPEEDER: 1, TANK: 1, BUNKER: 1, ROCK_RAIN: 1, UFO: 1},
        {CRATER: 1, BUNKER: 1, SPEEDER: 1, VIRUS: 1, BOULDER: 1},
        {MINE: 1, SPEEDER: 1, TANK: 1, UFO: 1, ROCK_RAIN: 1},
    ]),
    4: dict(length=145, seed=104, hills=7, scenery=11, end=104, levels=[
        {CRATER: 7, MINE: 4, ROCK: 4, UFO: 2, VIRUS: 2, TANK: 2, BOULDER: 1, ROCK_FALL: 1, BONUS: 2, BONUS_CRATER: 1},
        {CRATER: 2, MINE: 1, VIRUS: 1, UFO: 1, ROCK_RAIN: 1, SPEEDER: 1},
        {MINE: 2, TANK: 1, BUNKER: 1, BOULDER: 1, UFO: 1},
        {CRATER: 1, SPEEDER: 1, VIRUS: 1, ROCK_FALL: 1, BUNKER: 1},
        {MINE: 1, SPEEDER: 1, TANK: 1, UFO: 1, ROCK_RAIN: 1},
    ]),
    # The last stage is 1200 units long and the hardest of the level.
    5: dict(length=160, seed=105, hills=8, scenery=12, end=124, levels=[
        {CRATER: 8, MINE: 5, ROCK: 4, UFO: 3, VIRUS: 2, TANK: 2, BUNKER: 1, BOULDER: 1, ROCK_FALL: 2, BONUS: 2,
         BONUS_CRATER: 2},
        {CRATER: 2, MINE: 1, TANK: 1, VIRUS: 1, SPEEDER: 1, ROCK_RAIN: 1, UFO: 1},
        {MINE: 2, SPEEDER: 1, TANK: 1, BUNKER: 1, BOULDER: 1, UFO: 1},
        {CRATER: 1, BUNKER: 1, SPEEDER: 1, VIRUS: 1, ROCK_RAIN: 1, TANK: 1},
        {MINE: 1, SPEEDER: 1, TANK: 1, UFO: 1, BOULDER: 1, BUNKER: 1},
    ]),
    # Stage 1's second layout: the ground of stage 1 once a level has been completed.
    6: dict(length=133, seed=106, hills=7, scenery=14, end=104, levels=[
        {CRATER: 7, MINE: 4, ROCK: 4, UFO: 2, VIRUS: 1, BONUS: 2, BONUS_CRATER: 1, ROCK_FALL: 1},
        {CRATER: 2, ROCK: 1, TANK: 1, VIRUS: 1, UFO: 1, BOULDER: 1},
        {MINE: 2, SPEEDER: 1, TANK: 1, ROCK_RAIN: 1, UFO: 1},
        {CRATER: 1, BUNKER: 1, SPEEDER: 1, TANK: 1, VIRUS: 1},
        {MINE: 1, BUNKER: 1, SPEEDER: 1, BOULDER: 1, ROCK_RAIN: 1},
    ]),
}

# Least distance in pieces between two hazards, by the level that adds the later one.
GAP = [3, 3, 2, 2, 2]
# Hazards start this many entries into a stage (the vehicle starts over entry 2).
FIRST_HAZARD = 6
# Slopes start after the ten pieces laid when a stage is built: the course raises those by 0.5 a
# slope and later ones by 0.4, and the slope pictures are drawn for one of the two.
FIRST_SLOPE = 10

# Colours of each stage: tints of the scenery (hills take the second, mountains the third) and the
# letters of the marker posts.
COLOURS = {
    0: ("#FFFFFF", "#E6E9FF", "#C9CEF5", "#FFE08A"),
    1: ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFE08A"),
    2: ("#FFF0D8", "#FFD898", "#F0B878", "#FFD27A"),
    3: ("#E8FBFF", "#B8F4E8", "#98D8E8", "#9CF0FF"),
    4: ("#FFE0D8", "#FFB0A0", "#E09090", "#FFB08A"),
    5: ("#F4E8FF", "#E0C8FF", "#C4ACF0", "#E8C8FF"),
    6: ("#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFE08A"),
}
SKY = "#0B1026"


def terrain(rng, length, hills, end):
    """Slopes only: each hill rises one or two steps and comes back down within the layout."""
    base = [FLAT] * length
    usable = (end or length) - 4
    # Hills start at spread-out places; the ground is flat for the first pieces of a stage.
    starts = sorted(rng.sample(range(FIRST_SLOPE, usable - 12), hills))
    last_end = 0
    for s in starts:
        if s < last_end + 3:
            continue
        steps = 2 if rng.random() < 0.35 else 1
        pos = s
        placed = []
        for _ in range(steps):
            base[pos] = RISE_MAST if rng.random() < 0.3 else RISE
            placed.append(pos)
            pos += 1 + rng.randint(1, 2)
        pos += rng.randint(2, 6)  # the top of the hill
        for _ in range(steps):
            if pos >= length - 1:
                break
            base[pos] = FALL
            placed.append(pos)
            pos += 1 + rng.randint(1, 3)
        last_end = pos
    height, lowest, highest = 0, 0, 0
    for v in base:
        height += 1 if v in (RISE, RISE_MAST) else -1 if v == FALL else 0
        lowest, highest = min(lowest, height), max(highest, height)
    assert height == 0 and lowest >= 0, "every hill comes back down"
    return base


def lay_out(stage_index, plan, scenery=None, gaps=None, fair=None):
    """SCENERY and GAPS stand in for this map's scenery pieces and hazard spacing, and FAIR(slot,
    piece, level, hazards, base) may refuse a slot (another map's rules)."""
    scenery = SCENERY if scenery is None else scenery
    gaps = GAP if gaps is None else gaps
    rng = random.Random(plan["seed"])
    length, end = plan["length"], plan["end"]
    base = terrain(rng, length, plan["hills"], end)
    entries = list(base)
    hazards = {}  # slot -> (piece, level)
    last = end if end is not None else length - 2
    for level, adds in enumerate(plan["levels"]):
        wanted = [p for p, n in sorted(adds.items()) for _ in range(n)]
        rng.shuffle(wanted)
        for piece in wanted:
            free = [i for i in range(FIRST_HAZARD, last) if base[i] == FLAT and i not in hazards]
            # The spacing rules of the easy levels give way only when nothing else is left.
            tries = [(strict, gap) for strict in (True, False) for gap in range(gaps[level], 0, -1)]
            for strict, gap in tries:
                def fits(i):
                    for j, (other, _) in hazards.items():
                        d = abs(i - j)
                        if end is None:
                            d = min(d, length - d)  # the menu's stage loops
                        if d < gap:
                            return False
                        if not strict or level > 1:
                            continue
                        if piece in ATTACKERS and other == piece and d < 6:
                            return False
                        if piece in TARGETS and other in TARGETS and \
                                abs(i + TARGETS[piece] - j - TARGETS[other]) < TARGET_GAP:
                            return False
                        if {piece, other} & TARGETS.keys() and {piece, other} & JUMPS.keys():
                            at = {piece: i, other: j}
                            target = piece if piece in TARGETS else other
                            jump = other if target == piece else piece
                            if target != jump and abs(at[target] + TARGETS[target] - at[jump]) < JUMP_GAP:
                                return False
                    if fair is not None and not fair(i, piece, level, hazards, base):
                        return False
                    # Nothing lands on a hazard straight off a slope, and no more than two
                    # hazards ever follow each other without flat ground between them.
                    if base[i - 1] in (RISE, RISE_MAST, FALL):
                        return False
                    run = 1
                    for step in (-1, 1):
                        j = i + step
                        while j in hazards:
                            run += 1
                            j += step
                    return run <= 2
                choices = [i for i in free if fits(i)]
                if choices:
                    slot = rng.choice(choices)
                    hazards[slot] = (piece, level)
                    entries[slot] = 100 * level + piece
                    break
            else:
                sys.exit(f"stage {stage_index}: no room for piece {piece} on level {level}")
    # Scenery on the flat ground that no hazard takes on any level, never next to another piece
    # of scenery.
    flats = [i for i in range(2, length) if base[i] == FLAT and i not in hazards]
    rng.shuffle(flats)
    placed = 0
    for i in flats:
        if placed == plan["scenery"]:
            break
        if base[i - 1] in scenery or (i + 1 < length and base[i + 1] in scenery):
            continue
        base[i] = entries[i] = rng.choice(scenery)
        placed += 1

    return entries, hazards


# The far ring's pieces are laid 12.8 apart but replaced 11 further on, so each replaced piece lands
# over another one. With ten pieces (eleven for the last and the menu's stages) the first such place
# is so far ahead that the far layer, which moves at a twentieth of the ground's speed, does not
# bring it into view before the stage ends.
def backgrounds(rng, count, choices, rare=None):
    out = []
    while len(out) < count:
        c = rng.choice(choices)
        if out and c == out[-1]:
            continue
        if rare is not None and c == rare and rare in out:
            continue
        out.append(c)
    return out


def main():
    report = "--report" in sys.argv
    stages = []
    for s in range(7):
        plan = STAGES[s]
        entries, hazards = lay_out(s, plan)
        rng = random.Random(plan["seed"] + 1000)
        fg, bg, far, milestone = COLOURS[s]
        stages.append({
            "menu": s == 0,
            "level": entries,
            "background": backgrounds(rng, 14 + s, [0, 1, 2, 0, 1, 2, 3], rare=3),
            "farBackground": backgrounds(rng, 11 if s in (0, 5) else 10, [0, 1, 2, 0, 1, 2, 3], rare=3),
            "foregroundColor": fg,
            "backgroundColor": bg,
            "farBackgroundColor": far,
            "skyColor": SKY,
            "milestoneColor": milestone,
        })
        if report:
            for level in range(5):
                active = sorted(p for p, l in hazards.values() if l <= level)
                print(f"stage {s} level {level}: {len(active)} hazards", end="  ")
                counts = {}
                for p in active:
                    counts[GROUND[p].split("/")[1]] = counts.get(GROUND[p].split("/")[1], 0) + 1
                print(", ".join(f"{k} {v}" for k, v in sorted(counts.items())))

    record = {
        "version": 1,
        "mapName": "Maps.Name.Classic",
        "icon": "ui/map_icon_classic.svg",
        "difficulty": 0,
        "levelToPlay": 0,
        "foregroundColor": "#C8C2B4",
        "backgroundColor": "#8A8478",
        "farBackgroundColor": "#5C5870",
        "skyColor": SKY,
        "milestoneColor": "#FFE08A",
        "prefabs": GROUND,
        "backgroundPrefabs": BACKGROUND,
        "farBackgroundPrefabs": FAR_BACKGROUND,
        "stages": stages,
        "prices": [0, 500, 1000, 2000, 4000],
        "random": False,
        "seed": "",
        "leaderboardName": "leaderboard_map_classic",
        "achievementName": "achievement_mission_completed_on_map_classic",
    }
    text = json.dumps(record, indent=2)
    # One line per layout keeps the file readable.
    import re
    text = re.sub(r"\[\s+([-0-9,\s]+?)\s+\]", lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    OUT.write_text(text + "\n")
    print(f"wrote {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
