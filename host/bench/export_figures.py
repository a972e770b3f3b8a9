#!/usr/bin/env python3
"""Export figures, rows of the table figures.py prints:

- 10,000 lots without photos, each ready for every platform (the lots from
  seed_store.py; each lot's description and its listings for Whatnot, eBay,
  HiBid and Proxibid through PATCH; the Whatnot shipping profile, the eBay
  location and the photo base URL through PUT /api/settings): all of them
  ({"filter": {}}) exported for Whatnot, HiBid and Proxibid as CSV, the
  platforms interleaved round by round; goal 1 s each;
- the same 10,000 lots once each carries one small photo, exported for eBay,
  which needs a photo per lot: a ZIP of the CSV and 10,000 photos. eBay has no
  file without photos, so the 1 s goal of those is not its goal; the row is a
  figure without one;
- 1,000 lots with 4 photos each (display copies of about 240 KB, as phone
  photos shrunk to 2,048 px come out), exported for Whatnot as a ZIP, beside
  `cp -r` of the same bytes as files: the CSV and photos/ taken out of that
  ZIP. Goal: within 1.5 times cp. Two rows below it say where the time goes:
  the same export read and thrown away (the server's side), and curl writing
  the finished ZIP from file:// into a file (what curl alone would cost).

An export is downloaded into a file by a client of this script's own that
writes in blocks of 1 MiB: writing a file that way costs what cp costs (cat
and dd bs=1M are as fast as cp here). curl would not do as the client: it
writes 16 KB at a time, and copying the finished ZIP from file:// alone takes
it about twice as long as cp (a row of its own below). cp copies the files
within the same file system. Neither side syncs: a browser does not sync a
download, and the disk's flush would hide what either side costs. The rounds
are interleaved, their order alternating, so a slow spell of the machine hits
both sides alike; the medians' ratio is the figure, and each side's
min/median/max goes to standard error.

Every export is checked before it is timed: a dry run finds every lot ready
and no setting at fault, and a real export answers 200 with the file type and
the lot count the contract gives.

usage: export_figures.py BUILD_DIR   (prints the rows alone)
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
import threading
import time
import zipfile

import store_figures

HERE = os.path.dirname(os.path.abspath(__file__))
CSV_LOTS = 10_000
CSV_PLATFORMS = ["whatnot", "hibid", "proxibid"]
CSV_ROUNDS = 7
ZIP_LOTS = 1_000
PHOTOS_PER_LOT = 4
DISTINCT_PHOTOS = 64   # each lot's 4 differ (the store keeps one copy of a file added twice to a lot)
ZIP_ROUNDS = 7
CLIENT_THREADS = 8
SETTINGS = {"photoBaseUrl": "https://photos.example.com/lots/",
            "platforms": {"WHATNOT": {"shippingProfile": "1-3 oz"},
                          "EBAY": {"location": "Austin, TX", "shippingService": "USPSGroundAdvantage",
                                   "shippingCost": 4.95}}}
WHATNOT_CSV = "whatnot-listings.csv"
LABELS = {"whatnot": "Whatnot", "ebay": "eBay", "hibid": "HiBid", "proxibid": "Proxibid"}


class Api:
    """gavelry-server's API through one keep-alive connection per thread, made
    anew once it has been idle for a while (the server closes one idle for 30 s)."""

    def __init__(self, url):
        self.host, port = url.split("//")[1].split(":")
        self.port = int(port)
        self.local = threading.local()

    def call(self, method, path, body=None, content_type="application/json", expect=(200, 201)):
        if getattr(self.local, "used", 0) < time.monotonic() - 20:
            if hasattr(self.local, "conn"):
                self.local.conn.close()
            self.local.conn = http.client.HTTPConnection(self.host, self.port, timeout=600)
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
        headers = {"Content-Type": content_type} if body is not None else {}
        self.local.conn.request(method, path, body, headers)
        answer = self.local.conn.getresponse()
        data = answer.read()
        self.local.used = time.monotonic()
        if answer.status not in expect:
            raise RuntimeError("%s %s answered %d: %s" % (method, path, answer.status, data[:300]))
        return json.loads(data) if answer.getheader("Content-Type", "").startswith("application/json") else data


def in_parallel(work, items):
    with concurrent.futures.ThreadPoolExecutor(CLIENT_THREADS) as pool:
        return list(pool.map(work, items))


def seeded_server(build, directory, lots):
    """gavelry-server on a new store of `lots` lots from seed_store.py (ids 1..lots),
    without bids or reserves (only HiBid's file carries a reserve), with the
    export settings saved."""
    store = os.path.join(directory, "store-%d.db" % lots)
    subprocess.run(["python3", os.path.join(HERE, "seed_store.py"), os.path.join(build, "gavelry-server"), store,
                    "--lots", str(lots), "--bids", "0", "--no-reserves"], check=True, stdout=subprocess.DEVNULL)
    server = store_figures.Process([os.path.join(build, "gavelry-server"), "--data", store, "--port", "0"],
                                   lambda line: line.startswith("http://"))
    api = Api(server.first_line.rstrip("/"))
    settings = api.call("GET", "/api/settings")
    settings["photoBaseUrl"] = SETTINGS["photoBaseUrl"]
    for platform, values in SETTINGS["platforms"].items():
        settings["platforms"].setdefault(platform, {}).update(values)
    api.call("PUT", "/api/settings", settings)
    return server, api


def listing_patch(i):
    """A lot every platform takes: a description, and each platform's entry
    (Whatnot's two-level category and condition, eBay's numeric leaf category
    and ConditionID, HiBid's and Proxibid's free text)."""
    return {"description": "Estate find %d: cleaned, tested, ships in a padded box." % i,
            "listings": [
                {"platform": "WHATNOT", "category": ["Coins & Money > Coins & Bullion", "Toys & Hobbies > Vintage Toys",
                                                     "Music > Vinyl Records"][i % 3], "condition": "Good"},
                {"platform": "EBAY", "category": ["39464", "180250", "176985"][i % 3], "condition": "3000"},
                {"platform": "HIBID", "category": "Collectibles", "condition": "Used"},
                {"platform": "PROXIBID", "category": "Collectibles"},
            ]}


def make_ready(api, lots):
    in_parallel(lambda i: api.call("PATCH", "/api/lots/%d" % i, listing_patch(i)), range(1, lots + 1))


def check_ready(api, platform, lots):
    """The dry run of the export to time: every lot ready, no setting at fault."""
    plan = api.call("POST", "/api/export/%s?dryRun=true" % platform, {"filter": {}})
    faults = plan["settingsFaults"] + [dict(f, lot=lot["lotId"]) for lot in plan["lots"] for f in lot["faults"]]
    if plan["lotCount"] != lots or plan["readyCount"] != lots or faults:
        raise RuntimeError("the %s export of %d lots is not ready: %d of %d ready, first faults %s"
                           % (platform, lots, plan["readyCount"], plan["lotCount"], faults[:5]))
    return plan


BLOCK = 1 << 20


def download(url, platform, path, lots, content_type):
    """Seconds for one export, on a new connection, its body saved into `path`
    in blocks of BLOCK bytes (or read and thrown away when `path` is None);
    checks the answer and that every byte it announced arrived."""
    host, port = url.split("//")[1].split(":")
    body = json.dumps({"filter": {}, "allowDuplicates": True}).encode()
    block = memoryview(bytearray(BLOCK))
    started = time.perf_counter()
    conn = http.client.HTTPConnection(host, int(port), timeout=600)
    try:
        conn.request("POST", "/api/export/%s" % platform, body, {"Content-Type": "application/json"})
        answer = conn.getresponse()
        if answer.status != 200:
            raise RuntimeError("the %s export answered %d: %s" % (platform, answer.status, answer.read(300)))
        received = 0
        with open(path if path else os.devnull, "wb", buffering=0) as out:
            while True:
                count = answer.readinto(block)
                if not count:
                    break
                received += count
                if path:
                    out.write(block[:count])
    finally:
        conn.close()
    seconds = time.perf_counter() - started
    if not answer.getheader("Content-Type", "").startswith(content_type) or \
            answer.getheader("Gavelry-Export-Lots") != str(lots):
        raise RuntimeError("the %s export answered %s for %s lots, not %s for %d"
                           % (platform, answer.getheader("Content-Type"), answer.getheader("Gavelry-Export-Lots"),
                              content_type, lots))
    announced = answer.getheader("Content-Length")
    if announced is not None and int(announced) != received:
        raise RuntimeError("the %s export announced %s bytes and sent %d" % (platform, announced, received))
    return seconds


def spread(times):
    return min(times), statistics.median(times), max(times)


def report(label, times):
    low, median, high = spread(times)
    print("%s: min %.3f, median %.3f, max %.3f s over %d rounds" % (label, low, median, high, len(times)),
          file=sys.stderr)
    return low, median, high


def jpeg(path, size, seed, quality):
    """A smooth photo-like JPEG: a small plasma fractal scaled up, as a camera's
    soft gradients are (noise would make it twice the bytes of a real photo)."""
    small = "%dx%d" % (size[0] // 8, size[1] // 8)
    subprocess.run(["convert", "-seed", str(seed), "-size", small, "plasma:", "-resize", "%dx%d!" % size,
                    "-quality", str(quality), path], check=True)
    return open(path, "rb").read()


def photos(directory, count, size, quality):
    os.makedirs(directory, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        return list(pool.map(lambda i: jpeg(os.path.join(directory, "photo-%03d.jpg" % i), size, i + 1, quality),
                             range(count)))


def upload(api, lot, body):
    api.call("POST", "/api/lots/%d/photos" % lot, body, "image/jpeg", expect=(201,))


def csv_rows(build, directory):
    out = []
    server, api = seeded_server(build, directory, CSV_LOTS)
    url = "http://%s:%d" % (api.host, api.port)
    try:
        make_ready(api, CSV_LOTS)
        for platform in CSV_PLATFORMS:
            check_ready(api, platform, CSV_LOTS)
        target = os.path.join(directory, "export.csv")
        times = {platform: [] for platform in CSV_PLATFORMS}
        download(url, CSV_PLATFORMS[0], target, CSV_LOTS, "text/csv")  # warms the store's pages
        for turn in range(CSV_ROUNDS):
            shift = turn % len(CSV_PLATFORMS)
            for platform in CSV_PLATFORMS[shift:] + CSV_PLATFORMS[:shift]:
                times[platform].append(download(url, platform, target, CSV_LOTS, "text/csv"))
                os.remove(target)
        for platform in CSV_PLATFORMS:
            low, median, high = report("%s CSV, %d lots" % (LABELS[platform], CSV_LOTS), times[platform])
            out.append(("export %s lots as a %s CSV" % (format(CSV_LOTS, ","), LABELS[platform]),
                        f"{median:.2f} s", f"min {low:.2f} / max {high:.2f} s, {CSV_ROUNDS} rounds", "", "<= 1 s",
                        median <= 1.0))

        # eBay needs a photo on every lot: one small photo each, and the file is a ZIP.
        small = photos(os.path.join(directory, "small"), 16, (320, 240), 85)
        in_parallel(lambda i: upload(api, i, small[i % len(small)]), range(1, CSV_LOTS + 1))
        check_ready(api, "ebay", CSV_LOTS)
        target = os.path.join(directory, "export.zip")
        download(url, "ebay", target, CSV_LOTS, "application/zip")
        size = os.path.getsize(target)
        os.remove(target)
        ebay = []
        for _ in range(CSV_ROUNDS):
            ebay.append(download(url, "ebay", target, CSV_LOTS, "application/zip"))
            os.remove(target)
        low, median, high = report("eBay ZIP, %d lots with a photo each" % CSV_LOTS, ebay)
        out.append(("export %s lots with 1 small photo each as an eBay ZIP (%.0f MB)" % (format(CSV_LOTS, ","),
                                                                                         size / 1e6),
                    f"{median:.2f} s", f"min {low:.2f} / max {high:.2f} s, {CSV_ROUNDS} rounds", "", "-", None))
    finally:
        server.stop()
    return out


def unpacked_export(api, url, directory):
    """The Whatnot ZIP of every lot, checked against the lots' display copies
    and taken apart into files: the folder cp copies."""
    archive = os.path.join(directory, "first.zip")
    download(url, "whatnot", archive, ZIP_LOTS, "application/zip")
    with zipfile.ZipFile(archive) as zip_file:
        names = zip_file.namelist()
        photo_names = [name for name in names if name.startswith("photos/")]
        if WHATNOT_CSV not in names or len(names) != 1 + len(photo_names) or \
                len(photo_names) != ZIP_LOTS * PHOTOS_PER_LOT:
            raise RuntimeError("the Whatnot ZIP holds %d entries, %d of them photos, the first %r"
                               % (len(names), len(photo_names), names[:2]))
        if any(info.compress_type != zipfile.ZIP_STORED for info in zip_file.infolist()):
            raise RuntimeError("the Whatnot ZIP compresses an entry")
        for lot in range(1, ZIP_LOTS + 1, 97):  # a sample of the lots, each photo to the byte
            number = api.call("GET", "/api/lots/%d" % lot)["lotId"]
            for n, photo in enumerate(api.call("GET", "/api/lots/%d/photos" % lot), 1):
                if zip_file.read("photos/%s-%d.jpg" % (number, n)) != api.call("GET", "/api/photos/%s" % photo["id"]):
                    raise RuntimeError("photo %d of lot %s in the ZIP is not its display copy" % (n, number))
        source = os.path.join(directory, "files")
        zip_file.extractall(source)
    os.remove(archive)
    return source


def folder_bytes(folder):
    return sum(os.path.getsize(os.path.join(root, name)) for root, _, names in os.walk(folder) for name in names)


def cp_once(source, copy):
    """Seconds of `cp -r` of the folder into a new one, removed afterwards."""
    started = time.perf_counter()
    subprocess.run(["cp", "-r", source, copy], check=True)
    seconds = time.perf_counter() - started
    shutil.rmtree(copy)
    return seconds


def curl_file_once(source, copy):
    """Seconds of curl copying a file through file:// into a new one, removed
    afterwards: what curl costs to write a download's bytes."""
    started = time.perf_counter()
    subprocess.run(["curl", "-sS", "-o", copy, "file://" + source], check=True)
    seconds = time.perf_counter() - started
    os.remove(copy)
    return seconds


def interleaved(ours, theirs):
    """ZIP_ROUNDS times of each, after one untimed run of each (both sources
    then in the page cache), the order swapped every round."""
    ours(), theirs()
    times = ([], [])
    for turn in range(ZIP_ROUNDS):
        for side in ((0, 1), (1, 0))[turn % 2]:
            times[side].append((ours, theirs)[side]())
    return times


def zip_rows(build, directory):
    server, api = seeded_server(build, directory, ZIP_LOTS)
    url = "http://%s:%d" % (api.host, api.port)
    try:
        make_ready(api, ZIP_LOTS)
        bodies = photos(os.path.join(directory, "phone"), DISTINCT_PHOTOS, (2048, 1536), 92)

        def upload_four(lot):  # one lot's photos in order, the lots side by side
            for k in range(PHOTOS_PER_LOT):
                upload(api, lot, bodies[(lot * PHOTOS_PER_LOT + k) % DISTINCT_PHOTOS])
        in_parallel(upload_four, range(1, ZIP_LOTS + 1))
        check_ready(api, "whatnot", ZIP_LOTS)
        source = unpacked_export(api, url, directory)
        size = folder_bytes(source)

        archive = os.path.join(directory, "export.zip")

        def export_once():
            seconds = download(url, "whatnot", archive, ZIP_LOTS, "application/zip")
            os.remove(archive)
            return seconds
        ours, theirs = interleaved(export_once, lambda: cp_once(source, os.path.join(directory, "copy")))
        # Where the time goes: the server's side alone (the body thrown away
        # as it arrives); and beside it curl's own cost of writing the same
        # bytes into a file (the finished ZIP read from file://, no server).
        server_side = [download(url, "whatnot", None, ZIP_LOTS, "application/zip") for _ in range(ZIP_ROUNDS)]
        download(url, "whatnot", archive, ZIP_LOTS, "application/zip")
        client_side = [curl_file_once(archive, os.path.join(directory, "again.zip")) for _ in range(ZIP_ROUNDS)]
        os.remove(archive)
    finally:
        server.stop()
    low, median, high = report("Whatnot ZIP, %d lots x %d photos" % (ZIP_LOTS, PHOTOS_PER_LOT), ours)
    cp_low, cp_median, cp_high = report("cp -r of the same files", theirs)
    server_low, server_median, server_high = report("the same export thrown away", server_side)
    client_low, client_median, client_high = report("curl writing the finished ZIP from file://", client_side)
    ratio = median / cp_median
    return [("export %s lots x %d photos as a Whatnot ZIP (%.0f MB)" % (format(ZIP_LOTS, ","), PHOTOS_PER_LOT,
                                                                       size / 1e6),
             f"{median:.2f} s ({low:.2f}-{high:.2f})",
             f"{cp_median:.2f} s ({cp_low:.2f}-{cp_high:.2f}) cp -r of the same files, no sync either side",
             f"{ratio:.2f}", "<= 1.5", ratio <= 1.5),
            ("  of it: the same export read and thrown away (the server and the loopback alone)",
             f"{server_median:.2f} s ({server_low:.2f}-{server_high:.2f})", "", f"{server_median / cp_median:.2f}",
             "-", None),
            ("  beside it: curl writing the finished ZIP from file:// into a file (why curl is not the client)",
             f"{client_median:.2f} s ({client_low:.2f}-{client_high:.2f})", "", f"{client_median / cp_median:.2f}",
             "-", None)]


def rows(build):
    directory = tempfile.mkdtemp(prefix="gavelry-export-bench-")
    try:
        return csv_rows(build, directory) + zip_rows(build, directory)
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    for row in rows(sys.argv[1]):
        print("  ".join(str(cell) for cell in row[:5]) + "  " + ("" if row[5] is None else "yes" if row[5] else "NO"))
