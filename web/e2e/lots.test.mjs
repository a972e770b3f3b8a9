import assert from "node:assert/strict";
import { afterEach, beforeEach, describe, it } from "node:test";
import { pageSuite } from "./pageSuite.mjs";
import { watchAppPage } from "./pageWatch.mjs";

const SAMPLE_TITLES = [
  "Mixed Electronics Pallet - 50 Items",
  "Premium Apple Products Lot",
  "Gaming Console Bundle",
  "Refurbished Laptop Lot",
];
const FETCH_FAILED = /^Failed to fetch lots: SyntaxError/;
/** All the page may say: its request failures (errors) and reported lot actions (plain logs). */
const EXPECTED_MESSAGES = [
  { type: "error", text: FETCH_FAILED },
  { type: "error", text: /^Failed to create lot: SyntaxError/ },
  { type: "log", text: /^Action: (view|edit|start|end|delete) / },
];

const suite = pageSuite();
let page;
let consoleLog;
let apiRequests;

beforeEach(async () => {
  ({ page } = suite);
  ({ console: consoleLog, api: apiRequests } = watchAppPage(suite));
  await suite.open("/lots", "Auction Lots");
  await apiRequests.settled(1);
});

afterEach(() => {
  const unexpected = consoleLog.messages.filter(
    (message) => !EXPECTED_MESSAGES.some(({ type, text }) => message.type === type && text.test(message.text)),
  );
  assert.deepEqual(unexpected, [], "only the expected console messages");
});

const main = () => page.locator("main");
const cardTitles = () => main().locator("h2.text-lg").allTextContents();
/** Waits until the grid shows exactly these titles, then returns them. */
async function waitForTitles(titles) {
  await page
    .waitForFunction(
      (want) => JSON.stringify([...document.querySelectorAll("main h2.text-lg")].map((h) => h.textContent)) === want,
      JSON.stringify(titles),
      { timeout: 5000 },
    )
    .catch(() => {});
  return cardTitles();
}
const emptyState = () => main().getByText("No lots found", { exact: true });
const searchBox = () => page.getByPlaceholder("Search lots...");
const filtersButton = () => page.getByRole("button", { name: "Filters" });
const formHeading = () => page.getByRole("heading", { name: "Create Auction Lot" });
/** Waits until the "Filters" button has this background: its colours take 200 ms to change. */
const waitForFiltersBackground = (colour) =>
  page.waitForFunction(
    (want) => getComputedStyle(document.querySelector("main button:has(svg.lucide-funnel)")).backgroundColor === want,
    colour,
  );
/** Console messages other than the list requests' failures, in order. */
const otherMessages = () => consoleLog.messages.filter((m) => !FETCH_FAILED.test(m.text));

