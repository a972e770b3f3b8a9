// Saves screenshots of the dashboard and the lots page for a visual check:
//   node e2e/capturePages.mjs [output directory, default e2e/artifacts]
import { captureSession } from "./captureSession.mjs";
import { waitForHeading, waitForRailWidth } from "./layoutProbes.mjs";

/** Resolves once no element of the page is animating (motions, not the endless beams). */
const motionsEnded = (page) =>
  page.waitForFunction(() =>
    document.getAnimations().every((animation) => animation.effect?.getComputedTiming().iterations === Infinity),
  );
/** Resolves after `ms` of page time: for the motions driven frame by frame from script. */
const pause = (page, ms) => page.evaluate((delay) => new Promise((resolve) => setTimeout(resolve, delay)), ms);

await captureSession(async ({ app, page, save }) => {
  const settle = async () => {
    await motionsEnded(page);
    await pause(page, 1000);
  };

  await page.goto(app.url("/"));
  await waitForHeading(page, "Dashboard");
  await waitForRailWidth(page, 70);
  await settle();
  await save("dashboard");
  await page.evaluate(() => document.querySelector("main").scrollTo(0, document.querySelector("main").scrollHeight));
  await save("dashboard-bottom");

  await page.goto(app.url("/lots"));
  await waitForHeading(page, "Auction Lots");
  await page.mouse.move(1000, 790);
  await settle();
  await save("lots");

  await page.getByRole("button", { name: "Filters" }).click();
  await page.getByLabel("Status").selectOption("LIVE");
  await page.getByLabel("Platform").selectOption("PROXIBID");
  await page.getByText("No lots found").waitFor();
  await page.mouse.move(1000, 790);
  await settle();
  await save("lots-empty");
  await page.getByLabel("Status").selectOption("ALL");
  await page.getByLabel("Platform").selectOption("ALL");
  await page.getByRole("button", { name: "Filters" }).click();

  const menuButtons = page.locator("main button:has(svg.lucide-ellipsis-vertical)");
  await menuButtons.nth(0).click();
  await menuButtons.nth(1).click();
  await page.mouse.move(1000, 790);
  await settle();
  await save("lots-menus");
  await page.mouse.move(700, 420);
  await settle();
  await save("lots-menus-tilted");

  await page.reload();
  await waitForHeading(page, "Auction Lots");
  await page.getByRole("button", { name: "Create Lot" }).click();
  await page.getByRole("heading", { name: "Create Auction Lot" }).waitFor();
  await settle();
  await save("create-form");
  await page.getByRole("button", { name: "Create Lot" }).last().click();
  await pause(page, 500); // the browser's notice fades in
  await save("create-form-refused");
});
