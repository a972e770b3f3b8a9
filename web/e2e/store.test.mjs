import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, beforeEach, describe, it } from "node:test";
import { pageSuite } from "./pageSuite.mjs";
import { watchAppPage } from "./pageWatch.mjs";
import { auctionLot, expectedAnalytics, storeApi } from "./storeApi.mjs";

// The document against the real backend on a fresh SQLite file: nothing is
// mocked. The tests tell one story in order, each leaving the store as the
// next one expects it.

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-store-e2e-"));
const suite = pageSuite({ data: path.join(dataDir, "store.db") });
after(() => rmSync(dataDir, { recursive: true, force: true }));

let page;
let api;
let apiRequests;

beforeEach(() => {
  ({ page } = suite);
  api = storeApi(suite.app);
  ({ api: apiRequests } = watchAppPage(suite));
});

const money = (amount) => new Intl.NumberFormat("en-US", { style: "currency", currency: "USD" }).format(amount);
const main = () => page.locator("main");
/** The value printed right after a label: stat cards, metric cards, tiles. */
const valueAfter = (label) => main().getByText(label, { exact: true }).locator("xpath=following-sibling::*[1]");
const cardTitles = () => main().locator("h2.text-lg").allTextContents();
const card = (title) => main().locator(".group").filter({ has: page.getByRole("heading", { level: 2, name: title, exact: true }) });
const dialog = (heading) => page.locator(".rounded-2xl").filter({ has: page.getByRole("heading", { level: 2, name: heading, exact: true }) });

/**
 * Picks `item` from the menu of the card titled `title`, by keyboard: a card
 * tilts towards the pointer, so a quick click can land beside a control that
 * the tilt is still turning.
 */
async function pick(title, item) {
  await card(title).locator("button:has(svg.lucide-ellipsis-vertical)").press("Enter");
  await card(title).getByRole("menuitem", { name: item, exact: true }).press("Enter");
}

/** Waits until the grid shows exactly `titles`, in order. */
const waitForTitles = (titles) =>
  page.waitForFunction(
    (wanted) => JSON.stringify([...document.querySelectorAll("main h2.text-lg")].map((h) => h.textContent)) === wanted,
    JSON.stringify(titles),
  );

describe("an empty store", () => {
  it("announces itself in the page head and answers /api with its header", async () => {
    await suite.open("/", "Dashboard");
    assert.equal(await page.locator('meta[name="gavelry-store"]').getAttribute("content"), "sqlite");
    const answer = await api.call("GET", "/api/stats", { status: 200 });
    assert.equal(answer.headers.get("gavelry-store"), "sqlite");
  });

  it("shows zeros and next steps on every page, and no sample anywhere", async () => {
    await suite.open("/", "Dashboard");
    await valueAfter("Total Revenue").waitFor();
    for (const [label, value] of [["Active Lots", "0"], ["Today's Bids", "0"], ["Total Revenue", "$0.00"], ["Total Sold", "0"]]) {
      assert.equal(await valueAfter(label).textContent(), value, label);
    }
    assert.equal(await main().getByText("No recent lots").isVisible(), true);
    await main().getByRole("link", { name: "Create Lot" }).click();
    await dialog("Create Auction Lot").waitFor();
    await dialog("Create Auction Lot").getByRole("button", { name: "Cancel" }).click();

    await main().getByText("No lots yet").waitFor();
    assert.deepEqual(await cardTitles(), []);

    await suite.open("/bids", "Bids");
    await main().getByText("No bids yet").waitFor();
    assert.equal(await valueAfter("Total Bids").textContent(), "0");

    await suite.open("/schedule", "Schedule");
    await main().getByRole("link", { name: "Schedule a Lot" }).waitFor();
    assert.equal(await main().getByText("No upcoming auctions scheduled").isVisible(), true);
    for (const sample of ["Gaming Console Bundle", "BulkBuyer Inc", "$45,280.50", "Mixed Electronics Pallet"]) {
      assert.equal(await page.getByText(sample).count(), 0, sample);
    }
  });
});

