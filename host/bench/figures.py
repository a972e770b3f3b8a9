#!/usr/bin/env python3
"""Gavelry's performance figures in one table, each beside what it is measured
against, with the goal it must meet.

usage: figures.py BUILD_DIR   (a build of host/ with benchmarks, e.g. build/host)

Runs the handler benchmark (Google Benchmark), the start-up benchmark (on a
display of its own), wrk against gavelry-server on loopback, and store mode's
figures (store_figures.py: a seeded store under wrk beside json-server, and
the statistics beside the sqlite3 shell). Not a test:
figures depend on the machine; it prints them and says which goals are met.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

import store_figures

SHIPPED_STORE = (512_847, 1_203_673)   # stored, served bytes of the shipped build
SHIPPED_BUNDLE = (130_615, 453_678)    # its script bundle
LARGE_ASSET_BYTES = 100_000            # "large" assets for the overhead goal
WRK_SECONDS = 5


def handler_figures(build):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([os.path.join(build, "bench", "gavelry_handler_bench"), "--benchmark_min_time=0.5",
                        "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                        # interleaved, so a slow spell of this VM hits both sides of a ratio alike
                        "--benchmark_enable_random_interleaving=true",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL)
        runs = json.load(open(out.name))["benchmarks"]
    medians = {r["run_name"]: r for r in runs if r.get("aggregate_name") == "median"}
    assets = {}
    for name, run in medians.items():
        kind, key = name.split(None, 1)
        assets.setdefault(key, {})[kind] = run
    return assets


def startup_figures(build):
    script = os.path.join(os.path.dirname(__file__), "..", "tests", "window", "with_display.sh")
    out = subprocess.run([script, os.path.join(build, "gavelry_startup_bench"), "--runs", "7"],
                         check=True, capture_output=True, text=True).stdout
    rows = {}
    for line in out.splitlines():
        m = re.match(r"(launch -> first paint|launch -> load finished|PSS of the process tree)\D*?"
                     r"\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$", line)
        if m:
            rows[m.group(1)] = (float(m.group(2)), float(m.group(3)))
    return rows


def wrk_figures(build, paths):
    server = subprocess.Popen([os.path.join(build, "gavelry-server"), "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().strip().rstrip("/")
        rates = {}
        for path in paths:
            out = subprocess.run(["wrk", "-t2", "-c16", f"-d{WRK_SECONDS}s", url + path],
                                 check=True, capture_output=True, text=True).stdout
            rates[path] = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
        return rates
    finally:
        server.terminate()
        server.wait(10)


def main(build):
    assets = handler_figures(build)
    script_key = next(k for k in assets if k.endswith(".js"))
    stored = sum(int(a["handler"]["stored_bytes"]) for k, a in assets.items() if k != "/api/stats")
    served = sum(int(a["handler"]["served_bytes"]) for k, a in assets.items() if k != "/api/stats")
    bundle = assets[script_key]["handler"]

    rows = []  # figure, ours, reference, ratio text, goal, met
    rows.append(("asset store, stored bytes", f"{stored:,}", f"{SHIPPED_STORE[0]:,} shipped",
                 f"{stored / SHIPPED_STORE[0]:.2f}", "smaller", stored < SHIPPED_STORE[0]))
    rows.append(("asset store, served bytes", f"{served:,}", f"{SHIPPED_STORE[1]:,} shipped",
                 f"{served / SHIPPED_STORE[1]:.2f}", "smaller", served < SHIPPED_STORE[1]))
    rows.append(("script bundle, stored bytes", f"{int(bundle['stored_bytes']):,}", f"{SHIPPED_BUNDLE[0]:,} shipped",
                 f"{bundle['stored_bytes'] / SHIPPED_BUNDLE[0]:.2f}", "smaller", bundle["stored_bytes"] < SHIPPED_BUNDLE[0]))
    rows.append(("script bundle, served bytes", f"{int(bundle['served_bytes']):,}", f"{SHIPPED_BUNDLE[1]:,} shipped",
                 f"{bundle['served_bytes'] / SHIPPED_BUNDLE[1]:.2f}", "smaller", bundle["served_bytes"] < SHIPPED_BUNDLE[1]))
    for key in sorted(assets):
        a = assets[key]
        h, b = a["handler"]["real_time"], a["brotli"]["real_time"]
        large = a["handler"]["served_bytes"] >= LARGE_ASSET_BYTES
        rows.append((f"handler {key}", f"{h / 1000:.1f} us", f"{b / 1000:.1f} us brotli",
                     f"{h / b:.2f}", "< 1.10" if large else "-", (h / b < 1.10) if large else None))
    for name, (ours, bare) in startup_figures(build).items():
        unit = "MiB" if name.startswith("PSS") else "ms"
        rows.append((name, f"{ours:.0f} {unit}", f"{bare:.0f} {unit} bare WebKitGTK", f"{ours / bare:.2f}",
                     "<= 1.25", ours / bare <= 1.25))
    for path, rate in wrk_figures(build, ["/", script_key]).items():
        rows.append((f"gavelry-server GET {path}", f"{rate:,.0f} req/s", "wrk -t2 -c16, loopback", "", "-", None))
    rows.extend(store_figures.rows(build))

    widths = [max(len(str(r[i])) for r in rows + [("figure", "Gavelry", "against", "ratio", "goal")])
              for i in range(5)]
    header = ("figure", "Gavelry", "against", "ratio", "goal", "met")
    print("  ".join(h.ljust(w) for h, w in zip(header, widths + [3])))
    for r in rows:
        met = "" if r[5] is None else ("yes" if r[5] else "NO")
        print("  ".join(str(c).ljust(w) for c, w in zip(r[:5], widths)) + "  " + met)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
