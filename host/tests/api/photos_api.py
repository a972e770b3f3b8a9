#!/usr/bin/env python3
"""A lot's photos through HTTP, against gavelry-server --data, with real image
files made here by ImageMagick and exiftool: upright and stripped copies, every
refusal with nothing stored, the same file twice, order and deletion, caching,
uploads racing from two servers, and a server killed while it takes a photo.

usage: photos_api.py PATH/TO/gavelry-server [--store postgresql://...]

By default the store is a new SQLite file; --store names an empty PostgreSQL
database to run the same cases against instead.
"""
import http.client
import json
import os
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_server import StoreServer, take_server_args  # noqa: E402

SERVER = None
STORE = None
MAX_PHOTOS = 24


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def make_image(path, size="640x480", fill="gray50", extra=()):
    """`fill` is a colour, or an ImageMagick pattern such as "plasma:"."""
    run("convert", "-size", size, fill if ":" in fill else "xc:" + fill, *extra, path)
    with open(path, "rb") as f:
        return f.read()


def png_declaring(width, height):
    """A tiny PNG whose header claims width x height pixels."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 64))
            + chunk(b"IEND", b""))


def pixel(path, x, y):
    """(r, g, b) of one pixel, 0-255."""
    text = run("convert", path, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8", "txt:-")
    rgb = text.splitlines()[1].split("(")[1].split(")")[0].split(",")
    return tuple(round(float(v)) for v in rgb[:3])


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


class Photos(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.kind = "postgresql" if STORE else "sqlite"
        cls.data = STORE or os.path.join(cls.tmp.name, "store.db")
        cls.server = StoreServer(SERVER, cls.data)
        cls.files = os.path.join(cls.tmp.name, "files")
        os.mkdir(cls.files)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tmp.cleanup()

    # ---- helpers -----------------------------------------------------------------

    def raw(self, method, path, body=None, headers=None, server=None):
        return (server or self.server).raw(method, path, body, headers)

    def upload(self, lot, data, content_type="image/jpeg", server=None):
        status, headers, body = self.raw("POST", "/api/lots/%s/photos" % lot, data, {"Content-Type": content_type},
                                         server)
        return status, headers, json.loads(body) if body else None

    def new_lot(self, title="Camera"):
        status, _, lot = self.server.call("POST", "/api/lots", {"title": title, "platform": "WHATNOT",
                                                                "startingPrice": 10})
        self.assertEqual(status, 201, lot)
        return lot["id"]

    def photos_of(self, lot, server=None):
        status, _, body = self.raw("GET", "/api/lots/%s/photos" % lot, server=server)
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def file(self, name):
        return os.path.join(self.files, name)

    def assertRefused(self, answer, status, lot):
        got, headers, body = answer
        self.assertEqual(got, status, body)
        self.assertEqual(headers.get("content-type"), "application/problem+json")
        self.assertTrue(body["detail"])
        self.assertEqual(self.photos_of(lot), [])

    # ---- what is stored ------------------------------------------------------------

    def test_a_turned_phone_photo_is_stored_upright_without_its_location(self):
        # 600 x 300 pixels as stored by the camera, a red mark top left, and the
        # EXIF saying "turn 90 degrees clockwise to show".
        path = self.file("turned.jpg")
        make_image(path, "600x300", "white", ("-fill", "red", "-draw", "rectangle 0,0 80,80"))
        run("exiftool", "-q", "-overwrite_original", "-n", "-Orientation=6", "-GPSLatitude=48.8584",
            "-GPSLatitudeRef=N", "-GPSLongitude=2.2945", "-GPSLongitudeRef=E", "-Make=Phone", path)
        self.assertIn("48.8584", run("exiftool", "-n", "-GPSLatitude", path))
        lot = self.new_lot()
        status, headers, photo = self.upload(lot, open(path, "rb").read())
        self.assertEqual(status, 201, photo)
        self.assertEqual((photo["width"], photo["height"]), (300, 600))
        self.assertEqual(photo["position"], 1)
        self.assertEqual(headers["location"], "/api/photos/%s" % photo["id"])

        for suffix in ("", "/thumb"):
            status, headers, jpeg = self.raw("GET", "/api/photos/%s%s" % (photo["id"], suffix))
            self.assertEqual(status, 200)
            self.assertEqual(headers["content-type"], "image/jpeg")
            out = self.file("out%s.jpg" % suffix.replace("/", "-"))
            with open(out, "wb") as f:
                f.write(jpeg)
            tags = run("exiftool", "-a", "-G1", "-s", out)
            for gone in ("GPS", "Orientation", "Make", "EXIF"):
                self.assertNotIn(gone, tags, suffix)
            width, height = map(int, run("identify", "-format", "%w %h", out).split())
            self.assertLess(width, height)
            # Turned clockwise, the mark is now at the top right.
            r, g, b = pixel(out, width - 5, 5)
            self.assertGreater(r, 200)
            self.assertLess(g, 80)
            r, g, b = pixel(out, 5, 5)
            self.assertGreater(g, 200)

    def test_sizes_are_bounded_and_small_photos_are_not_enlarged(self):
        lot = self.new_lot()
        large = make_image(self.file("wide.png"), "3000x1000", "gradient:red-blue")
        status, _, photo = self.upload(lot, large, "image/png")
        self.assertEqual(status, 201, photo)
        self.assertEqual((photo["width"], photo["height"]), (2048, 683))
        _, _, thumb = self.raw("GET", "/api/photos/%s/thumb" % photo["id"])
        with open(self.file("thumb.jpg"), "wb") as f:
            f.write(thumb)
        self.assertEqual(run("identify", "-format", "%w %h", self.file("thumb.jpg")), "480 160")
        _, _, display = self.raw("GET", "/api/photos/%s" % photo["id"])
        self.assertEqual(len(display), photo["bytes"])
        self.assertEqual(display[:3], b"\xff\xd8\xff")

        small = make_image(self.file("small.webp"), "300x200", "orange")
        status, _, photo = self.upload(lot, small, "image/webp")
        self.assertEqual(status, 201, photo)
        self.assertEqual((photo["width"], photo["height"]), (300, 200))

    def test_a_transparent_png_becomes_a_jpeg_on_white(self):
        path = self.file("clear.png")
        make_image(path, "200x200", "none", ("-fill", "blue", "-draw", "rectangle 50,50 150,150"))
        lot = self.new_lot()
        status, _, photo = self.upload(lot, open(path, "rb").read(), "image/png")
        self.assertEqual(status, 201, photo)
        _, _, jpeg = self.raw("GET", "/api/photos/%s" % photo["id"])
        self.assertEqual(jpeg[:3], b"\xff\xd8\xff")
        out = self.file("clear-out.jpg")
        with open(out, "wb") as f:
            f.write(jpeg)
        self.assertGreater(min(pixel(out, 5, 5)), 240)
        r, g, b = pixel(out, 100, 100)
        self.assertGreater(b, 200)
        self.assertLess(r, 60)

    # ---- refusals ------------------------------------------------------------------

    def test_refusals_store_nothing(self):
        lot = self.new_lot()
        jpeg = make_image(self.file("whole.jpg"), "800x600", "plasma:")
        cases = [
            ("truncated JPEG", jpeg[: len(jpeg) // 2], "image/jpeg", 422),
            ("text sent as a JPEG", b"just some words, not an image\n" * 20, "image/jpeg", 415),
            ("text declared as text", jpeg, "text/plain", 415),
            ("empty body", b"", "image/jpeg", 415),
        ]
        for name, body, content_type, status in cases:
            with self.subTest(name):
                self.assertRefused(self.upload(lot, body, content_type), status, lot)
        self.assertRefused(self.upload("99999", jpeg), 404, lot)

    def test_a_decompression_bomb_is_refused_before_decoding(self):
        lot = self.new_lot()
        pid = self.server.process.pid
        before = peak_memory_kib(pid)
        started = time.monotonic()
        answer = self.upload(lot, png_declaring(30000, 30000), "image/png")
        elapsed = time.monotonic() - started
        self.assertRefused(answer, 422, lot)
        self.assertIn("megapixels", answer[2]["detail"])
        # Decoding 900 megapixels would take seconds and gigabytes.
        self.assertLess(elapsed, 1.0)
        self.assertLess(peak_memory_kib(pid) - before, 64 * 1024)

    def test_a_body_over_40_mib_is_refused_unread_or_counted(self):
        lot = self.new_lot()
        path = "/api/lots/%s/photos" % lot
        # Declared too large: refused from Content-Length, before the body.
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=30) as s:
            s.sendall(("POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: image/jpeg\r\n"
                       "Content-Length: %d\r\n\r\n" % (path, (40 << 20) + 1)).encode())
            self.assertIn(b" 413 ", s.recv(4096).split(b"\r\n")[0] + b" ")
        # Sent in chunks, with no length: counted, and stopped at 40 MiB.
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=30) as s:
            s.sendall(("POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: image/jpeg\r\n"
                       "Transfer-Encoding: chunked\r\n\r\n" % path).encode())
            chunk = b"\0" * (1 << 20)
            try:
                for _ in range(48):
                    s.sendall(b"%x\r\n" % len(chunk) + chunk + b"\r\n")
                s.sendall(b"0\r\n\r\n")
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.assertIn(b" 413 ", s.recv(4096).split(b"\r\n")[0] + b" ")
        self.assertEqual(self.photos_of(lot), [])
        # Just under the limit is read (and refused for what it is, not its size).
        status, _, _ = self.upload(lot, b"\0" * ((40 << 20) - 1))
        self.assertEqual(status, 415)

    def test_the_25th_photo_is_refused_and_the_same_file_is_one_photo(self):
        lot = self.new_lot()
        ids = []
        for i in range(MAX_PHOTOS):
            data = make_image(self.file("n%d.jpg" % i), "64x48", "rgb(%d,%d,100)" % (i * 10, 255 - i * 10))
            status, _, photo = self.upload(lot, data)
            self.assertEqual(status, 201, photo)
            self.assertEqual(photo["position"], i + 1)
            ids.append(photo["id"])
        again = open(self.file("n3.jpg"), "rb").read()
        status, _, photo = self.upload(lot, again)
        self.assertEqual(status, 200, photo)
        self.assertEqual(photo["id"], ids[3])
        extra = make_image(self.file("extra.jpg"), "64x48", "black")
        status, _, problem = self.upload(lot, extra)
        self.assertEqual(status, 409, problem)
        self.assertEqual([p["id"] for p in self.photos_of(lot)], ids)

    # ---- order, delete, the lot, caching ------------------------------------------------

    def test_order_cover_delete_and_the_lot(self):
        lot = self.new_lot()
        ids = []
        for colour in ("red", "green", "blue"):
            _, _, photo = self.upload(lot, make_image(self.file(colour + ".jpg"), "120x90", colour))
            ids.append(photo["id"])
        status, _, shown = self.server.call("GET", "/api/lots/%s" % lot)
        self.assertEqual((shown["photoCount"], shown["coverPhotoId"]), (3, ids[0]))

        status, _, ordered = self.server.call("PATCH", "/api/lots/%s/photos" % lot, {"order": [ids[2], ids[0], ids[1]]})
        self.assertEqual(status, 200, ordered)
        self.assertEqual([(p["id"], p["position"]) for p in ordered], [(ids[2], 1), (ids[0], 2), (ids[1], 3)])
        _, _, listed = self.server.call("GET", "/api/lots?limit=50")
        mine = next(l for l in listed if l["id"] == lot)
        self.assertEqual((mine["photoCount"], mine["coverPhotoId"]), (3, ids[2]))

        for name, body in (("one missing", {"order": ids[:2]}), ("one twice", {"order": ids + ids[:1]}),
                           ("not ids", {"order": ["x"]}), ("no order", {"orders": ids})):
            with self.subTest(name):
                status, _, problem = self.server.call("PATCH", "/api/lots/%s/photos" % lot, body)
                self.assertEqual(status, 422, problem)
                self.assertEqual([e["field"] for e in problem["errors"]], ["order"])
        self.assertEqual([p["id"] for p in self.photos_of(lot)], [ids[2], ids[0], ids[1]])

        status, _, _ = self.raw("DELETE", "/api/photos/%s" % ids[2])
        self.assertEqual(status, 204)
        self.assertEqual([(p["id"], p["position"]) for p in self.photos_of(lot)], [(ids[0], 1), (ids[1], 2)])
        self.assertEqual(self.raw("GET", "/api/photos/%s" % ids[2])[0], 404)
        self.assertEqual(self.raw("DELETE", "/api/photos/%s" % ids[2])[0], 404)

        status, _, _ = self.server.call("DELETE", "/api/lots/%s" % lot)
        self.assertEqual(status, 204)
        for photo in ids[:2]:
            self.assertEqual(self.raw("GET", "/api/photos/%s/thumb" % photo)[0], 404)
        self.assertEqual(self.raw("GET", "/api/lots/%s/photos" % lot)[0], 404)

    def test_stored_copies_are_cached_for_good(self):
        lot = self.new_lot()
        _, _, photo = self.upload(lot, make_image(self.file("cache.jpg"), "300x300", "purple"))
        for suffix in ("", "/thumb"):
            path = "/api/photos/%s%s" % (photo["id"], suffix)
            status, headers, body = self.raw("GET", path)
            self.assertEqual(status, 200)
            self.assertIn("immutable", headers["cache-control"])
            self.assertIn("max-age=31536000", headers["cache-control"])
            tag = headers["etag"]
            self.assertTrue(tag.startswith('"') and tag.endswith('"'))
            for sent in (tag, 'W/%s' % tag, '"other", %s' % tag, "*"):
                status, again, body304 = self.raw("GET", path, headers={"If-None-Match": sent})
                self.assertEqual(status, 304, sent)
                self.assertEqual(body304, b"")
                self.assertEqual(again["etag"], tag)
            self.assertEqual(self.raw("GET", path, headers={"If-None-Match": '"other"'})[0], 200)
        self.assertNotEqual(self.raw("GET", "/api/photos/%s" % photo["id"])[1]["etag"],
                            self.raw("GET", "/api/photos/%s/thumb" % photo["id"])[1]["etag"])
        # Everything else stays uncached.
        self.assertEqual(self.raw("GET", "/api/lots/%s/photos" % lot)[1]["cache-control"], "no-store")

    # ---- racing and crashing ------------------------------------------------------------

    def test_uploads_racing_from_two_servers_keep_a_clean_order(self):
        other = StoreServer(SERVER, self.data)
        try:
            lot = self.new_lot()
            files = [make_image(self.file("race%d.jpg" % i), "96x64", "rgb(%d,40,%d)" % (i * 8, 250 - i * 8))
                     for i in range(MAX_PHOTOS + 6)]
            results = []
            lock = threading.Lock()

            def send(index):
                answer = self.upload(lot, files[index], server=(self.server, other)[index % 2])
                with lock:
                    results.append(answer[0])

            threads = [threading.Thread(target=send, args=(i,)) for i in range(len(files))]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            self.assertEqual(sorted(results), [201] * MAX_PHOTOS + [409] * 6)
            for server in (self.server, other):
                photos = self.photos_of(lot, server)
                self.assertEqual([p["position"] for p in photos], list(range(1, MAX_PHOTOS + 1)))
                self.assertEqual(len({p["id"] for p in photos}), MAX_PHOTOS)
        finally:
            other.stop()

    def test_a_server_killed_during_uploads_leaves_no_half_photo(self):
        big = make_image(self.file("big.jpg"), "4000x3000", "plasma:", ("-quality", "92"))
        victim = StoreServer(SERVER, self.data)
        lot = self.new_lot()
        try:
            for delay in (0.0, 0.05, 0.15, 0.3, 0.6):
                with self.subTest(delay=delay):
                    data = big[:-2] + bytes([int(delay * 100) % 256]) + big[-1:]  # a new file each time
                    sender = threading.Thread(target=lambda d=data: self._ignore_errors(lot, d, victim))
                    sender.start()
                    time.sleep(delay)
                    victim.kill()
                    sender.join()
                    victim.start()
                    photos = self.photos_of(lot)
                    self.assertEqual([p["position"] for p in photos], list(range(1, len(photos) + 1)))
                    for photo in photos:
                        for suffix in ("", "/thumb"):
                            status, _, jpeg = self.raw("GET", "/api/photos/%s%s" % (photo["id"], suffix))
                            self.assertEqual(status, 200)
                            self.assertEqual(jpeg[-2:], b"\xff\xd9")
                        self.assertEqual(photo["bytes"], len(self.raw("GET", "/api/photos/%s" % photo["id"])[2]))
        finally:
            victim.stop()
        if not STORE:
            self.assertEqual(run("sqlite3", self.data, "PRAGMA integrity_check").strip(), "ok")
            orphans = run("sqlite3", self.data, "SELECT count(*) FROM photos LEFT JOIN photo_files "
                          "ON photo_files.photo_id = photos.id WHERE photo_files.photo_id IS NULL").strip()
            self.assertEqual(orphans, "0")

    def _ignore_errors(self, lot, data, server):
        try:
            self.upload(lot, data, server=server)
        except (OSError, http.client.HTTPException, ValueError):
            pass  # the server died under it


if __name__ == "__main__":
    SERVER, STORE = take_server_args(sys.argv)
    unittest.main(verbosity=2)