describe("creating and editing lots", () => {
  it("a create the backend refuses shows its field errors, keeps the form and writes nothing", async () => {
    await suite.open("/lots", "Auction Lots");
    await main().getByText("No lots yet").waitFor();
    await page.getByRole("button", { name: "Create Lot" }).first().click();
    const form = dialog("Create Auction Lot");
    // Blanks pass the browser's own `required` check; the form's field check refuses them.
    await form.getByLabel("Title").fill("   ");
    await form.getByLabel("Starting Price").fill("10");
    await form.getByRole("button", { name: "Create Lot" }).click();
    await form.locator("#title-error").waitFor();
    assert.equal((await form.locator("#title-error").textContent()).trim(), "must not be blank");
    assert.equal(await form.getByRole("alert").count(), 0);

    // The form has no rule for dates: this one reaches the backend, which refuses it.
    await form.getByLabel("Title").fill("Cameras");
    await form.getByLabel("Scheduled At").fill("1900-01-01T12:00");
    await form.getByRole("button", { name: "Create Lot" }).click();

    await form.locator("#scheduledAt-error").waitFor();
    assert.notEqual((await form.locator("#scheduledAt-error").textContent()).trim(), "");
    assert.equal(await form.getByLabel("Scheduled At").getAttribute("aria-invalid"), "true");
    assert.equal(await form.locator("#title-error").count(), 0);
    assert.match(await form.getByRole("alert").textContent(), /^Could not create the lot: .+ Nothing was changed\./);
    assert.equal(await form.isVisible(), true);
    assert.deepEqual(await api.lots(), []);
  });

  it("a created lot comes first and is still there after a reload", async () => {
    await api.createLot({ title: "Stamp Albums", description: "", platform: "OTHER", startingPrice: 5 });
    await suite.open("/lots", "Auction Lots");
    await waitForTitles(["Stamp Albums"]);

    await page.getByRole("button", { name: "Create Lot" }).first().click();
    const form = dialog("Create Auction Lot");
    await form.getByLabel("Title").fill("Vintage Cameras");
    await form.getByLabel("Description").fill("Film bodies and lenses");
    await form.getByLabel("Platform").selectOption("HIBID");
    await form.getByLabel("Starting Price").fill("25");
    await form.getByLabel("Item Count").fill("4");
    await form.getByRole("button", { name: "Create Lot" }).click();
    await form.waitFor({ state: "detached" });
    // The photo step follows; photos are the browser suite's photos.test.mjs.
    await dialog("Add Photos").getByRole("button", { name: "Done" }).click();
    await dialog("Add Photos").waitFor({ state: "detached" });
    await waitForTitles(["Vintage Cameras", "Stamp Albums"]);
    assert.equal(await card("Vintage Cameras").getByText("4 items").isVisible(), true);

    await page.reload();
    await waitForTitles(["Vintage Cameras", "Stamp Albums"]);
    const [stored] = await api.lots();
    assert.deepEqual(
      [stored.title, stored.platform, stored.startingPrice, stored.itemCount, stored.status],
      ["Vintage Cameras", "HIBID", 25, 4, "DRAFT"],
    );
  });

  it("Edit saves the changes; a draft given a date becomes scheduled", async () => {
    await suite.open("/lots", "Auction Lots");
    await waitForTitles(["Vintage Cameras", "Stamp Albums"]);
    await pick("Vintage Cameras", "Edit");
    const form = dialog("Edit Auction Lot");
    assert.equal(await form.getByLabel("Title").inputValue(), "Vintage Cameras");
    await form.getByLabel("Title").fill("Vintage Film Cameras");
    await form.getByLabel("Scheduled At").fill("2031-01-15T10:30");
    await form.getByRole("button", { name: "Save Changes" }).click();
    await form.waitFor({ state: "detached" });

    await waitForTitles(["Vintage Film Cameras", "Stamp Albums"]);
    assert.equal(await card("Vintage Film Cameras").getByText("Scheduled", { exact: true }).isVisible(), true);
    assert.equal(await card("Vintage Film Cameras").getByText("Jan 15, 2031, 10:30 AM").isVisible(), true);
    const patch = apiRequests.sent.find((request) => request.path.startsWith("/api/lots/") && request.body);
    assert.deepEqual(JSON.parse(patch.body), { title: "Vintage Film Cameras", scheduledAt: "2031-01-15T10:30" });

    await suite.open("/schedule", "Schedule");
    await main().getByRole("heading", { level: 3, name: "Vintage Film Cameras" }).waitFor();
  });
});

