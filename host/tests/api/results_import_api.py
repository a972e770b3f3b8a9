#!/usr/bin/env python3
"""A platform's results report through HTTP, against gavelry-server --data:
eBay's active listings and orders reports and Whatnot's orders export written
here as real CSV bytes (a BOM, CRLF, quoted cells), matched to lots by their
listing numbers or titles, previewed without a write, applied against the
preview's tag in one transaction or not at all; the same sale never applied
twice; saved column mappings for any other file; and the report's dates
landing where the analytics count a lot's end.

usage: results_import_api.py PATH/TO/gavelry-server [--store postgresql://...]
"""
import csv
import datetime
import hashlib
import io
import itertools
import os
import sys
import tempfile
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_server import StoreServer, take_server_args  # noqa: E402

SERVER = None
STORE = None

EBAY_LISTINGS = ["Item number", "Title", "Variation details", "Custom label (SKU)", "Available quantity", "Format",
                 "Currency", "Start price", "Auction Buy It Now price", "Reserve price", "Current price",
                 "Sold quantity", "Watchers", "Bids", "Start date", "End date"]
EBAY_ORDERS = ["Order Number", "Buyer Username", "Buyer Name", "Item Number", "Item Title", "Custom Label",
               "Quantity", "Sold For", "Shipping And Handling", "Total Price", "Sale Date"]
WHATNOT_ORDERS = ["order id", "buyer", "product name", "processed date", "status", "subtotal", "shipping", "taxes",
                  "total", "sku"]
BOM = b"\xef\xbb\xbf"
ISO_UTC = r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$"
NO_COUNTS = {"sold": 0, "updated": 0, "unchanged": 0, "unmatched": 0, "importedBefore": 0, "conflicts": 0,
             "skipped": 0, "faults": 0}
NUMBERS = itertools.count(1)
DAY = datetime.timedelta(days=1)


def report(header, rows, bom=False):
    """A CSV file's bytes, CRLF line ends and RFC 4180 quoting, as the platforms write them."""
    text = io.StringIO(newline="")
    csv.writer(text, lineterminator="\r\n").writerows([header] + rows)
    return (BOM if bom else b"") + text.getvalue().encode("utf-8")


def listing_row(item, sku, price, sold=0, bids=0, title="Listing", start="", end=""):
    """A row of eBay's active listings report."""
    return [item, title, "", sku, "0" if sold else "1", "Auction", "USD", "9.99", "", "", price, str(sold), "3",
            str(bids), start, end]


def ebay_time(moment, zone="PST", hours=-8):
    """`moment` (UTC) as eBay's reports write it in a US zone: Dec-03-26 16:00:01 PST."""
    local = moment + datetime.timedelta(hours=hours)
    return "%s %s" % (local.strftime("%b-%d-%y %H:%M:%S"), zone)


def counts(**given):
    return dict(NO_COUNTS, **given)


