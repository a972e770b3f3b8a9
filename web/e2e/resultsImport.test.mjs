import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, beforeEach, describe, it } from "node:test";
import { pageSuite } from "./pageSuite.mjs";
import { storeApi } from "./storeApi.mjs";

// A platform's results report against the real backend on a fresh SQLite
// file: lots given eBay lot numbers through the API, eBay's active listings
// report read, previewed and applied on the Settings page, and a CSV of
// another kind mapped once in the dialog. The tests tell one story in order.

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-results-e2e-"));
const suite = pageSuite({ data: path.join(dataDir, "store.db") });
after(() => rmSync(dataDir, { recursive: true, force: true }));

const LAMP = "Brass Lamp";
const CHAIR = "Oak Chair";
const CLOCK = "Mantel Clock";

/** A CSV as the platforms write it: a BOM, CRLF line ends. */
const csv = (rows) => Buffer.from(`\uFEFF${rows.map((cells) => cells.join(",")).join("\r\n")}\r\n`);

const EBAY_HEADER = [
  "Item number", "Title", "Variation details", "Custom label (SKU)", "Available quantity", "Format", "Currency", "Start price",
  "Auction Buy It Now price", "Reserve price", "Current price", "Sold quantity", "Watchers", "Bids", "Start date", "End date",
];
const EBAY_REPORT = csv([
  EBAY_HEADER,
  ["225123456789", LAMP, "", "LAMP-1", "0", "Auction", "USD", "10.00", "", "", "45.50", "1", "3", "7", "Dec-01-26 10:00:00 PST", "Dec-08-26 10:00:00 PST"],
  ["225987654321", "Tin Toy Truck", "", "TRUCK-9", "1", "Auction", "USD", "5.00", "", "", "5.00", "0", "0", "0", "Dec-01-26 10:00:00 PST", "Dec-08-26 10:00:00 PST"],
]);

const HOUSE_HEADER = ["Sale Lot", "Hammer", "Paddle", "Sold On"];

let page;
let api;

beforeEach(() => {
  ({ page } = suite);
  api = storeApi(suite.app);
});

const main = () => page.locator("main");
const dialog = () => page.getByRole("dialog", { name: "Import results" });
const card = (title) => main().locator(".group").filter({ has: page.getByRole("heading", { level: 2, name: title, exact: true }) });
const byTitle = async (title) => (await api.lots()).find((lot) => lot.title === title);

async function chooseReport(name, buffer) {
  await suite.open("/settings", "Settings");
  await page.getByLabel("Results report (CSV)").setInputFiles({ name, mimeType: "text/csv", buffer });
  await dialog().waitFor();
}

/** Drops `buffer` as a file onto `target`, as a drag from the desktop does. */
async function dropReport(target, name, buffer) {
  const transfer = await page.evaluateHandle(
    ([fileName, bytes]) => {
      const data = new DataTransfer();
      data.items.add(new File([new Uint8Array(bytes)], fileName, { type: "text/csv" }));
      return data;
    },
    [name, [...buffer]],
  );
  for (const type of ["dragenter", "dragover", "drop"]) await target.dispatchEvent(type, { dataTransfer: transfer });
}

