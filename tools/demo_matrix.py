#!/usr/bin/env python3
"""Plays the self-driving demo headless over every map and vehicle and prints how it did.

    python3 tools/demo_matrix.py [--game build/debug/regolith] [--seeds 1-5] [-j 6]
                                 [--maps 0,3] [--vehicles 0-10] [--classic-only] [--matrix-only]

Part one, the matrix: every map at Beginner with every vehicle, one run per seed. A run passes
when the vehicle finishes stage 1 before its game is over (a life lost on the way is allowed and
counted). Part two, the Classic levels: the Buggy on stage 1 of every level of the Classic map.

Each run is `regolith --headless --autoplay` on a data folder of its own, in which every map level
and every vehicle is owned and the map, level and vehicle are chosen as a player chooses them. The
exit status is 0 when every run passed.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
MAPS = json.loads((ROOT / "content" / "maps" / "maps.json").read_text())["maps"]
VEHICLES = [Path(v["playerPrefab"]).name for v in json.loads((ROOT / "content" / "vehicles.json").read_text())["vehicles"]]
LEVELS = 5
# A stage of 1000 units at the slowest scrolling takes about 90 s, after a 3 s count-down; three
# lives at most: a run that has not finished by then never will.
FRAMES = 60 * 400


def numbers(text, last):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out += list(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return [n for n in out if 0 <= n <= last] if last is not None else out


def prepare(game, folder, map_index, level, vehicle):
    first = subprocess.run([game, "--headless", "--frames", "2", "--data-dir", folder], capture_output=True, text=True)
    if first.returncode != 0:
        raise RuntimeError(f"the first run failed: {first.stdout[-2000:]}{first.stderr[-2000:]}")
    save_file, settings_file = Path(folder, "GameData.json"), Path(folder, "settings.json")
    save = json.loads(save_file.read_text())
    for m in save["maps"]:
        for lv in m["levels"]:
            lv["unlocked"] = True
    for v in save["vehicles"]:
        v["unlocked"] = True
    settings = json.loads(settings_file.read_text())
    settings["values"].update(MapToPlay=map_index, MapLevelToPlay=level, VehicleToPlay=vehicle, GDPR=0)
    save_file.write_text(json.dumps(save))
    settings_file.write_text(json.dumps(settings))


def play(game, map_index, level, vehicle, seed):
    """Runs one demo; returns a dict with finished, deaths, time (seconds of stage 1) and where
    the lives were lost."""
    with tempfile.TemporaryDirectory(prefix="regolith-demo-") as folder:
        prepare(game, folder, map_index, level, vehicle)
        run = subprocess.run([game, "--headless", "--autoplay", "--seed", str(seed), "--frames", str(FRAMES),
                              "--status-every", "6", "--data-dir", folder], capture_output=True, text=True)
    lines = []
    for text in run.stdout.splitlines():
        if text.startswith('{"frame"'):
            try:
                lines.append(json.loads(text))
            except json.JSONDecodeError:
                pass
    result = dict(map=map_index, level=level, vehicle=vehicle, seed=seed, finished=False, deaths=0, time=None,
                  died_at=[], status=run.returncode)
    lives = None
    play_start = None
    for i, line in enumerate(lines):
        state, stage = line.get("state"), line.get("stage")
        if lives is not None and line.get("lives", lives) < lives:
            result["deaths"] += 1
            back = lines[max(0, i - 3)]
            result["died_at"].append(round(back.get("distance", 0.0)))
        lives = line.get("lives", lives)
        if state == "gameover":
            break
        if state == "play" and stage == 1 and play_start is None:
            play_start = line["frame"]
        if state == "dead":
            play_start = None
        if state == "summary" and stage == 1:
            result["finished"] = True
            if play_start is not None:
                result["time"] = round((line["frame"] - play_start) / 60.0, 1)
            break
    return result


def run_all(game, jobs, cases):
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda c: play(game, *c), cases))


def describe(r):
    if r["finished"]:
        return "ok" if r["deaths"] == 0 else f"ok-{r['deaths']}"
    return "FAIL@" + "/".join(str(d) for d in r["died_at"])


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--game", default=str(ROOT / "build" / "debug" / "regolith"))
    p.add_argument("--seeds", default="1-5")
    p.add_argument("--maps", default=f"0-{len(MAPS) - 1}")
    p.add_argument("--vehicles", default=f"0-{len(VEHICLES) - 1}")
    p.add_argument("--levels", default=f"0-{LEVELS - 1}")
    p.add_argument("-j", "--jobs", type=int, default=min(6, os.cpu_count() or 1))
    p.add_argument("--classic-only", action="store_true")
    p.add_argument("--matrix-only", action="store_true")
    a = p.parse_args()
    if not Path(a.game).exists():
        print(f"no game at {a.game}: build it first (cmake --build --preset debug)", file=sys.stderr)
        return 2
    seeds = numbers(a.seeds, None)
    maps = numbers(a.maps, len(MAPS) - 1)
    vehicles = numbers(a.vehicles, len(VEHICLES) - 1)
    ok = True

    if not a.classic_only:
        cases = [(m, 0, v, s) for m in maps for v in vehicles for s in seeds]
        results = run_all(a.game, a.jobs, cases)
        by = {(r["map"], r["vehicle"]): [] for r in results}
        for r in results:
            by[(r["map"], r["vehicle"])].append(r)
        width = max(len(n) for n in VEHICLES)
        print(f"Beginner stage 1, seeds {a.seeds}: finished (lives lost) / failed at distance")
        print(" " * width + "".join(f" {MAPS[m]:>22}" for m in maps))
        passed = 0
        for v in vehicles:
            row = f"{VEHICLES[v]:>{width}}"
            for m in maps:
                rs = by[(m, v)]
                good = all(r["finished"] for r in rs)
                passed += good
                ok = ok and good
                cell = ",".join(describe(r) for r in rs) if not good or any(r["deaths"] for r in rs) else "ok"
                times = [r["time"] for r in rs if r["time"] is not None]
                if good and times:
                    cell += f" {min(times):.0f}-{max(times):.0f}s"
                row += f" {cell:>22}"
            print(row)
        print(f"{passed}/{len(maps) * len(vehicles)} map x vehicle pairs finish stage 1 on every seed")

    if not a.matrix_only:
        classic = MAPS.index("Classic")
        levels = numbers(a.levels, LEVELS - 1)
        cases = [(classic, lv, 0, s) for lv in levels for s in seeds]
        results = run_all(a.game, a.jobs, cases)
        print(f"\nClassic, {VEHICLES[0]}, stage 1, seeds {a.seeds}")
        passed = 0
        for lv in levels:
            rs = [r for r in results if r["level"] == lv]
            good = all(r["finished"] for r in rs)
            passed += good
            ok = ok and good
            times = [r["time"] for r in rs if r["time"] is not None]
            span = f" {min(times):.1f}-{max(times):.1f} s" if times else ""
            print(f"  level {lv}: {' '.join(describe(r) for r in rs)}{span}")
        print(f"{passed}/{len(levels)} Classic levels finish stage 1 on every seed")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