describe("an auction from start to sale", () => {
  const TITLE = "Coin Collection";

  it("starts, takes bids (refusing a low one), ends and is sold; dashboard and bids follow", async () => {
    await api.createLot({ title: TITLE, description: "Silver coins", platform: "PELLORA", startingPrice: 20 });
    await suite.open("/lots", "Auction Lots");
    await card(TITLE).waitFor();

    await pick(TITLE, "Start");
    await card(TITLE).getByText("Live", { exact: true }).waitFor();

    await pick(TITLE, "Record Bid");
    const details = dialog(TITLE);
    await details.getByText("No bids on this lot yet").waitFor();
    const bid = async (bidderId, name, amount, auto) => {
      await details.getByLabel("Bidder ID").fill(bidderId);
      await details.getByLabel("Bidder Name").fill(name);
      await details.getByLabel("Amount").fill(String(amount));
      if (auto) await details.getByRole("checkbox", { name: "Auto bid" }).check();
      await details.getByRole("button", { name: "Record Bid" }).click();
    };
    await bid("b1", "Ann", 30, false);
    await details.getByText("Bids (1)").waitFor();
    await bid("b9", "", 25, false);
    assert.match(await details.getByRole("alert").textContent(), /^Could not record the bid: .+ Nothing was changed\./);
    await bid("b2", "Bo", 45, true);
    await details.getByText("Bids (2)").waitFor();
    await details.getByRole("button", { name: "Close" }).click();
    await valueWithin(card(TITLE), "Current Bid", "$45.00");

    await pick(TITLE, "End");
    await card(TITLE).getByText("Ended", { exact: true }).waitFor();
    await pick(TITLE, "Record Sale");
    const sale = dialog(TITLE);
    await sale.getByLabel("Winning Bid").waitFor();
    assert.equal(await sale.getByLabel("Winning Bid").inputValue(), "45");
    assert.equal(await sale.getByLabel("Winner Name").inputValue(), "Bo");
    await sale.getByRole("button", { name: "Record Sale" }).click();
    await sale.getByLabel("Winning Bid").waitFor({ state: "detached" });
    await sale.getByRole("button", { name: "Close" }).click();
    await card(TITLE).getByText("Sold", { exact: true }).waitFor();
    assert.equal(await card(TITLE).getByText("Winner: Bo").isVisible(), true);

    await suite.open("/", "Dashboard");
    await valueAfter("Total Revenue").waitFor();
    const stats = await api.stats();
    assert.deepEqual(
      [await valueAfter("Total Revenue").textContent(), await valueAfter("Total Sold").textContent(), stats.totalRevenue, stats.totalSold],
      ["$45.00", "1", 45, 1],
    );
    assert.equal(await main().getByText("Bo", { exact: true }).first().isVisible(), true);

    await suite.open("/bids", "Bids");
    await valueAfter("Total Bids").waitFor();
    assert.equal(await valueAfter("Total Bids").textContent(), "2");
    assert.equal(await valueAfter("Highest Bid").textContent(), "$45.00");
  });
});

/** Waits until the figure `label` of `scope` reads `value`. */
async function valueWithin(scope, label, value) {
  const figure = scope.getByText(label, { exact: true }).locator("xpath=following-sibling::*[1]");
  await figure.filter({ hasText: value }).waitFor();
}

describe("deleting a lot", () => {
  it("asks first: Cancel keeps it, Delete removes it from the page and the store", async () => {
    const doomed = await api.createLot({ title: "Broken Radios", description: "", platform: "OTHER", startingPrice: 1 });
    await suite.open("/lots", "Auction Lots");
    await card("Broken Radios").waitFor();

    await pick("Broken Radios", "Delete");
    await dialog("Delete Lot").getByRole("button", { name: "Cancel" }).click();
    await dialog("Delete Lot").waitFor({ state: "detached" });
    assert.equal(await card("Broken Radios").count(), 1);

    await pick("Broken Radios", "Delete");
    await dialog("Delete Lot").getByRole("button", { name: "Delete" }).click();
    await card("Broken Radios").waitFor({ state: "detached" });
    assert.equal((await api.call("GET", `/api/lots/${doomed.id}`)).status, 404);
  });
});

