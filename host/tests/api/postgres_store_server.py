#!/usr/bin/env python3
"""gavelry-server on a shared PostgreSQL store: several server processes on
one database at once (lot numbers, racing bids, an edit racing a status
change), an SQLite store copied in, and the database restarted under a
running server.

Runs against the server libpq's environment names (PGHOST, PGPORT, ...), as
pg_virtualenv sets it up; every test makes a database of its own.

usage: postgres_store_server.py PATH/TO/gavelry-server
"""
import collections
import hashlib
import itertools
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_server import StoreServer  # noqa: E402

SERVER = None
_databases = itertools.count(1)


def new_database():
    """The conninfo of a new, empty database."""
    name = "gavelry_%d_%d" % (os.getpid(), next(_databases))
    subprocess.run(["createdb", name], check=True)
    return "dbname=" + name


def run_server(*args):
    return subprocess.run([SERVER, *args], capture_output=True, text=True, timeout=120)


def in_threads(work, count):
    threads = [threading.Thread(target=work, args=(i,)) for i in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


class Servers:
    """`count` gavelry-server processes on one store."""

    def __init__(self, data, count):
        self.all = []
        try:
            for _ in range(count):
                self.all.append(StoreServer(SERVER, data))
        except Exception:
            self.stop()
            raise

    def stop(self):
        for server in self.all:
            server.stop()

    def __enter__(self):
        return self.all

    def __exit__(self, *exc):
        self.stop()


def create_lot(server, **fields):
    body = {"title": "Lot", "platform": "HIBID", "startingPrice": 1}
    body.update(fields)
    status, _, lot = server.call("POST", "/api/lots", body)
    assert status == 201, (status, lot)
    return lot


class SharedDatabase(unittest.TestCase):
    def test_servers_creating_at_once_number_lots_without_gaps(self):
        data = new_database()
        numbers, failures = [], []
        lock = threading.Lock()
        with Servers(data, 4) as servers:
            def create(i):
                for _ in range(40):
                    status, headers, lot = servers[i % 4].call(
                        "POST", "/api/lots", {"title": "parallel", "platform": "OTHER", "startingPrice": 1})
                    with lock:
                        if status == 201 and headers.get("gavelry-store") == "postgresql":
                            numbers.append(lot["lotId"])
                        else:
                            failures.append((status, lot))
            in_threads(create, 8)
        self.assertEqual(failures, [])
        self.assertEqual(len(numbers), 320)
        self.assertEqual(len(set(numbers)), 320)
        by_day = collections.defaultdict(list)
        for number in numbers:
            _, day, sequence = number.split("-")
            by_day[day].append(int(sequence))
        # Each day's numbers run from 1 without a gap (a run may straddle midnight).
        for day, sequences in by_day.items():
            self.assertEqual(sorted(sequences), list(range(1, len(sequences) + 1)), day)

    def test_racing_bids_leave_one_winner_and_the_highest_current_bid(self):
        data = new_database()
        with Servers(data, 4) as servers:
            lot = create_lot(servers[0])
            path = "/api/lots/%s" % lot["id"]
            self.assertEqual(servers[0].call("POST", path + "/status", {"status": "LIVE"})[0], 200)
            accepted, refused, other = [], [], []
            lock = threading.Lock()

            def bid(i):
                # Amounts interleave across the threads, so many bids race
                # with one that is higher and one that is lower.
                for round_ in range(25):
                    amount = 2 + round_ * 8 + i
                    status, _, body = servers[i % 4].call(
                        "POST", path + "/bids", {"bidderId": "b%d" % i, "amount": amount})
                    with lock:
                        (accepted if status == 201 else refused if status == 409 else other).append(
                            (amount, status, body))
            in_threads(bid, 8)
            self.assertEqual(other, [])
            self.assertGreater(len(accepted), 25)
            status, _, final = servers[1].call("GET", path)
            self.assertEqual(status, 200)
            _, _, bids = servers[2].call("GET", path + "/bids")

        self.assertEqual(final["bidCount"], len(accepted))
        self.assertEqual(len(bids), len(accepted))
        self.assertEqual(final["currentBid"], max(amount for amount, _, _ in accepted))
        winners = [b for b in bids if b["isWinning"]]
        self.assertEqual(len(winners), 1)
        self.assertEqual(winners[0]["amount"], final["currentBid"])
        # Accepted bids rose in the order they were stored: none was let in
        # below a bid it raced with.
        stored = sorted(bids, key=lambda b: int(b["id"]))
        amounts = [b["amount"] for b in stored]
        self.assertEqual(amounts, sorted(amounts))
        self.assertEqual(len(set(amounts)), len(amounts))
        # Every refusal was for an amount that no longer beat the current bid.
        for amount, _, _ in refused:
            self.assertLessEqual(amount, final["currentBid"])

    def test_a_status_change_racing_an_edit_loses_neither(self):
        data = new_database()
        with Servers(data, 2) as servers:
            for round_ in range(30):
                lot = create_lot(servers[0], title="before")
                path = "/api/lots/%s" % lot["id"]
                answers = {}

                def act(i):
                    if i == 0:
                        answers["edit"] = servers[0].call("PATCH", path, {"description": "edited %d" % round_})
                    else:
                        answers["status"] = servers[1].call("POST", path + "/status", {"status": "LIVE"})
                in_threads(act, 2)
                self.assertIn(answers["edit"][0], (200, 409), answers["edit"])
                self.assertEqual(answers["status"][0], 200, answers["status"])
                _, _, now = servers[0].call("GET", path)
                self.assertEqual(now["status"], "LIVE", round_)
                if answers["edit"][0] == 200:
                    self.assertEqual(now["description"], "edited %d" % round_, round_)


class CopyFromSqlite(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.sqlite = os.path.join(self.tmp.name, "store.db")

    def tearDown(self):
        self.tmp.cleanup()

    def fill(self, server):
        """Lots in every state, bids, a sale and a deleted lot (whose number
        and id must stay used)."""
        sold = create_lot(server, title="Sold lamp", description="brass", reservePrice=5, itemCount=2)
        live = create_lot(server, title="Live clock", platform="WHATNOT", startingPrice=3.5)
        create_lot(server, title="Later", scheduledAt="2031-01-02T03:04", platform="EBAY", listingType="BUY_NOW",
                   buyNowPrice=19.5, quantity=3, listings=[{"platform": "EBAY", "category": "15230",
                                                            "condition": "3000", "listingId": "110012345678",
                                                            "title": "Later, on eBay", "description": "Its own.",
                                                            "aspects": {"Type": "SLR", "Brand": "Nikon"},
                                                            "withoutReserve": True}])
        gone = create_lot(server, title="Deleted")
        for lot in (sold, live):
            self.assertEqual(server.call("POST", "/api/lots/%s/status" % lot["id"], {"status": "LIVE"})[0], 200)
        for amount, bidder in ((4, "ann"), (7.25, "bob"), (9.99, "cy")):
            self.assertEqual(server.call("POST", "/api/lots/%s/bids" % sold["id"],
                                         {"bidderId": bidder, "bidderName": bidder.title(), "amount": amount})[0], 201)
        self.assertEqual(server.call("POST", "/api/lots/%s/bids" % live["id"],
                                     {"bidderId": "dee", "amount": 4, "isAutoBid": True})[0], 201)
        for status in ("ENDED", "SOLD"):
            body = {"status": status, "winnerName": "Cy"} if status == "SOLD" else {"status": status}
            self.assertEqual(server.call("POST", "/api/lots/%s/status" % sold["id"], body)[0], 200)
        for lot, colours in ((sold, ("red", "blue")), (live, ("green",)), (gone, ("black",))):
            for colour in colours:
                image = subprocess.run(["convert", "-size", "90x60", "xc:" + colour, "jpg:-"], check=True,
                                       capture_output=True).stdout
                status = server.raw("POST", "/api/lots/%s/photos" % lot["id"], image,
                                    {"Content-Type": "image/jpeg"})[0]
                self.assertEqual(status, 201)
        # Exported to HiBid: the listing keeps its number, time and the file's hash.
        exported = server.raw("POST", "/api/export/hibid", json.dumps({"ids": [sold["id"], gone["id"]]}).encode(),
                              {"Content-Type": "application/json"})
        self.assertEqual(exported[0], 200, exported[2])
        self.assertEqual(server.call("DELETE", "/api/lots/%s" % gone["id"])[0], 204)
        settings = {"photoBaseUrl": "https://photos.example.com/", "notifications": {"emailDigest": True},
                    "platforms": {"EBAY": {"location": "Dayton, OH", "shippingProfile": "Flat",
                                           "returnProfile": "30 days", "paymentProfile": "Managed"}}}
        self.assertEqual(server.call("PUT", "/api/settings", settings)[0], 200)

    @staticmethod
    def snapshot(server):
        _, _, lots = server.call("GET", "/api/lots")
        bids = {lot["id"]: server.call("GET", "/api/lots/%s/bids" % lot["id"])[2] for lot in lots}
        _, _, stats = server.call("GET", "/api/stats")
        _, _, all_bids = server.call("GET", "/api/bids")
        photos = {}
        for lot in lots:
            for photo in server.call("GET", "/api/lots/%s/photos" % lot["id"])[2]:
                files = [hashlib.sha256(server.raw("GET", "/api/photos/%s%s" % (photo["id"], size))[2]).hexdigest()
                         for size in ("", "/thumb")]
                photos.setdefault(lot["id"], []).append((photo, files))
        _, _, settings = server.call("GET", "/api/settings")
        return lots, bids, stats, all_bids, photos, settings

    def test_copies_every_record_and_continues_numbers_and_ids(self):
        source = StoreServer(SERVER, self.sqlite)
        try:
            self.fill(source)
            before = self.snapshot(source)
        finally:
            source.stop()

        data = new_database()
        copied = run_server("--data", data, "--copy-from", self.sqlite)
        self.assertEqual(copied.returncode, 0, copied.stderr)
        self.assertIn("copied 3 lots, 4 bids, 3 photos", copied.stdout)

        target = StoreServer(SERVER, data)
        source = StoreServer(SERVER, self.sqlite)
        try:
            self.assertEqual(self.snapshot(target), before)
            # A listing's own text, its item specifics in their order, and its reserve choice.
            later = next(lot for lot in self.snapshot(target)[0] if lot["title"] == "Later")["listings"][0]
            self.assertEqual((later["title"], later["description"], later["withoutReserve"]),
                             ("Later, on eBay", "Its own.", True))
            self.assertEqual(list(later["aspects"].items()), [("Type", "SLR"), ("Brand", "Nikon")])
            # Both stores go on alike: the next lot skips the deleted one's
            # number and id, and so does the next bid's id.
            fresh = [create_lot(server, title="After the move") for server in (source, target)]
            self.assertEqual(fresh[0]["lotId"], fresh[1]["lotId"])
            self.assertEqual(fresh[0]["id"], fresh[1]["id"])
            self.assertTrue(fresh[1]["lotId"].endswith("-0005"), fresh[1]["lotId"])
            live = next(lot for lot in before[0] if lot["title"] == "Live clock")
            new_bids = [server.call("POST", "/api/lots/%s/bids" % live["id"], {"bidderId": "eve", "amount": 6})
                        for server in (source, target)]
            self.assertEqual([b[0] for b in new_bids], [201, 201])
            self.assertEqual(new_bids[0][2]["id"], new_bids[1][2]["id"])
            # The new records differ only in the times they were made at.
            def shape(server):
                lots, bids, stats, _, _, _ = self.snapshot(server)
                return ([(l["id"], l["lotId"], l["status"], l.get("currentBid"), l["bidCount"]) for l in lots],
                        {k: [(b["id"], b["amount"], b["isWinning"]) for b in v] for k, v in bids.items()},
                        (stats["totalLots"], stats["totalBids"], stats["totalRevenue"]))
            self.assertEqual(shape(target), shape(source))
        finally:
            target.stop()
            source.stop()

    def test_refuses_a_store_that_is_not_empty_and_changes_nothing(self):
        source = StoreServer(SERVER, self.sqlite)
        try:
            create_lot(source, title="Only")
        finally:
            source.stop()
        data = new_database()
        target = StoreServer(SERVER, data)
        try:
            create_lot(target, title="Already here")
            again = run_server("--data", data, "--copy-from", self.sqlite)
            self.assertNotEqual(again.returncode, 0)
            self.assertIn("empty", again.stderr)
            _, _, lots = target.call("GET", "/api/lots")
            self.assertEqual([lot["title"] for lot in lots], ["Already here"])
        finally:
            target.stop()

    def test_refuses_a_missing_file_and_an_sqlite_target(self):
        data = new_database()
        missing = run_server("--data", data, "--copy-from", os.path.join(self.tmp.name, "none.db"))
        self.assertNotEqual(missing.returncode, 0)
        self.assertIn("no SQLite store", missing.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.tmp.name, "none.db")))
        to_file = run_server("--data", os.path.join(self.tmp.name, "other.db"), "--copy-from", self.sqlite)
        self.assertNotEqual(to_file.returncode, 0)
        self.assertIn("PostgreSQL", to_file.stderr)


