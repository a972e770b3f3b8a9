import assert from "node:assert/strict";
import { beforeEach, describe, it } from "node:test";
import { pageSuite } from "./pageSuite.mjs";
import {
  RAIL,
  assertHighlighted,
  waitForRailTexts,
  waitForHeading,
  waitForRailWidth,
} from "./layoutProbes.mjs";

const NV_BLACK = "rgb(10, 10, 10)";

const suite = pageSuite();
let page;

beforeEach(async () => {
  ({ page } = suite);
});


describe("sidebar rail", () => {
  it("is drawn 300 px wide and narrows to 70 px after load, hiding labels, word mark and version", async () => {
    // Record every width the rail takes from its first layout on.
    await page.addInitScript(() => {
      window.__railWidths = [];
      new MutationObserver((_, observer) => {
        const rail = document.querySelector("#root > div > :first-child");
        if (!rail) return;
        observer.disconnect();
        new ResizeObserver(([entry]) => window.__railWidths.push(entry.borderBoxSize[0].inlineSize)).observe(rail);
      }).observe(document, { childList: true, subtree: true });
    });
    await page.goto(suite.app.url("/"));
    await waitForRailWidth(page, 70);

    const widths = await page.evaluate(() => window.__railWidths);
    assert.equal(Math.round(widths[0]), 300, "first drawn at its class width");
    assert.equal(Math.round(widths.at(-1)), 70);

    await waitForRailTexts(page, false);
    assert.equal(await page.locator(RAIL).getByText("Gavelry v1.0.0").isVisible(), false, "version text is gone");
    const footer = await page.$eval(`${RAIL} nav + div`, (box) => ({
      borderTop: getComputedStyle(box).borderTopWidth,
      paddingTop: getComputedStyle(box).paddingTop,
    }));
    assert.deepEqual(footer, { borderTop: "1px", paddingTop: "16px" }, "footer border and padding remain");
  });

  it("widens to 300 px under the pointer, pushing the main area, and narrows again when it leaves", async () => {
    await page.goto(suite.app.url("/"));
    await waitForRailWidth(page, 70);

    await page.mouse.move(35, 400);
    await waitForRailWidth(page, 300);
    await waitForRailTexts(page, true);
    assert.equal(await page.locator(RAIL).getByText("Gavelry v1.0.0").isVisible(), true);
    assert.equal(await page.locator(RAIL).getByRole("link", { name: "Auction Lots" }).isVisible(), true);
    const mainLeft = await page.$eval("main", (main) => main.getBoundingClientRect().left);
    assert.equal(Math.round(mainLeft), 300, "the rail pushes the main area, it does not overlay it");

    await page.mouse.move(900, 400);
    await waitForRailWidth(page, 70);
    await waitForRailTexts(page, false);
  });

  it("open under the pointer, leaves the keyboard alone (the drawer that shares its flag is not on screen)", async () => {
    await page.goto(suite.app.url("/"));
    await waitForRailWidth(page, 70);
    await page.locator("main").focus();
    await page.mouse.move(35, 400);
    await waitForRailWidth(page, 300);

    await page.keyboard.press("Shift+Tab");
    const focused = await page.evaluate(() => document.activeElement.getAttribute("aria-label"));
    assert.equal(focused, "Settings", "Shift+Tab from the main area reaches the rail's last link");
    assert.equal(await page.locator(RAIL).getByRole("link", { name: "Settings" }).evaluate((link) => link === document.activeElement), true);
  });
});

