// Saves screenshots of a listing file's review in store mode: the faults of
// each lot with the controls that mend them (a category several lots miss,
// a reserve the file cannot carry, a title too long for HiBid), the lot
// form's listing blocks with what each platform requires, and the review
// after the fixes with the file's next steps:
//   node e2e/captureExport.mjs [output directory, default e2e/artifacts]
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { captureSession } from "./captureSession.mjs";
import { waitForHeading, waitForRailWidth } from "./layoutProbes.mjs";
import { waitForAnimations } from "./pageProbes.mjs";
import { storeApi } from "./storeApi.mjs";

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-export-shots-"));

try {
  await captureSession(
    async ({ app, page, save }) => {
      const api = storeApi(app);
      await api.call("PUT", "/api/settings", { body: { platforms: { WHATNOT: { shippingProfile: "1-3 oz" } } }, status: 200 });
      await api.createLot({ title: "Morgan silver dollar, 1921, light wear", description: "Light wear.", platform: "WHATNOT", startingPrice: 20 });
      await api.createLot({ title: "Pocket watch, brass", description: "Runs.", platform: "WHATNOT", startingPrice: 35, reservePrice: 60 });
      const cards = await api.createLot({ title: "Charizard holo, base set", description: "Played.", platform: "WHATNOT", startingPrice: 40 });
      await api.call("PATCH", `/api/lots/${cards.id}`, { body: { listings: [{ platform: "WHATNOT", category: "Trading Card Games > Pokémon Cards" }] }, status: 200 });

      await page.setViewportSize({ width: 1280, height: 1000 });
      await page.goto(app.url("/lots"));
      await waitForHeading(page, "Auction Lots");
      await waitForRailWidth(page, 70);
      const main = page.locator("main");
      await main.getByLabel("Platform to export for").selectOption({ label: "Whatnot" });
      await main.getByRole("button", { name: "Export for Whatnot", exact: true }).click();
      const review = page.locator(".rounded-2xl").filter({ has: page.getByRole("heading", { level: 2, name: "Export for Whatnot" }) });
      await review.getByText("1 of 3 lots ready for Whatnot.").waitFor();
      await waitForAnimations(page);
      await save("export-review-faults");

      await review.getByLabel("Category for the 2 lots").fill("Coins & Money > Coins & Bullion");
      await save("export-review-shared-fix");
      await review.getByRole("button", { name: "Close", exact: true }).last().click();

      await page.getByRole("button", { name: "Create Lot" }).first().click();
      const form = page.locator(".rounded-2xl").filter({ has: page.getByRole("heading", { level: 2, name: "Create Auction Lot" }) });
      await form.getByRole("button", { name: /^Whatnot/ }).click();
      await form.getByRole("button", { name: /^eBay/ }).click();
      await form.getByRole("group", { name: "eBay listing" }).scrollIntoViewIfNeeded();
      await waitForAnimations(page);
      await save("lot-form-listings");
    },
    { data: path.join(dataDir, "store.db") },
  );
} finally {
  rmSync(dataDir, { recursive: true, force: true });
}
