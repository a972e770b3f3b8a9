"""Store mode's figures, rows of the table figures.py prints:

- on a store seeded with 10,000 lots and 50,000 bids (seed_store.py), wrk
  against gavelry-server --data: GET /api/lots, GET /api/lots?status=LIVE
  (each a first page of 50 lots, as the API answers unless asked for more),
  GET /api/stats and durable POST /api/lots, beside the same server's floor
  (GET / of the document) and beside json-server serving the same records
  from its JSON file, asked for the same page;
- the same three reads and the durable creates beside Fastify with
  better-sqlite3 (node/fastify_peer.mjs) on the same file with the same
  pragmas, once its answers are checked to be gavelry-server's; rounds
  interleaved, their order swapped each round, each side's min/median/max
  to standard error and the medians' ratio in the table;
- the statistics over 100,000 lots and 500,000 bids: one GET /api/stats at a
  time through HTTP, each after an edit so that it is computed anew, and the
  same aggregates run in the sqlite3 shell.
"""
import http.client
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

import same_answers

HERE = os.path.dirname(os.path.abspath(__file__))
WRK_SECONDS = 5
PEER_ROUNDS = 5          # per side, for each read and the creates against Fastify
PEER_WRK_SECONDS = 3
POST_BODY = '{"title": "Benchmark lot", "description": "", "platform": "HIBID", "startingPrice": 12.5}'
POST_SCRIPT = """
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '%s'
""" % POST_BODY
# What GET /api/stats computes, written as a user of the sqlite3 shell would:
# straight over the tables, without the store's kept counts.
SHELL_AGGREGATES = """
.timer on
SELECT status, platform, count(*), sum(CASE WHEN status = 'SOLD' THEN winning_bid ELSE 0 END) FROM lots GROUP BY 1, 2;
SELECT count(*) FROM bids;
SELECT count(*) FROM lots WHERE created_at >= {start};
SELECT count(*) FROM bids WHERE bid_at >= {start};
SELECT * FROM lots ORDER BY created_at DESC, id DESC LIMIT 5;
SELECT * FROM bids ORDER BY bid_at DESC, id DESC LIMIT 5;
"""


def wrk(url, connections=16, threads=2, script=None, seconds=WRK_SECONDS):
    """(requests per second, mean latency in ms, non-2xx answers)."""
    command = ["wrk", f"-t{threads}", f"-c{connections}", f"-d{seconds}s", "--latency"]
    if script:
        command += ["-s", script]
    out = subprocess.run(command + [url], check=True, capture_output=True, text=True).stdout
    rate = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))
    value, unit = re.search(r"Latency\s+([\d.]+)(us|ms|s)", out).groups()
    latency = float(value) * {"us": 0.001, "ms": 1, "s": 1000}[unit]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return rate, latency, int(errors.group(1)) if errors else 0


class Process:
    def __init__(self, command, ready, cwd=None):
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, cwd=cwd)
        self.first_line = ""
        for line in self.process.stdout:
            if ready(line):
                self.first_line = line.strip()
                return
        raise RuntimeError("%s did not start" % command[0])

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


def seed(build, directory, lots, bids, with_json):
    store = os.path.join(directory, "store-%d.db" % lots)
    command = ["python3", os.path.join(HERE, "seed_store.py"), os.path.join(build, "gavelry-server"), store,
               "--lots", str(lots), "--bids", str(bids)]
    if with_json:
        command += ["--json", os.path.join(directory, "db.json")]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return store


def json_server(directory):
    binary = os.path.join(HERE, "node", "node_modules", ".bin", "json-server")
    if not os.path.exists(binary):
        return None
    return Process([binary, "--port", "3999", "--host", "127.0.0.1", os.path.join(directory, "db.json")],
                   lambda line: "localhost:3999" in line or "127.0.0.1:3999" in line)


def fastify_peer(store, *options):
    """Fastify over better-sqlite3 on the same store file, or None when the
    benchmark's node packages are not installed."""
    node = os.path.join(HERE, "node")
    if not os.path.isdir(os.path.join(node, "node_modules", "fastify")):
        return None
    return Process(["node", os.path.join(node, "fastify_peer.mjs"), "--data", store, "--port", "0", *options],
                   lambda line: line.startswith("http://"), cwd=node)


def interleaved_rates(measure_ours, measure_theirs, label, peer_name):
    """PEER_ROUNDS rates of each side, the order swapped every round; each
    side's spread to standard error. Returns the two medians."""
    rates = ([], [])
    for turn in range(PEER_ROUNDS):
        for side in ((0, 1), (1, 0))[turn % 2]:
            rates[side].append((measure_ours, measure_theirs)[side]())
    medians = []
    for name, side in (("gavelry-server", rates[0]), (peer_name, rates[1])):
        print("%s, %s: min %.1f, median %.1f, max %.1f /s over %d rounds"
              % (label, name, min(side), statistics.median(side), max(side), len(side)), file=sys.stderr)
        medians.append(statistics.median(side))
    return medians


