import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, beforeEach, describe, it } from "node:test";
import { strFromU8, unzipSync } from "fflate";
import { pageSuite } from "./pageSuite.mjs";
import { storeApi } from "./storeApi.mjs";

// The platforms' listing files against the real backend: lots seeded through
// the API, one listing edited in the form, the lots picked on their cards and
// a file saved for each platform, read back as the bytes the browser saved.
// The tests tell one story in order.

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-listing-e2e-"));
const suite = pageSuite({ data: path.join(dataDir, "store.db") });
after(() => rmSync(dataDir, { recursive: true, force: true }));

const PHOTO = path.join(dataDir, "coin.jpg");
execFileSync("convert", ["-size", "640x480", "gradient:gold-gray", PHOTO]);

const COINS = "Silver Coins";
const STAMPS = "Stamp Albums";
const WHATNOT_NUMBER = "COINS1";

// Each file's CSV in the ZIP (the lots have photos) and the first record(s) it must begin with.
const FILES = [
  {
    platform: "WHATNOT",
    label: "Whatnot",
    csv: "whatnot-listings.csv",
    head: [
      "Category,Sub Category,Title,Description,Quantity,Type,Price,Shipping Profile,Offerable,Hazmat,Condition,Cost Per Item,SKU," +
        Array.from({ length: 8 }, (_, index) => `Image URL ${index + 1}`).join(","),
    ],
  },
  {
    platform: "EBAY",
    label: "eBay",
    csv: "ebay-listings.csv",
    head: [
      "Info,Version=1.0.0,Template=fx_category_template_EBAY_US",
      "*Action(SiteID=US|Country=US|Currency=USD|Version=1193|CC=UTF-8),CustomLabel,*Category,*Title,*ConditionID,PicURL,*Description," +
        "*Format,*Duration,*StartPrice,BuyItNowPrice,*Quantity,*Location,*DispatchTimeMax,*ReturnsAcceptedOption,ReturnsWithinOption," +
        "ShippingCostPaidByOption,ShippingType,ShippingService-1:Option,ShippingService-1:Cost",
    ],
  },
  {
    platform: "HIBID",
    label: "HiBid",
    csv: "hibid-lots.csv",
    head: ["Lot Number,Title,Description,Quantity,Category,Condition,Minimum Estimate Each,Maximum Estimate Each,Start Bid Each,Total Reserve"],
  },
  { platform: "PROXIBID", label: "Proxibid", csv: "proxibid-lots.csv", head: ["Lot Number,Lot Title,Lot Description,Quantity,Lot Type"] },
];

let page;
let api;

beforeEach(() => {
  ({ page } = suite);
  api = storeApi(suite.app);
});

const main = () => page.locator("main");
const card = (title) => main().locator(".group").filter({ has: page.getByRole("heading", { level: 2, name: title, exact: true }) });
const dialog = (heading) => page.locator(".rounded-2xl").filter({ has: page.getByRole("heading", { level: 2, name: heading, exact: true }) });
const listingOf = (lot, platform) => (lot.listings ?? []).find((listing) => listing.platform === platform);
const byTitle = async (title) => (await api.lots()).find((lot) => lot.title === title);

/** Exports the picked lots for `label` once the review shows `button`, and gives the saved file's name and bytes. */
async function exportFile(label, button, { again = false } = {}) {
  await main().getByLabel("Platform to export for").selectOption({ label });
  await main().getByRole("button", { name: `Export for ${label}`, exact: true }).click();
  const review = dialog(`Export for ${label}`);
  await review.getByText(`2 of 2 lots ready for ${label}.`).waitFor();
  const send = review.getByRole("button", { name: button, exact: true });
  if (again) {
    assert.equal(await send.isDisabled(), true, "a duplicate waits for the user's yes");
    await review.getByLabel("Export again anyway").check();
  }
  const [download] = await Promise.all([page.waitForEvent("download"), send.click()]);
  const fileName = download.suggestedFilename();
  await review.getByText(`Exported 2 lots for ${label}: ${fileName}`).waitFor();
  const bytes = await readFile(await download.path());
  await review.getByRole("button", { name: "Close", exact: true }).last().click();
  await review.waitFor({ state: "detached" });
  return { fileName, bytes };
}

