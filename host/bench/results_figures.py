#!/usr/bin/env python3
"""Results import figures, rows of the table figures.py prints: a store of
10,000 lots (seed_store.py, each lot given its eBay lot number through PATCH)
and an eBay "All active listings" report of 10,000 rows, one for every lot:
the lots the store holds as unsold (NO_SALE) sold on eBay after all, the
others (draft, scheduled, live, ended) with bids, every row with its item
number and its start and end dates in eBay's spelling. Timed, each sent as
text/csv on a new connection with the answer read to its last byte:

- the preview (dryRun=true): the file read, each row matched to its lot and
  what it changes worked out, nothing written;
- the application (dryRun=false with the preview's tag): the same, then every
  lot written in one transaction. Goal: 1 s each.

An application changes the store, so each round starts from the same state:
the store file as it was before the first round, copied back while the server
is stopped, and the server started on it (neither is timed). Each round then
previews once untimed (the server's caches warm, as after a page's first
request, and the tag to apply), times a preview, and times the application,
so preview and application are interleaved round by round. Before anything
is timed a dry run's counts must be what the file holds, and every timed
answer is checked again: the application's counts the same and "applied".
Each side's min/median/max goes to standard error.

usage: results_figures.py BUILD_DIR   (prints the rows alone)
"""
import csv
import datetime
import glob
import http.client
import io
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

import export_figures
import store_figures

HERE = os.path.dirname(os.path.abspath(__file__))
LOTS = 10_000
ROUNDS = 7
HEADER = ["Item number", "Title", "Variation details", "Custom label (SKU)", "Available quantity", "Format",
          "Currency", "Start price", "Auction Buy It Now price", "Reserve price", "Current price", "Sold quantity",
          "Watchers", "Bids", "Start date", "End date"]
SETTLED = {"NO_SALE"}  # sold after all; every other status the seed makes takes bids (no lot is SOLD without bids)


def lot_number(lot_id):
    return "E%05d" % lot_id


def number_lots(api):
    """Each lot's eBay lot number, the lots PATCHed side by side."""
    export_figures.in_parallel(
        lambda i: api.call("PATCH", "/api/lots/%d" % i, {"listings": [{"platform": "EBAY", "lotNumber": lot_number(i)}]}),
        range(1, LOTS + 1))


def statuses(api):
    """{lot id: status} of every lot, a thousand at a time."""
    out = {}
    for offset in range(0, LOTS, 1000):
        for lot in api.call("GET", "/api/lots?limit=1000&offset=%d" % offset):
            out[int(lot["id"])] = lot["status"]
    if len(out) != LOTS:
        raise RuntimeError("the store holds %d lots, not %d" % (len(out), LOTS))
    return out


def ebay_time(moment):
    """A UTC time as eBay's reports write it, in Pacific daylight time."""
    return (moment - datetime.timedelta(hours=7)).strftime("%b-%d-%y %H:%M:%S") + " PDT"


def listings_report(status_of):
    """The report's bytes (a BOM, CRLF) and the counts its preview must show."""
    rng = random.Random(11)
    ids = sorted(status_of)
    rng.shuffle(ids)  # a report's order is not the store's
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    text = io.StringIO(newline="")
    writer = csv.writer(text, lineterminator="\r\n")
    writer.writerow(HEADER)
    sold = 0
    for i in ids:
        price = "%d.%02d" % (rng.randrange(5, 900), rng.randrange(100))
        bids = rng.randrange(1, 30)
        sells = status_of[i] in SETTLED
        sold += sells
        start, end = now - datetime.timedelta(days=7, minutes=i), now - datetime.timedelta(hours=2, minutes=i % 60)
        writer.writerow(["2251%08d" % i, "Lot %d on eBay" % i, "", lot_number(i), "0" if sells else "1", "Auction",
                         "USD", "9.99", "", "", price, "1" if sells else "0", str(rng.randrange(12)), str(bids),
                         ebay_time(start), ebay_time(end)])
    expected = {"sold": sold, "updated": LOTS - sold, "unchanged": 0, "unmatched": 0, "importedBefore": 0,
                "conflicts": 0, "skipped": 0, "faults": 0}
    return b"\xef\xbb\xbf" + text.getvalue().encode(), expected


