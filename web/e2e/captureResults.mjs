// Saves screenshots of the results import in store mode: the Settings row,
// a report's preview with a conflict and a row that matches no lot, the
// applied report, the same file again, and the mapping form refusing an
// incomplete mapping:
//   node e2e/captureResults.mjs [output directory, default e2e/artifacts]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { captureSession } from "./captureSession.mjs";
import { waitForHeading, waitForRailWidth } from "./layoutProbes.mjs";
import { waitForAnimations } from "./pageProbes.mjs";
import { storeApi } from "./storeApi.mjs";

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-results-shots-"));
const csv = (rows) => Buffer.from(`\uFEFF${rows.map((cells) => cells.join(",")).join("\r\n")}\r\n`);
const EBAY_HEADER = ["Item number", "Title", "Custom label (SKU)", "Current price", "Sold quantity", "Bids", "Start date", "End date"];
const DATES = ["Dec-01-26 10:00:00 PST", "Dec-08-26 10:00:00 PST"];

try {
  await captureSession(
    async ({ app, page, save }) => {
      const api = storeApi(app);
      const lots = {};
      for (const [title, lotNumber] of [["Brass Lamp", "LAMP-1"], ["Oak Chair", "CHAIR-2"], ["Silver Coins", "COINS-3"]]) {
        const lot = await api.createLot({ title, description: title, platform: "EBAY", startingPrice: 10 });
        await api.call("PATCH", `/api/lots/${lot.id}`, { body: { listings: [{ platform: "EBAY", lotNumber }] }, status: 200 });
        lots[title] = lot;
      }
      // The chair sold already, at another price than the report's: a conflict.
      await api.setStatus(lots["Oak Chair"].id, { status: "LIVE" });
      await api.setStatus(lots["Oak Chair"].id, { status: "ENDED" });
      await api.setStatus(lots["Oak Chair"].id, { status: "SOLD", winningBid: 30, winnerName: "oak_fan" });
      const report = csv([
        EBAY_HEADER,
        ["225123456789", "Brass Lamp", "LAMP-1", "45.50", "1", "7", ...DATES],
        ["225123456790", "Oak Chair", "CHAIR-2", "35.00", "1", "4", ...DATES],
        ["225123456791", "Silver Coins", "COINS-3", "18.00", "0", "2", ...DATES],
        ["225987654321", "Tin Toy Truck", "TRUCK-9", "5.00", "0", "0", ...DATES],
      ]);
      const dialog = page.getByRole("dialog", { name: "Import results" });
      const choose = async (name, buffer) => {
        await page.getByLabel("Results report (CSV)").setInputFiles({ name, mimeType: "text/csv", buffer });
        await dialog.waitFor();
      };

      await page.goto(app.url("/settings"));
      await waitForHeading(page, "Settings");
      await waitForRailWidth(page, 70);
      await page.getByRole("region", { name: "Import results" }).scrollIntoViewIfNeeded();
      await waitForAnimations(page);
      await save("results-row");

      await choose("ebay-active-listings.csv", report);
      await dialog.getByRole("button", { name: "Apply changes to 2 lots" }).waitFor();
      await waitForAnimations(page);
      await save("results-preview");
      await dialog.getByRole("button", { name: "Apply changes to 2 lots" }).click();
      await dialog.getByRole("status").waitFor();
      await waitForAnimations(page);
      await save("results-applied");
      await dialog.getByRole("button", { name: "Close" }).last().click();
      await dialog.waitFor({ state: "detached" });

      await choose("ebay-active-listings.csv", report);
      await dialog.getByText(/^This file was imported on/).waitFor();
      await waitForAnimations(page);
      await save("results-imported-before");
      await dialog.getByRole("button", { name: "Close" }).last().click();
      await dialog.waitFor({ state: "detached" });

      await choose("tri-county.csv", csv([["Sale Lot", "Hammer", "Paddle", "Sold On"], [lots["Silver Coins"].lotId, "$18.00", "17", "2026-12-10"]]));
      const form = dialog.getByRole("form", { name: "Mapping for this file" });
      await form.getByLabel("Price").selectOption({ label: "none" });
      await form.getByRole("button", { name: "Save mapping and read the file" }).click();
      await form.getByText("Choose the column of the price.").waitFor();
      await waitForAnimations(page);
      await save("results-mapping");
    },
    { data: path.join(dataDir, "store.db") },
  );
} finally {
  rmSync(dataDir, { recursive: true, force: true });
}
