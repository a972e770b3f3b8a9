#!/usr/bin/env python3
"""The platforms' listing files through HTTP, against gavelry-server --data:
a lot's listing fields and listings, the checks of a dry run, each platform's
file (CSV bytes read back with the csv module, ZIP files with zipfile, photos
made by ImageMagick), a listing's own title, item specifics and reserve
choice in its platform's file (set on several lots in one request), the
export recorded on its lots, and the warning before a second export makes
duplicate listings.

usage: export_api.py PATH/TO/gavelry-server [--store postgresql://...]
"""
import csv
import hashlib
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_server import StoreServer, take_server_args  # noqa: E402

SERVER = None
STORE = None

HEADERS = {
    "whatnot": ["Category,Sub Category,Title,Description,Quantity,Type,Price,Shipping Profile,Offerable,Hazmat,"
                "Condition,Cost Per Item,SKU,Image URL 1,Image URL 2,Image URL 3,Image URL 4,Image URL 5,"
                "Image URL 6,Image URL 7,Image URL 8"],
    "ebay": ["Info,Version=1.0.0,Template=fx_category_template_EBAY_US",
             "*Action(SiteID=US|Country=US|Currency=USD|Version=1193|CC=UTF-8),CustomLabel,*Category,*Title,"
             "*ConditionID,PicURL,*Description,*Format,*Duration,*StartPrice,BuyItNowPrice,*Quantity,*Location,"
             "*DispatchTimeMax,*ReturnsAcceptedOption,ReturnsWithinOption,ShippingCostPaidByOption,ShippingType,"
             "ShippingService-1:Option,ShippingService-1:Cost"],
    "proxibid": ["Lot Number,Lot Title,Lot Description,Quantity,Lot Type"],
    "hibid": ["Lot Number,Title,Description,Quantity,Category,Condition,Minimum Estimate Each,"
              "Maximum Estimate Each,Start Bid Each,Total Reserve"],
}
SETTINGS = {"photoBaseUrl": "https://cdn.example.com/lots/",
            "platforms": {"WHATNOT": {"shippingProfile": "1-2 lbs"},
                          "EBAY": {"location": "Dayton, OH", "shippingService": "USPSGroundAdvantage",
                                   "shippingCost": 4.95}}}
TRICKY = 'Lamp, brass "Art Déco"\nsecond line'


def make_jpeg(path, fill):
    subprocess.run(["convert", "-size", "320x240", fill, path], check=True, capture_output=True)
    with open(path, "rb") as f:
        return f.read()


def records(text):
    return list(csv.reader(io.StringIO(text, newline="")))


