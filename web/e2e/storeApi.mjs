// Talks to the store directly, as the browser suite's seed and witness: what
// the page shows is checked against what the API holds.
import assert from "node:assert/strict";

/** A client for `app`'s /api; every call asserts the status it expects. */
export function storeApi(app) {
  async function call(method, path, { body, contentType = "application/json", status } = {}) {
    const response = await fetch(app.url(path), {
      method,
      headers: body === undefined ? {} : { "Content-Type": contentType },
      body: body === undefined ? undefined : contentType === "application/json" ? JSON.stringify(body) : body,
    });
    const text = await response.text();
    if (status !== undefined) assert.equal(response.status, status, `${method} ${path}: ${text}`);
    return { status: response.status, headers: response.headers, body: text === "" ? undefined : JSON.parse(text) };
  }
  const ok = async (...args) => (await call(...args)).body;
  /** A whole list, following the Link header's next page until there is none. */
  async function all(path) {
    const items = [];
    for (let next = path; next !== undefined; ) {
      const answer = await call("GET", next, { status: 200 });
      items.push(...answer.body);
      next = /<([^>]*)>;\s*rel="next"/.exec(answer.headers.get("link") ?? "")?.[1];
    }
    return items;
  }
  return {
    call,
    lots: () => all("/api/lots?"),
    bids: () => all("/api/bids"),
    stats: () => ok("GET", "/api/stats", { status: 200 }),
    createLot: (lot) => ok("POST", "/api/lots", { body: lot, status: 201 }),
    setStatus: (id, change) => ok("POST", `/api/lots/${id}/status`, { body: change, status: 200 }),
    bid: (id, bid) => ok("POST", `/api/lots/${id}/bids`, { body: bid, status: 201 }),
    lot: (id) => ok("GET", `/api/lots/${id}`, { status: 200 }),
    photos: (id) => ok("GET", `/api/lots/${id}/photos`, { status: 200 }),
  };
}

/** A lot taken from creation through a live auction with `amounts` bid to its end, then `finish`ed. */
export async function auctionLot(api, lot, amounts, finish) {
  const created = await api.createLot(lot);
  await api.setStatus(created.id, { status: "LIVE" });
  for (const [index, amount] of amounts.entries()) await api.bid(created.id, { bidderId: `seed${index}`, amount });
  await api.setStatus(created.id, { status: "ENDED" });
  if (finish) await api.setStatus(created.id, finish);
  return created;
}

const round1 = (value) => Math.round(value * 10) / 10;

/**
 * The analytics of the current period worked out from the store's own
 * records, for a store whose every record is younger than the period.
 */
export function expectedAnalytics(lots, bids) {
  const sold = lots.filter((lot) => lot.status === "SOLD");
  const ended = lots.filter((lot) => ["ENDED", "SOLD", "NO_SALE"].includes(lot.status));
  const revenue = sold.reduce((sum, lot) => sum + lot.winningBid, 0);
  const lotsBidOn = new Set(bids.map((bid) => bid.lotId)).size;
  return {
    revenue,
    lotsSold: sold.length,
    conversionRate: ended.length === 0 ? 0 : round1((sold.length / ended.length) * 100),
    bidsPerLot: lotsBidOn === 0 ? 0 : round1(bids.length / lotsBidOn),
    lotsCreated: lots.length,
    bids: bids.length,
    averageWinningBid: sold.length === 0 ? 0 : Math.round((revenue / sold.length) * 100) / 100,
    platformLots: Object.fromEntries(
      ["WHATNOT", "HIBID", "PROXIBID", "PELLORA", "OTHER"].map((platform) => [
        platform,
        lots.filter((lot) => lot.platform === platform).length,
      ]),
    ),
  };
}
