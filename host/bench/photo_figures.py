"""Photo figures, rows of the table figures.py prints:

- process() alone over 12-megapixel phone JPEGs beside the vipsthumbnail
  command making the same two sizes (photo_ingest_bench.cpp);
- the same kind of files uploaded one after another to gavelry-server --data
  (decoded, shrunk, stored durably), beside vipsthumbnail on the same files;
- GET /api/photos/{id}/thumb under wrk beside the same server's floor.
"""
import http.client
import json
import os
import shutil
import subprocess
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
