#!/usr/bin/env python3
"""Plays one autopilot run of each level from a fresh save, headless, and prints a table of
what became of it: cleared (past the end line) or not, and whether the car drove over the line
or only its rider, flung from a crash short of it, flew over; the score, the hearts left, how
far along the level the car got and the continue taken.

    python3 scripts/level_table.py [--levels 1-10] [--seed S] [--binary build/ci/dashpile]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def play(binary, level, seed, frames):
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "t.jsonl")
        cmd = [binary, "--headless", "--autopilot", "--level", str(level), "--seed", str(seed),
               "--frames", str(frames), "--store", os.path.join(tmp, "save.db"), "--trace", trace,
               "--trace-every", "10", "--ads", "nofill"]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        best = {"progress": 0, "continues": 0, "flung": False}
        state = None
        with open(trace) as f:
            for line in f:
                r = json.loads(line)
                stage, car, pilot = r.get("stage") or {}, r.get("car") or {}, r.get("autopilot") or {}
                if pilot.get("runs", 0) > 1:
                    break
                if stage.get("level") == level:
                    best["progress"] = max(best["progress"], stage.get("progress", 0))
                    best["continues"] = max(best["continues"], stage.get("saveMeCount", 0))
                if car.get("isFinish") and not best.get("finished"):
                    # The line reached driving, or only by the rider flung from a crash short of it.
                    best.update(finished=True, flung=state in (2, 3))
                state = car.get("state", state)
                if state == 1:  # driving: the hearts before the end
                    best["hearts"] = car.get("life")
                if pilot.get("results", 0) >= 1:
                    last = pilot.get("lastResult") or {}
                    best.update(cleared=bool(last.get("cleared")), score=last.get("score"))
                    return best
        best.update(cleared=None, score=None)  # the run did not end in the frames given
        return best


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--levels", default="1-10")
    ap.add_argument("--seed", type=int, default=0)
    ap.add_argument("--frames", type=int, default=12000)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "ci", "dashpile"))
    args = ap.parse_args()
    try:
        lo, hi = (int(v) for v in args.levels.split("-"))
    except ValueError:
        sys.exit("--levels: expected FIRST-LAST, e.g. 1-10, got '%s'" % args.levels)
    cleared = 0
    print("| level | cleared | score | hearts left | furthest | continues |")
    print("|---|---|---|---|---|---|")
    flung = 0
    for level in range(lo, hi + 1):
        r = play(args.binary, level, args.seed, args.frames)
        cleared += bool(r["cleared"])
        flung += bool(r["cleared"] and r["flung"])
        verdict = {True: "yes", False: "no", None: "not ended"}[r["cleared"]]
        if r["cleared"] and r["flung"]:
            verdict += " (flung over)"
        print("| %d | %s | %s | %s | %.0f %% | %d |" % (
            level, verdict, r["score"],
            r.get("hearts"), 100 * min(1.0, r["progress"]), r["continues"]))
    print("cleared %d of %d (%d of them by the flung rider)" % (cleared, hi - lo + 1, flung))


if __name__ == "__main__":
    main()