class ResultsImport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.server = StoreServer(SERVER, STORE or os.path.join(cls.tmp.name, "store.db"))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tmp.cleanup()

    # ---- helpers ----------------------------------------------------------------------------

    def call(self, method, path, body=None, **kw):
        return self.server.call(method, path, body, **kw)

    def number(self):
        """A listing number no other lot of the store has, with leading zeros."""
        return "%05d" % next(NUMBERS)

    def lot(self, platform="EBAY", number=None, status="LIVE", title=None):
        """A new lot on `platform`, LIVE or left DRAFT, with that platform's listing number (PATCH)."""
        code, _, lot = self.call("POST", "/api/lots", {"title": title or "Lot %s" % self.number(),
                                                        "platform": platform, "startingPrice": 10})
        self.assertEqual(code, 201, lot)
        if status == "LIVE":
            code, _, lot = self.call("POST", "/api/lots/%s/status" % lot["id"], {"status": "LIVE"})
            self.assertEqual(code, 200, lot)
        if number is not None:
            code, _, lot = self.call("PATCH", "/api/lots/%s" % lot["id"],
                                     {"listings": [{"platform": platform, "lotNumber": number}]})
            self.assertEqual(code, 200, lot)
        return self.get(lot)

    def get(self, lot):
        code, _, body = self.call("GET", "/api/lots/%s" % lot["id"])
        self.assertEqual(code, 200, body)
        return body

    def listing(self, lot, platform="EBAY"):
        return next((l for l in self.get(lot)["listings"] if l["platform"] == platform), {})

    def stats(self):
        return self.call("GET", "/api/stats")[2]

    def send(self, body, dry_run, tag=None, mapping=None):
        query = "dryRun=%s" % ("true" if dry_run else "false")
        if mapping is not None:
            query += "&mapping=" + urllib.parse.quote(mapping)
        headers = {"Content-Type": "text/csv; charset=utf-8"}
        if tag is not None:
            headers["If-Match"] = tag
        return self.call("POST", "/api/import/results?" + query, body, headers=headers)

    def preview(self, body, **kw):
        code, _, answer = self.send(body, True, **kw)
        self.assertEqual(code, 200, answer)
        self.assertNotIn("applied", answer)
        return answer

    def apply(self, body, **kw):
        """The preview, then the apply with its tag: the applied answer."""
        tag = self.preview(body, **kw)["previewTag"]
        code, _, answer = self.send(body, False, tag=tag, **kw)
        self.assertEqual(code, 200, answer)
        self.assertIs(answer["applied"], True)
        return answer

    def assertProblem(self, answer, status):
        code, headers, body = answer
        self.assertEqual(code, status, body)
        self.assertEqual(headers["content-type"], "application/problem+json")
        self.assertEqual(body["status"], status)
        self.assertTrue(body["detail"])
        return body

    def outcomes(self, answer):
        return [(row["line"], row["outcome"]) for row in answer["rows"]]

    # ---- eBay's active listings ----------------------------------------------------------------

    def test_active_listings_sell_update_and_apply_only_against_a_fresh_preview(self):
        live, draft, bidding = (self.lot(number=self.number()), self.lot(number=self.number(), status="DRAFT"),
                                self.lot(number=self.number()))
        gone = self.number()  # no lot has it
        number = lambda lot: lot["listings"][0]["lotNumber"]  # noqa: E731
        self.assertEqual([l["platform"] for l in live["listings"]], ["EBAY"])
        body = report(EBAY_LISTINGS, [
            listing_row("225123456789", number(live), "45.50", sold=1, bids=3, title="Brass lamp, \"Art Deco\""),
            listing_row("022512345679", number(draft), "$1,204.00", sold=1),
            listing_row("225123456790", number(bidding), "US $31.00", bids=4),
            listing_row("225123456791", gone, "12.00", bids=1, title="Someone else's"),
        ], bom=True)
        self.assertTrue(body.startswith(BOM) and b"\r\n" in body)
        lots_before = [self.get(lot) for lot in (live, draft, bidding)]
        stats_before = self.stats()

        preview = self.preview(body)
        self.assertEqual(preview["hash"], hashlib.sha256(body).hexdigest())
        self.assertRegex(preview["previewTag"], "^%s\\.[0-9a-f]{16}$" % preview["hash"])
        self.assertEqual((preview["report"], preview["reportName"], preview["platform"], preview["mapping"],
                          preview["importedBefore"]),
                         ("EBAY_LISTINGS", "eBay active listings report", "EBAY", None, None))
        self.assertEqual(preview["counts"], counts(sold=2, updated=1, unmatched=1))
        self.assertEqual(self.outcomes(preview), [(2, "SOLD"), (3, "SOLD"), (4, "UPDATED"), (5, "UNMATCHED")])
        rows = preview["rows"]
        self.assertEqual((rows[0]["lot"], rows[0]["lotId"], rows[0]["title"]),
                         (live["id"], live["lotId"], live["title"]))
        self.assertEqual(rows[0]["changes"], {"status": {"from": "LIVE", "to": "SOLD"},
                                              "winningBid": {"from": None, "to": 45.5},
                                              "currentBid": {"from": None, "to": 45.5},
                                              "bidCount": {"from": 0, "to": 3},
                                              "listingId": {"from": None, "to": "225123456789"}})
        self.assertIn("$45.50", rows[0]["message"])
        self.assertEqual(rows[1]["changes"]["status"], {"from": "DRAFT", "to": "SOLD"})
        self.assertEqual(rows[1]["changes"]["winningBid"], {"from": None, "to": 1204})
        self.assertEqual(rows[1]["changes"]["listingId"], {"from": None, "to": "022512345679"})
        self.assertEqual(rows[2]["changes"], {"currentBid": {"from": None, "to": 31},
                                              "bidCount": {"from": 0, "to": 4},
                                              "listingId": {"from": None, "to": "225123456790"}})
        self.assertEqual((rows[3]["lot"], rows[3]["lotId"], rows[3]["title"], rows[3]["changes"]),
                         (None, None, "Someone else's", {}))
        self.assertIn(gone, rows[3]["message"])
        self.assertEqual([self.get(lot) for lot in (live, draft, bidding)], lots_before, "a dry run writes nothing")
        self.assertEqual(self.stats()["totalRevenue"], stats_before["totalRevenue"])

        # The apply needs the tag of this file's preview.
        self.assertProblem(self.send(body, False), 428)
        other = self.preview(report(EBAY_LISTINGS, [listing_row("1", number(live), "1.00", sold=1)]))
        self.assertProblem(self.send(body, False, tag=other["previewTag"]), 412)
        self.assertProblem(self.send(body, False, tag="not-a-tag"), 412)

        # A lot the preview touched changes: the tag is stale and a new preview comes back.
        code, _, edited = self.call("PATCH", "/api/lots/%s" % bidding["id"], {"description": "Two lamps, not one."})
        self.assertEqual(code, 200, edited)
        stale = self.assertProblem(self.send(body, False, tag=preview["previewTag"]), 409)
        self.assertNotEqual(stale["preview"]["previewTag"], preview["previewTag"])
        self.assertEqual(stale["preview"]["counts"], preview["counts"])
        self.assertEqual(self.get(live)["status"], "LIVE", "a stale apply writes nothing")
        self.assertEqual(self.get(bidding), edited)

        code, _, applied = self.send(body, False, tag='"%s"' % stale["preview"]["previewTag"])  # quoted, as an ETag
        self.assertEqual(code, 200, applied)
        self.assertIs(applied["applied"], True)
        self.assertEqual(applied["counts"], preview["counts"])

        sold = self.get(live)
        self.assertEqual((sold["status"], sold["winningBid"], sold["bidCount"]), ("SOLD", 45.5, 3))
        self.assertNotIn("winnerName", sold, "the listings report names no buyer")
        self.assertEqual(sold["listings"], [{"platform": "EBAY", "lotNumber": number(live),
                                             "listingId": "225123456789"}])
        from_draft = self.get(draft)
        self.assertEqual((from_draft["status"], from_draft["winningBid"]), ("SOLD", 1204))
        self.assertEqual(self.listing(draft)["listingId"], "022512345679", "the item number stays text")
        updated = self.get(bidding)
        self.assertEqual((updated["status"], updated["currentBid"], updated["bidCount"], updated["description"]),
                         ("LIVE", 31, 4, "Two lamps, not one."))
        self.assertEqual(self.call("GET", "/api/lots/%s/bids" % bidding["id"])[2], [], "no bid is made up")
        stats = self.stats()
        self.assertAlmostEqual(stats["totalRevenue"], stats_before["totalRevenue"] + 45.5 + 1204, places=2)
        self.assertEqual(stats["totalSold"], stats_before["totalSold"] + 2)

    def test_a_sale_is_recorded_once(self):
        lot = self.lot(number=self.number())
        sku = lot["listings"][0]["lotNumber"]
        first = report(EBAY_LISTINGS, [listing_row("225100000001", sku, "20.00", sold=1, bids=2)])
        self.assertEqual(self.apply(first)["counts"], counts(sold=1))
        sold = self.get(lot)
        self.assertEqual((sold["status"], sold["winningBid"]), ("SOLD", 20))

        again = self.preview(first)
        self.assertRegex(again["importedBefore"] or "", ISO_UTC)
        self.assertEqual(again["counts"], counts(importedBefore=1))
        refused = self.assertProblem(self.send(first, False, tag=again["previewTag"]), 409)
        self.assertRegex(refused["preview"]["importedBefore"] or "", ISO_UTC)

        # Other files holding the same lot: the same sale is known, another one is a conflict.
        cases = [
            ("the same sale in a later report", "225100000001", "$20.00", "IMPORTED_BEFORE"),
            ("another price", "225100000001", "25.00", "CONFLICT"),
            ("another listing", "225100000999", "20.00", "CONFLICT"),
        ]
        for name, item, price, outcome in cases:
            with self.subTest(name):
                body = report(EBAY_LISTINGS, [listing_row(item, sku, price, sold=1, bids=2, title=name)], bom=True)
                preview = self.preview(body)
                self.assertIsNone(preview["importedBefore"])
                self.assertEqual(self.outcomes(preview), [(2, outcome)])
                self.assertEqual(preview["rows"][0]["changes"], {})
                if outcome == "CONFLICT":
                    self.assertIn("$20.00", preview["rows"][0]["message"])
                code, _, applied = self.send(body, False, tag=preview["previewTag"])
                self.assertEqual(code, 200, applied)
                self.assertEqual(self.get(lot), sold, "a sale already recorded is never overwritten")

    def test_one_row_that_cannot_be_read_holds_back_the_whole_file(self):
        good = self.lot(number=self.number())
        bad = self.lot(number=self.number())
        numbers = [good["listings"][0]["lotNumber"], bad["listings"][0]["lotNumber"]]
        cases = [
            ("Current price", listing_row("225200000002", numbers[1], "12,5O", sold=1), "12,5O"),
            ("Current price", listing_row("225200000002", numbers[1], "12,50", sold=1), "12,50"),
            ("End date", listing_row("225200000002", numbers[1], "12.50", sold=1, end="yesterday"), "yesterday"),
            ("Item number", listing_row("2.252E+11", numbers[1], "12.50", sold=1), "2.252E+11"),
            ("Sold quantity", listing_row("225200000002", numbers[1], "12.50", sold="one"), "one"),
        ]
        before = [self.get(good), self.get(bad)]
        good_row = listing_row("225200000001", numbers[0], "30.00", sold=1)
        for column, row, value in cases:
            with self.subTest(column=column, value=value):
                body = report(EBAY_LISTINGS, [good_row, row])
                preview = self.preview(body)
                self.assertEqual(self.outcomes(preview), [(2, "SOLD"), (3, "FAULT")])
                self.assertEqual(preview["counts"], counts(sold=1, faults=1))
                message = preview["rows"][1]["message"]
                self.assertIn(column, message)
                self.assertIn('"%s"' % value, message)
                problem = self.assertProblem(self.send(body, False, tag=preview["previewTag"]), 422)
                self.assertEqual([e["field"] for e in problem["errors"]], ["line 3"])
                self.assertEqual(problem["errors"][0]["message"], message)
                self.assertEqual([self.get(good), self.get(bad)], before, "nothing of the file is written")
        # Refused files are not recorded as imported: the file put right goes in whole.
        fixed = report(EBAY_LISTINGS, [good_row, listing_row("225200000002", numbers[1], "12.50", sold=1)])
        self.assertEqual(self.apply(fixed)["counts"], counts(sold=2))
        self.assertEqual([self.get(good)["winningBid"], self.get(bad)["winningBid"]], [30, 12.5])

    # ---- orders reports ------------------------------------------------------------------------

    def test_ebay_orders_record_the_buyer(self):
        lot = self.lot(number=self.number())
        sku = lot["listings"][0]["lotNumber"]
        body = report(EBAY_ORDERS, [
            ["", "", "", "", "", "", "", "", "", "", ""],
            ["14-10234-55012", "ann_b", "Ann Baker", "225300000001", "Brass lamp", sku, "1", "$88.00", "$9.50",
             "$97.50", "Dec-15-26"],
            ["14-10235-55013", "cy_d", "Cy D", "", "", "", "2", "", "", "$40.00", "Dec-15-26"],
            ["", "", "", "", "", "", "", "", "", "", ""],
            ["2 record(s) downloaded", "", "", "", "", "", "", "", "", "", ""],
        ], bom=True)
        preview = self.preview(body)
        self.assertEqual((preview["report"], preview["platform"]), ("EBAY_ORDERS", "EBAY"))
        self.assertEqual(preview["counts"], counts(sold=1, skipped=2))
        sale = preview["rows"][0]
        self.assertEqual((sale["outcome"], sale["lot"]), ("SOLD", lot["id"]))
        self.assertEqual(sale["changes"]["winnerName"], {"from": None, "to": "ann_b"})
        self.assertEqual(sale["changes"]["winningBid"], {"from": None, "to": 88})
        self.apply(body)
        sold = self.get(lot)
        self.assertEqual((sold["status"], sold["winningBid"], sold["winnerName"]), ("SOLD", 88, "ann_b"))
        self.assertEqual(self.listing(lot)["listingId"], "225300000001")

    def test_whatnot_orders_match_by_sku_or_by_a_title_only_one_lot_has(self):
        token = self.number()
        by_sku = self.lot("WHATNOT", number="W-" + token, title="Pocket watch %s" % token)
        by_title = self.lot("WHATNOT", title="Comic books, box of 40 %s" % token, status="DRAFT")
        twins = [self.lot("WHATNOT", title="Toy trains %s" % token) for _ in range(2)]
        cancelled = self.lot("WHATNOT", number="W-%s-c" % token)
        lots = [by_sku, by_title] + twins + [cancelled]
        before = [self.get(lot) for lot in lots]
        body = report(WHATNOT_ORDERS, [
            ["81001", "dan_e", "Watch, pocket (sku)", "2026-12-16 18:04", "processed", "$40.00", "$6.50", "$3.10",
             "$49.60", "W-" + token],
            ["81002", "eve_f", by_title["title"], "2026-12-16 18:05", "completed", "15.00", "5.00", "1.20", "21.20",
             ""],
            ["81003", "fay_g", twins[0]["title"], "2026-12-16 18:06", "processed", "12.00", "5.00", "1.00", "18.00",
             ""],
            ["81004", "gus_h", "Anything", "2026-12-16 18:07", "Cancelled", "9.00", "5.00", "0.80", "14.80",
             "W-%s-c" % token],
        ])
        preview = self.preview(body)
        self.assertEqual((preview["report"], preview["reportName"], preview["platform"]),
                         ("WHATNOT_ORDERS", "Whatnot orders export", "WHATNOT"))
        self.assertEqual(self.outcomes(preview), [(2, "SOLD"), (3, "SOLD"), (4, "UNMATCHED"), (5, "SKIPPED")])
        self.assertEqual([row["lot"] for row in preview["rows"]], [by_sku["id"], by_title["id"], None, None])
        self.assertIn("More than one lot", preview["rows"][2]["message"])
        self.assertIn("cancelled", preview["rows"][3]["message"])
        self.apply(body)

        after = [self.get(lot) for lot in lots]
        self.assertEqual([(l["status"], l.get("winningBid"), l.get("winnerName")) for l in after[:2]],
                         [("SOLD", 40, "dan_e"), ("SOLD", 15, "eve_f")], "the subtotal is the price")
        self.assertEqual(after[2:], before[2:], "neither twin, nor the cancelled order's lot, changes")

    # ---- any other file: a saved mapping ---------------------------------------------------------

    def test_an_unknown_file_is_read_through_a_saved_mapping(self):
        header = ["Lot", "Hammer", "Buyer", "Date", "Paddle"]
        lot = self.lot("HIBID", number="H" + self.number())
        own = self.lot("PELLORA", status="LIVE")
        body = report(header, [[lot["listings"][0]["lotNumber"], "1,250.00", "Tri Buyer", "12/16/2026 4:30 PM", "7"]],
                      bom=True)
        problem = self.assertProblem(self.send(body, True), 422)
        self.assertEqual((problem["needsMapping"], problem["header"]), (True, header), "no BOM in the first cell")

        mapping = {"name": "Tri-County Auction House", "header": header, "platform": "HIBID",
                   "columns": {"lotNumber": "Lot", "title": None, "price": "Hammer", "buyer": "Buyer", "date": "Date"}}
        own_numbers = {"name": "Own numbers", "header": ["Number", "Price"], "platform": None,
                       "columns": {"lotNumber": "Number", "title": None, "price": "Price", "buyer": None,
                                   "date": None}}
        refusals = [
            ([dict(mapping, columns=dict(mapping["columns"], price="Price"))], ["mappings[0].columns.price"]),
            ([dict(mapping, columns=dict(mapping["columns"], price=None))], ["mappings[0].columns.price"]),
            ([dict(mapping, columns={"price": "Hammer"})], ["mappings[0].columns.lotNumber"]),
            ([mapping, dict(own_numbers, header=[" lot", "HAMMER", "buyer", "date ", "Paddle"],
                            columns={"lotNumber": "lot", "price": "HAMMER"})], ["mappings[1].header"]),
            ([mapping, dict(own_numbers, name="tri-county auction house")], ["mappings[1].name"]),
            ([dict(mapping, name="  ")], ["mappings[0].name"]),
            ([dict(mapping, header=["Lot", "Hammer", "lot"])], ["mappings[0].header[2]", "mappings[0].columns.buyer",
                                                                "mappings[0].columns.date"]),
        ]
        for mappings, fields in refusals:
            with self.subTest(fields=fields):
                refused = self.assertProblem(self.call("PUT", "/api/import/mappings", {"mappings": mappings}), 422)
                self.assertEqual([e["field"] for e in refused["errors"]], fields, refused)
        self.assertEqual(self.call("GET", "/api/import/mappings")[2], {"mappings": []}, "a refused list is not kept")

        code, _, saved = self.call("PUT", "/api/import/mappings", {"mappings": [mapping, own_numbers]})
        self.assertEqual(code, 200, saved)
        self.assertEqual(saved, {"mappings": [mapping, own_numbers]})
        self.assertEqual(self.call("GET", "/api/import/mappings")[2], saved)

        # The same header row, spelt another way, finds its mapping by itself.
        respelt = body.replace(b"Lot,Hammer", b" lot ,HAMMER")
        preview = self.preview(respelt)
        self.assertEqual((preview["report"], preview["reportName"], preview["mapping"], preview["platform"]),
                         ("MAPPED", "Tri-County Auction House", "Tri-County Auction House", "HIBID"))
        self.assertEqual(preview["rows"][0]["changes"]["winningBid"], {"from": None, "to": 1250})
        self.apply(respelt)
        sold = self.get(lot)
        self.assertEqual((sold["status"], sold["winningBid"], sold["winnerName"]), ("SOLD", 1250, "Tri Buyer"))

        # Named: a file of another header read by it; the lot's own number without a platform.
        other = report(["Number", "Price", "Notes"], [[own["lotId"], "75", "a note"]])
        self.assertProblem(self.send(other, True), 422)
        self.assertEqual(self.apply(other, mapping="own numbers")["counts"], counts(sold=1))
        self.assertEqual(self.get(own)["winningBid"], 75)
        self.assertProblem(self.send(other, True, mapping="Nobody's"), 404)
        missing = self.assertProblem(self.send(report(["Price"], [["5"]]), True, mapping="Own numbers"), 422)
        self.assertIn("Number", missing["detail"])

        code, _, cleared = self.call("PUT", "/api/import/mappings", {"mappings": []})
        self.assertEqual((code, cleared), (200, {"mappings": []}))

    def test_requests_that_are_no_report(self):
        cases = [
            ("not text/csv", b"a,b\r\n1,2\r\n", "application/json", "", 415),
            ("empty", b"", "text/csv", "", 422),
            ("only a BOM", BOM, "text/csv", "", 422),
            ("a quote out of place", b'Lot,Price\r\n1,"12"x\r\n', "text/csv", "", 422),
            ("an unknown parameter", report(EBAY_LISTINGS, []), "text/csv", "&colour=red", 422),
        ]
        for name, body, content_type, query, status in cases:
            with self.subTest(name):
                answer = self.call("POST", "/api/import/results?dryRun=true" + query, body,
                                   headers={"Content-Type": content_type})
                problem = self.assertProblem(answer, status)
                self.assertNotIn("needsMapping", problem)

    # ---- dates ---------------------------------------------------------------------------------

    def test_the_reports_dates_are_when_the_lot_started_and_ended(self):
        """The lot JSON carries no start or end time; the analytics count a
        sale in the period its end falls in, and a lot's run from its start."""
        now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
        # Three hours inside this week, in PST: read as UTC or with the offset
        # the wrong way round it would fall before the week.
        this_week = self.lot(number=self.number(), status="DRAFT")
        # Ended in the week before, after a run of 3.5 days.
        last_week = self.lot(number=self.number(), status="DRAFT")
        before = self.call("GET", "/api/analytics?days=7")[2]
        self.assertEqual(before["previous"]["lotsSold"], 0, "no other sale ended in the week before")
        body = report(EBAY_LISTINGS, [
            listing_row("225400000001", this_week["listings"][0]["lotNumber"], "60.00", sold=1,
                        start=ebay_time(now - 10 * DAY),
                        end=ebay_time(now - 7 * DAY + datetime.timedelta(hours=3))),
            listing_row("225400000002", last_week["listings"][0]["lotNumber"], "24.00", sold=1,
                        start=ebay_time(now - 12.5 * DAY, "PDT", -7), end=ebay_time(now - 9 * DAY, "PDT", -7)),
        ], bom=True)
        self.assertEqual(self.apply(body)["counts"], counts(sold=2))
        after = self.call("GET", "/api/analytics?days=7")[2]
        self.assertAlmostEqual(after["current"]["revenue"] - before["current"]["revenue"], 60, places=2)
        self.assertEqual(after["current"]["lotsSold"], before["current"]["lotsSold"] + 1)
        self.assertEqual((after["previous"]["revenue"], after["previous"]["lotsSold"]), (24, 1))
        self.assertEqual(after["previous"]["averageDurationDays"], 3.5)
        self.assertEqual(self.get(last_week)["status"], "SOLD")


if __name__ == "__main__":
    SERVER, STORE = take_server_args(sys.argv)
    unittest.main(verbosity=2)
