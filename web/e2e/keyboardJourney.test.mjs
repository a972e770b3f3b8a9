import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, beforeEach, describe, it } from "node:test";
import { waitForHeading } from "./layoutProbes.mjs";
import { pageSuite } from "./pageSuite.mjs";
import { storeApi } from "./storeApi.mjs";

// A lot's whole life on a store driven by the keyboard alone: Tab and
// Shift+Tab to a control, Enter or Space to press it, the arrows in a menu,
// Escape to close. The pointer is never used; the page is only read, to know
// where the focus is, and the API witnesses what was done.

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-keyboard-e2e-"));
const suite = pageSuite({ data: path.join(dataDir, "store.db") });
after(() => rmSync(dataDir, { recursive: true, force: true }));

const TITLE = "Pine Bench";
const NEW_TITLE = "Pine Bench with Oak Legs";

let page;
let api;

beforeEach(() => {
  ({ page } = suite);
  api = storeApi(suite.app);
});

const hasFocus = (locator) => locator.evaluate((element) => element === document.activeElement);

/** Presses Tab (Shift+Tab with `back`) until `locator` has the focus; fails after `max` presses. */
async function tabTo(locator, { back = false, max = 80 } = {}) {
  for (let presses = 0; presses < max; presses += 1) {
    if (await hasFocus(locator)) return;
    await page.keyboard.press(back ? "Shift+Tab" : "Tab");
  }
  assert.fail(`${max} presses of ${back ? "Shift+Tab" : "Tab"} did not reach ${locator}`);
}

/** Waits until `locator` has the focus. */
async function waitForFocus(locator) {
  await locator.waitFor();
  await page.waitForFunction((element) => element === document.activeElement, await locator.elementHandle());
}

const main = () => page.locator("main");
const dialog = (name) => page.getByRole("dialog", { name, exact: true });
const menuButton = (title) => main().getByRole("button", { name: `Actions for ${title}`, exact: true });
const lot = async (title) => (await api.lots()).find((held) => held.title === title);

/** Opens the card menu of `title` from its focused button and picks `item` with the arrows and Enter. */
async function pick(title, item) {
  await tabTo(menuButton(title));
  await page.keyboard.press("Enter");
  const menu = page.getByRole("menu", { name: `Actions for ${title}` });
  await menu.waitFor();
  const wanted = menu.getByRole("menuitem", { name: item, exact: true });
  for (let presses = 0; !(await hasFocus(wanted)); presses += 1) {
    assert.ok(presses < 8, `the arrows did not reach ${item}`);
    await page.keyboard.press("ArrowDown");
  }
  await page.keyboard.press("Enter");
}

/** Types into the field labelled `label` of `scope`, reached by Tab, replacing what it held. */
async function typeInto(scope, label, text) {
  await tabTo(scope.getByLabel(label, { exact: true }));
  await page.keyboard.press("Control+A");
  await page.keyboard.type(text);
}

/** Presses the button `name` of `scope`, reached by Tab, with `key`. */
async function press(scope, name, key = "Enter") {
  await tabTo(scope.getByRole("button", { name, exact: true }));
  await page.keyboard.press(key);
}

const STATUS_LABELS = { LIVE: "Live", ENDED: "Ended", SOLD: "Sold" };

