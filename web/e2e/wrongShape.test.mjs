import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { pageSuite } from "./pageSuite.mjs";
import { watchAppPage } from "./pageWatch.mjs";

// A backend answering 2xx with JSON of the wrong shape used to blank the
// whole document; each page now logs its failure and keeps its samples.

const suite = pageSuite();
let page;
let consoleLog;

const answerWith = (body) => (route) => route.fulfill({ status: 200, contentType: "application/json", body });

beforeEach(async () => {
  ({ page } = suite);
  ({ console: consoleLog } = watchAppPage(suite));
  await page.route("**/api/stats", answerWith("{}"));
  await page.route("**/api/lots?*", answerWith('{"a":1}'));
});

describe("answers of the wrong shape", () => {
  it("statistics as {} leave the dashboard on its samples", async () => {
    await suite.open("/", "Dashboard");
    const [message] = await consoleLog.settled(1);
    assert.equal(message.type, "error");
    assert.match(message.text, /^Failed to fetch stats: WrongShapeError: .*wrong shape/);
    const activeLots = page.locator("main").getByText("Active Lots", { exact: true }).locator("xpath=following-sibling::*[1]");
    assert.equal(await activeLots.textContent(), "8");
    assert.equal(await page.getByText("$45,280.50", { exact: true }).isVisible(), true);
  });

  it('a lot list as {"a":1} leaves the lots page on its samples', async () => {
    await suite.open("/lots", "Auction Lots");
    const [message] = await consoleLog.settled(1);
    assert.match(message.text, /^Failed to fetch lots: WrongShapeError: .*wrong shape/);
    await page.locator("main h2.text-lg").first().waitFor();
    assert.deepEqual(await page.locator("main h2.text-lg").allTextContents(), [
      "Mixed Electronics Pallet - 50 Items",
      "Premium Apple Products Lot",
      "Gaming Console Bundle",
      "Refurbished Laptop Lot",
    ]);
    // Still a working page: the search narrows the samples.
    await page.getByPlaceholder("Search lots...").fill("laptop");
    await page.waitForFunction(() => document.querySelectorAll("main h2.text-lg").length === 1);
  });
});
