#!/usr/bin/env python3
"""Counted figures: runs each count probe of the benchmarks (bench/count.h) under callgrind and prints the
instructions per frame or operation beside the timed figure of the same case (from the benchmarks' JSON
output, when they ran) and beside its goal.

usage: count.py BUILD_DIR [RESULTS_DIR]
    BUILD_DIR     the build tree whose bench/ programs are counted
    RESULTS_DIR   where the timed runs wrote <program>.json and the counts go (default BUILD_DIR/bench-results)
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

# The counts at the start of the drawing work, measured on this machine with this script: the drawing goals
# are at most 40% of them.
DRAW_BEFORE = {
    "draw_login": 123_103_668,
    "draw_lobby": 20_001_907,
    "draw_battle/M:100": 36_309_457,
    "draw_battle/M:1000": 123_211_317,
}
DRAW_SHARE = 0.40
NOTICES_LIMIT = 800_000
RATIO_LIMIT = 10.5

# (program, count, timed benchmark, its counter in ms)
CASES = [
    ("td_bench_battle", "battle_frame/M:1000", "battle_frame/W:8/scale:1/M:1000", "frame_ms"),
    ("td_bench_battle", "battle_frame/M:10000", "battle_frame/W:8/scale:1/M:10000", "frame_ms"),
    ("td_bench_battle", "battle_notices/M:1000", "battle_notices/M:1000", "frame_ms"),
    ("td_bench_render", "draw_login", "BM_DrawLoginFrame", "draw_ms"),
    ("td_bench_render", "draw_lobby", "BM_DrawLobbyFrame", "draw_ms"),
    ("td_bench_render", "draw_battle/M:100", "BM_DrawBattleFrame/M:100", "draw_ms"),
    ("td_bench_render", "draw_battle/M:1000", "BM_DrawBattleFrame/M:1000", "draw_ms"),
]


def count(build, results, program, name):
    """Instructions per run of one count probe, or an error text."""
    out_file = results / ("callgrind." + name.replace("/", "_").replace(":", "") + ".out")
    cmd = ["valgrind", "--tool=callgrind", "--collect-atstart=no", f"--callgrind-out-file={out_file}",
           str(build / "bench" / program), f"--probe=count:{name}"]
    run = subprocess.run(cmd, capture_output=True, text=True)
    runs = re.search(r"^runs (\d+)$", run.stdout, re.M)
    if run.returncode != 0 or not runs or not out_file.exists():
        last = run.stderr.strip().splitlines()[-1:]
        return f"failed (exit {run.returncode}){': ' + last[0] if last else ''}"
    totals = re.search(r"^(?:totals|summary): (\d+)", out_file.read_text(), re.M)
    if not totals:
        return "no totals in the callgrind output"
    return int(totals.group(1)) / int(runs.group(1))


def timed(results, program, benchmark, counter):
    """The fastest repetition's figure in ms, or None when the timed run did not have it."""
    path = results / (program + ".json")
    if not path.exists():
        return None
    best = None
    for b in json.loads(path.read_text()).get("benchmarks", []):
        if b.get("run_type") == "iteration" and b.get("run_name", b.get("name")) == benchmark and counter in b:
            best = b[counter] if best is None else min(best, b[counter])
    return best


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = pathlib.Path(sys.argv[1])
    results = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else build / "bench-results"
    results.mkdir(parents=True, exist_ok=True)
    if not shutil.which("valgrind"):
        print("count: valgrind is not installed (./dev setup)", file=sys.stderr)
        return 1
    jobs = max(1, int(os.environ.get("JOBS", "4")))
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        counted = list(pool.map(lambda c: count(build, results, c[0], c[1]), CASES))
    per = {c[1]: n for c, n in zip(CASES, counted)}

    def goal(name, n):
        if not isinstance(n, float):
            return ""
        if name.startswith("draw_"):
            before = DRAW_BEFORE.get(name)
            if not before:
                return "reported"
            share = n / before
            return f"{share * 100:.0f}% of {before / 1e3:,.0f}k (goal at most {DRAW_SHARE * 100:.0f}%: " + \
                ("met" if share <= DRAW_SHARE else "NOT MET") + ")"
        if name == "battle_notices/M:1000":
            return f"goal at most {NOTICES_LIMIT / 1e3:,.0f}k: " + ("met" if n <= NOTICES_LIMIT else "NOT MET")
        if name == "battle_frame/M:10000":
            base = per.get("battle_frame/M:1000")
            if isinstance(base, float) and base > 0:
                ratio = n / base
                return f"{ratio:.2f}x the 1,000 (goal at most {RATIO_LIMIT}x: " + \
                    ("met" if ratio <= RATIO_LIMIT else "NOT MET") + ")"
        return ""

    print("\ncounted (instructions per frame under callgrind; timed: the fastest repetition)")
    print(f"{'case':<24} {'instructions':>14} {'timed ms':>10}  goal")
    for (program, name, benchmark, counter), n in zip(CASES, counted):
        t = timed(results, program, benchmark, counter)
        shown = f"{n:>14,.0f}" if isinstance(n, float) else f"{'-':>14}"
        print(f"{name:<24} {shown} {t if t is None else round(t, 3)!s:>10}  {goal(name, n) if isinstance(n, float) else n}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
