import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { pageSuite } from "./pageSuite.mjs";
import { RAIL, waitForHeading } from "./layoutProbes.mjs";
import { fixDateInPage, textsOf, waitForBackground, waitForTexts } from "./pageProbes.mjs";
import { watchAppPage } from "./pageWatch.mjs";

// The packaged document answers every /api request with itself, so each
// request fails to parse and the page falls back to its samples.

const YELLOW = "rgb(241, 196, 15)";
const SUCCESS = "rgb(34, 197, 94)";
const DARK_TERTIARY = "rgb(26, 26, 26)";

const suite = pageSuite();
let page;
let consoleMessages;
let apiRequests;

beforeEach(async () => {
  ({ page } = suite);
  const watched = watchAppPage(suite);
  consoleMessages = watched.console.messages;
  apiRequests = watched.api.sent;
});


/**
 * Waits until the console holds as many messages as `expected` counts, then
 * asserts that they are exactly those failure texts at error level.
 */
async function assertConsoleFailures(expected) {
  const total = Object.values(expected).reduce((sum, count) => sum + count, 0);
  await waitUntil(() => consoleMessages.length >= total, `${total} console messages`);
  const counts = {};
  for (const message of consoleMessages) {
    assert.equal(message.type, "error", message.text);
    const failureText = message.text.slice(0, message.text.indexOf(":") + 1);
    counts[failureText] = (counts[failureText] ?? 0) + 1;
  }
  assert.deepEqual(counts, expected, JSON.stringify(consoleMessages));
}

/**
 * Leaves for another page and waits for that page's request: every request
 * the page left behind sent before then has been recorded by that time.
 */
async function leaveFor(href, heading, requestPath) {
  await page.locator(`${RAIL} nav a[href="${href}"]`).click();
  await waitForHeading(page, heading);
  await waitUntil(() => apiRequests.some((request) => request.path === requestPath), `the request for ${requestPath}`);
}

const leaveForBids = () => leaveFor("/bids", "Bids", "/api/bids");

/** Moves the pointer to a spot of the header where nothing reacts to it. */
const restPointer = () => page.mouse.move(700, 20);