/** Waits until the store holds `title` in `status` and its card shows it (the menu's items follow the status). */
async function waitForStatus(title, status) {
  for (let tries = 0; (await lot(title))?.status !== status; tries += 1) {
    assert.ok(tries < 100, `${title} did not become ${status}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  await main()
    .locator(".group")
    .filter({ has: page.getByRole("heading", { level: 2, name: title, exact: true }) })
    .getByText(STATUS_LABELS[status], { exact: true })
    .waitFor();
}

describe("the keyboard alone", () => {
  it("creates a lot, edits, starts, bids on, ends, sells and deletes it, and reaches every page", async () => {
    await suite.open("/lots", "Auction Lots");

    // Create: the dialog takes the focus; Escape closes the photos step after it and focus is back on the opener.
    const create = main().getByRole("button", { name: "Create Lot", exact: true }).first();
    await tabTo(create);
    await page.keyboard.press("Enter");
    await waitForFocus(dialog("Create Auction Lot"));
    await typeInto(dialog("Create Auction Lot"), "Title", TITLE);
    await typeInto(dialog("Create Auction Lot"), "Starting Price", "12");
    await press(dialog("Create Auction Lot"), "Create Lot");
    await waitForFocus(dialog("Add Photos"));
    await page.keyboard.press("Escape");
    await dialog("Add Photos").waitFor({ state: "detached" });
    assert.equal(await hasFocus(create), true, "focus is back on Create Lot");
    assert.equal((await lot(TITLE)).status, "DRAFT");

    // Edit: Space presses the submit button as well as Enter does.
    await pick(TITLE, "Edit");
    await waitForFocus(dialog("Edit Auction Lot"));
    await typeInto(dialog("Edit Auction Lot"), "Title", NEW_TITLE);
    await press(dialog("Edit Auction Lot"), "Save Changes", "Space");
    await dialog("Edit Auction Lot").waitFor({ state: "detached" });
    await waitForFocus(menuButton(NEW_TITLE));
    assert.equal((await lot(NEW_TITLE)).startingPrice, 12);

    await pick(NEW_TITLE, "Start");
    await waitForStatus(NEW_TITLE, "LIVE");
    assert.equal(await hasFocus(menuButton(NEW_TITLE)), true, "focus stays on the menu button");

    // A bid in the lot's details; Escape closes them.
    await pick(NEW_TITLE, "Record Bid");
    const details = dialog(NEW_TITLE);
    await waitForFocus(details);
    await typeInto(details, "Bidder ID", "ann");
    await typeInto(details, "Amount", "15");
    await press(details, "Record Bid");
    await details.getByText("ann", { exact: true }).waitFor();
    assert.deepEqual((await api.bids()).map((bid) => [bid.bidderId, bid.amount]), [["ann", 15]]);
    await page.keyboard.press("Escape");
    await details.waitFor({ state: "detached" });
    await waitForFocus(menuButton(NEW_TITLE));

    await pick(NEW_TITLE, "End");
    await waitForStatus(NEW_TITLE, "ENDED");

    await pick(NEW_TITLE, "Record Sale");
    await waitForFocus(details);
    await typeInto(details, "Winner Name", "Ann");
    await press(details, "Record Sale");
    await waitForStatus(NEW_TITLE, "SOLD");
    assert.deepEqual([(await lot(NEW_TITLE)).winningBid, (await lot(NEW_TITLE)).winnerName], [15, "Ann"]);
    await page.keyboard.press("Escape");
    await details.waitFor({ state: "detached" });

    // Delete: the card and its menu button go, and the focus lands on the main area.
    await pick(NEW_TITLE, "Delete");
    await waitForFocus(dialog("Delete Lot"));
    await press(dialog("Delete Lot"), "Delete");
    await dialog("Delete Lot").waitFor({ state: "detached" });
    assert.equal(await lot(NEW_TITLE), undefined);
    await waitForFocus(main());

    // Back up to the sidebar with Shift+Tab, then every page in turn.
    const rail = page.getByRole("complementary", { name: "Sidebar" });
    for (const [label, heading] of [
      ["Bids", "Bids"],
      ["Schedule", "Schedule"],
      ["Analytics", "Analytics"],
      ["Settings", "Settings"],
      ["Dashboard", "Dashboard"],
      ["Auction Lots", "Auction Lots"],
    ]) {
      const link = rail.getByRole("link", { name: label, exact: true });
      // Shift+Tab to a link before the focus (the main area, a later link), Tab to one after it.
      const before = await link.evaluate((element) => Boolean(document.activeElement.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_PRECEDING));
      await tabTo(link, { back: before });
      await page.keyboard.press("Enter");
      await waitForHeading(page, heading);
      assert.equal(await link.getAttribute("aria-current"), "page", `${label} is the current page`);
    }
    assert.equal(await hasFocus(page.getByRole("link", { name: "Auction Lots", exact: true })), true);
  });

  it("on a narrow window, reaches a page through the menu's drawer and leaves it by Escape", async () => {
    await page.setViewportSize({ width: 600, height: 800 });
    await suite.open("/lots", "Auction Lots");

    const opener = page.getByRole("button", { name: "Open the menu", exact: true });
    await tabTo(opener);
    await page.keyboard.press("Enter");
    const drawer = dialog("Menu");
    await waitForFocus(drawer);
    const bids = drawer.getByRole("navigation", { name: "Pages" }).getByRole("link", { name: "Bids", exact: true });
    await tabTo(bids, { max: 10 });
    await page.keyboard.press("Enter");
    await waitForHeading(page, "Bids");
    assert.equal(await bids.getAttribute("aria-current"), "page");
    assert.equal(await hasFocus(bids), true, "the focus stays in the drawer");

    await page.keyboard.press("Escape");
    await drawer.waitFor({ state: "detached" });
    assert.equal(await hasFocus(opener), true, "focus is back on the menu button");
  });
});
