#!/usr/bin/env python3
"""The SQLite store under stress, through gavelry-server --data:

- crash: clients stream creates and bids while the server is killed with
  SIGKILL; after a restart every write that was answered 2xx is there, the
  file passes PRAGMA integrity_check, and every lot's bidCount equals its bids;
- two servers on one file create lots in parallel: no 5xx, every lot number
  unique, and the day's sequence without gaps.

usage: store_durability.py PATH/TO/gavelry-server
"""
import collections
import os
import sqlite3
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_server import StoreServer  # noqa: E402

SERVER = None


def stream_writes(server, stop, answered, failures):
    """Creates lots, starts them and bids on them until told to stop; records
    every write that was answered 2xx."""
    while not stop.is_set():
        try:
            status, _, lot = server.call("POST", "/api/lots",
                                         {"title": "crash lot", "platform": "HIBID", "startingPrice": 1}, timeout=5)
            if status != 201:
                failures.append(("create", status, lot))
                continue
            answered["lots"].append(lot["id"])
            status, _, _ = server.call("POST", "/api/lots/%s/status" % lot["id"], {"status": "LIVE"}, timeout=5)
            if status != 200:
                failures.append(("start", status))
                continue
            for amount in range(2, 12):
                status, _, bid = server.call("POST", "/api/lots/%s/bids" % lot["id"],
                                             {"bidderId": "b%d" % amount, "amount": amount}, timeout=5)
                if status != 201:
                    failures.append(("bid", status, bid))
                    break
                answered["bids"].append((lot["id"], bid["id"]))
        except OSError:
            return  # the server is gone: what was answered is what counts


class Durability(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "store.db")

    def tearDown(self):
        self.tmp.cleanup()

    def test_answered_writes_survive_sigkill(self):
        server = StoreServer(SERVER, self.data)
        stop = threading.Event()
        answered = collections.defaultdict(list)
        failures = []
        clients = [threading.Thread(target=stream_writes, args=(server, stop, answered, failures)) for _ in range(4)]
        for client in clients:
            client.start()
        time.sleep(3)
        server.kill()  # SIGKILL while requests are in flight
        stop.set()
        for client in clients:
            client.join(timeout=30)
        self.assertEqual(failures, [])
        self.assertGreater(len(answered["bids"]), 20, "too few writes to tell anything")

        with sqlite3.connect(self.data) as db:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone()[0], "ok")
        server.start()
        try:
            for lot_id in answered["lots"]:
                self.assertEqual(server.call("GET", "/api/lots/" + lot_id)[0], 200, lot_id)
            kept = collections.defaultdict(set)
            for lot_id, bid_id in answered["bids"]:
                kept[lot_id].add(bid_id)
            _, _, lots = server.call("GET", "/api/lots")
            for lot in lots:
                _, _, bids = server.call("GET", "/api/lots/%s/bids" % lot["id"])
                self.assertEqual(lot["bidCount"], len(bids), lot)
                self.assertLessEqual(kept[lot["id"]], {bid["id"] for bid in bids}, lot)
                self.assertLessEqual(sum(bid["isWinning"] for bid in bids), 1, lot)
        finally:
            server.stop()

    def test_two_servers_on_one_file_number_lots_without_gaps(self):
        servers = [StoreServer(SERVER, self.data) for _ in range(2)]
        numbers, failures = [], []
        lock = threading.Lock()

        def create(server, count):
            for _ in range(count):
                status, _, lot = server.call("POST", "/api/lots",
                                             {"title": "parallel", "platform": "OTHER", "startingPrice": 1})
                with lock:
                    if status == 201:
                        numbers.append(lot["lotId"])
                    else:
                        failures.append((status, lot))

        try:
            clients = [threading.Thread(target=create, args=(servers[i % 2], 60)) for i in range(6)]
            for client in clients:
                client.start()
            for client in clients:
                client.join()
        finally:
            for server in servers:
                server.stop()
        self.assertEqual(failures, [])
        self.assertEqual(len(numbers), 360)
        self.assertEqual(len(set(numbers)), 360)
        by_day = collections.defaultdict(list)
        for number in numbers:
            _, day, sequence = number.split("-")
            by_day[day].append(int(sequence))
        for day, sequences in by_day.items():
            self.assertEqual(sorted(sequences), list(range(min(sequences), min(sequences) + len(sequences))), day)
        self.assertIn(1, [min(s) for s in by_day.values()])


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2)
