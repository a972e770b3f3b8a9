// Saves screenshots of lot photos in store mode: the cards with their covers,
// the gallery, one photo larger, the edit dialog and a card taking a drop.
//   node e2e/capturePhotos.mjs [output directory, default e2e/artifacts]
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { captureSession } from "./captureSession.mjs";
import { waitForHeading, waitForRailWidth } from "./layoutProbes.mjs";
import { waitForAnimations } from "./pageProbes.mjs";
import { storeApi } from "./storeApi.mjs";

const dataDir = mkdtempSync(path.join(tmpdir(), "gavelry-photo-shots-"));

/** A JPEG that looks a little like a photo: a gradient under a few soft shapes. */
function picture(name, size, gradient, shapes) {
  const file = path.join(dataDir, name);
  execFileSync("convert", ["-size", size, `gradient:${gradient}`, ...shapes.flatMap((shape) => ["-fill", shape[0], "-draw", shape[1]]), "-blur", "0x2", file]);
  return readFileSync(file);
}

try {
  await captureSession(
    async ({ app, page, save }) => {
      const api = storeApi(app);
      const upload = (lotId, bytes) =>
        api.call("POST", `/api/lots/${lotId}/photos`, { body: bytes, contentType: "image/jpeg", status: 201 });
      const show = async () => {
        await page.goto(app.url("/lots"));
        await waitForHeading(page, "Auction Lots");
        await waitForRailWidth(page, 70);
        await page.locator("main img").first().waitFor();
        await page.locator("main img").evaluateAll((images) => Promise.all(images.map((image) => image.decode().catch(() => {}))));
        await waitForAnimations(page);
      };
      const menu = async (title, item) => {
        const card = page.locator("main .group").filter({ has: page.getByRole("heading", { level: 2, name: title }) });
        await card.locator("button:has(svg.lucide-ellipsis-vertical)").press("Enter");
        await card.getByRole("menuitem", { name: item, exact: true }).press("Enter");
        await page.mouse.move(1200, 790);
      };
      const settleDialog = async () => {
        await page.locator(".rounded-2xl img").first().waitFor();
        await page.locator(".rounded-2xl img").evaluateAll((images) => Promise.all(images.map((image) => image.decode().catch(() => {}))));
        await waitForAnimations(page);
      };

      const lamps = await api.createLot({ title: "Brass Table Lamps", description: "Three lamps, working, with shades", platform: "HIBID", startingPrice: 40, itemCount: 3 });
      for (const [gradient, shapes] of [
        ["#d9a441-#5a3b12", [["#f5e0a0", "circle 400,300 400,420"], ["#3a2608", "rectangle 360,420 440,620"]]],
        ["#334155-#0f172a", [["#fbbf24", "circle 300,280 300,380"], ["#a16207", "rectangle 270,380 330,560"]]],
        ["#e5e7eb-#9ca3af", [["#b45309", "ellipse 420,320 160,90 0,360"], ["#78350f", "rectangle 400,400 440,600"]]],
        ["#fde68a-#92400e", [["#1f2937", "rectangle 200,200 600,450"]]],
      ]) await upload(lamps.id, picture(`lamp-${gradient}.jpg`, "800x600", gradient, shapes));

      const cameras = await api.createLot({ title: "Vintage Film Cameras", description: "Bodies and lenses", platform: "WHATNOT", startingPrice: 120 });
      await upload(cameras.id, picture("camera.jpg", "900x600", "#1e293b-#475569", [["#111827", "rectangle 250,200 650,420"], ["#9ca3af", "circle 450,310 450,390"]]));
      await api.createLot({ title: "Office Chairs", description: "Ergonomic, 6 units", platform: "OTHER", startingPrice: 90, itemCount: 6 });

      await show();
      await save("photos-lots");

      await menu("Brass Table Lamps", "View");
      await settleDialog();
      await save("photos-details");
      await page.getByRole("button", { name: "View photo 2" }).click();
      await settleDialog();
      await save("photos-viewer");
      await page.getByRole("button", { name: "Close" }).click();

      await menu("Vintage Film Cameras", "Edit");
      await settleDialog();
      await save("photos-edit");
      await page.getByRole("button", { name: "Cancel" }).click();

      const files = await page.evaluateHandle(() => {
        const transfer = new DataTransfer();
        transfer.items.add(new File(["x"], "chair.jpg", { type: "image/jpeg" }));
        return transfer;
      });
      const chairs = page.locator("main .group").filter({ has: page.getByRole("heading", { level: 2, name: "Office Chairs" }) });
      await chairs.dispatchEvent("dragenter", { dataTransfer: files });
      await waitForAnimations(page);
      await save("photos-card-drop");
    },
    { data: path.join(dataDir, "store.db") },
  );
} finally {
  rmSync(dataDir, { recursive: true, force: true });
}