describe("analytics", () => {
  it("show for 30 and 7 days the figures worked out from the store's records", async () => {
    await auctionLot(api, { title: "Watch Lot", description: "", platform: "WHATNOT", startingPrice: 50 }, [100], {
      status: "SOLD",
      winningBid: 100,
      winnerName: "Cy",
    });
    await auctionLot(api, { title: "Lamp Lot", description: "", platform: "HIBID", startingPrice: 40 }, [50, 60], { status: "NO_SALE" });
    await auctionLot(api, { title: "Rug Lot", description: "", platform: "HIBID", startingPrice: 10 }, [12], undefined);
    const expected = expectedAnalytics(await api.lots(), await api.bids());
    assert.ok(expected.lotsSold === 2 && expected.bids === 6, JSON.stringify(expected));

    await suite.open("/analytics", "Analytics");
    for (const [choice, caption] of [[null, "Last 30 days"], ["7 Days", "Last 7 days"]]) {
      if (choice) await page.getByRole("button", { name: choice }).click();
      await main().getByText(caption, { exact: true }).waitFor();
      const shown = {};
      for (const label of ["Total Revenue", "Lots Sold", "Conversion Rate", "Avg Bids/Lot", "Avg Winning Bid", "Total Lots Created", "Total Bids"]) {
        shown[label] = await valueAfter(label).textContent();
      }
      assert.deepEqual(shown, {
        "Total Revenue": money(expected.revenue),
        "Lots Sold": String(expected.lotsSold),
        "Conversion Rate": `${expected.conversionRate}%`,
        "Avg Bids/Lot": expected.bidsPerLot.toFixed(1),
        "Avg Winning Bid": money(expected.averageWinningBid),
        "Total Lots Created": String(expected.lotsCreated),
        "Total Bids": String(expected.bids),
      }, caption);
      for (const [platform, label] of [["WHATNOT", "Whatnot"], ["HIBID", "HiBid"]]) {
        const row = main().locator(".space-y-4 > div").filter({ hasText: label });
        assert.match(await row.textContent(), new RegExp(`\\(${expected.platformLots[platform]} lots\\)`), label);
      }
      assert.equal(await main().locator(".bg-gradient-to-t").count(), 4, "four trend buckets");
    }
    assert.deepEqual(
      apiRequests.requests.filter((request) => request.includes("analytics")),
      ["GET /api/analytics?days=30", "GET /api/analytics?days=7"],
    );
  });
});

