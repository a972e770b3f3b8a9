#!/usr/bin/env python3
"""gavelry-server --data when the disk under the store fails it: full, made
read-only, or its folder removed while the server runs. Each is a clear
answer and a log line that carries the answer's request id, never a crash,
and nothing acknowledged is lost.

Needs root to mount a small tmpfs; exits 77 (skipped) where mounting is not
allowed.

Usage: store_failures.py <gavelry-server>
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest

from store_server import StoreServer

SERVER = None
SKIPPED = 77


def can_mount():
    probe = tempfile.mkdtemp(prefix="gavelry-mount-")
    try:
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", probe], capture_output=True)
        if done.returncode != 0:
            return False
        subprocess.run(["umount", probe], check=True)
        return True
    finally:
        os.rmdir(probe)


class Disk:
    """A tmpfs of `size` mounted for one test."""

    def __init__(self, size):
        self.path = tempfile.mkdtemp(prefix="gavelry-disk-")
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s,mode=0700" % size, "tmpfs", self.path], check=True)

    def close(self):
        subprocess.run(["umount", "-l", self.path], check=True)
        os.rmdir(self.path)


LOT = {"title": "Box of cameras", "platform": "HIBID", "startingPrice": 25, "description": "x" * 4000}


class StoreFailures(unittest.TestCase):
    def setUp(self):
        self.disk = Disk("2m")
        self.addCleanup(self.disk.close)
        self.start_on(self.disk.path)

    def start_on(self, folder):
        self.folder = os.path.join(folder, "gavelry")
        self.store = os.path.join(self.folder, "gavelry.db")
        self.server = StoreServer(SERVER, self.store)
        self.addCleanup(self.server.stop)

    def stop_and_read_log(self):
        self.server.process.terminate()
        self.server.process.wait(timeout=10)
        return self.server.process.stderr.read()

    def assert_logged(self, log, answer):
        status, headers, body = answer
        request_id = headers["x-request-id"]
        self.assertEqual(body["requestId"], request_id)
        lines = [line for line in log.splitlines() if "request=" + request_id in line]
        self.assertEqual(len(lines), 1, log)
        self.assertIn(" ERROR ", lines[0])
        self.assertIn(" POST /api/lots %d " % status, lines[0])
        self.assertRegex(lines[0], r" sqlite \d+: ")
        return lines[0]

    def test_a_full_disk_is_507_and_writes_come_back_with_space(self):
        ballast = os.path.join(self.disk.path, "ballast")
        with open(ballast, "wb") as f:
            f.write(b"\0" * (256 * 1024))
        acknowledged = []
        for _ in range(2000):
            answer = self.server.call("POST", "/api/lots", LOT)
            if answer[0] != 201:
                break
            acknowledged.append(answer[2]["id"])
        status, _, body = answer
        self.assertEqual(status, 507, body)
        self.assertEqual(body["detail"], "The disk that holds the store is full.")
        self.assertGreater(len(acknowledged), 10)
        full = answer
        # Still full: refused again, and reads go on.
        self.assertEqual(self.server.call("POST", "/api/lots", LOT)[0], 507)
        for lot_id in acknowledged:
            self.assertEqual(self.server.call("GET", "/api/lots/" + lot_id)[0], 200)

        os.remove(ballast)
        status, _, created = self.server.call("POST", "/api/lots", LOT)
        self.assertEqual(status, 201, created)
        acknowledged.append(created["id"])

        line = self.assert_logged(self.stop_and_read_log(), full)
        self.assertIn("sqlite 13", line)
        with sqlite3.connect(self.store) as db:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
            kept = {str(row[0]) for row in db.execute("SELECT id FROM lots")}
        self.assertLessEqual(set(acknowledged), kept)

    def test_a_read_only_store_file_is_503_and_the_server_goes_on(self):
        # Root ignores file modes, so the files are made immutable: on an
        # ordinary file system (tmpfs does not enforce it on open files)
        # writes through the connections' descriptors then fail as they
        # would for a read-only file.
        self.server.stop()
        folder = tempfile.mkdtemp(prefix="gavelry-ro-")
        self.addCleanup(shutil.rmtree, folder, True)
        self.start_on(folder)
        self.assertEqual(self.server.call("POST", "/api/lots", LOT)[0], 201)
        files = [self.store, self.store + "-wal"]
        if subprocess.run(["chattr", "+i", *files], capture_output=True).returncode != 0:
            self.skipTest("this file system has no immutable files")
        try:
            refused = self.server.call("POST", "/api/lots", LOT)
            self.assertEqual(refused[0], 503, (refused[2] or {}).get("detail"))
            self.assertIn("read-only", refused[2]["detail"])
            self.assertEqual(self.server.call("GET", "/api/health")[0], 200)
        finally:
            subprocess.run(["chattr", "-i", *files], check=True)
        self.assertEqual(self.server.call("POST", "/api/lots", LOT)[0], 201)
        self.assert_logged(self.stop_and_read_log(), refused)

    def test_a_removed_folder_is_503_and_never_a_crash(self):
        self.assertEqual(self.server.call("POST", "/api/lots", LOT)[0], 201)
        shutil.rmtree(self.folder)
        refused = self.server.call("POST", "/api/lots", LOT)
        self.assertEqual(refused[0], 503, (refused[2] or {}).get("detail"))
        self.assertIn("moved or removed", refused[2]["detail"])
        self.assertIsNone(self.server.process.poll(), "the server is still running")
        self.assertEqual(self.server.call("GET", "/api/health")[0], 200)
        self.assertIn("sqlite 1032", self.assert_logged(self.stop_and_read_log(), refused))


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    if os.geteuid() != 0 or not can_mount():
        print("skipped: mounting a tmpfs needs root")
        sys.exit(SKIPPED)
    unittest.main(verbosity=2)
