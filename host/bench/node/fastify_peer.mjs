// The store's API as a web developer would write it in Node: Fastify over
// better-sqlite3, on the same SQLite file gavelry-server serves, with the
// same pragmas, answering the same JSON for the reads the benchmark times
// and for a durable create. A peer for the figures only, not a second
// implementation: no paging links, no other filters, no other routes.
//
// usage: node fastify_peer.mjs --data STORE.db [--port N] [--stats-over-rows]
// Prints its URL on one line once it listens. The statistics read the counts
// the schema's triggers keep (lot_counts, bid_totals), as a developer handed
// this schema would; --stats-over-rows counts the lots and bids themselves.
import Database from 'better-sqlite3';
import Fastify from 'fastify';
import { parseArgs } from 'node:util';

const { values: args } = parseArgs({
  options: {
    data: { type: 'string' },
    port: { type: 'string', default: '0' },
    'stats-over-rows': { type: 'boolean', default: false },
  },
});
if (!args.data) {
  console.error('usage: node fastify_peer.mjs --data STORE.db [--port N]');
  process.exit(2);
}

// As gavelry-server opens the file: a writer waits up to 10 s for another,
// commits reach the disk before they are answered, foreign keys are kept,
// and reads go through a memory map.
const db = new Database(args.data, { fileMustExist: true, timeout: 10_000 });
db.pragma('journal_mode = WAL');
db.pragma('synchronous = FULL');
db.pragma('foreign_keys = ON');
db.pragma('mmap_size = 2147418112');

const STATUSES = ['DRAFT', 'SCHEDULED', 'LIVE', 'ENDED', 'SOLD', 'NO_SALE'];
const PLATFORMS = ['WHATNOT', 'EBAY', 'HIBID', 'PROXIBID', 'PELLORA', 'OTHER'];
const PAGE = 50;
const RECENT = 5;

const LOT_COLUMNS = `id, lot_number, platform, title, description, item_count, starting_price, reserve_price,
  current_bid, bid_count, status, scheduled_at, created_at, updated_at, winning_bid, winner_name,
  listing_type, buy_now_price, quantity,
  (SELECT count(*) FROM photos WHERE photos.lot_id = lots.id) AS photo_count,
  (SELECT photos.id FROM photos WHERE photos.lot_id = lots.id ORDER BY position LIMIT 1) AS cover_photo_id`;

const sql = {
  lots: db.prepare(`SELECT ${LOT_COLUMNS} FROM lots ORDER BY created_at DESC, id DESC LIMIT ?`),
  lotsWithStatus: db.prepare(
    `SELECT ${LOT_COLUMNS} FROM lots WHERE status = ? ORDER BY created_at DESC, id DESC LIMIT ?`),
  // A page's listings in one go, in the order the platforms are shown.
  listings: db.prepare(`SELECT lot_id, platform, lot_number, category, condition, shipping_profile, listing_id,
      exported_at, export_hash FROM listings WHERE lot_id IN (SELECT value FROM json_each(?))
    ORDER BY lot_id, CASE platform WHEN 'WHATNOT' THEN 0 WHEN 'EBAY' THEN 1 WHEN 'HIBID' THEN 2 ELSE 3 END`),
  counts: db.prepare(args['stats-over-rows']
    ? `SELECT status, platform, count(*) AS lots,
         coalesce(sum(CASE WHEN status = 'SOLD' THEN winning_bid END), 0) AS revenue
       FROM lots GROUP BY status, platform`
    : 'SELECT status, platform, lots, revenue FROM lot_counts'),
  bidTotal: db.prepare(args['stats-over-rows'] ? 'SELECT count(*) FROM bids' : 'SELECT bids FROM bid_totals').pluck(),
  lotsCreated: db.prepare('SELECT count(*) FROM lots WHERE created_at >= ? AND created_at < ?').pluck(),
  bidsPlaced: db.prepare('SELECT count(*) FROM bids WHERE bid_at >= ? AND bid_at < ?').pluck(),
  recentBids: db.prepare(`SELECT bids.id, lots.lot_number, bids.bidder_id, bids.bidder_name, bids.platform,
      bids.amount, bids.bid_at, bids.is_winning, bids.is_auto_bid
    FROM bids JOIN lots ON lots.id = bids.lot_id ORDER BY bids.bid_at DESC, bids.id DESC LIMIT ?`),
  nextNumber: db.prepare(`INSERT INTO lot_sequence (day, last) VALUES (?, 1)
    ON CONFLICT (day) DO UPDATE SET last = last + 1 RETURNING last`).pluck(),
  insertLot: db.prepare(`INSERT INTO lots (lot_number, platform, title, description, item_count, starting_price,
      reserve_price, bid_count, status, scheduled_at, created_at, updated_at)
    VALUES (@lot_number, @platform, @title, @description, @item_count, @starting_price, @reserve_price, 0,
      @status, @scheduled_at, @created_at, @updated_at) RETURNING id`).pluck(),
};

