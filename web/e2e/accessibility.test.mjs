import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, describe, it } from "node:test";
import { assertNoViolations } from "./axeCheck.mjs";
import { pageSuite } from "./pageSuite.mjs";
import { storeApi } from "./storeApi.mjs";

// axe-core on every page and every dialog, in the demo and on a store. The
// demo's colours stay as they are: a low contrast it has is printed, and
// store mode may show the same elements, but nothing of its own below contrast.
// The window is tall enough for a whole page, since axe measures the colours
// of what is in sight only; an open dialog is checked by itself, the page
// under its overlay having been checked without it.

const PAGES = [
  ["/", "Dashboard"],
  ["/lots", "Auction Lots"],
  ["/bids", "Bids"],
  ["/schedule", "Schedule"],
  ["/analytics", "Analytics"],
  ["/settings", "Settings"],
];

/** The demo's low-contrast looks, filled by the demo's tests before the store's run. */
const demoLooks = new Set();

/** Resolves once nothing is fading or moving in (the endless beams aside), and the frame after. */
async function settle(page) {
  await page.waitForFunction(() =>
    document.getAnimations().every((animation) => animation.effect?.getComputedTiming().iterations === Infinity),
  );
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 400)));
}

const dialog = (page, name) => page.getByRole("dialog", { name, exact: true });

const TALL = { width: 1280, height: 3000 };
// Below md the sidebar is the narrow bar, whose menu opens a drawer.
const NARROW_TALL = { width: 600, height: 3000 };
const DIALOG = '[role="dialog"]';

async function check(t, page, where, contrast, within, size = TALL) {
  await page.setViewportSize(size);
  await settle(page);
  await assertNoViolations(page, where, contrast, (text) => t.diagnostic(text), within);
}

/** Opens the drawer from the narrow bar's menu button on a narrow window. */
async function openDrawer(suite) {
  await suite.page.setViewportSize(NARROW_TALL);
  await suite.open("/", "Dashboard");
  await suite.page.getByRole("button", { name: "Open the menu" }).click();
  await dialog(suite.page, "Menu").waitFor();
}

describe("demo mode", () => {
  const suite = pageSuite();
  const contrast = { demo: demoLooks };

  for (const [route, heading] of PAGES) {
    it(`${heading} has no violation`, async (t) => {
      await suite.open(route, heading);
      await check(t, suite.page, heading, contrast);
    });
  }

  it("the create form has no violation", async (t) => {
    const { page } = suite;
    await suite.open("/lots", "Auction Lots");
    await page.getByRole("button", { name: "Create Lot" }).click();
    await dialog(page, "Create Auction Lot").waitFor();
    await check(t, page, "create form", contrast, DIALOG);
  });

  it("the narrow bar's open drawer has no violation", async (t) => {
    await openDrawer(suite);
    await check(t, suite.page, "menu drawer", contrast, DIALOG, NARROW_TALL);
  });

  it("a card's open menu has no violation", async (t) => {
    const { page } = suite;
    await suite.open("/lots", "Auction Lots");
    await page.getByRole("button", { name: "Actions for Gaming Console Bundle" }).press("Enter");
    await page.getByRole("menu").waitFor();
    await check(t, page, "card menu", contrast);
  });
});

