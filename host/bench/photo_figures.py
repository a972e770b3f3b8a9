"""Photo figures, rows of the table figures.py prints:

- process() alone over 12-megapixel phone JPEGs beside the vipsthumbnail
  command making the same two sizes (photo_ingest_bench.cpp);
- the same kind of files uploaded one after another to gavelry-server --data
  (decoded, shrunk, stored durably), beside vipsthumbnail on the same files;
- GET /api/photos/{id}/thumb under wrk beside the same server's floor;
- the desktop window opened on the lots page of a store whose 50 lots have
  3 photos each, beside the same lots without photos (photo_page_rows).
"""
import concurrent.futures
import http.client
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import store_figures

PHONE_PHOTOS = 12


def ingest_bench_rows(build):
    out = subprocess.run([os.path.join(build, "bench", "gavelry_photo_ingest_bench"), "--json"],
                         check=True, capture_output=True, text=True).stdout
    f = json.loads(out.strip().splitlines()[-1])
    ratio = f["ours"] / f["vipsthumbnail"]
    return [("photo processing, 12 MP JPEG -> 2048 + 480 px, one thread", f"{f['ours']:.2f} photos/s",
             f"{f['vipsthumbnail']:.2f} photos/s vipsthumbnail", f"{ratio:.2f}", ">= 0.8", ratio >= 0.8),
            ("photo processing, per CPU second", f"{f['ours_per_cpu_second']:.2f} photos",
             f"{f['vipsthumbnail_per_cpu_second']:.2f} photos vipsthumbnail",
             f"{f['ours_per_cpu_second'] / f['vipsthumbnail_per_cpu_second']:.2f}", "-", None),
            ("photo processing, two worker threads", f"{f['ours_two_workers']:.2f} photos/s",
             f"{f['ours']:.2f} photos/s one thread", f"{f['ours_two_workers'] / f['ours']:.2f}", "-", None)]


def phone_photos(directory):
    """12-megapixel JPEGs with detail and a turned EXIF orientation, each a
    different file."""
    base = os.path.join(directory, "base.jpg")
    subprocess.run(["convert", "-size", "4000x3000", "plasma:", "-attenuate", "0.3", "+noise", "Gaussian",
                    "-quality", "92", base], check=True)
    paths = []
    for i in range(PHONE_PHOTOS):
        path = os.path.join(directory, "phone-%02d.jpg" % i)
        subprocess.run(["convert", base, "-roll", "+%d+%d" % (i * 311, i * 97), "-quality", "92", path], check=True)
        subprocess.run(["exiftool", "-q", "-overwrite_original", "-n", "-Orientation=6", path], check=True)
        paths.append(path)
    return paths


def vipsthumbnail_rate(paths, directory):
    """Photos per second of vipsthumbnail making the display copy and the
    thumbnail of each file: two runs per file, as a script would."""
    out = os.path.join(directory, "vips-out")
    os.makedirs(out, exist_ok=True)
    started = time.perf_counter()
    for path in paths:
        name = os.path.splitext(os.path.basename(path))[0]
        for size, suffix in ((2048, "d"), (480, "t")):
            subprocess.run(["vipsthumbnail", path, "-s", str(size), "-o",
                            os.path.join(out, "%s-%s.jpg[Q=85,strip]" % (name, suffix))], check=True)
    return len(paths) / (time.perf_counter() - started)


def upload_rate(url, paths):
    """Photos per second uploaded one after another, each answered once stored."""
    host, port = url.split("//")[1].split(":")
    conn = http.client.HTTPConnection(host, int(port), timeout=120)
    conn.request("POST", "/api/lots", json.dumps({"title": "Phone photos", "platform": "OTHER",
                                                  "startingPrice": 1}), {"Content-Type": "application/json"})
    lot = json.loads(conn.getresponse().read())["id"]
    bodies = [open(path, "rb").read() for path in paths]
    ids = []
    started = time.perf_counter()
    for body in bodies:
        conn.request("POST", "/api/lots/%s/photos" % lot, body, {"Content-Type": "image/jpeg"})
        answer = conn.getresponse()
        data = answer.read()
        if answer.status != 201:
            raise RuntimeError("upload answered %d: %s" % (answer.status, data[:200]))
        ids.append(json.loads(data)["id"])
    elapsed = time.perf_counter() - started
    conn.close()
    return len(bodies) / elapsed, ids


