"""The shared store's figures beside SQLite's, rows of the table figures.py
prints: the same seeded records (10,000 lots, 50,000 bids: seed_store.py,
copied into PostgreSQL with gavelry-server --copy-from), and wrk against
GET /api/lots, GET /api/lots?status=LIVE, GET /api/stats and durable
POST /api/lots, with one gavelry-server and with four on one store (each on
its own port, a wrk against each at once, the rates summed).

rows(build) runs this file under pg_virtualenv, which starts a throwaway
PostgreSQL 15 cluster for it; run by hand as
    pg_virtualenv -v 15 python3 postgres_figures.py BUILD_DIR
it prints the rows as JSON.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import store_figures  # noqa: E402

CONNECTIONS = 16  # in all, split among the servers


def servers(build, data, count):
    return [store_figures.Process([os.path.join(build, "gavelry-server"), "--data", data, "--port", "0"],
                                  lambda line: line.startswith("http://")) for _ in range(count)]


def summed_rate(urls, script=None):
    """Every url under wrk at once; (requests per second summed, non-2xx summed)."""
    each = max(1, CONNECTIONS // len(urls))
    with ThreadPoolExecutor(len(urls)) as pool:
        results = list(pool.map(lambda url: store_figures.wrk(url, connections=each, threads=1, script=script), urls))
    return sum(r[0] for r in results), sum(r[2] for r in results)


def measure(build, kind, data, directory):
    out = []
    script = os.path.join(directory, "post.lua")
    with open(script, "w") as lua:
        lua.write(store_figures.POST_SCRIPT)
    for count in (1, 4):
        running = servers(build, data, count)
        try:
            bases = [server.first_line.rstrip("/") for server in running]
            label = "1 server" if count == 1 else f"{count} servers"
            for path in ("/api/lots", "/api/lots?status=LIVE", "/api/stats"):
                rate, errors = summed_rate([base + path for base in bases])
                out.append((f"{kind}, {label}: GET {path}", f"{rate:,.1f} req/s", f"{errors} not 2xx",
                            "", "-", None))
            rate, errors = summed_rate([base + "/api/lots" for base in bases], script=script)
            out.append((f"{kind}, {label}: POST /api/lots, durable", f"{rate:,.0f} creates/s", f"{errors} not 2xx",
                        "", "-", None))
        finally:
            for server in running:
                server.stop()
    return out


def measure_both(build):
    directory = tempfile.mkdtemp(prefix="gavelry-pg-bench-")
    try:
        sqlite_store = store_figures.seed(build, directory, 10_000, 50_000, with_json=False)
        subprocess.run(["createdb", "gavelry_bench"], check=True)
        conninfo = "dbname=gavelry_bench"
        subprocess.run([os.path.join(build, "gavelry-server"), "--data", conninfo, "--copy-from", sqlite_store],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["psql", "-q", "-d", "gavelry_bench", "-c", "VACUUM ANALYZE"], check=True)
        rows = measure(build, "SQLite", sqlite_store, directory)
        rows += measure(build, "PostgreSQL", conninfo, directory)
        return rows
    finally:
        shutil.rmtree(directory, ignore_errors=True)


def rows(build):
    """The rows, measured on a throwaway cluster; none when PostgreSQL's
    tools are missing."""
    if shutil.which("pg_virtualenv") is None:
        return [("PostgreSQL store", "not measured", "pg_virtualenv is missing", "", "-", None)]
    # The rows come back in a file: pg_virtualenv and the cluster it starts
    # and stops write to standard output too.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(["pg_virtualenv", "-v", "15", sys.executable, os.path.abspath(__file__), build, out.name],
                       check=True, stdout=subprocess.DEVNULL)
        with open(out.name) as rows_file:
            return [tuple(row) for row in json.load(rows_file)]


if __name__ == "__main__":
    figures = measure_both(sys.argv[1])
    with open(sys.argv[2], "w") as out:
        json.dump(figures, out)