def post(url, body, dry_run, tag=None):
    """(seconds, status, parsed answer) of one import on a new connection, the answer read whole."""
    host, port = url.split("//")[1].split(":")
    headers = {"Content-Type": "text/csv; charset=utf-8"}
    if tag:
        headers["If-Match"] = tag
    started = time.perf_counter()
    conn = http.client.HTTPConnection(host, int(port), timeout=600)
    try:
        conn.request("POST", "/api/import/results?dryRun=%s" % ("true" if dry_run else "false"), body, headers)
        answer = conn.getresponse()
        data = answer.read()
    finally:
        conn.close()
    seconds = time.perf_counter() - started
    return seconds, answer.status, json.loads(data)


def checked(answer, expected, applied):
    seconds, status, body = answer
    if status != 200 or body.get("counts") != expected or len(body.get("rows", [])) != LOTS or \
            body.get("applied", False) != applied:
        raise RuntimeError("the %s answered %d, counts %s (%d rows), not %s"
                           % ("application" if applied else "preview", status, body.get("counts"),
                              len(body.get("rows", [])), expected))
    return seconds


def server_on(build, store):
    process = store_figures.Process([os.path.join(build, "gavelry-server"), "--data", store, "--port", "0"],
                                    lambda line: line.startswith("http://"))
    return process, process.first_line.rstrip("/")


def store_files(store):
    return [path for path in glob.glob(store + "*") if os.path.isfile(path)]


def restore(store, pristine):
    """The store as it was before the first round, with the server stopped."""
    for path in store_files(store):
        os.remove(path)
    for path in store_files(pristine):
        shutil.copyfile(path, store + path[len(pristine):])


def listed(folder):
    return sorted(os.listdir(folder)) if os.path.isdir(folder) else []


def rows(build):
    directory = tempfile.mkdtemp(prefix="gavelry-results-bench-")
    try:
        store = os.path.join(directory, "store.db")
        subprocess.run(["python3", os.path.join(HERE, "seed_store.py"), os.path.join(build, "gavelry-server"), store,
                        "--lots", str(LOTS), "--bids", "0"], check=True, stdout=subprocess.DEVNULL)
        server, url = server_on(build, store)
        try:
            api = export_figures.Api(url)
            number_lots(api)
            body, expected = listings_report(statuses(api))
            checked(post(url, body, True), expected, False)
        finally:
            server.stop()
        pristine = os.path.join(directory, "pristine", "store.db")
        os.makedirs(os.path.dirname(pristine))
        for path in store_files(store):
            shutil.copyfile(path, os.path.join(os.path.dirname(pristine), os.path.basename(path)))
        backups = listed(os.path.join(directory, "backups"))

        previews, applications = [], []
        for _ in range(ROUNDS):
            restore(store, pristine)
            server, url = server_on(build, store)
            try:
                seconds, status, warm = post(url, body, True)
                checked((seconds, status, warm), expected, False)
                previews.append(checked(post(url, body, True), expected, False))
                applications.append(checked(post(url, body, False, warm["previewTag"]), expected, True))
            finally:
                server.stop()
        if listed(os.path.join(directory, "backups")) != backups:
            raise RuntimeError("a backup ran beside the timed requests")
    finally:
        shutil.rmtree(directory, ignore_errors=True)

    size = "%.1f MB" % (len(body) / 1e6)
    out = []
    for label, times in (("preview (dry run)", previews), ("apply (one transaction)", applications)):
        low, median, high = export_figures.report("results import, %s, %d rows" % (label, LOTS), times)
        out.append(("results import, a %s-row eBay listings report (%s, %s sold): %s"
                    % (format(LOTS, ","), size, format(expected["sold"], ","), label),
                    f"{median:.2f} s", f"min {low:.2f} / max {high:.2f} s, {ROUNDS} rounds", "", "<= 1 s",
                    median <= 1.0))
    return out


if __name__ == "__main__":
    for row in rows(sys.argv[1]):
        print("  ".join(str(cell) for cell in row[:5]) + "  " + ("" if row[5] is None else "yes" if row[5] else "NO"))
