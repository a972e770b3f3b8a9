#!/usr/bin/env python3
"""Backups through the API, as the Settings page uses them: a backup made
while four clients write holds every lot acknowledged before it and passes
integrity_check; a restore swaps the store under the running server, keeps
the store it replaced among the backups, and the server goes on answering.

Usage: store_backups.py <gavelry-server>
"""
import os
import sqlite3
import sys
import tempfile
import threading
import time
import unittest

from store_server import StoreServer

SERVER = None


def lot(title):
    return {"title": title, "platform": "OTHER", "startingPrice": 1}


class StoreBackups(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.store = os.path.join(self.tmp.name, "gavelry.db")
        self.server = StoreServer(SERVER, self.store)
        self.addCleanup(self.server.stop)

    def backups(self):
        status, _, body = self.server.call("GET", "/api/backups")
        self.assertEqual(status, 200, body)
        return body

    def titles(self):
        return sorted(l["title"] for l in self.server.call("GET", "/api/lots?limit=1000")[2])

    def test_a_backup_while_four_clients_write_holds_every_lot_acknowledged_before_it(self):
        acknowledged, stop = [], threading.Event()
        lock = threading.Lock()

        def write(n):
            i = 0
            while not stop.is_set():
                status, _, body = self.server.call("POST", "/api/lots", lot("c%d-%d" % (n, i)))
                self.assertEqual(status, 201, body)
                with lock:
                    acknowledged.append(body["lotId"])
                i += 1

        writers = [threading.Thread(target=write, args=(n,)) for n in range(4)]
        for w in writers:
            w.start()
        while len(acknowledged) < 40:
            time.sleep(0.01)
        with lock:
            before = list(acknowledged)
        status, _, made = self.server.call("POST", "/api/backups", {})
        stop.set()
        for w in writers:
            w.join()
        self.assertEqual(status, 201, made)
        self.assertEqual(made["kind"], "manual")
        path = os.path.join(self.backups()["folder"], made["name"])
        with sqlite3.connect("file:%s?mode=ro" % path, uri=True) as db:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
            kept = {row[0] for row in db.execute("SELECT lot_number FROM lots")}
        self.assertLessEqual(set(before), kept)
        self.assertEqual(made["lots"], len(kept))

    def test_a_restore_swaps_the_store_under_the_running_server_and_keeps_the_one_it_replaced(self):
        for title in ("chair", "lamp"):
            self.assertEqual(self.server.call("POST", "/api/lots", lot(title))[0], 201)
        made = self.server.call("POST", "/api/backups", {})[2]
        self.assertEqual(self.server.call("POST", "/api/lots", lot("vase"))[0], 201)
        self.assertEqual(self.titles(), ["chair", "lamp", "vase"])

        status, _, restored = self.server.call("POST", "/api/backups/%s/restore" % made["name"], {})
        self.assertEqual(status, 200, restored)
        self.assertEqual(restored["restored"], made["name"])
        self.assertEqual((restored["savedAs"]["kind"], restored["savedAs"]["lots"]), ("before-restore", 3))
        self.assertEqual(self.titles(), ["chair", "lamp"], "reads see the restored store at once")
        stats = self.server.call("GET", "/api/stats")[2]
        self.assertEqual(stats["totalLots"], 2, "no answer is kept from the store it replaced")
        self.assertEqual(self.server.call("POST", "/api/lots", lot("clock"))[0], 201, "and writes go on")
        self.assertIn(restored["savedAs"]["name"], [b["name"] for b in self.backups()["backups"]])

        self.assertEqual(self.server.call("POST", "/api/backups/nothing-20260101-000000.db/restore", {})[0], 404)
        self.assertEqual(self.server.call("POST", "/api/backups/..%2Fgavelry.db/restore", {})[0], 404)
        self.server.stop()
        with sqlite3.connect(self.store) as db:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
            self.assertEqual(sorted(r[0] for r in db.execute("SELECT title FROM lots")), ["chair", "clock", "lamp"])


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2)
