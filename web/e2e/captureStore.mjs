// Saves screenshots of every page in store mode, empty and then seeded through
// the API, with the lot dialogs and the import review:
//   node e2e/captureStore.mjs [output directory, default e2e/artifacts]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { captureSession } from "./captureSession.mjs";
import { waitForHeading, waitForRailWidth } from "./layoutProbes.mjs";
import { waitForAnimations } from "./pageProbes.mjs";
import { auctionLot, storeApi } from "./storeApi.mjs";

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-store-shots-"));
const inDays = (days, hour) => {
  const at = new Date(Date.now() + days * 86_400_000);
  at.setHours(hour, 0, 0, 0);
  const pad = (value) => String(value).padStart(2, "0");
  return `${at.getFullYear()}-${pad(at.getMonth() + 1)}-${pad(at.getDate())}T${pad(at.getHours())}:00`;
};

try {
  await captureSession(
    async ({ app, page, save }) => {
      const api = storeApi(app);
      const show = async (route, heading) => {
        await page.goto(app.url(route));
        await waitForHeading(page, heading);
        await waitForRailWidth(page, 70);
        await waitForAnimations(page);
      };
      const menu = async (title, item) => {
        const card = page.locator("main .group").filter({ has: page.getByRole("heading", { level: 2, name: title }) });
        // By keyboard: a card tilts towards the pointer and can turn a control away from a quick click.
        await card.locator("button:has(svg.lucide-ellipsis-vertical)").press("Enter");
        await card.getByRole("menuitem", { name: item, exact: true }).press("Enter");
        await page.mouse.move(1200, 790);
        await waitForAnimations(page);
      };

      for (const [route, heading, name] of [
        ["/", "Dashboard", "store-empty-dashboard"],
        ["/lots", "Auction Lots", "store-empty-lots"],
        ["/bids", "Bids", "store-empty-bids"],
        ["/schedule", "Schedule", "store-empty-schedule"],
      ]) {
        await show(route, heading);
        await save(name);
      }

      await show("/lots", "Auction Lots");
      await page.getByRole("button", { name: "Create Lot" }).first().click();
      await page.getByLabel("Title").fill("   ");
      await page.getByLabel("Starting Price").fill("10");
      await page.getByRole("button", { name: "Create Lot" }).last().click();
      await page.locator("#title-error").waitFor();
      await waitForAnimations(page);
      await save("store-create-refused");

      await auctionLot(api, { title: "Mixed Tools Pallet", description: "Drills, saws and bits", platform: "WHATNOT", startingPrice: 80, itemCount: 40 }, [95, 120, 150], {
        status: "SOLD",
        winnerName: "ToolTrader",
      });
      await auctionLot(api, { title: "Vinyl Record Crate", description: "", platform: "HIBID", startingPrice: 30 }, [35, 42], { status: "NO_SALE" });
      await auctionLot(api, { title: "Camera Body Lot", description: "Film and digital bodies", platform: "PELLORA", startingPrice: 60 }, [70], undefined);
      const live = await api.createLot({ title: "Designer Handbags", description: "Five bags, authenticated", platform: "PROXIBID", startingPrice: 200 });
      await api.setStatus(live.id, { status: "LIVE" });
      await api.bid(live.id, { bidderId: "lux77", bidderName: "LuxFinds", amount: 240 });
      await api.bid(live.id, { bidderId: "bags4u", amount: 260, isAutoBid: true });
      await api.createLot({ title: "Lego Sets Bundle", description: "", platform: "OTHER", startingPrice: 45, scheduledAt: inDays(1, 18) });
      await api.createLot({ title: "Kitchen Appliances", description: "", platform: "HIBID", startingPrice: 25, scheduledAt: inDays(3, 11) });
      await api.createLot({ title: "Office Chairs", description: "Ergonomic, 6 units", platform: "WHATNOT", startingPrice: 90, itemCount: 6 });

      await show("/", "Dashboard");
      await save("store-dashboard");
      await show("/lots", "Auction Lots");
      await save("store-lots");
      await save("store-lots-full", { fullPage: true });
      await menu("Designer Handbags", "Record Bid");
      await save("store-lot-details-live");
      await page.getByRole("button", { name: "Close" }).click();
      await menu("Camera Body Lot", "Record Sale");
      await save("store-lot-details-ended");
      await page.getByRole("button", { name: "Close" }).click();
      await menu("Office Chairs", "Edit");
      await save("store-lot-edit");
      await page.getByRole("button", { name: "Cancel" }).click();
      await menu("Designer Handbags", "Edit");
      await save("store-lot-edit-live");
      await page.getByRole("button", { name: "Cancel" }).click();
      await menu("Office Chairs", "Delete");
      await save("store-lot-delete");
      await page.getByRole("button", { name: "Cancel" }).click();

      await show("/bids", "Bids");
      await save("store-bids");
      await show("/schedule", "Schedule");
      await save("store-schedule");
      await show("/analytics", "Analytics");
      await save("store-analytics");
      await page.getByRole("button", { name: "7 Days" }).click();
      await waitForAnimations(page);
      await save("store-analytics-7");

      await show("/settings", "Settings");
      await page.locator("main").evaluate((main) => main.scrollTo(0, main.scrollHeight));
      await page
        .getByLabel("CSV file of lots")
        .setInputFiles({ name: "lots.csv", mimeType: "text/csv", buffer: Buffer.from("title,platform,startingPrice,lotId\r\nClocks,WHATNOT,15,AL-20200101-0001\r\nMaps,OTHER,ten,\r\n") });
      await page.getByRole("list", { name: "Problems in the file" }).waitFor();
      await page.locator("main").evaluate((main) => main.scrollTo(0, main.scrollHeight));
      await waitForAnimations(page);
      await save("store-import-faults");
      await page
        .getByLabel("CSV file of lots")
        .setInputFiles({ name: "lots.csv", mimeType: "text/csv", buffer: Buffer.from("title,platform,startingPrice,lotId\r\nClocks,WHATNOT,15,AL-20200101-0001\r\nMaps,OTHER,7.5,\r\n") });
      await page.getByRole("table", { name: "Lots to create" }).waitFor();
      await page.locator("main").evaluate((main) => main.scrollTo(0, main.scrollHeight));
      await waitForAnimations(page);
      await save("store-import-review");
      await page.getByRole("button", { name: "Import 2 Lots" }).click();
      await page.getByText("Imported 2 lots.").waitFor();
      await page.locator("main").evaluate((main) => main.scrollTo(0, main.scrollHeight));
      await save("store-import-done");
    },
    { data: path.join(dataDir, "store.db") },
  );
} finally {
  rmSync(dataDir, { recursive: true, force: true });
}