/** Polls a Node-side condition (console and request records fill in asynchronously). */
async function waitUntil(condition, what, timeoutMs = 15_000) {
  const deadline = Date.now() + timeoutMs;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

describe("bids page", () => {
  const SEARCH = 'input[placeholder="Search bids by bidder or lot..."]';
  const BIDDERS = "tbody tr:not([inert]) td:first-child p:first-child";
  const SUMMARY = { "Total Bids": "5", "Winning Bids": "3", "Auto Bids": "2", "Highest Bid": "$1,200.00" };

  const summary = () =>
    page.$$eval("main .grid > div", (cards) =>
      Object.fromEntries(cards.slice(0, 4).map((card) => [...card.querySelectorAll("p")].map((p) => p.innerText))),
    );

  it("shows the sample bids after one failed request and logs only its failure", async () => {
    await suite.open("/bids", "Bids");
    await waitForTexts(page, BIDDERS, ["TechReseller Pro", "ElectronicsHub", "GameDealsUSA", "ValueFinds", "BulkBuyer Inc"]);
    assert.deepEqual(await summary(), SUMMARY);
    await leaveFor("/analytics", "Analytics", "/api/stats");
    assert.deepEqual(apiRequests.map((request) => request.path), ["/api/bids", "/api/stats"]);
    await assertConsoleFailures({ "Failed to fetch bids:": 1, "Failed to fetch stats:": 1 });
  });

  it("filters by search and platform while the summary still counts every bid", async () => {
    await suite.open("/bids", "Bids");

    await page.locator(SEARCH).fill("buyer");
    await waitForTexts(page, BIDDERS, ["TechReseller Pro", "ElectronicsHub", "BulkBuyer Inc"]);
    await page.locator(SEARCH).fill("RESELLER");
    await waitForTexts(page, BIDDERS, ["TechReseller Pro", "ValueFinds"]);
    assert.deepEqual(await summary(), SUMMARY);
    await page.locator(SEARCH).fill("");

    const filters = page.getByRole("button", { name: "Filters" });
    await filters.click();
    await page.locator("main select").selectOption("PELLORA");
    await waitForTexts(page, BIDDERS, ["GameDealsUSA", "ValueFinds"]);
    await restPointer();
    await waitForBackground(page, filters, YELLOW);

    await filters.click();
    await page.locator("main select").waitFor({ state: "detached" });
    assert.deepEqual(await textsOf(page, BIDDERS), ["GameDealsUSA", "ValueFinds"], "the filter stays in force");
    await restPointer();
    await waitForBackground(page, filters, DARK_TERTIARY);

    await filters.click();
    await page.locator("main select").selectOption("PROXIBID");
    await page.getByText("No bids found").waitFor();
    await page.getByText("Try adjusting your filters").waitFor();
    await waitForTexts(page, BIDDERS, []);
    assert.deepEqual(await textsOf(page, "thead th"), ["Bidder", "Lot ID", "Platform", "Amount", "Status", "Time"]);
    assert.deepEqual(await summary(), SUMMARY);
  });

  it("switches between table and cards, keeping the search, with outbid marks only in the table", async () => {
    await suite.open("/bids", "Bids");
    await page.locator(SEARCH).fill("0015");
    await waitForTexts(page, BIDDERS, ["GameDealsUSA", "ValueFinds"]);
    assert.deepEqual(await textsOf(page, "tbody tr:not([inert]) td:nth-child(5)"), ["Winning", "Outbid"]);

    await page.getByRole("button", { name: "Cards" }).click();
    await page.locator("main table").waitFor({ state: "detached" });
    await waitForBackground(page, page.getByRole("button", { name: "Cards" }), YELLOW);
    assert.equal(await page.locator(SEARCH).inputValue(), "0015");
    const cards = page.locator("main .grid").last().locator(":scope > div");
    assert.equal(await cards.count(), 2);
    assert.match(await cards.nth(0).innerText(), /GameDealsUSA[\s\S]*Winning/);
    assert.doesNotMatch(await cards.nth(1).innerText(), /Outbid|Winning/);
    // Each card fills its column of the three-column grid.
    const widths = await cards.evaluateAll((boxes) =>
      boxes.map((box) => [box.getBoundingClientRect().width, box.querySelector(".rounded-xl").getBoundingClientRect().width]),
    );
    for (const [column, card] of widths) assert.ok(Math.abs(column - card) < 1, `card ${card} px in a ${column} px column`);

    await page.getByRole("button", { name: "Table" }).click();
    await waitForTexts(page, BIDDERS, ["GameDealsUSA", "ValueFinds"]);
  });
});

describe("schedule page", () => {
  const HEADING = "h2.text-xl";
  const CELLS = "main .grid-cols-7.gap-1:not(.mb-2) > div";
  /** Day numbers of the cells marked as today. */
  const todayCells = () =>
    page.$$eval(CELLS, (cells) =>
      cells.filter((cell) => cell.classList.contains("border-nv-yellow")).map((cell) => cell.firstElementChild?.textContent),
    );

  it("pages across the year end and back to the current month with Today", async () => {
    await fixDateInPage(page, new Date(2026, 0, 20, 10, 0));
    await suite.open("/schedule", "Schedule");
    await waitForTexts(page, HEADING, ["January 2026"]);
    // January 2026 begins on a Thursday: four blanks and 31 days.
    assert.equal(await page.locator(CELLS).count(), 35);
    assert.deepEqual(await todayCells(), ["20"]);
    await page.waitForFunction(
      (selector) =>
        [...document.querySelectorAll(selector)].some(
          (cell) => cell.firstElementChild?.textContent === "20" && getComputedStyle(cell).borderTopColor === "rgb(241, 196, 15)",
        ),
      CELLS,
      { polling: 100 },
    );

    await page.getByRole("button", { name: "Previous month" }).click();
    await waitForTexts(page, HEADING, ["December 2025"]);
    assert.deepEqual(await todayCells(), [], "no cell is today in another month");

    for (let step = 0; step < 3; step += 1) await page.getByRole("button", { name: "Next month" }).click();
    await waitForTexts(page, HEADING, ["March 2026"]);
    assert.deepEqual(await todayCells(), []);

    await page.getByRole("button", { name: "Today" }).click();
    await waitForTexts(page, HEADING, ["January 2026"]);
    assert.deepEqual(await todayCells(), ["20"]);

    await leaveForBids();
    assert.deepEqual(apiRequests.map((request) => request.path), ["/api/lots?status=SCHEDULED", "/api/bids"]);
    await assertConsoleFailures({ "Failed to fetch lots:": 1, "Failed to fetch bids:": 1 });
  });

  it("places the sample lots on today and the two days after, and lists them as upcoming", async () => {
    await fixDateInPage(page, new Date(2026, 1, 9, 14, 0));
    await suite.open("/schedule", "Schedule");
    await waitForTexts(page, HEADING, ["February 2026"]);
    // February 2026 begins on a Sunday: 28 cells, no blank before the 1st.
    assert.equal(await page.locator(CELLS).count(), 28);
    const chipsOn = (day) =>
      page.$$eval(
        CELLS,
        (cells, wanted) => [...(cells.find((cell) => cell.firstElementChild?.textContent === wanted)?.querySelectorAll(".truncate") ?? [])].map((chip) => chip.textContent),
        String(day),
      );
    assert.deepEqual(await chipsOn(9), ["Mixed Electronics Pallet"]);
    assert.deepEqual(await chipsOn(10), ["Premium Apple Products"]);
    assert.deepEqual(await chipsOn(11), ["Gaming Console Bundle"]);
    assert.deepEqual(await textsOf(page, "h3"), ["Mixed Electronics Pallet", "Premium Apple Products", "Gaming Console Bundle"]);
    // Only the first sample starts today: its time is drawn yellow.
    const timeColours = await page.$$eval("main .lucide-clock", (icons) => icons.map((icon) => getComputedStyle(icon.parentElement).color));
    assert.equal(timeColours[0], YELLOW);
    assert.notEqual(timeColours[1], YELLOW);
  });
});

describe("analytics page", () => {
  it("sends one statistics request on show and one per change of period, none for the current period", async () => {
    await suite.open("/analytics", "Analytics");
    await waitUntil(() => apiRequests.length === 1, "the first request");
    const figures = await page.locator("main").innerText();

    await page.getByRole("button", { name: "30 Days" }).click();
    await page.getByRole("button", { name: "7 Days" }).click();
    await page.getByRole("button", { name: "7 Days" }).click();
    await page.getByRole("button", { name: "90 Days" }).click();
    await waitForBackground(page, page.getByRole("button", { name: "90 Days" }), YELLOW);
    assert.equal(await page.locator("main").innerText(), figures, "no figure changes with the period");

    await leaveForBids();
    assert.deepEqual(apiRequests.map((request) => request.path), ["/api/stats", "/api/stats", "/api/stats", "/api/bids"]);
    await assertConsoleFailures({ "Failed to fetch stats:": 3, "Failed to fetch bids:": 1 });
  });

  it("grows Week 4 to the top of the plot, the Whatnot fill across its track and Other under 5 %", async () => {
    await suite.open("/analytics", "Analytics");
    const bars = page.locator("main .bg-gradient-to-t");
    const plot = page.locator("main .h-48");
    await page.waitForFunction(() => {
      const [plot] = document.querySelectorAll("main .h-48");
      const bars = [...document.querySelectorAll("main .bg-gradient-to-t")];
      return bars.length === 4 && Math.abs(bars[3].getBoundingClientRect().top - plot.getBoundingClientRect().top) < 0.5;
    });
    const heights = await bars.evaluateAll((elements) => elements.map((bar) => bar.getBoundingClientRect().height));
    assert.equal(Math.min(...heights), heights[0], "Week 1 is the shortest");
    assert.equal((await plot.boundingBox()).height, 192, "a 12rem plot");

    // Each fill ends at its share of the track: Whatnot all of it, Other 4.76 %.
    await page.waitForFunction(() => {
      const shares = [...document.querySelectorAll("main .h-3.rounded-full > div")].map(
        (fill) => fill.getBoundingClientRect().width / fill.parentElement.getBoundingClientRect().width,
      );
      return shares.length === 5 && Math.abs(shares[0] - 1) < 0.002 && Math.abs(shares[4] - 0.0476) < 0.002;
    });

    // The value label shows while the pointer is over it.
    const label = page.getByText("$14,680.00");
    assert.ok(Number(await label.evaluate((element) => getComputedStyle(element).opacity)) < 0.01, "transparent at first");
    await label.hover();
    await page.waitForFunction(() => {
      const label = [...document.querySelectorAll("main .whitespace-nowrap")].find((element) => element.textContent === "$14,680.00");
      return getComputedStyle(label).opacity === "1";
    });
  });
});

describe("settings page", () => {
  const keyFields = () => page.$$eval("main input[type=password]", (fields) => fields.map((field) => field.id));
  const switchFor = (name) => page.getByRole("switch", { name, exact: true });

  it("switches flags, keeps a typed key across disable and enable, and forgets it on leaving", async () => {
    await suite.open("/settings", "Settings");
    assert.deepEqual(await keyFields(), ["api-key-WHATNOT", "api-key-HIBID", "api-key-PELLORA"]);

    const digest = switchFor("Daily Email Digest");
    await waitForBackground(page, digest, DARK_TERTIARY);
    await digest.click();
    assert.equal(await digest.getAttribute("aria-checked"), "true");
    // The knob springs from 2 px to 24 px.
    await page.waitForFunction(() => {
      const knob = document.querySelector('[role=switch][aria-label="Daily Email Digest"] span');
      return Math.abs(knob.getBoundingClientRect().left - knob.parentElement.getBoundingClientRect().left - 24) < 0.5;
    });
    await waitForBackground(page, digest, YELLOW);

    const hibidKey = page.locator("#api-key-HIBID");
    await hibidKey.fill("hb-secret-key");
    await switchFor("HiBid").click();
    await hibidKey.waitFor({ state: "detached" });
    assert.deepEqual(await keyFields(), ["api-key-WHATNOT", "api-key-PELLORA"]);
    await switchFor("HiBid").click();
    assert.equal(await hibidKey.inputValue(), "hb-secret-key");
    assert.equal(await hibidKey.getAttribute("type"), "password");

    await switchFor("Other").click();
    await waitForBackground(page, page.locator("main span", { hasText: /^Other$/ }).locator("xpath=preceding-sibling::div"), SUCCESS);
    assert.deepEqual(await keyFields(), ["api-key-WHATNOT", "api-key-HIBID", "api-key-PELLORA"], "Other never asks for a key");

    await page.locator(`${RAIL} nav a[href="/bids"]`).click();
    await waitForHeading(page, "Bids");
    await page.locator(`${RAIL} nav a[href="/settings"]`).click();
    await waitForHeading(page, "Settings");
    assert.equal(await page.locator("#api-key-HIBID").inputValue(), "");
    assert.equal(await switchFor("Daily Email Digest").getAttribute("aria-checked"), "false");

    // The settings page itself sends and logs nothing: the key goes nowhere.
    await waitUntil(() => apiRequests.length >= 1, "the bids request");
    assert.deepEqual(apiRequests.map((request) => request.path), ["/api/bids"], "only the bids page's own request");
    assert.ok(apiRequests.every((request) => !`${request.path}${request.body ?? ""}`.includes("hb-secret-key")));
    await assertConsoleFailures({ "Failed to fetch bids:": 1 });
  });

  it("shows Saved on green after a press and returns to Save Changes afterwards", async () => {
    await suite.open("/settings", "Settings");
    await page.getByRole("button", { name: "Save Changes" }).click();
    const saved = page.getByRole("button", { name: "Saved" });
    await saved.waitFor();
    await waitForBackground(page, saved, SUCCESS);
    // Two seconds on; a generous bound for a busy machine.
    const saveChanges = page.getByRole("button", { name: "Save Changes" });
    await saveChanges.waitFor({ timeout: 15_000 });
    await restPointer();
    await waitForBackground(page, saveChanges, YELLOW);
    assert.deepEqual(consoleMessages, []);
    assert.deepEqual(apiRequests, []);
  });
});
