#!/usr/bin/env python3
"""Start-up figures: one interleaved run of gavelry_startup_bench (Gavelry in
demo and store mode, the bare engine on an empty page and on a snapshot of the
dashboard made from this build, and Chromium in app mode on gavelry-server),
as rows of figures.py's table with min-max beside each median.

usage: startup_figures.py BUILD_DIR [--runs N]   (prints the bench's own tables)
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.join(HERE, "..", "..", "web")
DISPLAY_SCRIPT = os.path.join(HERE, "..", "tests", "window", "with_display.sh")
RUNS = 15

SNAPSHOT, EMPTY, CHROMIUM = "bare, dashboard snapshot", "bare, empty page", "chromium --app"


def run_bench(build, runs=RUNS):
    """The bench's printed tables, and its samples: {contender: [{measure: value}]}."""
    build = os.path.abspath(build)
    env = dict(os.environ, GAVELRY_SERVER=os.path.join(build, "gavelry-server"))
    with tempfile.TemporaryDirectory() as directory:
        snapshot = os.path.join(directory, "dashboard.html")
        subprocess.run(["node", os.path.join(WEB, "bench", "dashboardSnapshot.mjs"), snapshot], check=True,
                       env=env, stdout=subprocess.DEVNULL)
        out = subprocess.run([DISPLAY_SCRIPT, os.path.join(build, "gavelry_startup_bench"), "--runs", str(runs),
                              "--snapshot", snapshot, "--chromium", os.path.join(WEB, "bench", "chromiumAppProbe.mjs"),
                              "--json"],
                             check=True, capture_output=True, text=True, env=env).stdout
    tables, _, last = out.rstrip("\n").rpartition("\n")
    return tables, json.loads(last)["contenders"]


def spread(samples, measure):
    values = sorted(sample[measure] for sample in samples)
    return values[0], statistics.median(values), values[-1]


def rows(build, runs=RUNS):
    _, samples = run_bench(build, runs)
    result = []

    def row(name, unit, ours, peer, peer_name, goal=None):
        lo, mid, hi = spread(samples[ours], name[1])
        plo, pmid, phi = spread(samples[peer], name[1])
        ratio = mid / pmid
        result.append((f"{name[0]}{'' if ours == 'gavelry' else ', ' + ours}",
                       f"{mid:.0f} {unit} ({lo:.0f}-{hi:.0f})",
                       f"{pmid:.0f} {unit} ({plo:.0f}-{phi:.0f}) {peer_name}",
                       f"{ratio:.2f}", f"<= {goal:.2f}" if goal else "-", ratio <= goal if goal else None))

    paint, pss = ("launch -> first paint", "first-paint"), ("PSS of the process tree", "pss")
    row(paint, "ms", "gavelry", CHROMIUM, "Chromium app mode", 1.0)
    row(paint, "ms", "gavelry", SNAPSHOT, "bare engine, dashboard snapshot", 1.05)
    row(paint, "ms", "gavelry", EMPTY, "bare engine, empty page")
    row(paint, "ms", "gavelry --data", "gavelry", "demo mode", 1.03)
    row(pss, "MiB", "gavelry", SNAPSHOT, "bare engine, dashboard snapshot", 1.10)
    row(pss, "MiB", "gavelry", CHROMIUM, "Chromium app mode")
    row(pss, "MiB", "gavelry", EMPTY, "bare engine, empty page")
    row(("launch -> load finished", "load-finished"), "ms", "gavelry", SNAPSHOT, "dashboard snapshot")
    return result


if __name__ == "__main__":
    runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else RUNS
    print(run_bench(sys.argv[1], runs)[0])