describe("store mode", () => {
  const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-axe-e2e-"));
  after(() => rmSync(dataDir, { recursive: true, force: true }));
  const suite = pageSuite({ data: path.join(dataDir, "store.db") });
  const contrast = { shared: demoLooks };
  const main = () => suite.page.locator("main");

  /** Opens the lots page and picks `item` from the card menu of `title`, by keyboard. */
  async function pick(title, item) {
    const { page } = suite;
    await suite.open("/lots", "Auction Lots");
    await page.getByRole("button", { name: `Actions for ${title}` }).press("Enter");
    await page.getByRole("menuitem", { name: item, exact: true }).press("Enter");
  }

  it("seeds lots in every status, with bids and a photo", async () => {
    const api = storeApi(suite.app);
    const photo = path.join(dataDir, "photo.jpg");
    execFileSync("convert", ["-size", "320x240", "gradient:red-blue", photo]);
    const draft = await api.createLot({ title: "Oak Dresser", description: "Solid oak", platform: "WHATNOT", startingPrice: 40 });
    await api.call("POST", `/api/lots/${draft.id}/photos`, { body: readFileSync(photo), contentType: "image/jpeg", status: 201 });
    await api.createLot({ title: "Brass Lamp", platform: "HIBID", startingPrice: 15, scheduledAt: "2099-06-01T18:30" });
    const live = await api.createLot({ title: "Tin Toys", platform: "EBAY", startingPrice: 5 });
    await api.setStatus(live.id, { status: "LIVE" });
    await api.bid(live.id, { bidderId: "ann", bidderName: "Ann", amount: 7 });
    for (const [title, finish] of [["Vintage Cameras", null], ["Silver Coins", { status: "SOLD" }]]) {
      const lot = await api.createLot({ title, platform: "PROXIBID", startingPrice: 20 });
      await api.setStatus(lot.id, { status: "LIVE" });
      await api.bid(lot.id, { bidderId: "bo", amount: 25 });
      await api.setStatus(lot.id, { status: "ENDED" });
      if (finish) await api.setStatus(lot.id, finish);
    }
  });

  for (const [route, heading] of PAGES) {
    it(`${heading} has no violation`, async (t) => {
      await suite.open(route, heading);
      if (route === "/lots") await main().getByRole("heading", { name: "Oak Dresser" }).waitFor();
      if (route === "/bids") await main().getByText("Ann").first().waitFor();
      await check(t, suite.page, heading, contrast);
    });
  }

  it("the create form and the photos step after it have no violation", async (t) => {
    const { page } = suite;
    await suite.open("/lots", "Auction Lots");
    await main().getByRole("button", { name: "Create Lot" }).click();
    const form = dialog(page, "Create Auction Lot");
    await form.waitFor();
    await check(t, page, "create form", contrast, DIALOG);
    await form.getByLabel("Title").fill("Pine Bench");
    await form.getByLabel("Starting Price").fill("12");
    await form.getByRole("button", { name: "Create Lot" }).click();
    await dialog(page, "Add Photos").waitFor();
    await check(t, page, "photos of a new lot", contrast, DIALOG);
  });

  for (const [title, item, name, where] of [
    ["Oak Dresser", "Edit", "Edit Auction Lot", "edit form"],
    ["Oak Dresser", "View", "Oak Dresser", "details with a photo"],
    ["Tin Toys", "Record Bid", "Tin Toys", "bid dialog"],
    ["Vintage Cameras", "Record Sale", "Vintage Cameras", "sale dialog"],
    ["Silver Coins", "Delete", "Delete Lot", "delete dialog"],
  ]) {
    it(`the ${where} has no violation`, async (t) => {
      await pick(title, item);
      await dialog(suite.page, name).waitFor();
      await check(t, suite.page, where, contrast, DIALOG);
    });
  }

  it("the narrow bar's open drawer has no violation", async (t) => {
    await openDrawer(suite);
    await check(t, suite.page, "menu drawer", contrast, DIALOG, NARROW_TALL);
  });

  it("the photo viewer has no violation", async (t) => {
    const { page } = suite;
    await pick("Oak Dresser", "View");
    await dialog(page, "Oak Dresser").getByRole("button", { name: "View photo 1" }).click();
    await dialog(page, "Oak Dresser").getByRole("img", { name: "Photo 1 of 1" }).waitFor();
    await check(t, page, "photo viewer", contrast, DIALOG);
  });

  it("the export dialog has no violation", async (t) => {
    const { page } = suite;
    await suite.open("/lots", "Auction Lots");
    await main().getByRole("button", { name: "Export for Whatnot" }).click();
    await dialog(page, "Export for Whatnot").getByText(/lots? ready for Whatnot/).waitFor();
    await check(t, page, "export dialog", contrast, DIALOG);
  });

  const csv = (rows) => Buffer.from(`${rows.map((cells) => cells.join(",")).join("\r\n")}\r\n`);
  for (const [where, buffer, shown] of [
    [
      "results preview",
      csv([
        ["Item number", "Title", "Custom label (SKU)", "Available quantity", "Format", "Current price", "Sold quantity", "Bids", "End date"],
        ["225123456789", "Tin Toys", "TOYS-1", "0", "Auction", "9.50", "1", "2", "Dec-08-26 10:00:00 PST"],
      ]),
      "heading",
    ],
    ["results mapping form", csv([["Sale Lot", "Hammer"], ["AL-1", "$30.00"]]), "form"],
  ]) {
    it(`the ${where} has no violation`, async (t) => {
      const { page } = suite;
      await suite.open("/settings", "Settings");
      await page.getByLabel("Results report (CSV)").setInputFiles({ name: "report.csv", mimeType: "text/csv", buffer });
      await dialog(page, "Import results").getByRole(shown).first().waitFor();
      await check(t, page, where, contrast, DIALOG);
    });
  }

  it("the restore dialog has no violation", async (t) => {
    const { page } = suite;
    await suite.open("/settings", "Settings");
    await main().getByRole("button", { name: "Back up now" }).click();
    await main().getByRole("button", { name: /^Restore/ }).first().click();
    await dialog(page, "Restore Backup").waitFor();
    await check(t, page, "restore dialog", contrast, DIALOG);
  });
});
