// Saves screenshots of the layout for a visual check:
//   node e2e/captureLayout.mjs [output directory, default e2e/artifacts]
// The server comes from $GAVELRY_SERVER as in the browser suite.
import { mkdir } from "node:fs/promises";
import path from "node:path";
import { startApp } from "./harness.mjs";
import { waitForRailTexts, waitForRailWidth } from "./layoutProbes.mjs";

const outputDir = path.resolve(process.argv[2] ?? "e2e/artifacts");
await mkdir(outputDir, { recursive: true });

const app = await startApp();
try {
  const page = await app.context.newPage();
  const save = async (name) => {
    const file = path.join(outputDir, `${name}.png`);
    await page.screenshot({ path: file });
    console.log(file);
  };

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
} finally {
  await app.stop();
}