describe("results import", () => {
  it("seeds lots, two of them with eBay lot numbers", async () => {
    for (const [title, lotNumber] of [[LAMP, "LAMP-1"], [CHAIR, "CHAIR-2"], [CLOCK, null]]) {
      const lot = await api.createLot({ title, description: `A ${title.toLowerCase()}`, platform: "EBAY", startingPrice: 10 });
      if (lotNumber) await api.call("PATCH", `/api/lots/${lot.id}`, { body: { listings: [{ platform: "EBAY", lotNumber }] }, status: 200 });
    }
    const lamp = await byTitle(LAMP);
    assert.equal(lamp.listings.find((listing) => listing.platform === "EBAY").lotNumber, "LAMP-1");
  });

  it("previews eBay's active listings report by outcome and marks the sold lot sold", async () => {
    await chooseReport("ebay-active-listings.csv", EBAY_REPORT);
    await dialog().getByRole("heading", { level: 3, name: "eBay active listings report" }).waitFor();
    await dialog().getByText("1 lot will be marked sold, 1 row matches no lot.", { exact: true }).waitFor();

    const lamp = await byTitle(LAMP);
    const sold = dialog().getByRole("listitem", { name: "Line 2" });
    assert.match(await sold.textContent(), new RegExp(`${lamp.lotId}${LAMP}Sold at \\$45\\.50`));
    assert.deepEqual(await sold.getByRole("list", { name: "Changes" }).getByRole("listitem").allTextContents(), [
      "Status: Draft → Sold",
      "Winning bid: none → $45.50",
      "Current bid: none → $45.50",
      "Bids: 0 → 7",
      "Listing id: none → 225123456789",
    ]);
    assert.match(await dialog().getByRole("listitem", { name: "Line 3" }).textContent(), /No lot has the eBay lot number TRUCK-9/);
    assert.equal((await byTitle(LAMP)).status, "DRAFT", "a preview writes nothing");

    await dialog().getByRole("button", { name: "Mark 1 lot sold" }).click();
    await dialog().getByRole("status").filter({ hasText: "Applied the eBay active listings report: 1 lot was marked sold." }).waitFor();
    const after = await byTitle(LAMP);
    assert.equal(after.status, "SOLD");
    assert.equal(after.winningBid, 45.5);
    assert.equal(after.listings.find((listing) => listing.platform === "EBAY").listingId, "225123456789");
    assert.equal((await byTitle(CHAIR)).status, "DRAFT");

    await dialog().getByRole("link", { name: "Show the lots" }).click();
    await card(LAMP).getByText("Sold", { exact: true }).waitFor();
    assert.match(await card(LAMP).textContent(), /Winning Bid\$45\.50/);
    assert.equal(await card(CHAIR).getByText("Draft", { exact: true }).isVisible(), true);
  });

  it("the same file dropped onto the page again says when it was imported and offers no apply", async () => {
    await suite.open("/settings", "Settings");
    await dropReport(page.getByRole("heading", { level: 1, name: "Settings" }), "ebay-active-listings.csv", EBAY_REPORT);
    await dialog().getByText(/^This file was imported on .+: it cannot be applied again\.$/).waitFor();
    await dialog().getByText("1 row matches no lot, 1 row was imported before.", { exact: true }).waitFor();
    assert.deepEqual(await dialog().getByRole("button").allTextContents(), ["", "Close"]);
    await dialog().getByRole("button", { name: "Close" }).last().click();
    await dialog().waitFor({ state: "detached" });
  });

  it("a CSV of another kind is mapped once in the dialog, then applied", async () => {
    const chair = await byTitle(CHAIR);
    await chooseReport("tri-county.csv", csv([HOUSE_HEADER, [chair.lotId, "$30.00", "paddle 17", "2026-12-10"]]));
    const form = dialog().getByRole("form", { name: "Mapping for this file" });
    await form.waitFor();
    assert.deepEqual(await form.getByLabel("Price").locator("option").allTextContents(), ["none", ...HOUSE_HEADER]);

    await form.getByLabel("Name").fill("Tri-County Auction House");
    await form.getByLabel("Lot number").selectOption({ label: "none" });
    await form.getByLabel("Price").selectOption({ label: "none" });
    await form.getByRole("button", { name: "Save mapping and read the file" }).click();
    await form.getByText("Choose the column of the lot number or the title.").waitFor();
    await form.getByText("Choose the column of the price.").waitFor();
    assert.deepEqual((await api.call("GET", "/api/import/mappings", { status: 200 })).body, { mappings: [] }, "nothing is sent while the form has faults");

    await form.getByLabel("Platform").selectOption({ label: "The lot's own number" });
    await form.getByLabel("Lot number").selectOption({ label: "Sale Lot" });
    await form.getByLabel("Price").selectOption({ label: "Hammer" });
    await form.getByLabel("Buyer").selectOption({ label: "Paddle" });
    await form.getByLabel("Date").selectOption({ label: "Sold On" });
    await form.getByRole("button", { name: "Save mapping and read the file" }).click();

    await dialog().getByRole("heading", { level: 3, name: "Tri-County Auction House" }).waitFor();
    await dialog().getByText("1 lot will be marked sold.", { exact: true }).waitFor();
    assert.deepEqual((await api.call("GET", "/api/import/mappings", { status: 200 })).body.mappings, [
      {
        name: "Tri-County Auction House",
        header: HOUSE_HEADER,
        platform: null,
        columns: { lotNumber: "Sale Lot", title: null, price: "Hammer", buyer: "Paddle", date: "Sold On" },
      },
    ]);
    await dialog().getByRole("button", { name: "Mark 1 lot sold" }).click();
    await dialog().getByRole("status").filter({ hasText: "1 lot was marked sold." }).waitFor();
    const sold = await byTitle(CHAIR);
    assert.deepEqual([sold.status, sold.winningBid, sold.winnerName], ["SOLD", 30, "paddle 17"]);
  });

  it("a second file with the same header goes straight to the preview", async () => {
    const clock = await byTitle(CLOCK);
    await chooseReport("tri-county-week-2.csv", csv([HOUSE_HEADER, [clock.lotId, "$120.00", "paddle 4", "2026-12-12"]]));
    await dialog().getByRole("heading", { level: 3, name: "Tri-County Auction House" }).waitFor();
    await dialog().getByText("1 lot will be marked sold.", { exact: true }).waitFor();
    assert.equal(await dialog().getByRole("form", { name: "Mapping for this file" }).count(), 0);
    await dialog().getByRole("button", { name: "Mark 1 lot sold" }).click();
    await dialog().getByRole("status").filter({ hasText: "1 lot was marked sold." }).waitFor();
    assert.equal((await byTitle(CLOCK)).winningBid, 120);
  });
});