describe("lots page", () => {
  it("shows the four sample lots in order, the live one starting now and the scheduled one a day later", async () => {
    const before = Date.now();
    assert.deepEqual(await waitForTitles(SAMPLE_TITLES), SAMPLE_TITLES);
    const times = await main()
      .locator("svg.lucide-calendar + span")
      .allTextContents();
    const after = Date.now();
    const format = (ms) =>
      new Date(ms).toLocaleString("en-US", { year: "numeric", month: "short", day: "numeric", hour: "2-digit", minute: "2-digit" });
    const DAY = 86_400_000;
    assert.equal(times.length, 2);
    assert.ok([format(before), format(after)].includes(times[0]), times[0]);
    assert.ok([format(before + DAY), format(after + DAY)].includes(times[1]), times[1]);
    assert.deepEqual(apiRequests.requests, ["GET /api/lots?"]);
    const [message] = await consoleLog.settled(1);
    assert.equal(message.type, "error");
    assert.match(message.text, FETCH_FAILED);
  });

  it("search narrows by title and lot number, ignoring case, and sends no request", async () => {
    for (const [search, expected] of [
      ["laptop", ["Refurbished Laptop Lot"]],
      ["0015", ["Gaming Console Bundle"]],
      ["GAMING", ["Gaming Console Bundle"]],
      ["AL-2026", SAMPLE_TITLES],
    ]) {
      await searchBox().fill(search);
      assert.deepEqual(await waitForTitles(expected), expected, search);
    }
    await searchBox().fill("tablets");
    await emptyState().waitFor();
    assert.deepEqual(await cardTitles(), []);
    assert.equal(await main().getByText("Try adjusting your filters", { exact: true }).isVisible(), true);

    // A filter change asks at once; nothing was asked in between.
    await searchBox().fill("");
    await filtersButton().click();
    await page.getByLabel("Status").selectOption("DRAFT");
    assert.deepEqual(await apiRequests.settled(2), ["GET /api/lots?", "GET /api/lots?status=DRAFT"]);
  });

  it("each filter asks for its own query and narrows the samples; closing the panel keeps them", async () => {
    const secondaryBackground = await filtersButton().evaluate((button) => getComputedStyle(button).backgroundColor);
    await filtersButton().click();
    await waitForFiltersBackground("rgb(241, 196, 15)"); // primary while open

    await page.getByLabel("Status").selectOption("LIVE");
    assert.deepEqual(await waitForTitles([SAMPLE_TITLES[0]]), [SAMPLE_TITLES[0]]);
    assert.equal((await apiRequests.settled(2))[1], "GET /api/lots?status=LIVE");

    await page.getByLabel("Platform").selectOption("PROXIBID");
    await emptyState().waitFor();
    assert.equal((await apiRequests.settled(3))[2], "GET /api/lots?status=LIVE&platform=PROXIBID");

    await page.getByLabel("Status").selectOption("ALL");
    assert.deepEqual(await waitForTitles([SAMPLE_TITLES[3]]), [SAMPLE_TITLES[3]]);
    assert.equal((await apiRequests.settled(4))[3], "GET /api/lots?platform=PROXIBID");

    await filtersButton().click();
    await page.mouse.move(1200, 790); // off the button, whose hover colour differs
    await page.getByLabel("Platform").waitFor({ state: "detached" });
    assert.deepEqual(await cardTitles(), [SAMPLE_TITLES[3]], "the filter stays in force");
    await waitForFiltersBackground(secondaryBackground);
    const messages = await consoleLog.settled(4);
    assert.equal(messages.length, 4);
    assert.ok(messages.every((m) => m.type === "error" && FETCH_FAILED.test(m.text)), JSON.stringify(messages));
  });

  it("the browser refuses an empty title and keeps the form open", async () => {
    await page.getByRole("button", { name: "Create Lot" }).click();
    await formHeading().waitFor();
    await page.getByLabel("Starting Price").fill("10");
    await page.getByRole("button", { name: "Create Lot" }).last().click();

    const title = page.getByLabel("Title");
    assert.equal(await title.evaluate((field) => field.validity.valueMissing), true);
    assert.equal(await title.evaluate((field) => document.activeElement === field), true, "the notice is at the title");
    assert.equal(await formHeading().isVisible(), true);
    assert.equal(await page.getByLabel("Starting Price").inputValue(), "10", "values stay");
    assert.deepEqual(apiRequests.requests, ["GET /api/lots?"], "nothing was sent");
  });

  it("a valid submit closes the form at once, sends the lot and logs the failure; the list stays", async () => {
    await page.getByRole("button", { name: "Create Lot" }).click();
    await formHeading().waitFor();
    await page.getByLabel("Title").fill("Vintage Camera Lot");
    await page.getByLabel("Starting Price").fill("25");
    await page.getByRole("button", { name: "Create Lot" }).last().click();

    await formHeading().waitFor({ state: "detached" });
    assert.deepEqual(await apiRequests.settled(2), ["GET /api/lots?", "POST /api/lots"]);
    assert.deepEqual(apiRequests.bodies, [
      {
        body: '{"title":"Vintage Camera Lot","description":"","platform":"WHATNOT","startingPrice":25}',
        contentType: "application/json",
      },
    ]);
    await consoleLog.settled(2);
    assert.deepEqual(
      otherMessages().map((m) => [m.type, m.text.split(" SyntaxError")[0]]),
      [["error", "Failed to create lot:"]],
    );
    assert.deepEqual(await cardTitles(), SAMPLE_TITLES);
  });

  it("a card's Edit item logs the action with the lot and changes nothing", async () => {
    const liveCardMenu = main().locator("button:has(svg.lucide-ellipsis-vertical)").first();
    await liveCardMenu.click();
    const items = main().locator(".min-w-\\[140px\\] button");
    assert.deepEqual((await items.allTextContents()).map((text) => text.trim()), ["View", "Edit", "End", "Delete"]);

    const logged = page.waitForEvent("console", (message) => message.type() === "log");
    await items.filter({ hasText: "Edit" }).click();
    const message = await logged;
    const [text, lot] = await Promise.all(message.args().map((arg) => arg.jsonValue()));
    assert.equal(text, "Action: edit");
    assert.equal(lot.lotId, "AL-20260209-0001");

    await items.first().waitFor({ state: "detached" });
    assert.deepEqual(await cardTitles(), SAMPLE_TITLES);
    assert.deepEqual(apiRequests.requests, ["GET /api/lots?"]);
    assert.deepEqual(
      otherMessages().map((m) => [m.type, m.text.split(" ")[0]]),
      [["log", "Action:"]],
    );
  });
});
