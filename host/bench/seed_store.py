#!/usr/bin/env python3
"""Seeds a Gavelry SQLite store with generated lots and bids for the
benchmarks, and writes the same records as a json-server database.

usage: seed_store.py GAVELRY_SERVER STORE.db [--lots N] [--bids N] [--json DB.json] [--seed S]

The records are deterministic for a seed: lots created over the last 90 days
across every platform and status; bids only on lots that went live, rising
in amount, the last one winning; sold lots carry their last bid as the
winning bid. The store's schema comes from gavelry-server itself (it creates
and migrates the file on start); the rows then go in with one transaction, and
the store's own triggers keep its aggregate counts.
"""
import argparse
import datetime
import json
import os
import random
import sqlite3
import subprocess
import time

PLATFORMS = ["WHATNOT", "HIBID", "PROXIBID", "PELLORA", "OTHER"]
STATUSES = ["DRAFT", "SCHEDULED", "LIVE", "ENDED", "SOLD", "NO_SALE"]
STATUS_WEIGHTS = [10, 15, 10, 10, 40, 15]
BID_STATUSES = {"LIVE", "ENDED", "SOLD", "NO_SALE"}
DAY_MS = 86_400_000


def iso(ms):
    return datetime.datetime.fromtimestamp(ms / 1000, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%S.") + \
        "%03dZ" % (ms % 1000)


def dollars(cents):
    return cents / 100 if cents % 100 else cents // 100


def create_schema(server, path):
    """Lets gavelry-server create and migrate the store, then stops it."""
    process = subprocess.Popen([server, "--data", path, "--port", "0"], stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    line = process.stdout.readline()
    process.terminate()
    process.wait(timeout=10)
    if not line.startswith("http://"):
        raise SystemExit("gavelry-server could not open %s: %s" % (path, process.stderr.read()))


def generate(lot_total, bid_total, seed):
    rng = random.Random(seed)
    now = int(time.time() * 1000)
    lots, sequences = [], {}
    for i in range(lot_total):
        created = now - rng.randrange(90 * DAY_MS)
        day = time.strftime("%Y%m%d", time.localtime(created / 1000))
        sequences[day] = sequences.get(day, 0) + 1
        status = rng.choices(STATUSES, STATUS_WEIGHTS)[0]
        start = rng.randrange(1, 500) * 100
        lot = {
            "id": i + 1, "lot_number": "AL-%s-%04d" % (day, sequences[day]), "platform": rng.choice(PLATFORMS),
            "title": "Lot %d: %s" % (i + 1, rng.choice(["Vintage cameras", "Coin set", "Vinyl records",
                                                          "Pocket watches", "Comic books", "Toy trains"])),
            "description": rng.choice([None, "Estate find, untested", "Mixed condition"]),
            "item_count": rng.randrange(1, 40), "starting_price": start,
            "reserve_price": rng.choice([None, start * 2]), "current_bid": None, "bid_count": 0,
            "status": status, "scheduled_at": created + rng.randrange(1, 30) * DAY_MS if status != "DRAFT" else None,
            "created_at": created, "updated_at": created, "winning_bid": None, "winner_name": None,
            "ended_at": created + DAY_MS if status in ("ENDED", "SOLD", "NO_SALE") else None,
        }
        lots.append(lot)
    # Lots are numbered in creation order within each day, as the store does.
    lots.sort(key=lambda lot: lot["created_at"])
    per_day = {}
    for i, lot in enumerate(lots):
        lot["id"] = i + 1
        day = lot["lot_number"][3:11]
        per_day[day] = per_day.get(day, 0) + 1
        lot["lot_number"] = "AL-%s-%04d" % (day, per_day[day])

    bidding = [lot for lot in lots if lot["status"] in BID_STATUSES]
    bids = []
    for _ in range(bid_total):
        lot = rng.choice(bidding)
        amount = (lot["current_bid"] or lot["starting_price"]) + rng.randrange(1, 50) * 100
        at = min(now, lot["created_at"] + rng.randrange(DAY_MS))
        lot["current_bid"], lot["bid_count"] = amount, lot["bid_count"] + 1
        bids.append({"id": len(bids) + 1, "lot_id": lot["id"], "bidder_id": "buyer%d" % rng.randrange(5000),
                     "bidder_name": rng.choice([None, "Ann", "Bob", "Cy"]), "platform": lot["platform"],
                     "amount": amount, "bid_at": at, "is_winning": 0, "is_auto_bid": rng.randrange(2)})
    last_bid = {}
    for bid in bids:
        last_bid[bid["lot_id"]] = bid
    for bid in last_bid.values():
        bid["is_winning"] = 1
    for lot in lots:
        if lot["status"] == "SOLD" and lot["current_bid"]:
            lot["winning_bid"], lot["winner_name"] = lot["current_bid"], "Winner %d" % lot["id"]
        elif lot["status"] == "SOLD":
            lot["status"] = "NO_SALE"
    return lots, bids, per_day


def write_store(path, lots, bids, sequences):
    db = sqlite3.connect(path)
    with db:
        db.executemany(
            "INSERT INTO lots (id, lot_number, platform, title, description, item_count, starting_price,"
            " reserve_price, current_bid, bid_count, status, scheduled_at, created_at, updated_at, winning_bid,"
            " winner_name, ended_at) VALUES (:id, :lot_number, :platform, :title, :description, :item_count,"
            " :starting_price, :reserve_price, :current_bid, :bid_count, :status, :scheduled_at, :created_at,"
            " :updated_at, :winning_bid, :winner_name, :ended_at)", lots)
        db.executemany(
            "INSERT INTO bids (id, lot_id, bidder_id, bidder_name, platform, amount, bid_at, is_winning,"
            " is_auto_bid) VALUES (:id, :lot_id, :bidder_id, :bidder_name, :platform, :amount, :bid_at,"
            " :is_winning, :is_auto_bid)", bids)
        db.executemany("INSERT INTO lot_sequence (day, last) VALUES (?, ?)"
                       " ON CONFLICT (day) DO UPDATE SET last = max(last, excluded.last)", sequences.items())
    db.close()


def wire(lots, bids):
    numbers = {lot["id"]: lot["lot_number"] for lot in lots}
    out_lots, out_bids = [], []
    for lot in reversed(lots):  # newest first, as the API answers
        item = {"id": str(lot["id"]), "lotId": lot["lot_number"], "platform": lot["platform"], "title": lot["title"],
                "itemCount": lot["item_count"], "startingPrice": dollars(lot["starting_price"]),
                "bidCount": lot["bid_count"], "status": lot["status"], "createdAt": iso(lot["created_at"]),
                "updatedAt": iso(lot["updated_at"])}
        for key, name, convert in (("description", "description", str), ("reserve_price", "reservePrice", dollars),
                                   ("current_bid", "currentBid", dollars), ("scheduled_at", "scheduledAt", iso),
                                   ("winning_bid", "winningBid", dollars), ("winner_name", "winnerName", str)):
            if lot[key] is not None:
                item[name] = convert(lot[key])
        out_lots.append(item)
    for bid in sorted(bids, key=lambda b: (b["bid_at"], b["id"]), reverse=True):
        item = {"id": str(bid["id"]), "lotId": numbers[bid["lot_id"]], "bidderId": bid["bidder_id"],
                "platform": bid["platform"], "amount": dollars(bid["amount"]), "bidAt": iso(bid["bid_at"]),
                "isWinning": bool(bid["is_winning"]), "isAutoBid": bool(bid["is_auto_bid"])}
        if bid["bidder_name"]:
            item["bidderName"] = bid["bidder_name"]
        out_bids.append(item)
    return {"lots": out_lots, "bids": out_bids}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("server")
    parser.add_argument("store")
    parser.add_argument("--lots", type=int, default=10_000)
    parser.add_argument("--bids", type=int, default=50_000)
    parser.add_argument("--json", help="also write the records as a json-server database")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--no-reserves", action="store_true",
                        help="no lot has a reserve price (as for a file only HiBid's format carries reserves in)")
    args = parser.parse_args()
    if os.path.exists(args.store):
        raise SystemExit("%s exists; the seed goes into a new store" % args.store)
    create_schema(args.server, args.store)
    lots, bids, sequences = generate(args.lots, args.bids, args.seed)
    if args.no_reserves:
        for lot in lots:
            lot["reserve_price"] = None
    write_store(args.store, lots, bids, sequences)
    if args.json:
        with open(args.json, "w") as out:
            json.dump(wire(lots, bids), out)
    print("seeded %s: %d lots, %d bids" % (args.store, len(lots), len(bids)))


if __name__ == "__main__":
    main()