describe("export and import", () => {
  it("exports the lots and the bids as CSV downloads", async () => {
    await suite.open("/settings", "Settings");
    const [download] = await Promise.all([page.waitForEvent("download"), main().getByRole("button", { name: "Export Lots" }).click()]);
    assert.match(download.suggestedFilename(), /^gavelry-lots-\d{8}\.csv$/);
    const lines = (await readFile(await download.path(), "utf8")).split("\r\n");
    assert.equal(
      lines[0],
      "id,lotId,platform,title,description,itemCount,startingPrice,reservePrice,currentBid,bidCount,status,scheduledAt,createdAt,updatedAt,winningBid,winnerName",
    );
    const coins = lines.find((line) => line.includes(",Coin Collection,"));
    assert.match(coins, /,PELLORA,Coin Collection,Silver coins,1,20\.00,,45\.00,2,SOLD,.*,45\.00,Bo$/);

    const [bids] = await Promise.all([page.waitForEvent("download"), main().getByRole("button", { name: "Export Bids" }).click()]);
    assert.match(bids.suggestedFilename(), /^gavelry-bids-\d{8}\.csv$/);
    const bidLines = (await readFile(await bids.path(), "utf8")).split("\r\n").filter(Boolean);
    assert.equal(bidLines[0], "id,lotId,bidderId,bidderName,platform,amount,bidAt,isWinning,isAutoBid");
    assert.equal(bidLines.length - 1, (await api.bids()).length);
  });

  const chooseFile = (csv) =>
    main().getByLabel("CSV file of lots").setInputFiles({ name: "lots.csv", mimeType: "text/csv", buffer: Buffer.from(csv) });

  it("a file with faults lists them by row and column, and a failing import writes nothing", async () => {
    const before = (await api.lots()).length;
    await suite.open("/settings", "Settings");
    await chooseFile("title,platform,startingPrice\r\nGood Lot,HIBID,10\r\nBad Lot,HIBID,ten\r\n");
    const problems = main().getByRole("list", { name: "Problems in the file" });
    await problems.waitFor();
    assert.match(await problems.textContent(), /Row 3, startingPrice:/);
    assert.equal(await main().getByRole("button", { name: "Import", exact: true }).isDisabled(), true);

    const refused = await api.call("POST", "/api/import/lots?dryRun=false", {
      body: "title,platform,startingPrice\r\nGood Lot,HIBID,10\r\nBad Lot,HIBID,ten\r\n",
      contentType: "text/csv",
    });
    assert.equal(refused.status, 422);
    assert.equal((await api.lots()).length, before, "nothing was written");
  });

  it("a good file is checked, then imported on confirmation with new lot numbers", async () => {
    const before = (await api.lots()).length;
    await suite.open("/settings", "Settings");
    await chooseFile("title,platform,startingPrice,lotId\r\nImported Clocks,WHATNOT,15,AL-20200101-0001\r\n\"Maps, old\",OTHER,7.5,\r\n");
    const review = main().getByRole("table", { name: "Lots to create" });
    await review.waitFor();
    assert.deepEqual(await review.locator("tbody tr td:nth-child(2)").allTextContents(), ["Imported Clocks", "Maps, old"]);
    assert.match(await main().textContent(), /lot numbers in the file are not kept/);
    assert.equal((await api.lots()).length, before, "a dry run writes nothing");

    await main().getByRole("button", { name: "Import 2 Lots" }).click();
    await main().getByText("Imported 2 lots.").waitFor();
    const created = await main().getByRole("table", { name: "Lots created" }).locator("tbody tr td:nth-child(6)").allTextContents();
    assert.equal(created.length, 2);
    for (const cell of created) assert.match(cell, /^AL-\d{8}-\d{4,}/);
    assert.ok(!created[0].startsWith("AL-20200101-0001"), "the file's lot number is not kept");

    await suite.open("/lots", "Auction Lots");
    await card("Imported Clocks").waitFor();
    await card("Maps, old").waitFor();
  });
});

describe("backups", () => {
  it("Back up now lists a new backup; Restore asks, brings it back and keeps the store it replaced", async () => {
    await suite.open("/settings", "Settings");
    await main().getByRole("button", { name: "Back up now" }).click();
    // The click answers at once; the checked copy takes its time on a busy machine.
    let made;
    for (const deadline = Date.now() + 20_000; !made && Date.now() < deadline; await new Promise((r) => setTimeout(r, 200))) {
      made = (await api.call("GET", "/api/backups", { status: 200 })).body.backups.find((b) => b.kind === "manual");
    }
    assert.ok(made, "a manual backup is listed by the API");
    await main().getByText(made.name).waitFor();
    const lotsThen = (await api.lots()).length;

    await api.call("POST", "/api/lots", { body: { title: "After the backup", platform: "OTHER", startingPrice: 1 }, status: 201 });
    assert.equal((await api.lots()).length, lotsThen + 1);

    const row = main().getByRole("list", { name: "Backup files" }).getByRole("listitem").filter({ hasText: made.name });
    await row.getByRole("button", { name: /Restore/ }).click();
    await page.getByText("The store as it is now is kept as a backup first.").waitFor();
    await page.locator("button", { hasText: /^Restore$/ }).last().click();
    await main().getByText(/^Restored the backup of .*; the store as it was is kept as .*-before-restore\.db\.$/).waitFor();

    const lots = await api.lots();
    assert.equal(lots.length, lotsThen, "the lot made after the backup is gone with the restore");
    assert.ok(!lots.some((l) => l.title === "After the backup"));
    const listed = (await api.call("GET", "/api/backups", { status: 200 })).body.backups;
    const kept = listed.find((b) => b.kind === "before-restore");
    assert.equal(kept.lots, lotsThen + 1, "the replaced store is among the backups");
  });
});