class MigrateOnly(unittest.TestCase):
    def test_creates_the_schema_once_and_exits(self):
        data = new_database()
        for _ in range(2):
            result = run_server("--data", data, "--migrate-only")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertRegex(result.stdout, r"postgresql store is at schema version [1-9]")
        tables = subprocess.run(["psql", "-At", "-d", data.split("=", 1)[1], "-c",
                                 "SELECT count(*) FROM schema_migrations"], capture_output=True, text=True, check=True)
        self.assertEqual(tables.stdout.strip(), result.stdout.strip().rsplit(" ", 1)[1])

    def test_an_unreachable_server_is_a_clear_failure(self):
        result = run_server("--data", "postgresql://127.0.0.1:1/gavelry?connect_timeout=5", "--migrate-only")
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot connect to PostgreSQL", result.stderr)


def this_cluster():
    """(version, name) of the cluster on PGPORT, for pg_ctlcluster."""
    listing = subprocess.run(["pg_lsclusters", "-h"], capture_output=True, text=True, check=True).stdout
    for line in listing.splitlines():
        version, name, port = line.split()[:3]
        if port == os.environ.get("PGPORT", "5432"):
            return version, name
    raise RuntimeError("no cluster on port %s:\n%s" % (os.environ.get("PGPORT"), listing))