def fastify_rows(url, store, script):
    """Gavelry's three reads and its durable creates against Fastify's on the
    same file, after both have been shown to answer alike."""
    peer = fastify_peer(store)
    if peer is None:
        print("Fastify rows left out: run npm ci in host/bench/node", file=sys.stderr)
        return []
    out = []
    theirs = peer.first_line.rstrip("/")
    reads = ("/api/lots", "/api/lots?status=LIVE", "/api/stats")
    try:
        same_answers.check_reads(url, theirs, reads, "Fastify")
        same_answers.check_create(url, theirs, POST_BODY, "Fastify")
        same_bytes = same_answers.check_reads(url, theirs, reads, "Fastify")
        print("Fastify answers as gavelry-server does; byte for byte: %s"
              % (", ".join(same_bytes) or "none"), file=sys.stderr)

        def clean(target, **options):
            rate, _, errors = wrk(target, seconds=PEER_WRK_SECONDS, **options)
            if errors:
                raise RuntimeError("%s: %d answers not 2xx under wrk" % (target, errors))
            return rate

        for path in reads:
            ours, peers = interleaved_rates(lambda: clean(url + path), lambda: clean(theirs + path),
                                            "GET " + path, "Fastify")
            out.append((f"GET {path} against Fastify", f"{ours:,.1f} req/s",
                        f"{peers:,.1f} Fastify + better-sqlite3, same file", f"{ours / peers:.2f}", ">= 2",
                        ours / peers >= 2))
        # The statistics again from a peer that counts the rows themselves,
        # as one would without the counts the schema keeps.
        counting = fastify_peer(store, "--stats-over-rows")
        try:
            counted = counting.first_line.rstrip("/")
            same_answers.check_reads(url, counted, ["/api/stats"], "Fastify counting rows")
            ours, peers = interleaved_rates(lambda: clean(url + "/api/stats"), lambda: clean(counted + "/api/stats"),
                                            "GET /api/stats", "Fastify counting rows")
        finally:
            counting.stop()
        out.append(("GET /api/stats against Fastify counting rows", f"{ours:,.1f} req/s",
                    f"{peers:,.1f} Fastify, GROUP BY over lots and bids", f"{ours / peers:.2f}", "-", None))
        # Last: every create makes the store bigger for what follows.
        ours, peers = interleaved_rates(lambda: clean(url + "/api/lots", script=script),
                                        lambda: clean(theirs + "/api/lots", script=script),
                                        "POST /api/lots", "Fastify")
        out.append(("POST /api/lots, durable, against Fastify", f"{ours:,.0f} creates/s",
                    f"{peers:,.0f} Fastify + better-sqlite3, synchronous=FULL", f"{ours / peers:.2f}", ">= 1",
                    ours / peers >= 1))
    finally:
        peer.stop()
    return out


def rows(build):
    out = []
    directory = tempfile.mkdtemp(prefix="gavelry-store-bench-")
    try:
        store = seed(build, directory, 10_000, 50_000, with_json=True)
        server = Process([os.path.join(build, "gavelry-server"), "--data", store, "--port", "0"],
                         lambda line: line.startswith("http://"))
        url = server.first_line.rstrip("/")
        try:
            floor = wrk(url + "/")[0]
            out.append(("store mode floor: GET / (document)", f"{floor:,.0f} req/s", "wrk -t2 -c16", "", "-", None))
            peer = json_server(directory)
            try:
                # The API answers a page of 50 newest lots; json-server is asked
                # for the same page.
                page = "_sort=createdAt,id&_order=desc,desc&_page=1&_limit=50"
                for path, peer_path in (("/api/lots", "/lots?" + page),
                                        ("/api/lots?status=LIVE", "/lots?status=LIVE&" + page),
                                        ("/api/stats", None)):
                    rate, _, errors = wrk(url + path)
                    out.append((f"GET {path} (10,000 lots)", f"{rate:,.1f} req/s", f"{floor:,.0f} floor",
                                f"{rate / floor:.3f}", ">= 0.5", rate / floor >= 0.5 and errors == 0))
                    if peer_path and peer:
                        peer_rate = wrk("http://127.0.0.1:3999" + peer_path)[0]
                        out.append((f"GET {path} against json-server", f"{rate:,.1f} req/s",
                                    f"{peer_rate:,.1f} json-server {peer_path}", f"{rate / peer_rate:.1f}", ">= 10",
                                    rate / peer_rate >= 10))
            finally:
                if peer:
                    peer.stop()
            script = os.path.join(directory, "post.lua")
            with open(script, "w") as lua:
                lua.write(POST_SCRIPT)
            out.extend(fastify_rows(url, store, script))
            rate, _, errors = wrk(url + "/api/lots", connections=16, script=script)
            out.append(("POST /api/lots, durable", f"{rate:,.0f} creates/s", f"{errors} not 2xx", "", ">= 1,000",
                        rate >= 1000 and errors == 0))
        finally:
            server.stop()

        big = seed(build, directory, 100_000, 500_000, with_json=False)
        server = Process([os.path.join(build, "gavelry-server"), "--data", big, "--port", "0"],
                         lambda line: line.startswith("http://"))
        try:
            latency = fresh_stats_ms(server.first_line.rstrip("/"))
        finally:
            server.stop()
        shell_ms = sqlite_shell_ms(big)
        out.append(("GET /api/stats over 100,000 lots", f"{latency:.2f} ms", f"{shell_ms:.1f} ms sqlite3 shell",
                    f"{latency / shell_ms:.3f}", "<= 10 ms", latency <= 10))
        out.extend(backup_rows(build, big, directory))
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return out


