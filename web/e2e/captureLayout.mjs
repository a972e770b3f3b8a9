// Saves screenshots of the layout for a visual check:
//   node e2e/captureLayout.mjs [output directory, default e2e/artifacts]
import { captureSession } from "./captureSession.mjs";
import { waitForRailTexts, waitForRailWidth } from "./layoutProbes.mjs";

await captureSession(async ({ app, page, save }) => {
  await page.goto(app.url("/"));
  await waitForRailWidth(page, 70);
  await waitForRailTexts(page, false);
  await save("layout-closed");

  await page.mouse.move(35, 400);
  await waitForRailWidth(page, 300);
  await waitForRailTexts(page, true);
  await save("layout-open");

  await page.mouse.move(1000, 400);
  await page.goto(app.url("/lots"));
  await waitForRailWidth(page, 70);
  await save("layout-lots-closed");

  await page.goto(app.url("/reports"));
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  await save("no-route");

  await page.setViewportSize({ width: 600, height: 800 });
  await page.goto(app.url("/"));
  await save("narrow-bar");
  await page.locator("svg.lucide-menu").click();
  // The drawer has slid in once it stands at full opacity with no offset left.
  await page.waitForFunction(() => {
    const drawer = document.querySelector("svg.lucide-x")?.closest(".fixed");
    if (!drawer) return false;
    const style = getComputedStyle(drawer);
    return style.opacity === "1" && (style.transform === "none" || style.transform === "matrix(1, 0, 0, 1, 0, 0)");
  });
  await save("narrow-drawer");
});