describe("narrow drawer", () => {
  const NARROW = { width: 600, height: 800 };
  const opener = () => page.getByRole("button", { name: "Open the menu", exact: true });
  const drawer = () => page.getByRole("dialog", { name: "Menu", exact: true });
  /** The focused element by its accessible label, else its link target, else its role. */
  const focused = () =>
    page.evaluate(() => {
      const element = document.activeElement;
      return element.getAttribute("aria-label") ?? element.getAttribute("href") ?? element.getAttribute("role") ?? element.tagName;
    });
  const waitForFocused = (label) =>
    page.waitForFunction((want) => document.activeElement?.getAttribute("aria-label") === want, label);

  beforeEach(async () => {
    await page.setViewportSize(NARROW);
    await suite.open("/", "Dashboard");
  });

  it("opened by the keyboard, takes the focus, keeps Tab and Shift+Tab inside, and Escape closes it back to the menu button", async () => {
    await page.keyboard.press("Tab");
    assert.equal(await focused(), "Open the menu");
    await page.keyboard.press("Enter");
    await drawer().waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "dialog");
    assert.equal(await drawer().getAttribute("aria-modal"), "true");
    assert.equal(await drawer().getByRole("navigation", { name: "Pages" }).getByRole("link").count(), 6);

    const round = [];
    for (let presses = 0; presses < 9; presses += 1) {
      await page.keyboard.press("Tab");
      round.push(await focused());
    }
    const controls = ["Close the menu", "/", "Dashboard", "Auction Lots", "Bids", "Schedule", "Analytics", "Settings"];
    assert.deepEqual(round, [...controls, "Close the menu"], "Tab goes round the drawer and comes back to its first control");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focused(), "Settings", "Shift+Tab from the first control goes to the last");

    await page.keyboard.press("Escape");
    await drawer().waitFor({ state: "detached" });
    assert.equal(await focused(), "Open the menu");
    assert.equal(await opener().getAttribute("aria-expanded"), "false");
  });

  it("closed by its x, gives the focus back to the menu button", async () => {
    await opener().click();
    await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "dialog");
    await drawer().getByRole("button", { name: "Close the menu" }).click();
    await drawer().waitFor({ state: "detached" });
    await waitForFocused("Open the menu");
  });
});

describe("routing", () => {
  it("the first screen is the Dashboard with its link highlighted in yellow on nv-black", async () => {
    await suite.open("/", "Dashboard");
    await assertHighlighted(page, ["Dashboard"]);
    const colours = await page.$eval(`${RAIL} nav a[href="/"]`, (link) => ({
      text: getComputedStyle(link).color,
      icon: getComputedStyle(link.querySelector("svg")).color,
    }));
    assert.deepEqual(colours, { text: NV_BLACK, icon: NV_BLACK });
  });

  it("a link swaps the page without loading the document again and moves the highlight", async () => {
    await page.goto(suite.app.url("/"));
    await page.evaluate(() => {
      window.__sameDocument = true;
    });

    await page.locator(`${RAIL} nav a[href="/lots"]`).click();
    await page.waitForURL(suite.app.url("/lots"));
    await waitForHeading(page, "Auction Lots");
    await assertHighlighted(page, ["Auction Lots"]);

    await page.locator(`${RAIL} nav a[href="/settings"]`).click();
    await page.waitForURL(suite.app.url("/settings"));
    await waitForHeading(page, "Settings");
    await assertHighlighted(page, ["Settings"]);

    await page.goBack();
    await page.waitForURL(suite.app.url("/lots"));
    await waitForHeading(page, "Auction Lots");
    assert.equal(await page.evaluate(() => window.__sameDocument), true, "the document was not reloaded");
  });

  for (const route of ["/LOTS", "/lots/"]) {
    it(`${route} shows the lots page with no link highlighted`, async () => {
      await suite.open(route, "Auction Lots");
      await assertHighlighted(page, []);
    });
  }

  it("/reports shows only the dark body: no sidebar, no page", async () => {
    // The router's no-match warning shows the bundle ran and rendered nothing on purpose.
    const noMatch = page.waitForEvent("console", (message) =>
      message.text().includes('No routes matched location "/reports"'),
    );
    await page.goto(suite.app.url("/reports"));
    await noMatch;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    const view = await page.evaluate(() => ({
      mounted: document.getElementById("root").childElementCount,
      text: document.body.innerText.trim(),
      background: getComputedStyle(document.body).backgroundColor,
    }));
    assert.deepEqual(view, { mounted: 0, text: "", background: NV_BLACK });
  });

  it("a reload on /settings keeps the route", async () => {
    await suite.open("/settings", "Settings");
    await page.reload();
    assert.equal(new URL(page.url()).pathname, "/settings");
    await waitForHeading(page, "Settings");
    await assertHighlighted(page, ["Settings"]);
  });
});
