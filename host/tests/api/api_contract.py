#!/usr/bin/env python3
"""The REST API's contract, through HTTP, against gavelry-server --data on a
temporary store: every request of the API and every class of bad input.
The server runs in a zone far from UTC, so a mix-up of local and UTC time
shows in the lot numbers and the scheduled times.

usage: api_contract.py PATH/TO/gavelry-server [--store postgresql://...]

By default the store is a new SQLite file; --store names an empty PostgreSQL
database to run the same table against instead.
"""
import decimal
import http.client
import json
import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_server import StoreServer, take_server_args  # noqa: E402

ZONE = "Asia/Kolkata"  # UTC+05:30, no daylight saving
SERVER = None
STORE = None  # a PostgreSQL store's URI or conninfo; None: a new SQLite file


def local_today():
    os.environ["TZ"] = ZONE
    time.tzset()
    return time.strftime("%Y%m%d")


class Contract(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.kind = "postgresql" if STORE else "sqlite"
        data = STORE or os.path.join(cls.tmp.name, "nested", "store.db")
        cls.server = StoreServer(SERVER, data, env={"TZ": ZONE})

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tmp.cleanup()

    def call(self, method, path, body=None, **kw):
        return self.server.call(method, path, body, **kw)

    def create(self, **fields):
        body = {"title": "Lot", "description": "", "platform": "WHATNOT", "startingPrice": 10}
        body.update(fields)
        status, headers, data = self.call("POST", "/api/lots", body)
        self.assertEqual(status, 201, data)
        return headers, data

    def assertProblem(self, answer, status, fields=()):
        got_status, headers, data = answer
        self.assertEqual(got_status, status, data)
        self.assertEqual(headers.get("content-type"), "application/problem+json")
        self.assertEqual(headers.get("gavelry-store"), self.kind)
        for key in ("type", "title", "status", "detail"):
            self.assertIn(key, data)
        self.assertEqual(data["status"], status)
        self.assertEqual(sorted(e["field"] for e in data.get("errors", [])), sorted(fields))

    # ---- the requests of the API -------------------------------------------------

    def test_store_file_and_folder_are_private(self):
        if STORE:
            self.skipTest("a PostgreSQL store has no file")
        path = self.server.data
        self.assertEqual(os.stat(path).st_mode & 0o777, 0o600)
        self.assertEqual(os.stat(os.path.dirname(path)).st_mode & 0o777, 0o700)

    def test_health(self):
        status, headers, data = self.call("GET", "/api/health")
        self.assertEqual(status, 200)
        self.assertEqual(data["store"], self.kind)
        self.assertGreaterEqual(data["schemaVersion"], 1)
        self.assertEqual(headers.get("gavelry-store"), self.kind)

    def test_create_returns_the_whole_lot(self):
        headers, lot = self.create(title="  Vintage cameras ", platform="HIBID", startingPrice=12.5,
                                   reservePrice=40, scheduledAt="2030-03-01T18:30", itemCount=3)
        self.assertEqual(headers["location"], "/api/lots/" + lot["id"])
        self.assertRegex(lot["lotId"], r"^AL-%s-\d{4}$" % local_today())
        self.assertEqual(lot["title"], "Vintage cameras")
        self.assertEqual((lot["platform"], lot["status"]), ("HIBID", "SCHEDULED"))
        self.assertEqual((lot["startingPrice"], lot["reservePrice"], lot["itemCount"], lot["bidCount"]),
                         (12.5, 40, 3, 0))
        # 18:30 in Kolkata is 13:00 UTC.
        self.assertEqual(lot["scheduledAt"], "2030-03-01T13:00:00.000Z")
        self.assertRegex(lot["createdAt"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")
        status, _, again = self.call("GET", headers["location"])
        self.assertEqual((status, again), (200, lot))

    def test_create_defaults_and_zoned_time(self):
        _, draft = self.create()
        self.assertEqual((draft["status"], draft["itemCount"]), ("DRAFT", 1))
        self.assertNotIn("scheduledAt", draft)
        self.assertNotIn("reservePrice", draft)
        _, zoned = self.create(scheduledAt="2030-03-01T18:30:00+02:00")
        self.assertEqual(zoned["scheduledAt"], "2030-03-01T16:30:00.000Z")

    def test_lot_numbers_follow_each_other_and_are_not_reused(self):
        _, a = self.create()
        _, b = self.create()
        seq = lambda lot: int(lot["lotId"].rsplit("-", 1)[1])
        self.assertEqual(seq(b), seq(a) + 1)
        self.assertEqual(self.call("DELETE", "/api/lots/" + b["id"])[0], 204)
        _, c = self.create()
        self.assertEqual(seq(c), seq(b) + 1)

    def test_list_filters_newest_first(self):
        _, first = self.create(platform="PROXIBID", title="older")
        _, second = self.create(platform="PROXIBID", title="newer", scheduledAt="2031-01-01T10:00")
        status, _, lots = self.call("GET", "/api/lots?platform=PROXIBID")
        self.assertEqual(status, 200)
        self.assertEqual([lot["id"] for lot in lots][:2], [second["id"], first["id"]])
        _, _, scheduled = self.call("GET", "/api/lots?status=SCHEDULED&platform=PROXIBID")
        self.assertEqual([lot["id"] for lot in scheduled], [second["id"]])
        _, _, everything = self.call("GET", "/api/lots?")
        self.assertTrue({first["id"], second["id"]} <= {lot["id"] for lot in everything})
        _, _, blank = self.call("GET", "/api/lots?status=&platform=")
        self.assertEqual(len(blank), len(everything))

    def test_patch_changes_and_clears(self):
        _, lot = self.create(reservePrice=50, description="old")
        status, _, edited = self.call("PATCH", "/api/lots/" + lot["id"],
                                      {"title": "New title", "reservePrice": None, "description": None,
                                       "scheduledAt": "2030-05-05T09:00", "itemCount": 4})
        self.assertEqual(status, 200, edited)
        self.assertEqual((edited["title"], edited["itemCount"], edited["status"]), ("New title", 4, "SCHEDULED"))
        self.assertNotIn("reservePrice", edited)
        self.assertNotIn("description", edited)
        self.assertEqual(self.call("GET", "/api/lots/" + lot["id"])[2], edited)

    def test_an_auction_from_start_to_sale(self):
        _, lot = self.create(startingPrice=20)
        path = "/api/lots/" + lot["id"]
        self.assertEqual(self.call("POST", path + "/status", {"status": "LIVE"})[2]["status"], "LIVE")
        status, _, first = self.call("POST", path + "/bids", {"bidderId": "ann", "amount": 25})
        self.assertEqual(status, 201, first)
        self.assertEqual((first["lotId"], first["platform"], first["isWinning"], first["isAutoBid"]),
                         (lot["lotId"], "WHATNOT", True, False))
        status, _, second = self.call("POST", path + "/bids",
                                      {"bidderId": "bob", "bidderName": "Bob", "amount": 31.75, "isAutoBid": True})
        self.assertEqual(status, 201, second)
        _, _, bids = self.call("GET", path + "/bids")
        self.assertEqual([(b["bidderId"], b["isWinning"]) for b in bids], [("bob", True), ("ann", False)])
        _, _, now = self.call("GET", path)
        self.assertEqual((now["currentBid"], now["bidCount"]), (31.75, 2))
        self.assertEqual(self.call("POST", path + "/status", {"status": "ENDED"})[0], 200)
        status, _, sold = self.call("POST", path + "/status", {"status": "SOLD", "winnerName": "Bob"})
        self.assertEqual(status, 200, sold)
        self.assertEqual((sold["status"], sold["winningBid"], sold["winnerName"]), ("SOLD", 31.75, "Bob"))
        _, _, all_bids = self.call("GET", "/api/bids")
        self.assertEqual(all_bids[0]["id"], second["id"])

    def test_delete_removes_the_lot_and_its_bids(self):
        _, lot = self.create()
        path = "/api/lots/" + lot["id"]
        self.call("POST", path + "/status", {"status": "LIVE"})
        _, _, bid = self.call("POST", path + "/bids", {"bidderId": "ann", "amount": 11})
        status, _, body = self.call("DELETE", path)
        self.assertEqual((status, body), (204, None))
        self.assertProblem(self.call("GET", path), 404)
        self.assertNotIn(bid["id"], [b["id"] for b in self.call("GET", "/api/bids")[2]])

    def test_stats_follow_the_store(self):
        _, before = self.call("GET", "/api/stats")[1:]
        for key in ("DRAFT", "SCHEDULED", "LIVE", "ENDED", "SOLD", "NO_SALE"):
            self.assertIn(key, before["byStatus"])
        for key in ("WHATNOT", "HIBID", "PROXIBID", "PELLORA", "OTHER"):
            self.assertIn(key, before["byPlatform"])
        _, lot = self.create(platform="PELLORA", startingPrice=5)
        path = "/api/lots/" + lot["id"]
        self.call("POST", path + "/status", {"status": "LIVE"})
        self.call("POST", path + "/bids", {"bidderId": "cy", "amount": 100.1})
        self.call("POST", path + "/status", {"status": "ENDED"})
        self.call("POST", path + "/status", {"status": "SOLD"})
        status, _, after = self.call("GET", "/api/stats")
        self.assertEqual(status, 200)
        self.assertEqual(after["totalLots"], before["totalLots"] + 1)
        self.assertEqual(after["lotsCreatedToday"], before["lotsCreatedToday"] + 1)
        self.assertEqual(after["bidsToday"], before["bidsToday"] + 1)
        self.assertEqual(after["totalSold"], before["totalSold"] + 1)
        self.assertEqual(after["byPlatform"]["PELLORA"], before["byPlatform"]["PELLORA"] + 1)
        self.assertAlmostEqual(after["totalRevenue"], before["totalRevenue"] + 100.1, places=2)
        cents = round(after["totalRevenue"] * 100)
        expected = decimal.Decimal(cents) / after["totalSold"] / 100
        self.assertEqual(decimal.Decimal(str(after["averageSalePrice"])),
                         expected.quantize(decimal.Decimal("0.01"), decimal.ROUND_HALF_UP))
        self.assertEqual(after["recentLots"][0]["id"], lot["id"])
        self.assertLessEqual(len(after["recentLots"]), 5)
        self.assertLessEqual(len(after["recentBids"]), 5)

    # ---- bad input: a clear answer and nothing changed ---------------------------

    def test_bad_input_is_refused_and_changes_nothing(self):
        _, lot = self.create()
        path = "/api/lots/" + lot["id"]
        json_type = {"Content-Type": "application/json"}
        cases = [
            ("malformed JSON", "POST", "/api/lots", b"{\"title\": ", json_type, 400, ()),
            ("not an object", "POST", "/api/lots", b"[1, 2]", json_type, 400, ()),
            ("every bad field at once", "POST", "/api/lots",
             {"title": "   ", "platform": "ETSY", "startingPrice": -1, "reservePrice": 1.005}, None, 422,
             ("title", "platform", "startingPrice", "reservePrice")),
            ("a number as a string", "POST", "/api/lots",
             {"title": "x", "platform": "OTHER", "startingPrice": "12.5"}, None, 422, ("startingPrice",)),
            ("over-long title", "POST", "/api/lots",
             {"title": "x" * 201, "platform": "OTHER", "startingPrice": 1}, None, 422, ("title",)),
            ("bad date", "POST", "/api/lots",
             {"title": "x", "platform": "OTHER", "startingPrice": 1, "scheduledAt": "tomorrow"}, None, 422,
             ("scheduledAt",)),
            ("unknown status filter", "GET", "/api/lots?status=OPEN", None, None, 422, ("status",)),
            ("unknown platform filter", "GET", "/api/lots?platform=ETSY", None, None, 422, ("platform",)),
            ("no JSON content type", "POST", "/api/lots", b"{}", {"Content-Type": "text/plain"}, 415, ()),
            ("patch without content type", "PATCH", path, b"{}", {}, 415, ()),
            ("unknown lot", "GET", "/api/lots/999999", None, None, 404, ()),
            ("not an id", "GET", "/api/lots/abc", None, None, 404, ()),
            ("unknown path", "GET", "/api/nothing-here", None, None, 404, ()),
            ("illegal transition", "POST", path + "/status", {"status": "SOLD"}, None, 409, ()),
            ("bid on a draft", "POST", path + "/bids", {"bidderId": "x", "amount": 50}, None, 409, ()),
        ]
        for name, method, target, body, headers, status, fields in cases:
            with self.subTest(name):
                self.assertProblem(self.call(method, target, body, headers=headers), status, fields)
        self.assertEqual(self.call("GET", path)[2], lot)

    def test_field_limits_are_one_table_on_create_and_edit(self):
        _, lot = self.create()
        path = "/api/lots/" + lot["id"]
        items = "must be a whole number from 1 to 100,000"
        money = "must be from 0 to 1,000,000,000.00 dollars"
        control = "must not hold control characters"
        refused = [
            ({"itemCount": 100001}, "itemCount", items),
            ({"itemCount": 1000000}, "itemCount", items),
            ({"itemCount": 0}, "itemCount", items),
            ({"startingPrice": 1000000000.01}, "startingPrice", money),
            ({"reservePrice": 1000000000.01}, "reservePrice", money),
            ({"title": "lamp\u0000shade"}, "title", control),
            ({"title": "lamp\u007f"}, "title", control),
            ({"title": "   " + "\u00e9" * 201}, "title", "must be at most 200 characters long"),
            ({"description": "a\u0001b"}, "description", control),
        ]
        for change, field, message in refused:
            for method, target, body, detail in (
                    ("POST", "/api/lots", dict({"title": "x", "platform": "OTHER", "startingPrice": 1}, **change),
                     "The lot has invalid fields."),
                    ("PATCH", path, change, "The change has invalid fields.")):
                with self.subTest(method=method, change=change):
                    answer = self.call(method, target, body)
                    self.assertProblem(answer, 422, (field,))
                    self.assertEqual(answer[2]["detail"], detail)
                    self.assertEqual(answer[2]["errors"], [{"field": field, "message": message}])
        self.assertEqual(self.call("GET", path)[2], lot)
        _, edge = self.create(title="  " + "\u00e9" * 200 + "  ", itemCount=100000, startingPrice=1000000000,
                              description="one\r\ntwo\tthree\n")
        self.assertEqual((edge["title"], edge["itemCount"], edge["startingPrice"], edge["description"]),
                         ("\u00e9" * 200, 100000, 1000000000, "one\ntwo\tthree\n"))

    def test_wrong_method_names_the_allowed_ones(self):
        for target, allowed in (("/api/lots", {"GET", "POST"}), ("/api/stats", {"GET"}),
                                ("/api/lots/1/status", {"POST"})):
            with self.subTest(target):
                answer = self.call("PUT", target, {})
                self.assertProblem(answer, 405)
                self.assertTrue(allowed <= {m.strip() for m in answer[1]["allow"].split(",")}, answer[1])

    def test_a_body_over_one_mebibyte_is_refused_unread(self):
        body = b'{"title": "' + b"x" * (1024 * 1024) + b'"}'
        self.assertProblem(self.call("POST", "/api/lots", body, headers={"Content-Type": "application/json"}),
                           413)

    def test_bid_rules(self):
        _, lot = self.create(startingPrice=50)
        path = "/api/lots/" + lot["id"]
        self.call("POST", path + "/status", {"status": "LIVE"})
        self.assertProblem(self.call("POST", path + "/bids", {"bidderId": "x", "amount": 49.99}), 409,
                           ("amount",))
        self.assertEqual(self.call("POST", path + "/bids", {"bidderId": "x", "amount": 50})[0], 201)
        self.assertProblem(self.call("POST", path + "/bids", {"bidderId": "y", "amount": 50}), 409, ("amount",))
        self.assertEqual(self.call("GET", path)[2]["bidCount"], 1)

    # ---- another site must not reach the store through the browser ---------------

    def test_foreign_hosts_and_origins_are_refused(self):
        port = self.server.port
        self.assertProblem(self.call("GET", "/api/lots", headers={"Host": "evil.example:%d" % port}), 403)
        self.assertProblem(self.call("POST", "/api/lots", {"title": "x", "platform": "OTHER", "startingPrice": 1},
                                     headers={"Origin": "https://evil.example"}), 403)
        for host in ("127.0.0.1:%d" % port, "localhost:%d" % port):
            with self.subTest(host):
                self.assertEqual(self.call("GET", "/api/health", headers={"Host": host})[0], 200)
        own = "http://127.0.0.1:%d" % port
        status, _, _ = self.call("POST", "/api/lots", {"title": "ok", "platform": "OTHER", "startingPrice": 1},
                                 headers={"Origin": own})
        self.assertEqual(status, 201)

    def test_the_document_is_still_served_beside_the_api(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        conn.request("GET", "/lots")
        answer = conn.getresponse()
        self.assertEqual(answer.status, 200)
        self.assertIn("text/html", answer.getheader("Content-Type"))
        self.assertIn(b'<div id="root">', answer.read())


if __name__ == "__main__":
    SERVER, STORE = take_server_args(sys.argv)
    unittest.main(verbosity=2)