def rows(build):
    out = ingest_bench_rows(build)
    directory = tempfile.mkdtemp(prefix="gavelry-photo-bench-")
    try:
        paths = phone_photos(directory)
        reference = max(vipsthumbnail_rate(paths, directory) for _ in range(2))
        server = store_figures.Process([os.path.join(build, "gavelry-server"), "--data",
                                        os.path.join(directory, "store.db"), "--port", "0"],
                                       lambda line: line.startswith("http://"))
        url = server.first_line.rstrip("/")
        try:
            ours, ids = upload_rate(url, paths)
            ratio = ours / reference
            out.append(("photo upload, 12 MP JPEG, one client, stored durably", f"{ours:.2f} photos/s",
                        f"{reference:.2f} photos/s vipsthumbnail, same sizes", f"{ratio:.2f}", ">= 0.8",
                        ratio >= 0.8))
            floor = store_figures.wrk(url + "/")[0]
            rate, _, errors = store_figures.wrk("%s/api/photos/%s/thumb" % (url, ids[0]))
            out.append(("GET /api/photos/{id}/thumb", f"{rate:,.0f} req/s", f"{floor:,.0f} req/s floor (GET /)",
                        f"{rate / floor:.2f}", ">= 0.5", rate / floor >= 0.5 and errors == 0))
        finally:
            server.stop()
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return out


HERE = os.path.dirname(os.path.abspath(__file__))
PAGE_LOTS = 50        # the page's first answer holds 50 lots: all of them are cards at once
PHOTOS_PER_LOT = 3
# One launch's times vary by a third on two cores, more while other work runs
# there: 11 rounds, and the medians' ratio of times still moves between runs.
PAGE_ROUNDS = 11
PLATFORMS = ["WHATNOT", "HIBID", "PROXIBID", "PELLORA", "OTHER"]


def distinct_photos(directory, count):
    """`count` different 12-megapixel JPEGs: one noisy base, rolled by another
    offset for each, so every file is its own (the store keeps one copy of a
    file added twice to a lot)."""
    base = os.path.join(directory, "base.jpg")
    subprocess.run(["convert", "-size", "4000x3000", "plasma:", "-attenuate", "0.3", "+noise", "Gaussian",
                    "-quality", "92", base], check=True)

    def make(i):
        path = os.path.join(directory, "lot-photo-%03d.jpg" % i)
        subprocess.run(["convert", base, "-roll", "+%d+%d" % (i * 173 % 4000, i * 59 % 3000), "-quality", "90",
                        path], check=True)
        return path
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        return list(pool.map(make, range(count)))


def lot_body(i):
    return {"title": "Lot %d: %s" % (i + 1, ["Vintage cameras", "Coin set", "Vinyl records", "Pocket watches",
                                             "Comic books", "Toy trains"][i % 6]),
            "description": ["Estate find, untested", "Mixed condition", None][i % 3],
            "platform": PLATFORMS[i % len(PLATFORMS)], "startingPrice": 10 + 5 * i, "itemCount": 1 + i % 12}


def call(conn, method, path, body, content_type):
    conn.request(method, path, body, {"Content-Type": content_type})
    answer = conn.getresponse()
    data = answer.read()
    if answer.status not in (200, 201):
        raise RuntimeError("%s %s answered %d: %s" % (method, path, answer.status, data[:200]))
    return json.loads(data)