class Export(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        data = STORE or os.path.join(cls.tmp.name, "store.db")
        cls.server = StoreServer(SERVER, data)
        cls.jpegs = [make_jpeg(os.path.join(cls.tmp.name, "p%d.jpg" % i), fill)
                     for i, fill in enumerate(["xc:red", "gradient:blue-white"])]

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.tmp.cleanup()

    def setUp(self):
        status, _, _ = self.server.call("PUT", "/api/settings", SETTINGS)
        self.assertEqual(status, 200)

    def call(self, method, path, body=None, **kw):
        return self.server.call(method, path, body, **kw)

    def create(self, **fields):
        body = {"title": "Lot", "platform": "EBAY", "startingPrice": 25, "description": "Works."}
        body.update(fields)
        status, _, lot = self.call("POST", "/api/lots", body)
        self.assertEqual(status, 201, lot)
        return lot

    def ready_lot(self, **fields):
        """A lot every platform takes, with one photo."""
        listings = [{"platform": "WHATNOT", "category": "Home & Garden > Home Decor"},
                    {"platform": "EBAY", "category": "15230", "condition": "3000"}]
        lot = self.create(listings=listings, **fields)
        self.add_photo(lot, 0)
        return self.lot(lot["id"])

    def add_photo(self, lot, which):
        status, _, photo = self.call("POST", "/api/lots/%s/photos" % lot["id"], self.jpegs[which],
                                     headers={"Content-Type": "image/jpeg"})
        self.assertIn(status, (200, 201), photo)
        return photo

    def lot(self, lot_id):
        status, _, lot = self.call("GET", "/api/lots/%s" % lot_id)
        self.assertEqual(status, 200)
        return lot

    def listing(self, lot, platform):
        return next((l for l in self.lot(lot["id"])["listings"] if l["platform"] == platform), None)

    def export(self, platform, body, dry_run=False):
        path = "/api/export/%s%s" % (platform, "?dryRun=true" if dry_run else "")
        return self.server.raw("POST", path, json.dumps(body).encode(),
                               headers={"Content-Type": "application/json"})

    def export_json(self, platform, body, dry_run=True):
        return self.call("POST", "/api/export/%s%s" % (platform, "?dryRun=true" if dry_run else ""), body)

    def assertProblem(self, answer, status, *fields):
        got, headers, body = answer
        self.assertEqual(got, status, body)
        self.assertEqual(headers["content-type"], "application/problem+json")
        self.assertEqual([e["field"] for e in body["errors"]], list(fields), body)
        return body

    # ---- the lot's fields --------------------------------------------------------------

    def test_listing_fields_are_kept_merged_and_checked(self):
        lot = self.create(listingType="BUY_NOW", buyNowPrice=49.5, quantity=2,
                          listings=[{"platform": "HIBID", "category": " Lighting ", "lotNumber": "L00127"}])
        self.assertEqual((lot["listingType"], lot["buyNowPrice"], lot["quantity"]), ("BUY_NOW", 49.5, 2))
        self.assertEqual(lot["listings"], [{"platform": "HIBID", "lotNumber": "L00127", "category": "Lighting"}])

        status, _, edited = self.call("PATCH", "/api/lots/%s" % lot["id"], {
            "buyNowPrice": None,
            "listings": [{"platform": "HIBID", "category": None, "condition": "Used"},
                         {"platform": "WHATNOT", "shippingProfile": "0-1 oz"}]})
        self.assertEqual(status, 200, edited)
        self.assertNotIn("buyNowPrice", edited)
        self.assertEqual(edited["listings"], [{"platform": "WHATNOT", "shippingProfile": "0-1 oz"},
                                              {"platform": "HIBID", "lotNumber": "L00127", "condition": "Used"}])
        self.assertEqual(self.lot(lot["id"]), edited)

        refusals = [
            ({"listings": [{"platform": "PELLORA"}]}, 422, ["listings[0].platform"]),
            ({"listings": [{"platform": "EBAY", "exportedAt": "2026-12-01T00:00:00Z"}]}, 422,
             ["listings[0].exportedAt"]),
            ({"listings": [{"platform": "EBAY", "category": 15230, "colour": "red"}]}, 422,
             ["listings[0].category", "listings[0].colour"]),
            ({"listings": [{"platform": "EBAY", "lotNumber": "x" * 51}]}, 422, ["listings[0].lotNumber"]),
            ({"listings": [{"platform": "EBAY"}, {"platform": "EBAY"}]}, 422, ["listings[1].platform"]),
            ({"listings": {"platform": "EBAY"}}, 422, ["listings"]),
            ({"listingType": "RAFFLE", "quantity": 0}, 422, ["listingType", "quantity"]),
        ]
        for body, status, fields in refusals:
            with self.subTest(body=body):
                self.assertProblem(self.call("PATCH", "/api/lots/%s" % lot["id"], body), status, *fields)
        self.assertEqual(self.lot(lot["id"]), edited, "a refused edit changes nothing")

        other = self.create()
        problem = self.assertProblem(self.call("PATCH", "/api/lots/%s" % other["id"], {
            "listings": [{"platform": "HIBID", "lotNumber": "L00127"}]}), 409, "listings[0].lotNumber")
        self.assertIn(lot["lotId"], problem["errors"][0]["message"])

    # ---- a listing's own text, item specifics and reserve ----------------------------------

    def listing_file(self, platform, ids):
        """The rows of the platform's listing file of `ids`, from the CSV or the ZIP."""
        status, headers, body = self.export(platform, {"ids": ids})
        self.assertEqual(status, 200, body)
        if headers["content-type"] == "application/zip":
            archive = zipfile.ZipFile(io.BytesIO(body))
            body = archive.read(next(n for n in archive.namelist() if n.endswith(".csv")))
        return records(body.decode())

    def test_a_listings_own_title_aspects_and_reserve_choice_reach_its_platforms_file(self):
        title = "Nikon F3 35mm SLR film camera body, black, with its strap"  # too long for HiBid's 50
        lot = self.ready_lot(title=title, reservePrice=120)
        lens = self.ready_lot(title="Nikkor 50mm f/1.4 lens")
        status, _, report = self.export_json("ebay", {"ids": [lot["id"]]})
        self.assertEqual([f["field"] for f in report["lots"][0]["faults"]], ["reservePrice"], report)
        status, _, report = self.export_json("hibid", {"ids": [lot["id"]]})
        self.assertEqual([f["field"] for f in report["lots"][0]["faults"]], ["title"], report)

        # Both lots in one request, each answered as GET gives it, in the order sent.
        status, _, answer = self.call("PATCH", "/api/lots/listings", {"lots": [
            {"id": lens["id"], "listings": [{"platform": "EBAY", "aspects": {"Type": "Lens", "Brand": "Nikon"}}]},
            {"id": lot["id"], "listings": [
                {"platform": "EBAY", "title": " Nikon F3 SLR body ", "description": "Tested.",
                 "aspects": {"Brand": "Nikon", "Type": "SLR", "Film Format": "35mm"}, "withoutReserve": True},
                {"platform": "HIBID", "title": "Nikon F3 body"}]}]})
        self.assertEqual(status, 200, answer)
        self.assertEqual(answer["lots"], [self.lot(lens["id"]), self.lot(lot["id"])])
        ebay = self.listing(lot, "EBAY")
        self.assertEqual((ebay["title"], ebay["description"], ebay["withoutReserve"]),
                         ("Nikon F3 SLR body", "Tested.", True))
        self.assertEqual(list(ebay["aspects"].items()), [("Brand", "Nikon"), ("Type", "SLR"), ("Film Format", "35mm")])
        self.assertNotIn("withoutReserve", self.listing(lot, "HIBID"))
        mended = self.lot(lot["id"])
        self.assertEqual((mended["title"], mended["reservePrice"]), (title, 120), "the lot's own stay")

        status, _, report = self.export_json("ebay", {"ids": [lot["id"], lens["id"]]})
        self.assertEqual((report["readyCount"], report["lots"][0]["faults"]), (2, []), report)
        rows = self.listing_file("ebay", [lot["id"], lens["id"]])
        header = rows[1]
        self.assertEqual(header[header.index("*ConditionID") + 1:header.index("PicURL")],
                         ["C:Brand", "C:Type", "C:Film Format"], "one column per name, in the order first met")
        cells = [dict(zip(header, row)) for row in rows[2:]]
        self.assertEqual([c["*Title"] for c in cells], ["Nikon F3 SLR body", "Nikkor 50mm f/1.4 lens"])
        self.assertEqual([c["*Description"] for c in cells], ["Tested.", "Works."])
        self.assertEqual([(c["C:Brand"], c["C:Type"], c["C:Film Format"]) for c in cells],
                         [("Nikon", "SLR", "35mm"), ("Nikon", "Lens", "")])
        # HiBid takes its own title and keeps the reserve, which it has a column for.
        hibid = self.listing_file("hibid", [lot["id"]])
        self.assertEqual((hibid[1][1], hibid[1][9]), ("Nikon F3 body", "120.00"))

        # All or nothing: one lot refused leaves the other as it was too.
        before = [self.lot(lot["id"]), self.lot(lens["id"])]
        retitle = {"id": lot["id"], "listings": [{"platform": "EBAY", "title": "Changed"}]}
        refusals = [
            ({"lots": [retitle, {"id": "999999", "listings": []}]}, 422, ["lots[1].id"]),
            ({"lots": [retitle, {"id": lens["id"], "listings": [{"platform": "EBAY", "aspects": {"Brand": "x" * 101}}]}]},
             422, ["lots[1].listings[0].aspects.Brand"]),
            ({"lots": [retitle, {"id": lens["id"], "listings": [
                {"platform": "EBAY", "aspects": {"Brand": "Nikon", "brand": "Nikkor"}}]}]},
             422, ["lots[1].listings[0].aspects.brand"]),
            ({"lots": [retitle, {"id": lot["id"], "listings": []}]}, 422, ["lots[1].id"]),
            ({"lots": [retitle, {"id": lens["id"], "listings": [{"platform": "EBAY", "lotNumber": lot["lotId"]}]}]},
             409, ["lots[1].listings[0].lotNumber"]),
        ]
        for body, status, fields in refusals:
            with self.subTest(body=body):
                self.assertProblem(self.call("PATCH", "/api/lots/listings", body), status, *fields)
                self.assertEqual([self.lot(lot["id"]), self.lot(lens["id"])], before)
        status, headers, _ = self.call("GET", "/api/lots/listings")
        self.assertEqual((status, headers["allow"]), (405, "PATCH"))

    # ---- checks -------------------------------------------------------------------------

    def test_a_dry_run_lists_every_fault_and_records_nothing(self):
        good = self.ready_lot(title="Good lamp")
        bad = self.create(title="T" * 81, startingPrice=10.5)  # no category, no photo
        status, _, report = self.export_json("ebay", {"ids": [good["id"], bad["id"]]})
        self.assertEqual(status, 200, report)
        self.assertEqual((report["platform"], report["lotCount"], report["readyCount"]), ("EBAY", 2, 1))
        self.assertTrue(report["fileName"].startswith("gavelry-ebay-") and report["fileName"].endswith(".zip"))
        self.assertEqual([l["id"] for l in report["lots"]], [good["id"], bad["id"]])
        self.assertEqual(report["lots"][0]["faults"], [])
        self.assertEqual(report["lots"][0]["lotNumber"], good["lotId"])
        self.assertTrue(report["lots"][0]["lotNumberProposed"])
        fields = [f["field"] for f in report["lots"][1]["faults"]]
        self.assertEqual(fields, ["title", "category", "condition", "photos"], report["lots"][1])
        self.assertIn("80", report["lots"][1]["faults"][0]["message"])
        self.assertIsNone(self.listing(good, "EBAY").get("exportedAt"), "a dry run records nothing")

        # The real export refuses the same lots with the same faults, naming the lot.
        problem = self.assertProblem(self.export_json("ebay", {"ids": [good["id"], bad["id"]]}, dry_run=False),
                                     422, "title", "category", "condition", "photos")
        self.assertEqual({e["lot"] for e in problem["errors"]}, {bad["id"]})
        self.assertIsNone(self.listing(good, "EBAY").get("exportedAt"), "a refused export records nothing")

        # A fault of the settings holds back every lot.
        status, _, _ = self.call("PUT", "/api/settings", dict(SETTINGS, platforms={"EBAY": {}}))
        self.assertEqual(status, 200)
        status, _, report = self.export_json("ebay", {"ids": [good["id"]]})
        self.assertEqual([f["field"] for f in report["settingsFaults"]], ["ebay.location", "ebay.shippingService"])
        self.assertProblem(self.export_json("ebay", {"ids": [good["id"]]}, dry_run=False), 422, "ebay.location",
                           "ebay.shippingService")

    def test_refused_requests(self):
        lot = self.create()
        cases = [
            ({}, 422, ["ids"]),
            ({"ids": []}, 422, ["ids"]),
            ({"ids": [lot["id"]], "filter": {}}, 422, ["ids"]),
            ({"ids": ["0", lot["id"], lot["id"]]}, 422, ["ids[0]", "ids[2]"]),
            ({"ids": ["999999"]}, 422, ["ids"]),
            ({"filter": {"status": "OPEN", "colour": "red"}}, 422, ["filter.colour", "filter.status"]),
            ({"filter": {"q": "no lot has this title"}}, 422, ["filter"]),
            ({"ids": [lot["id"]], "allowDuplicates": "yes"}, 422, ["allowDuplicates"]),
        ]
        for body, status, fields in cases:
            with self.subTest(body=body):
                self.assertProblem(self.export_json("proxibid", body, dry_run=False), status, *fields)
        self.assertEqual(self.call("POST", "/api/export/etsy", {"ids": [lot["id"]]})[0], 404)
        status, headers, _ = self.call("GET", "/api/export/whatnot")
        self.assertEqual((status, headers["allow"]), (405, "POST"))
        status, _, _ = self.server.raw("POST", "/api/export/whatnot", b"ids=1",
                                       headers={"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 415)

    # ---- the files -----------------------------------------------------------------------

    def test_each_platform_writes_its_header_and_tricky_values_round_trip(self):
        lot = self.create(title="=SUM(A1) lamp, \"brass\"", description=TRICKY, startingPrice=30,
                          platform="HIBID", listings=[{"platform": "HIBID", "lotNumber": "00127"},
                                                      {"platform": "WHATNOT", "category": "Home & Garden > Home Decor"},
                                                      {"platform": "EBAY", "category": "15230",
                                                       "condition": "3000"}])
        for platform, title_column in [("whatnot", 2), ("proxibid", 1), ("hibid", 1)]:
            with self.subTest(platform=platform):
                status, headers, body = self.export(platform, {"ids": [lot["id"]], "allowDuplicates": True})
                self.assertEqual(status, 200, body)
                self.assertEqual(headers["content-type"], "text/csv; charset=utf-8")
                self.assertRegex(headers["content-disposition"],
                                 r'^attachment; filename="gavelry-%s-\d{8}-\d{6}\.csv"$' % platform)
                self.assertEqual(headers["gavelry-export-hash"], hashlib.sha256(body).hexdigest(), "the CSV's own")
                self.assertFalse(body.startswith(b"\xef\xbb\xbf"), "no BOM")
                text = body.decode("utf-8")
                self.assertEqual(text.split("\r\n")[:len(HEADERS[platform])], HEADERS[platform])
                rows = records(text)[len(HEADERS[platform]):]
                self.assertEqual(len(rows), 1)
                self.assertEqual(rows[0][title_column], "=SUM(A1) lamp, \"brass\"", "the title as written")
                self.assertIn("Art Déco\"\nsecond line", "".join(rows[0]))
                # The review says which cell a spreadsheet would run, and what to do.
                status, _, report = self.export_json(platform, {"ids": [lot["id"]]})
                warned = report["lots"][0]["warnings"]
                title = [w for w in warned if w["field"] == "title"]
                self.assertEqual(len(title), 1, report)
                self.assertIn("spreadsheet", title[0]["message"])
                # Proxibid's loader has no starting price: the review names it.
                self.assertEqual([w["field"] for w in warned if w["field"] != "title"],
                                 ["startingPrice"] if platform == "proxibid" else [], report)
                self.assertTrue(report["uploadSteps"], report)
        hibid = records(self.export("hibid", {"ids": [lot["id"]], "allowDuplicates": True})[2].decode())[1]
        self.assertEqual((hibid[0], hibid[8]), ("00127", "30.00"), "the leading zeros stay")
        proxibid = records(self.export("proxibid", {"ids": [lot["id"]], "allowDuplicates": True})[2].decode())[1]
        self.assertRegex(proxibid[0], r"^[1-9][0-9]{0,3}$", "a catalog's own short number")
        # HiBid publishes no layout: the review says so.
        status, _, report = self.export_json("hibid", {"ids": [lot["id"]]})
        self.assertEqual([n["field"] for n in report["notices"]], ["file"], report)
        self.assertIn("publishes no file layout", report["notices"][0]["message"])
        # eBay wants a photo for every lot.
        self.assertProblem(self.export_json("ebay", {"ids": [lot["id"]]}, dry_run=False), 422, "photos")

    def test_photos_go_in_a_zip_stored_under_the_names_the_file_links(self):
        lot = self.ready_lot(title="Camera")
        second = self.add_photo(lot, 1)
        status, headers, body = self.export("ebay", {"ids": [lot["id"]]})
        self.assertEqual(status, 200, body)
        self.assertEqual(headers["content-type"], "application/zip")
        self.assertTrue(headers["content-disposition"].endswith('.zip"'))
        archive = zipfile.ZipFile(io.BytesIO(body))
        self.assertIsNone(archive.testzip())
        names = [i.filename for i in archive.infolist()]
        number = lot["lotId"]
        self.assertEqual(names, ["ebay-listings.csv", "photos/%s-1.jpg" % number, "photos/%s-2.jpg" % number])
        self.assertTrue(all(i.compress_type == zipfile.ZIP_STORED for i in archive.infolist()))
        photos = self.call("GET", "/api/lots/%s/photos" % lot["id"])[2]
        for n, photo in enumerate(photos, start=1):
            self.assertEqual(archive.read("photos/%s-%d.jpg" % (number, n)),
                             self.server.raw("GET", "/api/photos/%s" % photo["id"])[2])
        self.assertEqual(photos[1]["id"], second["id"])
        row = records(archive.read("ebay-listings.csv").decode())[2]
        self.assertEqual(row[5], "|".join("https://cdn.example.com/lots/%s-%d.jpg" % (number, n) for n in (1, 2)))

        listing = self.listing(lot, "EBAY")
        self.assertEqual(listing["lotNumber"], number, "the proposed number is kept")
        self.assertEqual(listing["exportHash"], hashlib.sha256(archive.read("ebay-listings.csv")).hexdigest(),
                         "the listing file's hash")
        self.assertEqual(headers["gavelry-export-hash"], listing["exportHash"])
        self.assertIn("exportedAt", listing)

    def test_without_a_base_url_whatnot_still_exports_and_says_so(self):
        lot = self.ready_lot()
        self.call("PUT", "/api/settings", dict(SETTINGS, photoBaseUrl=None))
        status, _, report = self.export_json("whatnot", {"ids": [lot["id"]]})
        self.assertEqual(report["readyCount"], 1, report)
        self.assertEqual([n["field"] for n in report["notices"]], ["photoBaseUrl"])
        status, _, body = self.export("whatnot", {"ids": [lot["id"]]})
        self.assertEqual(status, 200, body)
        row = records(zipfile.ZipFile(io.BytesIO(body)).read("whatnot-listings.csv").decode())[1]
        self.assertEqual(row[13:], [""] * 8, "the image columns stay empty")

    # ---- recording -----------------------------------------------------------------------

    def test_a_second_export_warns_of_duplicates_and_the_passing_lots_go_alone(self):
        first = self.ready_lot(title="First")
        second = self.ready_lot(title="Second")
        failing = self.create(title="No category", platform="WHATNOT")
        ids = [first["id"], second["id"], failing["id"]]
        status, _, report = self.export_json("proxibid", {"ids": ids})
        self.assertEqual(report["readyCount"], 3)
        status, headers, body = self.export("proxibid", {"ids": [first["id"]]})
        self.assertEqual((status, headers["gavelry-export-lots"]), (200, "1"))
        number = int(self.listing(first, "PROXIBID")["lotNumber"])

        status, _, report = self.export_json("proxibid", {"ids": ids})
        self.assertEqual(report["duplicateCount"], 1)
        self.assertIn("exportedAt", report["lots"][0])
        self.assertNotIn("exportedAt", report["lots"][1])
        problem = self.assertProblem(self.export_json("proxibid", {"ids": ids}, dry_run=False), 409,
                                     "allowDuplicates")
        self.assertEqual(problem["errors"][0]["lot"], first["id"])
        self.assertIsNone(self.listing(second, "PROXIBID"), "a refused export records nothing")
        status, headers, body = self.export("proxibid", {"ids": ids, "allowDuplicates": True})
        self.assertEqual(status, 200, body)
        # Proxibid takes its photos separately: they come beside the file.
        self.assertEqual(headers["content-type"], "application/zip")
        archive = zipfile.ZipFile(io.BytesIO(body))
        rows = records(archive.read("proxibid-lots.csv").decode())
        # The lots without a number take the catalog's next ones.
        self.assertEqual([r[0] for r in rows[1:]], [str(number), str(number + 1), str(number + 2)])
        self.assertEqual(len(archive.namelist()), 1 + 2)

        # Whatnot: the lot without a category fails; the two that pass go alone.
        status, _, report = self.export_json("whatnot", {"ids": ids})
        passing = [l["id"] for l in report["lots"] if not l["faults"]]
        self.assertEqual(passing, [first["id"], second["id"]])
        self.assertEqual(self.export("whatnot", {"ids": passing})[0], 200)
        self.assertIsNone(self.listing(failing, "WHATNOT"))

    def test_a_filter_exports_every_lot_it_keeps_newest_first(self):
        lots = [self.create(title="Filter lot %d" % i, platform="PELLORA") for i in range(3)]
        status, _, body = self.export("hibid", {"filter": {"platform": "PELLORA", "q": "filter lot"}})
        self.assertEqual(status, 200, body)
        rows = records(body.decode())[1:]
        self.assertEqual([r[1] for r in rows], ["Filter lot 2", "Filter lot 1", "Filter lot 0"])
        self.assertTrue(all(self.listing(lot, "HIBID")["exportedAt"] for lot in lots))


if __name__ == "__main__":
    SERVER, STORE = take_server_args(sys.argv)
    unittest.main(verbosity=2)