def backup_rows(build, store, directory):
    """A checked backup of the 100,000-lot store beside the sqlite3 shell's
    .backup and integrity_check of the copy; and the reads a server answers
    while backups run one after another, beside the same reads without."""
    out = []
    ours = timed([os.path.join(build, "gavelry-server"), "--data", store, "--backup",
                  os.path.join(directory, "ours.db")])
    peer_copy = os.path.join(directory, "peer.db")
    peer = timed(["sqlite3", store, ".backup '%s'" % peer_copy]) + timed(["sqlite3", peer_copy, "pragma integrity_check"])
    out.append(("backup with its check, 100,000 lots", f"{ours:.2f} s",
                f"{peer:.2f} s sqlite3 .backup + integrity_check", f"{ours / peer:.2f}", "<= 1.2", ours / peer <= 1.2))

    server = Process([os.path.join(build, "gavelry-server"), "--data", store, "--port", "0"],
                     lambda line: line.startswith("http://"))
    url = server.first_line.rstrip("/")
    try:
        alone = wrk(url + "/api/lots?limit=50")[0]
        stop = threading.Event()
        made = []

        def back_up_again_and_again():
            connection = http.client.HTTPConnection("127.0.0.1", int(url.rsplit(":", 1)[1]), timeout=600)
            while not stop.is_set():
                try:
                    request(connection, "POST", "/api/backups", b"{}")
                    made.append(201)
                except RuntimeError as refused:
                    made.append(str(refused))
                    break
            connection.close()

        backups = threading.Thread(target=back_up_again_and_again)
        backups.start()
        try:
            during = wrk(url + "/api/lots?limit=50")[0]
        finally:
            stop.set()
            backups.join()
        out.append(("GET /api/lots while backups run", f"{during:,.0f} req/s", f"{alone:,.0f} req/s without",
                    f"{during / alone:.2f}", ">= 0.7", during / alone >= 0.7 and set(made) <= {201}))
    finally:
        server.stop()
    return out


def timed(command):
    start = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - start


def fresh_stats_ms(url, rounds=200):
    """Median time of GET /api/stats built anew: a lot is edited before each
    request, so the server cannot answer from the figures it keeps."""
    address = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(address.hostname, address.port)
    body = json.dumps({"title": "Benchmark lot", "platform": "HIBID", "startingPrice": 12.5}).encode()
    created = request(connection, "POST", "/api/lots", body)
    lot = json.loads(created)["id"]
    times = []
    for i in range(rounds):
        patch = json.dumps({"title": "Benchmark lot %d" % i}).encode()
        request(connection, "PATCH", "/api/lots/%s" % lot, patch)
        start = time.perf_counter()
        request(connection, "GET", "/api/stats")
        times.append((time.perf_counter() - start) * 1000)
    connection.close()
    return statistics.median(times)


def request(connection, method, path, body=None):
    headers = {"Content-Type": "application/json"} if body else {}
    connection.request(method, path, body=body, headers=headers)
    response = connection.getresponse()
    data = response.read()
    if response.status >= 300:
        raise RuntimeError("%s %s answered %d" % (method, path, response.status))
    return data


def sqlite_shell_ms(store):
    """The shell's own run time of the aggregates, best of three."""
    start = int(time.mktime(time.localtime()[:3] + (0, 0, 0, 0, 0, -1)) * 1000)
    script = SHELL_AGGREGATES.format(start=start)
    best = None
    for _ in range(3):
        out = subprocess.run(["sqlite3", store], input=script, check=True, capture_output=True, text=True).stdout
        total = sum(float(t) for t in re.findall(r"Run Time: real ([\d.]+)", out)) * 1000
        best = total if best is None else min(best, total)
    return best