def pg_ctlcluster(action):
    version, name = this_cluster()
    subprocess.run(["pg_ctlcluster", version, name, action], check=True, timeout=120)


class ServerRestart(unittest.TestCase):
    def test_requests_after_a_restart_are_answered(self):
        data = new_database()
        # Two processes, each with several pooled connections that the
        # restart cuts.
        with Servers(data, 2) as servers:
            for server in servers:
                in_threads(lambda i, s=server: create_lot(s, title="warm %d" % i), 4)
            pg_ctlcluster("restart")
            # A write first: a read would go past a failed look at the
            # generation and hide a lost connection.
            for server in servers:
                for i in range(3):
                    self.assertEqual(create_lot(server, title="after %d" % i)["title"], "after %d" % i)
                for _ in range(3):
                    status, headers, body = server.call("GET", "/api/lots")
                    self.assertEqual(status, 200, body)
                    self.assertEqual(len(body), 8 + 3 * (servers.index(server) + 1))

    def test_an_outage_is_a_503_problem_and_recovery_needs_no_restart(self):
        data = new_database()
        with Servers(data, 1) as (server,):
            create_lot(server)
            pg_ctlcluster("stop")
            try:
                status, headers, body = server.call("GET", "/api/lots")
                self.assertEqual(status, 503, body)
                self.assertEqual(headers.get("content-type"), "application/problem+json")
                self.assertEqual(body["status"], 503)
                status, _, _ = server.call("POST", "/api/lots", {"title": "x", "platform": "OTHER",
                                                                  "startingPrice": 1})
                self.assertEqual(status, 503)
            finally:
                pg_ctlcluster("start")
            status, _, lots = server.call("GET", "/api/lots")
            self.assertEqual(status, 200, lots)
            self.assertEqual(len(lots), 1, "the refused create left nothing behind")
            self.assertEqual(create_lot(server, title="back")["title"], "back")


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2)