def lots_store(build, path, photos):
    """A store made by gavelry-server through its API: PAGE_LOTS lots, the same
    for every store, and `photos` (a list of files, PHOTOS_PER_LOT a lot)
    uploaded as the page does, two lots at a time. The server has stopped
    when this returns."""
    server = store_figures.Process([os.path.join(build, "gavelry-server"), "--data", path, "--port", "0"],
                                   lambda line: line.startswith("http://"))
    try:
        host, port = server.first_line.rstrip("/").split("//")[1].split(":")
        conn = http.client.HTTPConnection(host, int(port), timeout=120)
        lots = [call(conn, "POST", "/api/lots", json.dumps(lot_body(i)), "application/json")["id"]
                for i in range(PAGE_LOTS)]
        conn.close()

        def upload(part):
            uploader = http.client.HTTPConnection(host, int(port), timeout=120)
            for k in range(part, len(lots), 2):
                for photo in photos[k * PHOTOS_PER_LOT:(k + 1) * PHOTOS_PER_LOT]:
                    call(uploader, "POST", "/api/lots/%s/photos" % lots[k], open(photo, "rb").read(), "image/jpeg")
            uploader.close()
        if photos:
            with concurrent.futures.ThreadPoolExecutor(2) as pool:
                list(pool.map(upload, range(2)))
        conn = http.client.HTTPConnection(host, int(port), timeout=120)
        shown = call(conn, "GET", "/api/lots", None, "application/json")
        conn.close()
        wanted = PHOTOS_PER_LOT if photos else 0
        if len(shown) != PAGE_LOTS or any(lot.get("photoCount", 0) != wanted for lot in shown):
            raise RuntimeError("the store at %s does not hold %d lots of %d photos" % (path, PAGE_LOTS, wanted))
    finally:
        server.stop()


def photo_page_rows(build):
    """The window opened on the lots page of each store, interleaved
    (gavelry_lots_page_bench, whose rounds and min/median/max go to standard
    error), and the ratios of the medians."""
    directory = tempfile.mkdtemp(prefix="gavelry-lots-page-bench-")
    try:
        with_photos, without = os.path.join(directory, "photos.db"), os.path.join(directory, "plain.db")
        photos = distinct_photos(directory, PAGE_LOTS * PHOTOS_PER_LOT)
        lots_store(build, with_photos, photos)
        lots_store(build, without, [])
        for photo in photos:
            os.remove(photo)
        out = subprocess.run([os.path.join(HERE, "..", "tests", "window", "with_display.sh"),
                              os.path.join(os.path.abspath(build), "gavelry_lots_page_bench"),
                              "--runs", str(PAGE_ROUNDS), "--cards", str(PAGE_LOTS), "--json",
                              "with photos=" + with_photos, "without photos=" + without],
                             check=True, capture_output=True, text=True).stdout
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    lines = out.strip().splitlines()
    print("\n".join(lines[:-1]), file=sys.stderr)
    figures = json.loads(lines[-1])["contenders"]
    ours, against = figures["with photos"], figures["without photos"]

    def medians(key):
        return statistics.median(ours[key]), statistics.median(against[key])
    name = "lots page, %d lots with %d photos each" % (PAGE_LOTS, PHOTOS_PER_LOT)
    rows = []
    for figure, key, unit, goal in (("PSS of the process tree", "pss", "MiB", 1.15),
                                    ("launch -> first paint with the cards", "cards-painted", "ms", 1.10),
                                    ("launch -> thumbnails in sight loaded", "thumbnails-loaded", "ms", None),
                                    # steady where PSS is not: other programs mapping the same libraries lower PSS
                                    ("anonymous part of the PSS", "anon", "MiB", None),
                                    ("PSS after scrolling through every card", "pss-scrolled", "MiB", None)):
        a, b = medians(key)
        digits = 1 if unit == "MiB" else 0
        rows.append(("%s: %s" % (name, figure), "%.*f %s" % (digits, a, unit),
                     "%.*f %s without photos" % (digits, b, unit), "%.2f" % (a / b),
                     "<= %.2f" % goal if goal else "-", a / b <= goal if goal else None))
    return rows