describe("listing files", () => {
  it("seeds two lots with photos and the settings every platform needs", async () => {
    await api.call("PUT", "/api/settings", {
      body: {
        photoBaseUrl: "https://photos.example.com/gavelry/",
        platforms: {
          WHATNOT: { shippingProfile: "1-3 oz", hazmat: "Not Hazmat" },
          EBAY: { location: "Dayton, OH", shippingService: "USPSGroundAdvantage", shippingCost: 4.95 },
        },
      },
      status: 200,
    });
    const listings = [
      { platform: "EBAY", category: "11116", condition: "3000" },
      { platform: "HIBID", category: "Coins", condition: "Used" },
    ];
    for (const [title, description] of [[STAMPS, "Two albums of world stamps"], [COINS, "Twelve silver dollars"]]) {
      const lot = await api.createLot({ title, description, platform: "WHATNOT", startingPrice: 25, listingType: "AUCTION", quantity: 1, listings });
      await api.call("POST", `/api/lots/${lot.id}/photos`, { body: readFileSync(PHOTO), contentType: "image/jpeg", status: 201 });
    }
    const stamps = await byTitle(STAMPS);
    await api.call("PATCH", `/api/lots/${stamps.id}`, { body: { listings: [{ platform: "WHATNOT", category: "Antiques, Vintage & Ephemera > Postage Stamps" }] }, status: 200 });
    assert.deepEqual((await api.lots()).map((lot) => [lot.title, lot.listings.map((listing) => listing.platform)]), [
      [COINS, ["EBAY", "HIBID"]],
      [STAMPS, ["WHATNOT", "EBAY", "HIBID"]],
    ]);
  });

  it("the edit form gives a lot its Whatnot listing", async () => {
    await suite.open("/lots", "Auction Lots");
    await card(COINS).locator("button:has(svg.lucide-ellipsis-vertical)").press("Enter");
    await card(COINS).getByRole("menuitem", { name: "Edit", exact: true }).press("Enter");
    const form = dialog("Edit Auction Lot");
    await form.getByRole("button", { name: /^Whatnot/ }).click();
    const whatnot = form.getByRole("group", { name: "Whatnot listing" });
    assert.equal(await whatnot.getByLabel("Lot number").getAttribute("placeholder"), "Proposed at first export");
    await whatnot.getByLabel("Lot number").fill(WHATNOT_NUMBER);
    await whatnot.getByLabel("Category").fill("Coins & Money > Coins & Bullion");
    await form.getByRole("button", { name: "Save Changes" }).click();
    await form.waitFor({ state: "detached" });

    const coins = await byTitle(COINS);
    assert.deepEqual(listingOf(coins, "WHATNOT"), { platform: "WHATNOT", lotNumber: WHATNOT_NUMBER, category: "Coins & Money > Coins & Bullion" });
    assert.deepEqual(listingOf(coins, "EBAY"), { platform: "EBAY", category: "11116", condition: "3000" });
  });

  it("exports the picked lots for each platform; each file begins with the platform's header and is recorded on the lots", async () => {
    await suite.open("/lots", "Auction Lots");
    for (const title of [STAMPS, COINS]) await card(title).getByRole("checkbox", { name: `Select ${title}` }).press("Space");
    await main().getByText("2 selected", { exact: true }).waitFor();

    for (const { platform, label, csv, head } of FILES) {
      const { fileName, bytes } = await exportFile(label, "Export 2 lots");
      assert.match(fileName, new RegExp(`^gavelry-${platform.toLowerCase()}-\\d{8}-\\d{6}\\.zip$`), label);
      const entries = unzipSync(new Uint8Array(bytes));
      const lines = strFromU8(entries[csv]).replace(/^\uFEFF/, "").split(/\r?\n/);
      assert.deepEqual(lines.slice(0, head.length), head, label);

      const lots = await api.lots();
      for (const lot of lots) {
        const listing = listingOf(lot, platform);
        assert.ok(listing?.exportedAt, `${lot.title} is recorded as exported to ${label}`);
        assert.equal(listing.exportHash, createHash("sha256").update(entries[csv]).digest("hex"), `${label}: the hash is the listing file's`);
        assert.ok(entries[`photos/${listing.lotNumber}-1.jpg`], `${label}: the photo of ${lot.title}`);
      }
      const coins = lots.find((lot) => lot.title === COINS);
      // Proxibid's catalog counts from 1; the lots are exported newest first, Coins first.
      const proposed = { WHATNOT: WHATNOT_NUMBER, EBAY: coins.lotId, HIBID: coins.lotId.replace(/\D/g, ""), PROXIBID: "1" }[platform];
      assert.equal(listingOf(coins, platform).lotNumber, proposed, label);
    }
    // The list was loaded afresh after each file: the cards say where the lots went.
    await card(COINS).getByText("Exported to Whatnot, eBay, HiBid, Proxibid").waitFor();
  });

  it("a second Whatnot file waits for the user's yes to duplicate listings", async () => {
    await suite.open("/lots", "Auction Lots");
    await main().getByRole("button", { name: "Select all shown" }).click();
    const before = listingOf(await byTitle(COINS), "WHATNOT").exportedAt;
    await main().getByLabel("Platform to export for").selectOption({ label: "Whatnot" });
    await main().getByRole("button", { name: "Export for Whatnot", exact: true }).click();
    await dialog("Export for Whatnot").getByText(/^Exported to Whatnot on .+: exporting again makes a duplicate listing$/).first().waitFor();
    await dialog("Export for Whatnot").getByRole("button", { name: "Close", exact: true }).last().click();

    const { bytes } = await exportFile("Whatnot", "Export 2 lots (2 exported before)", { again: true });
    const again = listingOf(await byTitle(COINS), "WHATNOT");
    assert.notEqual(again.exportedAt, before);
    const listingFile = unzipSync(new Uint8Array(bytes))["whatnot-listings.csv"];
    assert.equal(again.exportHash, createHash("sha256").update(listingFile).digest("hex"));
  });
});