describe("settings", () => {
  it("Save Changes keeps them in the store: a reload shows them, a refused field is named and nothing changes", async () => {
    await suite.open("/settings", "Settings");
    const field = (label) => main().getByLabel(label, { exact: true });
    await field("Photo base URL").waitFor();
    await main().getByRole("switch", { name: "Daily Email Digest" }).click();
    await field("Photo base URL").fill("https://photos.example.com/lots/");
    await field("Item location").fill("  Dayton, OH ");
    await main().getByLabel("Hazmat").selectOption("Hazmat - Lithium Battery");
    await page.getByRole("button", { name: "Save Changes" }).click();
    await page.getByRole("button", { name: "Saved" }).waitFor();

    const kept = (await api.call("GET", "/api/settings", { status: 200 })).body;
    assert.equal(kept.photoBaseUrl, "https://photos.example.com/lots/");
    assert.equal(kept.platforms.EBAY.location, "Dayton, OH", "blanks around a typed value are not kept");
    assert.equal(kept.platforms.WHATNOT.hazmat, "Hazmat - Lithium Battery");
    assert.equal(kept.notifications.emailDigest, true);

    await page.reload();
    await field("Photo base URL").waitFor();
    assert.equal(await field("Photo base URL").inputValue(), "https://photos.example.com/lots/");
    assert.equal(await main().getByRole("switch", { name: "Daily Email Digest" }).getAttribute("aria-checked"), "true");

    await field("Photo base URL").fill("http://photos.example.com/");
    await page.getByRole("button", { name: "Save Changes" }).click();
    await main().getByText(/must be an https address/).waitFor();
    assert.equal(await field("Photo base URL").getAttribute("aria-invalid"), "true");
    assert.equal((await api.call("GET", "/api/settings", { status: 200 })).body.photoBaseUrl, "https://photos.example.com/lots/");
  });
});

describe("a store of more lots than one page", () => {
  const PAGE = 50;
  const seeded = 60;

  it("loads the lots a page at a time and searches on the server", async () => {
    const rows = Array.from({ length: seeded }, (_, index) => `Paged Lot ${String(index + 1).padStart(3, "0")},HIBID,${index + 1}`);
    const imported = await api.call("POST", "/api/import/lots?dryRun=false", {
      body: `title,platform,startingPrice\r\n${rows.join("\r\n")}\r\n`,
      contentType: "text/csv",
      status: 200,
    });
    assert.equal(imported.body.created, seeded);
    const stored = await api.lots();
    assert.ok(stored.length > PAGE, "more lots than one page");
    const first = await api.call("GET", "/api/lots?", { status: 200 });
    assert.equal(first.body.length, PAGE);
    assert.match(first.headers.get("link"), /rel="next"/);

    await suite.open("/lots", "Auction Lots");
    await waitForTitles(stored.slice(0, PAGE).map((lot) => lot.title));
    await main().getByRole("button", { name: "Load more" }).click();
    await waitForTitles(stored.map((lot) => lot.title));
    assert.equal(await main().getByRole("button", { name: "Load more" }).count(), 0, "no page follows the last");
    const nextPage = apiRequests.requests.filter((request) => request.startsWith("GET /api/lots?") && request.includes("offset="));
    assert.equal(nextPage.length, 1);

    // The oldest seeded lot sits on the second page; the server finds it from the first.
    await suite.open("/lots", "Auction Lots");
    await waitForTitles(stored.slice(0, PAGE).map((lot) => lot.title));
    await main().getByPlaceholder("Search lots...").pressSequentially("paged LOT 001");
    await waitForTitles(["Paged Lot 001"]);
    assert.deepEqual(
      apiRequests.requests.filter((request) => request.includes("q=")),
      ["GET /api/lots?q=paged+LOT+001"],
      "one request once typing paused",
    );

    const byNumber = stored.find((lot) => lot.title === "Paged Lot 002");
    await main().getByPlaceholder("Search lots...").fill(byNumber.lotId.toLowerCase());
    await waitForTitles(["Paged Lot 002"]);
  });
});