// Money is kept as integer cents and written as dollars.
const dollars = (cents) => cents / 100;
const iso = (ms) => new Date(ms).toISOString();

function lotJson(row, listings) {
  const lot = { id: String(row.id), lotId: row.lot_number, platform: row.platform, title: row.title };
  if (row.description !== null) lot.description = row.description;
  lot.itemCount = row.item_count;
  lot.startingPrice = dollars(row.starting_price);
  if (row.reserve_price !== null) lot.reservePrice = dollars(row.reserve_price);
  if (row.current_bid !== null) lot.currentBid = dollars(row.current_bid);
  lot.bidCount = row.bid_count;
  lot.status = row.status;
  if (row.scheduled_at !== null) lot.scheduledAt = iso(row.scheduled_at);
  lot.createdAt = iso(row.created_at);
  lot.updatedAt = iso(row.updated_at);
  if (row.winning_bid !== null) lot.winningBid = dollars(row.winning_bid);
  if (row.winner_name !== null) lot.winnerName = row.winner_name;
  lot.photoCount = row.photo_count;
  if (row.cover_photo_id !== null) lot.coverPhotoId = String(row.cover_photo_id);
  if (row.listing_type !== null) lot.listingType = row.listing_type;
  if (row.buy_now_price !== null) lot.buyNowPrice = dollars(row.buy_now_price);
  if (row.quantity !== null) lot.quantity = row.quantity;
  lot.listings = listings;
  return lot;
}

function listingJson(row) {
  const listing = { platform: row.platform };
  if (row.lot_number !== null) listing.lotNumber = row.lot_number;
  if (row.category !== null) listing.category = row.category;
  if (row.condition !== null) listing.condition = row.condition;
  if (row.shipping_profile !== null) listing.shippingProfile = row.shipping_profile;
  if (row.listing_id !== null) listing.listingId = row.listing_id;
  if (row.exported_at !== null) listing.exportedAt = iso(row.exported_at);
  if (row.export_hash !== null) listing.exportHash = row.export_hash;
  return listing;
}

// Lot rows with their listings, read by a second statement for the page.
function lotsWithListings(rows) {
  const byLot = new Map(rows.map((row) => [row.id, []]));
  if (rows.length > 0) {
    for (const listing of sql.listings.all(JSON.stringify(rows.map((row) => row.id)))) {
      byLot.get(listing.lot_id).push(listingJson(listing));
    }
  }
  return rows.map((row) => lotJson(row, byLot.get(row.id)));
}

// Both statements in one snapshot, as a lot and its listings must agree.
const readPage = db.transaction((status, limit) =>
  lotsWithListings(status === undefined ? sql.lots.all(limit) : sql.lotsWithStatus.all(status, limit)));

function bidJson(row) {
  const bid = { id: String(row.id), lotId: row.lot_number, bidderId: row.bidder_id };
  if (row.bidder_name !== null) bid.bidderName = row.bidder_name;
  bid.platform = row.platform;
  bid.amount = dollars(row.amount);
  bid.bidAt = iso(row.bid_at);
  bid.isWinning = row.is_winning !== 0;
  bid.isAutoBid = row.is_auto_bid !== 0;
  return bid;
}

// The mean sale in whole cents, halves rounded up.
function averageCents(revenue, sold) {
  if (sold <= 0) return 0;
  const quotient = Math.floor(revenue / sold);
  const remainder = revenue - quotient * sold;
  return quotient + (remainder >= sold - remainder ? 1 : 0);
}

// [start, end) of the machine's local day holding `now`, in ms.
function localDay(now) {
  const start = new Date(now);
  start.setHours(0, 0, 0, 0);
  const end = new Date(start);
  end.setDate(end.getDate() + 1);
  return [start.getTime(), end.getTime()];
}

