#!/usr/bin/env python3
"""Gavelry's performance figures in one table, each beside what it is measured
against, with the goal it must meet.

usage: figures.py BUILD_DIR   (a build of host/ with benchmarks, e.g. build/host)

Runs the handler benchmark (Google Benchmark), the start-up benchmark (on a
display of its own), wrk against gavelry-server on loopback, and store mode's
figures (store_figures.py: a seeded store under wrk beside json-server, and
the statistics beside the sqlite3 shell), and photos (photo_figures.py) beside the
vipsthumbnail command (gavelry_photo_ingest_bench), and the lots page with
photos beside it without (gavelry_lots_page_bench), and the platforms' listing
exports (export_figures.py: CSV files of 10,000 lots, and a ZIP of 4,000
photos beside cp of the same files), and a results report of 10,000 rows
previewed and applied (results_figures.py). Not a test:
figures depend on the machine; it prints them and says which goals are met.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

import export_figures
import photo_figures
import postgres_figures
import results_figures
import startup_figures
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


def cpu_seconds(pid):
    """User and system CPU time a process has used so far."""
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wrk_figures(build, paths):
    """Per (path, accepts Brotli): requests/s under wrk, and requests per CPU
    second of gavelry-server itself (wrk shares the machine's cores and reads
    each answer 8 kB at a time, so for a large body the client's share of the
    CPU bounds the rate; the server's own cost per request does not depend on
    it). Also the bytes of the whole page (the document and every asset it
    loads) on the wire without and with Brotli accepted."""
    server = subprocess.Popen([os.path.join(build, "gavelry-server"), "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().strip().rstrip("/")
        rates, per_cpu_second = {}, {}
        for path, brotli in paths:
            headers = ["-H", "Accept-Encoding: br"] if brotli else []
            before = cpu_seconds(server.pid)
            out = subprocess.run(["wrk", "-t2", "-c16", f"-d{WRK_SECONDS}s", *headers, url + path],
                                 check=True, capture_output=True, text=True).stdout
            used = cpu_seconds(server.pid) - before
            rates[(path, brotli)] = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
            per_cpu_second[(path, brotli)] = int(re.search(r"(\d+) requests in", out).group(1)) / max(used, 0.01)
        return rates, per_cpu_second, (page_bytes(url, False), page_bytes(url, True))
    finally:
        server.terminate()
        server.wait(10)


def page_bytes(url, brotli):
    """Bytes on the wire (head and body) for the document and what it loads."""
    def fetch(path):
        command = ["curl", "-s", "-o", "/dev/null", "-w", "%{size_header} %{size_download}"]
        if brotli:
            command += ["-H", "Accept-Encoding: br"]
        head, body = subprocess.run(command + [url + path], check=True, capture_output=True,
                                    text=True).stdout.split()
        return int(head) + int(body)
    document = subprocess.run(["curl", "-s", url + "/"], check=True, capture_output=True, text=True).stdout
    loaded = set(re.findall(r'(?:src|href)="(/[^"]+)"', document))
    return fetch("/") + sum(fetch(path) for path in sorted(loaded))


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
    rows.extend(startup_figures.rows(build))
    rates, per_cpu_second, (plain_bytes, brotli_bytes) = wrk_figures(
        build, [("/", False), (script_key, False), (script_key, True)])
    floor = rates[("/", False)]
    rows.append(("gavelry-server GET /", f"{floor:,.0f} req/s", "wrk -t2 -c16, loopback", "", "-", None))
    rows.append((f"gavelry-server GET {script_key}", f"{rates[(script_key, False)]:,.0f} req/s", "no Brotli accepted",
                 "", "-", None))
    bundle_rate = rates[(script_key, True)]
    rows.append((f"gavelry-server GET {script_key}, Brotli accepted", f"{bundle_rate:,.0f} req/s",
                 f"{floor:,.0f} req/s document", f"{bundle_rate / floor:.2f}", ">= 0.5", bundle_rate / floor >= 0.5))
    own_document, own_bundle = per_cpu_second[("/", False)], per_cpu_second[(script_key, True)]
    rows.append((f"gavelry-server's own CPU per request, {script_key} with Brotli", f"{1e6 / own_bundle:.1f} us",
                 f"{1e6 / own_document:.1f} us document", f"{own_bundle / own_document:.2f}", "-", None))
    rows.append(("whole page on the wire, Brotli accepted", f"{brotli_bytes:,} B", f"{plain_bytes:,} B without",
                 f"{brotli_bytes / plain_bytes:.2f}", "<= 0.35", brotli_bytes / plain_bytes <= 0.35))
    rows.extend(store_figures.rows(build))
    rows.extend(postgres_figures.rows(build))
    rows.extend(photo_figures.rows(build))
    rows.extend(photo_figures.photo_page_rows(build))
    rows.extend(export_figures.rows(build))
    rows.extend(results_figures.rows(build))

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
