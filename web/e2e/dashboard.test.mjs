import assert from "node:assert/strict";
import { afterEach, beforeEach, describe, it } from "node:test";
import { pageSuite } from "./pageSuite.mjs";
import { watchAppPage } from "./pageWatch.mjs";

const suite = pageSuite();
let page;
let consoleLog;
let apiRequests;

beforeEach(async () => {
  ({ page } = suite);
  ({ console: consoleLog, api: apiRequests } = watchAppPage(suite));
  await suite.open("/", "Dashboard");
});

afterEach(() => {
  const unexpected = consoleLog.messages.filter(
    (message) => !(message.type === "error" && /^Failed to fetch stats: SyntaxError/.test(message.text)),
  );
  assert.deepEqual(unexpected, [], "only the statistics failure in the console");
});

/** The text right below a label: a stat card's or a tile's value. */
const valueBelow = (label) =>
  page.locator("main").getByText(label, { exact: true }).locator("xpath=following-sibling::*[1]").textContent();

describe("dashboard", () => {
  it("asks for the statistics once and logs only its failure text", async () => {
    const [message] = await consoleLog.settled(1);
    assert.equal(message.type, "error");
    assert.match(message.text, /^Failed to fetch stats: SyntaxError/);
    // Once the last motion (the strip's delayed fade) has ended the page has said all it will.
    await page.waitForFunction(() => getComputedStyle(document.querySelector("main .grid-cols-2")).opacity === "1");
    assert.equal(consoleLog.messages.length, 1, JSON.stringify(consoleLog.messages));
    assert.deepEqual(apiRequests.requests, ["GET /api/stats"]);
  });

  it("shows the sample figures on four stat cards, only the active one with a beam", async () => {
    const figures = {};
    for (const title of ["Active Lots", "Today's Bids", "Total Revenue", "Total Sold"]) figures[title] = await valueBelow(title);
    assert.deepEqual(figures, {
      "Active Lots": "8",
      "Today's Bids": "47",
      "Total Revenue": "$45,280.50",
      "Total Sold": "98",
    });
    for (const trend of ["Live auctions", "12 lots created", "Avg $462.05", "14 no sale"]) {
      assert.equal(await page.locator("main").getByText(trend, { exact: true }).isVisible(), true, trend);
    }
    const beamCards = await page.$$eval('main [class*="animate-border-beam"]', (beams) =>
      beams.map((beam) => beam.parentElement.querySelector("p").textContent),
    );
    assert.deepEqual(beamCards, ["Active Lots"]);
  });

  it("shows both placeholders and the totals strip in capitals", async () => {
    assert.equal(await page.getByText("No recent lots", { exact: true }).isVisible(), true);
    assert.equal(await page.getByText("No recent bids", { exact: true }).isVisible(), true);
    const tiles = page.locator("main .grid-cols-2 > div");
    await tiles.first().waitFor();
    // The strip fades in after half a second; wait until it is fully shown.
    await page.waitForFunction(() => getComputedStyle(document.querySelector("main .grid-cols-2")).opacity === "1");
    assert.deepEqual(await tiles.evaluateAll((all) => all.map((tile) => tile.innerText.split("\n").filter(Boolean))), [
      ["TOTAL LOTS", "156"],
      ["TOTAL BIDS", "892"],
      ["SALE RATE", "88%"],
      ["AVG SALE", "$462.05"],
    ]);
  });

  it("grows each breakdown bar to its share of the total, Pellora in the zinc default", async () => {
    const panelBars = (heading) =>
      page.evaluate((name) => {
        const panel = [...document.querySelectorAll("main h2")].find((h) => h.textContent === name).closest(".p-6");
        return [...panel.querySelectorAll(".space-y-3 > div")].map((entry) => {
          const fill = entry.querySelector(".rounded-full > div");
          return {
            label: entry.querySelector("span").textContent,
            percent: (fill.getBoundingClientRect().width / fill.parentElement.getBoundingClientRect().width) * 100,
            colour: getComputedStyle(fill).backgroundColor,
          };
        });
      }, heading);
    // All bars grow with the same timing: once Sold stands at its 70 % the others are done too.
    await page.waitForFunction(() => {
      const sold = [...document.querySelectorAll("main .space-y-3 > div")].find(
        (entry) => entry.querySelector("span").textContent === "Sold",
      );
      const fill = sold?.querySelector(".rounded-full > div");
      return fill && Math.abs(fill.getBoundingClientRect().width / fill.parentElement.getBoundingClientRect().width - 0.7) < 0.002;
    });

    const status = await panelBars("Lot Status");
    assert.deepEqual(status.map((bar) => bar.label), ["Draft", "Scheduled", "Live", "Ended", "Sold", "No Sale"]);
    const statusShares = [5, 12, 8, 3, 98, 14].map((count) => (count / 140) * 100);
    status.forEach((bar, i) => assert.ok(Math.abs(bar.percent - statusShares[i]) < 0.5, `${bar.label} ${bar.percent}`));

    const platform = await panelBars("Platforms");
    assert.deepEqual(platform.map((bar) => bar.label), ["Whatnot", "HiBid", "Proxibid", "Pellora", "Other"]);
    const platformShares = [45, 38, 22, 35, 16].map((count) => (count / 156) * 100);
    platform.forEach((bar, i) => assert.ok(Math.abs(bar.percent - platformShares[i]) < 0.5, `${bar.label} ${bar.percent}`));
    const colour = Object.fromEntries(platform.map((bar) => [bar.label, bar.colour]));
    assert.equal(colour.Pellora, colour.Other, "Pellora takes the zinc default, like Other");
    assert.notEqual(colour.Pellora, colour.Whatnot);
  });
});