const readStats = db.transaction((now) => {
  const byStatus = Object.fromEntries(STATUSES.map((status) => [status, 0]));
  const byPlatform = Object.fromEntries(PLATFORMS.map((platform) => [platform, 0]));
  let totalLots = 0;
  let revenue = 0;
  for (const row of sql.counts.all()) {
    byStatus[row.status] += row.lots;
    byPlatform[row.platform] += row.lots;
    totalLots += row.lots;
    revenue += row.revenue;
  }
  const [start, end] = localDay(now);
  return {
    lotsCreatedToday: sql.lotsCreated.get(start, end),
    bidsToday: sql.bidsPlaced.get(start, end),
    activeLots: byStatus.LIVE,
    totalLots,
    totalBids: sql.bidTotal.get(),
    totalSold: byStatus.SOLD,
    totalNoSale: byStatus.NO_SALE,
    totalRevenue: dollars(revenue),
    averageSalePrice: dollars(averageCents(revenue, byStatus.SOLD)),
    byStatus,
    byPlatform,
    recentLots: lotsWithListings(sql.lots.all(RECENT)),
    recentBids: sql.recentBids.all(RECENT).map(bidJson),
  };
});

function dayText(ms) {
  const day = new Date(ms);
  return String(day.getFullYear()) + String(day.getMonth() + 1).padStart(2, '0') +
    String(day.getDate()).padStart(2, '0');
}

// Numbered from the per-day sequence and written in one transaction that
// takes the write lock at once.
const createLot = db.transaction((fields, now) => {
  const sequence = sql.nextNumber.get(dayText(now));
  const row = {
    lot_number: `AL-${dayText(now)}-${String(sequence).padStart(4, '0')}`,
    platform: fields.platform,
    title: fields.title.trim(),
    description: fields.description ?? null,
    item_count: fields.itemCount ?? 1,
    starting_price: Math.round(fields.startingPrice * 100),
    reserve_price: fields.reservePrice == null ? null : Math.round(fields.reservePrice * 100),
    current_bid: null,
    bid_count: 0,
    status: fields.scheduledAt ? 'SCHEDULED' : 'DRAFT',
    scheduled_at: fields.scheduledAt ? Date.parse(fields.scheduledAt) : null,
    created_at: now,
    updated_at: now,
    winning_bid: null,
    winner_name: null,
    listing_type: null,
    buy_now_price: null,
    quantity: null,
    photo_count: 0,
    cover_photo_id: null,
  };
  row.id = sql.insertLot.get(row);
  return lotJson(row, []);
});

const money = { type: 'number', minimum: 0, maximum: 1_000_000_000, multipleOf: 0.01 };
const newLotSchema = {
  type: 'object',
  required: ['title', 'platform', 'startingPrice'],
  properties: {
    title: { type: 'string', minLength: 1, maxLength: 200, pattern: '\\S' },
    description: { type: ['string', 'null'], maxLength: 5000 },
    platform: { enum: PLATFORMS },
    startingPrice: money,
    reservePrice: { ...money, type: ['number', 'null'] },
    itemCount: { type: 'integer', minimum: 1, maximum: 100_000 },
    scheduledAt: { type: ['string', 'null'], minLength: 1 },
  },
};

const app = Fastify({ logger: false });
const headers = { 'cache-control': 'no-store' };

app.get('/api/lots', (request, reply) => {
  const { status } = request.query;
  if (status !== undefined && !STATUSES.includes(status)) {
    return reply.code(422).send({ title: 'Unknown status', errors: [{ field: 'status' }] });
  }
  return reply.headers(headers).send(readPage.deferred(status, PAGE));
});

app.get('/api/stats', (request, reply) => reply.headers(headers).send(readStats.deferred(Date.now())));

app.post('/api/lots', { schema: { body: newLotSchema } }, (request, reply) => {
  const lot = createLot.immediate(request.body, Date.now());
  return reply.code(201).headers(headers).header('location', `/api/lots/${lot.id}`).send(lot);
});

const address = await app.listen({ host: '127.0.0.1', port: Number(args.port) });
console.log(address.replace(/\/?$/, '/'));

// Stopped by a signal: close the listener, then the file (which checkpoints
// the write-ahead log as the last connection out).
for (const signal of ['SIGTERM', 'SIGINT']) {
  process.once(signal, async () => {
    await app.close();
    db.close();
  });
}
